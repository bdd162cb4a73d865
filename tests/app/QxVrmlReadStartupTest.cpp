// The running program binds the ".wrl" reader at start-up: a VRML file
// imports through the real loader as one undoable step.

#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/app/exchange_startup_support.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Checks that program start makes the ".wrl" reader available and that an import either adds the
// file's figures as one edit or leaves the document empty. Each test writes a small VRML file into
// the fixture's folder, passes it to importFileWithUndo and then looks at the document's figure
// list.
class VrmlReadStartupTest : public ExchangeStartupFixture {};

TEST_F(VrmlReadStartupTest, WrlImportsThroughTheLoader) {
    // Clears the table first, so the reader found after start() must come from the start-up and
    // not from an earlier test in the same process.
    resetFileReaderTable();
    EXPECT_EQ(findFileReader(".wrl"), nullptr);
    start();
    // Asked for in capitals, while the lookup above used small letters: the extension is matched
    // without regard to case.
    const QxFileReaderRow* row = findFileReader(".WRL");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->kind, QxFileKind::vrml);

    const std::string path = folder_.file("scene.wrl");
    {
        // The inner block closes the stream, and so flushes the file, before the importer opens
        // it.
        std::ofstream out(path, std::ios::binary);
        out << "#VRML V2.0 utf8\n"
               "Transform { translation 0 1 0 children [\n"
               "  Shape { geometry Box { size 2 2 2 } }\n"
               "  PointLight { location 0 5 0 }\n"
               "  Shape { geometry Extrusion { crossSection [ 0 0, 1 0, 1 1, 0 1, 0 0 ]\n"
               "    spine [ 0 0 0, 0 2 0 ] } }\n"
               "] }\n";
    }
    ASSERT_TRUE(importFileWithUndo(path, *app.document));
    QApplication::processEvents();
    const auto& figures = app.document->getFigureList();
    // The three children give three figures in file order: box, light, extrusion.
    ASSERT_EQ(figures.size(), 3u);
    auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figures[0]);
    ASSERT_NE(mesh, nullptr);
    // A box has six faces of two triangles each, 6 x 2 = 12.
    EXPECT_EQ(mesh->getTriangleCount(), 12);
    EXPECT_NE(dynamic_cast<QxLightFigure*>(figures[1]), nullptr);
    EXPECT_NE(dynamic_cast<QxSDivSurfaceFigure*>(figures[2]), nullptr) << "the extrusion";

    // A single undo has to take away all three figures, not just the last one.
    ASSERT_TRUE(app.document->undoLastEdit());
    EXPECT_TRUE(app.document->getFigureList().empty());
    app.document->setModified(false);
}

TEST_F(VrmlReadStartupTest, BrokenWrlLeavesTheDocumentAlone) {
    start();
    const std::string path = folder_.file("broken.wrl");
    {
        std::ofstream out(path, std::ios::binary);
        // The Cube's braces match but the Separator's is never closed, so the file ends inside a
        // node.
        out << "#VRML V1.0 ascii\nSeparator { Cube { }\n";
    }
    // Must exist before the import, because the error box is modal and is shown during that call.
    ExchangeMessageBoxAnswer message;
    EXPECT_FALSE(importFileWithUndo(path, *app.document));
    QApplication::processEvents();
    EXPECT_TRUE(message.answered());
    EXPECT_EQ(message.text, QStringLiteral("ファイル読み込み中にエラーが発生しました。"));
    EXPECT_TRUE(app.document->getFigureList().empty());
    app.document->setModified(false);
}

} // namespace
