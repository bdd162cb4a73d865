// Eye positions taken from and applied to cameras, and user coordinate
// systems set from two axes.

#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using document_test::expectPoint;

// A camera whose orientation shifts by (10, 0, 0) and turns 90° about z.
QxCamera orientedCamera() {
    QxCamera camera;
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    // With the last column as the shift, these entries give x' = 10 − y and y' = x, while z keeps
    // its identity row. Exact 0 and ±1 are used instead of cos and sin, so the matrix carries no
    // rounding error into the comparisons.
    m(0, 0) = 0;
    m(0, 1) = -1;
    m(1, 0) = 1;
    m(1, 1) = 0;
    m(0, 3) = 10;
    // A fatal ASSERT needs a function returning void; this helper returns the camera, so the check
    // has to be the non-fatal kind.
    EXPECT_TRUE(camera.setOrientation(m));
    return camera;
}

} // namespace

// The view box is a world box: the gaze centre (in orientation coordinates)
// goes through the orientation, and applying maps it back.
// The range travels as one (maximum, minimum) pair per axis; the box the
// views fit to takes the three maxima first.
TEST(ViewpointCamera, ViewRangeInStoredOrderAndRegroupedAsABox) {
    struct Case {
        // In the second row the pairs (3, 1), (5, -2), (0, 0) become maxima 3, 5, 0 followed by
        // minima 1, -2, 0, so stored indices 0, 2, 4, 1, 3, 5 supply the box in that order.
        const char* name;
        std::array<double, 6> stored;
        std::array<double, 6> box;
    };
    const Case cases[] = {
        {"new eye position", {10, -10, 10, -10, 10, -10}, {10, 10, 10, -10, -10, -10}},
        {"pairs (3, 1), (5, -2), (0, 0)", {3, 1, 5, -2, 0, 0}, {3, 5, 0, 1, -2, 0}},
    };
    for (const Case& c : cases) {
        QxViewpoint eye;
        // A row starting with 10 leaves the eye as constructed and so checks the default range. A
        // further row whose first maximum is 10 would also skip the copy and be compared with the
        // defaults.
        if (c.stored[0] != 10) {
            std::copy(c.stored.begin(), c.stored.end(), eye.box);
        }
        std::array<double, 6> got{};
        eye.getViewRange(got[0], got[1], got[2], got[3], got[4], got[5]);
        EXPECT_EQ(got, c.stored) << c.name;
        EXPECT_EQ(eye.getViewBox(), c.box) << c.name;
    }
}

TEST(ViewpointCamera, BoxIsInWorldThroughTheCamerasOrientation) {
    QxCamera camera = orientedCamera();
    // A sphere of radius √3 gives a box reaching √3/√3 = 1 to either side of the centre, so the
    // turned centre (8, 1, 3) yields the pairs 9/7, 2/0 and 4/2 below.
    camera.setViewRangeBySphere({1, 2, 3}, std::sqrt(3.0), false);
    QxViewpoint eye(u"E");
    eye.setFromCamera(camera);
    // (1, 2, 3) turned about z is (-2, 1, 3), then shifted to (8, 1, 3).
    const double expected[6] = {9, 7, 2, 0, 4, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(eye.box[i], expected[i], 1e-12) << i;

    // The second camera needs the same orientation, because its inverse is what brings the box
    // centre (8, 1, 3) back to (1, 2, 3). The radius returns as half the box diagonal, √(1 + 1 +
    // 1).
    QxCamera other = orientedCamera();
    eye.applyToCamera(other);
    expectPoint(other.gazeCentre, 1, 2, 3);
    EXPECT_NEAR(other.viewRadius, std::sqrt(3.0), 1e-12);
}

TEST(ViewpointCamera, StateComesAcrossWithPanZeroAndDerivedSizesRecomputed) {
    QxCamera camera;
    camera.viewAngle1 = 10;
    camera.viewAngle2 = -20;
    camera.viewAngle3 = 170;
    camera.setZoomAndPan(2.5, 3, 4);
    camera.setViewRangeBySphere({0, 0, 0}, 6, true);
    QxViewpoint eye(u"E");
    eye.setFromCamera(camera);
    EXPECT_EQ(eye.expandRatio, 2.5);
    EXPECT_EQ(eye.panX, 0.0);
    EXPECT_EQ(eye.panY, 0.0);
    EXPECT_EQ(eye.viewAngle3, 170);

    QxCamera other;
    // The target starts with a pan of its own, so the zeros checked below show that applying
    // overwrites it.
    other.setZoomAndPan(1, 7, 8);
    eye.applyToCamera(other);
    EXPECT_EQ(other.viewAngle1, 10);
    EXPECT_EQ(other.viewAngle2, -20);
    EXPECT_EQ(other.viewAngle3, 170);
    EXPECT_EQ(other.expandRatio, 2.5);
    EXPECT_EQ(other.panX, 0.0);
    EXPECT_EQ(other.panY, 0.0);
    // The half size follows from the radius with a 1% margin, divided by the zoom: 6 × 1.01 / 2.5
    // = 2.424.
    EXPECT_NEAR(other.halfSize, 6 * 1.01 / 2.5, 1e-9);
}

// The stored angle is in degrees; applying clamps it to 1 … 80 degrees.
TEST(ViewpointCamera, PerspectiveAngleIsStoredInDegreesAndClampedWhenApplied) {
    QxCamera camera;
    camera.perspective = true;
    // The camera's setter takes degrees but its field holds radians, which is why the loop below
    // converts before comparing.
    camera.setPerspectiveAngle(45);
    QxViewpoint eye(u"P");
    eye.setFromCamera(camera);
    EXPECT_NEAR(eye.perspectiveAngle, 45, 1e-9);

    const struct {
        double stored;
        double applied;
    } cases[] = {{45, 45}, {120, 80}, {0.5, 1}};
    for (const auto& c : cases) {
        // Writing the field directly lets 120 and 0.5 reach applyToCamera, where the clamp is
        // tested.
        eye.perspectiveAngle = c.stored;
        QxCamera other;
        eye.applyToCamera(other);
        EXPECT_TRUE(other.perspective);
        EXPECT_NEAR(other.perspectiveAngle * 180 / 3.14159265358979323846, c.applied, 1e-9)
            << c.stored;
    }
}

namespace {

struct AxesCase {
    const char* what;
    Qx3DPoint x;
    Qx3DPoint y;
    bool accepted;
};

} // namespace

// Two directions are refused unless both are longer than 1e-12 and
// perpendicular within |x̂ · ŷ| ≤ 1e-9; a refusal changes nothing.
TEST(UcsSetCoordinateSystem, RefusesShortOrNonPerpendicularDirectionsAndChangesNothing) {
    // The rows sit on both sides of the two limits: 1e-13 is too short and 1e-11 long enough,
    // while a dot product of 1e-8 is too large and 1e-10 small enough.
    const AxesCase cases[] = {
        {"zero x", {0, 0, 0}, {0, 1, 0}, false},
        {"zero y", {1, 0, 0}, {0, 0, 0}, false},
        {"x shorter than 1e-12", {1e-13, 0, 0}, {0, 1, 0}, false},
        {"parallel", {1, 0, 0}, {-3, 0, 0}, false},
        {"45 degrees", {1, 0, 0}, {1, 1, 0}, false},
        {"dot 1e-8", {1, 0, 0}, {1e-8, 1, 0}, false},
        {"dot 1e-10", {1, 0, 0}, {1e-10, 1, 0}, true},
        {"tiny but usable", {1e-11, 0, 0}, {0, 0, 5e-11}, true},
        {"perpendicular, unnormalised", {0, 2, 0}, {0, 0, 7}, true},
    };
    for (const AxesCase& c : cases) {
        Qx3DTMatrix start;
        setIdentityMatrix(start);
        // The shift keeps the starting system away from identity, so a refusal that reset the
        // matrix would be noticed.
        start(1, 3) = 5;
        QxUserCoordinateSystem ucs(u"U", start);
        const Qx3DTMatrix before = ucs.systemToWorld();
        const auto planeBefore = ucs.drawingPlane;
        // The origin is the middle argument, between the two directions.
        const bool result = ucs.setCoordinateSystem(c.x, {1, 2, 3}, c.y);
        EXPECT_EQ(result, c.accepted) << c.what;
        if (c.accepted) {
            Qx3DPoint o, x, y, z;
            ucs.getCoordinateSystem(o, x, y, z);
            expectPoint(o, 1, 2, 3, 1e-9);
            // The axes come back as their tip points in world space, so the origin is subtracted
            // to get directions. The cross product below then confirms that x, y, z are
            // right-handed.
            const Qx3DPoint xAxis = x - o, yAxis = y - o, zAxis = z - o;
            EXPECT_NEAR(xAxis.length(), 1, 1e-9) << c.what;
            EXPECT_NEAR(yAxis.length(), 1, 1e-9) << c.what;
            EXPECT_NEAR(Qx3DPoint::dot(xAxis, yAxis), 0, 1e-12) << c.what;
            expectPoint(Qx3DPoint::cross(xAxis, yAxis), zAxis.x, zAxis.y, zAxis.z, 1e-12);
            // The inverse really inverts.
            Qx3DPoint back = Qx3DPoint(4, 5, 6).transformed(ucs.systemToWorld());
            back = back.transformed(ucs.worldToSystem());
            expectPoint(back, 4, 5, 6, 1e-9);
            expectPoint(ucs.drawingPlane[1], x.x, x.y, x.z, 1e-12);
        } else {
            // A refused call must leave the matrix bit for bit as it was, hence the exact
            // comparison.
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k)
                    EXPECT_EQ(ucs.systemToWorld()(r, k), before(r, k)) << c.what;
            for (int i = 0; i < 3; ++i)
                expectPoint(ucs.drawingPlane[i], planeBefore[i].x, planeBefore[i].y,
                            planeBefore[i].z);
        }
    }
}
