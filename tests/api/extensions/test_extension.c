/* A command extension for the tests, built in variants by defines. It uses
 * km_api.h alone and logs what it sees, one line per event, to the file
 * named by KM_TEST_EXTENSION_LOG (appended; the module may be unloaded
 * between calls). */
#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

#ifndef EXT_VERSION_MINOR
#define EXT_VERSION_MINOR 0
#endif
#if defined(EXT_BLANK_NAME)
#define EXT_NAME u"\n\n"
#elif defined(EXT_SAMPLE)
#define EXT_NAME u"サンプル"
#elif defined(EXT_INTERACTIVE)
#define EXT_NAME u"対話"
#elif !defined(EXT_NAME)
#define EXT_NAME u"テスト\n点の追加"
#endif
#ifdef EXT_HOSTILE
#undef EXT_NAME
#define EXT_NAME u"敵対的"
#endif
#ifndef EXT_TAG
#define EXT_TAG "ext"
#endif

static void extensionLog(const char* text, long value) { extensionLogLine(EXT_TAG, text, value); }

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = EXT_VERSION_MINOR;
}

const char16_t* kmc_getName(void) {
    /* No export works while the program asks for the name. */
    extensionLog("countWhileNamed", (long)km_model_getFigureCount() + (km_model_makePoint() != NULL));
    return EXT_NAME;
}

#ifndef EXT_NO_MESSAGE
const char16_t* kmc_getMessage(void) { return u"右クリックで点を追加します。"; }
#endif

#ifdef EXT_RESIDENT
int32_t kmc_getType(void) { return 1; }
#endif

#ifdef EXT_BITMAP_HEIGHT
static uint8_t extensionPixels[EXT_BITMAP_HEIGHT * 48];
static const km_bitmap extensionBitmap = {16, EXT_BITMAP_HEIGHT, extensionPixels};
const km_bitmap* kmc_getBitmap(void) {
    for (int i = 0; i < EXT_BITMAP_HEIGHT * 48; i += 3)
        extensionPixels[i + 2] = 255; /* red */
    return &extensionBitmap;
}
#endif

void kmc_init(void) { extensionLog("init", km_model_getFigureCount()); }
void kmc_exit(void) { extensionLog("exit", 0); }

#if defined(EXT_INTERACTIVE) || defined(EXT_SAMPLE)
/* Begins a mouse interaction: a left press adds a point where the mouse
 * points, in a command of its own; a right release ends the interaction. */
static void interactiveBegin(void) { extensionLog("cbBegin", 0); }
static void interactiveEnd(void) { extensionLog("cbEnd", 0); }
static void interactiveUndo(void) { extensionLog("cbBeforeUndo", 0); }
static void interactiveDown(km_handle view, int32_t x, int32_t y, int32_t button) {
    double p[3] = {0, 0, 0}, n[3] = {0, 0, 0};
    uint32_t index = 0;
    int32_t kind = 0;
    km_bool found = km_view_get3DPointByMouse(view, x, y, &p[0], &p[1], &p[2], &n[0], &n[1],
                                              &n[2], &index, &kind);
    extensionLog("cbDown", (long)button);
    km_model_beginUndoCommand(u"点の追加");
    km_handle point = km_model_makePoint();
    double row0[4] = {1, 0, 0, p[0]}, row1[4] = {0, 1, 0, p[1]}, row2[4] = {0, 0, 1, p[2]};
    double* rows[3] = {row0, row1, row2};
    if (found)
        km_figure_transfer(point, rows);
    km_model_addFigure(point);
    km_object_decrementRefCount(point);
    km_model_endUndoCommand();
    km_object_decrementRefCount(view);
    /* No begin outside kmc_execute. */
    extensionLog("beginFromCallback",
                 km_interactionHandler_beginInteraction(NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                                        NULL, NULL, NULL, NULL, NULL, NULL));
}
static void interactiveUp(km_handle view, int32_t x, int32_t y, int32_t button) {
    (void)x;
    (void)y;
    extensionLog("cbUp", (long)button);
    km_object_decrementRefCount(view);
    if (button == 1)
        km_interactionHandler_endInteraction();
}

static void interactiveStart(void) {
    extensionLog("beginInteraction",
                 km_interactionHandler_beginInteraction(
                     interactiveBegin, interactiveEnd, NULL, interactiveDown, interactiveUp, NULL,
                     NULL, NULL, NULL, interactiveUndo, NULL, NULL, NULL));
    km_interactionHandler_enableUndoRedo(1);
    km_interactionHandler_setStatusBarMessage(u"クリックで点を追加します。");
    km_interactionHandler_setMouseCursor(KM_CURSOR_CROSS);
}
#endif

#ifdef EXT_INTERACTIVE
void kmc_execute(void) { interactiveStart(); }
#elif defined(EXT_HOSTILE)
/* Every export given null, released, forged and wrong-kind handles, indices
 * at the count and at 0xFFFFFFFF, negative sizes, null outputs and short
 * capacities: counts the calls that did not fail. Returns holding two lock
 * levels and an open command. */
static long hostileSuccesses = 0;
#define HOSTILE(call) (hostileSuccesses += ((call) != 0))

void kmc_execute(void) {
    km_handle point = km_model_makePoint();
    km_model_addFigure(point);
    km_handle released = km_model_getFigure(0);
    km_object_decrementRefCount(released);
    km_handle forged = (km_handle)(uintptr_t)0x0000000700000003u;
    km_handle view = km_viewManager_get3DView();
    km_handle bad[5] = {NULL, released, forged, view, NULL};
    double d = 0;
    uint32_t u = 0;
    int32_t i = 0;
    km_handle points[1] = {NULL};
    uint8_t bytes[4] = {0};
    double* rows[3] = {&d, &d, &d};
    for (int k = 0; k < 4; ++k) {
        km_handle h = bad[k];
        HOSTILE(km_object_isRegisteredInDB(h) && k != 3);
        HOSTILE(km_object_incrementRefCount(h) != NULL && k != 3);
        HOSTILE(km_figure_getType(h));
        HOSTILE(km_figure_getControlPointCount(h));
        HOSTILE(km_figure_getControlPoints_n(h, points, 1));
        HOSTILE(km_figure_backupForCommand(h));
        HOSTILE(km_figure_isVisible(h));
        HOSTILE(km_figure_getMaterial(h) != NULL);
        HOSTILE(km_figure_setMaterial(h, h));
        HOSTILE(km_figure_setExtraData(h, u"x", bytes, 4));
        HOSTILE(km_figure_getExtraDataSize(h, u"x"));
        HOSTILE(km_figure_getExtraData(h, u"x", bytes));
        HOSTILE(km_model_addFigure(h));
        HOSTILE(km_model_addMaterial(h));
        km_figure_transfer(h, rows);
        km_figure_setVisible(h, 0);
        km_figure_getControlPoints(h, points);
        HOSTILE(points[0] != NULL);
        km_controlPoint_getPosition(h, &d, &d, &d);
        km_controlPoint_setPosition(h, 1, 1, 1);
        HOSTILE(km_view_get3DPointByMouse(h, 0, 0, &d, &d, &d, &d, &d, &d, &u, &i) && k != 3);
        km_view_getScreenLine(k == 3 ? NULL : h, 0, 0, &d, &d, &d, &d, &d, &d);
    }
    /* The loop's increment of the view handle, then the handle itself. */
    km_object_decrementRefCount(view);
    km_object_decrementRefCount(view);
    HOSTILE(km_model_getFigure(1) != NULL);
    HOSTILE(km_model_getFigure(0xFFFFFFFFu) != NULL);
    HOSTILE(km_model_getMaterial(0xFFFFFFFFu) != NULL);
    HOSTILE(km_model_eraseFigure(1));
    HOSTILE(km_model_eraseFigure(0xFFFFFFFFu));
    HOSTILE(km_model_eraseMaterial(0));
    HOSTILE(km_model_setExtraData(u"x", bytes, -1));
    HOSTILE(km_model_setExtraData(NULL, bytes, 4));
    HOSTILE(km_model_setExtraData(u"x", NULL, 4));
    HOSTILE(km_model_getExtraData(u"x", NULL));
    HOSTILE(km_model_setCurrentCommandPos(0xFFFFFFFFu));
    HOSTILE(km_model_saveFile(NULL));
    HOSTILE(km_model_beginUndoCommand(NULL));
    HOSTILE(km_model_endUndoCommand());
    HOSTILE(km_3DCursor_setWidth(-1, 1, 1));
    HOSTILE(km_viewManager_fitToBox(1, 1, 1, 0, 0, 0));
    HOSTILE(km_drawingPlane_setPosition(0, 0, 0, 0, 0, 0, 1, 0, 0));
    km_3DCursor_getTransfer(NULL);
    km_3DCursor_getWidth(NULL, NULL, NULL);
    km_drawingPlane_getPosition(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
    km_view_getWCSToScreenMatrix(NULL, NULL);
    /* A figure erased outside a command: its handle is dead, only release works. */
    km_handle erased = km_model_getFigure(0);
    km_model_eraseFigure(0);
    HOSTILE(km_figure_getControlPointCount(erased));
    HOSTILE(km_object_areSameObjects(erased, erased));
    km_object_decrementRefCount(erased);
    km_object_decrementRefCount(point);
    extensionLog("hostileSuccesses", hostileSuccesses);
    /* Left behind for the program to close. */
    km_viewManager_lockDrawing();
    km_viewManager_lockDrawing();
    km_model_beginUndoCommand(u"開いたまま");
    km_handle kept = km_model_makePoint();
    km_model_addFigure(kept);
    km_object_decrementRefCount(kept);
}
#elif defined(EXT_SAMPLE)
/* One undoable command "サンプル": a material, a point, a segment and a joint,
 * the figures moved by a transform and a control point and put into a new
 * group, model and figure extra data; a lock level is left for the program.
 * Then the interaction that adds a point at each click. */
void kmc_execute(void) {
    km_viewManager_lockDrawing();
    km_viewManager_lockDrawing();
    extensionLog("begin", km_model_beginUndoCommand(u"サンプル"));
    km_handle material = km_model_makeMaterial();
    extensionLog("addMaterial", km_model_addMaterial(material));
    km_handle point = km_model_makePoint();
    km_handle segment = km_model_makeLineSegment();
    extensionLog("setMaterial", km_figure_setMaterial(point, material));
    extensionLog("addPoint", km_model_addFigure(point));
    extensionLog("addSegment", km_model_addFigure(segment));
    km_handle joint = km_model_makeJoint();
    extensionLog("addJoint", km_model_addGroup(joint));
    double row0[4] = {1, 0, 0, 2}, row1[4] = {0, 1, 0, 0}, row2[4] = {0, 0, 1, 0};
    double* rows[3] = {row0, row1, row2};
    km_figure_transfer(point, rows);
    km_handle ends[2] = {NULL, NULL};
    extensionLog("points", km_figure_getControlPoints_n(segment, ends, 2));
    km_controlPoint_setPosition(ends[1], 0, 0, 7);
    km_object_decrementRefCount(ends[0]);
    km_object_decrementRefCount(ends[1]);
    km_handle group = km_model_makeGroup();
    km_group_setName(group, u"サンプルの組");
    long grouped = km_model_addGroup(group) && km_group_addFigure(group, point) &&
                   km_group_addFigure(group, segment);
    extensionLog("group", grouped);
    const uint8_t mark[4] = {1, 2, 3, 4};
    extensionLog("extraData", km_model_setExtraData(u"サンプル", mark, 4) &&
                                  km_figure_setExtraData(point, u"印", mark, 4));
    extensionLog("end", km_model_endUndoCommand());
    km_viewManager_unlockDrawing();
    km_handle view = km_viewManager_get3DView();
    extensionLog("view", view != NULL);
    km_object_decrementRefCount(view);
    km_object_decrementRefCount(material);
    km_object_decrementRefCount(point);
    km_object_decrementRefCount(segment);
    km_object_decrementRefCount(joint);
    km_object_decrementRefCount(group);
    km_viewManager_redraw();
    interactiveStart();
}
#else
static void* extensionOtherThread(void* unused) {
    (void)unused;
    extensionLog("otherThreadPoint", km_model_makePoint() != NULL);
    return NULL;
}

void kmc_execute(void) {
    km_handle point = km_model_makePoint();
    extensionLog("madeType", km_figure_getType(point));
    extensionLog("added", km_model_addFigure(point));
    extensionLog("addedAgain", km_model_addFigure(point));
    extensionLog("registered", km_object_isRegisteredInDB(point));
    km_object_decrementRefCount(point);
    /* The released value is refused from now on. */
    extensionLog("releasedType", km_figure_getType(point) + km_object_isRegisteredInDB(point));
    extensionLog("count", km_model_getFigureCount());
    pthread_t thread;
    if (pthread_create(&thread, NULL, extensionOtherThread, NULL) == 0)
        pthread_join(thread, NULL);
    extensionLog("window", km_system_getMainHWND() != NULL);
}
#endif
