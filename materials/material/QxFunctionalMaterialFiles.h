#pragma once
// The per-user functional-material plug-in files behind the effect add
// dialog: installing a chosen file into the per-user folder and deleting
// installed files, never touching a file an effect of the document uses.

#include <functional>
#include <string>
#include <vector>

class CMy3DViewDoc;

// appDataFolder + "/KalvenModeller/FunctionalMaterials/".
std::string userFunctionalMaterialFolder(const std::string& appDataFolder);
// Whether an effect of a document material runs from the plug-in file `path`.
bool isFunctionalMaterialFileInUse(CMy3DViewDoc& document, const std::string& path);
// Whether `path` loads and binds as a functional-material plug-in (the
// library is closed again).
bool isFunctionalMaterialFile(const std::string& path);

enum class QxInstallKfmResult { installed, declined, inUse, cannotDelete, copyFailed };

// Copies `source` into `folder` (created when missing) as "<stem>.kfm": an
// existing file is replaced only when `askOverwrite` agrees and no effect
// uses it (its module is unloaded first). The copy goes to a temporary name
// in the folder and is renamed into place, so a failed copy leaves no half
// file. An installed copy is loaded into an existing registry.
QxInstallKfmResult installFunctionalMaterialFile(CMy3DViewDoc& document, const std::string& source,
                                                 const std::string& folder,
                                                 const std::function<bool()>& askOverwrite);
// Its message; empty for installed and declined.
std::u16string installKfmMessage(QxInstallKfmResult result);

struct QxEraseKfmResult {
    std::vector<int> kept;              // positions still listed
    std::vector<std::string> inUse;     // selected but used by an effect
    std::vector<std::string> failed;    // selected, unloaded, not deleted
};
// The delete dialog's step: each selected file not in use is unloaded and
// deleted; the others stay.
QxEraseKfmResult eraseFunctionalMaterialFiles(CMy3DViewDoc& document, const std::vector<std::string>& paths,
                                              const std::vector<bool>& selected);
// "次の材質効果は使われているため、削除できません。\n" and a line per path.
std::u16string eraseKfmInUseMessage(const std::vector<std::string>& paths);
