// Looking up referenced files beside an exchange file.

#include "exchange/common/QxReferencedFile.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

bool isReferencedRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isReferencedFolder(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Bytes outside A to Z pass unchanged, so the bytes of non-ASCII UTF-8 characters must match
// exactly.
char foldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldAsciiCase(a[i]) != foldAsciiCase(b[i]))
            return false;
    return true;
}

// The entry of `folder` named `component` ignoring case (the first in name
// order); empty when none.
std::string findEntryIgnoringCase(const std::string& folder, const std::string& component) {
    DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
    if (directory == nullptr)
        return {};
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(directory)) {
        const std::string_view name(entry->d_name);
        if (equalIgnoringAsciiCase(name, component))
            matches.emplace_back(name);
    }
    closedir(directory);
    if (matches.empty())
        return {};
    // readdir gives entries in no fixed order; taking the smallest name makes the choice
    // repeatable when several differ only in case.
    return *std::min_element(matches.begin(), matches.end());
}

} // namespace

// Normalises the separators, tries the path as written, and only then walks it folder by folder,
// listing a folder just where the exact component is absent or of the wrong kind.
std::string resolveReferencedFile(const std::string& folder, std::string_view reference) {
    std::string relative(reference);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    if (!relative.empty() && relative.front() == '/')
        relative.erase(0, 1);
    // Doubled separators name nothing more than one.
    relative.erase(std::unique(relative.begin(), relative.end(),
                               [](char a, char b) { return a == '/' && b == '/'; }),
                   relative.end());
    if (relative.empty())
        return {};
    std::string base = folder.empty() ? std::string("./") : folder;
    if (base.back() != '/')
        base.push_back('/');

    const std::string exact = base + relative;
    if (isReferencedRegularFile(exact))
        return exact;

    // Component by component.
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= relative.size()) {
        // The end is clamped to the length when no separator is left. "Maps/Wood.PNG" gives "Maps"
        // (0 to 4), then "Wood.PNG" (5 to 13), and start 14 ends the loop. Empty pieces are
        // skipped.
        const std::size_t end = std::min(relative.find('/', start), relative.size());
        if (end > start)
            components.push_back(relative.substr(start, end - start));
        start = end + 1;
    }
    std::string current = base;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        const std::string& component = components[i];
        std::string candidate = current + component;
        // Inner components must be folders and the last one a regular file.
        const bool exists =
            last ? isReferencedRegularFile(candidate) : isReferencedFolder(candidate);
        if (!exists) {
            // These names have no other spelling, so listing the folder could not help.
            if (component == "." || component == "..")
                return {};
            const std::string match = findEntryIgnoringCase(current, component);
            if (match.empty())
                return {};
            candidate = current + match;
            // The match was chosen by name alone, so its kind is still to be tested. If it is the
            // wrong kind the search ends; other spellings in the folder are not tried.
            if (last ? !isReferencedRegularFile(candidate) : !isReferencedFolder(candidate))
                return {};
        }
        // The "/" keeps `current` usable as a prefix for the next component; the last one must
        // stay a plain file path.
        current = last ? candidate : candidate + "/";
    }
    return current;
}
