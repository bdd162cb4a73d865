// The slit: when the picked edges can cut, the first gap, the cut with its
// opening, undo bringing the cut edges back picked while the operation runs
// (and only the shapes after it ended), redo, a zero gap, the edge star of
// inner and border vertices, and subdivision surfaces.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "operations/QxSlitCut.h"
#include "operations/QxSlitHandler.h"
#include "operations/QxSlitUndoRecord.h"
#include "tests/operations/motion_test_support.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <cmath>

namespace {

// Fixture for the slit. Tests build small meshes whose edges are known by their end points, look
// those edges up in the running handler, pick them through a scripted view and cut. The result is
// read from vertex positions, the handler's edge list and the undo history.
class SlitFixture : public MotionFixture {
protected:
    // Ends a slit that is still running while the base fixture's document and view exist.
    ~SlitFixture() override { views.installDefaultInteraction(); }

    int addMesh(const std::vector<Qx3DTriangle>& triangles) {
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        auto* mesh = new QxTriangleMesh;
        // The triangles are added in the order given and the topology is built once, after the
        // last of them.
        for (const Qx3DTriangle& t : triangles)
            mesh->addTriangle(t, 1e-7);
        mesh->buildTopology();
        figure->setShape(mesh);
        document->addFigure(figure.release());
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // A flat n x n grid of unit squares in z = 0 facing +z.
    int addGrid(int n) {
        // For n = 2 this gives 8 triangles with 16 edges: 8 on the border and 8 inside, of which 4
        // are diagonals.
        std::vector<Qx3DTriangle> t;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double x = i;
                const double y = j;
                t.emplace_back(Qx3DPoint(x, y, 0), Qx3DPoint(x + 1, y, 0), Qx3DPoint(x + 1, y + 1, 0));
                t.emplace_back(Qx3DPoint(x, y, 0), Qx3DPoint(x + 1, y + 1, 0), Qx3DPoint(x, y + 1, 0));
            }
        return addMesh(t);
    }
    // The closed octahedron with vertices at ±1 on the axes.
    int addOctahedron() {
        // Has no border, so all 12 edges are inner ones and a cut cannot rely on reaching an open
        // side.
        const Qx3DPoint px{1, 0, 0}, nx{-1, 0, 0}, py{0, 1, 0}, ny{0, -1, 0}, pz{0, 0, 1},
            nz{0, 0, -1};
        return addMesh({{px, py, pz}, {py, nx, pz}, {nx, ny, pz}, {ny, px, pz},
                        {py, px, nz}, {nx, py, nz}, {ny, nx, nz}, {px, ny, nz}});
    }
    QxTriangleMeshFigure& meshFigure(int index) {
        return *static_cast<QxTriangleMeshFigure*>(
            document->getFigureList()[static_cast<std::size_t>(index)]);
    }
    QxSlitHandler& start(const std::vector<int>& indices) {
        EXPECT_TRUE(startSlit(views, indices));
        auto* handler = dynamic_cast<QxSlitHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        view.routeCaptureTo(*handler);
        return *handler;
    }
    // The drawer between the two points (either way); -1 when none.
    static int edgeBetween(QxSlitHandler& handler, const Qx3DPoint& p, const Qx3DPoint& q) {
        // Indices hold only for the present edge list. A cut or an undo changes that list, so
        // tests look an edge up again by its end points afterwards.
        for (std::size_t k = 0; k < handler.edges().size(); ++k) {
            double a[3];
            double b[3];
            if (!handler.edges()[k].getEnds(a, b))
                continue;
            const Qx3DPoint pa(a[0], a[1], a[2]);
            const Qx3DPoint pb(b[0], b[1], b[2]);
            if (((pa - p).length() < 1e-9 && (pb - q).length() < 1e-9) ||
                ((pa - q).length() < 1e-9 && (pb - p).length() < 1e-9))
                return static_cast<int>(k);
        }
        return -1;
    }
    void pick(QxSlitHandler& handler, std::vector<std::int32_t> hits, bool shift = true) {
        // With Shift down the hits join the edges already picked, which lets a test build up a
        // path in several calls.
        view.shiftDown = shift;
        // The scripted view answers with these edges whatever area is dragged, so the two mouse
        // positions below carry no meaning of their own. The answer is cleared afterwards to keep
        // it out of later mouse events.
        view.partPickAnswer = std::move(hits);
        QxMousePoint p{300, 300};
        QxMousePoint q{400, 400};
        handler.onLButtonDown(p, view);
        handler.onMouseMove(q, view);
        handler.onLButtonUp(q, view);
        view.partPickAnswer.clear();
        view.shiftDown = false;
    }
    int countNear(int index, const Qx3DPoint& p) {
        // Counts the copies lying at one point: one for an uncut vertex, two for a cut with no
        // gap, none once the copies have moved apart.
        int n = 0;
        for (const Qx3DPoint& v : vertices(index))
            if ((v - p).length() < 1e-9)
                ++n;
        return n;
    }
};

// On a closed mesh a single edge cannot open anything, since both its ends stay joined; a second
// edge meeting it at (0, 0, 1) can. On the grid one edge is enough because it runs from the inner
// vertex (1, 1) to the border.
TEST_F(SlitFixture, TheCutNeedsASharedVertexOrABorder) {
    const int octahedron = addOctahedron();
    QxSlitHandler& handler = start({octahedron});
    ASSERT_EQ(handler.edges().size(), 12u);
    const int top = edgeBetween(handler, {1, 0, 0}, {0, 0, 1});
    const int next = edgeBetween(handler, {0, 0, 1}, {-1, 0, 0});
    ASSERT_GE(top, 0);
    ASSERT_GE(next, 0);
    pick(handler, {top});
    EXPECT_FALSE(handler.form().cutEnabled);
    // Pressed although the button is disabled: nothing may be cut and no step recorded.
    handler.form().pressCut();
    EXPECT_EQ(historyCount(), 0);
    pick(handler, {next});
    EXPECT_TRUE(handler.form().cutEnabled);
    // The first slit has to end before another can start on the grid.
    views.resetToDefaultInteraction();

    const int grid = addGrid(2);
    QxSlitHandler& second = start({grid});
    const int toBorder = edgeBetween(second, {1, 1, 0}, {1, 0, 0});
    ASSERT_GE(toBorder, 0);
    pick(second, {toBorder});
    EXPECT_TRUE(second.form().cutEnabled);
}

TEST_F(SlitFixture, CutOpensTheMeshAndUndoPicksTheEdgesAgain) {
    const int grid = addGrid(2);
    QxSlitHandler& handler = start({grid});
    // One hundredth of the box diagonal.
    EXPECT_FLOAT_EQ(handler.form().gap, static_cast<float>(0.01 * std::sqrt(8.0)));
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    const std::size_t inner = handler.edges().size();
    // The two edges form a straight path from border to border through the middle vertex, so the
    // cut separates the grid into two halves.
    const int left = edgeBetween(handler, {0, 1, 0}, {1, 1, 0});
    const int right = edgeBetween(handler, {1, 1, 0}, {2, 1, 0});
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    pick(handler, {left, right});
    ASSERT_TRUE(handler.form().cutEnabled);
    handler.form().gap = 0.1f;
    handler.form().pressCut();
    ASSERT_EQ(historyCount(), 1);
    EXPECT_EQ(lastStepName(), u"切れ目");
    // The cut edges are borders now.
    EXPECT_EQ(handler.edges().size(), inner - 2);
    EXPECT_FALSE(handler.form().cutEnabled);
    // Taken from the float on purpose: 0.1f is about 1.5e-9 larger than 0.1, which is more than
    // the 1e-9 that countNear allows.
    const double g = static_cast<double>(0.1f);
    // The middle vertex's copies moved apart across the cut.
    EXPECT_EQ(countNear(grid, {1, 1 + g, 0}), 1);
    EXPECT_EQ(countNear(grid, {1, 1 - g, 0}), 1);
    EXPECT_EQ(countNear(grid, {1, 1, 0}), 0);
    auto* record = dynamic_cast<QxSlitUndoRecord*>(lastRecord());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->savedElements.size(), 1u);
    // Two edges were cut in the one figure, and its saved chain has two entries.
    EXPECT_EQ(record->savedChains[0].size(), 2u);

    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(countNear(grid, {1, 1, 0}), 1);
    // While the slit runs, undo has to refresh the handler as well: the edge list is whole again,
    // the cut edges are picked and the button is enabled, so the same cut can be made anew.
    ASSERT_EQ(handler.edges().size(), inner);
    EXPECT_TRUE(handler.edges()[static_cast<std::size_t>(edgeBetween(handler, {0, 1, 0}, {1, 1, 0}))]
                    .selected);
    EXPECT_TRUE(handler.edges()[static_cast<std::size_t>(edgeBetween(handler, {1, 1, 0}, {2, 1, 0}))]
                    .selected);
    EXPECT_TRUE(handler.form().cutEnabled);
    // Not below the start of the operation.
    EXPECT_FALSE(document->undoLastEdit());

    // Redo must refresh the handler in the same way, taking the two edges out of its list again.
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(handler.edges().size(), inner - 2);
    EXPECT_EQ(countNear(grid, {1, 1 + g, 0}), 1);
}

TEST_F(SlitFixture, UndoAfterTheOperationChangesOnlyTheShape) {
    const int grid = addGrid(2);
    QxSlitHandler& handler = start({grid});
    pick(handler, {edgeBetween(handler, {0, 1, 0}, {1, 1, 0}),
                   edgeBetween(handler, {1, 1, 0}, {2, 1, 0})});
    handler.form().pressCut();
    // Ending the slit lifts the undo floor, so the cut can now be undone with no handler left to
    // receive the picks.
    handler.form().pressEnd();
    EXPECT_EQ(views.interactionMode, 0);
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    auto* record = dynamic_cast<QxSlitUndoRecord*>(lastRecord());
    ASSERT_NE(record, nullptr);
    // A copy taken before the undo, to show that undoing without a running slit leaves the saved
    // chains as they were.
    const std::vector<std::vector<int>> chains = record->savedChains;
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(countNear(grid, {1, 1, 0}), 1);
    EXPECT_EQ(record->savedChains, chains);
}

TEST_F(SlitFixture, AZeroGapOpensNothing) {
    const int grid = addGrid(2);
    QxSlitHandler& handler = start({grid});
    pick(handler, {edgeBetween(handler, {0, 1, 0}, {1, 1, 0}),
                   edgeBetween(handler, {1, 1, 0}, {2, 1, 0})});
    handler.form().gap = 0.0f;
    handler.form().pressCut();
    // The mesh is still cut: two vertices lie at the same point, at the middle and also at the
    // border end (0, 1), where the path leaves the mesh.
    EXPECT_EQ(countNear(grid, {1, 1, 0}), 2);
    EXPECT_EQ(countNear(grid, {0, 1, 0}), 2);
}

TEST_F(SlitFixture, TheEdgeStarOfAVertex) {
    // Inner vertex (1, 1) of the grid: valence 6; border vertices with k
    // faces: k + 1 edges ((1, 0): three faces, (2, 0): one, (0, 0): two).
    const int grid = addGrid(2);
    QxTriangleMesh& mesh = *meshFigure(grid).getMesh();
    struct Case {
        Qx3DPoint vertex;
        std::size_t edges;
        bool border;
    };
    // Around an inner vertex the faces close into a ring, so there are as many edges as faces; on
    // the border the fan is open and has one edge more.
    const Case cases[] = {{{1, 1, 0}, 6, false}, {{1, 0, 0}, 4, true},
                          {{2, 0, 0}, 2, true}, {{0, 0, 0}, 3, true}};
    for (const Case& c : cases) {
        // Vertices are found by position, so the test does not depend on the order in which the
        // mesh stores them.
        int index = -1;
        for (int v = 0; v < mesh.getVertexCount(); ++v) {
            Qx3DPoint p;
            mesh.getVertex(p, v);
            if ((p - c.vertex).length() < 1e-12)
                index = v;
        }
        ASSERT_GE(index, 0);
        EXPECT_EQ(countVertexEdges(mesh, index), c.edges);
        EXPECT_EQ(isTriangleMeshBorderVertex(mesh, index), c.border);
    }
}

TEST_F(SlitFixture, NoInnerEdgeNoStart) {
    // All three edges of a lone triangle lie on the border, so there is nothing to cut. The start
    // must refuse with one message and leave neither an interaction mode nor an undo floor behind.
    const int triangle = addMesh({Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0})});
    EXPECT_FALSE(startSlit(views, {triangle}));
    EXPECT_EQ(views.interactionMode, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], u"内部の辺が見つかりませんでした。\nこの操作は、内部の辺がある三角形メッシュ・細分割曲面を選択してから行って下さい。");
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
}

TEST_F(SlitFixture, SubdivisionSurfacesCutTheirControlMesh) {
    auto surface = sdivfig::makeGridFigure(2, 2);
    // Taken before release(), since the tests below need the concrete type while the document
    // holds the figure.
    QxSDivSurfaceFigure* figure = surface.get();
    document->addFigure(surface.release());
    const int index = static_cast<int>(document->getFigureList().size()) - 1;
    const int vertices = figure->controlMesh()->vertexCount;
    QxSlitHandler& handler = start({index});
    // A 2 x 2 grid of quads has four inner edges.
    ASSERT_EQ(handler.edges().size(), 4u);
    const int left = edgeBetween(handler, {0, 1, 0}, {1, 1, 0});
    const int right = edgeBetween(handler, {1, 1, 0}, {2, 1, 0});
    ASSERT_GE(left, 0);
    ASSERT_GE(right, 0);
    pick(handler, {left, right});
    ASSERT_TRUE(handler.form().cutEnabled);
    // 0.25 is exact as a float, so the positions 1.25 and 0.75 can be written directly, without
    // the conversion that 0.1 needs.
    handler.form().gap = 0.25f;
    handler.form().pressCut();
    // Three vertices lie on the path from border to border, and each one is doubled: the middle
    // one and both ends.
    EXPECT_EQ(figure->controlMesh()->vertexCount, vertices + 3);
    EXPECT_EQ(handler.edges().size(), 2u);
    int above = 0;
    int below = 0;
    // Looks for the copies of the middle vertex: one must have gone up to y = 1.25 and one down to
    // y = 0.75.
    for (const QxSDivVertex* v : figure->controlMesh()->vertices) {
        if (std::fabs(v->position.x - 1.0) < 1e-9 && std::fabs(v->position.y - 1.25) < 1e-9)
            ++above;
        if (std::fabs(v->position.x - 1.0) < 1e-9 && std::fabs(v->position.y - 0.75) < 1e-9)
            ++below;
    }
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 1);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(figure->controlMesh()->vertexCount, vertices);
}

} // namespace
