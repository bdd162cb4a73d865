// The eye-position and user-coordinate-system exports: the model's lists,
// making, adding and erasing (with and without an undo command), the two
// families over a recording view manager with a scripted main view, their
// extra data and backups, and every export's refusal of bad handles.

#include "api/public/km_api.h"
#include "document/QxUserCoordinateSystem.h"
#include "document/QxViewpoint.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "tests/api/api_test_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each test gets its own document, fake view manager and scripted view, joined in the constructor.
// The exports take no document argument, so the context built here is what connects the km_ calls
// to this fixture's document and views.
class ApiEyeUcsExportsTest : public ::testing::Test {
protected:
    ApiEyeUcsExportsTest() {
        views.interactionViews.push_back(&mainView);
        views.documentForViews = &fixture.document;
        fixture.document.setViewManager(&views);
        // The old context is dropped on its own line. With a plain assignment make_unique would
        // finish building the new context while the old one was still alive, and the old
        // destructor would run after the new constructor.
        fixture.context.reset();
        fixture.context = std::make_unique<QxApiContext>(fixture.document, &views, nullptr);
    }
    // Takes things down in the reverse order of the constructor. The context holds both the
    // document and the views, so it goes first. The document is then detached from the views,
    // because views is declared after fixture and is therefore destroyed before the document.
    ~ApiEyeUcsExportsTest() override {
        fixture.context.reset();
        fixture.document.setViewManager(nullptr);
    }
    CMy3DViewDoc& document() { return fixture.document; }

    // A made and added system; the returned handle is registered.
    km_handle addedEyeUcsSystem(const char16_t* name) {
        // The reference from the make call passes to the caller, who must release it with
        // km_object_decrementRefCount. If a command is open the add becomes part of it, otherwise
        // it happens without an undo step.
        km_handle system = km_model_makeUserCoordinateSystem();
        km_userCoordinateSystem_setName(system, name);
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        // After a failed add the caller still receives the handle.
        EXPECT_TRUE(km_model_addUserCoordinateSystem(system));
        return system;
    }

    // Declaration order is destruction order reversed: mainView goes first, then views, then the
    // document inside fixture. The destructor relies on this when it clears the pointer to the
    // views.
    ApiTestDocument fixture;
    FakeViewManager views;
    QxScriptedView mainView;
};

// Holds a point, a direction or three angles, whichever the getter fills in. The zero defaults
// mean that a getter which writes nothing yields 0, 0, 0 and not leftover memory.
struct EyeUcsPoint {
    double x = 0, y = 0, z = 0;
};

// A tolerance of 0 demands exact equality, which the tests use for values that must be stored or
// left unchanged. The text in what tells apart several calls within one test.
void expectEyeUcsNear(const EyeUcsPoint& got, double x, double y, double z, double tolerance,
                      const char* what) {
    EXPECT_NEAR(got.x, x, tolerance) << what;
    EXPECT_NEAR(got.y, y, tolerance) << what;
    EXPECT_NEAR(got.z, z, tolerance) << what;
}

// The length of the result carries meaning. The tests read a unit vector back from a parallel
// camera, but from a perspective one a vector as long as the way from the eye to its target.
EyeUcsPoint eyeUcsDirection(km_handle eye) {
    EyeUcsPoint p;
    km_eyePosition_getEyeDirection(eye, &p.x, &p.y, &p.z);
    return p;
}

// The x member is angle 0, the negated tilt, so it is also the one that must be 0 when a direction
// is set without roll.
EyeUcsPoint eyeUcsAngles(km_handle eye) {
    EyeUcsPoint p;
    km_eyePosition_getEyeDirectionByAngles(eye, &p.x, &p.y, &p.z);
    return p;
}

// ---- The model's lists ----

TEST_F(ApiEyeUcsExportsTest, EyePositionsAreMadeAddedAndErasedThroughTheModel) {
    EXPECT_EQ(km_model_getEyePositionCount(), 0);
    EXPECT_EQ(km_model_getEyePosition(0), nullptr);
    km_handle made = km_model_makeEyePosition();
    ASSERT_NE(made, nullptr);
    // Making an eye position gives the handle an object that is not in the model yet. The add
    // below registers that same object, so the handle stays usable across the change.
    EXPECT_FALSE(km_object_isRegisteredInDB(made));
    // The documented defaults of a new eye position.
    EXPECT_FALSE(km_eyePosition_isPerspective(made));
    EXPECT_EQ(km_eyePosition_getPerspectiveAngle(made), 20.0);
    EXPECT_EQ(km_eyePosition_getExpandRatio(made), 1.0);
    EXPECT_EQ(std::u16string(km_eyePosition_getName(made)), u"");
    EyeUcsPoint centre;
    double radius = 0;
    // This getter also switches a parallel eye position to perspective, so the defaults have to be
    // checked before it. The default range is a cube with half edges of 10, and its enclosing
    // sphere has the radius sqrt(100 + 100 + 100), about 17.32.
    km_eyePosition_getViewRangeBySphere(made, &centre.x, &centre.y, &centre.z, &radius);
    EXPECT_NEAR(radius, std::sqrt(300.0), 1e-9) << "the -10..10 cube";

    ASSERT_TRUE(km_model_beginUndoCommand(u"視点"));
    ASSERT_TRUE(km_model_addEyePosition(made));
    // The second add is tried while the command is still open, and the count of 1 further down
    // shows that the refusal left no second entry in the list.
    EXPECT_FALSE(km_model_addEyePosition(made)) << "handed over once";
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_TRUE(km_object_isRegisteredInDB(made));
    EXPECT_EQ(km_model_getEyePositionCount(), 1);
    EXPECT_TRUE(views.called("refreshEyePositionList"));
    km_handle got = km_model_getEyePosition(0);
    EXPECT_TRUE(km_object_areSameObjects(made, got));
    EXPECT_FALSE(km_model_addEyePosition(got)) << "a getter's handle is registered";

    // A command position counts the steps in effect: 0 is the state before the first command and 1
    // the state after it. Moving from 1 to 0 undoes the add, and moving back redoes it.
    km_model_setCurrentCommandPos(0);
    EXPECT_EQ(km_model_getEyePositionCount(), 0) << "undo takes it out";
    km_model_setCurrentCommandPos(1);
    EXPECT_EQ(km_model_getEyePositionCount(), 1);

    // Erasing in a command keeps it in the record; outside one deletes it.
    EXPECT_FALSE(km_model_eraseEyePosition(1));
    // With one eye position in the list, index 1 is just past the end and 0xFFFFFFFF is the
    // largest unsigned index, the value a caller gets by passing -1.
    EXPECT_FALSE(km_model_eraseEyePosition(0xFFFFFFFFu));
    ASSERT_TRUE(km_model_beginUndoCommand(u"消去"));
    ASSERT_TRUE(km_model_eraseEyePosition(0));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getEyePositionCount(), 0);
    // The erase is the second step, so the position after it is 2. Going to 1 undoes the erase
    // alone and leaves the add in effect.
    km_model_setCurrentCommandPos(1);
    ASSERT_EQ(km_model_getEyePositionCount(), 1);
    EXPECT_TRUE(km_eyePosition_setName(made, u"戻った")) << "the same object is back";
    // Clearing drops the undone erase step as well, so the history has no part in the next erase.
    // That erase runs outside a command and destroys the object, which turns both handles into
    // dead ones.
    km_model_clearCommandHistory();
    ASSERT_TRUE(km_model_eraseEyePosition(0));
    EXPECT_EQ(km_eyePosition_getName(made), nullptr) << "deleted: the handle fails";
    // The sphere read above had switched this eye position to perspective, so false here comes
    // from the dead handle and not from the stored flag.
    EXPECT_FALSE(km_eyePosition_isPerspective(got));
    // Handles are released even though their object is gone. The reference belongs to the caller
    // and does not end with the object.
    km_object_decrementRefCount(made);
    km_object_decrementRefCount(got);

    // An unadded eye position dies with its handle; the model never saw it.
    km_handle dropped = km_model_makeEyePosition();
    km_object_decrementRefCount(dropped);
    EXPECT_EQ(km_model_getEyePositionCount(), 0);
}

TEST_F(ApiEyeUcsExportsTest, CoordinateSystemsCountWithoutTheWorldAndAddAlsoWithoutACommand) {
    // The document keeps the world at index 0 of its own list, while the exports leave it out. An
    // export index is therefore one less than the list index: export 0 is list entry 1, and with
    // the world alone export 0 does not exist.
    ASSERT_EQ(document().getUserCoordinateSystems().size(), 1u) << "the world only";
    EXPECT_EQ(km_model_getUCSCount(), 0);
    EXPECT_EQ(km_model_getUCS(0), nullptr);
    EXPECT_FALSE(km_model_eraseUserCoordinateSystem(0)) << "the world is never erased";

    // Without a command the system is appended and the handle registered.
    document().setModified(false);
    km_handle first = addedEyeUcsSystem(u"A");
    EXPECT_TRUE(km_object_isRegisteredInDB(first));
    // The flag was cleared just before the add, so it can only have been set again by the add. A
    // change without an undo step must still mark the document as modified.
    EXPECT_TRUE(document().isModified());
    EXPECT_EQ(km_model_getUCSCount(), 1);
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 0) << "nothing recorded";
    EXPECT_FALSE(km_model_addUserCoordinateSystem(first));
    km_handle got = km_model_getUCS(0);
    EXPECT_TRUE(km_object_areSameObjects(first, got));
    EXPECT_EQ(km_model_getUCS(1), nullptr);
    // List entry 1 is the system that export index 0 returns, since entry 0 is the world.
    EXPECT_TRUE(document().getUserCoordinateSystems()[1]->savedViewValid)
        << "the views' state is its stored view";

    // Inside a command: one step that undo takes back.
    ASSERT_TRUE(km_model_beginUndoCommand(u"座標系"));
    km_handle second = addedEyeUcsSystem(u"B");
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getUCSCount(), 2);
    // Only the second system was added inside a command, so position 0 takes B out and leaves A.
    // The count goes from 2 to 1 and not to 0.
    km_model_setCurrentCommandPos(0);
    EXPECT_EQ(km_model_getUCSCount(), 1);
    km_model_setCurrentCommandPos(1);
    EXPECT_EQ(km_model_getUCSCount(), 2);

    // Erasing the current system makes the world current first.
    ASSERT_TRUE(document().selectUserCoordinateSystem(1, false));
    // The selection above uses the document's index, where 1 is A, but the exports count without
    // the world. Here 2 equals the count and is refused, and 0 on the next line is A, the current
    // system.
    EXPECT_FALSE(km_model_eraseUserCoordinateSystem(2));
    ASSERT_TRUE(km_model_eraseUserCoordinateSystem(0));
    EXPECT_EQ(document().getCurrentUserCoordinateSystemIndex(), 0);
    EXPECT_EQ(km_model_getUCSCount(), 1);
    // No command is open, so the erase destroys the system and its handle fails. B moves down to
    // export index 0, but its handle follows the object and not the position.
    EXPECT_EQ(km_userCoordinateSystem_getName(first), nullptr) << "deleted at once";
    EXPECT_EQ(std::u16string(km_userCoordinateSystem_getName(second)), u"B");
    for (km_handle h : {first, got, second})
        km_object_decrementRefCount(h);
}

// ---- Eye positions ----

TEST_F(ApiEyeUcsExportsTest, PerspectiveAngleBoundsAndTheCameraClamp) {
    km_handle eye = km_model_makeEyePosition();
    struct Case {
        double angle;
        bool accepted;
    };
    // The range is open at both ends: 0 and 90 are refused and 89.9 passes. NaN needs its own case
    // because it compares false with everything, so a check that merely rejects values at or
    // beyond the bounds would let it in.
    for (const Case c : {Case{90, false}, Case{0, false}, Case{-1, false}, Case{89.9, true},
                         Case{NAN, false}}) {
        EXPECT_EQ(km_eyePosition_setPerspectiveAngle(eye, c.angle) != 0, c.accepted) << c.angle;
    }
    ASSERT_TRUE(km_eyePosition_setPerspectiveAngle(eye, 85));
    EXPECT_EQ(km_eyePosition_getPerspectiveAngle(eye), 85) << "stored as given";
    km_eyePosition_setPerspective(eye, 1);
    double x = 0, y = 0, z = 0;
    // Reading the eye point works in perspective alone, hence the switch above. Writing the same
    // point back should change nothing about the position, but it passes through the camera, which
    // limits the angle: 85 goes in and 80 comes out.
    ASSERT_TRUE(km_eyePosition_getEyePosition(eye, &x, &y, &z));
    km_eyePosition_setEyePosition(eye, x, y, z);
    EXPECT_NEAR(km_eyePosition_getPerspectiveAngle(eye), 80, 1e-9) << "storing back clamps";
    km_object_decrementRefCount(eye);
}

TEST_F(ApiEyeUcsExportsTest, ParallelEyeDirectionsBecomeViewAnglesThatLookAlongThem) {
    km_handle eye = km_model_makeEyePosition();
    struct Case {
        EyeUcsPoint direction;
        bool accepted;
    };
    // Directions need not have unit length. (0, 1, -1) has the length sqrt(2) and is read back as
    // (0, 0.7071, -0.7071), and (0, 0, -3) as (0, 0, -1). A zero vector and one of length 0.00001
    // are too short to define a direction.
    for (const Case& c : {Case{{0, 1, -1}, true}, Case{{1, 0, 0}, true}, Case{{0, 0, -3}, true},
                          Case{{0, 0, 0}, false}, Case{{0.00001, 0, 0}, false}}) {
        // The same eye position runs through all cases, so the angles to compare with are those of
        // the last accepted case and not the defaults.
        const EyeUcsPoint before = eyeUcsAngles(eye);
        const bool accepted =
            km_eyePosition_setEyeDirection(eye, c.direction.x, c.direction.y, c.direction.z);
        // Fatal, because the rest of the loop body depends on which way the call went, and each
        // branch checks something different.
        ASSERT_EQ(accepted, c.accepted) << c.direction.x << c.direction.y << c.direction.z;
        if (!accepted) {
            const EyeUcsPoint after = eyeUcsAngles(eye);
            expectEyeUcsNear(after, before.x, before.y, before.z, 0, "refused: unchanged");
            continue;
        }
        const double length =
            std::sqrt(c.direction.x * c.direction.x + c.direction.y * c.direction.y +
                      c.direction.z * c.direction.z);
        expectEyeUcsNear(eyeUcsDirection(eye), c.direction.x / length, c.direction.y / length,
                         c.direction.z / length, 1e-9, "read back as set");
        EXPECT_EQ(eyeUcsAngles(eye).x, 0) << "no roll";
        // A new eye position reports 20 here, so the 0 shows that setting a parallel direction
        // rewrites the camera's angle as well as its view angles.
        EXPECT_EQ(km_eyePosition_getPerspectiveAngle(eye), 0) << "a parallel camera's angle";
        EXPECT_FALSE(km_eyePosition_isPerspective(eye));
    }
    // Angles are stored as given and read back so; the tilt is angle 0 negated.
    km_eyePosition_setEyeDirectionByAngles(eye, 5, 500, -7);
    // Compared with a tolerance of 0 to show that angles are not wrapped: 500 stays 500 and does
    // not become 140.
    expectEyeUcsNear(eyeUcsAngles(eye), 5, 500, -7, 0, "as given");
    km_eyePosition_setTilt(eye, 10);
    EXPECT_EQ(eyeUcsAngles(eye).x, -10);
    EXPECT_EQ(km_eyePosition_getTilt(eye), 10);
    km_object_decrementRefCount(eye);
}

TEST_F(ApiEyeUcsExportsTest, PerspectiveDirectionDistanceAndRangeKeepTheEyePoint) {
    km_handle eye = km_model_makeEyePosition();
    // The sevens are marker values. If the refused call wrote to its outputs, even just zeros, the
    // comparison below would fail.
    EyeUcsPoint untouched{7, 7, 7};
    EXPECT_FALSE(km_eyePosition_getEyePosition(eye, &untouched.x, &untouched.y, &untouched.z))
        << "parallel";
    expectEyeUcsNear(untouched, 7, 7, 7, 0, "out values untouched");
    // A parallel camera has no eye point and so no distance: the getter gives 0 and the setter
    // refuses even a valid value like 1.
    EXPECT_EQ(km_eyePosition_getDistanceToScreen(eye), 0);
    EXPECT_FALSE(km_eyePosition_setDistanceToScreen(eye, 1));

    // The sphere read back switches to perspective; a sphere set reads back.
    EyeUcsPoint centre;
    double radius = 0;
    km_eyePosition_getViewRangeBySphere(eye, &centre.x, &centre.y, &centre.z, &radius);
    // From here on the test works with a perspective camera, switched by the sphere getter and not
    // by km_eyePosition_setPerspective. The eye point and distance calls below depend on it.
    EXPECT_TRUE(km_eyePosition_isPerspective(eye));
    ASSERT_TRUE(km_eyePosition_setViewRangeBySphere(eye, 1, 2, 3, 4));
    km_eyePosition_getViewRangeBySphere(eye, &centre.x, &centre.y, &centre.z, &radius);
    expectEyeUcsNear(centre, 1, 2, 3, 1e-9, "sphere centre");
    EXPECT_NEAR(radius, 4, 1e-9);

    EyeUcsPoint point;
    ASSERT_TRUE(km_eyePosition_getEyePosition(eye, &point.x, &point.y, &point.z));
    const EyeUcsPoint direction = eyeUcsDirection(eye);
    // In perspective the direction is not normalised, so its length has to be measured before the
    // direction changes. It is the value the next setter must preserve.
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                    direction.z * direction.z);
    // A new direction keeps the eye point and the former length.
    ASSERT_TRUE(km_eyePosition_setEyeDirection(eye, 0, 0, -5));
    // Only the direction of the argument counts: (0, 0, -5) becomes (0, 0, -length), and the 5 is
    // lost. If the length changed too, the eye would look at a target nearer or farther than
    // before.
    expectEyeUcsNear(eyeUcsDirection(eye), 0, 0, -length, 1e-6, "scaled to the former length");
    EyeUcsPoint kept;
    ASSERT_TRUE(km_eyePosition_getEyePosition(eye, &kept.x, &kept.y, &kept.z));
    expectEyeUcsNear(kept, point.x, point.y, point.z, 1e-6, "eye kept");
    EXPECT_FALSE(km_eyePosition_setEyeDirection(eye, 0, 0, 1e-15));

    // Twice the distance doubles the radius and keeps the eye.
    const double distance = km_eyePosition_getDistanceToScreen(eye);
    // Must be fatal: with a distance of 0, doubling it would make the following checks
    // meaningless.
    ASSERT_GT(distance, 0);
    km_eyePosition_getViewRangeBySphere(eye, &centre.x, &centre.y, &centre.z, &radius);
    ASSERT_TRUE(km_eyePosition_setDistanceToScreen(eye, distance * 2));
    double doubled = 0;
    km_eyePosition_getViewRangeBySphere(eye, &centre.x, &centre.y, &centre.z, &doubled);
    // The opening angle stays the same, so what the camera covers grows in proportion to the
    // distance. Twice the distance from a fixed eye point gives a sphere of twice the radius.
    EXPECT_NEAR(doubled, radius * 2, 1e-6);
    ASSERT_TRUE(km_eyePosition_getEyePosition(eye, &kept.x, &kept.y, &kept.z));
    expectEyeUcsNear(kept, point.x, point.y, point.z, 1e-6, "eye kept by the distance");
    const double now = km_eyePosition_getDistanceToScreen(eye);
    EXPECT_TRUE(km_eyePosition_setDistanceToScreen(eye, 0.00002)) << "accepted, not applied";
    // There are two limits. 0.00002 is large enough to be accepted but too small to change the
    // camera, so the distance must be exactly what it was. 0.000009 lies under the lower limit and
    // is refused outright.
    EXPECT_EQ(km_eyePosition_getDistanceToScreen(eye), now);
    EXPECT_FALSE(km_eyePosition_setDistanceToScreen(eye, 0.000009));

    // Looking from a point at another.
    ASSERT_TRUE(km_eyePosition_setEyePositionAndObservationPoint(eye, 10, 0, 0, 0, 0, 0));
    ASSERT_TRUE(km_eyePosition_getEyePosition(eye, &kept.x, &kept.y, &kept.z));
    expectEyeUcsNear(kept, 10, 0, 0, 1e-6, "eye placed");
    const EyeUcsPoint towards = eyeUcsDirection(eye);
    // The direction runs from the eye at (10, 0, 0) to the target at the origin, which gives x =
    // -10: the full distance and not a unit vector.
    EXPECT_NEAR(towards.x, -10, 1e-6) << "towards the target";
    // Set back to parallel so that the next call has something to switch. Its eye and target are
    // the same point, which gives no direction, so it fails, yet the switch to perspective has
    // already happened.
    km_eyePosition_setPerspective(eye, 0);
    EXPECT_FALSE(km_eyePosition_setEyePositionAndObservationPoint(eye, 1, 1, 1, 1, 1, 1));
    EXPECT_TRUE(km_eyePosition_isPerspective(eye)) << "switched even when it fails";

    // The expand ratio is checked before the handle.
    EXPECT_FALSE(km_eyePosition_setExpandRatio(nullptr, 0));
    // Positive values can be too small as well. Together with the 0 above this shows a lower limit
    // greater than zero.
    EXPECT_FALSE(km_eyePosition_setExpandRatio(eye, 0.000000001));
    EXPECT_TRUE(km_eyePosition_setExpandRatio(eye, 2));
    EXPECT_EQ(km_eyePosition_getExpandRatio(eye), 2);
    // The failure value is 1, the same as the default ratio, so a caller cannot tell a bad handle
    // from an unscaled eye position by this getter.
    EXPECT_EQ(km_eyePosition_getExpandRatio(nullptr), 1) << "1 on failure";
    km_object_decrementRefCount(eye);
}

TEST_F(ApiEyeUcsExportsTest, EyePositionSystemsBackupAndTheViewMaker) {
    km_handle system = addedEyeUcsSystem(u"S");
    km_handle eye = km_model_makeEyePosition();
    EXPECT_EQ(km_eyePosition_getUserCoordinateSystem(eye), nullptr) << "the world";
    ASSERT_TRUE(km_eyePosition_setUserCoordinateSystem(eye, system));
    km_handle back = km_eyePosition_getUserCoordinateSystem(eye);
    EXPECT_TRUE(km_object_areSameObjects(back, system));
    km_handle unadded = km_model_makeUserCoordinateSystem();
    // A system has to be in the model before an eye position can belong to it. The refusal leaves
    // the eye position with S, which the erase at the end of this test relies on.
    EXPECT_FALSE(km_eyePosition_setUserCoordinateSystem(eye, unadded));
    // A system erased inside a command lives on in the record, outside the list.
    km_handle held = addedEyeUcsSystem(u"H");
    ASSERT_TRUE(km_model_beginUndoCommand(u"座標系の削除"));
    // S is export index 0 and H is index 1, so this erases H and leaves the eye position's own
    // system alone.
    ASSERT_TRUE(km_model_eraseUserCoordinateSystem(1));
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_NE(km_userCoordinateSystem_getName(held), nullptr) << "alive in the record";
    EXPECT_FALSE(km_eyePosition_setUserCoordinateSystem(eye, held));
    EXPECT_FALSE(km_viewManager_changeToUserCoordinateSystem(held));
    // Besides destroying the erased system, this empties the history. The command positions 0, 1
    // and 2 used further down count from this point.
    km_model_clearCommandHistory();
    EXPECT_EQ(km_userCoordinateSystem_getName(held), nullptr) << "deleted with the history";
    km_object_decrementRefCount(held);
    EXPECT_FALSE(km_eyePosition_setUserCoordinateSystem(eye, eye)) << "wrong kind";

    // A backup needs a command and a model eye position.
    EXPECT_FALSE(km_eyePosition_backupForCommand(eye));
    ASSERT_TRUE(km_model_beginUndoCommand(u"バックアップ"));
    EXPECT_FALSE(km_eyePosition_backupForCommand(eye)) << "not in the model";
    ASSERT_TRUE(km_model_addEyePosition(eye));
    // Taken after the add and before the changes, all in one command. Undo removes the eye
    // position, and redo must bring it back with the changed name and tilt, not as it was when it
    // was added.
    ASSERT_TRUE(km_eyePosition_backupForCommand(eye));
    km_eyePosition_setName(eye, u"変更後");
    km_eyePosition_setTilt(eye, 30);
    ASSERT_TRUE(km_model_endUndoCommand());
    km_model_setCurrentCommandPos(0);
    EXPECT_EQ(km_model_getEyePositionCount(), 0);
    km_model_setCurrentCommandPos(1);
    EXPECT_EQ(std::u16string(km_eyePosition_getName(eye)), u"変更後");

    ASSERT_TRUE(km_model_beginUndoCommand(u"属性"));
    // This command only changes values, so going back to position 1 must leave the eye position in
    // the model with the name and tilt from the first command: the tilt goes from 5 back to 30,
    // not to 0.
    ASSERT_TRUE(km_eyePosition_backupForCommand(eye));
    km_eyePosition_setName(eye, u"新");
    km_eyePosition_setTilt(eye, 5);
    ASSERT_TRUE(km_model_endUndoCommand());
    km_model_setCurrentCommandPos(1);
    EXPECT_EQ(std::u16string(km_eyePosition_getName(eye)), u"変更後");
    EXPECT_EQ(km_eyePosition_getTilt(eye), 30);
    km_model_setCurrentCommandPos(2);
    EXPECT_EQ(std::u16string(km_eyePosition_getName(eye)), u"新");

    // Erasing the system takes the eye positions that belong to it along,
    // so the eye position's handle fails afterwards.
    ASSERT_TRUE(km_model_eraseUserCoordinateSystem(0));
    // S was erased outside a command, so both S and its eye position are destroyed. The call fails
    // because neither handle has an object any more.
    EXPECT_FALSE(km_eyePosition_setUserCoordinateSystem(eye, system));
    EXPECT_EQ(km_model_getEyePositionCount(), 0);

    // The view maker: the main camera in the current system, unregistered.
    mainView.camera().perspective = true;
    // The camera was made perspective just before, which differs from the default of a new eye
    // position. The check below can therefore tell a copied camera from a fresh object.
    km_handle view = km_viewManager_get3DView();
    km_handle fromView = km_view_makeEyePosition(view);
    ASSERT_NE(fromView, nullptr);
    EXPECT_FALSE(km_object_isRegisteredInDB(fromView));
    EXPECT_TRUE(km_eyePosition_isPerspective(fromView));
    EXPECT_EQ(km_view_makeEyePosition(fromView), nullptr) << "wrong kind";
    // Some of these handles have outlived their objects and others own objects that were never
    // added. Each is released once, whichever it is.
    for (km_handle h : {system, eye, back, unadded, view, fromView})
        km_object_decrementRefCount(h);
}

// ---- User coordinate systems ----

TEST_F(ApiEyeUcsExportsTest, FramesFromAnOriginAndTwoDirections) {
    km_handle system = km_model_makeUserCoordinateSystem();
    struct Case {
        double a[3];
        double b[3];
        bool accepted;
        double x[3];
        double y[3];
        double z[3];
    };
    // The first vector gives x, the part of the second at right angles to x gives y, and z is x
    // cross y. In row one (1, 1, 0) loses its x part and leaves (0, 1, 0). In row three z times y
    // gives (-1, 0, 0). The refused rows have parallel, nearly parallel, zero or far too short
    // vectors.
    const Case cases[] = {
        {{2, 0, 0}, {1, 1, 0}, true, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {-1, 1, 0}, true, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{0, 0, 3}, {0, 5, 0}, true, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
        {{1, 0, 0}, {2, 0, 0}, false, {}, {}, {}},
        {{1, 0, 0}, {1, 1e-10, 0}, false, {}, {}, {}},
        {{0, 0, 0}, {0, 1, 0}, false, {}, {}, {}},
        {{1, 0, 0}, {0, 1e-13, 0}, false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // Twelve numbers: the origin, then one point for each of the three axes. The same system
        // serves all rows, so the refused rows are compared with the frame of the last accepted
        // row and not with the world's axes.
        double before[12];
        km_userCoordinateSystem_getCoordinateSystem(system, &before[0], &before[1], &before[2],
                                                    &before[3], &before[4], &before[5],
                                                    &before[6], &before[7], &before[8],
                                                    &before[9], &before[10], &before[11]);
        const bool accepted = km_userCoordinateSystem_setCoordinateSystem(
            system, 1, 2, 3, c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2]);
        ASSERT_EQ(accepted, c.accepted) << c.a[0] << c.a[1] << c.a[2];
        double got[12];
        km_userCoordinateSystem_getCoordinateSystem(system, &got[0], &got[1], &got[2], &got[3],
                                                    &got[4], &got[5], &got[6], &got[7], &got[8],
                                                    &got[9], &got[10], &got[11]);
        if (!accepted) {
            // Exact comparison, because a refused call must not write anything. A half-finished
            // update, such as a moved origin with the old axes, would show here.
            for (int i = 0; i < 12; ++i)
                EXPECT_EQ(got[i], before[i]) << "refused: unchanged " << i;
            continue;
        }
        const double origin[3] = {1, 2, 3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(got[i], origin[i], 1e-12);
            // The setter takes directions but the getter returns the end points of the axes. With
            // the origin (1, 2, 3), the x axis (1, 0, 0) is read back as (2, 2, 3), so passing the
            // getter's values straight to the setter would give another frame.
            EXPECT_NEAR(got[3 + i], origin[i] + c.x[i], 1e-12) << "x end " << i;
            EXPECT_NEAR(got[6 + i], origin[i] + c.y[i], 1e-12) << "y end " << i;
            EXPECT_NEAR(got[9 + i], origin[i] + c.z[i], 1e-12) << "z end " << i;
        }
    }
    // A null name is accepted and stored as an empty one, so the getter then returns an empty
    // string. Null from the name getter stays reserved for a bad handle.
    EXPECT_TRUE(km_userCoordinateSystem_setName(system, nullptr));
    EXPECT_EQ(std::u16string(km_userCoordinateSystem_getName(system)), u"");
    km_object_decrementRefCount(system);
}

TEST_F(ApiEyeUcsExportsTest, BackupsRestoreNameAndFrameAndOutliveADeletedSystem) {
    km_handle system = addedEyeUcsSystem(u"前");
    EXPECT_FALSE(km_userCoordinateSystem_backupForCommand(system)) << "no command";
    ASSERT_TRUE(km_model_beginUndoCommand(u"座標系の変更"));
    // The backup captures the state at the time of the call, so it must come before the changes.
    // Taken after them, undo would restore the new name and frame.
    ASSERT_TRUE(km_userCoordinateSystem_backupForCommand(system));
    ASSERT_TRUE(km_userCoordinateSystem_setName(system, u"後"));
    ASSERT_TRUE(km_userCoordinateSystem_setCoordinateSystem(system, 5, 0, 0, 0, 1, 0, 0, 0, 1));
    // An unadded system may be backed up; deleted later, its record does nothing.
    km_handle loose = km_model_makeUserCoordinateSystem();
    // Unlike an eye position, a system needs no place in the model to be backed up. Releasing its
    // only handle on the next line destroys it while the open command still has a record about it,
    // and both undo and redo below must get past that record.
    ASSERT_TRUE(km_userCoordinateSystem_backupForCommand(loose));
    km_object_decrementRefCount(loose);
    ASSERT_TRUE(km_model_endUndoCommand());

    km_model_setCurrentCommandPos(0);
    EXPECT_EQ(std::u16string(km_userCoordinateSystem_getName(system)), u"前");
    double o[3], x[3], y[3], z[3];
    km_userCoordinateSystem_getCoordinateSystem(system, &o[0], &o[1], &o[2], &x[0], &x[1], &x[2],
                                                &y[0], &y[1], &y[2], &z[0], &z[1], &z[2]);
    // The getter returns axis ends, so x[0] being 1 with the origin at 0 means an x axis of (1, 0,
    // 0). After redo the origin is (5, 0, 0) and the x axis (0, 1, 0), which puts its end at (5,
    // 1, 0).
    EXPECT_EQ(o[0], 0);
    EXPECT_EQ(x[0], 1) << "the world's axes again";
    km_model_setCurrentCommandPos(1);
    EXPECT_EQ(std::u16string(km_userCoordinateSystem_getName(system)), u"後");
    km_userCoordinateSystem_getCoordinateSystem(system, &o[0], &o[1], &o[2], &x[0], &x[1], &x[2],
                                                &y[0], &y[1], &y[2], &z[0], &z[1], &z[2]);
    EXPECT_EQ(o[0], 5);
    EXPECT_NEAR(x[1], 1, 1e-12);
    km_object_decrementRefCount(system);
}

// ---- Extra data of both owners ----

TEST_F(ApiEyeUcsExportsTest, ExtraDataOfEyePositionsAndSystemsIsRecordedInACommand) {
    // Neither object is added to the model. Extra data can be set and recorded anyway, and because
    // the handles are the only owners, releasing them at the end destroys both.
    km_handle eye = km_model_makeEyePosition();
    km_handle system = km_model_makeUserCoordinateSystem();
    using Setter = std::function<km_bool(km_handle, const char16_t*, const void*, int32_t)>;
    using Sizer = std::function<int32_t(km_handle, const char16_t*)>;
    using Reader = std::function<km_bool(km_handle, const char16_t*, void*)>;
    using CheckedReader = std::function<km_bool(km_handle, const char16_t*, void*, uint32_t)>;
    // One row per export family, so that the same checks run on both. The two families have
    // matching signatures, which is what lets std::function hold either.
    struct Owner {
        const char* name;
        km_handle handle;
        Setter set;
        Sizer size;
        Reader read;
        CheckedReader readChecked;
    };
    const Owner owners[] = {
        {"eye position", eye, km_eyePosition_setExtraData, km_eyePosition_getExtraDataSize,
         km_eyePosition_getExtraData, km_eyePosition_getExtraData_n},
        {"system", system, km_userCoordinateSystem_setExtraData,
         km_userCoordinateSystem_getExtraDataSize, km_userCoordinateSystem_getExtraData,
         km_userCoordinateSystem_getExtraData_n},
    };
    for (const Owner& owner : owners) {
        SCOPED_TRACE(owner.name);
        const std::uint8_t bytes[4] = {1, 2, 3, 4};
        // The nines mark untouched bytes. They differ from the data 1 to 4, so a copy that stopped
        // halfway for lack of capacity would be noticed.
        std::uint8_t buffer[4] = {9, 9, 9, 9};
        EXPECT_FALSE(owner.read(owner.handle, u"N", buffer)) << "no block at all";
        // Each refused call has a single bad argument: a negative size, a null name, null data or
        // a null handle. They run before the command opens and must not leave a block behind.
        EXPECT_FALSE(owner.set(owner.handle, u"N", bytes, -1));
        EXPECT_FALSE(owner.set(owner.handle, nullptr, bytes, 4));
        EXPECT_FALSE(owner.set(owner.handle, u"N", nullptr, 4));
        EXPECT_FALSE(owner.set(nullptr, u"N", bytes, 4));
        ASSERT_TRUE(km_model_beginUndoCommand(u"データ"));
        ASSERT_TRUE(owner.set(owner.handle, u"N", bytes, 4));
        ASSERT_TRUE(km_model_endUndoCommand());
        EXPECT_EQ(owner.size(owner.handle, u"N"), 4);
        // The stored block has 4 bytes and the capacity is 3. The checked reader refuses the whole
        // read and does not hand over the first 3 bytes.
        EXPECT_FALSE(owner.readChecked(owner.handle, u"N", buffer, 3)) << "short capacity";
        EXPECT_EQ(buffer[0], 9) << "nothing written";
        ASSERT_TRUE(owner.readChecked(owner.handle, u"N", buffer, 4));
        EXPECT_EQ(std::memcmp(buffer, bytes, 4), 0);
        // Relative to the current position, because the history grows by one step for each owner.
        // The first pass goes from 1 to 0 and back, the second from 2 to 1 and back, so it undoes
        // just its own step.
        km_model_setCurrentCommandPos(static_cast<uint32_t>(km_model_getCurrentUndoRedoPos() - 1));
        EXPECT_EQ(owner.size(owner.handle, u"N"), 0) << "undone";
        km_model_setCurrentCommandPos(static_cast<uint32_t>(km_model_getCurrentUndoRedoPos() + 1));
        EXPECT_EQ(owner.size(owner.handle, u"N"), 4) << "redone";
    }
    km_object_decrementRefCount(eye);
    km_object_decrementRefCount(system);
    // The records of the deleted owners do nothing now.
    km_model_setCurrentCommandPos(0);
    // Redoes both steps after both were undone. Each direction passes the records of the two
    // destroyed owners, and the test passes if neither run touches their memory.
    km_model_setCurrentCommandPos(2);
}

// ---- Hostile handles ----

TEST_F(ApiEyeUcsExportsTest, EveryExportRefusesNullReleasedForgedAndWrongKindHandles) {
    km_handle released = km_model_makeEyePosition();
    km_object_decrementRefCount(released);
    // A live handle of another kind. It passes any check for being known or alive, so it has to be
    // refused for its type.
    km_handle wrongKind = km_model_makeMaterial();
    km_handle releasedSystem = km_model_makeUserCoordinateSystem();
    km_object_decrementRefCount(releasedSystem);
    // A made-up value that no export handed out. It has to be looked up and refused, since
    // following it as a pointer would crash.
    const km_handle forged = reinterpret_cast<km_handle>(static_cast<std::uintptr_t>(0x7777000000001234u));
    // One marker shared by all the getters below. A single write through a bad handle changes it
    // for good, and each later check of d fails too.
    double d = 42;
    std::uint8_t buffer[4] = {};
    // Each entry returns true if the export did something or gave something other than its failure
    // value, so false is the expected result throughout. The expand ratio is compared with 1
    // because that is what it returns on failure.
    const std::vector<std::function<bool(km_handle)>> eyeCalls = {
        [](km_handle h) { return km_eyePosition_backupForCommand(h) != 0; },
        [](km_handle h) { return km_eyePosition_getName(h) != nullptr; },
        [](km_handle h) { return km_eyePosition_setName(h, u"x") != 0; },
        [&](km_handle h) { return km_eyePosition_getEyePosition(h, &d, &d, &d) != 0; },
        [&](km_handle h) {
            // The results of these calls are not looked at. The setters only have to survive the
            // bad handle, and the getters are judged together by whether d still holds 42.
            km_eyePosition_setEyePosition(h, 1, 1, 1);
            km_eyePosition_setPerspective(h, 1);
            km_eyePosition_setTilt(h, 1);
            km_eyePosition_setEyeDirectionByAngles(h, 1, 1, 1);
            km_eyePosition_getEyeDirection(h, &d, &d, &d);
            km_eyePosition_getEyeDirectionByAngles(h, &d, &d, &d);
            km_eyePosition_getViewRangeBySphere(h, &d, &d, &d, &d);
            return d != 42;
        },
        [](km_handle h) { return km_eyePosition_isPerspective(h) != 0; },
        [](km_handle h) { return km_eyePosition_getPerspectiveAngle(h) != 0; },
        [](km_handle h) { return km_eyePosition_setPerspectiveAngle(h, 30) != 0; },
        [](km_handle h) { return km_eyePosition_getDistanceToScreen(h) != 0; },
        [](km_handle h) { return km_eyePosition_setDistanceToScreen(h, 1) != 0; },
        [](km_handle h) { return km_eyePosition_setEyeDirection(h, 1, 0, 0) != 0; },
        [](km_handle h) { return km_eyePosition_getExpandRatio(h) != 1; },
        [](km_handle h) { return km_eyePosition_setExpandRatio(h, 2) != 0; },
        [](km_handle h) {
            return km_eyePosition_setEyePositionAndObservationPoint(h, 0, 0, 0, 1, 0, 0) != 0;
        },
        [](km_handle h) { return km_eyePosition_getTilt(h) != 0; },
        [](km_handle h) { return km_eyePosition_setViewRangeBySphere(h, 0, 0, 0, 1) != 0; },
        [](km_handle h) { return km_eyePosition_getUserCoordinateSystem(h) != nullptr; },
        [](km_handle h) { return km_eyePosition_setExtraData(h, u"n", "abcd", 4) != 0; },
        [](km_handle h) { return km_eyePosition_getExtraDataSize(h, u"n") != 0; },
        [&](km_handle h) { return km_eyePosition_getExtraData(h, u"n", buffer) != 0; },
        [&](km_handle h) { return km_eyePosition_getExtraData_n(h, u"n", buffer, 4) != 0; },
        [](km_handle h) { return km_model_addEyePosition(h) != 0; },
    };
    // The last entry takes a view handle and not a system. It fits here because none of the bad
    // handles is a view.
    const std::vector<std::function<bool(km_handle)>> systemCalls = {
        [](km_handle h) { return km_userCoordinateSystem_backupForCommand(h) != 0; },
        [](km_handle h) { return km_userCoordinateSystem_getName(h) != nullptr; },
        [](km_handle h) { return km_userCoordinateSystem_setName(h, u"x") != 0; },
        [&](km_handle h) {
            km_userCoordinateSystem_getCoordinateSystem(h, &d, &d, &d, &d, &d, &d, &d, &d, &d, &d,
                                                        &d, &d);
            return d != 42;
        },
        [](km_handle h) {
            return km_userCoordinateSystem_setCoordinateSystem(h, 0, 0, 0, 1, 0, 0, 0, 1, 0) != 0;
        },
        [](km_handle h) { return km_userCoordinateSystem_setExtraData(h, u"n", "abcd", 4) != 0; },
        [](km_handle h) { return km_userCoordinateSystem_getExtraDataSize(h, u"n") != 0; },
        [&](km_handle h) { return km_userCoordinateSystem_getExtraData(h, u"n", buffer) != 0; },
        [&](km_handle h) {
            return km_userCoordinateSystem_getExtraData_n(h, u"n", buffer, 4) != 0;
        },
        [](km_handle h) { return km_model_addUserCoordinateSystem(h) != 0; },
        [](km_handle h) { return km_view_makeEyePosition(h) != nullptr; },
    };
    // A command is open so that the backup exports cannot fail merely for want of one. Any refused
    // call that still recorded something would also show up in this command, which is counted at
    // the end.
    ASSERT_TRUE(km_model_beginUndoCommand(u"敵対"));
    // Both lists run over all five handles, so the eye exports also meet a released system and the
    // system exports a released eye position.
    for (km_handle bad : {km_handle{nullptr}, released, forged, wrongKind, releasedSystem}) {
        for (std::size_t i = 0; i < eyeCalls.size(); ++i)
            EXPECT_FALSE(eyeCalls[i](bad)) << "eye export " << i;
        for (std::size_t i = 0; i < systemCalls.size(); ++i)
            EXPECT_FALSE(systemCalls[i](bad)) << "system export " << i;
    }
    // Indices at the count, at -1 and at 0xFFFFFFFF.
    km_handle eye = km_model_makeEyePosition();
    ASSERT_TRUE(km_model_addEyePosition(eye));
    km_handle system = km_model_makeUserCoordinateSystem();
    ASSERT_TRUE(km_model_addUserCoordinateSystem(system));
    const uint32_t minusOne = static_cast<uint32_t>(-1);
    // With one entry in each list, 1 is just past the end. The largest index matters most for the
    // systems, whose export index is shifted by one for the world: 0xFFFFFFFF + 1 wraps to 0 in 32
    // bits, which would be the world itself.
    for (const uint32_t index : {1u, minusOne, 0xFFFFFFFFu}) {
        EXPECT_EQ(km_model_getEyePosition(index), nullptr) << index;
        EXPECT_EQ(km_model_getUCS(index), nullptr) << index;
        EXPECT_FALSE(km_model_eraseEyePosition(index)) << index;
        EXPECT_FALSE(km_model_eraseUserCoordinateSystem(index)) << index;
    }
    ASSERT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getEyePositionCount(), 1);
    EXPECT_EQ(km_model_getUCSCount(), 1);
    km_object_decrementRefCount(eye);
    km_object_decrementRefCount(system);
    const auto* record = dynamic_cast<const QxCompoundUndoRecord*>(document().undoHistory().record(0));
    ASSERT_NE(record, nullptr);
    // The open command gathered everything since it began: the eye position and the system make
    // two records. A higher number would mean that a refused call or index had left something in
    // the history.
    EXPECT_EQ(record->getRecordCount(), 2u) << "the two adds only";
    km_object_decrementRefCount(wrongKind);
}

// ---- Reading files ----

// A scene of one segment from (0, 0, 0) to (2, 4, 0) in a group "G" with an
// eye position opened with the file, saved as `path`; the scene is then
// replaced by a new one.
void saveEyeUcsScene(const std::string& path) {
    km_handle segment = km_model_makeLineSegment();
    km_handle points[2] = {};
    // Returns handles of their own for both control points, which are released with the rest
    // below. Moving the second to (2, 4, 0) gives the segment a different extent in x and y, which
    // the merge test needs to tell its scale modes apart.
    ASSERT_TRUE(km_figure_getControlPoints_n(segment, points, 2));
    km_controlPoint_setPosition(points[1], 2, 4, 0);
    ASSERT_TRUE(km_model_addFigure(segment));
    km_handle group = km_model_makeGroup();
    km_group_setName(group, u"G");
    ASSERT_TRUE(km_model_addGroup(group));
    ASSERT_TRUE(km_group_addFigure(group, segment));
    km_handle eye = km_model_makeEyePosition();
    // The sphere is centred on the middle of the segment. Half the segment is sqrt(1 + 4), about
    // 2.24 long, so a radius of 3 takes in all of it.
    ASSERT_TRUE(km_eyePosition_setViewRangeBySphere(eye, 1, 2, 0, 3));
    ASSERT_TRUE(km_model_addEyePosition(eye));
    // Set directly on the document's object. The eye position has just been added at the end of
    // the list, so back() is the right one.
    QxApiContext::instance()->document().getEyePositions().back()->openWithDocument = true;
    // Widens the path one char at a time, which gives correct UTF-16 as long as the path is plain
    // ASCII.
    std::u16string wide(path.begin(), path.end());
    ASSERT_TRUE(km_model_saveFile(wide.c_str()));
    for (km_handle h : {segment, points[0], points[1], group, eye})
        km_object_decrementRefCount(h);
    km_model_newData();
}

TEST_F(ApiEyeUcsExportsTest, ReadFileOpensTheSceneAndDiscardsAnOpenCommand) {
    const std::string path = fixture.folder.file("scene.kme");
    saveEyeUcsScene(path);
    ASSERT_EQ(km_model_getFigureCount(), 0);
    km_handle before = km_model_makePoint();
    ASSERT_TRUE(km_model_addFigure(before));
    ASSERT_TRUE(km_model_beginUndoCommand(u"開いたまま"));
    // Gives the open command a record about a figure of the old scene. Reading the file must drop
    // that record together with the figure, or an undo could later reach a destroyed object.
    ASSERT_TRUE(km_figure_backupForCommand(before));
    // Forgets the calls made while the scene was built, so that the checks below see those made by
    // the read alone.
    views.clearCalls();

    const std::u16string wide(path.begin(), path.end());
    // A second argument of 0 replaces the scene and 1 merges the file into it. The last two
    // arguments place and scale merged content, as the next test shows.
    ASSERT_TRUE(km_model_readFile(wide.c_str(), 0, 0, 0));
    EXPECT_FALSE(fixture.context->hasOpenUndoCommand()) << "discarded with the old scene";
    EXPECT_FALSE(document().isModified());
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 0);
    // Beginning a command fails to prove anything while another is open, so its success here
    // confirms that the discarded one left no trace in the context.
    EXPECT_TRUE(km_model_beginUndoCommand(u"次")) << "a new command may open";
    EXPECT_TRUE(km_model_endUndoCommand());
    EXPECT_EQ(km_model_getFigureCount(), 1);
    EXPECT_EQ(km_figure_getType(before), 0) << "the old point's handle fails";
    EXPECT_EQ(km_model_getEyePositionCount(), 1);
    EXPECT_EQ(document().pathName(), path);
    // The eye position marked for opening fits the views and sets the camera.
    EXPECT_TRUE(views.called("fitToBox"));
    EXPECT_TRUE(views.called("applyViewpointToMainCamera"));
    // The depth counts the view manager's open update brackets. Anything above 0 after the call
    // would mean a begin without its end, and the same must hold on the failing path below.
    EXPECT_EQ(views.updateDepth, 0) << "the update bracket is closed";
    km_object_decrementRefCount(before);

    // A damaged file: false, and a new document follows once the extension returns.
    const std::string damaged = fixture.folder.file("damaged.kme");
    // The stream is a temporary that is closed at the end of this statement, so the text is on
    // disk before the file is read.
    std::ofstream(damaged) << "not a document";
    const std::u16string damagedWide(damaged.begin(), damaged.end());
    views.clearCalls();
    EXPECT_FALSE(km_model_readFile(damagedWide.c_str(), 0, 0, 0));
    EXPECT_TRUE(views.called("postNewDocumentCommand"));
    EXPECT_EQ(views.updateDepth, 0);
    EXPECT_FALSE(km_model_readFile(nullptr, 0, 0, 0));
}

TEST_F(ApiEyeUcsExportsTest, ReadFileMergesAsOneStepPlacedInTheCursor) {
    const std::string path = fixture.folder.file("merge.kme");
    saveEyeUcsScene(path);
    const std::u16string wide(path.begin(), path.end());
    // The cursor's box: 20 wide on every axis around the origin.
    struct Case {
        int scaleMode;
        double width;
        double height;
    };
    // The segment measures 2 by 4. Mode 0 stretches each axis on its own to fill the box, by 10 in
    // x and by 5 in y, which gives 20 by 20. Modes 1 and 2 leave this segment at its size, and 7
    // gives the same result as 0.
    for (const Case c : {Case{0, 20, 20}, Case{1, 2, 4}, Case{2, 2, 4}, Case{7, 20, 20}}) {
        SCOPED_TRACE(c.scaleMode);
        km_model_newData();
        km_handle group = km_model_makeGroup();
        // The same name as the group in the file, which forces the merge to rename. The group is
        // added outside a command, so the history stays empty and the single step counted below is
        // the merge.
        km_group_setName(group, u"G");
        ASSERT_TRUE(km_model_addGroup(group));
        km_object_decrementRefCount(group);
        const int groupsBefore = km_model_getGroupCount();
        ASSERT_TRUE(km_model_readFile(wide.c_str(), 1, 1, c.scaleMode));
        ASSERT_EQ(km_model_getFigureCount(), 1);
        km_handle figure = km_model_getFigure(0);
        double minX, minY, minZ, maxX, maxY, maxZ;
        km_figure_getBoundingBox(figure, &minX, &minY, &minZ, &maxX, &maxY, &maxZ);
        EXPECT_NEAR(maxX - minX, c.width, 1e-9);
        EXPECT_NEAR(maxY - minY, c.height, 1e-9);
        EXPECT_NEAR((maxX + minX) / 2, 0, 1e-9) << "centred on the cursor";
        // In x and y the content is centred, so with the size kept x runs from -1 to 1. In z it is
        // set on the bottom of the box, which reaches from -10 to 10, so the flat segment moves
        // from 0 to -10.
        EXPECT_NEAR(minZ, -10, 1e-9) << "resting on the cursor's bottom face";
        km_object_decrementRefCount(figure);
        ASSERT_EQ(km_model_getGroupCount(), groupsBefore + 1);
        const std::u16string merged = document().getGroupList().back()->name;
        EXPECT_NE(merged, u"G") << "renamed beside the existing group";
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this checks that the new name begins with the old one.
        EXPECT_EQ(merged.rfind(u"G", 0), 0u);
        EXPECT_EQ(km_model_getUndoRedoCommandCount(), 1);
        EXPECT_TRUE(km_model_setCurrentCommandPos(0));
        EXPECT_EQ(km_model_getFigureCount(), 0) << "one undo takes everything out";
        EXPECT_EQ(km_model_getGroupCount(), groupsBefore);
    }

    // A file that cannot be read leaves the scene as it was.
    const std::string missing = fixture.folder.file("missing.kme");
    const std::u16string missingWide(missing.begin(), missing.end());
    // Taken before the failing read and compared afterwards, because a merge that gave up halfway
    // could leave an empty step in the history even with the scene unchanged.
    const int steps = km_model_getUndoRedoCommandCount();
    EXPECT_FALSE(km_model_readFile(missingWide.c_str(), 1, 0, 0));
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), steps);

    // Inside an open command the merge becomes part of that command.
    km_model_newData();
    ASSERT_TRUE(km_model_beginUndoCommand(u"取り込み"));
    ASSERT_TRUE(km_model_readFile(wide.c_str(), 1, 0, 0));
    ASSERT_TRUE(km_model_endUndoCommand());
    // The read must not open a step of its own here: the outer command ends up as the one step,
    // and undoing it takes the merged figure out again.
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 1);
    EXPECT_EQ(km_model_getFigureCount(), 1);
    km_model_setCurrentCommandPos(0);
    EXPECT_EQ(km_model_getFigureCount(), 0);
}

} // namespace
