// The part selection operation (mode 44) driven headless: the pick drawers
// it builds, the filters of its dialog, clicks and rectangles, and the undo
// entries of its changes.

#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxPointList.h"
#include "tests/figures/nurbs_surface_test_shapes.h"
#include "tests/figures/polyline_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/view/selection_operation_host.h"
#include "view/QxPartSelectionHandler.h"
#include "view/QxSelectionForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Runs the handler against scripted services: a test adds its figures, calls start(), sets the
// drawer names a pick will return and then sends mouse events. Names depend on the order in which
// the figures were added.
class PartSelectionHandlerTest : public SelectionOperationFixture {
protected:
    // The remembered options are shared by successive handlers, so they are reset on both sides of
    // a test; a filter left on would silently drop hits in the next one.
    void SetUp() override { rememberedSelectionOptions() = QxRememberedSelectionOptions{}; }
    void TearDown() override { rememberedSelectionOptions() = QxRememberedSelectionOptions{}; }

    QxPartSelectionHandler& start() {
        views.startInteraction(QxPartSelectionHandler::mode, [this] {
            // The handler is built by this factory and handed over, so start() finds it again as
            // the current interaction and returns a borrowed reference.
            return std::make_unique<QxPartSelectionHandler>(services);
        });
        auto* handler = dynamic_cast<QxPartSelectionHandler*>(views.currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // A mesh of the triangles given by corner lists over shared points.
    QxTriangleMeshFigure* addMesh(const std::vector<Qx3DPoint>& points,
                                  const std::vector<Tri>& triangles) {
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(makeMesh(points, triangles));
        document->getFigureList().push_back(mesh);
        return mesh;
    }
    QxTriangleMeshFigure* addStrip(int triangles) {
        auto* mesh = new QxTriangleMeshFigure();
        mesh->setShape(makeStrip(triangles));
        // Figures go to the end of the list, which fixes the drawer names: a strip of 4 triangles
        // followed by a polyline of 3 segments gives names 0 to 3 and 4 to 6.
        document->getFigureList().push_back(mesh);
        return mesh;
    }
    QxPolylineFigure* addPolyline(int segments) {
        auto* polyline = newStraightPolyline(segments);
        document->getFigureList().push_back(polyline);
        return polyline;
    }
    // Answers every part pick with these drawer names.
    void answerParts(std::vector<std::int32_t> names) {
        // The names are captured by value, and the same answer is given to each pick until a test
        // sets another one.
        services->partAnswer = [names] { return names; };
    }
};

// Hidden figures, figures of locked groups, trimmed surfaces and kinds
// without parts get no pick drawer; every part of the others gets one.
TEST_F(PartSelectionHandlerTest, PickDrawersCoverEveryPickablePart) {
    QxTriangleMeshFigure* mesh = addStrip(3);
    QxPolylineFigure* hidden = addPolyline(4);
    hidden->setVisible(false);
    QxPolylineFigure* locked = addPolyline(5);
    // The polyline itself stays visible, so only its membership in the locked group can keep its 5
    // segments out of the count.
    addGroup(nullptr, true)->addMember(locked, false);
    // A point stands for the kinds without parts.
    addPoint();
    auto surface = surface_test::makeFigure(surface_test::flatSurface(4, 5));
    // Parts of a surface are counted in both directions, U plus V. The sum is read here because
    // release() below empties the pointer.
    const int surfaceParts = surface->getPartCountU() + surface->getPartCountV();
    ASSERT_GT(surfaceParts, 0);
    document->getFigureList().push_back(surface.release());
    auto trimmed = surface_test::makeFigure(surface_test::flatSurface(4, 4));
    // A trim entry with two null curves is enough to make the surface count as trimmed, as the
    // next check confirms.
    trimmed->addTrimCurve(nullptr, nullptr);
    ASSERT_TRUE(trimmed->isTrimmed());
    document->getFigureList().push_back(trimmed.release());
    QxPolylineFigure* polyline = addPolyline(2);

    auto& op = start();
    op.gesture().buildPickDrawers();
    // Pickable are the strip's triangles, the untrimmed surface's parts and the last polyline's 2
    // segments; one drawer from an excluded figure would break the sum.
    EXPECT_EQ(op.gesture().pickDrawerCount(),
              static_cast<std::size_t>(mesh->getTriangleCount() + surfaceParts +
                                       polyline->getSegmentCount()));
    ASSERT_EQ(services->installedDrawers.size(), op.gesture().pickDrawerCount());
    // Each drawer is named by its place in the list.
    for (std::size_t i = 0; i < services->installedDrawers.size(); ++i)
        EXPECT_EQ(services->installedDrawers[i]->getMode(), static_cast<int>(i));
    op.gesture().clearPickDrawers();
    EXPECT_TRUE(services->installedDrawers.empty());
}

TEST_F(PartSelectionHandlerTest, SelectingWithoutShiftClearsEveryVisibleFigureFirst) {
    QxTriangleMeshFigure* mesh = addStrip(4);
    QxPolylineFigure* polyline = addPolyline(3);
    QxPolylineFigure* hidden = addPolyline(2);
    hidden->setVisible(false);
    // One visible and one hidden figure start with a selected part, so the click shows that only
    // the visible one is cleared.
    polyline->setSegmentSelected(1, true);
    hidden->setSegmentSelected(0, true);
    auto& op = start();
    // Taken after start(), so that only entries made by the click are counted.
    const int before = historyCount();
    // Drawer 2 is the mesh's third triangle.
    answerParts({2});
    clickAt(op, 200, 200);
    EXPECT_TRUE(mesh->isPartSelected(2));
    EXPECT_FALSE(mesh->isPartSelected(0));
    EXPECT_FALSE(polyline->isSegmentSelected(1));
    EXPECT_TRUE(hidden->isSegmentSelected(0));
    ASSERT_EQ(historyCount(), before + 1);
    EXPECT_EQ(lastHistoryName(), u"図形の一部分を選択");
    // The drawers existed for the pick only.
    EXPECT_EQ(services->drawersAtPick, static_cast<std::size_t>(4 + 3));
    EXPECT_TRUE(services->installedDrawers.empty());
    // Both steps undo as one entry.
    ASSERT_TRUE(document->undoHistory().undoLastEdit());
    EXPECT_FALSE(mesh->isPartSelected(2));
    EXPECT_TRUE(polyline->isSegmentSelected(1));
}

// Shift keeps; Ctrl with the left button and the right button deselect, and
// Shift does nothing to a deselection.
TEST_F(PartSelectionHandlerTest, KeysAndButtons) {
    struct Case {
        bool right;
        bool shift;
        bool ctrl;
        bool segment0;
        bool segment1;
        const char16_t* entry;
    };
    // Segment 0 starts selected and the click hits segment 1. Plain left clears 0 and selects 1,
    // Shift leaves both selected, and the three deselecting rows take away 1 and leave 0 alone.
    const Case cases[] = {
        {false, false, false, false, true, u"図形の一部分を選択"},
        {false, true, false, true, true, u"図形の一部分を選択"},
        {false, false, true, true, false, u"図形の部分選択を解除"},
        {true, false, false, true, false, u"図形の部分選択を解除"},
        {true, true, false, true, false, u"図形の部分選択を解除"},
    };
    QxPolylineFigure* polyline = addPolyline(3);
    for (const Case& c : cases) {
        polyline->setSegmentSelected(0, true);
        // Segment 1 starts opposite to its expected state, selected only for the right button or
        // Ctrl, so each case makes a real change and leaves a history entry.
        polyline->setSegmentSelected(1, !c.right && !c.ctrl ? false : true);
        auto& op = start();
        view.shiftDown = c.shift;
        view.ctrlDown = c.ctrl;
        answerParts({1});
        clickAt(op, 10, 10, c.right);
        EXPECT_EQ(polyline->isSegmentSelected(0), c.segment0);
        EXPECT_EQ(polyline->isSegmentSelected(1), c.segment1);
        EXPECT_EQ(lastHistoryName(), c.entry);
        view.shiftDown = view.ctrlDown = false;
        // Leaving the operation lets the next case start with a new handler on the same polyline.
        views.installDefaultInteraction();
    }
}

// With "表側のみ" a click whose nearest triangle faces away selects nothing,
// although a front-facing one lies behind it; segments are never filtered.
TEST_F(PartSelectionHandlerTest, FrontOnlySkipsBackFacingTrianglesOnly) {
    // The direction is taken at pixel (300, 300), the same one clicked below, because in a
    // perspective view it varies over the screen.
    const Qx3DSegment line = view.camera().getScreenLine(300, 300);
    const Qx3DPoint viewDirection = (line.getEnd() - line.getStart()).normalized();
    Qx3DPoint u = Qx3DPoint::cross(viewDirection, Qx3DPoint(0, 0, 1));
    // A view nearly along z makes the cross product almost vanish: below 0.1 the angle is under
    // about 6 degrees, so the x axis is used instead.
    if (u.length() < 0.1)
        u = Qx3DPoint::cross(viewDirection, Qx3DPoint(1, 0, 0));
    u.normalize();
    const Qx3DPoint v = Qx3DPoint::cross(viewDirection, u).normalized();
    // u x v is the viewing direction: (0, u, v) faces away from the viewer.
    const std::vector<Qx3DPoint> corners{{0, 0, 0}, u, v};
    QxTriangleMeshFigure* away = addMesh(corners, {{0, 1, 2}});
    // The same corners with the last two swapped turn the normal round, so the two meshes differ
    // only in the side they show.
    QxTriangleMeshFigure* facing = addMesh(corners, {{0, 2, 1}});
    QxPolylineFigure* polyline = addPolyline(1);
    ASSERT_GT(Qx3DPoint::dot(meshTriangleFacingNormal(*away, 0), viewDirection), 0.5);
    ASSERT_LT(Qx3DPoint::dot(meshTriangleFacingNormal(*facing, 0), viewDirection), -0.5);

    // Set before start(), because the form takes over the remembered options when the handler is
    // created.
    rememberedSelectionOptions().partFrontOnly = true;
    auto& op = start();
    EXPECT_TRUE(op.form().frontOnly);
    const int before = historyCount();
    // Nearest first: the one turned away, then the facing one behind it.
    answerParts({0, 1});
    clickAt(op, 300, 300);
    // The click is cut down to the nearest hit, name 0, before the filter drops it; name 1 does
    // not move up in its place, so no history entry is made.
    EXPECT_FALSE(away->arePartsSelected());
    EXPECT_FALSE(facing->arePartsSelected());
    EXPECT_EQ(historyCount(), before);

    // A rectangle keeps the facing triangle and the segment.
    answerParts({0, 1, 2});
    // A drag of 100 pixels each way is a real rectangle, where each hit is filtered by itself: 0
    // is dropped, 1 and the segment 2 stay.
    press(op, 250, 250);
    releaseAt(op, 350, 350);
    EXPECT_FALSE(away->arePartsSelected());
    EXPECT_TRUE(facing->isPartSelected(0));
    EXPECT_TRUE(polyline->isSegmentSelected(0));
}

TEST_F(PartSelectionHandlerTest, OnlySelectedSkipsPartsOfUnselectedFigures) {
    QxPolylineFigure* unselected = addPolyline(2);
    QxPolylineFigure* selected = addPolyline(2);
    selected->select(true);
    rememberedSelectionOptions().partOnlySelected = true;
    auto& op = start();
    // Names 0 and 1 are the segments of the unselected polyline, 2 and 3 those of the selected
    // one.
    answerParts({0, 1, 2, 3});
    press(op, 0, 0);
    releaseAt(op, 100, 100);
    EXPECT_FALSE(unselected->arePartsSelected());
    EXPECT_TRUE(selected->isSegmentSelected(0));
    EXPECT_TRUE(selected->isSegmentSelected(1));
}

TEST_F(PartSelectionHandlerTest, OnePixelHighRectanglePicksLikeAClick) {
    addPolyline(3);
    auto& op = start();
    // Nearest first: segment 2 lies in front although its name is the larger one.
    answerParts({2, 0});
    press(op, 100, 100);
    // The drag is 200 pixels wide but only 1 high, so it becomes a 5 by 5 pick by depth around the
    // release point (300, 101).
    releaseAt(op, 300, 101);
    ASSERT_EQ(services->partPicks.size(), 1u);
    EXPECT_EQ(services->partPicks[0].width, 5);
    EXPECT_EQ(services->partPicks[0].height, 5);
    EXPECT_TRUE(services->partPicks[0].byDepth);
    EXPECT_EQ(services->partPicks[0].x, 300);
    EXPECT_EQ(services->partPicks[0].y, 101);
    // Only the nearest hit counts.
    auto* polyline = static_cast<QxPolylineFigure*>(document->getFigureList()[0]);
    EXPECT_TRUE(polyline->isSegmentSelected(2));
    EXPECT_FALSE(polyline->isSegmentSelected(0));
}

TEST_F(PartSelectionHandlerTest, ClickOnNothingKeepsThePartSelection) {
    QxPolylineFigure* polyline = addPolyline(2);
    // A hit without Shift would clear this segment, so its survival shows that an empty pick
    // returns before the clearing step.
    polyline->setSegmentSelected(1, true);
    auto& op = start();
    const int before = historyCount();
    answerParts({});
    clickAt(op, 10, 10);
    EXPECT_TRUE(polyline->isSegmentSelected(1));
    EXPECT_EQ(historyCount(), before);
    EXPECT_TRUE(services->installedDrawers.empty());
}

TEST_F(PartSelectionHandlerTest, RectangleBandFollowsTheMouseAndGoesAtTheRelease) {
    addPolyline(1);
    auto& op = start();
    press(op, 10, 10);
    moveTo(op, 40, 30);
    moveTo(op, 60, 50);
    // Two moves leave one band: the second replaces the first instead of adding to it.
    ASSERT_EQ(view.bands.size(), 1u);
    // The outline runs from the press point (10, 10) round by the mouse position (60, 50) and
    // repeats its first point to close.
    EXPECT_EQ(view.bands.begin()->second,
              (QxScriptedView::Band{{10, 10}, {60, 10}, {60, 50}, {10, 50}, {10, 10}}));
    answerParts({});
    releaseAt(op, 60, 50);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_EQ(op.getCursor(), 399);
}

TEST_F(PartSelectionHandlerTest, PartMaterialsFollowTheSelectionWhenTheWindowsDo) {
    auto* material = new QxMaterial(u"part");
    document->getMaterialList().push_back(material);
    QxPolylineFigure* polyline = addPolyline(2);
    polyline->setMaterial(material);
    services->materialsFollow = true;
    auto& op = start();
    answerParts({0});
    clickAt(op, 1, 1);
    const auto& materials = document->getMaterialList();
    // The index is looked up, not assumed to be 0, since the document's list may already hold
    // other materials.
    const int index = static_cast<int>(std::find(materials.begin(), materials.end(), material) -
                                       materials.begin());
    // One click reports the materials once, with just the index of the material of the polyline
    // whose segment was hit.
    ASSERT_EQ(services->materialSelections.size(), 1u);
    EXPECT_EQ(services->materialSelections[0], std::vector<int>{index});
}

} // namespace
