// The running program binds the ".igs"/".iges" reader at start-up: an IGES
// file imports through the real loader as one undoable step, and a damaged
// one leaves the document as it was with the damaged-file message.

#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentLoader.h"
#include "document/QxFileReaderTable.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "tests/app/exchange_startup_support.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/iges_test_file.h"

#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

// Builds small IGES files in memory, writes them to the fixture's folder, imports them with
// importFileWithUndo() and inspects the document's figures and parts. start() has to run before an
// import, since it fills the reader table the first test looks into. Queued events are processed
// after an import or undo before the document is checked. Each test clears the modified flag as
// its last step.
class IgesReadStartupTest : public ExchangeStartupFixture {};

TEST_F(IgesReadStartupTest, IgesImportsThroughTheLoader) {
    // Emptying the table first proves that start() adds the reader, and that no row was left by an
    // earlier test in the same process.
    resetFileReaderTable();
    EXPECT_EQ(findFileReader(".igs"), nullptr);
    start();
    // One extension is in upper case, so the lookup has to ignore case.
    for (const char* extension : {".IGS", ".iges"}) {
        const QxFileReaderRow* row = findFileReader(extension);
        ASSERT_NE(row, nullptr) << extension;
        EXPECT_EQ(row->kind, QxFileKind::iges);
    }
    IgesTestFile file;
    const int point = file.add(116, "1.,0.,0.");
    // The status marks the point as physically dependent on another entity, so it is expected
    // inside the part and not as a figure of its own.
    file.entity(point).status = "00010000";
    // Entities refer to each other by the number add() returns: the definition names the point,
    // and the instance below names the definition and shifts it by 5 along x. In 4HPART the 4 is
    // the length of the name.
    const int definition = file.add(308, "0,4HPART,1," + std::to_string(point));
    file.add(408, std::to_string(definition) + ",5.,0.,0.,1.");
    // A curve of degree 1 with two control points: knots 0, 0, 1, 1, weights 1, 1, then the points
    // (0, 0, 0) and (1, 2, 3), and the parameter range 0 to 1.
    file.add(126, "1,1,0,0,1,0,0.,0.,1.,1.,1.,1.,0.,0.,0.,1.,2.,3.,0.,1.");
    // A flat unit square of degree 1 in both directions, with four control points of weight 1.
    file.add(128, "1,1,1,1,0,0,1,0,0,0.,0.,1.,1.,0.,0.,1.,1.,1.,1.,1.,1.,0.,0.,0.,1.,0.,0.,0.,"
                  "1.,0.,1.,1.,0.,0.,1.,0.,1.");
    const std::string path = writeExchangeFile(folder_, "model.igs", file.text("\r\n"));

    CMy3DViewDoc& document = *app.document;
    ASSERT_TRUE(importFileWithUndo(path, document));
    QApplication::processEvents();
    const auto& figures = document.getFigureList();
    // Five entities give three figures in file order: the instance, the curve and the surface. The
    // definition goes to the part list and takes the point with it.
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_NE(dynamic_cast<QxPartFigure*>(figures[0]), nullptr);
    EXPECT_NE(dynamic_cast<QxNurbsCurveFigure*>(figures[1]), nullptr);
    auto* surface = dynamic_cast<QxNurbsSurfaceFigure*>(figures[2]);
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(surface->getSurface(), nullptr);
    EXPECT_GT(surface->getTriangleCount(), 0);
    ASSERT_EQ(document.getPartList().size(), 1u);
    EXPECT_EQ(document.getPartList()[0]->name, u"PART");

    // A single undo must empty both lists, so the part belongs to the same step as the figures.
    ASSERT_TRUE(document.undoLastEdit());
    QApplication::processEvents();
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_TRUE(document.getPartList().empty());
    document.setModified(false);
}

TEST_F(IgesReadStartupTest, TheInputOptionTurnsImportedFigures) {
    start();
    IgesTestFile file;
    file.add(110, "0.,0.,0.,1.,2.,3.");
    const std::string path = writeExchangeFile(folder_, "segment.igs", file.text());
    CMy3DViewDoc& document = *app.document;
    document.exchangeOptions.iges.inputTopYtoZ = true;
    ASSERT_TRUE(importFileWithUndo(path, document));
    QApplication::processEvents();
    ASSERT_EQ(document.getFigureList().size(), 1u);
    double x1, y1, z1, x0, y0, z0;
    // The first three results are the upper corner. The segment from the origin to (1, 2, 3) ends
    // at (3, 1, 2) after the turn.
    document.getFigureList()[0]->getBoundingBox(x1, y1, z1, x0, y0, z0);
    // x' = z, y' = x, z' = y.
    EXPECT_NEAR(x1, 3.0, 1e-4);
    EXPECT_NEAR(y1, 1.0, 1e-4);
    EXPECT_NEAR(z1, 2.0, 1e-4);
    document.exchangeOptions.iges.inputTopYtoZ = false;
    ASSERT_TRUE(document.undoLastEdit());
    document.setModified(false);
}

TEST_F(IgesReadStartupTest, DamagedIgesLeavesTheDocumentAlone) {
    start();
    IgesTestFile file;
    file.add(116, "1.,2.,3.");
    // Upper index 3 and degree 3 call for eight knots, but the data ends after two. The sound
    // point before it must not survive in the document either.
    file.add(126, "3,3,0,0,1,0,0.,0.");
    const std::string path = writeExchangeFile(folder_, "broken.igs", file.text());
    QString shown;
    int messages = 0;
    // The read's progress window may be up first: only the message is answered.
    ExchangeModalAnswer answer(
        [&](QWidget* modal) {
            // The static_cast holds because the last argument lets only a QMessageBox through to
            // this callback.
            shown = static_cast<QMessageBox*>(modal)->text();
            ++messages;
            modal->close();
        },
        nullptr, [](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; });
    EXPECT_FALSE(importFileWithUndo(path, *app.document));
    QApplication::processEvents();
    EXPECT_TRUE(answer.answered);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(shown, QStringLiteral("ファイルが壊れているか、Igesファイルではありません。"));
    EXPECT_TRUE(app.document->getFigureList().empty());
    EXPECT_TRUE(app.document->getMaterialList().size() <= 1u);
    app.document->setModified(false);
}

} // namespace
