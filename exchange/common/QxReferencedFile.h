#pragma once
// Files that an exchange file names (material libraries, texture maps),
// found in the reading file's folder. The names were written on a system
// with "\" separators and case-insensitive names: "\" is read as "/", a
// leading separator is dropped, and a name that does not match exactly is
// matched component by component without regard to ASCII case.

#include <string>
#include <string_view>

// The path of the regular file `reference` (UTF-8) names relative to
// `folder` (UTF-8, "" or ending in "/"; "" is "./"): the exact name when it
// exists, else the first entry of each folder, in name order, that equals
// the component ignoring case. Empty when there is no such regular file.
std::string resolveReferencedFile(const std::string& folder, std::string_view reference);
