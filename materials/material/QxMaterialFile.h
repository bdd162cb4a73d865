#pragma once
// The material file (".kmm"): one material's name, colours, scalars, shadow
// flag and functional-material effects with their parameter blocks, as a
// little-endian chunk stream after the magic bytes 'M' 'T' 0x1A. Every chunk
// is a 16-bit tag, a 32-bit body length and the body, so readers skip what
// they do not know. Preview settings, the ambient link and animation curves
// are not stored; doubles travel as floats.

#include <cstddef>
#include <cstdint>
#include <string>

class QxMaterial;

// Results of readMaterialFile.
inline constexpr int materialFileRead = 0;
inline constexpr int materialFileCannotOpen = 1;
inline constexpr int materialFileDamaged = 2;

// Writes the whole file through a temporary file renamed over `path`, so a
// failed save keeps an existing file. False when it cannot be written.
bool writeMaterialFile(const std::string& path, const QxMaterial& material);

// Applies the file's values to `material` through its setters, in file order:
// 0 on success, 1 when the file cannot be opened, 2 when it is not a valid
// material file. Values set before an error stay set: callers read into a
// temporary material.
int readMaterialFile(const std::string& path, QxMaterial& material);
// The same on bytes in memory (the whole file, magic included).
int readMaterialBytes(const std::uint8_t* bytes, std::size_t size, QxMaterial& material);

// Raises the material-file format error: QxException<int> with code 2 and an
// empty message.
[[noreturn]] void throwMaterialFileError();
