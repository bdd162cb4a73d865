// The system family.

#include "api/exports/QxExportSupport.h"

using namespace kmApiExport;

// Returns the frame window's native handle, or null while the context has no frame.
KM_API void* km_system_getMainHWND(void) noexcept {
    return run<void*>(nullptr, [](QxApiContext& context) -> void* {
        return context.frame() != nullptr ? context.frame()->mainWindowHandle() : nullptr;
    });
}
