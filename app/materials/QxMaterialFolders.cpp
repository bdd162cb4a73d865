/*
 * Keeps three folder strings for the whole program in function-local statics, each built on its
 * first use, so they can be set or read at any point of start-up.
 */
#include "app/materials/QxMaterialFolders.h"

namespace {

std::string& materialFoldersProgram() {
    static std::string folder;
    return folder;
}

std::string& materialFoldersLast() {
    static std::string folder;
    return folder;
}

} // namespace

void setProgramMaterialsFolder(const std::string& folder) { materialFoldersProgram() = folder; }

std::string programMaterialsFolder() { return materialFoldersProgram(); }

void rememberMaterialFolderOf(const std::string& filePath) {
    const std::size_t slash = filePath.rfind('/');
    // "/a/b/x.kmm" gives "/a/b/"; a path with no "/" leaves the remembered folder as it was.
    if (slash != std::string::npos) materialFoldersLast() = filePath.substr(0, slash + 1);
}

std::string materialDialogStartFolder() {
    return materialFoldersLast().empty() ? materialFoldersProgram() : materialFoldersLast();
}

namespace {

std::string& materialFoldersUserData() {
    static std::string folder;
    return folder;
}

} // namespace

void setMaterialUserDataFolder(const std::string& folder) { materialFoldersUserData() = folder; }

std::string materialUserDataFolder() { return materialFoldersUserData(); }
