// The face division of subdivision surfaces: markers of the selected faces
// only, a division by two corners of one face, neighbouring corners and
// another surface doing nothing, edge deletion with the markers rebuilt when
// vertices went, undo refused until the first change and stopped at the
// start, the double click, and every change under the drawing lock.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "operations/QxFaceDivisionHandler.h"
#include "subdivision/QxSDivVertexMarker.h"
#include "tests/operations/motion_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

namespace {

class FaceDivisionFixture : public MotionFixture {
protected:
    ~FaceDivisionFixture() override { views.installDefaultInteraction(); }

    QxSDivSurfaceFigure* add(std::unique_ptr<QxSDivSurfaceFigure> surface, bool selected = true) {
        QxSDivSurfaceFigure* figure = surface.get();
        figure->select(selected);
        document->addFigure(surface.release());
        return figure;
    }
    int indexOf(const QxSDivSurfaceFigure* figure) const {
        const auto& list = document->getFigureList();
        for (std::size_t k = 0; k < list.size(); ++k)
            if (list[k] == figure)
                return static_cast<int>(k);
        return -1;
    }
    QxFaceDivisionHandler& start(const std::vector<int>& indices) {
        EXPECT_TRUE(startFaceDivision(views, indices));
        auto* handler = dynamic_cast<QxFaceDivisionHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // The marker of control vertex `vertex` of the surface; -1 when none.
    static int markerOf(const QxFaceDivisionHandler& handler, const QxSDivSurfaceFigure* figure,
                        int vertex) {
        for (std::size_t k = 0; k < handler.markerCount(); ++k)
            if (handler.marker(k).getFigure() == figure &&
                handler.marker(k).getVertexIndex() == vertex)
                return static_cast<int>(k);
        return -1;
    }
    // Left clicks on two markers (pick answers as given).
    void click(QxFaceDivisionHandler& handler, std::vector<std::int32_t> hits) {
        view.controlPointPickAnswer = std::move(hits);
        QxMousePoint p{200, 200};
        handler.onLButtonDown(p, view);
        view.controlPointPickAnswer.clear();
    }
    // A right click whose pick answers the listed edge (start → end) of the
    // only surface.
    void rightClickEdge(QxFaceDivisionHandler& handler, QxSDivSurfaceFigure& figure, int a, int b) {
        std::vector<QxMeshEdge*> records;
        std::vector<std::int32_t> positions;
        std::vector<std::int32_t> starts;
        std::vector<std::int32_t> ends;
        figure.controlMesh()->listEdges(records, positions, starts, ends);
        int k = -1;
        for (std::size_t e = 0; e < positions.size(); ++e)
            if ((starts[e] == a && ends[e] == b) || (starts[e] == b && ends[e] == a))
                k = static_cast<int>(e);
        ASSERT_GE(k, 0);
        view.partPickAnswer = {k};
        QxMousePoint p{200, 200};
        handler.onRButtonDown(p, view);
        view.partPickAnswer.clear();
        EXPECT_TRUE(views.temporaryDrawers.empty());
    }
};

TEST_F(FaceDivisionFixture, MarkersComeFromTheSelectedFacesOnly) {
    QxSDivSurfaceFigure* whole = add(sdivfig::makeGridFigure(2, 1));
    QxSDivSurfaceFigure* partly = add(sdivfig::makeGridFigure(2, 1), false);
    ASSERT_TRUE(partly->selectFace(1, true));
    QxFaceDivisionHandler& handler = start({indexOf(whole), indexOf(partly)});
    EXPECT_EQ(views.interactionMode, QxFaceDivisionHandler::mode);
    // Six vertices of the whole grid, four of the selected quad.
    ASSERT_EQ(handler.markerCount(), 10u);
    EXPECT_EQ(views.handleDrawers.size(), 10u);
    for (std::size_t k = 6; k < 10; ++k) {
        EXPECT_EQ(handler.marker(k).getFigure(), partly);
        EXPECT_NE(handler.marker(k).getVertexIndex(), 0);
        EXPECT_NE(handler.marker(k).getVertexIndex(), 3);
        EXPECT_EQ(handler.marker(k).getMode(), static_cast<int>(k));
    }
}

TEST_F(FaceDivisionFixture, OppositeCornersDivideAFaceAndUndoStopsAtTheStart) {
    QxSDivSurfaceFigure* quad = add(sdivfig::makeQuadFigure());
    QxFaceDivisionHandler& handler = start({indexOf(quad)});
    EXPECT_FALSE(document->undoHistory().canUndo());
    EXPECT_FALSE(document->undoLastEdit());

    // Neighbouring corners: nothing.
    click(handler, {markerOf(handler, quad, 0)});
    EXPECT_TRUE(handler.firstVertexChosen());
    EXPECT_TRUE(handler.marker(static_cast<std::size_t>(handler.firstMarker())).isSelected());
    QxMousePoint move{300, 300};
    handler.onMouseMove(move, view);
    EXPECT_TRUE(handler.bandShown());
    click(handler, {markerOf(handler, quad, 1)});
    EXPECT_FALSE(handler.firstVertexChosen());
    EXPECT_FALSE(handler.bandShown());
    EXPECT_EQ(quad->controlMesh()->faceCount, 1);
    EXPECT_EQ(historyCount(), 0);

    // Opposite corners: two faces, one step.
    click(handler, {markerOf(handler, quad, 0)});
    click(handler, {markerOf(handler, quad, 2)});
    EXPECT_EQ(quad->controlMesh()->faceCount, 2);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"面の分割");
    EXPECT_FALSE(views.nestingError);
    EXPECT_EQ(views.lockDepth, 0);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(quad->controlMesh()->faceCount, 1);
    EXPECT_FALSE(document->undoLastEdit());
    EXPECT_EQ(handler.markerCount(), 4u);

    // A double click ends the operation; the history is free again.
    QxMousePoint p{1, 1};
    handler.onLButtonDblClk(p, view);
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    EXPECT_TRUE(views.handleDrawers.empty());
}

TEST_F(FaceDivisionFixture, ASecondVertexOnAnotherSurfaceOrBesideEveryVertexLetsGo) {
    QxSDivSurfaceFigure* a = add(sdivfig::makeQuadFigure());
    QxSDivSurfaceFigure* b = add(sdivfig::makeQuadFigure());
    QxFaceDivisionHandler& handler = start({indexOf(a), indexOf(b)});
    click(handler, {markerOf(handler, a, 0)});
    click(handler, {markerOf(handler, b, 2)});
    EXPECT_FALSE(handler.firstVertexChosen());
    click(handler, {markerOf(handler, a, 0)});
    click(handler, {});
    EXPECT_FALSE(handler.firstVertexChosen());
    EXPECT_EQ(a->controlMesh()->faceCount, 1);
    EXPECT_EQ(b->controlMesh()->faceCount, 1);
    EXPECT_EQ(historyCount(), 0);
}

TEST_F(FaceDivisionFixture, RightClickDeletesAnEdgeAndRebuildsMarkersWhenVerticesGo) {
    // Two faces sharing the chain 1 - 4 - 3, whose middle vertex 4 lies on
    // no other face.
    auto surface = sdivfig::makeFigure({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {1, 1, 0}},
                                       {{0, 1, 4, 3}, {1, 2, 3, 4}});
    ASSERT_NE(surface, nullptr);
    QxSDivSurfaceFigure* figure = add(std::move(surface));
    QxFaceDivisionHandler& handler = start({indexOf(figure)});
    ASSERT_EQ(handler.markerCount(), 5u);
    // A pending first vertex is let go by the deletion.
    click(handler, {markerOf(handler, figure, 0)});
    rightClickEdge(handler, *figure, 1, 4);
    EXPECT_EQ(figure->controlMesh()->faceCount, 1);
    EXPECT_EQ(figure->controlMesh()->vertexCount, 4);
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"面の分割");
    EXPECT_EQ(handler.markerCount(), 4u);
    EXPECT_FALSE(handler.firstVertexChosen());
    for (std::size_t k = 0; k < handler.markerCount(); ++k)
        EXPECT_FALSE(handler.marker(k).isSelected());

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figure->controlMesh()->faceCount, 2);
    EXPECT_EQ(handler.markerCount(), 5u);

    // A click beside every edge changes nothing.
    view.partPickAnswer.clear();
    QxMousePoint p{5, 5};
    handler.onRButtonDown(p, view);
    EXPECT_EQ(figure->controlMesh()->faceCount, 2);
    EXPECT_TRUE(views.temporaryDrawers.empty());
}

} // namespace
