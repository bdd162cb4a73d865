#pragma once
// The one test for a native document's name, shared by the loader, the save
// commands, the file dialog's preview and the close prompt.

#include <string_view>

// True when the file name (the text after the last '/') ends in ".kme", in
// any case: its last '.' starts ".kme" and nothing follows. A '.' in a folder
// name does not count.
bool hasNativeDocumentExtension(std::string_view path);
