#pragma once

#include <string>
#include <string_view>

class QWidget;

// Paths here are UTF-8 with '/' separators.

// The folder of the running program (of /proc/self/exe), without a trailing
// '/'; callers append "/" and the name themselves.
std::string getProgramFolder();

// The per-user data folder (the XDG data home), without a trailing '/';
// empty when it cannot be found.
std::string getAppDataFolder();

// The part of `path` before its last '/', without it; empty when there is none.
std::string getFolderPart(std::string_view path);

// The text after the last '/' (or from the start) up to the last '.' of the
// whole path (or to the end when there is none); empty when the last '.'
// lies before the last '/'.
std::string getFileNamePart(std::string_view path);

// Converts the point (x, y) from the window's client coordinates to screen
// coordinates in place.
void clientToScreenXY(int& y, int& x, const QWidget* window);

// Deletes a stale "qx_dump.txt" in `programFolder`; nothing when the folder is
// unknown (empty), so that no file of the same name elsewhere is touched.
void removeStaleDumpFile(const std::string& programFolder);
// The same beside the program; called once at start-up.
void removeStaleDumpFile();
