/* KalvenModeller extension interface: NURBS curves and surfaces, height fields and metaballs.
 * Included by km_api.h; include that header, not this one.
 *
 * Control points are homogeneous: (x, y, z, w) with the coordinates already
 * multiplied by the weight w > 0. Surface directions are 0 (u) and 1 (v);
 * grids are given as one row pointer per v index, each row holding the u
 * values. Angles are in degrees. Functions of a family fail (false, 0 or
 * nothing written) for a handle that is not a figure of the family's type. */
#ifndef KM_API_NURBS_META_H
#define KM_API_NURBS_META_H

#ifndef KM_API_H
#error "include km_api.h"
#endif

/* ---- model: new figures outside the model, owned by their handle ---- */

/* A curve or surface without control points or knots, the first material. */
KM_API km_handle km_model_makeNurbsCurve(void) KM_NOEXCEPT;
KM_API km_handle km_model_makeNurbsSurface(void) KM_NOEXCEPT;
/* A 2 x 2 grid of heights 0, size 1 x 1, the first material. */
KM_API km_handle km_model_makeHeightField(void) KM_NOEXCEPT;
/* Metaballs outside the field until added: weight and softness 1, centre at
 * the origin, every length 1, angles 0, corners 0.5, both cylinder caps, the
 * segment's ends at the origin, no warp, the first material. */
KM_API km_handle km_model_makeMetaBall(void) KM_NOEXCEPT;
KM_API km_handle km_model_makeMetaEllipsoid(void) KM_NOEXCEPT;
KM_API km_handle km_model_makeMetaTorus(void) KM_NOEXCEPT;
KM_API km_handle km_model_makeMetaBox(void) KM_NOEXCEPT;
KM_API km_handle km_model_makeMetaCylinder(void) KM_NOEXCEPT;
KM_API km_handle km_model_makeMetaPyramid(void) KM_NOEXCEPT;
KM_API km_handle km_model_makeMetaCone(void) KM_NOEXCEPT;
KM_API km_handle km_model_makeMetaLine(void) KM_NOEXCEPT;

/* ---- nurbsCurve (figure type 12) ----
 * init reads count + degree + 1 knots (count + 2 degree + 1 closed), needs
 * non-decreasing knots and weights above 0, and raises the degree to 3;
 * initBezier takes m degree + 1 points (m degree closed). Single knot and
 * control-point changes wait for update to refresh parts and drawing. */
KM_API km_bool km_nurbsCurve_isClosed(km_handle curve) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_init(km_handle curve, uint32_t degree, const double* x,
                                  const double* y, const double* z, const double* w, uint32_t count,
                                  const double* knots, km_bool closed) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_initBezier(km_handle curve, uint32_t degree, const double* x,
                                        const double* y, const double* z, uint32_t count,
                                        km_bool closed) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_initFromPoints(km_handle curve, const double* x, const double* y,
                                            const double* z, uint32_t count,
                                            km_bool closed) KM_NOEXCEPT;
KM_API void km_nurbsCurve_update(km_handle curve) KM_NOEXCEPT;
KM_API int32_t km_nurbsCurve_getControlPointCount(km_handle curve) KM_NOEXCEPT;
KM_API int32_t km_nurbsCurve_getDegree(km_handle curve) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_getControlPoint(km_handle curve, uint32_t index, double* x, double* y,
                                             double* z, double* w) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_setControlPoint(km_handle curve, uint32_t index, double x, double y,
                                             double z, double w) KM_NOEXCEPT;
KM_API int32_t km_nurbsCurve_getKnotCount(km_handle curve) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_getKnot(km_handle curve, uint32_t index, double* value) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_setKnot(km_handle curve, uint32_t index, double value) KM_NOEXCEPT;
KM_API int32_t km_nurbsCurve_getPartCount(km_handle curve) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_isPartSelected(km_handle curve, uint32_t index) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_selectPart(km_handle curve, uint32_t index,
                                        km_bool select) KM_NOEXCEPT;
KM_API int32_t km_nurbsCurve_getDrawPrecision(km_handle curve) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_setDrawPrecision(km_handle curve, int32_t precision) KM_NOEXCEPT;
KM_API int32_t km_nurbsCurve_getDrawType(km_handle curve) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_setDrawType(km_handle curve, uint32_t type) KM_NOEXCEPT;
KM_API void km_nurbsCurve_getParameterRange(km_handle curve, double* start,
                                            double* end) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_getPosition(km_handle curve, double t, double* x, double* y, double* z,
                                         double* w) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_getPosition3D(km_handle curve, double t, double* x, double* y,
                                           double* z) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_getDerivative(km_handle curve, double t, double* x, double* y,
                                           double* z, double* w) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_getDerivative3D(km_handle curve, double t, double* x, double* y,
                                             double* z) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_get2ndDerivative(km_handle curve, double t, double* x, double* y,
                                              double* z, double* w) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_get2ndDerivative3D(km_handle curve, double t, double* x, double* y,
                                                double* z) KM_NOEXCEPT;
KM_API double km_nurbsCurve_getRadius(km_handle curve) KM_NOEXCEPT;
KM_API km_bool km_nurbsCurve_setRadius(km_handle curve, double radius) KM_NOEXCEPT;

/* ---- nurbsSurface (figure type 13) ----
 * Degrees of at least 3. A trimmed surface has no parts. Trim curves are
 * pairs of curve figures: the curve in space and its image in the
 * parameter plane (control points (u, v, 0, w)). Second derivatives come
 * in the order uu, uv, vv and fail more than 1e-9 outside the range. */
KM_API km_bool km_nurbsSurface_init(km_handle surface, uint32_t degreeU, uint32_t degreeV,
                                    const double* const* x, const double* const* y,
                                    const double* const* z, const double* const* w, uint32_t countU,
                                    uint32_t countV, const double* knotsU, const double* knotsV,
                                    km_bool closedU, km_bool closedV) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_initBezier(km_handle surface, uint32_t degreeU, uint32_t degreeV,
                                          const double* const* x, const double* const* y,
                                          const double* const* z, uint32_t countU, uint32_t countV,
                                          km_bool closedU, km_bool closedV) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_isClosed(km_handle surface, int32_t direction) KM_NOEXCEPT;
KM_API void km_nurbsSurface_update(km_handle surface) KM_NOEXCEPT;
KM_API int32_t km_nurbsSurface_getDegree(km_handle surface, uint32_t direction) KM_NOEXCEPT;
KM_API int32_t km_nurbsSurface_getControlPointCount(km_handle surface,
                                                    uint32_t direction) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getControlPoint(km_handle surface, uint32_t u, uint32_t v, double* x,
                                               double* y, double* z, double* w) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_setControlPoint(km_handle surface, uint32_t u, uint32_t v, double x,
                                               double y, double z, double w) KM_NOEXCEPT;
KM_API int32_t km_nurbsSurface_getKnotCount(km_handle surface, uint32_t direction) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getKnot(km_handle surface, uint32_t direction, uint32_t index,
                                       double* value) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_setKnot(km_handle surface, uint32_t direction, uint32_t index,
                                       double value) KM_NOEXCEPT;
KM_API int32_t km_nurbsSurface_getTrimCurveCount(km_handle surface) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getTrimCurves(km_handle surface, km_handle* spaceCurves,
                                             km_handle* planeCurves) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getTrimCurves_n(km_handle surface, km_handle* spaceCurves,
                                               km_handle* planeCurves,
                                               uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_setTrimCurves(km_handle surface, const km_handle* spaceCurves,
                                             const km_handle* planeCurves,
                                             uint32_t count) KM_NOEXCEPT;
KM_API int32_t km_nurbsSurface_getPartCount(km_handle surface, uint32_t direction) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_isPartSelected(km_handle surface, uint32_t direction,
                                              uint32_t index) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_selectPart(km_handle surface, uint32_t direction, uint32_t index,
                                          km_bool select) KM_NOEXCEPT;
KM_API int32_t km_nurbsSurface_getDrawPrecision(km_handle surface) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_setDrawPrecision(km_handle surface, int32_t precision) KM_NOEXCEPT;
KM_API int32_t km_nurbsSurface_getDrawType(km_handle surface) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_setDrawType(km_handle surface, uint32_t type) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getParameterRange(km_handle surface, uint32_t direction,
                                                 double* start, double* end) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getPosition(km_handle surface, double u, double v, double* x,
                                           double* y, double* z, double* w) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getPosition3D(km_handle surface, double u, double v, double* x,
                                             double* y, double* z) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getDerivative(km_handle surface, double u, double v, double* uX,
                                             double* uY, double* uZ, double* uW, double* vX,
                                             double* vY, double* vZ, double* vW) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_getDerivative3D(km_handle surface, double u, double v, double* uX,
                                               double* uY, double* uZ, double* vX, double* vY,
                                               double* vZ) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_get2ndDerivative(km_handle surface, double u, double v, double* uuX,
                                                double* uuY, double* uuZ, double* uuW, double* uvX,
                                                double* uvY, double* uvZ, double* uvW, double* vvX,
                                                double* vvY, double* vvZ, double* vvW) KM_NOEXCEPT;
KM_API km_bool km_nurbsSurface_get2ndDerivative3D(km_handle surface, double u, double v,
                                                  double* uuX, double* uuY, double* uuZ,
                                                  double* uvX, double* uvY, double* uvZ,
                                                  double* vvX, double* vvY,
                                                  double* vvZ) KM_NOEXCEPT;

/* ---- heightField (figure type 16) ----
 * Heights row by row (row r, column c at r x columns + c), kept as floats;
 * grids set here have at least 3 x 3 points. Smooth shading is on only for
 * the byte 1. */
KM_API void km_heightField_getOrigin(km_handle field, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_heightField_setOrigin(km_handle field, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_heightField_getSize(km_handle field, double* sizeX, double* sizeY) KM_NOEXCEPT;
KM_API km_bool km_heightField_setSize(km_handle field, double sizeX, double sizeY) KM_NOEXCEPT;
KM_API void km_heightField_getAngle(km_handle field, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_heightField_setAngle(km_handle field, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_heightField_getDataSize(km_handle field, int32_t* columns,
                                       int32_t* rows) KM_NOEXCEPT;
KM_API void km_heightField_getAllData(km_handle field, double* heights) KM_NOEXCEPT;
KM_API km_bool km_heightField_getAllData_n(km_handle field, double* heights,
                                           uint32_t capacity) KM_NOEXCEPT;
KM_API km_bool km_heightField_setAllData(km_handle field, uint32_t columns, uint32_t rows,
                                         const double* heights) KM_NOEXCEPT;
KM_API km_bool km_heightField_isSmoothShading(km_handle field) KM_NOEXCEPT;
KM_API void km_heightField_setSmoothShading(km_handle field, km_bool smooth) KM_NOEXCEPT;
KM_API int32_t km_heightField_getDrawType(km_handle field) KM_NOEXCEPT;
KM_API km_bool km_heightField_setDrawType(km_handle field, int32_t type) KM_NOEXCEPT;

/* ---- metaFigure (types 6, 7, 8, 10, 11, 14, 18, 19, 23) ----
 * Changes of an element in the document's metaball field take it out of the
 * field and put it back, and set the changed flag. lock keeps it out until
 * unlock. A warp from getWarp is the figure's own and dies with it (or with
 * the figure's next setWarp); setWarp gives the figure a copy sized to it. */
KM_API km_handle km_metaFigure_makeWarp(void) KM_NOEXCEPT;
KM_API void km_metaFigure_lockSurfaceCalculation(km_handle figure) KM_NOEXCEPT;
KM_API void km_metaFigure_unlockSurfaceCalculation(km_handle figure) KM_NOEXCEPT;
KM_API double km_metaFigure_getWeight(km_handle figure) KM_NOEXCEPT;
KM_API void km_metaFigure_setWeight(km_handle figure, double weight) KM_NOEXCEPT;
KM_API double km_metaFigure_getSoftness(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaFigure_setSoftness(km_handle figure, double softness) KM_NOEXCEPT;
KM_API double km_metaFigure_getRatioToSurface(km_handle figure) KM_NOEXCEPT;
KM_API km_handle km_metaFigure_getWarp(km_handle figure) KM_NOEXCEPT;
KM_API void km_metaFigure_setWarp(km_handle figure, km_handle warp) KM_NOEXCEPT;

/* ---- metaWarp (handle kind 13): triples kept as floats ---- */
KM_API void km_metaWarp_getMove(km_handle warp, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaWarp_setMove(km_handle warp, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaWarp_getRotation(km_handle warp, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaWarp_setRotation(km_handle warp, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaWarp_getExpand(km_handle warp, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaWarp_setExpand(km_handle warp, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaWarp_getShear(km_handle warp, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaWarp_setShear(km_handle warp, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaWarp_getTwist(km_handle warp, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaWarp_setTwist(km_handle warp, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaWarp_getTaper(km_handle warp, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaWarp_setTaper(km_handle warp, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaWarp_getBend(km_handle warp, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaWarp_setBend(km_handle warp, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaWarp_getWring(km_handle warp, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaWarp_setWring(km_handle warp, double x, double y, double z) KM_NOEXCEPT;

/* ---- metaBall, metaEllipsoid, metaTorus, metaBox, metaCylinder, metaCone,
 * metaLine, metaPyramid: each family reaches figures of its own type only.
 * Lengths must be above 0 (the box's corner is not checked); ellipsoid
 * roundness exponents are taken unsigned and kept within 2 ... 12. */
KM_API void km_metaBall_getCenter(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaBall_setCenter(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API double km_metaBall_getRadius(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaBall_setRadius(km_handle figure, double radius) KM_NOEXCEPT;
KM_API void km_metaEllipsoid_getCenter(km_handle figure, double* x, double* y,
                                       double* z) KM_NOEXCEPT;
KM_API void km_metaEllipsoid_setCenter(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaEllipsoid_getRadius(km_handle figure, double* x, double* y,
                                       double* z) KM_NOEXCEPT;
KM_API km_bool km_metaEllipsoid_setRadius(km_handle figure, double x, double y,
                                          double z) KM_NOEXCEPT;
KM_API void km_metaEllipsoid_getRoundParam(km_handle figure, int32_t* x, int32_t* y,
                                           int32_t* z) KM_NOEXCEPT;
KM_API km_bool km_metaEllipsoid_setRoundParam(km_handle figure, int32_t x, int32_t y,
                                              int32_t z) KM_NOEXCEPT;
KM_API void km_metaEllipsoid_getAngle(km_handle figure, double* x, double* y,
                                      double* z) KM_NOEXCEPT;
KM_API void km_metaEllipsoid_setAngle(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaTorus_getCenter(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaTorus_setCenter(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaTorus_getRadius(km_handle figure, double* inner, double* outer) KM_NOEXCEPT;
KM_API km_bool km_metaTorus_setRadius(km_handle figure, double inner, double outer) KM_NOEXCEPT;
KM_API void km_metaTorus_getAngle(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaTorus_setAngle(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaBox_getCenter(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaBox_setCenter(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaBox_getWidth(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API km_bool km_metaBox_setWidth(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API double km_metaBox_getCorner(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaBox_setCorner(km_handle figure, double corner) KM_NOEXCEPT;
KM_API void km_metaBox_getAngle(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaBox_setAngle(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaCylinder_getCenter(km_handle figure, double* x, double* y,
                                      double* z) KM_NOEXCEPT;
KM_API void km_metaCylinder_setCenter(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API double km_metaCylinder_getRadius(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaCylinder_setRadius(km_handle figure, double radius) KM_NOEXCEPT;
KM_API double km_metaCylinder_getHeight(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaCylinder_setHeight(km_handle figure, double height) KM_NOEXCEPT;
KM_API double km_metaCylinder_getCorner(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaCylinder_setCorner(km_handle figure, double corner) KM_NOEXCEPT;
KM_API void km_metaCylinder_getAngle(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaCylinder_setAngle(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API void km_metaCylinder_getCap(km_handle figure, km_bool* bottom, km_bool* top) KM_NOEXCEPT;
KM_API void km_metaCylinder_setCap(km_handle figure, km_bool bottom, km_bool top) KM_NOEXCEPT;
KM_API void km_metaCone_getCenter(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaCone_setCenter(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API double km_metaCone_getRadius(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaCone_setRadius(km_handle figure, double radius) KM_NOEXCEPT;
KM_API double km_metaCone_getHeight(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaCone_setHeight(km_handle figure, double height) KM_NOEXCEPT;
KM_API double km_metaCone_getCorner(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaCone_setCorner(km_handle figure, double corner) KM_NOEXCEPT;
KM_API void km_metaCone_getAngle(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaCone_setAngle(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API km_bool km_metaLine_getVertex(km_handle figure, int32_t index, double* x, double* y,
                                     double* z) KM_NOEXCEPT;
KM_API km_bool km_metaLine_setVertex(km_handle figure, int32_t index, double x, double y,
                                     double z) KM_NOEXCEPT;
KM_API void km_metaLine_getRadius(km_handle figure, double* start, double* end) KM_NOEXCEPT;
KM_API km_bool km_metaLine_setRadius(km_handle figure, double start, double end) KM_NOEXCEPT;
KM_API void km_metaPyramid_getCenter(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaPyramid_setCenter(km_handle figure, double x, double y, double z) KM_NOEXCEPT;
KM_API double km_metaPyramid_getBottomWidth(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaPyramid_setBottomWidth(km_handle figure, double width) KM_NOEXCEPT;
KM_API double km_metaPyramid_getBottomHeight(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaPyramid_setBottomHeight(km_handle figure, double height) KM_NOEXCEPT;
KM_API double km_metaPyramid_getHeight(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaPyramid_setHeight(km_handle figure, double height) KM_NOEXCEPT;
KM_API double km_metaPyramid_getCorner(km_handle figure) KM_NOEXCEPT;
KM_API km_bool km_metaPyramid_setCorner(km_handle figure, double corner) KM_NOEXCEPT;
KM_API void km_metaPyramid_getAngle(km_handle figure, double* x, double* y, double* z) KM_NOEXCEPT;
KM_API void km_metaPyramid_setAngle(km_handle figure, double x, double y, double z) KM_NOEXCEPT;

/* ---- Texture placements of surfaces and height fields ---- */

/* The placement of texture kind (0 ... 6): a new texture handle and the
 * offset and scale. True with a null texture when the kind has none. */
KM_API km_bool km_nurbsSurface_getTexture(km_handle surface, uint32_t kind, km_handle* texture,
                                          double* offsetU, double* offsetV, double* scaleU,
                                          double* scaleV) KM_NOEXCEPT;
/* Places the texture (any texture handle, added or not) for the kind; a
 * null texture takes the placement away. */
KM_API km_bool km_nurbsSurface_setTexture(km_handle surface, uint32_t kind, km_handle texture,
                                          double offsetU, double offsetV, double scaleU,
                                          double scaleV) KM_NOEXCEPT;
/* As for surfaces, but false (outputs untouched) when the kind has none. */
KM_API km_bool km_heightField_getTexture(km_handle field, uint32_t kind, km_handle* texture,
                                         double* offsetU, double* offsetV, double* scaleU,
                                         double* scaleV) KM_NOEXCEPT;
KM_API km_bool km_heightField_setTexture(km_handle field, uint32_t kind, km_handle texture,
                                         double offsetU, double offsetV, double scaleU,
                                         double scaleV) KM_NOEXCEPT;

#endif /* KM_API_NURBS_META_H */
