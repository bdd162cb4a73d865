/* A command extension that builds one figure of each basic kind inside one
 * undo command, walks the polyline through its vertex handles, passes the
 * text's font record through C, and makes hostile calls that must fail. It
 * logs "basic <what> <value>" lines to the file KM_TEST_EXTENSION_LOG names. */
#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void basicLog(const char* text, long value) { extensionLogLine("basic", text, value); }

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) {
    return u"基本図形";
}

/* Counts calls that succeeded although they had to fail. */
static long basicWrongSuccesses;
static void basicMustFail(int succeeded) {
    if (succeeded)
        ++basicWrongSuccesses;
}

static long basicBuildPolyline(void) {
    const double x1[4] = {0, 1, 1, 0}, y1[4] = {0, 0, 1, 1}, z[4] = {0, 0, 0, 0};
    const double x2[4] = {1, 1, 0, 0}, y2[4] = {0, 1, 1, 0};
    km_handle polyline = km_model_makePolyline();
    km_polyline_addSegments(polyline, x1, y1, z, x2, y2, z, 4);
    km_model_addFigure(polyline);
    long sum = 0;
    km_handle vertices[4];
    int32_t last[1];
    km_bool closed[1];
    basicMustFail(km_polyline_getLoopData_n(polyline, vertices, last, closed, 3, 1));
    if (km_polyline_getLoopData_n(polyline, vertices, last, closed, 4, 1) && closed[0]) {
        for (int i = 0; i <= last[0]; ++i) {
            double x = 0, y = 0, zz = 0;
            km_polylineVertex_getPosition(vertices[i], &x, &y, &zz);
            sum += (long)(x + 2 * y);
        }
        /* A vertex handle after the structure changed reads nothing. */
        km_polyline_eraseAll(polyline);
        double x = -1, y = -1, zz = -1;
        km_polylineVertex_getPosition(vertices[0], &x, &y, &zz);
        basicMustFail(x != -1);
        basicMustFail(km_polylineVertex_getPolyline(vertices[0]) != NULL);
        for (int i = 0; i <= last[0]; ++i)
            km_object_decrementRefCount(vertices[i]);
        km_polyline_addSegments(polyline, x1, y1, z, x2, y2, z, 4);
    }
    km_object_decrementRefCount(polyline);
    return sum;
}

static int basicFontRoundTrip(km_handle text) {
    /* The record's layout as C sees it. */
    if (sizeof(km_font_record) != 92 || offsetof(km_font_record, faceName) != 28)
        return 0;
    km_font_record* font = km_text_getFont(text);
    if (font == NULL)
        return 0;
    int ok = km_text_setFont(text, font);
    font->height *= 2;
    ok = ok && km_text_setFont(text, font);
    /* A record on the stack without a terminator: refused, never freed. */
    km_font_record local = *font;
    for (int i = 0; i < 32; ++i)
        local.faceName[i] = u'X';
    basicMustFail(km_text_setFont(text, &local));
    free(font);
    return ok;
}

void kmc_execute(void) {
    basicWrongSuccesses = 0;
    km_model_beginUndoCommand(u"基本図形の作成");
    basicLog("polylineSum", basicBuildPolyline());

    km_handle triangle = km_model_makeTriangle();
    km_triangle_setVertex(triangle, 1, 1, 0, 0);
    km_triangle_setVertex(triangle, 2, 0, 1, 0);
    basicMustFail(km_triangle_setVertex(triangle, 3, 0, 0, 0));
    km_model_addFigure(triangle);

    km_handle light = km_model_makeLight();
    basicMustFail(km_light_setType(light, 6));
    km_light_setType(light, 1);
    km_light_setSpotExtent(light, 45);
    km_model_addFigure(light);

    km_handle path = km_model_makeCameraPath();
    const double vx[2] = {0, 10}, vy[2] = {0, 0}, vz[2] = {0, 0};
    const double dy[2] = {1, 1}, uz[2] = {1, 1};
    basicMustFail(km_cameraPath_init(path, vx, vy, vz, vx, dy, vz, vx, vy, uz, -1));
    km_cameraPath_init(path, vx, vy, vz, vx, dy, vz, vx, vy, uz, 2);
    km_cameraPath_setName(path, u"経路");
    km_model_addFigure(path);

    km_handle arc = km_model_makeArc();
    basicMustFail(km_arc_setArcRadius(arc, 2));
    km_arc_setNormal(arc, 0, 0, 1);
    km_arc_setStartDirection(arc, 2, 0, 0);
    km_arc_setAngle(arc, 90);
    km_model_addFigure(arc);

    km_handle text = km_model_makeText();
    km_text_setString(text, u"拡張");
    km_text_setHeight(text, 5);
    basicLog("font", basicFontRoundTrip(text));
    km_model_addFigure(text);

    /* Wrong kinds for each family. */
    basicMustFail(km_light_setSize(arc, 1));
    basicMustFail(km_arc_setAngle(light, 10));
    basicMustFail(km_text_setString(path, u"x"));
    basicMustFail(km_cameraPath_getVertexCount(text) != 0);
    basicMustFail(km_polyline_getVertex(triangle, 0) != NULL);
    basicMustFail(km_polyline_getVertex(NULL, 0) != NULL);
    basicMustFail(km_text_getFont(light) != NULL);

    km_model_endUndoCommand();
    km_handle made[] = {triangle, light, path, arc, text};
    for (size_t i = 0; i < sizeof made / sizeof made[0]; ++i)
        km_object_decrementRefCount(made[i]);
    basicLog("wrongSuccesses", basicWrongSuccesses);
}
