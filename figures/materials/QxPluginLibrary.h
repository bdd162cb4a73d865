#pragma once
// The few calls of the system's dynamic loader the plug-in bindings need:
// looking up an export of a loaded plug-in file, copying the names it gives
// and closing it. Loading files is the plug-in host's (materials/plugins/).

#include <cstddef>
#include <string>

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
