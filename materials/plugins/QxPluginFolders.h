#pragma once
// The folders the plug-in host scans. The program hands them over at
// start-up (beside the program and in the per-user application-data
// folder); tests point them at temporary folders. Each ends in "/".

#include <string>
#include <vector>

struct QxPluginFolders {
    std::string programMaterials;   // <program folder>/FunctionalMaterials/
    std::string userMaterials;      // <app data>/KalvenModeller/FunctionalMaterials/
    std::string programBackgrounds; // <program folder>/FunctionalBackgrounds/
};

void setPluginFolders(const QxPluginFolders& folders);
QxPluginFolders getPluginFolders();

// The plug-in files (regular files whose name ends in `extension`, e.g.
// ".kfm") of a folder as full paths, sorted by name in byte order; none for a
// missing or unreadable folder.
std::vector<std::string> listPluginFiles(const std::string& folder, const std::string& extension);
