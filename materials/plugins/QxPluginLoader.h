#pragma once
// Loading plug-in files into the registry (figures/materials/QxPluginRegistry.h).
// A file is opened with openPluginLibrary (absolute path, RTLD_NOW |
// RTLD_LOCAL; a file replaced while its old library is held loads afresh); it
// must report exactly version 1.1 (kfm) or 1.0 (kfb), give two names of at
// most 65536 UTF-16 units, carry an identifier not yet registered and export
// its link entry, which is called once with the program's own handle
// (dlopen(nullptr)). A file failing any step is closed again and ignored
// silently; nothing is ever shown to the user.

#include "figures/materials/QxPluginRegistry.h"

#include <string>
#include <vector>

// Loads and registers one functional-material file; its handle, or null.
QxPluginModuleHandle loadFunctionalMaterialPlugin(const std::string& path);
// The same for a background file (no path is kept).
QxPluginModuleHandle loadBackgroundPlugin(const std::string& path);

// Create the registry of the kind unless it exists: every file of the
// program folder, then (materials) of the per-user folder, each folder in
// byte order of the names; the first registration of an identifier wins.
void scanFunctionalMaterialPlugins();
void scanBackgroundPlugins();

// The per-user folder's ".kfm" files with their display names, loaded for
// the look and closed again: no version check, and a file whose identifier
// is registered is listed too. Files without kfm_getName or a valid pair of
// names are left out.
void listUserFunctionalMaterialFiles(std::vector<std::u16string>& displayNames,
                                     std::vector<std::string>& paths);

// At program exit: every library closed (those of files deleted or
// installed over while the program ran too), the registries forgotten. No
// plug-in export is called.
void unloadFunctionalMaterialPlugins();
void unloadBackgroundPlugins();

// Makes the registry scan through this loader on its first use.
void installPluginScanner();
