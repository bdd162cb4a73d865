/* KalvenModeller extension interface: materials and textures.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_MATERIAL_H
#define KM_API_MATERIAL_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

/* ---- Model: textures ---- */

KM_API int32_t km_model_getTextureCount(void) KM_NOEXCEPT;
KM_API km_handle km_model_getTexture(uint32_t index) KM_NOEXCEPT;
/* A new empty texture outside the model (no picture, no name). */
KM_API km_handle km_model_makeTexture(void) KM_NOEXCEPT;
/* A new texture from an image file (.bmp, .tga, .png, .jpg, .jpeg, .gif,
 * .tif, .tiff); null when the file cannot be read. */
KM_API km_handle km_model_makeTextureFromBmpFile(const char16_t* path) KM_NOEXCEPT;
/* Appends a texture made outside the model ("テクスチャの読み込み"). */
KM_API km_bool km_model_addTexture(km_handle texture) KM_NOEXCEPT;
/* Removes the texture from the list and from every figure that uses it. */
KM_API km_bool km_model_eraseTexture(uint32_t index) KM_NOEXCEPT;

/* ---- Material ----
 * Colours are bytes red, green, blue. Parameters 0..11 are the built-in
 * animatable values; a colour parameter has three components, a scalar one.
 * Value and curve arrays hold one element per component. */

KM_API km_bool km_material_backupForCommand(km_handle material) KM_NOEXCEPT;
KM_API const char16_t* km_material_getName(km_handle material) KM_NOEXCEPT;
KM_API km_bool km_material_setName(km_handle material, const char16_t* name) KM_NOEXCEPT;
/* Ambient and diffuse colours are linked unless the material keeps its
 * ambient colour separate (the material editor's choice, stored with the
 * material): then setting the ambient colour sets the diffuse colour to the
 * same value, and setting the diffuse colour sets the ambient colour, their
 * animation curves included. Read both back after setting either. */
KM_API void km_material_getAmbient(km_handle material, uint8_t* r, uint8_t* g, uint8_t* b) KM_NOEXCEPT;
KM_API void km_material_setAmbient(km_handle material, uint8_t r, uint8_t g, uint8_t b) KM_NOEXCEPT;
KM_API void km_material_getDiffuse(km_handle material, uint8_t* r, uint8_t* g, uint8_t* b) KM_NOEXCEPT;
KM_API void km_material_setDiffuse(km_handle material, uint8_t r, uint8_t g, uint8_t b) KM_NOEXCEPT;
KM_API void km_material_getSpecular(km_handle material, uint8_t* r, uint8_t* g, uint8_t* b) KM_NOEXCEPT;
KM_API void km_material_setSpecular(km_handle material, uint8_t r, uint8_t g, uint8_t b) KM_NOEXCEPT;
KM_API float km_material_getShininess(km_handle material) KM_NOEXCEPT;
KM_API km_bool km_material_setShininess(km_handle material, double value) KM_NOEXCEPT;
KM_API void km_material_getEmission(km_handle material, uint8_t* r, uint8_t* g, uint8_t* b) KM_NOEXCEPT;
KM_API void km_material_setEmission(km_handle material, uint8_t r, uint8_t g, uint8_t b) KM_NOEXCEPT;
KM_API float km_material_getEmissionPower(km_handle material) KM_NOEXCEPT;
KM_API km_bool km_material_setEmissionPower(km_handle material, double value) KM_NOEXCEPT;
/* The stored opacity (1 for a new material). */
KM_API float km_material_getTransparency(km_handle material) KM_NOEXCEPT;
KM_API km_bool km_material_setTransparency(km_handle material, double value) KM_NOEXCEPT;
KM_API float km_material_getReflection(km_handle material) KM_NOEXCEPT;
KM_API km_bool km_material_setReflection(km_handle material, double value) KM_NOEXCEPT;
KM_API float km_material_getRefraction(km_handle material) KM_NOEXCEPT;
KM_API km_bool km_material_setRefraction(km_handle material, double value) KM_NOEXCEPT;
KM_API void km_material_setShadowing(km_handle material, km_bool shadowing) KM_NOEXCEPT;
KM_API km_bool km_material_isShadowing(km_handle material) KM_NOEXCEPT;
KM_API float km_material_getRoughness(km_handle material) KM_NOEXCEPT;
KM_API km_bool km_material_setRoughness(km_handle material, double value) KM_NOEXCEPT;

KM_API int32_t km_material_getEffectCount(km_handle material) KM_NOEXCEPT;
KM_API const char16_t* km_material_getEffectInternalName(km_handle material, uint32_t effect) KM_NOEXCEPT;
/* The effect's parameter block, valid until the block is replaced. */
KM_API km_bool km_material_getEffectData(km_handle material, uint32_t effect, const uint8_t** data,
                                         int32_t* size) KM_NOEXCEPT;
KM_API km_bool km_material_setEffectData(km_handle material, uint32_t effect, const void* data,
                                         int32_t size) KM_NOEXCEPT;
KM_API km_bool km_material_eraseEffect(km_handle material, uint32_t effect) KM_NOEXCEPT;
/* Appends an effect of the loaded plug-in with the identifier. */
KM_API km_bool km_material_addEffect(km_handle material, const char16_t* id, const void* data,
                                     int32_t size) KM_NOEXCEPT;

KM_API int32_t km_material_getParameterCount(km_handle material) KM_NOEXCEPT;
KM_API km_bool km_material_getParameters(km_handle material, const char16_t** names,
                                         int32_t* kinds) KM_NOEXCEPT;
KM_API km_bool km_material_getParameters_n(km_handle material, const char16_t** names,
                                           int32_t* kinds, uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_material_getParameterRange(km_handle material, uint32_t index, double* min,
                                             double* max) KM_NOEXCEPT;
KM_API km_bool km_material_getParameterValues(km_handle material, uint32_t index,
                                              double* values) KM_NOEXCEPT;
KM_API km_bool km_material_getParameterValues_n(km_handle material, uint32_t index,
                                                double* values, uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_material_setParameterValues(km_handle material, uint32_t index,
                                              const double* values) KM_NOEXCEPT;
KM_API km_bool km_material_setParameterValues_n(km_handle material, uint32_t index,
                                                const double* values, uint32_t count) KM_NOEXCEPT;

KM_API int32_t km_material_getEffectParameterCount(km_handle material, uint32_t effect) KM_NOEXCEPT;
KM_API km_bool km_material_getEffectParameters(km_handle material, uint32_t effect,
                                               const char16_t** names, int32_t* kinds) KM_NOEXCEPT;
KM_API km_bool km_material_getEffectParameters_n(km_handle material, uint32_t effect,
                                                 const char16_t** names, int32_t* kinds,
                                                 uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_material_getEffectParameterRange(km_handle material, uint32_t effect,
                                                   uint32_t parameter, double* min,
                                                   double* max) KM_NOEXCEPT;
KM_API km_bool km_material_getEffectParameterValues(km_handle material, uint32_t effect,
                                                    int32_t parameter, double* values) KM_NOEXCEPT;
KM_API km_bool km_material_getEffectParameterValues_n(km_handle material, uint32_t effect,
                                                      int32_t parameter, double* values,
                                                      uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_material_setEffectParameterValues(km_handle material, uint32_t effect,
                                                    int32_t parameter,
                                                    const double* values) KM_NOEXCEPT;
KM_API km_bool km_material_setEffectParameterValues_n(km_handle material, uint32_t effect,
                                                      int32_t parameter, const double* values,
                                                      uint32_t count) KM_NOEXCEPT;

/* Animation curves travel as curve figures (x: time 0..1, y: value), one per
 * component; the getters fill new figure handles or null. */
KM_API km_bool km_material_getParameterAnimationCurves(km_handle material, uint32_t index,
                                                       km_handle* curves) KM_NOEXCEPT;
KM_API km_bool km_material_getParameterAnimationCurves_n(km_handle material, uint32_t index,
                                                         km_handle* curves,
                                                         uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_material_setParameterAnimationCurves(km_handle material, uint32_t index,
                                                       const km_handle* curves) KM_NOEXCEPT;
KM_API km_bool km_material_setParameterAnimationCurves_n(km_handle material, uint32_t index,
                                                         const km_handle* curves,
                                                         uint32_t count) KM_NOEXCEPT;
KM_API km_bool km_material_getEffectParameterAnimationCurves(km_handle material, uint32_t effect,
                                                             uint32_t parameter,
                                                             km_handle* curves) KM_NOEXCEPT;
KM_API km_bool km_material_getEffectParameterAnimationCurves_n(km_handle material, uint32_t effect,
                                                               uint32_t parameter, km_handle* curves,
                                                               uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_material_setEffectParameterAnimationCurves(km_handle material, uint32_t effect,
                                                             uint32_t parameter,
                                                             const km_handle* curves) KM_NOEXCEPT;
KM_API km_bool km_material_setEffectParameterAnimationCurves_n(km_handle material, uint32_t effect,
                                                               uint32_t parameter,
                                                               const km_handle* curves,
                                                               uint32_t count) KM_NOEXCEPT;

KM_API km_bool km_material_setExtraData(km_handle material, const char16_t* name, const void* data,
                                        int32_t size) KM_NOEXCEPT;
KM_API int32_t km_material_getExtraDataSize(km_handle material, const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_material_getExtraData(km_handle material, const char16_t* name,
                                        void* buffer) KM_NOEXCEPT;
KM_API km_bool km_material_getExtraData_n(km_handle material, const char16_t* name, void* buffer,
                                          uint32_t capacity) KM_NOEXCEPT;

/* ---- Texture ----
 * Pixel (x, y): column x, row y in the picture's row order (row 0 is the
 * bottom row). */

KM_API km_bool km_texture_backupForCommand(km_handle texture) KM_NOEXCEPT;
/* Backs up columns x..min(x + width, picture width - 1) and rows
 * y..min(y + height, picture height - 1), both ends included. */
KM_API km_bool km_texture_backupPartForCommand(km_handle texture, uint32_t x, uint32_t y,
                                               uint32_t width, uint32_t height) KM_NOEXCEPT;
KM_API const char16_t* km_texture_getName(km_handle texture) KM_NOEXCEPT;
KM_API km_bool km_texture_setName(km_handle texture, const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_texture_isInterpolation(km_handle texture) KM_NOEXCEPT;
KM_API void km_texture_setInterpolation(km_handle texture, km_bool interpolation) KM_NOEXCEPT;
KM_API void km_texture_getClipColor(km_handle texture, km_bool* enabled, uint8_t* r, uint8_t* g,
                                    uint8_t* b) KM_NOEXCEPT;
KM_API void km_texture_setClipColor(km_handle texture, km_bool enabled, uint8_t r, uint8_t g,
                                    uint8_t b) KM_NOEXCEPT;
KM_API void km_texture_getTransColor(km_handle texture, km_bool* enabled, uint8_t* r, uint8_t* g,
                                     uint8_t* b) KM_NOEXCEPT;
KM_API void km_texture_setTransColor(km_handle texture, km_bool enabled, uint8_t r, uint8_t g,
                                     uint8_t b) KM_NOEXCEPT;
KM_API double km_texture_getStrength(km_handle texture) KM_NOEXCEPT;
KM_API km_bool km_texture_setStrength(km_handle texture, double strength) KM_NOEXCEPT;
KM_API void km_texture_getSize(km_handle texture, int32_t* width, int32_t* height) KM_NOEXCEPT;
KM_API km_bool km_texture_getPixel(km_handle texture, uint32_t x, uint32_t y, uint8_t* r,
                                   uint8_t* g, uint8_t* b) KM_NOEXCEPT;
KM_API km_bool km_texture_setPixel(km_handle texture, uint32_t x, uint32_t y, uint8_t r, uint8_t g,
                                   uint8_t b) KM_NOEXCEPT;
/* The whole picture as rows of width * 3 bytes, each pixel red, green, blue. */
KM_API void km_texture_getBitmap(km_handle texture, uint8_t* pixels) KM_NOEXCEPT;
KM_API km_bool km_texture_getBitmap_n(km_handle texture, uint8_t* pixels,
                                      uint64_t capacity) KM_NOEXCEPT;
/* Replaces the picture by rows of width * 3 bytes, each pixel given as blue,
 * green, red (the stored order). */
KM_API km_bool km_texture_setBitmap(km_handle texture, uint32_t width, uint32_t height,
                                    const uint8_t* pixels) KM_NOEXCEPT;
KM_API km_bool km_texture_setBitmap_n(km_handle texture, uint32_t width, uint32_t height,
                                      const uint8_t* pixels, uint64_t size) KM_NOEXCEPT;
KM_API km_bool km_texture_setExtraData(km_handle texture, const char16_t* name, const void* data,
                                       int32_t size) KM_NOEXCEPT;
KM_API int32_t km_texture_getExtraDataSize(km_handle texture, const char16_t* name) KM_NOEXCEPT;
KM_API km_bool km_texture_getExtraData(km_handle texture, const char16_t* name,
                                       void* buffer) KM_NOEXCEPT;
KM_API km_bool km_texture_getExtraData_n(km_handle texture, const char16_t* name, void* buffer,
                                         uint32_t capacity) KM_NOEXCEPT;

#endif /* KM_API_MATERIAL_H */
