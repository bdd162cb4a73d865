// The document's user coordinate systems: conversions, selection with the
// views' steps, adding and removing systems with undo.

#include "document/QxUcsListUndoRecord.h"
#include "geometry/QxTransforms.h"
#include "tests/document/document_test_support.h"

#include <cmath>
#include <numbers>

namespace {

// Builds the matrix from a turn about Z in radians and writes the origin into its fourth column.
// With turnZ 0 it is a plain shift: origin (10, 0, 0) puts the system's zero point at world x =
// 10.
std::unique_ptr<QxUserCoordinateSystem> makeSystem(const std::u16string& name,
                                                   const Qx3DPoint& origin, double turnZ) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, 0.0, 0.0, turnZ);
    m(0, 3) = origin.x;
    m(1, 3) = origin.y;
    m(2, 3) = origin.z;
    return std::make_unique<QxUserCoordinateSystem>(name, m);
}

using document_test::expectPoint;

class CoordinatesFixture : public DocumentFixture {
protected:
    // Appends a system without the history and returns its index.
    int addPlain(std::unique_ptr<QxUserCoordinateSystem> system) {
        // This is a reference to the document's own list, so the append takes effect at once and
        // leaves no undo record.
        auto& systems = document->getUserCoordinateSystems();
        systems.push_back(std::move(system));
        // World holds index 0, so the first system a test adds gets 1 and the second gets 2.
        return static_cast<int>(systems.size()) - 1;
    }
};

TEST_F(CoordinatesFixture, TranslatedSystemConvertsPointsBothWaysAndCleansTinyComponents) {
    // With the origin at x = 10 the conversion to the system subtracts 10 from x and the way back
    // adds it.
    const int i = addPlain(makeSystem(u"A", {10, 0, 0}, 0.0));
    ASSERT_TRUE(document->selectUserCoordinateSystem(i, false));

    expectPoint(document->worldToUcs({10, 0, 0}), 0, 0, 0);
    expectPoint(document->ucsToWorld({0, 0, 0}), 10, 0, 0);
    // A component that comes out as 3e-7 is cleaned to exactly 0.
    const Qx3DPoint tiny = document->worldToUcs({10, 3e-7, 2});
    // The comparison is exact on purpose: a tolerance would also accept the uncleaned 3e-7.
    EXPECT_EQ(tiny.y, 0.0);
    EXPECT_DOUBLE_EQ(tiny.z, 2.0);
    Qx3DPoint x, y, z, o;
    document->getCurrentUcsAxes(x, y, z, o);
    // The axes are directions in world space, so the shift leaves x at (1, 0, 0) and shows only in
    // the origin.
    expectPoint(x, 1, 0, 0);
    expectPoint(o, 10, 0, 0);
}

TEST_F(CoordinatesFixture, SystemTurnedAboutZConvertsVectorsAndAngles) {
    const int i = addPlain(makeSystem(u"R", {0, 0, 0}, std::numbers::pi / 2));
    ASSERT_TRUE(document->selectUserCoordinateSystem(i, false));

    // After a quarter turn the system's x axis lies along world y and its y axis along world -x.
    // World x is therefore the system's negative y, which gives (0, -1, 0).
    expectPoint(document->worldToUcsVector({1, 0, 0}), 0, -1, 0);
    expectPoint(document->ucsToWorldVector({0, -1, 0}), 1, 0, 0);
    Qx3DPoint x, y, z, o;
    document->getCurrentUcsAxes(x, y, z, o);
    expectPoint(x, 0, 1, 0);
    expectPoint(y, -1, 0, 0);

    double angles[3];
    document->getUcsAngles(angles);
    EXPECT_NEAR(angles[0], 0.0, 1e-9);
    EXPECT_NEAR(angles[1], 0.0, 1e-9);
    EXPECT_NEAR(angles[2], std::numbers::pi / 2, 1e-9);
    // The system's own orientation seen from inside it is no rotation.
    const Qx3DPoint local = document->worldToUcsAngles(Qx3DPoint(0, 0, std::numbers::pi / 2));
    expectPoint(local, 0, 0, 0);
}

TEST_F(CoordinatesFixture, WithWorldCurrentEveryConversionReturnsItsInput) {
    // A system that is both shifted and turned is in the list, so a conversion that took it
    // instead of the current one would change the values.
    addPlain(makeSystem(u"A", {10, 0, 0}, 0.3)); // present but not current
    // The first component, 3e-7, is the size that is cleaned to 0 in a shifted system. Under World
    // it has to come through untouched.
    const Qx3DPoint p(3e-7, -2.5, 1e-9);
    expectPoint(document->worldToUcs(p), p.x, p.y, p.z);
    expectPoint(document->ucsToWorld(p), p.x, p.y, p.z);
    expectPoint(document->worldToUcsVector(p), p.x, p.y, p.z);
    expectPoint(document->ucsToWorldVector(p), p.x, p.y, p.z);
    expectPoint(document->worldToUcsAngles(p), p.x, p.y, p.z);
    expectPoint(document->ucsToWorldAngles(p), p.x, p.y, p.z);
    using Convert = void (CMy3DViewDoc::*)(double*) const;
    // The two angle conversions also have an overload that takes a point, so a cast picks the
    // array version. The two rotation functions need none.
    for (Convert convert : {static_cast<Convert>(&CMy3DViewDoc::worldToUcsAngles),
                            static_cast<Convert>(&CMy3DViewDoc::ucsToWorldAngles),
                            &CMy3DViewDoc::worldToUcsRotation, &CMy3DViewDoc::ucsToWorldRotation}) {
        // The array is filled anew in each pass because the conversions work in place.
        double a[3] = {p.x, p.y, p.z};
        (document.get()->*convert)(a);
        EXPECT_EQ(a[0], p.x);
        EXPECT_EQ(a[1], p.y);
        EXPECT_EQ(a[2], p.z);
    }
    // The angles start at 1, so the zeros below prove that the function wrote them.
    double angles[3] = {1, 1, 1};
    document->getUcsAngles(angles);
    EXPECT_EQ(angles[0], 0.0);
    EXPECT_EQ(angles[2], 0.0);
}

TEST_F(CoordinatesFixture, SelectingRunsTheViewStepsAndResetsTheCursor) {
    const int i = addPlain(makeSystem(u"A", {10, 0, 0}, 0.0));
    views.clearCalls();
    // 99 is neither the old nor the expected centre, so the later 10 can only come from the reset.
    views.cursorCentre[0] = 99;

    ASSERT_TRUE(document->selectUserCoordinateSystem(i, true));
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), i);
    // Leaving World saves its view first; then the views turn, the new view
    // is restored, the cursor reset and the list entry selected.
    const int save = views.indexOf("saveViewToCoordinateSystem");
    const int orient = views.indexOf("orientViewsToCoordinateSystem");
    const int restore = views.indexOf("restoreViewFromCoordinateSystem");
    const int list = views.indexOf("selectCoordinateSystemListEntry");
    // Only the first step needs a check that it was called: the strict chain below makes the other
    // three indices larger, so they are found as well.
    ASSERT_GE(save, 0);
    EXPECT_LT(save, orient);
    EXPECT_LT(orient, restore);
    EXPECT_LT(restore, list);
    // Entry 0 is World, the system being left; the view is saved there and not in the new system.
    EXPECT_TRUE(document->getUserCoordinateSystems()[0]->savedViewValid);
    EXPECT_EQ(views.lastOrientedSystem, u"A");
    EXPECT_EQ(views.listEntry, i);
    // The default centre (0, 0, 0) is given in the new system.
    EXPECT_DOUBLE_EQ(views.cursorCentre[0], 10.0);
    EXPECT_DOUBLE_EQ(views.cursorSize[0], 20.0);

    // Without view restoration the saved view is not applied.
    views.clearCalls();
    ASSERT_TRUE(document->selectUserCoordinateSystem(0, false));
    EXPECT_FALSE(views.called("restoreViewFromCoordinateSystem"));
    EXPECT_TRUE(views.called("orientViewsToCoordinateSystem"));
}

TEST_F(CoordinatesFixture, SelectingTheCurrentOrAMissingSystemChangesNothing) {
    addPlain(makeSystem(u"A", {10, 0, 0}, 0.0));
    views.clearCalls();
    // Selecting the current system counts as success but does no work, so no view call is recorded
    // even though view restoration was asked for.
    EXPECT_TRUE(document->selectUserCoordinateSystem(0, true));
    // The list holds World and A, so 2 is the first index past the end.
    for (int bad : {-1, 2, 100})
        EXPECT_FALSE(document->selectUserCoordinateSystem(bad, true)) << bad;
    EXPECT_TRUE(views.calls.empty());
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
}

TEST_F(CoordinatesFixture, AddingASystemIsOneUndoStep) {
    // A null system is refused before a record reaches the history, so no empty undo step appears.
    EXPECT_FALSE(document->addUserCoordinateSystem(nullptr));
    EXPECT_EQ(document->undoHistory().count(), 0);

    // The flag is already set on a new document, so it is cleared first to show that adding sets
    // it.
    document->clearCoordinateSystemsChanged();
    ASSERT_TRUE(document->addUserCoordinateSystem(makeSystem(u"A", {1, 2, 3}, 0.0)));
    EXPECT_EQ(document->getUserCoordinateSystems().size(), 2u);
    EXPECT_TRUE(document->isCoordinateSystemsChanged());
    EXPECT_EQ(historyEntry(0), u"1 ユーザー座標系の追加");

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getUserCoordinateSystems().size(), 1u);
    ASSERT_TRUE(document->redoNextEdit());
    ASSERT_EQ(document->getUserCoordinateSystems().size(), 2u);
    EXPECT_EQ(document->getUserCoordinateSystems()[1]->name, u"A");
}

// Removing a system also takes away the viewpoints that belong to it, and the undo has to put them
// back in their old places.
TEST_F(CoordinatesFixture, RemovingTheCurrentSystemSelectsWorldAndUndoRestoresItsEyePositions) {
    const int a = addPlain(makeSystem(u"A", {10, 0, 0}, 0.0));
    addPlain(makeSystem(u"B", {0, 5, 0}, 0.0));
    auto& eyes = document->getEyePositions();
    for (int k = 0; k < 4; ++k) {
        eyes.push_back(std::make_unique<QxViewpoint>(std::u16string(1, u'0' + k)));
        // Viewpoints 1 and 3 belong to A, 0 and 2 to World. The mixed order shows whether the undo
        // restores positions or just appends.
        eyes.back()->coordinateSystem = (k == 1 || k == 3) ? a : 0;
    }
    ASSERT_TRUE(document->selectUserCoordinateSystem(a, true));

    auto record = std::make_unique<QxUcsListUndoRecord>(*document);
    ASSERT_TRUE(record->remove(a));
    // B has moved to index 1 by now, so a second removal that was let through would delete B.
    EXPECT_FALSE(record->remove(a)) << "a record removes one system only";
    EXPECT_FALSE(record->add(makeSystem(u"C", {}, 0.0)));
    // The change was made by remove itself; release only hands the finished record to the
    // document's history.
    document->addUndoRecord(record.release());

    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
    ASSERT_EQ(document->getUserCoordinateSystems().size(), 2u);
    EXPECT_EQ(document->getUserCoordinateSystems()[1]->name, u"B");
    ASSERT_EQ(eyes.size(), 2u);
    EXPECT_EQ(eyes[0]->name, u"0");
    EXPECT_EQ(eyes[1]->name, u"2");
    EXPECT_EQ(historyEntry(0), u"1 ユーザー座標系の削除");

    ASSERT_TRUE(document->undoLastEdit());
    ASSERT_EQ(document->getUserCoordinateSystems().size(), 3u);
    EXPECT_EQ(document->getUserCoordinateSystems()[a]->name, u"A");
    ASSERT_EQ(eyes.size(), 4u);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(eyes[static_cast<std::size_t>(k)]->name, std::u16string(1, u'0' + k));
    // World stays selected after the undo.
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
}

// Indices above the removed one shift down by one. The current index and those stored in
// viewpoints have to follow, or they would point past B.
TEST_F(CoordinatesFixture, RemovingASystemBeforeTheCurrentOneKeepsTheCurrentOne) {
    const int a = addPlain(makeSystem(u"A", {10, 0, 0}, 0.0));
    const int b = addPlain(makeSystem(u"B", {0, 5, 0}, 0.0));
    auto& eyes = document->getEyePositions();
    eyes.push_back(std::make_unique<QxViewpoint>(u"onB"));
    eyes.back()->coordinateSystem = b;
    ASSERT_TRUE(document->selectUserCoordinateSystem(b, false));

    auto record = std::make_unique<QxUcsListUndoRecord>(*document);
    ASSERT_TRUE(record->remove(a));
    document->addUndoRecord(record.release());
    // B moved down to index 1 and is still the current system.
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 1);
    EXPECT_EQ(document->getCurrentUserCoordinateSystem().name, u"B");
    EXPECT_EQ(eyes[0]->coordinateSystem, 1);
    expectPoint(document->worldToUcs({0, 5, 0}), 0, 0, 0);

    ASSERT_TRUE(document->undoLastEdit());
    // The undo inserts A again at 1, so B and everything that refers to it returns from 1 to 2.
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), b);
    EXPECT_EQ(document->getCurrentUserCoordinateSystem().name, u"B");
    EXPECT_EQ(eyes[0]->coordinateSystem, b);
}

TEST_F(CoordinatesFixture, WorldIsNeverRemoved) {
    // Both calls fail, so the record stays local and is not handed to the history.
    QxUcsListUndoRecord record(*document);
    EXPECT_FALSE(record.remove(0));
    EXPECT_FALSE(record.remove(5));
    EXPECT_EQ(document->getUserCoordinateSystems().size(), 1u);
}

} // namespace
