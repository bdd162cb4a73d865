#pragma once

#include <string>

// Copies the bytes of `source` into `destination` (created or truncated).
// False when the source cannot be read, the destination cannot be opened,
// both name the same file, or any read, write or close fails; a destination
// that this call created is then removed again (an existing file or device
// is never removed).
bool copyFileContents(const std::string& source, const std::string& destination);
