/* A command extension that renders and animates through the rendering and
 * animation managers: 64 x 48 with alpha kept, the covered pixels counted,
 * the image saved to the PNG file KM_TEST_MANAGERS_PNG names (ASCII), then
 * ten frames and frame 5. Each result is a line of the file
 * KM_TEST_EXTENSION_LOG names. */
#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void managersLog(const char* text, long value) { extensionLogLine("managers", text, value); }

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) { return u"描画とアニメーション"; }

enum { managersWidth = 64, managersHeight = 48 };
static uint8_t managersImage[managersWidth * managersHeight * 3];
static double managersAlpha[managersWidth * managersHeight];
static double managersDepth[managersWidth * managersHeight];

void kmc_execute(void) {
    managersLog("size", km_renderingManager_setImageSize(managersWidth, managersHeight));
    km_renderingManager_setPreserveAlphaImage(1);
    managersLog("render", km_renderingManager_render());
    const uint64_t pixels = (uint64_t)managersWidth * managersHeight;
    managersLog("short", km_renderingManager_getImage_n(managersImage, pixels * 3 - 1));
    managersLog("image", km_renderingManager_getImage_n(managersImage, pixels * 3));
    managersLog("alpha", km_renderingManager_getAlphaImage_n(managersAlpha, pixels));
    managersLog("depth", km_renderingManager_getDepthImage_n(managersDepth, pixels));
    long covered = 0;
    for (uint64_t i = 0; i < pixels; ++i)
        covered += managersAlpha[i] > 0.5 && managersDepth[i] > 0.0;
    managersLog("covered", covered);

    const char* png = getenv("KM_TEST_MANAGERS_PNG");
    char16_t path[512] = {0};
    for (size_t i = 0; png != NULL && png[i] != '\0' && i + 1 < sizeof path / sizeof path[0]; ++i)
        path[i] = (char16_t)(unsigned char)png[i];
    managersLog("saved", km_renderingManager_saveImage(path));

    managersLog("frames", km_animationManager_setMaxAnimationPosition(10));
    managersLog("moved", km_animationManager_setAnimationPosition(5));
    managersLog("frame", (long)km_animationManager_getAnimationPosition());
}
