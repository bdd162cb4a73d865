// The running program binds the ".dxf" reader: a drawing with an off layer,
// a block inserted twice and faces arrives through the real loader as one
// undoable import.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/exchange/dxf_text.h"
#include "tests/exchange/exchange_test_support.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Adds nothing to the shared fixture, which supplies the program and the temporary folder.
class DxfReaderStartupTest : public ExchangeStartupFixture {};

TEST_F(DxfReaderStartupTest, TheLoaderReadsDxfLayersBlocksAndFacesAsOneUndoStep) {
    // The table is emptied first, so the reader found after the start can have come from nowhere
    // but the start-up.
    resetFileReaderTable();
    EXPECT_EQ(findFileReader(".dxf"), nullptr);
    start();
    // Looked up in capitals to show that the case of the extension doesn't matter.
    const QxFileReaderRow* row = findFileReader(".DXF");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, QxFileKind::dxf);

    DxfText file;
    file.beginSection("TABLES").pair(0, "TABLE").pair(2, "LAYER");
    file.pair(0, "LAYER").pair(2, "Shown").pair(62, "3");
    // A negative colour number marks a DXF layer as switched off.
    file.pair(0, "LAYER").pair(2, "Off").pair(62, "-1").pair(0, "ENDTAB").endSection();
    // The block holds one face. It is defined once and inserted twice below, at x = 0 and x = 5.
    file.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "Tile").point(10, 0, 0, 0);
    file.pair(0, "3DFACE").pair(8, "Shown").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 1, 1, 0);
    file.pair(0, "ENDBLK").endSection();
    file.beginSection("ENTITIES");
    file.pair(0, "INSERT").pair(8, "Shown").pair(2, "Tile").point(10, 0, 0, 0);
    file.pair(0, "INSERT").pair(8, "Shown").pair(2, "Tile").point(10, 5, 0, 0);
    // A loose face on the switched-off layer, to show that the layer's state reaches a figure
    // outside any block.
    file.pair(0, "3DFACE").pair(8, "Off").point(10, 0, 0, 1).point(11, 1, 0, 1).point(12, 1, 1, 1);
    file.endSection().eof();
    const std::string path = writeExchangeFile(folder_, "drawing.dxf", file.text());

    CMy3DViewDoc& document = *app.document;
    ASSERT_TRUE(importFileWithUndo(path, document));
    QApplication::processEvents();
    // One group for each layer. The two inserts share a single part, and the figure list holds the
    // two inserts and the loose face; the block's own face isn't listed there.
    ASSERT_EQ(document.getGroupList().size(), 2u);
    ASSERT_EQ(document.getPartList().size(), 1u);
    ASSERT_EQ(document.getFigureList().size(), 3u);
    EXPECT_NE(dynamic_cast<QxPartFigure*>(document.getFigureList()[0]), nullptr);
    EXPECT_NE(dynamic_cast<QxPartFigure*>(document.getFigureList()[1]), nullptr);
    auto* hidden = dynamic_cast<QxTriangleFigure*>(document.getFigureList()[2]);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible()) << "the off layer's face";
    EXPECT_EQ(hidden->getGroup()->name, u"Off");
    EXPECT_TRUE(document.getFigureList()[0]->isVisible());

    // One undo must empty all three lists, so groups and parts belong to the same step as the
    // figures.
    ASSERT_TRUE(document.undoLastEdit());
    QApplication::processEvents();
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_TRUE(document.getGroupList().empty());
    EXPECT_TRUE(document.getPartList().empty());
}

TEST_F(DxfReaderStartupTest, TheLoaderReadsTextsSplinesHatchesAndLeaders) {
    start();
    DxfText body;
    body.beginSection("ENTITIES");
    // The text holds a paragraph mark and the code for a degree sign; the check below covers the
    // kind of figure, not its text.
    body.pair(0, "TEXT").pair(1, "A\\P%%d").point(10, 1, 2, 0).pair(40, 2.0);
    // Long texts are split in DXF: pieces under code 3 come first and the last piece under code 1.
    body.pair(0, "MTEXT").pair(3, "one ").pair(1, "two").pair(71, "5");
    // Degree 3 with four control points needs 4 + 3 + 1 = 8 knots, which is the number written by
    // the loop.
    body.pair(0, "SPLINE").pair(70, "8").pair(71, "3");
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        body.pair(40, k);
    // The control points zigzag: (0, 0), (1, 1), (2, 0), (3, 1).
    for (int i = 0; i < 4; ++i)
        body.point(10, i, i % 2, 0);
    // One boundary path made of a single arc edge with radius 1, running from 0 to 360 degrees, so
    // it is a full circle.
    body.pair(0, "HATCH").pair(92, "1").pair(72, "2").pair(10, 0.0).pair(20, 0.0).pair(40, 1.0)
        .pair(50, 0.0).pair(51, 360.0).pair(73, "1").pair(75, "1");
    body.pair(0, "LEADER").point(10, 0, 0, 0).point(10, 1, 1, 0).point(10, 2, 1, 0);
    body.endSection().eof();
    const std::string path = writeExchangeFile(folder_, "entities.dxf", body.text());

    CMy3DViewDoc& document = *app.document;
    ASSERT_TRUE(importFileWithUndo(path, document));
    QApplication::processEvents();
    const auto& figures = document.getFigureList();
    // Each entity gives one figure, in file order, so the index tells which entity a figure came
    // from. The hatch arrives as a triangle mesh and the leader as a polyline.
    ASSERT_EQ(figures.size(), 5u);
    EXPECT_NE(dynamic_cast<QxTextFigure*>(figures[0]), nullptr);
    EXPECT_NE(dynamic_cast<QxTextFigure*>(figures[1]), nullptr);
    EXPECT_NE(dynamic_cast<QxNurbsCurveFigure*>(figures[2]), nullptr);
    EXPECT_NE(dynamic_cast<QxTriangleMeshFigure*>(figures[3]), nullptr);
    EXPECT_NE(dynamic_cast<QxPolylineFigure*>(figures[4]), nullptr);

    ASSERT_TRUE(document.undoLastEdit());
    QApplication::processEvents();
    EXPECT_TRUE(document.getFigureList().empty());
}

} // namespace
