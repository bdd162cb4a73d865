/* A command extension that gives the NURBS curve, NURBS surface, height-field
 * and metaball exports hostile arguments: null, released, forged and
 * wrong-kind handles, figures of other kinds, indices at the count and at
 * 0xFFFFFFFF, overflowing counts and short capacities. It logs how many calls
 * did not fail (0 expected) and releases everything it made. */
#include "api/public/km_api.h"
#include "tests/api/extensions/extension_log.h"

#include <stdio.h>
#include <stdlib.h>

/* Makes one live object of each kind needed, then passes a table of six unsuitable handles through
   the curve, surface, height-field and metaball calls. A second stretch uses figures of the right
   kind with sizes, indices or values that do not fit. Calls with a testable result go through one
   counting macro, while the others only have to return. The single total is logged last, after the
   live handles are released. */
static void nurbsMetaLog(const char* text, long value) { extensionLogLine("nurbsmeta", text, value); }

void kmc_getVersion(int32_t* major, int32_t* minor) {
    *major = 1;
    *minor = 0;
}

const char16_t* kmc_getName(void) { return u"曲線とメタボールの検査"; }

/* Nothing here resets this total, so a second run in the same load of the module adds to the
   first. */
static long nurbsMetaSuccesses = 0;
/* Adds 1 for any non-zero result. Getters that return a double or a handle are therefore wrapped
   as comparisons with 0.0 or NULL. */
#define NM_HOSTILE(call) (nurbsMetaSuccesses += ((call) != 0))

void kmc_execute(void) {
    km_handle point = km_model_makePoint();
    km_handle released = km_model_makeNurbsCurve();
    km_object_decrementRefCount(released);
    /* A value that no make call here returned. */
    km_handle forged = (km_handle)(uintptr_t)0x0000000900000005u;
    km_handle group = km_model_makeGroup();
    km_handle warp = km_metaFigure_makeWarp();
    km_handle curve = km_model_makeNurbsCurve();
    km_handle surface = km_model_makeNurbsSurface();
    km_handle field = km_model_makeHeightField();
    km_handle ball = km_model_makeMetaBall();
    /* The first three stand for no live object; the last three are live but of another kind. The
       warp sits at index 5, which the twist calls below rely on. */
    km_handle bad[6] = {NULL, released, forged, group, point, warp};
    /* The arrays fit together, 4 points of degree 3 needing 4 + 3 + 1 = 8 knots, so in the curve
       calls of the loop the handle alone is at fault. */
    double d = 0, knots[8] = {0, 0, 0, 0, 1, 1, 1, 1}, xs[4] = {0, 1, 2, 3}, ws[4] = {1, 1, 1, 1};
    const double* rows[4] = {xs, xs, xs, xs};
    const double* wrows[4] = {ws, ws, ws, ws};
    int32_t i = 0;
    km_bool b = 0;
    km_handle handles[2] = {NULL, NULL};
    for (int k = 0; k < 6; ++k) {
        km_handle h = bad[k];
        NM_HOSTILE(km_nurbsCurve_init(h, 3, xs, xs, xs, ws, 4, knots, 0));
        NM_HOSTILE(km_nurbsCurve_initBezier(h, 3, xs, xs, xs, 4, 0));
        NM_HOSTILE(km_nurbsCurve_initFromPoints(h, xs, xs, xs, 4, 0));
        km_nurbsCurve_update(h);
        NM_HOSTILE(km_nurbsCurve_getDegree(h));
        NM_HOSTILE(km_nurbsCurve_getKnotCount(h));
        NM_HOSTILE(km_nurbsCurve_setKnot(h, 0, 0));
        NM_HOSTILE(km_nurbsCurve_getPosition3D(h, 0, &d, &d, &d));
        NM_HOSTILE(km_nurbsCurve_get2ndDerivative(h, 0, &d, &d, &d, &d));
        NM_HOSTILE(km_nurbsCurve_setRadius(h, 1));
        NM_HOSTILE(km_nurbsCurve_getRadius(h) != 0.0);
        NM_HOSTILE(km_nurbsSurface_init(h, 3, 3, rows, rows, rows, wrows, 4, 4, knots, knots, 0, 0));
        NM_HOSTILE(km_nurbsSurface_initBezier(h, 3, 3, rows, rows, rows, 4, 4, 0, 0));
        NM_HOSTILE(km_nurbsSurface_getControlPointCount(h, 0));
        NM_HOSTILE(km_nurbsSurface_getTrimCurves_n(h, handles, handles, 2));
        NM_HOSTILE(km_nurbsSurface_setTrimCurves(h, handles, handles, 0));
        NM_HOSTILE(km_nurbsSurface_getDerivative3D(h, 0, 0, &d, &d, &d, &d, &d, &d));
        NM_HOSTILE(km_nurbsSurface_setDrawType(h, 0));
        NM_HOSTILE(km_heightField_setAllData(h, 3, 3, knots));
        NM_HOSTILE(km_heightField_getAllData_n(h, &d, 1));
        NM_HOSTILE(km_heightField_setSize(h, 1, 1));
        NM_HOSTILE(km_heightField_setDrawType(h, 0));
        km_heightField_setSmoothShading(h, 1);
        NM_HOSTILE(km_heightField_isSmoothShading(h));
        km_metaFigure_setWeight(h, 2);
        NM_HOSTILE(km_metaFigure_getWeight(h) != 0.0);
        NM_HOSTILE(km_metaFigure_getRatioToSurface(h) != 0.0);
        NM_HOSTILE(km_metaFigure_getWarp(h) != NULL);
        /* Here the roles are swapped: the metaball is real and the table entry is offered as its
           warp. At k = 5 that is a genuine warp, so the call is not counted. */
        km_metaFigure_setWarp(ball, h);
        km_metaFigure_lockSurfaceCalculation(h);
        km_metaFigure_unlockSurfaceCalculation(h);
        NM_HOSTILE(km_metaBall_setRadius(h, 2));
        NM_HOSTILE(km_metaEllipsoid_setRoundParam(h, 3, 3, 3));
        NM_HOSTILE(km_metaTorus_setRadius(h, 1, 2));
        NM_HOSTILE(km_metaBox_setWidth(h, 1, 1, 1));
        NM_HOSTILE(km_metaCylinder_setHeight(h, 1));
        NM_HOSTILE(km_metaCone_setRadius(h, 1));
        NM_HOSTILE(km_metaPyramid_setBottomWidth(h, 1));
        NM_HOSTILE(km_metaLine_setVertex(h, 0, 1, 1, 1));
        NM_HOSTILE(km_metaLine_getVertex(h, 0, &d, &d, &d));
        /* b starts at 0 and is written nowhere else, so a non-zero value means the call stored a
           cap flag through a bad handle. */
        km_metaCylinder_getCap(h, &b, &b);
        NM_HOSTILE(b);
        /* Index 5 is a real warp, for which setting and reading a twist is legitimate. */
        if (k != 5) {
            km_metaWarp_setTwist(h, 1, 1, 1);
            km_metaWarp_getTwist(h, &d, &d, &d);
            NM_HOSTILE(d != 0.0);
        }
    }
    /* Figures of the right kind, arguments that do not fit. */
    NM_HOSTILE(km_nurbsCurve_init(curve, 0xFFFFFFFFu, xs, xs, xs, ws, 0xFFFFFFFFu, knots, 1));
    /* In 32 bits the knot count wraps: 0xFFFFFFFF + 3 + 1 leaves 3, which would look like a small,
       valid size. */
    NM_HOSTILE(km_nurbsCurve_init(curve, 3, xs, xs, xs, ws, 0xFFFFFFFFu, NULL, 0));
    NM_HOSTILE(km_nurbsCurve_initBezier(curve, 0xFFFFFFFFu, xs, xs, xs, 0xFFFFFFFFu, 0));
    NM_HOSTILE(km_nurbsCurve_getControlPoint(curve, 0xFFFFFFFFu, &d, &d, &d, &d));
    /* No init of this curve is meant to have succeeded, so even knot 0 is out of range. */
    NM_HOSTILE(km_nurbsCurve_getKnot(curve, 0, &d));
    NM_HOSTILE(km_nurbsCurve_selectPart(curve, 0xFFFFFFFFu, 1));
    NM_HOSTILE(km_nurbsCurve_setDrawType(curve, 0xFFFFFFFFu));
    /* The product of the two counts wraps to 1 in 32 bits. */
    NM_HOSTILE(km_nurbsSurface_init(surface, 3, 3, rows, rows, rows, wrows, 0xFFFFFFFFu,
                                    0xFFFFFFFFu, knots, knots, 0, 0));
    NM_HOSTILE(km_nurbsSurface_init(surface, 0xFFFFFFFFu, 3, rows, rows, rows, wrows, 4, 4, knots,
                                    knots, 0, 0));
    NM_HOSTILE(km_nurbsSurface_initBezier(surface, 3, 3, rows, rows, rows, 0xFFFFFFFFu, 4, 0, 0));
    /* A surface has two parameter directions, 0 and 1, so 2 is one too many. */
    NM_HOSTILE(km_nurbsSurface_getKnot(surface, 2, 0, &d));
    NM_HOSTILE(km_nurbsSurface_getControlPoint(surface, 0, 0xFFFFFFFFu, &d, &d, &d, &d));
    NM_HOSTILE(km_nurbsSurface_selectPart(surface, 1, 0xFFFFFFFFu, 1));
    NM_HOSTILE(km_nurbsSurface_setDrawType(surface, 7));
    /* A live point is not a curve. The trim count read afterwards must still be 0, which shows
       that the refused set left nothing behind. */
    handles[0] = point;
    handles[1] = point;
    NM_HOSTILE(km_nurbsSurface_setTrimCurves(surface, handles, handles, 1));
    NM_HOSTILE(km_nurbsSurface_getTrimCurveCount(surface));
    NM_HOSTILE(km_heightField_setAllData(field, 0xFFFFFFFFu, 0xFFFFFFFFu, knots));
    /* Room for 3 is one short of the 2 x 2 = 4 heights expected of a new field. */
    NM_HOSTILE(km_heightField_getAllData_n(field, &d, 3));
    NM_HOSTILE(km_heightField_setSize(field, -1, 1));
    NM_HOSTILE(km_metaBall_setRadius(ball, -1));
    NM_HOSTILE(km_metaFigure_setSoftness(ball, 2));
    /* A metaball is a metafigure but has no line vertices, so this tests the kind within the
       family. */
    NM_HOSTILE(km_metaLine_getVertex(ball, 0, &d, &d, &d));
    /* Both dimensions go into i. A value other than 2 means that the refused calls above changed
       the field's data size. */
    km_heightField_getDataSize(field, &i, &i);
    NM_HOSTILE(i != 2);
    /* The handle released at the start is left out, as its reference is already gone. The loop
       stops at 7, before the two NULL fillers. */
    km_handle all[9] = {point, group, warp, curve, surface, field, ball, NULL, NULL};
    for (int k = 0; k < 7; ++k)
        km_object_decrementRefCount(all[k]);
    nurbsMetaLog("successes", nurbsMetaSuccesses);
}
