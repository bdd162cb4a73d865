// The CSV exports: visible points, lines and faces, and the distinct control
// points of the selected figures.

#include "exchange/csv/QxCsvExport.h"

#include "exchange/common/QxExportFrame.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Runs the CSV export commands on a document held in memory and compares the written file with
// exact text. Tests put figures into the document through the add helpers, then exportTo queues a
// save path, runs one command and reads the file back. The prompts and views record dialogs,
// messages and view calls, so a test can also check what was asked or skipped. Records are
// expected in the order the figures were added.
class CsvExportTest : public DocumentFixture {
protected:
    QxMaterial* material() { return document->getMaterialList().front(); }
    // Returns the pointer it was given with its own type, so a caller can create, register and
    // keep a figure in one expression.
    template <typename Figure> Figure* add(Figure* figure, bool visible = true) {
        figure->setVisible(visible);
        document->getFigureList().push_back(figure);
        return figure;
    }
    QxPointFigure* addPoint(double x, double y, double z, bool visible = true) {
        return add(new QxPointFigure(Qx3DPoint(x, y, z), material()), visible);
    }
    QxTriangleFigure* addTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
        return add(new QxTriangleFigure(Qx3DTriangle(a, b, c), material()));
    }
    // Runs `command` into `name`; the file's text.
    std::string exportTo(void (*command)(CMy3DViewDoc&), const std::string& name) {
        const std::string path = root.file(name);
        // The answer to the save dialog must be queued before the command runs, because the
        // command asks for the path while it runs.
        prompts.savePaths.push_back(path);
        command(*document);
        return readExchangeFile(path);
    }
};

TEST_F(CsvExportTest, NothingVisibleShowsTheKindsMessage) {
    const struct {
        void (*command)(CMy3DViewDoc&);
        const char16_t* message;
    } cases[] = {
        {&OnFileExportCsvPoints, noVisiblePointsMessage},
        {&OnFileExportCsvLines, noVisibleLinesMessage},
        {&OnFileExportCsvFaces, noVisibleTrianglesMessage},
    };
    // The hidden figures make sure the messages depend on visibility and not merely on an empty
    // document.
    addPoint(1, 2, 3, false); // hidden
    add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 1, 1}), material()), false);
    for (const auto& c : cases) {
        // Messages pile up across commands, and the comparison below expects exactly one.
        prompts.messages.clear();
        c.command(*document);
        EXPECT_EQ(prompts.messages, std::vector<std::u16string>{c.message});
    }
    // The commands stop before the save dialog, so no filter was ever offered.
    EXPECT_TRUE(prompts.saveFilters.empty());
    // The loop compares against the constants themselves; this line pins the actual wording of one
    // of them.
    EXPECT_EQ(std::u16string(noVisiblePointsMessage), u"表示されている点がありません。");
}

TEST_F(CsvExportTest, PointsWithTenSignificantDigitsAndCrLf) {
    addPoint(1.0 / 3.0, 0.1, -2.0);
    // At ten digits 123456789012 rounds to 1.234567890e+11, and the trailing zero is dropped,
    // giving 1.23456789e+11.
    addPoint(1e-7, 123456789012.0, 0.0);
    addPoint(9, 9, 9, false); // hidden: not written
    EXPECT_EQ(exportTo(&OnFileExportCsvPoints, "p.csv"),
              "0.3333333333,0.1,-2\r\n1e-07,1.23456789e+11,0\r\n");
    EXPECT_EQ(prompts.saveFilters, std::vector<std::u16string>{csvPointsFilter});
    EXPECT_EQ(prompts.exportExtensions, std::vector<std::u16string>{u"csv"});
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{root.file("p.csv")});
    // The visible-figure exports take no update bracket.
    EXPECT_EQ(views.count("beginUpdate"), 0);
    EXPECT_EQ(views.count("resetInteractionUnlessPersistent"), 1);
}

TEST_F(CsvExportTest, LinesOfSegmentsAndPolylines) {
    add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 2, 3}), material()));
    QxPointList list;
    // The two segments share the corner (1,0,0). Each becomes a record of its own, so the corner
    // is written twice.
    list.addSegment(Qx3DSegment({0, 0, 0}, {1, 0, 0}), nullptr);
    list.addSegment(Qx3DSegment({1, 0, 0}, {1, 1, 0}), nullptr);
    add(new QxPolylineFigure(list, material()));
    EXPECT_EQ(exportTo(&OnFileExportCsvLines, "l.csv"),
              "0,0,0,1,2,3\r\n0,0,0,1,0,0\r\n1,0,0,1,1,0\r\n");
    EXPECT_EQ(prompts.saveFilters, std::vector<std::u16string>{csvLinesFilter});
}

TEST_F(CsvExportTest, FacesOfTrianglesAndMeshes) {
    addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    // The three index lists are read side by side: face 0 uses vertices 0, 1, 2 and face 1 uses 0,
    // 2, 3, which splits the square in two.
    shape->build(accepted, {{0, 0, 5}, {2, 0, 5}, {2, 2, 5}, {0, 2, 5}}, {0, 0}, {1, 2}, {2, 3});
    auto* mesh = new QxTriangleMeshFigure();
    mesh->setShape(shape);
    mesh->setMaterial(material());
    add(mesh);
    const std::string text = exportTo(&OnFileExportCsvFaces, "f.csv");
    // The triangle, then one record per mesh face.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "0,0,0,1,0,0,0,1,0\r\n");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(prompts.saveFilters, std::vector<std::u16string>{csvFacesFilter});
}

TEST_F(CsvExportTest, SelectedVerticesAreWrittenOnce) {
    QxTriangleFigure* first = addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    // Shares two corners with the first triangle, so six corners give only four distinct points.
    QxTriangleFigure* second = addTriangle({1, 0, 0}, {0, 1, 0}, {1, 1, 0});
    QxPointFigure* near = addPoint(1.00004, 1.0, 0.0, false); // hidden, 4e-05 away
    QxPointFigure* far = addPoint(5, 5, 5);
    addPoint(7, 7, 7); // not selected
    // The list's type is spelled out because the pointers have different figure types and none
    // could be deduced.
    for (QxModelFigure* f : std::initializer_list<QxModelFigure*>{first, second, near, far})
        f->select(true);
    const std::string text = exportTo(&OnFileExportSelectedVertices, "v.csv");
    EXPECT_EQ(text, "0,0,0\r\n1,0,0\r\n0,1,0\r\n1,1,0\r\n5,5,5\r\n");
    EXPECT_EQ(views.count("requireSelectionBeforeCommand"), 1);
    EXPECT_EQ(views.count("beginUpdate"), views.count("endUpdate"));
    // Equal counts alone would also hold for zero brackets, so the number is checked too.
    EXPECT_EQ(views.count("beginUpdate"), 1);
}

TEST_F(CsvExportTest, SelectedVerticesEndWithoutASelection) {
    addPoint(1, 1, 1);
    views.selectionAvailable = false;
    OnFileExportSelectedVertices(*document);
    EXPECT_TRUE(prompts.saveFilters.empty());
}

TEST_F(CsvExportTest, CancelWritesNothing) {
    addPoint(1, 1, 1);
    // An empty optional stands for a cancelled save dialog.
    prompts.savePaths.push_back(std::nullopt);
    OnFileExportCsvPoints(*document);
    // Shows that the dialog was reached, so the empty folder below results from the cancel and not
    // from an earlier stop.
    EXPECT_EQ(prompts.saveFilters.size(), 1u);
    for (const std::string& name : root.entries())
        EXPECT_EQ(name.find(".csv"), std::string::npos) << name;
    EXPECT_TRUE(prompts.recentFiles.empty());
}

} // namespace
