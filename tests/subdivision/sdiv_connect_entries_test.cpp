// The figure entries for connecting places, adding an edge and cutting.

#include "figures/core/QxCompoundUndoRecord.h"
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

// View lines (near, far) through the points of a polyline in the xy plane.
std::vector<Qx3DPoint> viewLines(const std::vector<std::pair<double, double>>& polyline) {
    // Each point gives two entries, near then far, so n points fill 2n slots and two neighbouring
    // pairs span one cutting segment. A polyline of one point gives a single pair and therefore no
    // segment.
    std::vector<Qx3DPoint> out;
    for (const auto& [x, y] : polyline) {
        out.emplace_back(x, y, 5);
        out.emplace_back(x, y, -5);
    }
    return out;
}

TEST(SDivConnectEntries, ConnectClearsTheSelectionRebuildsAndUndoes) {
    // The record is declared after the figure, so it is destroyed first, while the figure it
    // refers to still exists.
    auto figure = makeCubeFigure();
    const std::int64_t triangles = figure->getSubdividedTriangleCount();
    ASSERT_TRUE(figure->selectFace(0, true));
    ASSERT_TRUE(figure->selectFace(1, true));

    // connectSelectedFaces hands back a raw pointer that the caller must delete, so the test wraps
    // it at once. The same holds for addEdge and cutByLine below.
    std::unique_ptr<QxFigureBackupRecord> record(figure->connectSelectedFaces());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figure->controlMesh()->faceCount, 8);
    EXPECT_FALSE(figure->arePartsSelected());
    // The multiplication comes first because 8 / 6 in integers is 1. Matching the ratio shows that
    // the surface was rebuilt from the new control mesh, not left at its six-face state.
    EXPECT_EQ(figure->getSubdividedTriangleCount(), triangles * 8 / 6);

    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure->controlMesh()->faceCount, 6);
    // Undo has to bring back the selection as well as the mesh, since connecting cleared it.
    EXPECT_TRUE(figure->isPartSelected(0) && figure->isPartSelected(1));
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure->controlMesh()->faceCount, 8);
}

TEST(SDivConnectEntries, AddEdgeGivesTheNewFaceTheDividedFacesBit) {
    struct Case {
        const char* what;
        std::vector<bool> selection;
        std::vector<bool> expected;
    };
    // Face 1 of a 2 x 1 grid has the corners 1, 2, 5, 4; 1 and 5 are opposite.
    for (const Case& c :
         {Case{"selected", {false, true}, {false, true, true}},
          Case{"unselected", {true, false}, {true, false, false}}, Case{"no selection", {}, {}}}) {
        // The two triangles made from face 1 are stored as face 1 and a new face 2. Face 2 copies
        // the bit of face 1, so {false, true} becomes {false, true, true}. An empty selection
        // stays empty instead of growing to three clear bits.
        auto figure = makeGridFigure(2, 1);
        figure->faceSelection = c.selection;
        std::unique_ptr<QxFigureBackupRecord> record(figure->addEdge(1, 5));
        ASSERT_NE(record, nullptr) << c.what;
        EXPECT_EQ(figure->controlMesh()->faceCount, 3) << c.what;
        EXPECT_EQ(figure->controlMesh()->faces[2]->cornerCount, 3) << c.what;
        EXPECT_EQ(figure->faceSelection, c.expected) << c.what;
    }
}

TEST(SDivConnectEntries, NullResultsLeaveNoRecordAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<QxUndoRecord*(QxSDivSurfaceFigure&)> run;
    };
    // The entries return different record types. Storing them as QxUndoRecord pointers lets one
    // loop run them all.
    const std::vector<Case> cases = {
        {"connect one place",
         [](QxSDivSurfaceFigure& f) {
             f.selectFace(4, true);
             return f.connectSelectedFaces();
         }},
        {"connect places sharing a corner",
         [](QxSDivSurfaceFigure& f) {
             // In the 3 x 3 grid, face 4 has the corners 5, 6, 10, 9 and face 8 starts at vertex
             // 10, so the two touch there.
             f.selectFace(4, true);
             f.selectFace(8, true);
             return f.connectSelectedFaces();
         }},
        {"connect without a selection",
         [](QxSDivSurfaceFigure& f) { return f.connectSelectedFaces(); }},
        {"add edge between neighbours", [](QxSDivSurfaceFigure& f) { return f.addEdge(5, 6); }},
        {"add edge on one vertex", [](QxSDivSurfaceFigure& f) { return f.addEdge(5, 5); }},
        {"add edge without common face", [](QxSDivSurfaceFigure& f) { return f.addEdge(0, 15); }},
        {"add edge out of range", [](QxSDivSurfaceFigure& f) { return f.addEdge(0, 99); }},
        {"cut with one segment",
         [](QxSDivSurfaceFigure& f) {
             std::vector<int> added;
             return f.cutByLine(added, 0, viewLines({{1.5, -1}}), false, nullptr, nullptr);
         }},
        {"cut missing the surface",
         [](QxSDivSurfaceFigure& f) {
             std::vector<int> added;
             return f.cutByLine(added, 0, viewLines({{9, -1}, {9, 9}}), false, nullptr, nullptr);
         }},
    };
    for (const Case& c : cases) {
        auto figure = makeGridFigure(3, 3);
        // Selecting creates the bit vector, so the state taken before must already hold one.
        // Otherwise clearing the bits after a case would leave a vector where there was none, and
        // the states would differ.
        figure->selectFace(0, false); // a non-empty, all-clear selection
        const std::string before = figureState(*figure);
        std::unique_ptr<QxUndoRecord> record(c.run(*figure));
        EXPECT_EQ(record, nullptr) << c.what;
        // The connection cases selected faces themselves; compare the rest.
        figure->faceSelection.assign(figure->faceSelection.size(), false);
        EXPECT_EQ(figureState(*figure), before) << c.what;
    }
}

TEST(SDivConnectEntries, CutByLineClearsTheSelectionAndUndoes) {
    auto figure = makeGridFigure(3, 2);
    ASSERT_TRUE(figure->selectFace(2, true));
    const std::string before = figureState(*figure);
    const std::int64_t triangles = figure->getSubdividedTriangleCount();
    std::vector<int> added;
    // The line x = 1.5 runs through the middle column. It splits two faces, 6 + 2 = 8, and crosses
    // three horizontal edges, each giving a vertex, 12 + 3 = 15.
    std::unique_ptr<QxCompoundUndoRecord> record(
        figure->cutByLine(added, 0, viewLines({{1.5, -1}, {1.5, 5}}), false, nullptr, nullptr));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getRecordCount(), 1u);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(figure->controlMesh()->faceCount, 8);
    EXPECT_EQ(figure->controlMesh()->vertexCount, 15);
    EXPECT_TRUE(figure->faceSelection.empty());
    EXPECT_EQ(figure->getSubdividedTriangleCount(), triangles * 8 / 6);

    ASSERT_TRUE(record->undo());
    // The state was taken after face 2 was selected, so undo must also restore the selection that
    // the cut emptied.
    EXPECT_EQ(figureState(*figure), before);
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(figure->controlMesh()->faceCount, 8);
}

} // namespace
