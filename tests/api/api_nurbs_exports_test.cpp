// The NURBS curve and surface families: building from arrays, the degree
// rules, single knots and points, evaluation, parts, trim curves and the
// failures of hostile arguments.

#include "api/QxApiContext.h"
#include "api/QxExtensionList.h"
#include "api/public/km_api.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <string>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Drives the km_nurbsCurve and km_nurbsSurface calls through handles and checks return values,
// outputs and, in places, the figure object behind the handle. The tests build shapes from small
// arrays whose positions can be worked out by hand, then compare evaluated points with those and
// derivatives with difference quotients. Refused calls are checked for leaving old data and output
// variables alone. The fixture supplies a fresh document and context per test, and handles a test
// makes are released before it ends. The last test instead runs a loaded extension and reads its
// log.
class ApiNurbsExportsTest : public ::testing::Test {
protected:
    ApiTestDocument fixture;

    // The program's figure behind a live figure handle.
    template <class Figure> Figure* nurbsTestFigure(km_handle value) const {
        // The handle is turned back into the integer key of the context's handle table. The
        // static_cast rests on the lookup being limited to KM_KIND_FIGURE.
        auto* handle = static_cast<QxFigureHandle*>(fixture.context->findHandle(
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value)), KM_KIND_FIGURE));
        // The result is null both for a handle that is not found and for a figure of another
        // class, so a caller may test one pointer for both.
        return handle != nullptr ? dynamic_cast<Figure*>(handle->figure) : nullptr;
    }
};

// A cubic through four points on the x axis, weights 1, knots 0^4 1^4.
bool nurbsTestCubic(km_handle curve) {
    // The evenly spaced x values give x(t) = 3t, and the two inner y values give y(t) = 3t(1 - t).
    // The curve thus runs from (0, 0) to (3, 0) and reaches y = 0.75 at t = 0.5.
    const double x[4] = {0, 1, 2, 3}, y[4] = {0, 1, 1, 0}, z[4] = {0, 0, 0, 0}, w[4] = {1, 1, 1, 1};
    // An open curve takes count + degree + 1 knots, here 4 + 3 + 1 = 8. The fourfold end knots
    // make it start and end exactly on its outer control points.
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    return km_nurbsCurve_init(curve, 3, x, y, z, w, 4, knots, 0) != 0;
}

// A 4 x 4 grid over the unit square (z = u v), as rows of u values per v.
struct QxNurbsTestGrid {
    std::vector<std::vector<double>> x, y, z, w;
    // These point into the rows above, in the pointer-per-row form the surface calls take. They
    // are valid while this object lives, and a copied grid would still point at the rows of the
    // original.
    std::vector<const double*> xr, yr, zr, wr;
    QxNurbsTestGrid(int countU, int countV) {
        for (int v = 0; v < countV; ++v) {
            x.emplace_back();
            y.emplace_back();
            z.emplace_back();
            w.emplace_back(countU, 1.0);
            for (int u = 0; u < countU; ++u) {
                x.back().push_back(u);
                y.back().push_back(v);
                // Points sit at whole-number steps, so a 4 x 4 grid spans 0 to 3 in x and y, and
                // its far corner has z = 3 * 3 * 0.1 = 0.9.
                z.back().push_back(u * v * 0.1);
            }
        }
        // Row addresses are collected in a second pass because push_back may move a row's buffer
        // while the row is still growing.
        for (int v = 0; v < countV; ++v) {
            xr.push_back(x[v].data());
            yr.push_back(y[v].data());
            zr.push_back(z[v].data());
            wr.push_back(w[v].data());
        }
    }
};

// Builds an open bicubic patch with weights 1 and reports whether init accepted it. The grid is a
// local, so its arrays exist just for the duration of the call. Counts below 4 would not give a
// valid clamped cubic.
bool nurbsTestPatch(km_handle surface, int countU = 4, int countV = 4) {
    QxNurbsTestGrid grid(countU, countV);
    std::vector<double> knotsU(countU + 4), knotsV(countV + 4);
    // Clamping i - 3 yields fourfold end knots with whole numbers between. For countU = 5 the 9
    // knots are 0 0 0 0 1 2 2 2 2, so u runs from 0 to 2; for 4 they are 0 0 0 0 1 1 1 1.
    for (int i = 0; i < countU + 4; ++i)
        knotsU[i] = std::clamp(i - 3, 0, countU - 3);
    for (int i = 0; i < countV + 4; ++i)
        knotsV[i] = std::clamp(i - 3, 0, countV - 3);
    return km_nurbsSurface_init(surface, 3, 3, grid.xr.data(), grid.yr.data(), grid.zr.data(),
                                grid.wr.data(), countU, countV, knotsU.data(), knotsV.data(), 0,
                                0) != 0;
}

TEST_F(ApiNurbsExportsTest, CurveInitKeepsOrRaisesTheDegree) {
    km_handle curve = km_model_makeNurbsCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(km_figure_getType(curve), 12);
    EXPECT_EQ(km_nurbsCurve_getControlPointCount(curve), 0) << "made empty";

    ASSERT_TRUE(nurbsTestCubic(curve));
    // Parts are the knot points of the range, knotCount - 2 degree: both ends.
    EXPECT_EQ(km_nurbsCurve_getPartCount(curve), 2);
    // Both start at -1, a value outside the expected range, so reading 0 and 1 proves that the
    // call wrote them.
    double start = -1, end = -1;
    km_nurbsCurve_getParameterRange(curve, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(km_nurbsCurve_getPosition3D(curve, 1.0, &x, &y, &z));
    EXPECT_NEAR(x, 3, 1e-12) << "ends at the last control point";
    EXPECT_NEAR(y, 0, 1e-12);

    const double lx[3] = {0, 1, 2}, ly[3] = {0, 2, 0}, lz[3] = {0, 0, 0}, lw[3] = {1, 1, 1};
    // Degree 1 with three points needs 3 + 1 + 1 = 5 knots. The parameter runs from 0 to 2 and the
    // middle point (1, 2) is reached at t = 1.
    const double linearKnots[5] = {0, 0, 1, 2, 2};
    // The same handle is initialised again, so this also covers replacing an existing cubic.
    ASSERT_TRUE(km_nurbsCurve_init(curve, 1, lx, ly, lz, lw, 3, linearKnots, 0));
    EXPECT_EQ(km_nurbsCurve_getDegree(curve), 3) << "raised to 3";
    // Raising the degree needs extra points to keep the corner: two clamped cubic segments sharing
    // an end take 2 x 3 + 1 = 7. The test asks just for more than the 3 given.
    EXPECT_GT(km_nurbsCurve_getControlPointCount(curve), 3);
    ASSERT_TRUE(km_nurbsCurve_getPosition3D(curve, 1.0, &x, &y, &z));
    EXPECT_NEAR(x, 1, 1e-9) << "the shape stays: the corner of the polyline";
    EXPECT_NEAR(y, 2, 1e-9);
    // The selection list inside the figure must have one entry per reported part, even after the
    // degree was raised and without a call to update.
    EXPECT_EQ(km_nurbsCurve_getPartCount(curve),
              static_cast<int>(nurbsTestFigure<QxNurbsCurveFigure>(curve)->partSelection.size()));
    km_object_decrementRefCount(curve);
}

TEST_F(ApiNurbsExportsTest, ClosedCurvesReadTwiceTheDegreeMoreKnots) {
    km_handle curve = km_model_makeNurbsCurve();
    const double x[4] = {1, 0, -1, 0}, y[4] = {0, 1, 0, -1}, z[4] = {}, w[4] = {1, 1, 1, 1};
    // A closed curve takes count + 2 x degree + 1 knots: 4 + 6 + 1 = 11 here and 4 + 2 + 1 = 7 for
    // the linear one below. An array sized by the open rule, 8 and 6, would be too short.
    const double cubicKnots[11] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const double linearKnots[7] = {0, 1, 2, 3, 4, 5, 6};
    // The third row has 3 points and so needs 3 + 6 + 1 = 10 knots, which leaves the last entry of
    // cubicKnots unused. It is also the smallest closed cubic accepted here, with as many points
    // as the degree.
    struct Case {
        uint32_t degree;
        uint32_t count;
        const double* knots;
    } cases[] = {{3, 4, cubicKnots}, {1, 4, linearKnots}, {3, 3, cubicKnots}};
    for (const Case& c : cases) {
        ASSERT_TRUE(km_nurbsCurve_init(curve, c.degree, x, y, z, w, c.count, c.knots, 1))
            << "degree " << c.degree << ", " << c.count << " points";
        EXPECT_TRUE(km_nurbsCurve_isClosed(curve));
        EXPECT_EQ(km_nurbsCurve_getDegree(curve), 3);
        double start = 0, end = 0, ax, ay, az, bx, by, bz;
        // These knots are not repeated at the ends, so the first and last knot values need not be
        // the ends of the curve. The range is therefore asked from the curve itself.
        km_nurbsCurve_getParameterRange(curve, &start, &end);
        ASSERT_TRUE(km_nurbsCurve_getPosition3D(curve, start, &ax, &ay, &az));
        ASSERT_TRUE(km_nurbsCurve_getPosition3D(curve, end, &bx, &by, &bz));
        EXPECT_NEAR(ax, bx, 1e-9) << "a closed loop ends where it starts";
        EXPECT_NEAR(ay, by, 1e-9);
    }
    EXPECT_FALSE(km_nurbsCurve_init(curve, 3, x, y, z, w, 2, cubicKnots, 1)) << "fewer than degree";
    km_object_decrementRefCount(curve);
}

TEST_F(ApiNurbsExportsTest, CurveInitRefusalsLeaveTheCurve) {
    km_handle curve = km_model_makeNurbsCurve();
    ASSERT_TRUE(nurbsTestCubic(curve));
    // x starts at 5 while the existing curve starts at 0, so a refused call that had already
    // stored points would show up in control point 0.
    const double x[4] = {5, 6, 7, 8}, y[4] = {}, z[4] = {};
    const double w[4] = {1, 1, 1, 1}, zeroWeight[4] = {1, 0, 1, 1};
    // The second array drops from 1 to 0.5 at index 2. Equal neighbours are fine, as the repeated
    // end knots in the first array show.
    const double good[8] = {0, 0, 0, 0, 1, 1, 1, 1}, decreasing[8] = {0, 1, 0.5, 1, 1, 1, 1, 1};
    struct Case {
        const char* what;
        // In 32-bit unsigned arithmetic 0xFFFFFFFF + 1 wraps to 0, so a test of the form count >=
        // degree + 1 would let that degree pass. The rows with this value demand a refusal all the
        // same.
        uint32_t degree;
        const double* weights;
        uint32_t count;
        const double* knots;
    } cases[] = {
        {"decreasing knots", 3, w, 4, decreasing},
        {"a weight of 0", 3, zeroWeight, 4, good},
        {"too few points", 3, w, 3, good},
        {"degree 0", 0, w, 4, good},
        {"degree 0xFFFFFFFF", 0xFFFFFFFFu, w, 4, good},
        {"count 0xFFFFFFFF with degree 0xFFFFFFFF", 0xFFFFFFFFu, w, 0xFFFFFFFFu, good},
        {"null knots", 3, w, 4, nullptr},
        {"null weights", 3, nullptr, 4, good},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(km_nurbsCurve_init(curve, c.degree, x, y, z, c.weights, c.count, c.knots, 0))
            << c.what;
        double first = 0;
        // One variable serves for all four outputs because only the return value matters in this
        // call; the values are read by the next one.
        ASSERT_TRUE(km_nurbsCurve_getControlPoint(curve, 0, &first, &first, &first, &first));
        // px begins at -1 so that the 0 expected below must have come from the curve.
        double px = -1, py, pz, pw;
        km_nurbsCurve_getControlPoint(curve, 0, &px, &py, &pz, &pw);
        EXPECT_EQ(px, 0) << c.what << ": the curve is unchanged";
        EXPECT_EQ(km_nurbsCurve_getKnotCount(curve), 8) << c.what;
    }
    km_object_decrementRefCount(curve);
}

TEST_F(ApiNurbsExportsTest, BezierCountsMustFitWholeSegments) {
    km_handle curve = km_model_makeNurbsCurve();
    // Open Bezier input needs k x degree + 1 points: 7 = 2 x 3 + 1 and 5 = 2 x 2 + 1 fit, 6 does
    // not. Closed input needs k x degree, so 6 fits there, as the last segment ends on the first
    // point. A single point makes no segment and is refused.
    const double x[7] = {0, 1, 2, 3, 4, 5, 6}, y[7] = {0, 1, 0, 1, 0, 1, 0}, z[7] = {};
    struct Case {
        uint32_t degree;
        uint32_t count;
        km_bool closed;
        bool accepted;
    } cases[] = {{3, 7, 0, true}, {3, 6, 0, false}, {3, 6, 1, true}, {3, 4, 0, true},
                 {2, 5, 0, true}, {3, 0, 0, false}, {0, 7, 0, false}, {3, 1, 0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(km_nurbsCurve_initBezier(curve, c.degree, x, y, z, c.count, c.closed) != 0,
                  c.accepted)
            << "degree " << c.degree << ", " << c.count << " points, closed " << int(c.closed);
        if (c.accepted) {
            // This matters for the degree 2 row, which is accepted but must come out raised.
            EXPECT_GE(km_nurbsCurve_getDegree(curve), 3);
            EXPECT_EQ(km_nurbsCurve_isClosed(curve) != 0, c.closed != 0);
        }
    }
    // The last accepted row left a degree 2 shape in the handle, so the two-segment cubic is set
    // again. Its 7 points give 7 + 3 + 1 = 11 knots.
    ASSERT_TRUE(km_nurbsCurve_initBezier(curve, 3, x, y, z, 7, 0));
    EXPECT_EQ(km_nurbsCurve_getPartCount(curve), 5) << "two segments: 11 knots - 2 x 3";
    double px = 0, py = 0, pz = 0;
    // The join lies at parameter 1 and takes control point 3, whose x is 3.
    ASSERT_TRUE(km_nurbsCurve_getPosition3D(curve, 1.0, &px, &py, &pz));
    EXPECT_NEAR(px, 3, 1e-12) << "segments meet at their shared point";
    km_object_decrementRefCount(curve);
}

TEST_F(ApiNurbsExportsTest, CurveSettersAndEvaluation) {
    km_handle curve = km_model_makeNurbsCurve();
    ASSERT_TRUE(nurbsTestCubic(curve));
    // Knot 3 is 0, so -0.5 at index 4 would break the non-decreasing order.
    EXPECT_FALSE(km_nurbsCurve_setKnot(curve, 4, -0.5)) << "below its predecessor";
    EXPECT_FALSE(km_nurbsCurve_setKnot(curve, 8, 1)) << "index = count";
    // Knot 4 already holds 1. The call tests acceptance while leaving the knots, and so the
    // evaluations below, as they were.
    EXPECT_TRUE(km_nurbsCurve_setKnot(curve, 4, 1));
    double knot = -1;
    ASSERT_TRUE(km_nurbsCurve_getKnot(curve, 4, &knot));
    EXPECT_EQ(knot, 1);
    EXPECT_FALSE(km_nurbsCurve_setControlPoint(curve, 1, 1, 1, 0, 0)) << "weight 0";
    EXPECT_FALSE(km_nurbsCurve_setControlPoint(curve, 4, 1, 1, 0, 1)) << "index = count";
    // Control points are stored with x, y and z already multiplied by the weight. (6, 0, 0) with
    // weight 2 is the Cartesian point (3, 0, 0), the old end point, but the curve is now rational.
    ASSERT_TRUE(km_nurbsCurve_setControlPoint(curve, 3, 6, 0, 0, 2));
    double x = 0, y = 0, z = 0, w = 0;
    ASSERT_TRUE(km_nurbsCurve_getPosition(curve, 1.0, &x, &y, &z, &w));
    EXPECT_NEAR(x, 6, 1e-12) << "homogeneous as stored";
    EXPECT_NEAR(w, 2, 1e-12);
    ASSERT_TRUE(km_nurbsCurve_getPosition3D(curve, 1.0, &x, &y, &z));
    EXPECT_NEAR(x, 3, 1e-12) << "Cartesian: divided by w";

    // The derivative matches the difference quotient of the positions.
    double ax, ay, az, bx, by, bz, dx, dy, dz;
    // Both t - h and t + h stay inside the range 0 to 1, since evaluation outside it fails.
    const double t = 0.4, h = 1e-6;
    ASSERT_TRUE(km_nurbsCurve_getPosition3D(curve, t - h, &ax, &ay, &az));
    ASSERT_TRUE(km_nurbsCurve_getPosition3D(curve, t + h, &bx, &by, &bz));
    ASSERT_TRUE(km_nurbsCurve_getDerivative3D(curve, t, &dx, &dy, &dz));
    EXPECT_NEAR(dx, (bx - ax) / (2 * h), 1e-5);
    EXPECT_NEAR(dy, (by - ay) / (2 * h), 1e-5);
    double sx, sy, sz, s2x, s2y, s2z, s2w;
    // For these three calls just their success is asked; the values are not compared here.
    ASSERT_TRUE(km_nurbsCurve_get2ndDerivative3D(curve, t, &sx, &sy, &sz));
    ASSERT_TRUE(km_nurbsCurve_get2ndDerivative(curve, t, &s2x, &s2y, &s2z, &s2w));
    ASSERT_TRUE(km_nurbsCurve_getDerivative(curve, t, &dx, &dy, &dz, &w));

    // The knots run from 0 to 1, so 1.5 and -0.1 lie outside. The shared marker 42 reveals a write
    // by either failed call.
    double untouched = 42;
    EXPECT_FALSE(km_nurbsCurve_getPosition3D(curve, 1.5, &untouched, &untouched, &untouched));
    EXPECT_FALSE(km_nurbsCurve_getPosition(curve, -0.1, &untouched, &untouched, &untouched,
                                           &untouched));
    EXPECT_EQ(untouched, 42) << "outputs only on success";

    // The rows depend on their order: type 3 is refused, so the getter still reads the 2 set by
    // the row before.
    struct DrawCase {
        uint32_t type;
        bool accepted;
        int reads;
    } drawCases[] = {{0, true, 0}, {1, true, 1}, {2, true, 2}, {3, false, 2}};
    for (const DrawCase& c : drawCases) {
        EXPECT_EQ(km_nurbsCurve_setDrawType(curve, c.type) != 0, c.accepted) << c.type;
        EXPECT_EQ(km_nurbsCurve_getDrawType(curve), c.reads) << c.type;
    }
    // A radius of 0 is accepted and a negative one refused, while a draw precision of 0 is refused
    // below.
    EXPECT_TRUE(km_nurbsCurve_setRadius(curve, 0));
    EXPECT_FALSE(km_nurbsCurve_setRadius(curve, -1));
    EXPECT_TRUE(km_nurbsCurve_setRadius(curve, 0.25));
    EXPECT_EQ(km_nurbsCurve_getRadius(curve), 0.25);
    EXPECT_FALSE(km_nurbsCurve_setDrawPrecision(curve, 0));
    EXPECT_TRUE(km_nurbsCurve_setDrawPrecision(curve, 7));
    EXPECT_EQ(km_nurbsCurve_getDrawPrecision(curve), 7);
    km_object_decrementRefCount(curve);
}

TEST_F(ApiNurbsExportsTest, PointsAndPartsWaitForUpdate) {
    km_handle curve = km_model_makeNurbsCurve();
    const double x[3] = {0, 1, 2}, y[3] = {0, 1, 0}, z[3] = {};
    // The two refusals differ by the closed flag: two points do not make a closed curve, and one
    // point does not make an open one.
    EXPECT_FALSE(km_nurbsCurve_initFromPoints(curve, x, y, z, 2, 1)) << "two points closed";
    EXPECT_FALSE(km_nurbsCurve_initFromPoints(curve, x, y, z, 1, 0)) << "one point";
    ASSERT_TRUE(km_nurbsCurve_initFromPoints(curve, x, y, z, 3, 0));
    // The plain pointer stays usable because the test holds its reference to the curve until the
    // end, so the same object can be inspected before and after update.
    const auto* figure = nurbsTestFigure<QxNurbsCurveFigure>(curve);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->partSelection.empty()) << "not yet updated";
    // initFromPoints leaves parts and draw points to this call, unlike km_nurbsCurve_init, after
    // which the parts are there at once. Selecting a part before it would find an empty list.
    km_nurbsCurve_update(curve);
    EXPECT_EQ(figure->partSelection.size(), static_cast<size_t>(km_nurbsCurve_getPartCount(curve)));
    EXPECT_FALSE(figure->drawPoints.empty());

    ASSERT_TRUE(km_nurbsCurve_selectPart(curve, 1, 1));
    EXPECT_TRUE(km_nurbsCurve_isPartSelected(curve, 1));
    EXPECT_FALSE(km_nurbsCurve_isPartSelected(curve, 0));
    const uint32_t parts = static_cast<uint32_t>(km_nurbsCurve_getPartCount(curve));
    EXPECT_FALSE(km_nurbsCurve_selectPart(curve, parts, 1)) << "index = count";
    // As a signed int this index would be -1, so an upper bound check on a signed value would not
    // catch it.
    EXPECT_FALSE(km_nurbsCurve_isPartSelected(curve, 0xFFFFFFFFu));
    // The curve itself has not changed, yet the selection is lost. A caller who wants to keep it
    // must select the parts again after an update.
    km_nurbsCurve_update(curve);
    EXPECT_FALSE(km_nurbsCurve_isPartSelected(curve, 1)) << "update clears the selection";
    km_object_decrementRefCount(curve);
}

TEST_F(ApiNurbsExportsTest, RegisteredCurveSetsTheChangedFlag) {
    km_handle curve = km_model_makeNurbsCurve();
    ASSERT_TRUE(km_model_addFigure(curve));
    // The flag is cleared after adding the figure, so that a set flag below can come just from the
    // init call.
    fixture.document.clearSceneChanged();
    ASSERT_TRUE(nurbsTestCubic(curve));
    EXPECT_TRUE(fixture.document.isSceneChanged());
    fixture.document.clearSceneChanged();
    ASSERT_TRUE(km_nurbsCurve_setControlPoint(curve, 0, 0, 0, 1, 1));
    EXPECT_FALSE(fixture.document.isSceneChanged()) << "single points do not";
    km_object_decrementRefCount(curve);
}

TEST_F(ApiNurbsExportsTest, HostileHandlesFail) {
    km_handle curve = km_model_makeNurbsCurve();
    km_handle surface = km_model_makeNurbsSurface();
    km_handle segment = km_model_makeLineSegment();
    km_handle group = km_model_makeGroup();
    km_handle released = km_model_makeNurbsCurve();
    // This drops the reference the make call gave, so the value is a handle that was once valid
    // and no longer is.
    km_object_decrementRefCount(released);
    km_handle forged = reinterpret_cast<km_handle>(static_cast<uintptr_t>(0x7777000000000001ull));
    // Both figures are filled first. They then fail in the other family's list because of their
    // type and not because they are empty.
    ASSERT_TRUE(nurbsTestCubic(curve));
    ASSERT_TRUE(nurbsTestPatch(surface));
    const km_handle wrongForCurve[] = {nullptr, released, forged, group, segment, surface};
    const km_handle wrongForSurface[] = {nullptr, released, forged, group, segment, curve};
    double out = 42;
    for (km_handle bad : wrongForCurve) {
        EXPECT_FALSE(nurbsTestCubic(bad));
        EXPECT_EQ(km_nurbsCurve_getDegree(bad), 0);
        EXPECT_FALSE(km_nurbsCurve_getPosition3D(bad, 0.5, &out, &out, &out));
        EXPECT_FALSE(km_nurbsCurve_setDrawType(bad, 0));
        // This call returns nothing, so the unchanged marker checked after the loops is its sole
        // evidence. For update, returning without a crash is the whole test.
        km_nurbsCurve_getParameterRange(bad, &out, &out);
        km_nurbsCurve_update(bad);
    }
    for (km_handle bad : wrongForSurface) {
        EXPECT_FALSE(nurbsTestPatch(bad));
        EXPECT_EQ(km_nurbsSurface_getDegree(bad, 0), 0);
        EXPECT_FALSE(km_nurbsSurface_getPosition3D(bad, 0, 0, &out, &out, &out));
        EXPECT_EQ(km_nurbsSurface_getTrimCurveCount(bad), 0);
        km_nurbsSurface_update(bad);
    }
    EXPECT_EQ(out, 42);
    // The released handle is left out because its reference was already given back.
    for (km_handle handle : {curve, surface, segment, group})
        km_object_decrementRefCount(handle);
}

TEST_F(ApiNurbsExportsTest, SurfaceInitAndEvaluation) {
    km_handle surface = km_model_makeNurbsSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(km_figure_getType(surface), 13);
    QxNurbsTestGrid grid(4, 4);
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    // Unlike the curve, a surface does not raise a low degree. Degree 2 with 4 points would need
    // just 7 knots, so the 8 supplied are enough and the degree is the reason for the refusal.
    EXPECT_FALSE(km_nurbsSurface_init(surface, 2, 3, grid.xr.data(), grid.yr.data(), grid.zr.data(),
                                      grid.wr.data(), 4, 4, knots, knots, 0, 0))
        << "degree 2 is refused, not raised";
    // The arrays hold 4 rows and 8 knots, so taking these counts at their word would read far past
    // them. In 32 bits 0xFFFFFFFF + 4 also wraps to 3.
    EXPECT_FALSE(km_nurbsSurface_init(surface, 3, 3, grid.xr.data(), grid.yr.data(), grid.zr.data(),
                                      grid.wr.data(), 0xFFFFFFFFu, 0xFFFFFFFFu, knots, knots, 0, 0))
        << "a grid beyond the kernel's counts, refused before reading";
    ASSERT_TRUE(nurbsTestPatch(surface));
    EXPECT_EQ(km_nurbsSurface_getPartCount(surface, 0), 2) << "8 knots - 2 x 3";
    EXPECT_EQ(km_nurbsSurface_getPartCount(surface, 1), 2);
    EXPECT_EQ(km_nurbsSurface_getPartCount(surface, 2), 0) << "direction above 1";
    double x = -1, y = -1, z = -1, w = -1;
    ASSERT_TRUE(km_nurbsSurface_getPosition3D(surface, 0, 0, &x, &y, &z));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(km_nurbsSurface_getPosition3D(surface, 1, 0, &x, &y, &z));
    EXPECT_NEAR(x, 3, 1e-12) << "u runs along the rows";
    EXPECT_NEAR(y, 0, 1e-12);

    // The u index comes first and the v index second: (3, 1) is the fourth point of the second
    // row, and u index 4 is one past the end.
    ASSERT_TRUE(km_nurbsSurface_getControlPoint(surface, 3, 1, &x, &y, &z, &w));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    EXPECT_FALSE(km_nurbsSurface_getControlPoint(surface, 4, 0, &x, &y, &z, &w));
    EXPECT_FALSE(km_nurbsSurface_setControlPoint(surface, 0, 0, 0, 0, 0, -1));
    // The clamped corner returns this point as stored, z = 2 and w = 2, which is a Cartesian z of
    // 1.
    ASSERT_TRUE(km_nurbsSurface_setControlPoint(surface, 0, 0, 0, 0, 2, 2));
    ASSERT_TRUE(km_nurbsSurface_getPosition(surface, 0, 0, &x, &y, &z, &w));
    EXPECT_NEAR(z, 2, 1e-12);
    EXPECT_NEAR(w, 2, 1e-12);

    // First derivatives against difference quotients, second ones at the border.
    double ux, uy, uz, vx, vy, vz, ax, ay, az, bx, by, bz;
    const double h = 1e-6;
    // The u derivative is written first, then the v derivative. The quotients below step in v, so
    // they are compared with the second group.
    ASSERT_TRUE(km_nurbsSurface_getDerivative3D(surface, 0.3, 0.6, &ux, &uy, &uz, &vx, &vy, &vz));
    ASSERT_TRUE(km_nurbsSurface_getPosition3D(surface, 0.3, 0.6 - h, &ax, &ay, &az));
    ASSERT_TRUE(km_nurbsSurface_getPosition3D(surface, 0.3, 0.6 + h, &bx, &by, &bz));
    EXPECT_NEAR(vz, (bz - az) / (2 * h), 1e-5);
    EXPECT_NEAR(vy, (by - ay) / (2 * h), 1e-5);
    // Twelve values are three second derivatives of the four coordinates x, y, z and w.
    double d[12];
    // The upper border u = 1 itself belongs to the range. The calls after it step 1e-6 outside,
    // above in u and below in v, and must fail.
    ASSERT_TRUE(km_nurbsSurface_get2ndDerivative(surface, 1.0, 0.5, &d[0], &d[1], &d[2], &d[3],
                                                 &d[4], &d[5], &d[6], &d[7], &d[8], &d[9], &d[10],
                                                 &d[11]));
    d[0] = 42;
    EXPECT_FALSE(km_nurbsSurface_get2ndDerivative(surface, 1.0 + 1e-6, 0.5, &d[0], &d[1], &d[2],
                                                  &d[3], &d[4], &d[5], &d[6], &d[7], &d[8], &d[9],
                                                  &d[10], &d[11]));
    EXPECT_FALSE(km_nurbsSurface_get2ndDerivative3D(surface, 0.5, -1e-6, &d[0], &d[1], &d[2], &d[3],
                                                    &d[4], &d[5], &d[6], &d[7], &d[8]));
    EXPECT_EQ(d[0], 42);
    km_object_decrementRefCount(surface);
}

TEST_F(ApiNurbsExportsTest, SecondDerivativesMatchDifferenceQuotients) {
    km_handle surface = km_model_makeNurbsSurface();
    ASSERT_TRUE(nurbsTestPatch(surface, 5, 6));
    // Weight 2 makes the surface rational, so the Cartesian derivatives must include the quotient
    // rule. Point (2, 3) has influence at the place tested: u = 0.8 uses u points 0 to 3 and v =
    // 1.7 uses v points 1 to 4.
    ASSERT_TRUE(km_nurbsSurface_setControlPoint(surface, 2, 3, 2, 3, 4, 2)) << "rational";
    // The inner knots are 1 in u and 1 and 2 in v, so both steps of h stay within one knot span.
    const double u = 0.8, v = 1.7, h = 1e-5;
    // Entries 0 to 2 receive the u derivative and 3 to 5 the v derivative.
    auto firsts = [&](double pu, double pv, double out[6]) {
        return km_nurbsSurface_getDerivative3D(surface, pu, pv, &out[0], &out[1], &out[2], &out[3],
                                               &out[4], &out[5]) != 0;
    };
    double uPlus[6], uMinus[6], vPlus[6], vMinus[6];
    ASSERT_TRUE(firsts(u + h, v, uPlus) && firsts(u - h, v, uMinus));
    ASSERT_TRUE(firsts(u, v + h, vPlus) && firsts(u, v - h, vMinus));
    double second[9];
    ASSERT_TRUE(km_nurbsSurface_get2ndDerivative3D(surface, u, v, &second[0], &second[1],
                                                   &second[2], &second[3], &second[4], &second[5],
                                                   &second[6], &second[7], &second[8]));
    for (int axis = 0; axis < 3; ++axis) {
        // Results come as uu, uv, vv with three axes each. The first is the u derivative
        // differenced in u, the mixed one the u derivative differenced in v, and the last the v
        // derivative differenced in v.
        EXPECT_NEAR(second[axis], (uPlus[axis] - uMinus[axis]) / (2 * h), 1e-4) << "uu " << axis;
        EXPECT_NEAR(second[3 + axis], (vPlus[axis] - vMinus[axis]) / (2 * h), 1e-4) << "uv " << axis;
        EXPECT_NEAR(second[6 + axis], (vPlus[3 + axis] - vMinus[3 + axis]) / (2 * h), 1e-4)
            << "vv " << axis;
    }
    // The homogeneous ones differentiate the weighted coordinates and w.
    double hPlus[8], hMinus[8], homogeneous[12];
    ASSERT_TRUE(km_nurbsSurface_getDerivative(surface, u + h, v, &hPlus[0], &hPlus[1], &hPlus[2],
                                              &hPlus[3], &hPlus[4], &hPlus[5], &hPlus[6],
                                              &hPlus[7]));
    ASSERT_TRUE(km_nurbsSurface_getDerivative(surface, u - h, v, &hMinus[0], &hMinus[1],
                                              &hMinus[2], &hMinus[3], &hMinus[4], &hMinus[5],
                                              &hMinus[6], &hMinus[7]));
    ASSERT_TRUE(km_nurbsSurface_get2ndDerivative(
        surface, u, v, &homogeneous[0], &homogeneous[1], &homogeneous[2], &homogeneous[3],
        &homogeneous[4], &homogeneous[5], &homogeneous[6], &homogeneous[7], &homogeneous[8],
        &homogeneous[9], &homogeneous[10], &homogeneous[11]));
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(homogeneous[c], (hPlus[c] - hMinus[c]) / (2 * h), 1e-4) << "uu " << c;
        // Here the mixed derivative is formed the other way round, as the v derivative differenced
        // in u. The order of differentiation makes no difference inside a knot span, so the same
        // value is expected.
        EXPECT_NEAR(homogeneous[4 + c], (hPlus[4 + c] - hMinus[4 + c]) / (2 * h), 1e-4)
            << "uv " << c;
    }
    km_object_decrementRefCount(surface);
}

TEST_F(ApiNurbsExportsTest, SurfaceBezierPartsAndDrawing) {
    km_handle surface = km_model_makeNurbsSurface();
    // In u, 7 = 2 x 3 + 1 points fit two cubic segments and 6 fit none; the 4 in v make one
    // segment. The 7 points give 11 knots and 11 - 6 = 5 parts.
    QxNurbsTestGrid wide(7, 4), short6(6, 4);
    EXPECT_TRUE(km_nurbsSurface_initBezier(surface, 3, 3, wide.xr.data(), wide.yr.data(),
                                           wide.zr.data(), 7, 4, 0, 0));
    EXPECT_FALSE(km_nurbsSurface_initBezier(surface, 3, 3, short6.xr.data(), short6.yr.data(),
                                            short6.zr.data(), 6, 4, 0, 0));
    EXPECT_EQ(km_nurbsSurface_getControlPointCount(surface, 0), 7) << "kept after the refusal";
    EXPECT_EQ(km_nurbsSurface_getPartCount(surface, 0), 5);
    ASSERT_TRUE(nurbsTestPatch(surface));
    ASSERT_EQ(km_nurbsSurface_getPartCount(surface, 0), 2);
    // Arguments are direction, part index and state. The figure keeps both directions in one list
    // with the u parts first, so v part 0 is entry 2 + 0 = 2, as read below.
    ASSERT_TRUE(km_nurbsSurface_selectPart(surface, 1, 0, 1));
    EXPECT_TRUE(km_nurbsSurface_isPartSelected(surface, 1, 0)) << "the first v part";
    EXPECT_FALSE(km_nurbsSurface_isPartSelected(surface, 0, 0));
    EXPECT_TRUE(nurbsTestFigure<QxNurbsSurfaceFigure>(surface)->isPartSelectedAt(2));
    EXPECT_FALSE(km_nurbsSurface_selectPart(surface, 0, 2, 1)) << "index = count";
    // The Bezier surface is restored because the knot checks at the end rely on its 11 knots.
    ASSERT_TRUE(km_nurbsSurface_initBezier(surface, 3, 3, wide.xr.data(), wide.yr.data(),
                                           wide.zr.data(), 7, 4, 0, 0));
    EXPECT_FALSE(km_nurbsSurface_selectPart(surface, 2, 0, 1)) << "direction 2";

    EXPECT_EQ(km_nurbsSurface_isClosed(surface, 5), 0);
    struct DrawCase {
        uint32_t type;
        bool accepted;
    } drawCases[] = {{0, true}, {3, true}, {6, true}, {7, false}};
    for (const DrawCase& c : drawCases) {
        EXPECT_EQ(km_nurbsSurface_setDrawType(surface, c.type) != 0, c.accepted) << c.type;
        if (c.accepted) {
            EXPECT_EQ(km_nurbsSurface_getDrawType(surface), static_cast<int>(c.type));
        }
    }
    // The draw type is read from three flags. They have 2 x 2 x 2 - 1 = 7 combinations with
    // something shown, matching types 0 to 6, and all off reads as -1.
    auto* figure = nurbsTestFigure<QxNurbsSurfaceFigure>(surface);
    figure->showSurface = figure->showControlPolygon = figure->showWireframe = false;
    EXPECT_EQ(km_nurbsSurface_getDrawType(surface), -1) << "no flag set";
    EXPECT_FALSE(km_nurbsSurface_setDrawPrecision(surface, 0));
    EXPECT_TRUE(km_nurbsSurface_setDrawPrecision(surface, 5));
    EXPECT_EQ(km_nurbsSurface_getDrawPrecision(surface), 5);
    double knot = 0;
    // The u knots are 0 four times, 1 three times and 2 four times. Index 5 follows a 1, so 0.5 is
    // too small.
    EXPECT_FALSE(km_nurbsSurface_setKnot(surface, 0, 5, 0.5)) << "below its predecessor";
    ASSERT_TRUE(km_nurbsSurface_getKnot(surface, 0, 4, &knot));
    EXPECT_EQ(knot, 1) << "integer knots of the joined patches";
    EXPECT_EQ(km_nurbsSurface_getKnotCount(surface, 0), 11);
    km_object_decrementRefCount(surface);
}

TEST_F(ApiNurbsExportsTest, TrimCurvesAppendAndCopy) {
    km_handle surface = km_model_makeNurbsSurface();
    ASSERT_TRUE(nurbsTestPatch(surface));
    km_handle space = km_model_makeNurbsCurve();
    km_handle plane = km_model_makeNurbsCurve();
    km_handle segment = km_model_makeLineSegment();
    ASSERT_TRUE(nurbsTestCubic(space));
    // The z values of 9 are markers that must not come back. The weight 2 at index 1 shows whether
    // u and v are returned as given, 0.8, or divided, 0.4.
    const double px[4] = {0.2, 0.8, 0.8, 0.2}, py[4] = {0.2, 0.2, 0.8, 0.8}, pz[4] = {9, 9, 9, 9};
    const double pw[4] = {1, 2, 1, 1};
    const double knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    ASSERT_TRUE(km_nurbsCurve_init(plane, 3, px, py, pz, pw, 4, knots, 0));

    // The second plane entry is a line segment. With count 2 the list is invalid, with count 1
    // just the valid first pair is used.
    km_handle spaces[2] = {space, space}, planes[2] = {plane, segment};
    // The first pair is good, yet it must not be added either: a call appends its whole list or
    // nothing.
    EXPECT_FALSE(km_nurbsSurface_setTrimCurves(surface, spaces, planes, 2)) << "a segment";
    EXPECT_EQ(km_nurbsSurface_getTrimCurveCount(surface), 0) << "nothing appended";
    ASSERT_TRUE(km_nurbsSurface_setTrimCurves(surface, spaces, planes, 1));
    EXPECT_EQ(km_nurbsSurface_getPartCount(surface, 0), 0) << "trimmed: no parts";
    EXPECT_FALSE(km_nurbsSurface_selectPart(surface, 0, 0, 1));
    ASSERT_TRUE(km_nurbsSurface_setTrimCurves(surface, spaces, planes, 1));
    ASSERT_EQ(km_nurbsSurface_getTrimCurveCount(surface), 2) << "appended";
    km_nurbsSurface_update(surface);

    km_handle outSpace[2] = {}, outPlane[2] = {};
    // The surface holds two pairs, so a capacity of 1 fails instead of returning the first pair.
    EXPECT_FALSE(km_nurbsSurface_getTrimCurves_n(surface, outSpace, outPlane, 1));
    EXPECT_EQ(outSpace[0], nullptr) << "a short capacity writes nothing";
    ASSERT_TRUE(km_nurbsSurface_getTrimCurves_n(surface, outSpace, outPlane, 2));
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(outSpace[i], nullptr);
        ASSERT_NE(outPlane[i], nullptr);
        // The returned curves are not registered in the document, and the test releases them
        // itself below.
        EXPECT_FALSE(km_object_isRegisteredInDB(outPlane[i]));
        EXPECT_EQ(km_nurbsCurve_getControlPointCount(outSpace[i]), 4);
        double x, y, z, w;
        ASSERT_TRUE(km_nurbsCurve_getControlPoint(outPlane[i], 1, &x, &y, &z, &w));
        EXPECT_EQ(x, 0.8) << "(u, v, 0, w) as given";
        EXPECT_EQ(z, 0) << "the plane curve's z is dropped";
        EXPECT_EQ(w, 2);
    }
    for (km_handle handle : {outSpace[0], outSpace[1], outPlane[0], outPlane[1]})
        km_object_decrementRefCount(handle);
    // A count of 0 with null arrays removes the trim curves instead of appending none, and the
    // surface has its two u parts again.
    ASSERT_TRUE(km_nurbsSurface_setTrimCurves(surface, nullptr, nullptr, 0));
    EXPECT_EQ(km_nurbsSurface_getTrimCurveCount(surface), 0);
    EXPECT_EQ(km_nurbsSurface_getPartCount(surface, 0), 2);
    for (km_handle handle : {surface, space, plane, segment})
        km_object_decrementRefCount(handle);
}

// An extension of C11 giving every export of these families hostile
// arguments: nothing succeeds, and the run is sanitizer-clean.
TEST(ApiNurbsMetaHostileExtensionTest, EveryBadCallFails) {
    ApiTestDocument fixture;
    // The log is set up before the extension runs, because its lines are the way the extension
    // reports its result.
    ApiExtensionLog log(fixture.folder.file("nurbsmeta-log.txt"));
    QxExtensionList list;
    // The shared library must already stand in the directory the build passes as
    // KM_TEST_EXTENSION_DIR.
    ASSERT_TRUE(list.registerExtension(std::string(KM_TEST_EXTENSION_DIR) + "/nurbsmeta_hostile.so"));
    ASSERT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);
    // Comparing the whole list also rules out extra lines, and a run that ended before reporting
    // would leave the list empty.
    EXPECT_EQ(log.lines(), std::vector<std::string>{"nurbsmeta successes 0"});
    // The extension makes figures of its own for its calls, so an empty handle table shows that it
    // gave back each reference.
    EXPECT_EQ(fixture.context->handles().size(), 0u) << "it released what it made";
    EXPECT_TRUE(fixture.document.getFigureList().empty());
}

} // namespace
