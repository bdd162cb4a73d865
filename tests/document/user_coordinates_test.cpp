// User coordinate systems, their conversions, and stored eye positions.

#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// The axes fill columns 0 to 2 and the origin column 3. The bottom row keeps its identity values,
// so the matrix stays affine.
Qx3DTMatrix frame(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z, const Qx3DPoint& o) {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    const Qx3DPoint columns[4] = {x, y, z, o};
    for (int c = 0; c < 4; ++c) {
        m(0, c) = columns[c].x;
        m(1, c) = columns[c].y;
        m(2, c) = columns[c].z;
    }
    return m;
}

using document_test::expectPoint;

} // namespace

TEST(UserCoordinateSystem, ShiftedSystemConvertsPointsAndCleansTinyValues) {
    const QxUserCoordinateSystem shifted(u"S", frame({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {10, 0, 0}));
    Qx3DPoint p(10, 0, 0);
    QxUcs::worldToUcs(&shifted, p);
    expectPoint(p, 0, 0, 0);
    QxUcs::ucsToWorld(&shifted, p);
    expectPoint(p, 10, 0, 0);
    Qx3DPoint tiny(10 + 3e-7, 5, 0);
    QxUcs::worldToUcs(&shifted, tiny);
    EXPECT_EQ(tiny.x, 0.0) << "a component below 1e-6 becomes 0";
    EXPECT_EQ(tiny.y, 5.0);
}

TEST(UserCoordinateSystem, TurnedSystemConvertsVectorsAndAngles) {
    const QxUserCoordinateSystem turned(u"T", frame({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}));
    Qx3DPoint v(1, 0, 0);
    QxUcs::worldToUcsVector(&turned, v);
    // World x has no part along the system's x axis (0, 1, 0) and -1 along its y axis (-1, 0, 0),
    // which gives (0, -1, 0).
    expectPoint(v, 0, -1, 0);
    QxUcs::ucsToWorldVector(&turned, v);
    expectPoint(v, 1, 0, 0);

    double own[3];
    QxUcs::getUcsAngles(&turned, own);
    EXPECT_NEAR(own[2], std::numbers::pi / 2, 1e-12);
    // An orientation aligned with the system reads as no rotation inside it.
    double angles[3] = {0, 0, std::numbers::pi / 2};
    QxUcs::worldToUcsAngles(&turned, angles);
    // The comparison is exact, so the conversion may not leave rounding residue such as 1e-17.
    EXPECT_EQ(angles[0], 0.0);
    EXPECT_EQ(angles[1], 0.0);
    EXPECT_EQ(angles[2], 0.0);
    QxUcs::ucsToWorldAngles(&turned, angles);
    EXPECT_NEAR(angles[2], std::numbers::pi / 2, 1e-12);
    // A rotation about z is the same operator in a system turned about z.
    double rotation[3] = {0, 0, 0.3};
    // A rotation is re-expressed in the system's axes and does not lose the system's own turn.
    // Converted as an orientation, 0.3 would become 0.3 - pi/2.
    QxUcs::worldToUcsRotation(&turned, rotation);
    EXPECT_NEAR(rotation[2], 0.3, 1e-12);
}

TEST(UserCoordinateSystem, WorldReturnsEveryInputUnchanged) {
    Qx3DPoint p(3e-7, 1, 2);
    QxUcs::worldToUcs(nullptr, p);
    QxUcs::ucsToWorldVector(nullptr, p);
    // A null system stands for the world and skips the clean-up of tiny values, so 3e-7 survives
    // here although a real system would make it 0.
    EXPECT_EQ(p.x, 3e-7);
    double angles[3] = {3e-7, 0.1, 0.2};
    QxUcs::worldToUcsAngles(nullptr, angles);
    EXPECT_EQ(angles[0], 3e-7);
    QxUcs::getUcsAngles(nullptr, angles);
    // Asking for the world's own angles overwrites the array with zeros; the 0.1 from above is
    // gone.
    EXPECT_EQ(angles[1], 0.0);

    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    const QxUserCoordinateSystem world(u"World", identity);
    Qx3DPoint o, x, y, z;
    world.getCoordinateSystem(o, x, y, z);
    expectPoint(o, 0, 0, 0);
    expectPoint(x, 1, 0, 0);
    expectPoint(y, 0, 1, 0);
    expectPoint(z, 0, 0, 1);
    expectPoint(world.drawingPlane[2], 0, 1, 0);
}

TEST(UserCoordinateSystem, SingularMatricesAndParallelAxesAreRefused) {
    // Two equal columns and a zero column make the determinant 0, so there is no inverse. The
    // point then stays as it is, without even the origin (5, 5, 5) being subtracted.
    const QxUserCoordinateSystem flat(u"F", frame({1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {5, 5, 5}));
    Qx3DPoint p(1, 2, 3);
    QxUcs::worldToUcs(&flat, p);
    expectPoint(p, 1, 2, 3);

    QxUserCoordinateSystem ucs(u"U", frame({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}));
    // The first call gives parallel x and y directions, the second an x direction of zero length.
    // Neither pair spans a plane, so no z axis can be formed.
    EXPECT_FALSE(ucs.setCoordinateSystem({1, 0, 0}, {0, 0, 0}, {2, 0, 0}));
    EXPECT_FALSE(ucs.setCoordinateSystem({0, 0, 0}, {0, 0, 0}, {0, 1, 0}));
    ASSERT_TRUE(ucs.setCoordinateSystem({2, 0, 0}, {1, 1, 1}, {0, 3, 0}));
    Qx3DPoint o, x, y, z;
    ucs.getCoordinateSystem(o, x, y, z);
    expectPoint(o, 1, 1, 1);
    // The axes come back as points one unit from the origin, not as directions: y is (1, 1, 1) +
    // (0, 1, 0), although a length of 3 was passed.
    expectPoint(y, 1, 2, 1); // the directions are normalised
    expectPoint(z, 1, 1, 2);
    expectPoint(ucs.drawingPlane[1], 2, 1, 1);
}

TEST(Viewpoint, CameraRoundTripThroughTheViewBox) {
    QxCamera camera;
    camera.perspective = true;
    camera.setPerspectiveAngle(30);
    camera.setViewRangeBySphere({1, 2, 3}, std::sqrt(3.0), true);
    camera.viewAngle1 = 10;
    QxViewpoint eye(u"視点1");
    eye.setFromCamera(camera);
    // A sphere of radius sqrt(3) encloses a cube with half-edge 1, since its half-diagonal is
    // sqrt(1 + 1 + 1). Around (1, 2, 3) that gives x 0 to 2, y 1 to 3 and z 2 to 4, stored with
    // the maximum first for each axis.
    const double expected[6] = {2, 0, 3, 1, 4, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(eye.box[i], expected[i], 1e-12) << i;
    EXPECT_NEAR(eye.perspectiveAngle, 30, 1e-9);

    QxCamera other;
    eye.applyToCamera(other);
    Qx3DPoint centre;
    double radius = 0;
    other.getViewRangeBySphere(centre, radius, true);
    expectPoint(centre, 1, 2, 3);
    // The radius is regained as half the diagonal of the stored box, so the round trip loses
    // nothing for a cube.
    EXPECT_NEAR(radius, std::sqrt(3.0), 1e-12);
    EXPECT_TRUE(other.perspective);
    EXPECT_EQ(other.viewAngle1, 10);

    // A parallel camera stores angle 0; applying it keeps the target's angle.
    QxCamera parallel;
    QxViewpoint flat(u"平行");
    flat.setFromCamera(parallel);
    EXPECT_EQ(flat.perspectiveAngle, 0.0);
    const double before = other.perspectiveAngle;
    other.perspective = true;
    // The stored 0 marks a parallel view. It turns perspective off but is not copied as an angle,
    // so the camera's own angle is still there if perspective is turned on again.
    flat.applyToCamera(other);
    EXPECT_FALSE(other.perspective);
    EXPECT_EQ(other.perspectiveAngle, before);
}

TEST(Viewpoint, AssignKeepsTheTargetsCoordinateSystemAndCopiesExtraData) {
    QxViewpoint source(u"A");
    source.coordinateSystem = 3;
    source.openWithDocument = true;
    source.extraData = std::make_unique<QxExtraDataStore>();
    source.extraData->set(u"k", "v", 1);
    QxViewpoint target(u"B");
    target.coordinateSystem = 1;
    target.assign(source);
    EXPECT_EQ(target.name, u"A");
    EXPECT_TRUE(target.openWithDocument);
    EXPECT_EQ(target.coordinateSystem, 1);
    ASSERT_TRUE(target.extraData);
    // The target gets a store of its own, so later changes to one viewpoint's extra data do not
    // reach the other.
    EXPECT_NE(target.extraData.get(), source.extraData.get());
    EXPECT_EQ(target.extraData->getSize(u"k"), 1);
    const QxViewpoint copy(source);
    // Unlike assign, the copy constructor does take over the coordinate system.
    EXPECT_EQ(copy.coordinateSystem, 3);
}
