/*
 * Compares the last extension of a path with ".kme" after lowering each letter, so "a/b.KME"
 * passes and "a.kme/b" does not.
 */
#include "document/QxNativeDocumentName.h"

#include <algorithm>
#include <cctype>

bool hasNativeDocumentExtension(std::string_view path) {
    static constexpr std::string_view native = ".kme";
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return false;
    const std::string_view extension = path.substr(dot);
    // This form of std::equal also compares lengths, so ".km" and ".kmex" fail.
    return std::equal(extension.begin(), extension.end(), native.begin(), native.end(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) == b;
                      });
}
