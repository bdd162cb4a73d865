// The metaFigure, metaWarp and metaball kind families: the made defaults,
// the field bracket, warps copied and their borrowing handles, the value
// checks of each kind and figures of other kinds left alone.

#include "api/QxApiContext.h"
#include "api/public/km_api.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "figures/metafield/QxMetaElement.h"
#include "metaball/QxMetaFigure.h"
#include "metaball/QxMetaWarp.h"
#include "metaball/QxMetaballDocument.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Compared with EXPECT_EQ, so the getter has to return exactly this double. The eight made kinds
// share it while weight and softness are both 1.
constexpr double metaballTestRatio = 0.454202018947407;

// The tests act through the extension interface and then look at the C++ figure behind a handle
// for state they check there, such as whether it is in the field.
class ApiMetaballExportsTest : public ::testing::Test {
protected:
    ApiTestDocument fixture;

    // Looks the handle's bits up in the context's table, asking for the figure kind, which is what
    // makes the static_cast valid. The result is null for an unknown handle and for a figure that
    // is not a metaball, so callers that dereference it directly must pass a live metaball handle.
    QxMetaFigure* metaballTestFigure(km_handle value) const {
        auto* handle = static_cast<QxFigureHandle*>(fixture.context->findHandle(
            static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(value)), KM_KIND_FIGURE));
        return handle != nullptr ? dynamic_cast<QxMetaFigure*>(handle->figure) : nullptr;
    }
};

using QxMetaballMake = km_handle (*)();

// Runs one set of checks over a table of make functions and their expected type numbers. Adding
// the figure to the model is the moment it enters the field.
TEST_F(ApiMetaballExportsTest, MadeKindsStartOutsideTheField) {
    struct Case {
        const char* name;
        QxMetaballMake make;
        int type;
    } cases[] = {{"ball", km_model_makeMetaBall, 6},         {"ellipsoid", km_model_makeMetaEllipsoid, 7},
                 {"segment", km_model_makeMetaLine, 8},      {"box", km_model_makeMetaBox, 10},
                 {"torus", km_model_makeMetaTorus, 11},      {"cylinder", km_model_makeMetaCylinder, 14},
                 {"pyramid", km_model_makeMetaPyramid, 18},  {"cone", km_model_makeMetaCone, 19}};
    for (const Case& c : cases) {
        km_handle figure = c.make();
        ASSERT_NE(figure, nullptr) << c.name;
        EXPECT_EQ(km_figure_getType(figure), c.type) << c.name;
        EXPECT_TRUE(km_figure_isMetaFigure(figure)) << c.name;
        EXPECT_EQ(km_metaFigure_getWeight(figure), 1) << c.name;
        EXPECT_EQ(km_metaFigure_getSoftness(figure), 1) << c.name;
        EXPECT_EQ(km_metaFigure_getRatioToSurface(figure), metaballTestRatio) << c.name;
        EXPECT_EQ(km_metaFigure_getWarp(figure), nullptr) << c.name << ": no warp";
        EXPECT_FALSE(metaballTestFigure(figure)->isInField()) << c.name;
        ASSERT_TRUE(km_model_addFigure(figure)) << c.name;
        EXPECT_TRUE(metaballTestFigure(figure)->isInField()) << c.name << ": joins when added";
        // Releasing the handle does not remove the added figure, as the check after the loop
        // shows: the document still has metaball elements when the loop's handles are gone.
        km_object_decrementRefCount(figure);
    }
    EXPECT_TRUE(fixture.document.hasMetaElements());
    // A point has no ratio, and the getter answers 0 for it instead of failing.
    km_handle point = km_model_makePoint();
    EXPECT_EQ(km_metaFigure_getRatioToSurface(point), 0);
    km_object_decrementRefCount(point);
}

TEST_F(ApiMetaballExportsTest, MadeShapeDefaults) {
    km_handle ball = km_model_makeMetaBall(), ellipsoid = km_model_makeMetaEllipsoid();
    km_handle box = km_model_makeMetaBox(), cylinder = km_model_makeMetaCylinder();
    km_handle segment = km_model_makeMetaLine(), pyramid = km_model_makeMetaPyramid();
    EXPECT_EQ(km_metaBall_getRadius(ball), 1);
    int32_t ex = 0, ey = 0, ez = 0;
    km_metaEllipsoid_getRoundParam(ellipsoid, &ex, &ey, &ez);
    EXPECT_EQ(ex, 2) << "exponents 1 raised to the element's minimum";
    EXPECT_EQ(km_metaBox_getCorner(box), 0.5);
    // Both start at 0, so a getter that wrote nothing would fail the check.
    km_bool bottom = 0, top = 0;
    km_metaCylinder_getCap(cylinder, &bottom, &top);
    EXPECT_TRUE(bottom && top);
    double start = 0, end = 0;
    km_metaLine_getRadius(segment, &start, &end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(km_metaPyramid_getBottomHeight(pyramid), 1);
    for (km_handle handle : {ball, ellipsoid, box, cylinder, segment, pyramid})
        km_object_decrementRefCount(handle);
}

// Softness is checked against a range and refused outside it, while weight takes any value tried
// here, even a negative one.
TEST_F(ApiMetaballExportsTest, SoftnessAndWeight) {
    km_handle ellipsoid = km_model_makeMetaEllipsoid();
    km_handle ball = km_model_makeMetaBall();
    km_handle cylinder = km_model_makeMetaCylinder();
    // Despite its name this is a line segment, used as a figure that is not a metaball.
    km_handle mesh = km_model_makeLineSegment();
    // One value above the range and one below it; both must leave the default of 1 in place.
    EXPECT_FALSE(km_metaFigure_setSoftness(ellipsoid, 1.5));
    EXPECT_FALSE(km_metaFigure_setSoftness(ellipsoid, -0.1));
    EXPECT_EQ(km_metaFigure_getSoftness(ellipsoid), 1) << "unchanged";
    ASSERT_TRUE(km_metaFigure_setSoftness(ellipsoid, 0.3));
    // The cast relies on the handle coming from km_model_makeMetaEllipsoid. Reading the element
    // itself shows that the setter reached it and updated the stored complement as well, 1 - 0.3 =
    // 0.7; the tolerance allows for rounding in that subtraction.
    const auto* element =
        static_cast<QxMetaEllipsoidFigure*>(metaballTestFigure(ellipsoid))->getElement();
    EXPECT_EQ(element->getSoftness(), 0.3);
    EXPECT_NEAR(element->getSoftnessComplement(), 0.7, 1e-15) << "the complement beside it";
    ASSERT_TRUE(km_metaFigure_setSoftness(ball, 0.3));
    EXPECT_EQ(km_metaFigure_getSoftness(ball), 0.3);
    ASSERT_TRUE(km_metaFigure_setSoftness(cylinder, 0.3));
    EXPECT_EQ(km_metaFigure_getSoftness(cylinder), 0.3);
    EXPECT_TRUE(km_metaFigure_setSoftness(mesh, 0.5)) << "another type: true, unchanged";
    // Null is told apart from a figure of another type: false here, true in the call before.
    EXPECT_FALSE(km_metaFigure_setSoftness(nullptr, 0.5));

    km_metaFigure_setWeight(ball, -2.5);
    EXPECT_EQ(km_metaFigure_getWeight(ball), -2.5) << "no range check";
    ASSERT_TRUE(km_model_addFigure(ball));
    // Cleared after the add, so that the flag seen below can come only from the weight change.
    fixture.document.clearSceneChanged();
    km_metaFigure_setWeight(ball, 2);
    EXPECT_TRUE(fixture.document.isSceneChanged());
    EXPECT_TRUE(metaballTestFigure(ball)->isInField()) << "back in the field";
    for (km_handle handle : {ellipsoid, ball, cylinder, mesh})
        km_object_decrementRefCount(handle);
}

// Follows three warps: the one the extension made, the copy the figure keeps, and the second copy
// that replaces it. A handle from km_metaFigure_getWarp refers to the figure's copy and stops
// working when that copy goes.
TEST_F(ApiMetaballExportsTest, WarpIsCopiedSizedAndItsHandleDies) {
    km_handle box = km_model_makeMetaBox();
    // Three different widths, so that a swapped axis would show in the size check further down.
    ASSERT_TRUE(km_metaBox_setWidth(box, 2, 4, 6));
    ASSERT_TRUE(km_model_addFigure(box));
    km_handle warp = km_metaFigure_makeWarp();
    ASSERT_NE(warp, nullptr);
    EXPECT_FALSE(km_object_isRegisteredInDB(warp));
    double x = 0, y = 0, z = 0;
    km_metaWarp_getExpand(warp, &x, &y, &z);
    EXPECT_EQ(x, 1) << "a new warp expands by 1";
    km_metaWarp_setTwist(warp, 30, 0, 0);
    km_metaWarp_setMove(warp, 0.1, 0.2, 0.3);
    // The figure takes a copy here, which is why the extension's own handle can be released on the
    // next line.
    km_metaFigure_setWarp(box, warp);
    km_object_decrementRefCount(warp);

    km_handle own = km_metaFigure_getWarp(box);
    ASSERT_NE(own, nullptr) << "the figure's copy outlives the released handle";
    EXPECT_TRUE(km_object_isRegisteredInDB(own));
    km_metaWarp_getTwist(own, &x, &y, &z);
    EXPECT_EQ(x, 30);
    km_metaWarp_getMove(own, &x, &y, &z);
    // 0.2 has no exact binary form, and its float value widened to double is about 0.200000003,
    // which is not equal to the double 0.2. The expected value therefore takes the same way
    // through float.
    EXPECT_EQ(y, static_cast<double>(0.2f)) << "kept as floats";
    const QxMetaWarp* figureWarp = metaballTestFigure(box)->getWarp();
    ASSERT_NE(figureWarp, nullptr);
    // Sized to the figure's own box, the box's widths.
    EXPECT_EQ(figureWarp->size[0], 2);
    EXPECT_EQ(figureWarp->size[1], 4);
    EXPECT_EQ(figureWarp->size[2], 6);

    // A second warp replaces the first: the borrowing handle dies with it.
    km_handle second = km_metaFigure_makeWarp();
    km_metaFigure_setWarp(box, second);
    // The warp behind this handle has been replaced, so the set must do nothing; the twist of 99
    // must not show up in the new warp, which reads 0 below.
    km_metaWarp_setTwist(own, 99, 0, 0);
    // A failing getter leaves its outputs alone, so x keeps the marker -1.
    x = -1;
    km_metaWarp_getTwist(own, &x, &y, &z);
    EXPECT_EQ(x, -1) << "the replaced warp's handle fails";
    // The old handle does not move over to the new warp; a new one has to be fetched after each
    // km_metaFigure_setWarp.
    km_handle fresh = km_metaFigure_getWarp(box);
    km_metaWarp_getTwist(fresh, &x, &y, &z);
    EXPECT_EQ(x, 0) << "the second warp's values";

    // Erasing the figure (no command: deleted at once) kills the handle too.
    ASSERT_TRUE(km_model_eraseFigure(0));
    x = -1;
    km_metaWarp_getTwist(fresh, &x, &y, &z);
    EXPECT_EQ(x, -1);
    // This handle owns the warp it was made with, so it still works after the figure and the
    // figure's copy are gone.
    km_metaWarp_getTwist(second, &x, &y, &z);
    EXPECT_EQ(x, 0) << "the extension's own warp stays";
    // Handles whose object has died are still released by their holder, here own, fresh and box.
    for (km_handle handle : {own, second, fresh, box})
        km_object_decrementRefCount(handle);
}

// While locked, a figure stays out of the field and its setters leave the scene flag alone, so
// several values can change before the one unlock that puts it back. Unlock joins the field only
// for a figure that the model holds at that moment.
TEST_F(ApiMetaballExportsTest, LockKeepsTheElementOutUntilUnlock) {
    km_handle cone = km_model_makeMetaCone();
    ASSERT_TRUE(km_model_addFigure(cone));
    // This pointer is used to the end of the test, even after the erasure. That works because the
    // figure is erased inside an undo command, whose record keeps it; an erasure without a command
    // would delete it.
    QxMetaFigure* figure = metaballTestFigure(cone);
    km_metaFigure_lockSurfaceCalculation(cone);
    EXPECT_FALSE(figure->isInField());
    // Cleared after the lock, so the check below speaks for the three setters alone.
    fixture.document.clearSceneChanged();
    EXPECT_TRUE(km_metaCone_setRadius(cone, 2));
    EXPECT_TRUE(km_metaCone_setHeight(cone, 3));
    km_metaCone_setAngle(cone, 0, 90, 0);
    EXPECT_FALSE(figure->isInField()) << "still out between lock and unlock";
    EXPECT_FALSE(fixture.document.isSceneChanged()) << "setters on a locked figure";
    // The values set under the lock are in force once the element is back: radius 2, height 3 and
    // an angle of 90 about y.
    km_metaFigure_unlockSurfaceCalculation(cone);
    EXPECT_TRUE(figure->isInField());
    EXPECT_EQ(km_metaCone_getRadius(cone), 2);
    EXPECT_EQ(km_metaCone_getHeight(cone), 3);
    double ax, ay, az;
    km_metaCone_getAngle(cone, &ax, &ay, &az);
    EXPECT_EQ(ay, 90);
    km_metaFigure_unlockSurfaceCalculation(cone);
    EXPECT_TRUE(figure->isInField()) << "unlock in the field keeps it there";

    // A figure the model does not hold never joins the field.
    km_handle loose = km_model_makeMetaBall();
    km_metaFigure_unlockSurfaceCalculation(loose);
    EXPECT_FALSE(metaballTestFigure(loose)->isInField());
    km_object_decrementRefCount(loose);

    // Nor does one erased into an undo step; undoing the erasure brings it back.
    ASSERT_TRUE(km_model_beginUndoCommand(u"削除"));
    ASSERT_TRUE(km_model_eraseFigure(0));
    // The figure still exists in the open command but is no longer in the model, so this unlock
    // must not bring it into the field.
    km_metaFigure_unlockSurfaceCalculation(cone);
    EXPECT_FALSE(figure->isInField());
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_FALSE(fixture.document.hasMetaElements());
    // Position 0 lies before the erasure, so the figure returns to the model and to the field
    // without another unlock.
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_TRUE(figure->isInField());
    EXPECT_TRUE(fixture.document.hasMetaElements());
    km_object_decrementRefCount(cone);
}

// Editing a warp through its handle does not reach the element by itself; the new values take
// effect when the figure is unlocked, even though it was not locked before.
TEST_F(ApiMetaballExportsTest, UnlockReattachesAnEditedWarp) {
    km_handle box = km_model_makeMetaBox();
    ASSERT_TRUE(km_model_addFigure(box));
    km_handle made = km_metaFigure_makeWarp();
    km_metaFigure_setWarp(box, made);
    km_handle own = km_metaFigure_getWarp(box);
    ASSERT_NE(own, nullptr);
    // The width is read through this one pointer before and after the unlock, so the test depends
    // on the figure keeping the same element object.
    const QxMetaElement* element = metaballTestFigure(box)->getMetaElement();
    // The extent of the field along x. The bounds come back with the three maxima before the three
    // minima.
    auto width = [&] {
        double maxX, maxY, maxZ, minX, minY, minZ;
        element->getFieldBounds(maxX, maxY, maxZ, minX, minY, minZ);
        return maxX - minX;
    };
    const double before = width();
    km_metaWarp_setExpand(own, 3, 3, 3);
    EXPECT_EQ(width(), before) << "the warp's setters leave the element alone";
    km_metaFigure_unlockSurfaceCalculation(box);
    // The expansion goes from 1 to 3, and the check asks only for more than double the width,
    // leaving room for the part of the bounds that need not grow in proportion.
    EXPECT_GT(width(), 2 * before) << "unlock lets the element follow its warp";
    EXPECT_TRUE(metaballTestFigure(box)->isInField());
    double x = 0, y = 0, z = 0;
    km_metaWarp_getExpand(own, &x, &y, &z);
    EXPECT_EQ(x, 3) << "the same warp, still the figure's";
    for (km_handle handle : {made, own, box})
        km_object_decrementRefCount(handle);
}

// Setters treat odd input in three ways: refuse it, accept it but pull it into range, or store it
// as it is. Which of these applies differs by kind and by value, so each is pinned here.
TEST_F(ApiMetaballExportsTest, KindValueChecks) {
    km_handle ball = km_model_makeMetaBall(), ellipsoid = km_model_makeMetaEllipsoid();
    km_handle torus = km_model_makeMetaTorus(), box = km_model_makeMetaBox();
    km_handle cone = km_model_makeMetaCone(), pyramid = km_model_makeMetaPyramid();
    km_handle cylinder = km_model_makeMetaCylinder(), segment = km_model_makeMetaLine();

    // A tiny positive radius is accepted and raised to the minimum, while 0 is refused outright.
    ASSERT_TRUE(km_metaBall_setRadius(ball, 1e-6));
    EXPECT_EQ(km_metaBall_getRadius(ball), 5e-05) << "the element's minimum";
    EXPECT_FALSE(km_metaBall_setRadius(ball, 0));

    // The rows run in order on one ellipsoid. The first is refused because of its 0, so the made
    // exponents 2, 2, 2 remain. In the second, 1 is raised to 2 and 13 lowered to 12, while 4
    // stays. In the third, -1 becomes 12.
    struct RoundCase {
        int32_t x, y, z;
        bool accepted;
        int32_t rx, ry, rz;
    } roundCases[] = {{0, 3, 3, false, 2, 2, 2}, {1, 13, 4, true, 2, 12, 4}, {-1, 3, 5, true, 12, 3, 5}};
    for (const RoundCase& c : roundCases) {
        EXPECT_EQ(km_metaEllipsoid_setRoundParam(ellipsoid, c.x, c.y, c.z) != 0, c.accepted);
        int32_t x = 0, y = 0, z = 0;
        km_metaEllipsoid_getRoundParam(ellipsoid, &x, &y, &z);
        EXPECT_EQ(x, c.rx) << c.x;
        EXPECT_EQ(y, c.ry) << c.y;
        EXPECT_EQ(z, c.rz) << c.z;
    }
    km_metaEllipsoid_setAngle(ellipsoid, 90, 0, 0);
    double ax = 0, ay = 0, az = 0;
    km_metaEllipsoid_getAngle(ellipsoid, &ax, &ay, &az);
    EXPECT_EQ(ax, 90);
    // One zero among the three radii is enough to refuse the call.
    EXPECT_FALSE(km_metaEllipsoid_setRadius(ellipsoid, 1, 0, 1));

    ASSERT_TRUE(km_metaTorus_setRadius(torus, 3, 1)) << "inner above outer is allowed";
    double inner = 0, outer = 0;
    km_metaTorus_getRadius(torus, &inner, &outer);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(outer, 1);

    EXPECT_TRUE(km_metaBox_setCorner(box, -1)) << "the box's corner is not checked";
    EXPECT_EQ(km_metaBox_getCorner(box), -1);
    EXPECT_FALSE(km_metaCone_setCorner(cone, -1));
    EXPECT_FALSE(km_metaPyramid_setCorner(pyramid, -1));
    // The cylinder refuses a corner of 0 too, whereas the box above even stores -1.
    EXPECT_FALSE(km_metaCylinder_setCorner(cylinder, 0));
    EXPECT_TRUE(km_metaPyramid_setBottomWidth(pyramid, 3));
    EXPECT_EQ(km_metaPyramid_getBottomWidth(pyramid), 3);
    EXPECT_EQ(km_metaPyramid_getHeight(pyramid), 1) << "the other sizes kept";

    km_metaCylinder_setCap(cylinder, 1, 0);
    // Each variable starts at the opposite of what is expected, so both must have been written.
    km_bool bottom = 0, top = 1;
    km_metaCylinder_getCap(cylinder, &bottom, &top);
    EXPECT_EQ(bottom, 1);
    EXPECT_EQ(top, 0);

    // Vertex 1 exists and vertex 2 does not; the marker 42 shows that the refused index leaves the
    // outputs alone.
    double vx = 42, vy = 42, vz = 42;
    EXPECT_FALSE(km_metaLine_getVertex(segment, 2, &vx, &vy, &vz));
    EXPECT_EQ(vx, 42) << "nothing written";
    ASSERT_TRUE(km_metaLine_setVertex(segment, 1, 4, 0, 0));
    ASSERT_TRUE(km_metaLine_getVertex(segment, 1, &vx, &vy, &vz));
    EXPECT_EQ(vx, 4);
    // The valid start radius of 1 does not save the call; an end radius of 0 refuses it.
    EXPECT_FALSE(km_metaLine_setRadius(segment, 1, 0));

    // A kind family on a figure of another kind changes nothing.
    EXPECT_FALSE(km_metaBall_setRadius(box, 7));
    EXPECT_FALSE(km_metaCone_setRadius(cylinder, 7));
    EXPECT_EQ(km_metaCylinder_getRadius(cylinder), 1);
    // This setter's result is not looked at, so its lack of effect is read from the ball's centre,
    // which stays at 0 instead of moving to 5.
    km_metaTorus_setCenter(ball, 5, 5, 5);
    double cx = 0, cy = 0, cz = 0;
    km_metaBall_getCenter(ball, &cx, &cy, &cz);
    EXPECT_EQ(cx, 0);
    for (km_handle handle : {ball, ellipsoid, torus, box, cone, pyramid, cylinder, segment})
        km_object_decrementRefCount(handle);
}

// The backup has to be taken inside the command and before the setter, since it holds the state
// that undo returns to. Position 0 gives radius 1 and position 1 gives radius 3, and the undone
// ball must be in the field again.
TEST_F(ApiMetaballExportsTest, BackedUpChangeUndoes) {
    km_handle ball = km_model_makeMetaBall();
    ASSERT_TRUE(km_model_addFigure(ball));
    ASSERT_TRUE(km_model_beginUndoCommand(u"半径"));
    ASSERT_TRUE(km_figure_backupForCommand(ball));
    ASSERT_TRUE(km_metaBall_setRadius(ball, 3));
    ASSERT_TRUE(km_model_endUndoCommand());
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_metaBall_getRadius(ball), 1);
    EXPECT_TRUE(metaballTestFigure(ball)->isInField());
    ASSERT_TRUE(km_model_setCurrentCommandPos(1));
    EXPECT_EQ(km_metaBall_getRadius(ball), 3);
    km_object_decrementRefCount(ball);
}

// Warp functions are given null, two live figures, a released handle and a made-up value. None of
// them is a warp, so the calls must change nothing and read nothing.
TEST_F(ApiMetaballExportsTest, HostileWarpHandles) {
    km_handle ball = km_model_makeMetaBall();
    km_handle group = km_model_makeGroup();
    // Released at once but kept in the variable, to stand for a handle used after its release.
    km_handle released = km_metaFigure_makeWarp();
    km_object_decrementRefCount(released);
    km_handle forged = reinterpret_cast<km_handle>(static_cast<uintptr_t>(0x5555000000000003ull));
    for (km_handle bad : {static_cast<km_handle>(nullptr), ball, group, released, forged}) {
        double x = 42, y = 42, z = 42;
        // The getter must leave x at 42, and the setter after it has nothing to act on.
        km_metaWarp_getBend(bad, &x, &y, &z);
        km_metaWarp_setBend(bad, 1, 1, 1);
        EXPECT_EQ(x, 42);
        km_metaFigure_setWarp(ball, bad);
        EXPECT_EQ(km_metaFigure_getWarp(ball), nullptr);
        // The ball is a real metaball with a weight of its own, so it is left out; for the other
        // four the getter answers 0.
        if (bad != ball) {
            EXPECT_EQ(km_metaFigure_getWeight(bad), 0);
        }
    }
    km_handle warp = km_metaFigure_makeWarp();
    // Now the warp is real and the figure is the wrong kind. No result is checked; the calls just
    // have to return without harm.
    km_metaFigure_setWarp(group, warp);
    km_metaFigure_lockSurfaceCalculation(group);
    km_object_decrementRefCount(warp);
    km_object_decrementRefCount(group);
    km_object_decrementRefCount(ball);
}

} // namespace
