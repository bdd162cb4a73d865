/* A command extension that, inside one undo command, makes a texture from a
 * picture given blue first, paints it pixel by pixel inside its own lock
 * bracket after backing the painted rectangle up, reads it back red first,
 * and makes a material with colours, values and extra data. It logs what
 * the exports answered to the file named by KM_TEST_EXTENSION_LOG. */
#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <stdio.h>
#include <stdlib.h>

static void paintLog(const char* text, long value) { extensionLogLine("paint", text, value); }

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) { return u"材質とテクスチャ"; }

void kmc_execute(void) {
    uint8_t picture[4 * 4 * 3];
    for (int i = 0; i < 4 * 4; ++i) {
        picture[3 * i] = 200;     /* blue */
        picture[3 * i + 1] = 100; /* green */
        picture[3 * i + 2] = 10;  /* red */
    }
    km_model_beginUndoCommand(u"材質とテクスチャ");
    km_handle texture = km_model_makeTexture();
    paintLog("setBitmap", km_texture_setBitmap(texture, 4, 4, picture));
    paintLog("addTexture", km_model_addTexture(texture));
    km_texture_setName(texture, u"塗り");
    paintLog("backupPart", km_texture_backupPartForCommand(texture, 0, 0, 1, 1));
    km_viewManager_lockDrawing();
    long painted = 0;
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x)
            painted += km_texture_setPixel(texture, x, y, 255, 0, 0) != 0;
    km_viewManager_unlockDrawing();
    paintLog("painted", painted);
    paintLog("outside", km_texture_setPixel(texture, 4, 0, 1, 1, 1));

    uint8_t read[4 * 4 * 3];
    paintLog("shortRead", km_texture_getBitmap_n(texture, read, sizeof read - 1));
    km_texture_getBitmap(texture, read);
    paintLog("firstRed", read[0]);
    paintLog("lastRed", read[sizeof read - 3]);
    km_bool enabled = 2;
    uint8_t r = 0, g = 0, b = 0;
    km_texture_setClipColor(texture, 1, 1, 2, 3);
    km_texture_getClipColor(texture, &enabled, &r, &g, &b);
    paintLog("clip", enabled * 1000 + r * 100 + g * 10 + b);

    km_handle material = km_model_makeMaterial();
    km_material_setName(material, u"赤い材質");
    km_material_setDiffuse(material, 255, 0, 0);
    paintLog("transparency", km_material_setTransparency(material, 0.25));
    paintLog("badReflection", km_material_setReflection(material, 1.5));
    double shadow = 0.0;
    km_material_setParameterValues(material, 11, &shadow);
    paintLog("shadowing", km_material_isShadowing(material));
    const char16_t* names[12];
    int32_t kinds[12];
    paintLog("parameters", km_material_getParameters_n(material, names, kinds, 12));
    paintLog("diffuseKind", kinds[1]);
    const char tag[3] = {'k', 'm', 0};
    paintLog("extraData", km_material_setExtraData(material, u"tag", tag, 3));
    paintLog("addMaterial", km_model_addMaterial(material));
    km_model_endUndoCommand();
    km_object_decrementRefCount(material);
    km_object_decrementRefCount(texture);
}
