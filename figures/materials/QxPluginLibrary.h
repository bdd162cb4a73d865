#pragma once
// The few calls of the system's dynamic loader the plug-in bindings need:
// opening a plug-in file, looking up an export, copying the names it gives
// and closing it. Registering loaded files is the plug-in host's
// (materials/plugins/).
//
// A loaded file stays mapped while anything holds it: the registry's module
// and every binding made from it share one QxPluginLibraryHold, and the
// library is closed when the last of them goes. So a binding kept by an undo
// record still calls valid code after its plug-in was deleted or replaced.

#include <cstddef>
#include <memory>
#include <string>

// A shared hold on a library opened with dlopen; closing it is the last
// holder's.
using QxPluginLibraryHold = std::shared_ptr<void>;

// Takes over a library opened with dlopen (null gives an empty hold).
QxPluginLibraryHold holdPluginLibrary(void* library);

// Opens a plug-in file (absolute path) with dlopen, RTLD_NOW | RTLD_LOCAL.
// The system's loader finds a loaded library by its path: when the file at
// the path was replaced while the library loaded from the old file is still
// held, the new file is opened through a private copy under a fresh name
// instead of giving the old library back. Null when the file does not load.
void* openPluginLibrary(const std::string& path);

// The export `name` of a library opened with dlopen; null when absent (or
// no library).
void* lookUpPluginExport(void* library, const char* name) noexcept;

// The export cast to its declared type (a function pointer); null when absent.
template <class Entry> Entry lookUpPluginEntry(void* library, const char* name) noexcept {
    return reinterpret_cast<Entry>(lookUpPluginExport(library, name));
}

// Names longer than this (in UTF-16 code units) reject a plug-in.
inline constexpr std::size_t maximumPluginNameLength = 65536;

// Copies a zero-terminated name a plug-in returned, reading at most one unit
// past the limit. False (out unchanged) for null or a longer name.
bool copyPluginName(const char16_t* text, std::u16string& out);

// Closes a library opened with dlopen (null does nothing).
void closePluginLibrary(void* library) noexcept;
