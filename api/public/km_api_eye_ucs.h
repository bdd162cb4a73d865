/* KalvenModeller extension interface: eye positions and user coordinate systems.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_EYE_UCS_H
#define KM_API_EYE_UCS_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

/* ---- model: eye positions and user coordinate systems ---- */

KM_API int32_t km_model_getEyePositionCount(void) KM_NOEXCEPT;
/* A registered handle of the eye position at the index; null at or past the count. */
KM_API km_handle km_model_getEyePosition(uint32_t index) KM_NOEXCEPT;
/* A new eye position (empty name, parallel, 20 degrees, ratio 1, angles 0,
 * view box -10..10, the world system), not yet in the model. */
KM_API km_handle km_model_makeEyePosition(void) KM_NOEXCEPT;
/* Hands an unadded eye position to the model; recorded in an open command. */
KM_API km_bool km_model_addEyePosition(km_handle eyePosition) KM_NOEXCEPT;
/* Removes the eye position at the index (kept by an open command, deleted at
 * once without one). */
KM_API km_bool km_model_eraseEyePosition(uint32_t index) KM_NOEXCEPT;

/* User coordinate systems, the world system not counted: index 0 is the
 * first system after it. */
KM_API int32_t km_model_getUCSCount(void) KM_NOEXCEPT;
KM_API km_handle km_model_getUCS(uint32_t index) KM_NOEXCEPT;
/* A new system (empty name, the world's axes, the views' current view), not
 * yet in the model. */
KM_API km_handle km_model_makeUserCoordinateSystem(void) KM_NOEXCEPT;
/* Hands an unadded system to the model, with or without an open command
 * (recorded in one). */
KM_API km_bool km_model_addUserCoordinateSystem(km_handle system) KM_NOEXCEPT;
/* Removes the system at the index; the world becomes current when it was.
 * Eye positions that belong to it go with it. */
KM_API km_bool km_model_eraseUserCoordinateSystem(uint32_t index) KM_NOEXCEPT;

/* Loads a file: as the whole scene (merge 0), or added to it as one undo
 * step (merge 1), then placed in the 3D cursor's box with fitToCursor
 * (scaleMode 0 fills the box, 1 only moves, 2 keeps the proportions). An
 * open undo command is discarded first when the scene is replaced. */
KM_API km_bool km_model_readFile(const char16_t* path, km_bool merge, km_bool fitToCursor,
                                 int32_t scaleMode) KM_NOEXCEPT;

/* ---- eyePosition (angles in degrees) ---- */

/* Appends a backup of a model eye position to the open undo command; false
 * without a command and for an eye position outside the model. */
KM_API km_bool km_eyePosition_backupForCommand(km_handle eye) KM_NOEXCEPT;
KM_API const char16_t* km_eyePosition_getName(km_handle eye) KM_NOEXCEPT;
/* False for a null name. */
KM_API km_bool km_eyePosition_setName(km_handle eye, const char16_t* name) KM_NOEXCEPT;
/* The eye point; false for a parallel eye position. */
KM_API km_bool km_eyePosition_getEyePosition(km_handle eye, double* x, double* y,
                                             double* z) KM_NOEXCEPT;
/* Moves the eye keeping the direction; nothing for a parallel eye position. */
KM_API void km_eyePosition_setEyePosition(km_handle eye, double x, double y, double z) KM_NOEXCEPT;
KM_API km_bool km_eyePosition_isPerspective(km_handle eye) KM_NOEXCEPT;
KM_API void km_eyePosition_setPerspective(km_handle eye, km_bool perspective) KM_NOEXCEPT;
KM_API double km_eyePosition_getPerspectiveAngle(km_handle eye) KM_NOEXCEPT;
/* False unless 0 < angle < 90. */
KM_API km_bool km_eyePosition_setPerspectiveAngle(km_handle eye, double angle) KM_NOEXCEPT;
/* 0 for a parallel eye position. */
KM_API double km_eyePosition_getDistanceToScreen(km_handle eye) KM_NOEXCEPT;
/* False for a parallel eye position and below 0.00001; below 0.00005 the
 * distance stays and the result is true. */
KM_API km_bool km_eyePosition_setDistanceToScreen(km_handle eye, double distance) KM_NOEXCEPT;
KM_API void km_eyePosition_getEyeDirection(km_handle eye, double* x, double* y,
                                           double* z) KM_NOEXCEPT;
/* False for a direction too short to turn into angles. */
KM_API km_bool km_eyePosition_setEyeDirection(km_handle eye, double x, double y,
                                              double z) KM_NOEXCEPT;
/* 1 on failure. */
KM_API double km_eyePosition_getExpandRatio(km_handle eye) KM_NOEXCEPT;
/* False unless ratio > 1e-9 (checked first). */
KM_API km_bool km_eyePosition_setExpandRatio(km_handle eye, double ratio) KM_NOEXCEPT;
/* Switches to perspective (also when it then fails) and looks from the eye
 * point at the target. */
KM_API km_bool km_eyePosition_setEyePositionAndObservationPoint(km_handle eye, double eyeX,
                                                                double eyeY, double eyeZ,
                                                                double targetX, double targetY,
                                                                double targetZ) KM_NOEXCEPT;
/* The negative of view angle 0. */
KM_API double km_eyePosition_getTilt(km_handle eye) KM_NOEXCEPT;
KM_API void km_eyePosition_setTilt(km_handle eye, double tilt) KM_NOEXCEPT;
/* The three view angles as stored. */
KM_API void km_eyePosition_getEyeDirectionByAngles(km_handle eye, double* angle0, double* angle1,
                                                   double* angle2) KM_NOEXCEPT;
KM_API void km_eyePosition_setEyeDirectionByAngles(km_handle eye, double angle0, double angle1,
                                                   double angle2) KM_NOEXCEPT;
/* Both switch to perspective; the view box becomes the cube around the sphere. */
KM_API km_bool km_eyePosition_setViewRangeBySphere(km_handle eye, double centreX, double centreY,
                                                   double centreZ, double radius) KM_NOEXCEPT;
KM_API void km_eyePosition_getViewRangeBySphere(km_handle eye, double* centreX, double* centreY,
                                                double* centreZ, double* radius) KM_NOEXCEPT;
/* The model's system the eye position belongs to; null when there is none. */
KM_API km_handle km_eyePosition_getUserCoordinateSystem(km_handle eye) KM_NOEXCEPT;
/* False for a system that is not in the model. */
KM_API km_bool km_eyePosition_setUserCoordinateSystem(km_handle eye, km_handle system) KM_NOEXCEPT;
KM_API km_bool km_eyePosition_setExtraData(km_handle eye, const char16_t* name, const void* data,
                                           int32_t size) KM_NOEXCEPT;
KM_API int32_t km_eyePosition_getExtraDataSize(km_handle eye, const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_eyePosition_getExtraData(km_handle eye, const char16_t* name,
                                           void* buffer) KM_NOEXCEPT;
KM_API km_bool km_eyePosition_getExtraData_n(km_handle eye, const char16_t* name, void* buffer,
                                             uint32_t capacity) KM_NOEXCEPT;

/* ---- viewManager: display state, current eye position and system ---- */

KM_API km_bool km_viewManager_isAxisVisible(void) KM_NOEXCEPT;
/* Redraws every view at once. */
KM_API void km_viewManager_setAxisVisible(km_bool visible) KM_NOEXCEPT;
/* The edit light's direction from its two angles. */
KM_API void km_viewManager_getEditlightDirection(double* x, double* y, double* z) KM_NOEXCEPT;
/* A direction shorter than 0.00005 leaves the light unchanged. */
KM_API void km_viewManager_setEditLightDirection(double x, double y, double z) KM_NOEXCEPT;
/* Whether the edit light turns with the eye. */
KM_API km_bool km_viewManager_isEditLightRotation(void) KM_NOEXCEPT;
KM_API void km_viewManager_setEditLightRotation(km_bool on) KM_NOEXCEPT;
/* Colour components 0-255; every value reads back as set. */
KM_API void km_viewManager_getBackgroundColor(uint8_t* r, uint8_t* g, uint8_t* b) KM_NOEXCEPT;
KM_API void km_viewManager_setBackgroundColor(uint8_t r, uint8_t g, uint8_t b) KM_NOEXCEPT;
KM_API km_bool km_viewManager_isTextureDrawing(void) KM_NOEXCEPT;
/* Texture kinds 0-6; false outside them and for the kind already shown. */
KM_API km_bool km_viewManager_setDrawingTextureType(int32_t kind) KM_NOEXCEPT;
KM_API int32_t km_viewManager_getDrawingTextureType(void) KM_NOEXCEPT;
/* Face wire frames in every view. */
KM_API km_bool km_viewManager_isWireFrameDrawing(void) KM_NOEXCEPT;
KM_API void km_viewManager_setWireFrameDrawing(km_bool on) KM_NOEXCEPT;
/* Fits the views to the eye position, makes its system current and sets the
 * main view's camera from it; also for an eye position outside the model. */
KM_API void km_viewManager_setCurrentEyePosition(km_handle eyePosition) KM_NOEXCEPT;
/* The main view's rendering-area frame. */
KM_API km_bool km_viewManager_isRenderingAreaVisible(void) KM_NOEXCEPT;
KM_API void km_viewManager_setRenderingAreaVisible(km_bool visible) KM_NOEXCEPT;
KM_API km_bool km_viewManager_isWorldCoordinateSystem(void) KM_NOEXCEPT;
/* False when the world is current already; ends the current mouse operation. */
KM_API km_bool km_viewManager_changeToWorldCoordinateSystem(void) KM_NOEXCEPT;
/* False for a system outside the model and for the current one. */
KM_API km_bool km_viewManager_changeToUserCoordinateSystem(km_handle ucs) KM_NOEXCEPT;

/* ---- view: type, projection, angles and mouse conversions ---- */

/* 0 the 3D view, 1 top, 2 front, 3 side; -1 on failure. */
KM_API int32_t km_view_getType(km_handle view) KM_NOEXCEPT;
/* The main view's projection; false and 0 for the other views. */
KM_API km_bool km_view_isPerspective(km_handle view) KM_NOEXCEPT;
KM_API double km_view_getPerspectiveAngle(km_handle view) KM_NOEXCEPT;
/* The main view only, 0.01 <= angle <= 90 (the camera clamps to 1-80). */
KM_API km_bool km_view_setPerspective(km_handle view, km_bool perspective,
                                      double angle) KM_NOEXCEPT;
/* World-to-screen times the current system's system-to-world matrix. */
KM_API void km_view_getCurrentUCSToScreenMatrix(km_handle view, double* rows[4]) KM_NOEXCEPT;
/* The main view only: the eye at p looking along d (perspective cameras). */
KM_API km_bool km_view_setViewpointAndDirection(km_handle view, double px, double py, double pz,
                                                double dx, double dy, double dz) KM_NOEXCEPT;
KM_API void km_view_get3DViewAngles(km_handle view, double* a, double* b, double* c) KM_NOEXCEPT;
/* Entry 1 of the view list only; each angle brought into -180-180. */
KM_API km_bool km_view_set3DViewAngles(km_handle view, double a, double b, double c) KM_NOEXCEPT;
/* The movement from the base point for the mouse movement (x, y). */
KM_API void km_view_get3DVectorByMouseMove(km_handle view, int32_t x, int32_t y, double* dx,
                                           double* dy, double* dz, double bx, double by,
                                           double bz) KM_NOEXCEPT;
/* The rotation (degrees about x, y, z) of a mouse movement under the view's
 * rotation setting; (freeDx, freeDy) drives the free rotation. */
KM_API void km_view_get3DRotationByMouseMove(km_handle view, int32_t dx, int32_t dy,
                                             int32_t freeDx, int32_t freeDy, double* rx,
                                             double* ry, double* rz) KM_NOEXCEPT;
/* The view's QWidget* of the program's Qt 6; null on failure. */
KM_API void* km_view_getHWND(km_handle view) KM_NOEXCEPT;

/* ---- view: eye positions ---- */

/* A new eye position from the view's camera in the current coordinate
 * system, not yet in the model. */
KM_API km_handle km_view_makeEyePosition(km_handle view) KM_NOEXCEPT;

/* ---- userCoordinateSystem ---- */

/* Appends a full copy of the system to the open undo command; false without
 * a command. The system need not be in the model. */
KM_API km_bool km_userCoordinateSystem_backupForCommand(km_handle system) KM_NOEXCEPT;
KM_API const char16_t* km_userCoordinateSystem_getName(km_handle system) KM_NOEXCEPT;
/* A null name gives an empty name. */
KM_API km_bool km_userCoordinateSystem_setName(km_handle system, const char16_t* name) KM_NOEXCEPT;
/* Four world points: the origin and the ends of the unit x, y and z axes. */
KM_API void km_userCoordinateSystem_getCoordinateSystem(km_handle system, double* ox, double* oy,
                                                        double* oz, double* xx, double* xy,
                                                        double* xz, double* yx, double* yy,
                                                        double* yz, double* zx, double* zy,
                                                        double* zz) KM_NOEXCEPT;
/* The origin, the x direction a and a direction b in the x-y plane (made
 * perpendicular to a). False for a direction shorter than 1e-12 and for
 * nearly parallel directions (|a x b| of the unit vectors below 1e-9). */
KM_API km_bool km_userCoordinateSystem_setCoordinateSystem(km_handle system, double ox, double oy,
                                                           double oz, double ax, double ay,
                                                           double az, double bx, double by,
                                                           double bz) KM_NOEXCEPT;
KM_API km_bool km_userCoordinateSystem_setExtraData(km_handle system, const char16_t* name,
                                                    const void* data, int32_t size) KM_NOEXCEPT;
KM_API int32_t km_userCoordinateSystem_getExtraDataSize(km_handle system,
                                                        const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_userCoordinateSystem_getExtraData(km_handle system, const char16_t* name,
                                                    void* buffer) KM_NOEXCEPT;
KM_API km_bool km_userCoordinateSystem_getExtraData_n(km_handle system, const char16_t* name,
                                                      void* buffer, uint32_t capacity) KM_NOEXCEPT;

#endif /* KM_API_EYE_UCS_H */
