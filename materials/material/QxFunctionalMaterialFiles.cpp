/*
 * Installs, checks and deletes functional-material plug-in files and words the results for the
 * user. Replacing and erasing keep one order: look for the path among the document's effects,
 * unload the module, then delete the file. The use check compares paths as plain strings, so a
 * path must be spelled exactly as the effect's plug-in path is.
 */
#include "materials/material/QxFunctionalMaterialFiles.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginLibrary.h"
#include "figures/materials/QxPluginRegistry.h"
#include "materials/plugins/QxPluginLoader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// The lead byte tells how many continuation bytes follow, and each adds six bits. The bytes E3 81
// 82 give 3, then 0xC1, then 0x3042. Nothing is validated.
std::u16string kfmFilesUtf16(const std::string& utf8) {
    // Paths are UTF-8; the message wants UTF-16.
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        int extra = 0;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 6) { cp = c & 0x1F; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; extra = 2; }
        else { cp = c & 0x07; extra = 3; }
        ++i;
        // The test on i stops a sequence cut off at the end of the string from reading past it.
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) cp = (cp << 6) | (utf8[i] & 0x3F);
        if (cp >= 0x10000) {
            // Above the 16-bit range a surrogate pair is needed: 0x1F600 leaves 0xF600, which
            // gives 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

bool kfmFilesCopyThroughTemporary(const std::string& source, const std::string& folder,
                                  const std::string& destination) {
    // Lying in the destination's folder, the temporary file can be renamed without crossing file
    // systems.
    const std::string temporary = createTemporaryFileIn(folder, ".kfm-copy-");
    if (temporary.empty()) return false;
    bool copied = false;
    {
        // Both streams live in this inner block, so they are closed before the rename or the
        // removal.
        std::ifstream in(source, std::ios::binary);
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (in && out) {
            out << in.rdbuf();
            // Flushing brings out a late write error, such as a full disk, before the state is
            // tested. An empty source also counts as failed, because inserting no characters sets
            // the failbit.
            out.flush();
            copied = static_cast<bool>(out) && !in.bad();
        }
    }
    if (copied && std::rename(temporary.c_str(), destination.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

} // namespace

std::string userFunctionalMaterialFolder(const std::string& appDataFolder) {
    return appDataFolder + "/KalvenModeller/FunctionalMaterials/";
}

bool isFunctionalMaterialFileInUse(CMy3DViewDoc& document, const std::string& path) {
    for (const QxMaterial* material : document.getMaterialList()) {
        if (material == nullptr) continue;
        for (int i = 0; i < material->getEffectCount(); ++i)
            if (QxFunctionalMaterial::getPluginPath(*material->getEffect(i)) == path) return true;
    }
    return false;
}

bool isFunctionalMaterialFile(const std::string& path) {
    void* library = openPluginLibrary(path);
    if (library == nullptr) return false;
    bool bound = false;
    {
        // The binding is destroyed at the end of this block, before the library it was bound to is
        // closed.
        QxFunctionalMaterial binding;
        bound = QxFunctionalMaterial::bindModule(library, binding);
    }
    closePluginLibrary(library);
    return bound;
}

QxInstallKfmResult installFunctionalMaterialFile(CMy3DViewDoc& document, const std::string& source,
                                                 const std::string& folder,
                                                 const std::function<bool()>& askOverwrite) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The folder must end with a separator, as nothing is put between it and the name.
    // "x/Wood.dll" becomes "Wood.kfm".
    const std::string destination =
        folder + std::filesystem::path(source).stem().string() + ".kfm";
    if (std::filesystem::exists(destination, error)) {
        // A missing callback counts as a refusal, so nothing is overwritten without consent.
        if (!askOverwrite || !askOverwrite()) return QxInstallKfmResult::declined;
        if (isFunctionalMaterialFileInUse(document, destination)) return QxInstallKfmResult::inUse;
        // Unloading comes before the deletion because a platform such as Windows refuses to delete
        // a loaded library.
        unloadFunctionalMaterialPluginFile(destination);
        if (!std::filesystem::remove(destination, error) || error) return QxInstallKfmResult::cannotDelete;
    }
    if (!kfmFilesCopyThroughTemporary(source, folder, destination)) return QxInstallKfmResult::copyFailed;
    // Without a registry the file is only put in place and not loaded here.
    if (QxPluginRegistry::instance().isMaterialRegistryCreated()) loadFunctionalMaterialPlugin(destination);
    return QxInstallKfmResult::installed;
}

std::u16string installKfmMessage(QxInstallKfmResult result) {
    switch (result) {
    case QxInstallKfmResult::inUse: return u"指定のファイルは材質で使われており、上書きできません。";
    case QxInstallKfmResult::cannotDelete: return u"元のファイルが削除できませんでした。";
    case QxInstallKfmResult::copyFailed: return u"ファイルのプログラム領域へのコピーに失敗しました。";
    default: return {};
    }
}

QxEraseKfmResult eraseFunctionalMaterialFiles(CMy3DViewDoc& document, const std::vector<std::string>& paths,
                                              const std::vector<bool>& selected) {
    QxEraseKfmResult result;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // A selection list shorter than the paths leaves the remaining files unselected, so they
        // are kept.
        if (i >= selected.size() || !selected[i]) {
            result.kept.push_back(static_cast<int>(i));
            continue;
        }
        if (isFunctionalMaterialFileInUse(document, paths[i])) {
            result.kept.push_back(static_cast<int>(i));
            result.inUse.push_back(paths[i]);
            continue;
        }
        unloadFunctionalMaterialPluginFile(paths[i]);
        std::error_code error;
        // A file that could not be deleted goes into failed but not into kept, since its module is
        // already unloaded.
        if (!std::filesystem::remove(paths[i], error) || error) result.failed.push_back(paths[i]);
    }
    return result;
}

std::u16string eraseKfmInUseMessage(const std::vector<std::string>& paths) {
    std::u16string text = u"次の材質効果は使われているため、削除できません。\n";
    for (const std::string& path : paths) text += kfmFilesUtf16(path) + u"\n";
    return text;
}
