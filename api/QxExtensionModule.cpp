#include "api/QxExtensionModule.h"

#include <dlfcn.h>

#include <utility>

QxExtensionModule::QxExtensionModule(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

QxExtensionModule::~QxExtensionModule() { close(); }

QxExtensionModule::QxExtensionModule(QxExtensionModule&& other) noexcept
    : library(std::exchange(other.library, nullptr)) {}

QxExtensionModule& QxExtensionModule::operator=(QxExtensionModule&& other) noexcept {
    if (this != &other) {
        close();
        library = std::exchange(other.library, nullptr);
    }
    return *this;
}

void* QxExtensionModule::find(const char* name) const {
    return library != nullptr ? dlsym(library, name) : nullptr;
}

void QxExtensionModule::close() {
    if (library != nullptr)
        dlclose(std::exchange(library, nullptr));
}
