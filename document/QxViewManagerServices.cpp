#include "document/QxViewManagerServices.h"

#include "document/QxRenderSettings.h"

void QxViewManagerServices::setRenderImageSize(int width, int height) {
    // No render window: the settings alone take the size.
    renderSettings().setImageSize(width, height, false);
}
