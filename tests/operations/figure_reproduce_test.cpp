// The figure reproduction: the copy placements, the run on a real document
// (joints, undo, user systems, figures gone since the start), the window's
// rules and the picking operation through the scripted view.

#include "operations/QxFigureReproduce.h"
#include "operations/QxFigureReproduceBoxDrawer.h"
#include "operations/QxFigureReproduceForm.h"
#include "operations/QxFigureReproduceHandler.h"
#include "operations/QxFigureReproduceMatrix.h"
#include "geometry/QxOperationMatrices.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointFigureHookImpl.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "tests/operations/motion_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

// Serves as both matrix arguments of figureReproducePlacement, so the placement tests work along
// the world axes. A turned user system is tested on a real document further down.
Qx3DTMatrix reproduceIdentity() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

// Asks for the placement of one copy and sends a single point through its matrix. Copies are
// numbered from 1, as the original is not a copy. The centre stands for the centre of the
// selection, and mirrored is written just when the caller passes a pointer.
Qx3DPoint reproducedAt(const QxFigureReproduceValues& values, std::uint64_t copy, const Qx3DPoint& p,
                 const Qx3DPoint& centre = {0, 0, 0}, bool* mirrored = nullptr) {
    const QxReproduceCopyPlacement placement = figureReproducePlacement(
        values, copy, centre, reproduceIdentity(), reproduceIdentity());
    if (mirrored != nullptr)
        *mirrored = placement.mirrored;
    return transformPoint(placement.matrix, p);
}

// The name becomes the suffix of the generated test, so it must be unique in the suite and hold
// only letters and digits. The rotation order is 0 when the rotation comes first and 1 when it
// comes second.
struct ReproduceOrderCase {
    const char* name;
    int rotationOrder;
    Qx3DPoint expected;
};

class ReproduceOrderTest : public ::testing::TestWithParam<ReproduceOrderCase> {};

// Move (10, 0, 0) and a quarter turn about Z at the origin, one copy of a
// selection at the origin.
TEST_P(ReproduceOrderTest, TheOrderDecidesWhereTheCopyEnds) {
    QxFigureReproduceValues values;
    values.move = {10, 0, 0};
    values.angles = {0, 0, 90};
    values.rotationOrder = GetParam().rotationOrder;
    // The two orders are complements, one 0 and the other 1. Setting the rotation order alone
    // would leave both steps claiming the same place in one of the two cases.
    values.moveOrder = 1 - values.rotationOrder;
    motion_test::expectNear(reproducedAt(values, 1, {0, 0, 0}), GetParam().expected, 1e-9);
}

// With the move first, the origin goes to (10, 0, 0) and the quarter turn about Z carries it on to
// (0, 10, 0). With the rotation first, the origin stays where it is under the turn and the move
// then takes it to (10, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Orders, ReproduceOrderTest,
    ::testing::Values(ReproduceOrderCase{"MoveFirst", 1, {0, 10, 0}},
                      ReproduceOrderCase{"RotationFirst", 0, {10, 0, 0}}),
    [](const ::testing::TestParamInfo<ReproduceOrderCase>& info) { return info.param.name; });

TEST(ReproducePlacementTest, DefaultsPlaceEveryCopyOverTheFigures) {
    const QxFigureReproduceValues values;
    // Starts as true so that the check below passes only if the placement really reports false.
    bool mirrored = true;
    motion_test::expectNear(reproducedAt(values, 1, {3, -2, 7}, {1, 1, 1}, &mirrored), {3, -2, 7});
    EXPECT_FALSE(mirrored);
}

// The move grows linearly with the copy number and the scale grows as a power. Copy 3 has its
// centre at 1 + 3 · 10 = 31 and a factor of 2 · 2 · 2 = 8, so the end of the segment lies at 39.
TEST(ReproducePlacementTest, CopiesMoveByJTimesTheMoveAndScaleByThePowersAboutTheirCentre) {
    QxFigureReproduceValues values;
    values.move = {10, 0, 0};
    values.scale = {2, 2, 2};
    // A segment 0 … 2 along X centred at (1, 0, 0).
    for (std::uint64_t j = 1; j <= 3; ++j) {
        const double factor = static_cast<double>(1u << j);
        const Qx3DPoint centre = reproducedAt(values, j, {1, 0, 0}, {1, 0, 0});
        motion_test::expectNear(centre, {1 + 10.0 * j, 0, 0}, 1e-9);
        // The end is one unit from the centre in the original, so its distance from the copied
        // centre is the factor itself.
        const Qx3DPoint end = reproducedAt(values, j, {2, 0, 0}, {1, 0, 0});
        EXPECT_NEAR(end.x - centre.x, factor, 1e-9) << "copy " << j;
    }
    // The powers cover a factor above one, a factor below one (0.5 to the fourth is 0.0625) and
    // the exponent zero, which gives 1 whatever the factor.
    EXPECT_FLOAT_EQ(reproducePower(2.0f, 3), 8.0f);
    EXPECT_FLOAT_EQ(reproducePower(0.5f, 4), 0.0625f);
    EXPECT_FLOAT_EQ(reproducePower(3.0f, 0), 1.0f);
}

// The factors 3 and 5 stay in the values on purpose: the flag has to win over them at placement
// time, without the form having levelled them first.
TEST(ReproducePlacementTest, SameRatioTakesTheXFactorForAllAxes) {
    QxFigureReproduceValues values;
    values.scale = {2, 3, 5};
    values.sameRatio = true;
    motion_test::expectNear(reproducedAt(values, 1, {1, 1, 1}), {2, 2, 2}, 1e-9);
}

// The mirror plane is x = 5, so x = 0 goes to 10 while y is kept. An even number of reflections
// cancels out, which is why copy 2 is back at the original place and copy 3 equals copy 1.
TEST(ReproducePlacementTest, OnlyOddCopiesAreMirroredInThePlaneHalfwayToTheDirection) {
    QxFigureReproduceValues values;
    values.mirrorDirection = {1, 0, 0};
    values.mirrorCentre = {5, 0, 0};
    values.moveMirrorCentre = false;
    bool mirrored = false;
    motion_test::expectNear(reproducedAt(values, 1, {0, 3, 0}, {}, &mirrored), {10, 3, 0}, 1e-9);
    EXPECT_TRUE(mirrored);
    motion_test::expectNear(reproducedAt(values, 2, {0, 3, 0}, {}, &mirrored), {0, 3, 0}, 1e-9);
    EXPECT_FALSE(mirrored);
    motion_test::expectNear(reproducedAt(values, 3, {0, 3, 0}, {}, &mirrored), {10, 3, 0}, 1e-9);
    EXPECT_TRUE(mirrored);
}

// The component is the X part of the direction, the other two being zero, so it is also the length
// that the thresholds are compared with.
struct ShortDirectionCase {
    const char* name;
    float component;
};

class ReproduceShortDirectionTest : public ::testing::TestWithParam<ShortDirectionCase> {};

// Below 1e-7 the direction is zero; up to 5e-5 it defines no plane: either
// way no copy is mirrored.
TEST_P(ReproduceShortDirectionTest, NoCopyIsMirrored) {
    QxFigureReproduceValues values;
    values.mirrorDirection = {GetParam().component, 0, 0};
    values.mirrorCentre = {5, 0, 0};
    // Starts as true, so a placement that left the flag alone would fail here.
    bool mirrored = true;
    const Qx3DPoint p = reproducedAt(values, 1, {1, 2, 3}, {}, &mirrored);
    EXPECT_FALSE(mirrored);
    // Dividing by a zero length would give NaN or infinity. Testing for finite values names that
    // failure directly instead of leaving it to the distance comparison.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    motion_test::expectNear(p, {1, 2, 3}, 1e-9);
}

// 5e-8 lies below the zero test of 1e-7. 1e-6 passes that test but is still under 5e-5, so it
// reaches the second rejection, the one for a direction too short to define a plane.
INSTANTIATE_TEST_SUITE_P(
    Directions, ReproduceShortDirectionTest,
    ::testing::Values(ShortDirectionCase{"Zero", 0.0f}, ShortDirectionCase{"BelowZeroTest", 5e-8f},
                      ShortDirectionCase{"TooShortForAPlane", 1e-6f}),
    [](const ::testing::TestParamInfo<ShortDirectionCase>& info) { return info.param.name; });

// The centre of the selection travels round the rotation centre while the figure keeps its
// attitude. The quarter turn puts copy 1 at (0, 10, 0) and the half turn puts copy 2 at (-10, 0,
// 0).
TEST(ReproducePlacementTest, RotatingThePositionOnlyOrbitsWithoutTurning) {
    QxFigureReproduceValues values;
    values.angles = {0, 0, 90};
    values.rotatePositionOnly = true;
    // Selection centred at (10, 0, 0), rotation centre at the origin.
    const Qx3DPoint centre(10, 0, 0);
    for (std::uint64_t j = 1; j <= 2; ++j) {
        const Qx3DPoint c = reproducedAt(values, j, centre, centre);
        const Qx3DPoint tip = reproducedAt(values, j, {11, 0, 0}, centre);
        // The vector from the centre to the tip is the attitude of the copy. It would be (0, 1, 0)
        // for copy 1 if the figure turned as well.
        motion_test::expectNear(tip - c, {1, 0, 0}, 1e-9);
    }
    motion_test::expectNear(reproducedAt(values, 1, centre, centre), {0, 10, 0}, 1e-9);
    motion_test::expectNear(reproducedAt(values, 2, centre, centre), {-10, 0, 0}, 1e-9);
}

// Copy 2 is turned by 180 degrees about X and 180 about Y, which together make a half turn about Z
// and take (1, 2, 3) to (-1, -2, 3). Applying the 90 and 90 degree rotation twice gives a
// different attitude, so the two readings can be told apart here.
TEST(ReproducePlacementTest, AnglesAreMultipliedNotTheRotationRepeated) {
    QxFigureReproduceValues values;
    values.angles = {90, 90, 0};
    Qx3DTMatrix twice;
    // The matrix function takes radians whereas the values hold degrees, hence pi for twice 90.
    makeRotationMatrix(twice, std::numbers::pi, std::numbers::pi, 0);
    motion_test::expectNear(reproducedAt(values, 2, {1, 2, 3}), transformPoint(twice, {1, 2, 3}), 1e-9);
}

// With a fixed centre copy 1 would end at (0, 10, 0), as in the MoveFirst case above. Here its
// centre has moved to (10, 0, 0) too, so the turn leaves the point there, and copy 2 does the same
// at (20, 0, 0).
TEST(ReproducePlacementTest, MovingTheRotationCentreWithTheMoveFirst) {
    QxFigureReproduceValues values;
    values.move = {10, 0, 0};
    values.angles = {0, 0, 90};
    values.moveRotationCentre = true;
    // Move first, the centre follows: the copy turns about its own moved
    // centre and stays on the X axis.
    motion_test::expectNear(reproducedAt(values, 1, {0, 0, 0}), {10, 0, 0}, 1e-9);
    motion_test::expectNear(reproducedAt(values, 2, {0, 0, 0}), {20, 0, 0}, 1e-9);
}

// Runs the operation on a real document with a scripted view. Figures are addressed by their
// position in the figure list: copies are appended behind the originals, so with n figures before
// the run the first copy is at index n.
class FigureReproduceTest : public MotionFixture {
protected:
    // The remembered form layout and the joint figure hook are shared state that outlives a single
    // test. Both are set up afresh here, so the tests do not depend on the order they run in.
    FigureReproduceTest() {
        view.viewManager = &views;
        QxFigureReproduceForm::remembered() = {};
        installJointFigureHook();
    }
    // The default interaction comes back before the remembered layout is cleared. Whatever a still
    // running operation stores while it ends is then wiped as well and cannot reach the next test.
    ~FigureReproduceTest() override {
        views.installDefaultInteraction();
        setJointFigureHook(nullptr);
        QxFigureReproduceForm::remembered() = {};
    }

    // The pointer is borrowed from the document, and the index is not checked, so a test asserts
    // the figure count before it reads the copies.
    QxModelFigure* figureAt(int i) const {
        return document->getFigureList()[static_cast<std::size_t>(i)];
    }
    std::vector<QxModelFigure*> figuresAt(const std::vector<int>& indices) const {
        std::vector<QxModelFigure*> out;
        for (const int i : indices)
            out.push_back(figureAt(i));
        return out;
    }
    // The cast is unchecked: the index has to name a point figure. segmentAt makes the same demand
    // for line segments.
    Qx3DPoint pointAt(int i) const {
        return static_cast<const QxPointFigure*>(figureAt(i))->getPoint();
    }
    const Qx3DSegment& segmentAt(int i) const {
        return static_cast<const QxLineSegmentFigure*>(figureAt(i))->getSegment();
    }
    int figureCount() const { return static_cast<int>(document->getFigureList().size()); }
    // A selected mesh of one triangle (its box is not padded).
    int addTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
        // The mesh is handed to the figure and the figure to the document; the test deletes
        // neither. The triangle has to be in the mesh before the topology is built from it.
        auto* mesh = new QxTriangleMesh;
        mesh->addTriangle(Qx3DTriangle(a, b, c), 1e-7);
        mesh->buildTopology();
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(mesh);
        document->addFigure(figure);
        figure->select(true);
        return figureCount() - 1;
    }

    // Starts the operation through its public entry and returns the handler it installed. The
    // reference is good only while the operation runs: a successful OK, a cancel or a reset of the
    // interaction ends it, and the handler must not be touched afterwards.
    QxFigureReproduceHandler& startReproduction() {
        startFigureReproduce(views);
        auto* handler = dynamic_cast<QxFigureReproduceHandler*>(views.currentInteractionHandler());
        // EXPECT is used since the ASSERT macros return without a value and do not compile in a
        // function that returns a reference.
        EXPECT_NE(handler, nullptr);
        EXPECT_EQ(views.currentInteractionMode(), 29);
        return *handler;
    }
    // The world point is queued before the click, because the handler asks the view for it while
    // it handles the button. The pixel is the same for each pick; the queued answer tells the
    // picks apart.
    void pick(QxFigureReproduceHandler& handler, const Qx3DPoint& p) {
        view.pointAnswers.push_back({true, p});
        QxMousePoint at{100, 100};
        handler.onLButtonDown(at, view);
    }
    // Returns false when the form refuses its values, with the reason in the message. On true the
    // handler may already be gone.
    bool pressOk(QxFigureReproduceHandler& handler, std::u16string& message) {
        return handler.form().pressOk(message);
    }
};

// Nothing is moved, so the copies lie exactly over the originals. Two originals at 0 and 1 give
// copies at 2 and 3 in the same order, and the whole run is one entry in the history however many
// figures it adds.
TEST_F(FigureReproduceTest, CountOneWithDefaultsCopiesEachFigureInPlaceAsOneStep) {
    const int a = addPoint({1, 2, 3});
    const int b = addSegment({0, 0, 0}, {4, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    EXPECT_EQ(handler.figures(), figuresAt({a, b}));
    std::u16string message;
    ASSERT_TRUE(pressOk(handler, message));
    EXPECT_EQ(views.currentInteractionHandler(), nullptr) << "the run ends the operation";
    ASSERT_EQ(figureCount(), 4);
    motion_test::expectNear(pointAt(2), {1, 2, 3});
    motion_test::expectNear(segmentAt(3).getEnd(), {4, 0, 0});
    EXPECT_TRUE(figureAt(2)->isSelected());
    EXPECT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"図形の複製");
}

TEST_F(FigureReproduceTest, CountThreeWithAMovePlacesCopiesAlongTheMove) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().values.count = 3;
    handler.form().values.move = {10, 0, 0};
    std::u16string message;
    ASSERT_TRUE(pressOk(handler, message));
    ASSERT_EQ(figureCount(), 4);
    for (int j = 1; j <= 3; ++j)
        motion_test::expectNear(pointAt(j), {10.0 * j, 0, 0});
    // One undo takes away all three copies, from 4 figures back to 1, and one redo brings them
    // back at their places.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figureCount(), 1);
    ASSERT_TRUE(document->redoNextEdit());
    ASSERT_EQ(figureCount(), 4);
    motion_test::expectNear(pointAt(3), {30, 0, 0});
}

// Copy 1 is odd and therefore mirrored, and its ends are swapped as well. Copy 2 is even and lies
// unchanged over the original.
TEST_F(FigureReproduceTest, AMirrorDirectionMirrorsAndReversesOnlyTheFirstOfTwoCopies) {
    addSegment({1, 0, 0}, {2, 1, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().values.count = 2;
    handler.form().values.mirrorDirection = {1, 0, 0};
    handler.form().values.mirrorCentre = {0, 0, 0};
    handler.form().values.moveMirrorCentre = false;
    std::u16string message;
    ASSERT_TRUE(pressOk(handler, message));
    ASSERT_EQ(figureCount(), 3);
    // Reversed, then mirrored in x = 0.
    motion_test::expectNear(segmentAt(1).getStart(), {-2, 1, 0});
    motion_test::expectNear(segmentAt(1).getEnd(), {-1, 0, 0});
    motion_test::expectNear(segmentAt(2).getStart(), {1, 0, 0});
    motion_test::expectNear(segmentAt(2).getEnd(), {2, 1, 0});
}

// The move is entered in the current user system and must be turned into world coordinates. Taken
// as a world vector it would put the copy at (11, 0, 0).
TEST_F(FigureReproduceTest, AMoveIsAlongTheCurrentUserSystem) {
    addPoint({10, 0, 0});
    useTurnedSystem();
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().values.move = {1, 0, 0};
    std::u16string message;
    ASSERT_TRUE(pressOk(handler, message));
    ASSERT_EQ(figureCount(), 2);
    // The system's X axis is world +Y.
    motion_test::expectNear(pointAt(1), {10, 1, 0}, 1e-9);
}

// A refused OK has no effect beyond the message: the same handler stays current, no figure is
// added and no history entry is written.
TEST_F(FigureReproduceTest, CountZeroIsRefusedAndTheWindowStays) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().values.count = 0;
    std::u16string message;
    EXPECT_FALSE(pressOk(handler, message));
    EXPECT_EQ(message, u"複製回数は、0より大きな値を指定してください。");
    EXPECT_EQ(views.currentInteractionHandler(), &handler);
    EXPECT_EQ(figureCount(), 1);
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(FigureReproduceTest, AHugeCountIsClampedToTheMaximum) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    std::uint64_t ran = 0;
    // Replaces the real run, so the clamped count can be read without making ten thousand copies.
    // The lambda refers to a local variable, which is still alive when pressOk calls it.
    handler.form().run = [&ran](const QxFigureReproduceValues& values) { ran = values.count; };
    handler.form().values.count = 100000000;
    std::u16string message;
    EXPECT_TRUE(pressOk(handler, message));
    EXPECT_EQ(ran, 10000u);
    EXPECT_EQ(QxFigureReproduceForm::clampedCount(100000000), 10000u);
    // A negative count becomes 0, the value that the OK button refuses, rather than wrapping to a
    // huge unsigned number.
    EXPECT_EQ(QxFigureReproduceForm::clampedCount(-3), 0u);
}

// The handler takes its figures when the operation starts, so its list can name figures that have
// since left the document. The run has to compare the list with the document and skip those.
TEST_F(FigureReproduceTest, AFigureGoneFromTheDocumentBeforeTheRunIsNotCopied) {
    const int kept = addPoint({1, 0, 0});
    const int gone = addPoint({2, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    // Taking ownership before the erase keeps the figure alive for the rest of the test. The
    // handler still holds a pointer to it, and the document no longer frees it.
    std::unique_ptr<QxModelFigure> removed(figureAt(gone));
    document->getFigureList().erase(document->getFigureList().begin() + gone);
    std::u16string message;
    ASSERT_TRUE(pressOk(handler, message));
    ASSERT_EQ(figureCount(), 2);
    motion_test::expectNear(pointAt(1), pointAt(kept));

    // With none left nothing is copied and the operation still ends.
    const int only = figureCount() - 1;
    // The first run left its copy selected. Deselecting the original makes that copy the single
    // figure of the second operation.
    figureAt(kept)->select(false);
    QxFigureReproduceHandler& second = startReproduction();
    ASSERT_EQ(second.figures().size(), 1u);
    std::unique_ptr<QxModelFigure> alsoRemoved(figureAt(only));
    document->getFigureList().pop_back();
    ASSERT_TRUE(pressOk(second, message));
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    EXPECT_EQ(figureCount(), 1);
    // The one entry is from the first run; a run without figures records nothing.
    EXPECT_EQ(historyCount(), 1);
}

// The figure list starts as joint figure 0 and member 1. Two copies append joint figures at 2 and
// 3 and members at 4 and 5, while the group list grows from 1 to 3.
TEST_F(FigureReproduceTest, CopiesOfAJointWithItsMembersGetNewJointsInOrder) {
    auto* node = new QxGroupNode(u"腕", 2);
    document->getGroupList().push_back(node);
    auto* joint = new QxJointFigure(*node);
    // The link is needed in both directions: the figure was built from the node, and the node has
    // to know its figure.
    node->jointFigure = joint;
    document->addFigure(joint);
    joint->select(true);
    const int member = addPoint({1, 0, 0});
    node->addMember(figureAt(member), false);

    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().values.count = 2;
    handler.form().values.move = {0, 0, 5};
    std::u16string message;
    ASSERT_TRUE(pressOk(handler, message));
    ASSERT_EQ(document->getGroupList().size(), 3u);
    std::set<std::u16string> names;
    for (QxGroupNode* n : document->getGroupList())
        names.insert(n->name);
    EXPECT_EQ(names.size(), 3u) << "every copied joint has its own name";
    // Two joint figures of the copied joints, then the two member copies.
    ASSERT_EQ(figureCount(), 6);
    EXPECT_EQ(figureAt(2)->getType(), kFigureJoint);
    EXPECT_EQ(figureAt(3)->getType(), kFigureJoint);
    // Group 0 is the original, so copy k is group k + 1. Its member is figure 4 + k, moved by 5 ·
    // (k + 1) along Z: the first lies at z = 5 and the second at z = 10.
    for (int k = 0; k < 2; ++k) {
        QxGroupNode* copy = document->getGroupList()[static_cast<std::size_t>(k + 1)];
        QxModelFigure* memberCopy = figureAt(4 + k);
        // Membership is stored on both sides, so the figure's group and the node's member list are
        // checked separately.
        EXPECT_EQ(memberCopy->getGroup(), copy);
        EXPECT_TRUE(copy->isMember(memberCopy));
        motion_test::expectNear(pointAt(4 + k), {1, 0, 5.0 * (k + 1)});
    }
    EXPECT_TRUE(document->isGroupsChanged());

    // Undo has to remove the copied joints along with the figures, or empty groups would remain in
    // the document. Redo restores both lists.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figureCount(), 2);
    EXPECT_EQ(document->getGroupList().size(), 1u);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(figureCount(), 6);
    EXPECT_EQ(document->getGroupList().size(), 3u);
}

// The joint itself is not part of the selection, so no new node is made and the group list keeps
// its single entry. Both copies become members of the original's joint.
TEST_F(FigureReproduceTest, CopiesOfAMemberAloneJoinItsJoint) {
    auto* node = new QxGroupNode(u"腕", 2);
    document->getGroupList().push_back(node);
    const int member = addPoint({1, 0, 0});
    node->addMember(figureAt(member), false);
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().values.count = 2;
    std::u16string message;
    ASSERT_TRUE(pressOk(handler, message));
    ASSERT_EQ(figureCount(), 3);
    EXPECT_EQ(document->getGroupList().size(), 1u);
    EXPECT_EQ(figureAt(1)->getGroup(), node);
    EXPECT_EQ(figureAt(2)->getGroup(), node);
}

TEST_F(FigureReproduceTest, FirstOpeningIsCompactOnTheMovePageAndTheLayoutIsRemembered) {
    addPoint({0, 0, 0});
    {
        // The inner block keeps the form reference from being used after the reset, which ends the
        // operation it belongs to.
        QxFigureReproduceHandler& handler = startReproduction();
        QxFigureReproduceForm& form = handler.form();
        EXPECT_FALSE(form.expanded);
        EXPECT_EQ(form.mode, 0);
        EXPECT_EQ(form.activePage, 0);
        EXPECT_EQ(form.values.count, 1u);
        EXPECT_EQ(form.values.moveOrder, 0);
        EXPECT_EQ(form.values.rotationOrder, 1);
        form.toggleExpanded();
        form.activatePage(3);
        views.resetToDefaultInteraction();
    }
    // The second window opens expanded on page 3, and the picking mode follows the page, so the
    // help text is already the one for mirroring.
    QxFigureReproduceHandler& again = startReproduction();
    EXPECT_TRUE(again.form().expanded);
    EXPECT_EQ(again.form().activePage, 3);
    EXPECT_EQ(again.form().mode, 3);
    std::u16string help;
    again.getHelpText(help);
    EXPECT_EQ(help, u"左クリック：2点で図形の反転先と反転中心を指定します。右クリック：始点を解除します。");
}

// Choosing either order sets the other to its complement. Rotation 0 forces move 1, and move 0
// then forces rotation 1, so the two steps cannot share a place.
TEST_F(FigureReproduceTest, TheOrderCombosStayComplementary) {
    addPoint({0, 0, 0});
    QxFigureReproduceForm& form = startReproduction().form();
    form.chooseRotationOrder(0);
    EXPECT_EQ(form.values.moveOrder, 1);
    EXPECT_FALSE(form.values.rotationSecond());
    form.chooseMoveOrder(0);
    EXPECT_EQ(form.values.rotationOrder, 1);
}

// Centre coordinates smaller than 1e-8 are set to exactly zero, so 5e-9 and -4e-9 vanish and the
// page shows clean numbers. Both centres of the form start from that rounded value.
TEST_F(FigureReproduceTest, SameRatioCopiesXAndTheCentresStartAtTheSelectionCentre) {
    addPoint({5e-9, 3, -4e-9});
    QxFigureReproduceHandler& handler = startReproduction();
    QxFigureReproduceForm& form = handler.form();
    motion_test::expectNear(handler.getFigureCentre(), {0, 3, 0}, 1e-12);
    EXPECT_EQ(handler.getFigureCentre().x, 0.0) << "below 1e-8";
    EXPECT_EQ(handler.getFigureCentre().z, 0.0) << "below 1e-8";
    motion_test::expectNear(QxFormCoordinates::toPoint(form.values.rotationCentre), {0, 3, 0}, 0.0);
    motion_test::expectNear(QxFormCoordinates::toPoint(form.values.mirrorCentre), {0, 3, 0}, 0.0);
    form.values.scale = {2, 3, 1};
    form.setSameRatio(true);
    EXPECT_EQ(form.values.scale, (QxFloat3{2, 2, 2}));
    // Switching the option off does not bring back the earlier 3 and 1; the levelled factors stay.
    form.setSameRatio(false);
    EXPECT_EQ(form.values.scale, (QxFloat3{2, 2, 2}));
    // Any centre other than the origin and the selection centre will do here, so that each of the
    // two buttons makes a visible change.
    form.values.rotationCentre = {7, 7, 7};
    form.setRotationCentreToOrigin();
    EXPECT_EQ(form.values.rotationCentre, (QxFloat3{0, 0, 0}));
    form.setRotationCentreToSelection();
    EXPECT_EQ(form.values.rotationCentre, (QxFloat3{0, 3, 0}));
}

// The first click stores the start and the second gives the move as the difference of the two
// points, after which the pick state returns to 0 and a new pair can begin. The rubber band shows
// only between the two clicks.
TEST_F(FigureReproduceTest, TwoMoveClicksFillTheMovePage) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    EXPECT_EQ(handler.getCursor(), placementCursorId);
    pick(handler, {0, 0, 0});
    EXPECT_EQ(handler.pickState(), 1);
    QxMousePoint mouse{300, 300};
    handler.onMouseMove(mouse, view);
    EXPECT_TRUE(handler.rubberBand().shown());
    pick(handler, {5, 0, 0});
    EXPECT_EQ(handler.pickState(), 0);
    EXPECT_FALSE(handler.rubberBand().shown());
    EXPECT_EQ(handler.form().values.move, (QxFloat3{5, 0, 0}));
    motion_test::expectNear(handler.marker(0).getSegment().getEnd(), {5, 0, 0});
    // The same point twice is a zero move.
    pick(handler, {2, 2, 2});
    // Unlike the rotate and mirror pages, the move page accepts the same point again and so
    // overwrites the earlier (5, 0, 0).
    pick(handler, {2, 2, 2});
    EXPECT_EQ(handler.form().values.move, (QxFloat3{0, 0, 0}));
}

// The first two clicks are fixed at the origin and (1, 0, 0). The third decides the angles, given
// in degrees about X, Y and Z.
struct RotatePickCase {
    const char* name;
    Qx3DPoint third;
    QxFloat3 angles;
};

class FigureReproduceRotatePickTest : public FigureReproduceTest,
                                      public ::testing::WithParamInterface<RotatePickCase> {};

// The first click is the rotation centre, the second the direction to turn from and the third the
// direction to turn to. The pick state counts the points taken so far and falls back to 0 once the
// angles are written.
TEST_P(FigureReproduceRotatePickTest, ThreeClicksGiveTheAngles) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().activatePage(QxFigureReproduceForm::rotateMode);
    pick(handler, {0, 0, 0});
    pick(handler, {1, 0, 0});
    EXPECT_EQ(handler.pickState(), 2);
    pick(handler, GetParam().third);
    EXPECT_EQ(handler.pickState(), 0);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(handler.form().values.angles[k], GetParam().angles[k], 1e-4) << k;
    motion_test::expectNear(handler.marker(1).getSegment().getEnd(), {1, 0, 0});
}

// For PlusY the cross product of (1, 0, 0) and (0, 1, 0) points along Z and the angle is 90. For
// MinusX and TheCentre the cross product is zero and gives no axis; the expected result is then a
// half turn about Z.
INSTANTIATE_TEST_SUITE_P(
    Thirds, FigureReproduceRotatePickTest,
    ::testing::Values(RotatePickCase{"PlusY", {0, 1, 0}, {0, 0, 90}},
                      RotatePickCase{"MinusX", {-1, 0, 0}, {0, 0, 180}},
                      RotatePickCase{"TheCentre", {0, 0, 0}, {0, 0, 180}}),
    [](const ::testing::TestParamInfo<RotatePickCase>& info) { return info.param.name; });

// The rotation centre is written with the first click, before the other two are made. The same
// point again would give no direction, so the state stays at 1. Each right click takes back one
// point, from 2 to 1 and from 1 to 0.
TEST_F(FigureReproduceTest, RotatePickingIgnoresTheFirstPointAgainAndStepsBack) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().activatePage(QxFigureReproduceForm::rotateMode);
    pick(handler, {2, 3, 4});
    EXPECT_EQ(handler.form().values.rotationCentre, (QxFloat3{2, 3, 4}));
    pick(handler, {2, 3, 4});
    EXPECT_EQ(handler.pickState(), 1) << "the first point again is ignored";
    pick(handler, {3, 3, 4});
    EXPECT_EQ(handler.pickState(), 2);
    QxMousePoint at{1, 1};
    handler.onRButtonDown(at, view);
    EXPECT_EQ(handler.pickState(), 1) << "only the second point is dropped";
    handler.onRButtonDown(at, view);
    EXPECT_EQ(handler.pickState(), 0);
}

TEST_F(FigureReproduceTest, ANearlyParallelPairKeepsThePageAngles) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().activatePage(QxFigureReproduceForm::rotateMode);
    // Distinct values that the picks could not produce, so the check shows that the page was left
    // alone and not merely reset.
    handler.form().values.angles = {1, 2, 3};
    pick(handler, {0, 0, 0});
    pick(handler, {1, 0, 0});
    // The cross product is 1e-6 long: not zero, too short for an axis.
    pick(handler, {1, 1e-6, 0});
    EXPECT_EQ(handler.pickState(), 0);
    EXPECT_EQ(handler.form().values.angles, (QxFloat3{1, 2, 3}));
}

// The centre is the midpoint of the two clicks, (0 + 10) / 2 = 5. The direction is their
// difference brought to unit length, so (10, 0, 0) becomes (1, 0, 0).
TEST_F(FigureReproduceTest, TwoMirrorClicksGiveTheCentreAndTheDirection) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().activatePage(QxFigureReproduceForm::mirrorMode);
    EXPECT_EQ(views.temporaryDrawers.size(), 1u);
    pick(handler, {0, 0, 0});
    pick(handler, {0, 0, 0});
    EXPECT_EQ(handler.pickState(), 1) << "the same point again is ignored";
    pick(handler, {10, 0, 0});
    EXPECT_EQ(handler.form().values.mirrorCentre, (QxFloat3{5, 0, 0}));
    EXPECT_EQ(handler.form().values.mirrorDirection, (QxFloat3{1, 0, 0}));
    EXPECT_TRUE(handler.marker(3).drawStartHead);
    EXPECT_TRUE(handler.marker(3).drawMidCross);
}

// A first point taken on the move page has no meaning for a rotation. Changing the mode therefore
// clears the pick state and the band, exchanges the markers and puts the help text of the new page
// in the status line.
TEST_F(FigureReproduceTest, SwitchingPagesDropsTheFirstPointAndTheBand) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    pick(handler, {0, 0, 0});
    QxMousePoint mouse{300, 300};
    handler.onMouseMove(mouse, view);
    ASSERT_TRUE(handler.rubberBand().shown());
    handler.form().chooseMode(QxFigureReproduceForm::rotateMode);
    EXPECT_EQ(handler.pickState(), 0);
    EXPECT_FALSE(handler.rubberBand().shown());
    EXPECT_TRUE(view.bands.empty());
    EXPECT_EQ(views.temporaryDrawers.size(), 2u);
    // Asserted first because back() on an empty list is undefined.
    ASSERT_FALSE(views.statusMessages.empty());
    EXPECT_EQ(views.statusMessages.back(),
              u"左クリック：3点で図形の回転量を指定します。右クリック：前の点を解除します。");
}

// Tells which mouse button drags the box; both have to give the same factors.
struct ScaleDragCase {
    const char* name;
    bool right;
};

class FigureReproduceScaleDragTest : public FigureReproduceTest,
                                     public ::testing::WithParamInterface<ScaleDragCase> {};

// The selection is 4 × 2 and flat in Z; the X arrow restricts the drag.
TEST_P(FigureReproduceScaleDragTest, TheXArrowChangesOnlyTheXFactor) {
    addTriangle({0, 0, 0}, {4, 0, 0}, {4, 2, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().activatePage(QxFigureReproduceForm::scaleMode);
    EXPECT_EQ(handler.getCursor(), QxFigureReproduceHandler::scaleCursorId);
    ASSERT_EQ(views.overlayDrawers.size(), 1u);
    EXPECT_EQ(views.overlayDrawers[0], &handler.manipulator());
    // The drag captures the mouse, so the scripted view needs to know which handler the capture
    // belongs to.
    view.routeCaptureTo(handler);
    handler.manipulator().highlightedPart = QxAxisManipulator::axisX;
    // Stands in for the view's conversion of a pixel movement into a world vector. The drag from
    // (500, 500) to (600, 450) is dx = 100 and dy = -50, which gives (1, 0.5, -0.5), or (1, 0, 0)
    // under the X restriction.
    view.vectorFunction = [this](int dx, int dy, const Qx3DPoint&) {
        // A movement of (dx, -dy, dy) / 100 restricted as the view does.
        Qx3DPoint v(dx / 100.0, -dy / 100.0, dy / 100.0);
        if (view.moveRestriction == QxAxisManipulator::axisX)
            v = {v.x, 0, 0};
        return v;
    };
    // The handler sets the restriction on the view for the length of one drag step. It must put
    // the old value back, as the view's state is not its own.
    const int restriction = view.moveRestriction;
    QxMousePoint press{500, 500};
    QxMousePoint drag{600, 450};
    if (GetParam().right)
        handler.onRButtonDown(press, view);
    else
        handler.onLButtonDown(press, view);
    EXPECT_TRUE(handler.dragging());
    handler.onMouseMove(drag, view);
    EXPECT_EQ(view.moveRestriction, restriction) << "restored after the step";
    // 1 + 2 · 1 / 4.
    EXPECT_FLOAT_EQ(handler.form().values.scale[0], 1.5f);
    EXPECT_FLOAT_EQ(handler.form().values.scale[1], 1.0f);
    EXPECT_FLOAT_EQ(handler.form().values.scale[2], 1.0f);
    // The box grows on both sides of its centre by the dragged distance: X runs from 0 … 4 to -1 …
    // 5, a width of 6, which is 1.5 times 4. The extents hold the maxima first and the minima from
    // index 3.
    EXPECT_NEAR(handler.boxDrawer().extents()[0], 5.0, 1e-6);
    EXPECT_NEAR(handler.boxDrawer().extents()[3], -1.0, 1e-6);
    if (GetParam().right)
        handler.onRButtonUp(drag, view);
    else
        handler.onLButtonUp(drag, view);
    EXPECT_FALSE(handler.dragging());
    EXPECT_FALSE(view.captured);

    // Without the restriction the flat Z extent keeps its factor.
    handler.manipulator().highlightedPart = QxAxisManipulator::noPart;
    handler.onLButtonDown(press, view);
    handler.onMouseMove(drag, view);
    EXPECT_FLOAT_EQ(handler.form().values.scale[0], 2.0f) << "from the factor the drag began with";
    EXPECT_FLOAT_EQ(handler.form().values.scale[1], 1.5f);
    EXPECT_FLOAT_EQ(handler.form().values.scale[2], 1.0f) << "a flat extent keeps its factor";
    handler.onLButtonUp(drag, view);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, FigureReproduceScaleDragTest,
    ::testing::Values(ScaleDragCase{"Left", false}, ScaleDragCase{"Right", true}),
    [](const ::testing::TestParamInfo<ScaleDragCase>& info) { return info.param.name; });

// The box is measured along the axes of the user system, while its corners are kept in world
// coordinates. The maxima of the system are therefore not the maxima of the world: corner 7 has
// the smallest world X.
TEST_F(FigureReproduceTest, TheBoxCornersFollowTheUserSystem) {
    addTriangle({0, 0, 0}, {4, 0, 1}, {4, 2, 1});
    useTurnedSystem();
    QxFigureReproduceHandler& handler = startReproduction();
    const QxFigureReproduceBoxDrawer& box = handler.boxDrawer();
    // In the turned system the box runs x 0 … 2, y 6 … 10, z 0 … 1; corner 7
    // takes the maxima, corner 0 the minima, both back in world.
    motion_test::expectNear(box.corners()[7], {0, 2, 1}, 1e-9);
    motion_test::expectNear(box.corners()[0], {4, 0, 0}, 1e-9);
    double max[3], min[3];
    // The bounding box is in world coordinates, so the largest X is 4 even though it comes from
    // corner 0 and not from corner 7.
    box.getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    EXPECT_NEAR(max[0], 4, 1e-9);
    EXPECT_NEAR(min[1], 0, 1e-9);
}

// The views hold plain references to drawers that belong to the operation, so these must be off
// both lists when it ends. The scale page is used because it shows an overlay drawer besides the
// temporary ones.
TEST_F(FigureReproduceTest, EndingTheOperationTakesItsDrawersOffTheViews) {
    addPoint({0, 0, 0});
    QxFigureReproduceHandler& handler = startReproduction();
    handler.form().activatePage(QxFigureReproduceForm::scaleMode);
    // Without this check the empty lists below would prove nothing.
    ASSERT_FALSE(views.temporaryDrawers.empty());
    handler.form().pressCancel();
    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    EXPECT_TRUE(views.temporaryDrawers.empty());
    EXPECT_TRUE(views.overlayDrawers.empty());
    EXPECT_EQ(figureCount(), 1);
}

} // namespace
