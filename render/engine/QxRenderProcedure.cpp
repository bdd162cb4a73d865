#include "render/window/QxRenderWnd.h"

// The render procedure; filled in by the engine.
void QxRenderWnd::render() {}
