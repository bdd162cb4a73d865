#pragma once
// Where the material file dialogs start: the last folder a material file was
// saved to or loaded from (ending in "/", empty until one was chosen), else
// the "Materials" folder beside the program, which start-up sets.

#include <string>

void setProgramMaterialsFolder(const std::string& folder);
std::string programMaterialsFolder();
void rememberMaterialFolderOf(const std::string& filePath);
// The last chosen folder, or the program's when none was chosen.
std::string materialDialogStartFolder();

// The per-user data folder (without a trailing "/"), which start-up sets;
// the per-user plug-in folder lies below it.
void setMaterialUserDataFolder(const std::string& folder);
std::string materialUserDataFolder();
