#pragma once
// The logic of the dialog "拡張機能の追加/削除": it lists the per-user
// extensions, copies a chosen file into the per-user folder and registers
// it, and deletes listed ones. Extensions added in one run of the dialog get
// kmc_init only once it has closed (initAdded), and no kmc_exit when they
// are overwritten or deleted in the same run.

#include "api/QxExtensionList.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

enum class QxExtensionAddResult { added, notAnExtension, cancelled, copyFailed, registerFailed };

class QxExtensionEditForm {
public:
    // `userFolder` ends in "/" (the per-user extension folder).
    QxExtensionEditForm(QxExtensionList& extensions, std::string userFolder);

    // The file names (without folder and extension) of the per-user
    // extensions, in list order.
    std::vector<std::string> listedNames() const;
    // The title and description of a single selected row; empty otherwise.
    std::u16string selectedTitle(const std::vector<int>& rows) const;
    std::u16string selectedDescription(const std::vector<int>& rows) const;

    // Copies the chosen file into the per-user folder and registers it.
    // `confirmOverwrite` is asked when a listed extension has the same file
    // name (case ignored); false cancels.
    QxExtensionAddResult add(const std::string& chosenPath,
                             const std::function<bool()>& confirmOverwrite);
    // Unloads the extensions of the rows and deletes their files.
    void remove(std::vector<int> rows);
    // kmc_init of every extension added in this run (after the dialog).
    void initAdded();

    const std::set<std::string>& addedPaths() const { return added; }

private:
    // The list number of row p; -1 when out of range.
    int extensionOfRow(int row) const;
    void unloadForReplacement(int n);

    QxExtensionList& list;
    std::string folder;
    std::set<std::string> added;
};

// The text after the last '/' up to the last '.' (the whole rest without one).
std::string extensionFileNamePart(const std::string& path);
// Copies `source` to `destination` through a temporary file in the
// destination's folder renamed over it, so that a loaded module's file is
// never truncated. False (and no temporary left) on failure.
bool copyExtensionFile(const std::string& source, const std::string& destination);
