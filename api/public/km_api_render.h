/* KalvenModeller extension interface: rendering manager and animation manager.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_RENDER_H
#define KM_API_RENDER_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

/* ---- renderingManager: the one render window, its image and settings ----
 * Image rows are the image buffer's rows y = 0 ... height - 1, three bytes a
 * pixel in blue, green, red order; per-pixel arrays are indexed y * width + x.
 * The _n twins take the caller's capacity (bytes for the image, doubles for
 * alpha and depth) and write nothing when it is short. */
KM_API void km_renderingManager_getImageSize(uint32_t* width, uint32_t* height) KM_NOEXCEPT;
/* False for a 0 side, a side above 8000 or buffers that cannot be had; the
 * old size stays then. */
KM_API km_bool km_renderingManager_setImageSize(uint32_t width, uint32_t height) KM_NOEXCEPT;
/* Renders synchronously; true when the render was not aborted. */
KM_API km_bool km_renderingManager_render(void) KM_NOEXCEPT;
/* ".bmp", ".jpg", ".jpeg", ".png", ".gif", ".tif", ".tiff"; false, without a
 * message, when the file cannot be written in that format. */
KM_API km_bool km_renderingManager_saveImage(const char16_t* path) KM_NOEXCEPT;
KM_API void km_renderingManager_getImage(uint8_t* pixels) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_getImage_n(uint8_t* pixels, uint64_t capacity) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_getPixel(uint32_t x, uint32_t y, uint8_t* red, uint8_t* green,
                                            uint8_t* blue) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setPixel(uint32_t x, uint32_t y, uint8_t red, uint8_t green,
                                            uint8_t blue) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isPreserveAlphaImage(void) KM_NOEXCEPT;
/* Only the byte 1 switches keeping the alpha image on. */
KM_API void km_renderingManager_setPreserveAlphaImage(km_bool keep) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_getAlphaImage(double* alpha) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_getAlphaImage_n(double* alpha, uint64_t capacity) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_getAlphaPixel(uint32_t x, uint32_t y, double* alpha) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setAlphaPixel(uint32_t x, uint32_t y, double alpha) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_getDepthImage(double* depth) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_getDepthImage_n(double* depth, uint64_t capacity) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_getDepthPixel(uint32_t x, uint32_t y, double* depth) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setDepthPixel(uint32_t x, uint32_t y, double depth) KM_NOEXCEPT;
/* Depths are always kept: the setter does nothing, the getter is true. */
KM_API void km_renderingManager_setPreserveDepthImage(km_bool keep) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isPreserveDepthImage(void) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isEditLightEnabled(void) KM_NOEXCEPT;
KM_API void km_renderingManager_enableEditLight(km_bool enable) KM_NOEXCEPT;
KM_API double km_renderingManager_getEditLightStrength(void) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setEditLightStrength(double strength) KM_NOEXCEPT;
KM_API void km_renderingManager_getAmbientColor(uint8_t* red, uint8_t* green,
                                                uint8_t* blue) KM_NOEXCEPT;
KM_API void km_renderingManager_setAmbientColor(uint8_t red, uint8_t green, uint8_t blue) KM_NOEXCEPT;
KM_API double km_renderingManager_getAmbientStrength(void) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setAmbientStrength(double strength) KM_NOEXCEPT;
KM_API int32_t km_renderingManager_getAreaLightPrecision(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setAreaLightPrecision(int32_t precision) KM_NOEXCEPT;
KM_API void km_renderingManager_getBackgroundColor(uint8_t* red, uint8_t* green,
                                                   uint8_t* blue) KM_NOEXCEPT;
KM_API void km_renderingManager_setBackgroundColor(uint8_t red, uint8_t green,
                                                   uint8_t blue) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isShadowing(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setShadowing(km_bool on) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isTransShadow(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setTransShadow(km_bool on) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isQuasiCaustics(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setQuasiCaustics(km_bool on) KM_NOEXCEPT;
KM_API double km_renderingManager_getQuasiCausticsStrength(void) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setQuasiCausticsStrength(double strength) KM_NOEXCEPT;
KM_API int32_t km_renderingManager_getMaxRayLevel(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setMaxRayLevel(int32_t level) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isFaceDirEnabledOnRefraction(void) KM_NOEXCEPT;
KM_API void km_renderingManager_enableFaceDirOnRefraction(km_bool on) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isReflectionBlur(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setReflectionBlur(km_bool on) KM_NOEXCEPT;
KM_API int32_t km_renderingManager_getReflectionBlurPrecision(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setReflectionBlurPrecision(int32_t precision) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isTransparencyBlur(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setTransparencyBlur(km_bool on) KM_NOEXCEPT;
KM_API int32_t km_renderingManager_getTransparencyBlurPrecision(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setTransparencyBlurPrecision(int32_t precision) KM_NOEXCEPT;
/* Returns the stored byte itself (0 or 1). */
KM_API km_bool km_renderingManager_isAntialiasingEnabled(void) KM_NOEXCEPT;
KM_API void km_renderingManager_enableAntialiasing(km_bool on) KM_NOEXCEPT;
KM_API int32_t km_renderingManager_getAntialiasingPrecision(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setAntialiasingPrecision(int32_t precision) KM_NOEXCEPT;
KM_API double km_renderingManager_getAntialiasingThreshold(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setAntialiasingThreshold(double threshold) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isDepthOfFieldEnabled(void) KM_NOEXCEPT;
KM_API void km_renderingManager_enableDepthOfField(km_bool on) KM_NOEXCEPT;
KM_API uint32_t km_renderingManager_getDepthOfFieldPrecision(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setDepthOfFieldPrecision(uint32_t precision) KM_NOEXCEPT;
KM_API double km_renderingManager_getDepthOfFieldThreshold(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setDepthOfFieldThreshold(double threshold) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isNurbsSurfaceDirectRendering(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setNurbsSurfaceDirectRendering(km_bool on) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_isSDivSurfaceAutoDivision(void) KM_NOEXCEPT;
KM_API void km_renderingManager_setSDivSurfaceAutoDivision(km_bool on) KM_NOEXCEPT;
KM_API uint32_t km_renderingManager_getSDivSurfaceAutoDivisionCount(void) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setSDivSurfaceAutoDivisionCount(uint32_t count) KM_NOEXCEPT;
KM_API uint32_t km_renderingManager_getTMeshAutoDivisionCount(void) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setTMeshAutoDivisionCount(uint32_t count) KM_NOEXCEPT;
KM_API uint32_t km_renderingManager_getThreadCount(void) KM_NOEXCEPT;
KM_API km_bool km_renderingManager_setThreadCount(uint32_t count) KM_NOEXCEPT;
KM_API void km_renderingManager_redraw(void) KM_NOEXCEPT;

/* ---- animationManager: the animation editor's frames, output and playback ----
 * Frame n of N is the animation position (n - 1) / (N - 1); with one frame,
 * frame 1 is position 0. Frame 0 means the scene is on no frame. */
KM_API uint32_t km_animationManager_getAnimationPosition(void) KM_NOEXCEPT;
KM_API km_bool km_animationManager_setAnimationPosition(uint32_t frame) KM_NOEXCEPT;
KM_API uint32_t km_animationManager_getMaxAnimationPosition(void) KM_NOEXCEPT;
KM_API km_bool km_animationManager_setMaxAnimationPosition(uint32_t count) KM_NOEXCEPT;
KM_API km_bool km_animationManager_isImageSave(void) KM_NOEXCEPT;
KM_API void km_animationManager_setImageSave(km_bool on) KM_NOEXCEPT;
/* Owned by the editor; valid until the name is set again. */
KM_API const char16_t* km_animationManager_getImageFileBaseName(void) KM_NOEXCEPT;
KM_API km_bool km_animationManager_setImageFileBaseName(const char16_t* name) KM_NOEXCEPT;
KM_API void km_animationManager_getImageSize(uint32_t* width, uint32_t* height) KM_NOEXCEPT;
/* Each side 1 … 8000, as the render window takes; false for others. */
KM_API km_bool km_animationManager_setImageSize(uint32_t width, uint32_t height) KM_NOEXCEPT;
/* 1 while a camera path is set, 0 otherwise. */
KM_API int32_t km_animationManager_getCameraType(void) KM_NOEXCEPT;
KM_API km_bool km_animationManager_setCameraType(uint32_t type) KM_NOEXCEPT;
KM_API km_handle km_animationManager_getCameraPath(void) KM_NOEXCEPT;
KM_API km_bool km_animationManager_setCameraPath(km_handle path) KM_NOEXCEPT;
/* Plays from the current frame to the end in a loop of its own; true when
 * playback was not aborted, false when a quit request ended it (the request
 * is posted again for the program's own loop). */
KM_API km_bool km_animationManager_run(void) KM_NOEXCEPT;
KM_API double km_animationManager_getTimeSpan(void) KM_NOEXCEPT;
KM_API km_bool km_animationManager_setTimeSpan(double seconds) KM_NOEXCEPT;
KM_API km_bool km_animationManager_isRepeat(void) KM_NOEXCEPT;
KM_API void km_animationManager_setRepeat(km_bool on) KM_NOEXCEPT;

#endif /* KM_API_RENDER_H */
