/*
 * Keeps two things in step: the files in the per-user folder and the entries of the extension list
 * from `firstUserExtension` on. Dialog rows are offsets from that index, so each row is translated
 * before the list is touched. `add` probes the chosen file, unloads an entry of the same name,
 * copies the file and registers the copy; `remove` unloads entries and deletes their files. Both
 * go through `unloadForReplacement`, which uses the set `added` to decide about kmc_exit, and
 * `initAdded` finally walks the same set.
 */
#include "api/QxExtensionEditForm.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace {

bool sameNameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because this form of std::equal reads as many characters of `b`
    // as `a` has. The casts keep negative char values out of std::tolower, where they are
    // undefined.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool isSameExistingFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Links are followed, so two different spellings of one file count as the same. A missing file
    // counts as different.
    return std::filesystem::equivalent(a, b, error) && !error;
}

} // namespace

std::string extensionFileNamePart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Searched after the folder is cut off, so a dot in a folder name has no effect:
    // "/x.d/Foo.v2.so" gives "Foo.v2".
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

bool copyExtensionFile(const std::string& source, const std::string& destination) {
    // mkstemp writes the final name into this string. Being next to the destination, the file can
    // be renamed onto it within one file system.
    std::string temporary = destination + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0)
        return false;
    // Only the reserved name is needed. The empty file stays behind, which is why the copy must be
    // allowed to overwrite.
    close(descriptor);
    std::error_code error;
    std::filesystem::copy_file(source, temporary, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (!error)
        std::filesystem::permissions(temporary, std::filesystem::perms(0755),
                                     std::filesystem::perm_options::replace, error);
    if (!error)
        std::filesystem::rename(temporary, destination, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

QxExtensionEditForm::QxExtensionEditForm(QxExtensionList& extensions, std::string userFolder)
    : list(extensions), folder(std::move(userFolder)) {}

std::vector<std::string> QxExtensionEditForm::listedNames() const {
    std::vector<std::string> names;
    for (std::size_t n = static_cast<std::size_t>(list.firstUserExtension); n < list.size(); ++n)
        names.push_back(extensionFileNamePart(list.entries()[n].path));
    return names;
}

int QxExtensionEditForm::extensionOfRow(int row) const {
    // With `firstUserExtension` 3 and five entries, row 1 gives 4 and row 2 gives -1. Row -1 would
    // give 2, a program extension, hence the separate test of `row`.
    const int n = list.firstUserExtension + row;
    return row >= 0 && static_cast<std::size_t>(n) < list.size() ? n : -1;
}

std::u16string QxExtensionEditForm::selectedTitle(const std::vector<int>& rows) const {
    const int n = rows.size() == 1 ? extensionOfRow(rows.front()) : -1;
    return n >= 0 ? list.entries()[static_cast<std::size_t>(n)].name : std::u16string();
}

std::u16string QxExtensionEditForm::selectedDescription(const std::vector<int>& rows) const {
    const int n = rows.size() == 1 ? extensionOfRow(rows.front()) : -1;
    return n >= 0 ? list.entries()[static_cast<std::size_t>(n)].message : std::u16string();
}

void QxExtensionEditForm::unloadForReplacement(int n) {
    // Copied, since unloading erases the entry. Erasing the path from `added` also keeps
    // `initAdded` from looking for it later.
    const std::string path = list.entries()[static_cast<std::size_t>(n)].path;
    // One added in this run never had its kmc_init: no kmc_exit either.
    const bool addedHere = added.erase(path) > 0;
    list.unloadExtension(static_cast<std::size_t>(n), !addedHere);
}

QxExtensionAddResult QxExtensionEditForm::add(const std::string& chosenPath,
                                              const std::function<bool()>& confirmOverwrite) {
    if (!isExtensionFile(chosenPath))
        return QxExtensionAddResult::notAnExtension;
    const std::string name = extensionFileNamePart(chosenPath);
    for (std::size_t n = static_cast<std::size_t>(list.firstUserExtension); n < list.size(); ++n) {
        if (!sameNameIgnoringCase(extensionFileNamePart(list.entries()[n].path), name))
            continue;
        // An empty function counts as a refusal.
        if (!confirmOverwrite || !confirmOverwrite())
            return QxExtensionAddResult::cancelled;
        unloadForReplacement(static_cast<int>(n));
        // The erased entry has shifted the indexes behind it, so the loop must not go on.
        break;
    }
    std::error_code error;
    // A failure here is not reported by itself; it shows up as a failed copy.
    std::filesystem::create_directories(folder, error);
    const std::string destination = folder + name + ".so";
    // The file in the folder already: registered again as it is.
    if (!isSameExistingFile(chosenPath, destination) && !copyExtensionFile(chosenPath, destination))
        return QxExtensionAddResult::copyFailed;
    if (!list.registerExtension(destination)) {
        // When the chosen file is the one in the folder, it is the user's only copy and stays.
        if (!isSameExistingFile(chosenPath, destination))
            std::filesystem::remove(destination, error);
        return QxExtensionAddResult::registerFailed;
    }
    added.insert(destination);
    return QxExtensionAddResult::added;
}

void QxExtensionEditForm::remove(std::vector<int> rows) {
    // Sorted and without duplicates, because the index correction below relies on ascending rows
    // and a repeated row would unload a neighbour.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Taken before the first unload, so that the original indexes still find their paths while the
    // list shrinks.
    std::vector<std::string> paths;
    for (const QxExtensionEntry& entry : list.entries())
        paths.push_back(entry.path);
    int removed = 0;
    for (int row : rows) {
        const int before = list.firstUserExtension + row;
        if (row < 0 || static_cast<std::size_t>(before) >= paths.size())
            continue;
        // Each earlier removal moved this entry down by one. With `firstUserExtension` 2 and rows
        // 0 and 2, the original indexes are 2 and 4, and the calls get 2 and 3.
        unloadForReplacement(before - removed);
        ++removed;
        std::error_code error;
        std::filesystem::remove(paths[static_cast<std::size_t>(before)], error);
    }
}

// Entries are found by path, as indexes may have shifted since they were added. The set is not
// emptied, so a second call would run kmc_init again.
void QxExtensionEditForm::initAdded() {
    for (const std::string& path : added)
        for (std::size_t n = 0; n < list.size(); ++n)
            if (list.entries()[n].path == path)
                list.initExtension(n);
}
