// A command extension in C++ whose entry points throw: by defines, while it
// is asked for its name (it must not register) or from kmc_init and
// kmc_execute (the program goes on). Logs like the C test extension.
#include "api/public/km_api.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

void throwingExtensionLog(const char* text) {
    const char* path = std::getenv("KM_TEST_EXTENSION_LOG");
    if (path == nullptr)
        return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "throwing %s\n", text);
        std::fclose(file);
    }
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

__attribute__((visibility("default"))) const char16_t* kmc_getName() {
#ifdef EXT_THROW_IN_NAME
    throw std::runtime_error("name");
#else
    return u"投げる";
#endif
}

__attribute__((visibility("default"))) void kmc_init() {
    throwingExtensionLog("init");
    throw std::runtime_error("init");
}

__attribute__((visibility("default"))) void kmc_execute() {
    km_handle point = km_model_makePoint();
    km_model_addFigure(point);
    km_object_decrementRefCount(point);
    throwingExtensionLog("execute");
    throw std::runtime_error("execute");
}

} // extern "C"
