#include "figures/materials/QxPluginLibrary.h"

#include "interfaces/QxPluginRecords.h"

#include <dlfcn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace {

// The file a path was last loaded from, told apart by device and inode.
struct QxLoadedFileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const QxLoadedFileIdentity&) const = default;
};

std::mutex& openMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, QxLoadedFileIdentity>& loadedFiles() {
    static std::map<std::string, QxLoadedFileIdentity> files;
    return files;
}

// Loads a copy of the file under a fresh name in the temporary folder; the
// copy's name is removed again at once (the mapping stays).
void* openPrivateCopy(const std::string& path) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) {
        return nullptr;
    }
    std::string name = (folder / "km-plugin-XXXXXX").string();
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        return nullptr;
    }
    ::close(descriptor);
    void* library = nullptr;
    if (std::filesystem::copy_file(path, name, std::filesystem::copy_options::overwrite_existing,
                                   error) &&
        !error) {
        library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ::unlink(name.c_str());
    return library;
}

} // namespace

void* openPluginLibrary(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return nullptr;
    }
    const QxLoadedFileIdentity file{status.st_dev, status.st_ino};
    std::lock_guard lock(openMutex());
    if (void* resident = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
        const auto known = loadedFiles().find(path);
        if (known == loadedFiles().end() || known->second == file) {
            return resident; // the same file, loaded once more
        }
        // An older file of this path, kept by bindings that still use it.
        dlclose(resident);
        return openPrivateCopy(path);
    }
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) {
        loadedFiles()[path] = file;
    }
    return library;
}

void* lookUpPluginExport(void* library, const char* name) noexcept {
    if (library == nullptr) {
        return nullptr;
    }
    return dlsym(library, name);
}

bool copyPluginName(const char16_t* text, std::u16string& out) {
    if (text == nullptr) {
        return false;
    }
    std::size_t length = 0;
    while (length <= maximumPluginNameLength && text[length] != u'\0') {
        ++length;
    }
    if (length > maximumPluginNameLength) {
        return false;
    }
    out.assign(text, length);
    return true;
}

namespace {

// The name given, or empty for null or a name too long.
void replacePluginName(std::u16string& name, const char16_t* given) {
    name.clear();
    copyPluginName(given, name);
}

} // namespace

bool readPluginLibraryNames(void* library, const char* exportName, std::u16string& displayName,
                            std::u16string& identifier) {
    const auto getName = lookUpPluginEntry<QxPluginGetNameEntry>(library, exportName);
    if (getName == nullptr) {
        return false;
    }
    // The display name, then the identifier.
    const char16_t* given[2] = {nullptr, nullptr};
    getName(&given[0], &given[1]);
    replacePluginName(displayName, given[0]);
    replacePluginName(identifier, given[1]);
    return true;
}

void closePluginLibrary(void* library) noexcept {
    if (library != nullptr) {
        dlclose(library);
    }
}
