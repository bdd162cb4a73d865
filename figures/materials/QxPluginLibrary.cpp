#include "figures/materials/QxPluginLibrary.h"

#include <dlfcn.h>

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

void closePluginLibrary(void* library) noexcept {
    if (library != nullptr) {
        dlclose(library);
    }
}
