/* A command extension that calls every function of the public headers with
 * hostile arguments, from a table generated from the headers:
 * - null, released and forged handles (every call with a handle must fail);
 * - a live object of each kind, and a view, in every handle position, with
 *   integers at 2^31 - 1, 2^32 - 1, -1, -2^31 and past the end of any list,
 *   NaN and infinite reals (a call with a real must fail on them), null
 *   outputs and scratch buffers;
 * - the same calls from a second thread (every one must fail).
 * It logs "every <what>:<function> <row>" for each call that did not fail
 * although it had to, "every call <n>" with the number of calls, and "every done 1"
 * at the end. everyExportCurrentCall names the call running, so that a
 * watchdog can say where the program hangs. */
#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <math.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

typedef struct everyExportRow {
    km_handle handle;
    int32_t i32;
    uint32_t u32;
    uint64_t u64;
    uint8_t u8;
    double real;
    int scratch;
} everyExportRow;

enum {
    EVERY_EXPORT_HANDLE = 1,
    EVERY_EXPORT_INTEGER = 2,
    EVERY_EXPORT_REAL = 4,
    EVERY_EXPORT_RESULT = 8
};

typedef struct everyExportEntry {
    const char* name;
    int (*call)(const everyExportRow* row);
    int flags;
} everyExportEntry;

/* Zeroed areas the pointers point into: large enough for any output a small
 * scene gives, and rows that all point into a second area. */
#define EVERY_EXPORT_SCRATCH_BYTES (64u << 20)
#define EVERY_EXPORT_ROWS 4096
static _Alignas(16) unsigned char everyExportScratch[EVERY_EXPORT_SCRATCH_BYTES];
static _Alignas(16) unsigned char everyExportRowArea[1u << 20];
static void* everyExportScratchRows[EVERY_EXPORT_ROWS];

__attribute__((visibility("default"))) const char* volatile everyExportCurrentCall = "";

#include "every_export_calls.c"

#define EVERY_EXPORT_COUNT (sizeof everyExportTable / sizeof everyExportTable[0])

static void everyLog(const char* text, long value) { extensionLogLine("every", text, value); }

static long everyCalls = 0;

static int everyCall(size_t index, const everyExportRow* row) {
    memset(everyExportScratch, 0, 16384);
    memset(everyExportRowArea, 0, 16384);
    for (int i = 0; i < EVERY_EXPORT_ROWS; ++i)
        everyExportScratchRows[i] = everyExportRowArea;
    everyExportCurrentCall = everyExportTable[index].name;
    ++everyCalls;
    const int accepted = everyExportTable[index].call(row);
    everyExportCurrentCall = "";
    return accepted;
}

/* Logs "every <what>:<name> <index of the row>". */
static void everyRefusalMissing(const char* what, size_t index, long row) {
    char text[160];
    snprintf(text, sizeof text, "%s:%s", what, everyExportTable[index].name);
    everyLog(text, row);
}

/* Releasing a live handle would leave the later rows without it. */
static int everyReleases(size_t index) {
    return strcmp(everyExportTable[index].name, "km_object_decrementRefCount") == 0;
}

#define EVERY_LIVE_MAX 48
static km_handle everyLive[EVERY_LIVE_MAX];
static int everyLiveCount = 0;

static km_handle everyKeep(km_handle handle) {
    if (handle != NULL && everyLiveCount < EVERY_LIVE_MAX)
        everyLive[everyLiveCount++] = handle;
    return handle;
}

static km_handle everyAdded(km_handle figure) {
    km_model_addFigure(figure);
    return everyKeep(figure);
}

/* One object of each kind the interface hands out, figures in the model. */
static void everyMakeLiveHandles(void) {
    static const double xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, 1, 1}, zs[4] = {0, 0, 0, 0};
    static const double ws[4] = {1, 1, 1, 1};
    static const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    static int32_t t0[3] = {0, 1, 2}, t1[3] = {0, 2, 3};
    static int32_t* triangles[2] = {t0, t1};
    everyAdded(km_model_makePoint());
    km_handle polyline = everyAdded(km_model_makePolyline());
    everyAdded(km_model_makeLineSegment());
    everyAdded(km_model_makeTriangle());
    km_handle mesh = km_model_makeTriangleMesh();
    km_triangleMesh_init(mesh, xs, ys, zs, 4, triangles, 2);
    everyAdded(mesh);
    everyAdded(km_model_makeSDivSurface());
    km_handle curve = km_model_makeNurbsCurve();
    km_nurbsCurve_init(curve, 3, xs, ys, zs, ws, 4, knots, 0);
    everyAdded(curve);
    everyAdded(km_model_makeNurbsSurface());
    everyAdded(km_model_makeHeightField());
    km_handle ball = everyAdded(km_model_makeMetaBall());
    everyAdded(km_model_makeMetaBox());
    everyAdded(km_model_makeMetaCone());
    everyAdded(km_model_makeMetaCylinder());
    everyAdded(km_model_makeMetaEllipsoid());
    everyAdded(km_model_makeMetaLine());
    everyAdded(km_model_makeMetaPyramid());
    everyAdded(km_model_makeMetaTorus());
    everyAdded(km_model_makeLight());
    everyAdded(km_model_makeCameraPath());
    everyAdded(km_model_makeArc());
    everyAdded(km_model_makeText());
    everyAdded(km_model_makeJoint());
    km_handle group = everyKeep(km_model_makeGroup());
    km_model_addGroup(group);
    km_handle material = everyKeep(km_model_makeMaterial());
    km_model_addMaterial(material);
    everyKeep(km_model_makeTexture());
    everyKeep(km_model_makeEyePosition());
    everyKeep(km_model_makePart());
    everyKeep(km_model_makeUserCoordinateSystem());
    everyKeep(km_metaFigure_makeWarp());
    everyKeep(km_metaFigure_getWarp(ball));
    everyKeep(km_viewManager_get3DView());
    everyKeep(km_viewManager_getTopView());
    everyKeep(km_polyline_getVertex(polyline, 0));
    everyKeep(km_polyline_getSegment(polyline, 0));
    everyKeep(km_triangleMesh_getVertex(mesh, 0));
    everyKeep(km_triangleMesh_getTriangle(mesh, 0));
    km_handle points[4] = {NULL, NULL, NULL, NULL};
    if (km_figure_getControlPointCount(curve) >= 1 && km_figure_getControlPoints_n(curve, points, 4))
        everyKeep(points[0]);
    for (int i = 1; i < 4; ++i)
        if (points[i] != NULL)
            km_object_decrementRefCount(points[i]);
}

/* The values the live rows give: extremes, negatives, past-the-end
 * indexes, NaN and infinities. Extreme counts come with null pointers only:
 * a caller that says its buffer holds 2^31 elements cannot be checked. */
#define EVERY_VALUE_ROWS 4
static everyExportRow everyValueRow(int which) {
    everyExportRow row;
    memset(&row, 0, sizeof row);
    switch (which) {
    case 0:
        row.i32 = INT32_MAX, row.u32 = UINT32_MAX, row.u64 = UINT64_MAX, row.u8 = 255;
        row.real = NAN;
        break;
    case 1:
        row.i32 = -1, row.u32 = 0x7fffffffu, row.u64 = (uint64_t)1 << 40, row.u8 = 2;
        row.real = INFINITY;
        break;
    case 2:
        row.i32 = INT32_MIN, row.u32 = 70, row.u64 = 70, row.u8 = 0;
        row.real = -INFINITY, row.scratch = 1;
        break;
    default:
        row.i32 = 70, row.u32 = 70, row.u64 = 70, row.u8 = 1;
        row.real = NAN, row.scratch = 1;
        break;
    }
    return row;
}

static void everyLiveRows(size_t index) {
    const everyExportEntry* entry = &everyExportTable[index];
    const int handles = (entry->flags & EVERY_EXPORT_HANDLE) != 0;
    for (int h = 0; h < (handles ? everyLiveCount : 1); ++h)
        for (int which = 0; which < EVERY_VALUE_ROWS; ++which) {
            everyExportRow row = everyValueRow(which);
            row.handle = handles ? everyLive[h] : NULL;
            const int accepted = everyCall(index, &row);
            if (accepted && (entry->flags & EVERY_EXPORT_REAL) &&
                (entry->flags & EVERY_EXPORT_RESULT))
                everyRefusalMissing("nonFinite", index, which);
        }
}

static void* everyThreadCalls(void* unused) {
    (void)unused;
    for (size_t i = 0; i < EVERY_EXPORT_COUNT; ++i) {
        everyExportRow row;
        memset(&row, 0, sizeof row);
        row.handle = everyLiveCount > 0 ? everyLive[0] : NULL;
        row.u8 = 1, row.real = 1.0, row.scratch = 1;
        if (everyExportTable[i].call(&row))
            everyRefusalMissing("otherThread", i, 0);
    }
    return NULL;
}

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) { return u"検査\n全関数の敵対的な呼び出し"; }

void kmc_execute(void) {
    everyMakeLiveHandles();
    everyLog("live", everyLiveCount);
    km_handle released = km_model_makePoint();
    km_object_decrementRefCount(released);
    const km_handle bad[3] = {NULL, released, (km_handle)(uintptr_t)0x0000000b00000007u};
    for (size_t i = 0; i < EVERY_EXPORT_COUNT; ++i) {
        const everyExportEntry* entry = &everyExportTable[i];
        for (int k = 0; k < 3; ++k)
            for (int scratch = 0; scratch < 2; ++scratch) {
                everyExportRow row;
                memset(&row, 0, sizeof row);
                row.handle = bad[k];
                row.u8 = 1, row.real = 1.0, row.scratch = scratch;
                if (everyCall(i, &row) && (entry->flags & EVERY_EXPORT_HANDLE) &&
                    (entry->flags & EVERY_EXPORT_RESULT))
                    everyRefusalMissing("badHandle", i, k);
            }
    }
    for (size_t i = 0; i < EVERY_EXPORT_COUNT; ++i)
        if (!everyReleases(i))
            everyLiveRows(i);
    pthread_t thread;
    if (pthread_create(&thread, NULL, everyThreadCalls, NULL) == 0)
        pthread_join(thread, NULL);
    else
        everyLog("threadNotStarted", 1);
    for (int h = 0; h < everyLiveCount; ++h)
        km_object_decrementRefCount(everyLive[h]);
    everyLiveCount = 0;
    everyLog("call", everyCalls);
    everyLog("done", 1);
}
