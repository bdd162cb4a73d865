/* A command extension for the tests, built in variants by defines. It uses
 * km_api.h alone and logs what it sees, one line per event, to the file
 * named by KM_TEST_EXTENSION_LOG (appended; the module may be unloaded
 * between calls). */
#include "api/public/km_api.h"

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
#elif !defined(EXT_NAME)
#define EXT_NAME u"テスト\n点の追加"
#endif
#ifndef EXT_TAG
#define EXT_TAG "ext"
#endif

static void extensionLog(const char* text, long value) {
    const char* path = getenv("KM_TEST_EXTENSION_LOG");
    if (path == NULL)
        return;
    FILE* file = fopen(path, "a");
    if (file == NULL)
        return;
    fprintf(file, "%s %s %ld\n", EXT_TAG, text, value);
    fclose(file);
}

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

#ifdef EXT_SAMPLE
/* One undoable command "サンプル": a point and a segment, moved by a
 * transform and a control point; a lock level is left for the program. */
void kmc_execute(void) {
    km_viewManager_lockDrawing();
    km_viewManager_lockDrawing();
    extensionLog("begin", km_model_beginUndoCommand(u"サンプル"));
    km_handle point = km_model_makePoint();
    km_handle segment = km_model_makeLineSegment();
    extensionLog("addPoint", km_model_addFigure(point));
    extensionLog("addSegment", km_model_addFigure(segment));
    double row0[4] = {1, 0, 0, 2}, row1[4] = {0, 1, 0, 0}, row2[4] = {0, 0, 1, 0};
    double* rows[3] = {row0, row1, row2};
    km_figure_transfer(point, rows);
    km_handle ends[2] = {NULL, NULL};
    extensionLog("points", km_figure_getControlPoints_n(segment, ends, 2));
    km_controlPoint_setPosition(ends[1], 0, 0, 7);
    km_object_decrementRefCount(ends[0]);
    km_object_decrementRefCount(ends[1]);
    extensionLog("end", km_model_endUndoCommand());
    km_viewManager_unlockDrawing();
    km_handle view = km_viewManager_get3DView();
    extensionLog("view", view != NULL);
    km_object_decrementRefCount(view);
    km_object_decrementRefCount(point);
    km_object_decrementRefCount(segment);
    km_viewManager_redraw();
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
