/* KalvenModeller extension interface.
 *
 * A command extension is an ELF shared object (*.so) that exports the kmc_
 * entry points below and calls the km_ functions, which the running program
 * exports. Compile it as C11 or C++ against this header alone; nothing is
 * linked: the program resolves the km_ names when it loads the extension.
 *
 * Rules every function follows:
 * - Call only from the thread that called the extension (the program's
 *   user-interface thread), and only once the program has called kmc_init
 *   or kmc_execute; other calls fail at once.
 * - Failures show only in the result: false (0), 0, 0.0, a null handle or a
 *   null string; kmc_ functions never see an error code. A function without
 *   a result that refuses its arguments changes nothing.
 * - Reals are finite: a NaN or an infinity makes the function fail.
 * - Every function that returns an object returns a new handle with one
 *   reference, also when a handle of the same object exists; release each
 *   one with km_object_decrementRefCount. Compare handles with
 *   km_object_areSameObjects, never by value.
 * - A handle is a token, not an address: a released or made-up value is
 *   refused. A handle whose object was deleted (an erased figure) makes
 *   every function fail; only its release still works.
 * - A handle made by a make function owns its object until a model add
 *   function hands the object to the document; releasing an unadded
 *   handle deletes the object.
 * - Strings are null-terminated UTF-16. A returned string belongs to its
 *   object and stays valid while the object and its text are unchanged.
 * - Functions whose name ends in _n take the capacity of the caller's
 *   buffer (elements or bytes) last; they write nothing and fail when the
 *   capacity is short. Their twins without _n trust the caller's buffer.
 */
#ifndef KM_API_H
#define KM_API_H

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
#define KM_API extern "C" __attribute__((visibility("default")))
#define KM_NOEXCEPT noexcept
#else
#define KM_API extern __attribute__((visibility("default")))
#define KM_NOEXCEPT
#endif

/* ---- Types ---- */

/* One byte; any value other than 0 is true. */
typedef uint8_t km_bool;
/* A reference to an object of the program; 0 is no object. */
typedef struct km_object_t* km_handle;

/* Handle kinds. */
enum {
    KM_KIND_VIEW = 0,
    KM_KIND_FIGURE = 1,
    KM_KIND_MATERIAL = 2,
    KM_KIND_TEXTURE = 3,
    KM_KIND_EYE_POSITION = 4,
    KM_KIND_GROUP = 5,
    KM_KIND_CONTROL_POINT = 6,
    KM_KIND_POLYLINE_VERTEX = 7,
    KM_KIND_POLYLINE_SEGMENT = 8,
    KM_KIND_MESH_VERTEX = 9,
    KM_KIND_MESH_TRIANGLE = 10,
    KM_KIND_SDIV_VERTEX = 11,
    KM_KIND_SDIV_FACE = 12,
    KM_KIND_META_WARP = 13,
    KM_KIND_PART = 14,
    KM_KIND_USER_COORDINATE_SYSTEM = 15
};

/* A menu image: width x height pixels, 24-bit BGR, each row padded to a
 * multiple of 4 bytes, top row first. The program copies it at once. */
typedef struct km_bitmap {
    int32_t width;
    int32_t height;
    const uint8_t* pixels;
} km_bitmap;

/* ---- Entry points an extension exports ---- */

/* Required: the interface version the extension was written for (1.0). */
typedef void (*kmc_getVersion_t)(int32_t* major, int32_t* minor);
/* Required: the menu text; line feeds separate sub-menus from the item. */
typedef const char16_t* (*kmc_getName_t)(void);
/* Required: runs the extension's command. */
typedef void (*kmc_execute_t)(void);
/* Optional: a 16 x 15 menu image or null. */
typedef const km_bitmap* (*kmc_getBitmap_t)(void);
/* Optional: the status-bar prompt and the description. */
typedef const char16_t* (*kmc_getMessage_t)(void);
/* Optional: non-zero keeps the extension loaded for the whole run. */
typedef int32_t (*kmc_getType_t)(void);
/* Optional: after start-up, and when the extension is added. */
typedef void (*kmc_init_t)(void);
/* Optional: when the program closes or the extension is removed. */
typedef void (*kmc_exit_t)(void);

/* The 13 callbacks of an extension's mouse interaction; a view handle given
 * to a callback is new and the callback releases it. Buttons: 0 left, 1
 * right. */
typedef void (*kmc_beginCallback_t)(void);
typedef void (*kmc_endCallback_t)(void);
typedef void (*kmc_viewRedrawnCallback_t)(km_handle view);
typedef void (*kmc_buttonDownCallback_t)(km_handle view, int32_t x, int32_t y, int32_t button);
typedef void (*kmc_buttonUpCallback_t)(km_handle view, int32_t x, int32_t y, int32_t button);
typedef void (*kmc_mouseMoveCallback_t)(km_handle view, int32_t x, int32_t y);
typedef void (*kmc_doubleClickCallback_t)(km_handle view, int32_t x, int32_t y, int32_t button);
typedef void (*kmc_captureLostCallback_t)(km_handle view);
typedef void (*kmc_animationPositionCallback_t)(void);
typedef void (*kmc_beforeUndoCallback_t)(void);
typedef void (*kmc_afterUndoCallback_t)(void);
typedef void (*kmc_beforeRedoCallback_t)(void);
typedef void (*kmc_afterRedoCallback_t)(void);

/* ---- object ---- */

/* True when the model owns the handle's object. */
KM_API km_bool km_object_isRegisteredInDB(km_handle object) KM_NOEXCEPT;
/* One more reference; returns its argument, or null when it refuses. */
KM_API km_handle km_object_incrementRefCount(km_handle object) KM_NOEXCEPT;
/* One reference less; the last one destroys the handle. */
KM_API void km_object_decrementRefCount(km_handle object) KM_NOEXCEPT;
/* True when both handles refer to the same object. */
KM_API km_bool km_object_areSameObjects(km_handle a, km_handle b) KM_NOEXCEPT;

/* ---- system ---- */

/* The main window (a QWidget* of the program's Qt 6); null without one. */
KM_API void* km_system_getMainHWND(void) KM_NOEXCEPT;
/* The main window's keyboard shortcuts on or off. */
KM_API void km_system_enableAccelerator(km_bool enable) KM_NOEXCEPT;
KM_API km_bool km_system_isAcceleratorEnabled(void) KM_NOEXCEPT;

/* ---- 3DCursor (angles in degrees) ---- */

KM_API km_bool km_3DCursor_isVisible(void) KM_NOEXCEPT;
/* Shows or hides the cursor and redraws every view. */
KM_API void km_3DCursor_setVisible(km_bool visible) KM_NOEXCEPT;
KM_API void km_3DCursor_getWidth(double* x, double* y, double* z) KM_NOEXCEPT;
/* False, nothing changed, unless all three are greater than 0. */
KM_API km_bool km_3DCursor_setWidth(double x, double y, double z) KM_NOEXCEPT;
KM_API void km_3DCursor_getCenter(double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_3DCursor_setCenter(double x, double y, double z) KM_NOEXCEPT;
KM_API void km_3DCursor_getAngle(double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_3DCursor_setAngle(double x, double y, double z) KM_NOEXCEPT;
/* Rows 0 to 2 of the cursor's placement matrix (translation last). */
KM_API void km_3DCursor_getTransfer(double* rows[3]) KM_NOEXCEPT;

/* ---- drawingPlane (the main view's) ---- */

KM_API km_bool km_drawingPlane_isVisible(void) KM_NOEXCEPT;
/* The origin and two unit directions of the plane. */
KM_API void km_drawingPlane_getPosition(double* ox, double* oy, double* oz, double* ux, double* uy,
                                        double* uz, double* vx, double* vy,
                                        double* vz) KM_NOEXCEPT;
/* False, nothing changed, for a zero direction. */
KM_API km_bool km_drawingPlane_setPosition(double ox, double oy, double oz, double ux, double uy,
                                           double uz, double vx, double vy,
                                           double vz) KM_NOEXCEPT;
/* Shows or hides the plane in the main view (a document change). */
KM_API void km_drawingPlane_setVisible(km_bool visible) KM_NOEXCEPT;
/* The grid: spacing (false unless above 0) and cells along a side (a
 * negative count shows none), set in every editing view. */
KM_API double km_drawingPlane_getGridSize(void) KM_NOEXCEPT;
KM_API km_bool km_drawingPlane_setGridSize(double size) KM_NOEXCEPT;
KM_API int32_t km_drawingPlane_getDrawGridCount(void) KM_NOEXCEPT;
/* 1 … 10000 lines a side, as the grid dialog takes; others change nothing. */
KM_API void km_drawingPlane_setDrawGridCount(int32_t count) KM_NOEXCEPT;
/* Hiding what lies above (upper) or below (lower) the plane; turning one on
 * turns the other off, turning one off leaves the other. */
KM_API km_bool km_drawingPlane_isUpperClipping(void) KM_NOEXCEPT;
KM_API void km_drawingPlane_setUpperClipping(km_bool on) KM_NOEXCEPT;
KM_API km_bool km_drawingPlane_isLowerClipping(void) KM_NOEXCEPT;
KM_API void km_drawingPlane_setLowerClipping(km_bool on) KM_NOEXCEPT;

/* ---- viewManager ---- */

/* Registered view handles: the main view, and entries 0, 2 and 3 of the
 * view list (top, front, side). */
KM_API km_handle km_viewManager_get3DView(void) KM_NOEXCEPT;
KM_API km_handle km_viewManager_getTopView(void) KM_NOEXCEPT;
KM_API km_handle km_viewManager_getFrontView(void) KM_NOEXCEPT;
KM_API km_handle km_viewManager_getSideView(void) KM_NOEXCEPT;
/* Holds every view's drawing; each lock needs its unlock. Levels still held
 * when the extension's command returns are released for it. */
KM_API void km_viewManager_lockDrawing(void) KM_NOEXCEPT;
KM_API void km_viewManager_unlockDrawing(void) KM_NOEXCEPT;
/* Rebuilds and redraws every view now. */
KM_API void km_viewManager_redraw(void) KM_NOEXCEPT;
/* False unless each minimum is below its maximum. */
KM_API km_bool km_viewManager_fitToBox(double minX, double minY, double minZ, double maxX,
                                       double maxY, double maxZ) KM_NOEXCEPT;
KM_API void km_viewManager_setTextureDrawing(km_bool on) KM_NOEXCEPT;
/* Temporary figures in every editing view; colour components modulo 256. */
KM_API void km_viewManager_addTemporaryPoint(double x, double y, double z, int32_t r, int32_t g,
                                             int32_t b) KM_NOEXCEPT;
KM_API void km_viewManager_addTemporarySegment(double x1, double y1, double z1, double x2,
                                               double y2, double z2, int32_t r, int32_t g,
                                               int32_t b) KM_NOEXCEPT;
KM_API void km_viewManager_addTemporaryTriangle(double x1, double y1, double z1, double x2,
                                                double y2, double z2, double x3, double y3,
                                                double z3, int32_t r, int32_t g,
                                                int32_t b) KM_NOEXCEPT;
KM_API void km_viewManager_clearTemporaryFigures(void) KM_NOEXCEPT;
/* Fits every view to the scene and redraws. */
KM_API void km_viewManager_fit(void) KM_NOEXCEPT;

/* ---- view ---- */

/* The four rows of the view's world-to-screen matrix. */
KM_API void km_view_getWCSToScreenMatrix(km_handle view, double* rows[4]) KM_NOEXCEPT;
/* The pick line under the client pixel (x, y): near point and the vector to
 * the far point. */
KM_API void km_view_getScreenLine(km_handle view, double x, double y, double* px, double* py,
                                  double* pz, double* dx, double* dy, double* dz) KM_NOEXCEPT;
/* The pick line through the centre of the view's client area. */
KM_API void km_view_getViewpointAndDirection(km_handle view, double* px, double* py, double* pz,
                                             double* dx, double* dy, double* dz) KM_NOEXCEPT;
/* The snapped 3D point under the client pixel; snapIndex is the figure's
 * index (all bits set for none), snapKind the part kind. */
KM_API km_bool km_view_get3DPointByMouse(km_handle view, int32_t x, int32_t y, double* px,
                                         double* py, double* pz, double* nx, double* ny,
                                         double* nz, uint32_t* snapIndex,
                                         int32_t* snapKind) KM_NOEXCEPT;

/* ---- model ---- */

KM_API int32_t km_model_getFigureCount(void) KM_NOEXCEPT;
/* A registered handle of the figure at the index; null at or past the count. */
KM_API km_handle km_model_getFigure(uint32_t index) KM_NOEXCEPT;
/* A new point figure at the origin with the first material, not yet in the model. */
KM_API km_handle km_model_makePoint(void) KM_NOEXCEPT;
/* A new line segment with both ends at the origin, not yet in the model. */
KM_API km_handle km_model_makeLineSegment(void) KM_NOEXCEPT;
/* Hands an unadded figure to the model; false for a handle the model owns or
 * a figure whose material is not in the model. Recorded in an open command. */
KM_API km_bool km_model_addFigure(km_handle figure) KM_NOEXCEPT;
/* Removes the figure at the index (recorded in an open command, deleted at
 * once without one). */
KM_API km_bool km_model_eraseFigure(uint32_t index) KM_NOEXCEPT;

KM_API int32_t km_model_getMaterialCount(void) KM_NOEXCEPT;
KM_API km_handle km_model_getMaterial(uint32_t index) KM_NOEXCEPT;
/* A new material with an empty name, not yet in the model. */
KM_API km_handle km_model_makeMaterial(void) KM_NOEXCEPT;
KM_API km_bool km_model_addMaterial(km_handle material) KM_NOEXCEPT;
/* Figures using it get the first material (the second when it is the
 * first); false for the last material. */
KM_API km_bool km_model_eraseMaterial(uint32_t index) KM_NOEXCEPT;

KM_API int32_t km_model_getGroupCount(void) KM_NOEXCEPT;
KM_API km_handle km_model_getGroup(uint32_t index) KM_NOEXCEPT;
/* A new plain group (kind 0) with an empty name, not yet in the model. */
KM_API km_handle km_model_makeGroup(void) KM_NOEXCEPT;
KM_API km_bool km_model_addGroup(km_handle group) KM_NOEXCEPT;
/* Members stay in the model without a group, children move to the node's
 * parent; false for the last node. */
KM_API km_bool km_model_eraseGroup(uint32_t index) KM_NOEXCEPT;

/* Undo commands: changes between begin and end form one history step. */
KM_API km_bool km_model_beginUndoCommand(const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_model_endUndoCommand(void) KM_NOEXCEPT;
KM_API int32_t km_model_getUndoRedoCommandCount(void) KM_NOEXCEPT;
KM_API int32_t km_model_getCurrentUndoRedoPos(void) KM_NOEXCEPT;
/* False above the count and while a command is open. */
KM_API km_bool km_model_setCurrentCommandPos(uint32_t position) KM_NOEXCEPT;
KM_API void km_model_clearCommandHistory(void) KM_NOEXCEPT;
KM_API void km_model_setModifiedFlag(km_bool modified) KM_NOEXCEPT;
/* Writes the whole document in the native format. */
KM_API km_bool km_model_saveFile(const char16_t* path) KM_NOEXCEPT;
KM_API void km_model_newData(void) KM_NOEXCEPT;

/* The metaball field: holding its recalculation while metaballs change, its
 * voxel size (at least 0.0001), and its surface as a new mesh figure outside
 * the model (false without a field or element). */
KM_API void km_model_lockMetaSurfaceCalculation(void) KM_NOEXCEPT;
KM_API void km_model_unlockMetaSurfaceCalculation(void) KM_NOEXCEPT;
KM_API double km_model_getMetaSurfaceVoxelSize(void) KM_NOEXCEPT;
KM_API km_bool km_model_setMetaSurfaceVoxelSize(double size) KM_NOEXCEPT;
KM_API km_bool km_model_getMetaSurface(km_handle* figure) KM_NOEXCEPT;

/* Named byte blocks on the model (the same rules for every owner): size 0
 * removes the block; recorded in an open undo command. A read needs room for
 * the block's size; a missing name copies nothing and is true, an owner
 * without blocks is false. */
KM_API km_bool km_model_setExtraData(const char16_t* name, const void* data,
                                     int32_t size) KM_NOEXCEPT;
KM_API int32_t km_model_getExtraDataSize(const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_model_getExtraData(const char16_t* name, void* buffer) KM_NOEXCEPT;
KM_API km_bool km_model_getExtraData_n(const char16_t* name, void* buffer,
                                       uint32_t capacity) KM_NOEXCEPT;

/* ---- figure ---- */

KM_API km_bool km_figure_setExtraData(km_handle figure, const char16_t* name, const void* data,
                                      int32_t size) KM_NOEXCEPT;
KM_API int32_t km_figure_getExtraDataSize(km_handle figure, const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_figure_getExtraData(km_handle figure, const char16_t* name,
                                      void* buffer) KM_NOEXCEPT;
KM_API km_bool km_figure_getExtraData_n(km_handle figure, const char16_t* name, void* buffer,
                                        uint32_t capacity) KM_NOEXCEPT;


/* The figure's type code; 0 on failure (also the code of a point). */
KM_API int32_t km_figure_getType(km_handle figure) KM_NOEXCEPT;
KM_API int32_t km_figure_getControlPointCount(km_handle figure) KM_NOEXCEPT;
/* One new control-point handle per control point into points. */
KM_API void km_figure_getControlPoints(km_handle figure, km_handle* points) KM_NOEXCEPT;
KM_API km_bool km_figure_getControlPoints_n(km_handle figure, km_handle* points,
                                            uint32_t capacity) KM_NOEXCEPT;

/* The figure's material; null when it has none. */
KM_API km_handle km_figure_getMaterial(km_handle figure) KM_NOEXCEPT;
/* False for a figure of the model and a material that is not. */
KM_API km_bool km_figure_setMaterial(km_handle figure, km_handle material) KM_NOEXCEPT;
/* Appends a whole-figure backup to the open undo command; false without one. */
KM_API km_bool km_figure_backupForCommand(km_handle figure) KM_NOEXCEPT;
/* Transforms by three rows of four (linear part, then translation). */
KM_API void km_figure_transfer(km_handle figure, double* const* rows) KM_NOEXCEPT;
KM_API void km_figure_getBoundingBox(km_handle figure, double* minX, double* minY, double* minZ,
                                     double* maxX, double* maxY, double* maxZ) KM_NOEXCEPT;
KM_API km_bool km_figure_isVisible(km_handle figure) KM_NOEXCEPT;
/* Hiding also deselects. */
KM_API void km_figure_setVisible(km_handle figure, km_bool visible) KM_NOEXCEPT;

/* True for the metaball kinds. */
KM_API km_bool km_figure_isMetaFigure(km_handle figure) KM_NOEXCEPT;
/* A copy outside the model (no group) that the new handle owns. */
KM_API km_handle km_figure_getCopy(km_handle figure) KM_NOEXCEPT;
/* Brackets a series of shape changes: the figure rebuilds once at the end. */
KM_API void km_figure_beginChange(km_handle figure) KM_NOEXCEPT;
KM_API void km_figure_endChange(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_figure_isSelected(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_figure_arePartsSelected(km_handle figure) KM_NOEXCEPT;
/* A hidden figure never changes; a locked group refuses selecting. */
KM_API void km_figure_select(km_handle figure, km_bool select) KM_NOEXCEPT;
KM_API void km_figure_reverse(km_handle figure) KM_NOEXCEPT;
/* Moves control points of this figure by offsets, all or none. */
KM_API void km_figure_moveControlPoints(km_handle figure, const km_handle* points,
                                        const double* dx, const double* dy, const double* dz,
                                        uint32_t count) KM_NOEXCEPT;
/* The figure's group node; null when it has none. */
KM_API km_handle km_figure_getGroup(km_handle figure) KM_NOEXCEPT;

/* ---- group ---- */

KM_API const char16_t* km_group_getName(km_handle group) KM_NOEXCEPT;
KM_API km_bool km_group_setName(km_handle group, const char16_t* name) KM_NOEXCEPT;
/* The node's kind 0-6; 0 on failure. */
KM_API int32_t km_group_getType(km_handle group) KM_NOEXCEPT;
KM_API km_handle km_group_getParent(km_handle group) KM_NOEXCEPT;
/* Null makes the node top-level; false for the node itself or one below it. */
KM_API km_bool km_group_setParent(km_handle group, km_handle parent) KM_NOEXCEPT;
KM_API int32_t km_group_getChildCount(km_handle group) KM_NOEXCEPT;
KM_API km_handle km_group_getChild(km_handle group, uint32_t index) KM_NOEXCEPT;
KM_API int32_t km_group_getAllDescendantsCount(km_handle group) KM_NOEXCEPT;
/* Every node below, children before grandchildren. */
KM_API void km_group_getAllDescendants(km_handle group, km_handle* nodes) KM_NOEXCEPT;
KM_API km_bool km_group_getAllDescendants_n(km_handle group, km_handle* nodes,
                                            uint32_t capacity) KM_NOEXCEPT;
KM_API int32_t km_group_getFigureCount(km_handle group) KM_NOEXCEPT;
KM_API void km_group_getFigures(km_handle group, km_handle* figures) KM_NOEXCEPT;
KM_API km_bool km_group_getFigures_n(km_handle group, km_handle* figures,
                                     uint32_t capacity) KM_NOEXCEPT;
/* Moves a model figure (not a joint figure) into the node. */
KM_API km_bool km_group_addFigure(km_handle group, km_handle figure) KM_NOEXCEPT;
/* True also for a figure that is no member. */
KM_API km_bool km_group_removeFigure(km_handle group, km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_group_isSelectionLocked(km_handle group) KM_NOEXCEPT;
KM_API void km_group_lockSelection(km_handle group, km_bool lock) KM_NOEXCEPT;

/* ---- interactionHandler ---- */

/* Takes over the mouse in the editing views (mode 86); only while the
 * extension's kmc_execute runs. A running interaction ends first. */
KM_API km_bool km_interactionHandler_beginInteraction(
    kmc_beginCallback_t beginCallback, kmc_endCallback_t endCallback,
    kmc_viewRedrawnCallback_t viewRedrawnCallback, kmc_buttonDownCallback_t buttonDownCallback,
    kmc_buttonUpCallback_t buttonUpCallback, kmc_mouseMoveCallback_t mouseMoveCallback,
    kmc_doubleClickCallback_t doubleClickCallback, kmc_captureLostCallback_t captureLostCallback,
    kmc_animationPositionCallback_t animationPositionCallback,
    kmc_beforeUndoCallback_t beforeUndoCallback, kmc_afterUndoCallback_t afterUndoCallback,
    kmc_beforeRedoCallback_t beforeRedoCallback,
    kmc_afterRedoCallback_t afterRedoCallback) KM_NOEXCEPT;
/* Ends the interaction (its end callback once) and returns the views to the
 * default mouse operation, also without an interaction. */
KM_API void km_interactionHandler_endInteraction(void) KM_NOEXCEPT;
/* The undo history on or off at once (off from the begin until enabled). */
KM_API void km_interactionHandler_enableUndoRedo(km_bool enable) KM_NOEXCEPT;
KM_API void km_interactionHandler_enableAutoSave(km_bool enable) KM_NOEXCEPT;
/* The interaction's help text, shown at once in the status bar. */
KM_API void km_interactionHandler_setStatusBarMessage(const char16_t* text) KM_NOEXCEPT;
/* The views' cursor while the interaction runs: one of the shapes below
 * (Qt's standard shapes); any other number shows the arrow. */
enum {
    KM_CURSOR_ARROW = 0,
    KM_CURSOR_UP_ARROW = 1,
    KM_CURSOR_CROSS = 2,
    KM_CURSOR_WAIT = 3,
    KM_CURSOR_IBEAM = 4,
    KM_CURSOR_SIZE_VER = 5,
    KM_CURSOR_SIZE_HOR = 6,
    KM_CURSOR_SIZE_BDIAG = 7,
    KM_CURSOR_SIZE_FDIAG = 8,
    KM_CURSOR_SIZE_ALL = 9,
    KM_CURSOR_BLANK = 10,
    KM_CURSOR_SPLIT_V = 11,
    KM_CURSOR_SPLIT_H = 12,
    KM_CURSOR_POINTING_HAND = 13,
    KM_CURSOR_FORBIDDEN = 14,
    KM_CURSOR_WHATS_THIS = 15,
    KM_CURSOR_BUSY = 16,
    KM_CURSOR_OPEN_HAND = 17,
    KM_CURSOR_CLOSED_HAND = 18,
    KM_CURSOR_DRAG_COPY = 19,
    KM_CURSOR_DRAG_MOVE = 20,
    KM_CURSOR_DRAG_LINK = 21
};
KM_API void km_interactionHandler_setMouseCursor(int32_t shape) KM_NOEXCEPT;

/* ---- controlPoint ---- */

KM_API void km_controlPoint_getPosition(km_handle point, double* x, double* y,
                                        double* z) KM_NOEXCEPT;
/* Moves the control point to (x, y, z); no undo record. */
KM_API void km_controlPoint_setPosition(km_handle point, double x, double y,
                                        double z) KM_NOEXCEPT;

/* ---- Families declared in their own headers ---- */

#include "km_api_render.h"
#include "km_api_material.h"
#include "km_api_eye_ucs.h"
#include "km_api_joint_part.h"
#include "km_api_basic_figures.h"
#include "km_api_mesh.h"
#include "km_api_nurbs_meta.h"

#endif /* KM_API_H */
