// The edge swap: only inner edges get pickable drawers, and only for the
// click; the pick runs under the drawing lock; a swap is one step "辺の交換",
// a click on the new diagonal swaps back, a refused swap (texture seam with
// the option checked) changes and redraws nothing, and undo stops at the
// floor the operation set.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/Qx3DSegment.h"
#include "operations/QxEdgeSwapHandler.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/operations/motion_test_support.h"

namespace {

class EdgeSwapFixture : public MotionFixture {
protected:
    EdgeSwapFixture() {
        QxEdgeSwapForm::keptKeepTexture() = true;
        QxTriangleMeshShape* mesh =
            makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}});
        mesh->buildTopology();
        figure = new QxTriangleMeshFigure();
        figure->setShape(mesh);
        document->addFigure(figure);
        view.onPartPick = [this] {
            depthAtPick = views.lockDepth;
            auto* handler = dynamic_cast<QxEdgeSwapHandler*>(views.handler);
            drawersAtPick = handler != nullptr ? static_cast<int>(handler->edgeDrawerCount()) : -1;
        };
    }
    ~EdgeSwapFixture() override {
        views.installDefaultInteraction();
        QxEdgeSwapForm::keptKeepTexture() = true;
    }
    QxEdgeSwapHandler& start() {
        EXPECT_TRUE(startEdgeSwap(views, {0}));
        auto* handler = dynamic_cast<QxEdgeSwapHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // The one inner edge's ends, as the sum of their x + 2y codes (0 + 3 for
    // the diagonal from (0, 0) to (1, 1), 1 + 2 for the other one).
    bool diagonalFromOrigin() const {
        const QxTriangleMesh& mesh = *figure->getMesh();
        for (int e = 0; e < mesh.getEdgeCount(); ++e) {
            if (mesh.getEdges()[static_cast<std::size_t>(e)]->faceB == nullptr)
                continue;
            Qx3DSegment s;
            mesh.getEdgeSegment(e, s);
            return std::abs(s.getStart().x - s.getStart().y) < 1e-12;
        }
        ADD_FAILURE() << "no inner edge";
        return false;
    }
    void clickEdge() {
        view.partPickAnswer = {0};
        QxMousePoint point{500, 500};
        views.handler->onLButtonDown(point, view);
    }
    // Kind-0 coordinates that do not agree along the shared edge.
    void giveSeam() {
        auto list = std::make_unique<QxTriangleTexCoordsList>();
        for (int t = 0; t < 2; ++t) {
            auto c = std::make_unique<QxTriangleTexCoords>();
            for (int k = 0; k < 3; ++k) {
                c->u[k] = static_cast<float>(t * 10 + k);
                c->v[k] = static_cast<float>(t);
            }
            list->push_back(std::move(c));
        }
        figure->setTextureCoordsOfKind(0, std::move(list));
    }

    QxTriangleMeshFigure* figure = nullptr;
    int depthAtPick = -1;
    int drawersAtPick = -1;
};

TEST_F(EdgeSwapFixture, OnlyInnerEdgesArePickedForTheClickUnderTheLock) {
    QxEdgeSwapHandler& handler = start();
    EXPECT_EQ(views.interactionMode, 49);
    EXPECT_FALSE(document->undoHistory().isEnabled());
    view.partPickAnswer.clear();
    views.clearCalls();
    QxMousePoint point{10, 10};
    handler.onLButtonDown(point, view);
    EXPECT_EQ(drawersAtPick, 1) << "the four border edges get no drawer";
    EXPECT_GE(depthAtPick, 1);
    ASSERT_FALSE(view.partPicks.empty());
    EXPECT_EQ(view.partPicks.back().width, 5);
    EXPECT_TRUE(view.partPicks.back().byDepth);
    EXPECT_EQ(handler.edgeDrawerCount(), 0u);
    EXPECT_TRUE(views.temporaryDrawers.empty());
    EXPECT_FALSE(views.called("redraw")) << "a miss redraws nothing";
    std::u16string help;
    handler.getHelpText(help);
    EXPECT_EQ(help, u"左ボタンで辺を指定し、三角形メッシュの辺の位置を交差する位置と交換します。");
    EXPECT_EQ(handler.getCursor(), 466);
}

TEST_F(EdgeSwapFixture, EachSwapIsAStepAndUndoStopsAtTheFloor) {
    const int steps = historyCount();
    start();
    ASSERT_TRUE(diagonalFromOrigin());
    clickEdge();
    EXPECT_FALSE(diagonalFromOrigin());
    ASSERT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(lastStepName(), u"辺の交換");
    EXPECT_TRUE(document->undoHistory().isEnabled());
    // A click on the new diagonal swaps it back.
    clickEdge();
    EXPECT_TRUE(diagonalFromOrigin());
    ASSERT_EQ(historyCount(), steps + 2);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(diagonalFromOrigin());
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(diagonalFromOrigin());
    EXPECT_FALSE(document->undoLastEdit()) << "never below the floor";
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_FALSE(diagonalFromOrigin());
}

TEST_F(EdgeSwapFixture, ASeamIsRefusedWithTheOptionAndDroppedWithout) {
    giveSeam();
    const int steps = historyCount();
    QxEdgeSwapHandler& handler = start();
    EXPECT_TRUE(handler.form().keepTexture);
    views.clearCalls();
    clickEdge();
    EXPECT_TRUE(diagonalFromOrigin());
    EXPECT_EQ(historyCount(), steps);
    EXPECT_FALSE(views.called("redraw")) << "a refused swap does not redraw";

    handler.form().keepTexture = false;
    clickEdge();
    EXPECT_FALSE(diagonalFromOrigin());
    EXPECT_EQ(historyCount(), steps + 1);
    EXPECT_EQ(figure->getTriangleTextureCoords(0, 0), nullptr);
    EXPECT_EQ(figure->getTriangleTextureCoords(0, 1), nullptr);
    EXPECT_TRUE(views.called("redraw"));

    // The choice read at the click is kept for the run.
    views.installDefaultInteraction();
    EXPECT_FALSE(QxEdgeSwapForm::keptKeepTexture());
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
}

} // namespace
