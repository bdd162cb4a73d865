#pragma once
// The few calls of the system's dynamic loader the plug-in bindings need:
// opening a plug-in file, looking up an export, copying the names it gives
// and closing it. Registering loaded files is the plug-in host's
// (materials/plugins/).
//
// A library whose module the registry forgets while the program runs (its
// file deleted or installed over) is not closed but retired until the
// registry is cleared at exit: a binding kept by an undo record may still
// call it.

#include <cstddef>
#include <string>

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

// The names a library loaded outside the registry gives through its getName
// export `exportName`, each left empty when null or too long. False (names
// unchanged) when the export is missing.
bool readPluginLibraryNames(void* library, const char* exportName, std::u16string& displayName,
                            std::u16string& identifier);

// Closes a library opened with dlopen (null does nothing).
void closePluginLibrary(void* library) noexcept;
