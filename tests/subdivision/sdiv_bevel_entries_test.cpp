// The figure entries for pushing, bevelling and thickening selected faces.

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

// Receives the three output lists of a push or thickness call. The tests look at the indices
// alone.
struct PushLists {
    std::vector<int> indices;
    std::vector<Qx3DVector> directions;
    std::vector<double> weights;
};

TEST(SDivBevelEntries, PushAndThicknessKeepTheRegionSelectedAndTheNewFacesNot) {
    struct Case {
        const char* what;
        // Returns a bare record that the caller owns; the loop puts it straight into a unique_ptr.
        std::function<QxFigureBackupRecord*(QxSDivSurfaceFigure&, PushLists&)> run;
        std::int32_t faces; // afterwards
        std::size_t listed;
    };
    // Push in two steps adds 2 * 4 walls around the one selected face, and lists two rings of 4
    // vertices. Thickness takes the whole surface despite the selection: 9 faces, 9 more for the
    // other side and two bands along the 12 rim edges, with 16 + 12 vertices listed.
    const std::vector<Case> cases = {
        {"push",
         [](QxSDivSurfaceFigure& f, PushLists& l) {
             return f.pushSelectedFaces(2, l.indices, l.directions, l.weights);
         },
         9 + 8, 4 + 4},
        {"thickness",
         [](QxSDivSurfaceFigure& f, PushLists& l) {
             return f.giveThickness(2, l.indices, l.directions, l.weights);
         },
         9 + 9 + 12 * 2, 16 + 12},
    };
    for (const Case& c : cases) {
        auto figure = makeGridFigure(3, 3);
        // Face 4 is the middle one of the 3 x 3 grid, so its four sides all border on other faces.
        ASSERT_TRUE(figure->selectFace(4, true));
        const std::string before = figureState(*figure);
        // Read before the change, as the base for the proportional check below.
        const std::int64_t triangles = figure->getSubdividedTriangleCount();
        PushLists lists;
        std::unique_ptr<QxFigureBackupRecord> record(c.run(*figure, lists));
        ASSERT_NE(record, nullptr) << c.what;
        EXPECT_EQ(figure->controlMesh()->faceCount, c.faces) << c.what;
        EXPECT_EQ(lists.indices.size(), c.listed) << c.what;
        // Face 4 must keep its index and its selection, while faces added behind it start
        // unselected.
        std::vector<bool> expected(static_cast<std::size_t>(c.faces), false);
        expected[4] = true;
        EXPECT_EQ(figure->faceSelection, expected) << c.what;
        // The cache follows the new control mesh.
        EXPECT_EQ(figure->getSubdividedTriangleCount(), triangles * c.faces / 9) << c.what;

        ASSERT_TRUE(record->undo()) << c.what;
        // The state must match as a whole, so undo has to bring back more than the face count.
        EXPECT_EQ(figureState(*figure), before) << c.what;
        ASSERT_TRUE(record->redo()) << c.what;
        EXPECT_EQ(figure->controlMesh()->faceCount, c.faces) << c.what;
    }
}

TEST(SDivBevelEntries, BevelHandsBackWallAndTopFiguresAndClearsTheSelection) {
    auto figure = makeGridFigure(3, 3);
    // Level and draw type are set away from what the helper gives, so that the pieces can be seen
    // to take them from this figure.
    figure->level = 1;
    figure->drawType = 5;
    ASSERT_TRUE(figure->updateSubdivision());
    ASSERT_TRUE(figure->selectFace(4, true));
    // Taken after the selection, so undo must bring the selected face back too.
    const std::string before = figureState(*figure);

    std::vector<std::unique_ptr<QxSDivSurfaceFigure>> pieces;
    std::unique_ptr<QxFigureBackupRecord> record(
        figure->bevelSelectedFaces(0.0, 1.0, QxBevelSection::Line, 1, pieces));
    ASSERT_NE(record, nullptr);
    // The bevelled face leaves the figure, 9 - 1 = 8, and its replacement comes back as separate
    // pieces owned by the caller.
    EXPECT_EQ(figure->controlMesh()->faceCount, 8);
    EXPECT_FALSE(figure->arePartsSelected());
    EXPECT_TRUE(figure->faceSelection.empty());
    ASSERT_EQ(pieces.size(), 2u);
    // One step along the four sides of a single face gives four wall faces.
    EXPECT_EQ(pieces[0]->controlMesh()->faceCount, 4); // the wall first
    EXPECT_EQ(pieces[1]->controlMesh()->faceCount, 1); // then the top
    for (const auto& piece : pieces) {
        EXPECT_EQ(piece->level, 1);
        EXPECT_EQ(piece->drawType, 5);
        EXPECT_EQ(piece->getMaterial(), figure->getMaterial());
        // A piece must arrive with a cache already built, as no update is called on it here.
        EXPECT_GT(piece->getSubdividedTriangleCount(), 0);
    }
    // With a height of 1.0 and no inset, the top must lie exactly in the plane z = 1.
    std::vector<Qx3DPoint> top;
    pieces[1]->controlMesh()->getVertexPositions(top);
    for (const Qx3DPoint& p : top) {
        EXPECT_DOUBLE_EQ(p.z, 1.0);
    }

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figureState(*figure), before);
}

TEST(SDivBevelEntries, BevelOfAWholeOpenFigureLeavesItWithoutFaces) {
    auto figure = makeGridFigure(2, 1);
    figure->select(true); // no face bit: the whole surface is the region
    std::vector<std::unique_ptr<QxSDivSurfaceFigure>> pieces;
    std::unique_ptr<QxFigureBackupRecord> record(
        figure->bevelSelectedFaces(0.1, 0.5, QxBevelSection::ConvexArc, 2, pieces));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figure->controlMesh()->faceCount, 0);
    ASSERT_EQ(pieces.size(), 2u);
    // A 2 x 1 grid has 6 rim edges, and two arc steps give 6 * 2 = 12 wall faces. The inner edge
    // between the two faces gets no wall.
    EXPECT_EQ(pieces[0]->controlMesh()->faceCount, 6 * 2);
    EXPECT_EQ(pieces[1]->controlMesh()->faceCount, 2);
}

TEST(SDivBevelEntries, NullResultsLeaveNoRecordAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<QxSDivSurfaceFigure>()> make;
        std::function<QxUndoRecord*(QxSDivSurfaceFigure&)> run;
    };
    // Shared by the three bevel cases. The check on pieces is made here because the list ends with
    // the call.
    const auto bevel = [](QxSDivSurfaceFigure& f) {
        std::vector<std::unique_ptr<QxSDivSurfaceFigure>> pieces;
        QxUndoRecord* record = f.bevelSelectedFaces(0.2, 0.2, QxBevelSection::Line, 1, pieces);
        EXPECT_TRUE(pieces.empty());
        return record;
    };
    // The cube cases select the whole surface in two ways, through the figure and through its six
    // face bits. A closed mesh has no rim for a wall to stand on, so both must return null, unlike
    // the open figure in the test above.
    const std::vector<Case> cases = {
        {"bevel every face of a closed mesh",
         [] {
             auto f = makeCubeFigure();
             f->select(true);
             return f;
         },
         bevel},
        {"bevel every face of a closed mesh, all bits set",
         [] {
             auto f = makeCubeFigure();
             for (int i = 0; i < 6; ++i) {
                 f->selectFace(i, true);
             }
             return f;
         },
         bevel},
        {"bevel without a selection", [] { return makeGridFigure(3, 3); }, bevel},
        {"push without a selection", [] { return makeGridFigure(3, 3); },
         [](QxSDivSurfaceFigure& f) {
             PushLists l;
             QxUndoRecord* record = f.pushSelectedFaces(1, l.indices, l.directions, l.weights);
             EXPECT_TRUE(l.indices.empty());
             return record;
         }},
        {"thickness without a shape", [] { return std::make_unique<QxSDivSurfaceFigure>(); },
         [](QxSDivSurfaceFigure& f) {
             PushLists l;
             return f.giveThickness(1, l.indices, l.directions, l.weights);
         }},
    };
    for (const Case& c : cases) {
        auto figure = c.make();
        // Taken after make(), so the selection made there belongs to the state that must not
        // change.
        const std::string before = figureState(*figure);
        // Held by a unique_ptr so that a record returned against expectation is still freed when
        // the check fails.
        std::unique_ptr<QxUndoRecord> record(c.run(*figure));
        EXPECT_EQ(record, nullptr) << c.what;
        EXPECT_EQ(figureState(*figure), before) << c.what;
    }
}

} // namespace
