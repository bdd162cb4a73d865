#include "api/QxExtensionModule.h"

#include <dlfcn.h>

#include <string_view>
#include <utility>

QxExtensionModule::QxExtensionModule(const std::string& path) {
    if (path.empty() || path.front() != '/')
        return;
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* text = dlerror();
        error = text != nullptr ? text : "";
    }
}

std::string QxExtensionModule::missingInterfaceName() const {
    // glibc says "<file>: undefined symbol: <name>".
    static constexpr std::string_view marker = "undefined symbol: ";
    const std::size_t at = error.rfind(marker);
    if (at == std::string::npos)
        return {};
    std::string name = error.substr(at + marker.size());
    while (!name.empty() && (name.back() == '\n' || name.back() == ' '))
        name.pop_back();
    return name.rfind("km_", 0) == 0 ? name : std::string();
}

QxExtensionModule::~QxExtensionModule() { close(); }

QxExtensionModule::QxExtensionModule(QxExtensionModule&& other) noexcept
    : library(std::exchange(other.library, nullptr)), error(std::move(other.error)) {}

QxExtensionModule& QxExtensionModule::operator=(QxExtensionModule&& other) noexcept {
    if (this != &other) {
        close();
        library = std::exchange(other.library, nullptr);
        error = std::move(other.error);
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
