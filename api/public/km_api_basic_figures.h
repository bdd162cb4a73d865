/* KalvenModeller extension interface: points, line segments, triangles, polylines, lights, camera paths, arcs and texts.
 * Included by km_api.h; include that header, not this one. */
#ifndef KM_API_BASIC_FIGURES_H
#define KM_API_BASIC_FIGURES_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

/* A text figure's font: the fields of a Windows LOGFONTW in their order and
 * sizes (92 bytes). The face name is UTF-16 and must end with a 0 unit within
 * its 32 units. */
typedef struct km_font_record {
    int32_t height;      /* negative: em size in pixels; positive: cell height */
    int32_t width;       /* 0: proportional */
    int32_t escapement;
    int32_t orientation;
    int32_t weight;      /* 100..900; 0 regular */
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char16_t faceName[32];
} km_font_record;

#ifdef __cplusplus
#define KM_FONT_RECORD_CHECK(condition, text) static_assert(condition, text)
#else
#define KM_FONT_RECORD_CHECK(condition, text) _Static_assert(condition, text)
#endif
KM_FONT_RECORD_CHECK(sizeof(km_font_record) == 92, "km_font_record keeps the LOGFONTW size");
KM_FONT_RECORD_CHECK(offsetof(km_font_record, weight) == 16, "km_font_record: weight");
KM_FONT_RECORD_CHECK(offsetof(km_font_record, italic) == 20, "km_font_record: italic");
KM_FONT_RECORD_CHECK(offsetof(km_font_record, pitchAndFamily) == 27,
                     "km_font_record: pitchAndFamily");
KM_FONT_RECORD_CHECK(offsetof(km_font_record, faceName) == 28, "km_font_record: faceName");
#undef KM_FONT_RECORD_CHECK

/* ---- model: new figures of these kinds (unadded, owned by the handle) ---- */

/* Three corners at the origin, the first material. */
KM_API km_handle km_model_makeTriangle(void) KM_NOEXCEPT;
/* No vertices, the first material. */
KM_API km_handle km_model_makePolyline(void) KM_NOEXCEPT;
/* Centre, normal and start direction all zero, the first material. */
KM_API km_handle km_model_makeArc(void) KM_NOEXCEPT;
/* An empty text in the default font, the first material. */
KM_API km_handle km_model_makeText(void) KM_NOEXCEPT;
/* A light with the default settings. */
KM_API km_handle km_model_makeLight(void) KM_NOEXCEPT;
/* A camera path without keys and without material. */
KM_API km_handle km_model_makeCameraPath(void) KM_NOEXCEPT;

/* ---- point (figure type 0) ---- */

KM_API void km_point_getVertex(km_handle point, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_point_setVertex(km_handle point, double x, double y, double z) KM_NOEXCEPT;
KM_API double km_point_getRadius(km_handle point) KM_NOEXCEPT;
/* False, radius kept, unless radius > 0. */
KM_API km_bool km_point_setRadius(km_handle point, double radius) KM_NOEXCEPT;

/* ---- lineSegment (figure type 1): index 0 start, 1 end ---- */

KM_API km_bool km_lineSegment_getVertex(km_handle segment, int32_t index, double* x, double* y,
                                        double* z) KM_NOEXCEPT;
KM_API km_bool km_lineSegment_setVertex(km_handle segment, int32_t index, double x, double y,
                                        double z) KM_NOEXCEPT;
KM_API double km_lineSegment_getRadius(km_handle segment) KM_NOEXCEPT;
/* False, radius kept, unless radius > 0. */
KM_API km_bool km_lineSegment_setRadius(km_handle segment, double radius) KM_NOEXCEPT;

/* ---- triangle (figure type 2): corners 0 to 2 ---- */

KM_API km_bool km_triangle_getVertex(km_handle triangle, int32_t index, double* x, double* y,
                                     double* z) KM_NOEXCEPT;
KM_API km_bool km_triangle_setVertex(km_handle triangle, int32_t index, double x, double y,
                                     double z) KM_NOEXCEPT;
/* The texture mapping: a new texture handle and the corners' u, v; without
 * a mapping, null in texture and u, v untouched. */
KM_API void km_triangle_getTexture(km_handle triangle, km_handle* texture, double* u,
                                   double* v) KM_NOEXCEPT;
/* Maps an added texture with the corners' u, v; a null texture takes the
 * mapping away. */
KM_API void km_triangle_setTexture(km_handle triangle, km_handle texture, const double* u,
                                   const double* v) KM_NOEXCEPT;

/* ---- polylineVertex (handle kind 7) ----
 * Vertex and segment handles fail once their polyline's structure changed
 * (km_polyline_eraseAll, km_polyline_addSegments, an edit of the program)
 * or the polyline was deleted. */

/* A new registered figure handle of the vertex's polyline. */
KM_API km_handle km_polylineVertex_getPolyline(km_handle vertex) KM_NOEXCEPT;
KM_API void km_polylineVertex_getPosition(km_handle vertex, double* x, double* y,
                                          double* z) KM_NOEXCEPT;
/* Moves the vertex only; the polyline's box is not recomputed. */
KM_API void km_polylineVertex_setPosition(km_handle vertex, double x, double y,
                                          double z) KM_NOEXCEPT;
/* Two segments: both; one segment: null in first, the segment in second. */
KM_API void km_polylineVertex_getLineSegments(km_handle vertex, km_handle* first,
                                              km_handle* second) KM_NOEXCEPT;

/* ---- polylineSegment (handle kind 8) ---- */

KM_API km_handle km_polylineSegment_getPolyline(km_handle segment) KM_NOEXCEPT;
KM_API km_bool km_polylineSegment_getVertices(km_handle segment, km_handle* start,
                                              km_handle* end) KM_NOEXCEPT;
KM_API km_bool km_polylineSegment_isPartSelected(km_handle segment) KM_NOEXCEPT;
/* Nothing while the polyline's group locks its selection. */
KM_API void km_polylineSegment_selectPart(km_handle segment, km_bool select) KM_NOEXCEPT;

/* ---- polyline (figure type 4) ---- */

KM_API km_bool km_polyline_isClosed(km_handle polyline) KM_NOEXCEPT;
KM_API int32_t km_polyline_getVertexCount(km_handle polyline) KM_NOEXCEPT;
/* Null when index, taken unsigned, is not below the vertex count. */
KM_API km_handle km_polyline_getVertex(km_handle polyline, int32_t index) KM_NOEXCEPT;
KM_API int32_t km_polyline_getSegmentCount(km_handle polyline) KM_NOEXCEPT;
KM_API km_handle km_polyline_getSegment(km_handle polyline, int32_t index) KM_NOEXCEPT;
KM_API void km_polyline_eraseAll(km_handle polyline) KM_NOEXCEPT;
/* Segment i from (x1[i], y1[i], z1[i]) to (x2[i], y2[i], z2[i]); ends within
 * 5e-5 of a chain end join it, segments of zero length are dropped. */
KM_API void km_polyline_addSegments(km_handle polyline, const double* x1, const double* y1,
                                    const double* z1, const double* x2, const double* y2,
                                    const double* z2, uint32_t count) KM_NOEXCEPT;
/* Number of chains, open and closed. */
KM_API int32_t km_polyline_getLoopCount(km_handle polyline) KM_NOEXCEPT;
/* New vertex handles of every chain in walking order (an open chain's end
 * vertex too); lastIndex[c] is the index of chain c's last handle in
 * vertices, closed[c] whether it is a loop. vertices holds one entry per
 * segment plus one per open chain, lastIndex and closed one per chain. */
KM_API void km_polyline_getLoopData(km_handle polyline, km_handle* vertices, int32_t* lastIndex,
                                    km_bool* closed) KM_NOEXCEPT;
KM_API km_bool km_polyline_getLoopData_n(km_handle polyline, km_handle* vertices,
                                         int32_t* lastIndex, km_bool* closed,
                                         uint32_t vertexCapacity,
                                         uint32_t loopCapacity) KM_NOEXCEPT;
KM_API km_bool km_polyline_isDrawVertex(km_handle polyline) KM_NOEXCEPT;
KM_API void km_polyline_setDrawVertex(km_handle polyline, km_bool draw) KM_NOEXCEPT;
KM_API double km_polyline_getRadius(km_handle polyline) KM_NOEXCEPT;
/* Any value; true. */
KM_API km_bool km_polyline_setRadius(km_handle polyline, double radius) KM_NOEXCEPT;

/* ---- light (figure type 5) ----
 * Kinds: 0 parallel, 1 spot, 2 point, 3 beam, 4 line, 5 area. Value checks
 * come before the handle's. */

KM_API int32_t km_light_getType(km_handle light) KM_NOEXCEPT;
KM_API km_bool km_light_setType(km_handle light, uint32_t type) KM_NOEXCEPT;
KM_API void km_light_getColor(km_handle light, uint8_t* r, uint8_t* g, uint8_t* b) KM_NOEXCEPT;
KM_API void km_light_setColor(km_handle light, uint8_t r, uint8_t g, uint8_t b) KM_NOEXCEPT;
KM_API double km_light_getPower(km_handle light) KM_NOEXCEPT;
KM_API void km_light_setPower(km_handle light, double power) KM_NOEXCEPT;
KM_API km_bool km_light_isAttenuationEnabled(km_handle light) KM_NOEXCEPT;
KM_API void km_light_enableAttenuation(km_handle light, km_bool enabled) KM_NOEXCEPT;
KM_API void km_light_getAttenuation(km_handle light, double* constant, double* linear,
                                    double* quadratic) KM_NOEXCEPT;
KM_API void km_light_setAttenuation(km_handle light, double constant, double linear,
                                    double quadratic) KM_NOEXCEPT;
KM_API km_bool km_light_isSpotAttEnabled(km_handle light) KM_NOEXCEPT;
KM_API void km_light_enableSpotAtt(km_handle light, km_bool enabled) KM_NOEXCEPT;
KM_API double km_light_getSpotAttStartRatio(km_handle light) KM_NOEXCEPT;
/* False outside 0..1. */
KM_API km_bool km_light_setSpotAttStartRatio(km_handle light, double ratio) KM_NOEXCEPT;
/* Degrees. */
KM_API double km_light_getSpotExtent(km_handle light) KM_NOEXCEPT;
/* False outside 0..180 degrees. */
KM_API km_bool km_light_setSpotExtent(km_handle light, double extent) KM_NOEXCEPT;
KM_API void km_light_getPosition(km_handle light, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_light_setPosition(km_handle light, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_light_getDirection(km_handle light, double* x, double* y, double* z) KM_NOEXCEPT;
/* Stored as given, not normalised. */
KM_API void km_light_setDirection(km_handle light, double x, double y, double z) KM_NOEXCEPT;
KM_API double km_light_getSize(km_handle light) KM_NOEXCEPT;
/* False for a negative size. */
KM_API km_bool km_light_setSize(km_handle light, double size) KM_NOEXCEPT;
KM_API km_bool km_light_isSquareLight(km_handle light) KM_NOEXCEPT;
KM_API void km_light_setSquareLight(km_handle light, km_bool square) KM_NOEXCEPT;
KM_API int32_t km_light_getAreaLightPrecision(km_handle light) KM_NOEXCEPT;
KM_API void km_light_setAreaLightPrecision(km_handle light, int32_t precision) KM_NOEXCEPT;
KM_API km_bool km_light_isShadowing(km_handle light) KM_NOEXCEPT;
KM_API void km_light_setShadowing(km_handle light, km_bool shadowing) KM_NOEXCEPT;

/* ---- cameraPath (figure type 9) ----
 * init takes direction and upper points; the getters and setters take
 * vectors from the key's vertex. */

/* False for a count below 1 or a null array. */
KM_API km_bool km_cameraPath_init(km_handle path, const double* vertexX, const double* vertexY,
                                  const double* vertexZ, const double* directionX,
                                  const double* directionY, const double* directionZ,
                                  const double* upperX, const double* upperY,
                                  const double* upperZ, int32_t count) KM_NOEXCEPT;
/* The figure's own text, valid until the name changes. */
KM_API const char16_t* km_cameraPath_getName(km_handle path) KM_NOEXCEPT;
KM_API km_bool km_cameraPath_setName(km_handle path, const char16_t* name) KM_NOEXCEPT;
KM_API int32_t km_cameraPath_getVertexCount(km_handle path) KM_NOEXCEPT;
KM_API km_bool km_cameraPath_getVertex(km_handle path, uint32_t index, double* x, double* y,
                                       double* z) KM_NOEXCEPT;
/* The key's direction and upper points stay where they are. */
KM_API km_bool km_cameraPath_setVertex(km_handle path, uint32_t index, double x, double y,
                                       double z) KM_NOEXCEPT;
KM_API km_bool km_cameraPath_getUpper(km_handle path, uint32_t index, double* x, double* y,
                                      double* z) KM_NOEXCEPT;
KM_API km_bool km_cameraPath_setUpper(km_handle path, uint32_t index, double x, double y,
                                      double z) KM_NOEXCEPT;
KM_API km_bool km_cameraPath_getDirection(km_handle path, uint32_t index, double* x, double* y,
                                          double* z) KM_NOEXCEPT;
KM_API km_bool km_cameraPath_setDirection(km_handle path, uint32_t index, double x, double y,
                                          double z) KM_NOEXCEPT;

/* ---- arc (figure type 21): angles in degrees ---- */

KM_API void km_arc_getCenter(km_handle arc, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_arc_setCenter(km_handle arc, double x, double y, double z) KM_NOEXCEPT;
/* The length of the start direction. */
KM_API double km_arc_getArcRadius(km_handle arc) KM_NOEXCEPT;
/* Rescales the start direction; false for a negative radius, and for a
 * positive one when the start direction is too short to rescale. */
KM_API km_bool km_arc_setArcRadius(km_handle arc, double radius) KM_NOEXCEPT;
KM_API void km_arc_getNormal(km_handle arc, double* x, double* y, double* z) KM_NOEXCEPT;
/* False for a vector shorter than 1e-9; else stored as given. */
KM_API km_bool km_arc_setNormal(km_handle arc, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_arc_getStartDirection(km_handle arc, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API km_bool km_arc_setStartDirection(km_handle arc, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_arc_getStartPosition(km_handle arc, double* x, double* y, double* z) KM_NOEXCEPT;
/* The start direction turned about the normal by the angle, plus the centre. */
KM_API void km_arc_getEndPosition(km_handle arc, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API double km_arc_getAngle(km_handle arc) KM_NOEXCEPT;
/* False for 0; clamped to +-360. */
KM_API km_bool km_arc_setAngle(km_handle arc, double angle) KM_NOEXCEPT;
/* The figure's rendering radius (not the arc's). */
KM_API double km_arc_getRadius(km_handle arc) KM_NOEXCEPT;
KM_API km_bool km_arc_setRadius(km_handle arc, double radius) KM_NOEXCEPT;

/* ---- text (figure type 22): angles in degrees ---- */

KM_API void km_text_getOrigin(km_handle text, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_text_setOrigin(km_handle text, double x, double y, double z) KM_NOEXCEPT;
/* Horizontal 0 left, 1 centre, 2 right; vertical 0 bottom, 1 centre, 2 top. */
KM_API void km_text_getAlign(km_handle text, int32_t* horizontal, int32_t* vertical) KM_NOEXCEPT;
/* False when either, taken unsigned, is above 2. */
KM_API km_bool km_text_setAlign(km_handle text, int32_t horizontal, int32_t vertical) KM_NOEXCEPT;
KM_API double km_text_getWidth(km_handle text) KM_NOEXCEPT;
/* The other side follows (the text keeps its proportions). */
KM_API km_bool km_text_setWidth(km_handle text, double width) KM_NOEXCEPT;
KM_API double km_text_getHeight(km_handle text) KM_NOEXCEPT;
KM_API km_bool km_text_setHeight(km_handle text, double height) KM_NOEXCEPT;
/* The scale is the larger of the two the sides ask for. */
KM_API km_bool km_text_setSize(km_handle text, double width, double height) KM_NOEXCEPT;
/* The figure's own text, valid until the text changes. */
KM_API const char16_t* km_text_getString(km_handle text) KM_NOEXCEPT;
KM_API km_bool km_text_setString(km_handle text, const char16_t* string) KM_NOEXCEPT;
KM_API void km_text_getAngle(km_handle text, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_text_setAngle(km_handle text, double x, double y, double z) KM_NOEXCEPT;
/* A copy of the text's font made with malloc; the caller frees it with free. */
KM_API km_font_record* km_text_getFont(km_handle text) KM_NOEXCEPT;
/* Copies the record (never frees it); false for a face name without its
 * terminating 0 within 32 units. */
KM_API km_bool km_text_setFont(km_handle text, const km_font_record* font) KM_NOEXCEPT;

#endif /* KM_API_BASIC_FIGURES_H */
