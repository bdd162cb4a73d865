// The figure entries for deleting faces, removing an edge, filling holes and
// detaching faces.

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/subdivision/sdiv_figure_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace sdivfig;

namespace {

// The list position of the half-edge from vertex a to vertex b.
int edgeBetween(QxSDivSurfaceFigure& figure, int a, int b) {
    // removeEdge names an edge by its position in the mesh's edge list, while findEdge gives a
    // pointer, so this walk counts entries until it meets that pointer. If no entry matches, the
    // result is -1, a position that removeEdge refuses.
    const QxMeshEdge* wanted = sdivtest::findEdge(*figure.controlMesh(), a, b);
    int k = 0;
    for (const QxMeshEdge* e = figure.controlMesh()->firstEdge; e; e = e->listNext, ++k)
        if (e == wanted)
            return k;
    return -1;
}

// Counts the half-edges that have no twin. Such an edge has a face on one side only, so each
// boundary edge counts once, and 0 means that the mesh is closed.
int openEdges(const QxSDivSurfaceMesh& mesh) {
    int n = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        n += e->twin ? 0 : 1;
    return n;
}

// Every refused call returns null, makes no new figure and leaves the figure
// (mesh, flags, selection) exactly as it was.
TEST(SDivFaceEditEntries, NullResultChangesNothing) {
    // Each case builds its own figure, so one case cannot disturb the next. The second argument of
    // run is the slot for a detached piece; the entries that make no piece ignore it.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QxSDivSurfaceFigure>()> make;
        std::function<QxFigureBackupRecord*(QxSDivSurfaceFigure&,
                                            std::unique_ptr<QxSDivSurfaceFigure>&)>
            run;
    };
    // Writes the bits straight into the figure instead of going through selectFace, so a case can
    // set up a selection that is shorter or longer than the face count.
    const auto withSelection = [](std::unique_ptr<QxSDivSurfaceFigure> f, std::vector<bool> bits,
                                  bool figureSelected) {
        f->faceSelection = std::move(bits);
        f->select(figureSelected);
        return f;
    };
    // The position is captured by value because the inner function is stored in the case table and
    // runs long after this call has returned.
    const auto removeEdge = [](int position) {
        return [position](QxSDivSurfaceFigure& f, std::unique_ptr<QxSDivSurfaceFigure>&) {
            return f.removeEdge(position);
        };
    };
    const auto detach = [](QxSDivSurfaceFigure& f, std::unique_ptr<QxSDivSurfaceFigure>& piece) {
        return f.detachSelectedFaces(piece);
    };
    const Case cases[] = {
        {"delete without selected faces",
         [&] {
             return withSelection(makeGridFigure(2, 2), {false, false}, true);
         },
         [](QxSDivSurfaceFigure& f, auto&) { return f.deleteSelectedFaces(); }},
        {"remove the only face's boundary edge", [] { return makeQuadFigure(); }, removeEdge(0)},
        {"remove an edge out of range", [] { return makeQuadFigure(); }, removeEdge(4)},
        {"remove a negative edge", [] { return makeQuadFigure(); }, removeEdge(-1)},
        {"fill a closed mesh, figure selected",
         [&] { return withSelection(makeCubeFigure(), {true}, true); },
         [](QxSDivSurfaceFigure& f, auto&) { return f.fillHoles(); }},
        {"detach with every bit set",
         [&] { return withSelection(makeCubeFigure(), std::vector<bool>(6, true), false); },
         detach},
        // The selected count equals the selection's length although four
        // faces are not selected (kept as the command has always refused it).
        {"detach with a short selection, all of it set",
         [&] {
             return withSelection(makeCubeFigure(), {true, true}, false);
         },
         detach},
        {"detach without selection bits", [&] { return withSelection(makeCubeFigure(), {}, true); },
         detach},
        {"detach with every bit cleared",
         [&] { return withSelection(makeCubeFigure(), std::vector<bool>(6, false), true); },
         detach},
        {"detach every face through a long selection",
         [&] {
             return withSelection(makeQuadFigure(), {true, false}, false);
         },
         detach},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QxSDivSurfaceFigure> figure = c.make();
        // The state is taken as text before the call and compared as text afterwards, so a change
        // to the mesh, the flags or the selection shows up as a difference between the two
        // strings.
        const std::string before = figureState(*figure);
        const std::int64_t triangles = figure->getSubdividedTriangleCount();
        std::unique_ptr<QxSDivSurfaceFigure> piece;
        // The entries return a raw pointer that the caller owns. Holding it here frees a record
        // even when a case fails by returning one.
        std::unique_ptr<QxFigureBackupRecord> record(c.run(*figure, piece));
        EXPECT_EQ(record, nullptr);
        EXPECT_EQ(piece, nullptr);
        EXPECT_EQ(figureState(*figure), before);
        EXPECT_EQ(figure->getSubdividedTriangleCount(), triangles);
    }
}

// Two of the nine faces go, which leaves seven. The selection is emptied rather than shortened,
// since the faces it named are gone, and undo has to bring back both the faces and their bits.
TEST(SDivFaceEditEntries, DeleteClearsTheSelectionAndUndoes) {
    auto figure = makeGridFigure(3, 3);
    ASSERT_TRUE(figure->selectFace(4, true));
    ASSERT_TRUE(figure->selectFace(0, true));
    const std::string before = figureState(*figure);
    std::unique_ptr<QxFigureBackupRecord> record(figure->deleteSelectedFaces());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figure->controlMesh()->faceCount, 7);
    EXPECT_FALSE(figure->arePartsSelected());
    EXPECT_TRUE(figure->faceSelection.empty());
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 7 * 16 * 2); // level 2: 16 quads a face
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figureState(*figure), before);
}

TEST(SDivFaceEditEntries, DetachMakesAPieceFigureAndClearsTheSelection) {
    auto figure = makeCubeFigure();
    // The test only compares this pointer and never reads through it, so the calls made here must
    // treat a figure's material as a plain address.
    auto* material = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x40});
    figure->setMaterial(material);
    // Level 1 differs from the default of 2, so the check on the piece's level further down passes
    // only if the level was carried over from the figure.
    figure->level = 1;
    ASSERT_TRUE(figure->updateSubdivision());
    ASSERT_TRUE(figure->selectFace(0, true));
    ASSERT_TRUE(figure->selectFace(1, true));
    std::unique_ptr<QxSDivSurfaceFigure> piece;
    std::unique_ptr<QxFigureBackupRecord> record(figure->detachSelectedFaces(piece));
    ASSERT_NE(record, nullptr);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(figure->faceSelection.empty());
    EXPECT_EQ(figure->controlMesh()->faceCount, 4);
    // Two opposite cube faces leave two separate holes of 4 edges, 8 in all. Two neighbouring
    // faces would leave a single hole of 6, so this count also fixes which faces 0 and 1 are.
    EXPECT_EQ(openEdges(*figure->controlMesh()), 8);
    ASSERT_NE(piece->controlMesh(), nullptr);
    EXPECT_EQ(piece->controlMesh()->faceCount, 2);
    EXPECT_EQ(piece->getMaterial(), material);
    EXPECT_EQ(piece->level, 1);
    EXPECT_GT(piece->getSubdividedTriangleCount(), 0);
    EXPECT_TRUE(piece->faceSelection.empty());

    // Undo gives the figure its six faces and both selection bits again. The piece is a figure of
    // its own that the test still holds.
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure->controlMesh()->faceCount, 6);
    EXPECT_TRUE(figure->isPartSelected(0) && figure->isPartSelected(1));
}

// Faces 3 and 7 of the first ten faces of a 4 x 3 grid share the edge from
// vertex 8 to vertex 9. Their bits go; the merged face's bit comes last.
TEST(SDivFaceEditEntries, RemoveEdgeRebuildsTheSelection) {
    // Ten faces make two full rows of four, faces 0 to 3 and 4 to 7, and a short third row with
    // faces 8 and 9. With five vertices a row, vertices 8 and 9 end the second row of vertices,
    // between faces 3 and 7.
    IndexLists faces = gridFaces(4, 3);
    faces.resize(10);
    struct Case {
        std::vector<bool> selection;
        std::vector<bool> expected;
    };
    // In the second case the bits 1 0 1 1 0 1 1 1 0 1 lose numbers 3 and 7 and become 1 0 1 0 1 1
    // 0 1; a cleared bit for the merged face follows. That bit stays clear even where both old
    // faces were selected. An empty selection stays empty.
    const Case cases[] = {
        {std::vector<bool>(10, true), {true, true, true, true, true, true, true, true, false}},
        {{true, false, true, true, false, true, true, true, false, true},
         {true, false, true, false, true, true, false, true, false}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        auto figure = makeFigure(gridPositions(4, 3), faces);
        figure->faceSelection = c.selection;
        std::unique_ptr<QxFigureBackupRecord> record(
            figure->removeEdge(edgeBetween(*figure, 8, 9)));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(figure->controlMesh()->faceCount, 9);
        // Two quads with 4 corners each lose the shared edge, which leaves 4 + 4 - 2 = 6 corners.
        // The merged face is appended, so the numbers of the faces behind the removed ones move
        // down.
        EXPECT_EQ(figure->controlMesh()->faces.back()->cornerCount, 6);
        EXPECT_EQ(figure->faceSelection, c.expected);
        ASSERT_TRUE(record->undo());
        EXPECT_EQ(figure->controlMesh()->faceCount, 10);
        EXPECT_EQ(figure->faceSelection, c.selection);
    }
}

// A boundary edge removes its face; the short selection is padded so the
// bits of later faces stay with them.
TEST(SDivFaceEditEntries, RemoveBoundaryEdgeDropsOneBit) {
    // In a row of three quads, the edge from vertex 1 to vertex 2 is the bottom of face 1. The
    // selection {1} is read as {1, 0, 0}; dropping bit 1 leaves {1, 0}.
    auto figure = makeGridFigure(3, 1);
    figure->faceSelection = {true};
    std::unique_ptr<QxFigureBackupRecord> record(figure->removeEdge(edgeBetween(*figure, 1, 2)));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figure->controlMesh()->faceCount, 2);
    EXPECT_EQ(figure->faceSelection, (std::vector<bool>{true, false}));
}

// A 5 x 5 grid with two inner holes and its outer rim: a selected face picks
// the holes it borders, a selected figure picks them all.
TEST(SDivFaceEditEntries, FillEveryHoleOrOnlyTheSelectedOnes) {
    auto figure = makeGridFigure(5, 5);
    // Faces 6 and 18 are the cells (1, 1) and (3, 3), which share no corner, so deleting them
    // makes two separate holes. The rim has 20 open edges and each hole 4, which gives the 28
    // checked below.
    figure->faceSelection = std::vector<bool>(25, false);
    figure->faceSelection[6] = figure->faceSelection[18] = true;
    std::unique_ptr<QxFigureBackupRecord> cut(figure->deleteSelectedFaces());
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(openEdges(*figure->controlMesh()), 28);

    // Face 6 (old face 7) borders only the hole at (1, 1).
    figure->faceSelection = std::vector<bool>(23, false);
    // Old face 7 is the cell (2, 1), just right of the first hole. It touches neither the hole at
    // (3, 3) nor the rim, so a single hole is picked. Deleting face 6 moved it down to number 6.
    figure->faceSelection[6] = true;
    std::unique_ptr<QxFigureBackupRecord> one(figure->fillHoles());
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(figure->controlMesh()->faceCount, 24);
    // One new face closes the four edges of the small hole: 28 - 4 = 24 stay open. The new face
    // comes last, so the old bits keep their places and a cleared bit is added.
    EXPECT_EQ(openEdges(*figure->controlMesh()), 24);
    std::vector<bool> lengthened(24, false);
    lengthened[6] = true;
    EXPECT_EQ(figure->faceSelection, lengthened);

    // With the figure selected every hole closes, the outer rim too.
    figure->select(true);
    std::unique_ptr<QxFigureBackupRecord> all(figure->fillHoles());
    ASSERT_NE(all, nullptr);
    // The second small hole and the outer rim get one face each, 24 + 2 = 26, and no open edge is
    // left.
    EXPECT_EQ(figure->controlMesh()->faceCount, 26);
    EXPECT_EQ(openEdges(*figure->controlMesh()), 0);
    EXPECT_EQ(figure->faceSelection.size(), 26u);

    // Each fill has its own record, so undoing the second one goes back to the 24 faces that the
    // first one left.
    ASSERT_TRUE(all->undo());
    EXPECT_EQ(figure->controlMesh()->faceCount, 24);
}

} // namespace
