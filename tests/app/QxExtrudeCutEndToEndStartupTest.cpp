// A saved document holding a closed square polyline, opened in the running
// program: the linear extrusion (window 311, vector (0, 0, 2), both caps)
// makes one closed box "直線押し出し"; the cut by a line started on the box,
// with two clicks across it in the top view and "切断", leaves two pieces.
// One Undo from the main window's command and closing the cut window give the
// history back, and the document saved then equals, byte for byte, the one
// saved right after the extrusion.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxPointList.h"
#include "operations/QxCutByLineHandler.h"
#include "operations/QxLinearExtrudeHandler.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// The file's bytes with the container's free word (bytes 4 to 7 after the
// magic and version, any value, which readers ignore) set to zero.
std::string extrudeCutFileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty string here, not an error, so the caller checks
    // the length before it relies on a comparison.
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The length test keeps replace() inside the string, since a start position past the end
    // throws. Four bytes are exchanged for four zeros, so the length stays the same and later
    // bytes keep their offsets.
    if (bytes.size() >= 8)
        bytes.replace(4, 4, 4, '\0');
    return bytes;
}

// position() is the zero-based index of the newest step still in force, so this names the last
// step done and not yet undone. It needs at least one such step, because the result of record() is
// used at once.
std::u16string extrudeCutLastStepName(CMy3DViewDoc& document) {
    std::u16string name;
    document.undoHistory().record(document.undoHistory().position())->getName(name);
    return name;
}

TEST(ExtrudeCutEndToEndStartupTest, ExtrudedBoxCutInTheTopViewAndUndoneSavesAsBefore) {
    // Declared first and so destroyed last: the saved files stay available until everything else
    // in the test is gone.
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders(folder);
    // A copy, not a reference: the running program works on the shared options, and the last line
    // of the test puts this copy back.
    const QxApplicationOptions savedOptions = getApplicationOptions();
    // The forms kept between windows are shared by the whole process. Clearing them makes both
    // windows start from default values, whatever an earlier test left there.
    QxLinearExtrudeForm::kept() = {};
    QxCutByLineForm::kept() = {};

    const std::string squarePath = folder.file("square.kme");
    {
        // The writing document lives in a block of its own and is destroyed before the program
        // starts, so the square reaches the program through the file alone.
        CMy3DViewDoc writer(folder.file("autosave-writer"));
        QxPointList square;
        // Five points for four corners: repeating the first one closes the outline, which the caps
        // need. The square has side 4, hence area 16, in the plane z = 0.
        square.setPoints({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
        writer.addFigure(new QxPolylineFigure(square, writer.getMaterialList().front()));
        writer.writeWholeDocument(squarePath);
    }
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        Qx3DViewManager& manager = frame.viewManager();
        bool loaded = false;
        ASSERT_TRUE(app.document->openDocument(squarePath, &loaded));
        ASSERT_TRUE(loaded);
        ASSERT_EQ(app.document->getFigureList().size(), 1u);
        ASSERT_NE(dynamic_cast<QxPolylineFigure*>(app.document->getFigureList()[0]), nullptr);
        // The four views, as the user shows them, fitted to the figures.
        manager.onToggleFourViews();
        // The views get their place and size through queued events, so the loop runs before fit()
        // works on those sizes, and again afterwards to let the new cameras take effect.
        QApplication::processEvents();
        manager.fit();
        QApplication::processEvents();

        // The extrusion, as its window takes it.
        ASSERT_TRUE(startLinearExtrude(manager, {0}));
        QApplication::processEvents();
        QDialog* extrude = endToEnd::shownDialog(QStringLiteral("311"));
        ASSERT_NE(extrude, nullptr);
        auto* topCap = extrude->findChild<QCheckBox*>(QStringLiteral("1166"));
        auto* bottomCap = extrude->findChild<QCheckBox*>(QStringLiteral("1167"));
        auto* z = extrude->findChild<Qx3DViewInputEdit*>(QStringLiteral("1172"));
        auto* ok = extrude->findChild<QPushButton*>(QStringLiteral("1"));
        // The pointers are checked together before use, as findChild() gives null for a name or
        // type that does not match.
        ASSERT_TRUE(topCap && bottomCap && z && ok);
        // Without both caps the sweep would be an open tube, and the isClosed() check below would
        // fail.
        topCap->setChecked(true);
        bottomCap->setChecked(true);
        // Selecting everything first makes the typed 2 replace the field's text. Without it the
        // digit would join what is already there and give another height.
        z->selectAll();
        QTest::keyClicks(z, QStringLiteral("2"));
        ok->click();
        QApplication::processEvents();
        // Mode 0 means no operation is running: OK has ended the extrusion. The same value is
        // expected after the cut window closes.
        ASSERT_EQ(manager.currentInteractionMode(), 0);
        // The extrusion keeps its source polyline at index 0 and appends the box at index 1, which
        // is why the cut below is started with {1}.
        ASSERT_EQ(app.document->getFigureList().size(), 2u);
        auto* box = dynamic_cast<QxTriangleMeshFigure*>(app.document->getFigureList()[1]);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->getMesh()->isClosed());
        double volume = 0.0;
        Qx3DPoint centre;
        ASSERT_TRUE(computeVolume(*box->getMesh(), volume, centre));
        // Base 4 x 4 times height 2 gives 32. The expected value is positive, so the check covers
        // the facing of the triangles as well as the size.
        EXPECT_NEAR(volume, 32.0, 1e-9) << "closed and facing outward";
        EXPECT_EQ(extrudeCutLastStepName(*app.document), u"直線押し出し");
        // Taken while the extrusion is the newest step, for comparison with the position once the
        // cut is undone.
        const int stepsAfterExtrusion = app.document->undoHistory().count();
        const std::string extrudedPath = folder.file("extruded.kme");
        // This reference copy has to be written before the cut starts, so that nothing of the cut
        // can be in it.
        app.document->writeWholeDocument(extrudedPath);

        // The cut, with two clicks across the box in the top view.
        Qx3DView* top = nullptr;
        // Type 4 is the top view. The visibility test passes over a view that exists but is not on
        // screen, whose size and camera would be no use for placing clicks.
        for (Qx3DView* view : manager.getEditingViews())
            if (view->viewType == 4 && view->isVisible())
                top = view;
        ASSERT_NE(top, nullptr) << "the four views show a top view";
        ASSERT_TRUE(startCutByLine(manager, {1}));
        QApplication::processEvents();
        ASSERT_EQ(manager.currentInteractionMode(), 61);
        // The floor is in force once the cut window is open and must be lifted when it closes,
        // which is checked after reject().
        EXPECT_TRUE(app.document->undoHistory().isUndoFloorActive());
        QDialog* cut = endToEnd::shownDialog(QStringLiteral("335"));
        ASSERT_NE(cut, nullptr);
        auto* cutButton = cut->findChild<QPushButton*>(QStringLiteral("1539"));
        ASSERT_NE(cutButton, nullptr);
        // The button depends on the line: off with no points, on after the two clicks below.
        EXPECT_FALSE(cutButton->isEnabled());
        // Fetched after the mode is known to be 61, so the clicks go to the cut's handler and not
        // to that of another mode.
        QxInteractionHandler* handler = manager.currentInteractionHandler();
        ASSERT_NE(handler, nullptr);
        // The line x = 2 halves the box, which spans 0 to 4. Running from y = -0.5 to 4.5 it
        // passes both edges by 0.5, so it crosses the whole box.
        for (const Qx3DPoint& world : {Qx3DPoint(2, -0.5, 0), Qx3DPoint(2, 4.5, 0)}) {
            double x = 0;
            double y = 0;
            // The end points lie outside the fitted figures, so each must be shown to fall inside
            // the view before it can stand for a real click.
            top->camera().worldToScreen(world, x, y);
            ASSERT_GE(x, 0.0);
            ASSERT_GE(y, 0.0);
            ASSERT_LT(x, top->width());
            ASSERT_LT(y, top->height());
            QxMousePoint point{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
            // Press and release go straight to the handler, one pair for each point of the line,
            // with no dependence on window focus or the real pointer.
            handler->onLButtonDown(point, *top);
            handler->onLButtonUp(point, *top);
        }
        QApplication::processEvents();
        ASSERT_TRUE(cutButton->isEnabled()) << "two points make a cutting line";
        cutButton->click();
        QApplication::processEvents();
        ASSERT_EQ(app.document->getFigureList().size(), 3u) << "the polyline and two pieces";
        // Cut through the middle: one piece on each side of x = 2.
        std::vector<std::pair<double, double>> spans;
        // Index 0 is still the polyline; the pieces stand at 1 and 2 in place of the box.
        for (std::size_t i = 1; i < 3; ++i) {
            auto* piece = dynamic_cast<QxTriangleMeshFigure*>(app.document->getFigureList()[i]);
            ASSERT_NE(piece, nullptr);
            double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
            // The maxima come before the minima. All six arguments have the same type, so a wrong
            // order would compile without complaint.
            piece->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
            spans.emplace_back(minX, maxX);
            EXPECT_NEAR(minY, 0.0, 1e-9);
            EXPECT_NEAR(maxY, 4.0, 1e-9);
            EXPECT_NEAR(minZ, 0.0, 1e-9);
            EXPECT_NEAR(maxZ, 2.0, 1e-9);
        }
        // The order of the pieces in the list is not relied on: sorting by smallest x puts the
        // half from 0 to 2 first.
        std::sort(spans.begin(), spans.end());
        EXPECT_NEAR(spans[0].first, 0.0, 1e-9);
        // The faces at x = 2 come from the cutting line, so they get a wider tolerance than the
        // sides taken over from the box.
        EXPECT_NEAR(spans[0].second, 2.0, 1e-6);
        EXPECT_NEAR(spans[1].first, 2.0, 1e-6);
        EXPECT_NEAR(spans[1].second, 4.0, 1e-9);
        EXPECT_EQ(extrudeCutLastStepName(*app.document), u"切断");

        // One Undo from the main window, then the window closed.
        const QxCommand* undo = frame.commands().find(QxFrameCommand::undo);
        ASSERT_NE(undo, nullptr);
        ASSERT_TRUE(undo->handler);
        // Undo runs while the cut window is still open, so it must take back the cut alone and
        // leave the extruded box.
        undo->handler();
        QApplication::processEvents();
        EXPECT_EQ(app.document->getFigureList().size(), 2u);
        cut->reject();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_TRUE(app.document->undoHistory().isEnabled());
        EXPECT_FALSE(app.document->undoHistory().isUndoFloorActive());
        // Position counts from zero: with n steps after the extrusion, the extrusion itself is
        // step n - 1, so position() + 1 must be n again.
        EXPECT_EQ(app.document->undoHistory().position() + 1, stepsAfterExtrusion);

        const std::string afterUndoPath = folder.file("after-undo.kme");
        app.document->writeWholeDocument(afterUndoPath);
        const std::string extruded = extrudeCutFileBytes(extrudedPath);
        // Rules out two unreadable files passing as equal because both came back empty.
        ASSERT_GT(extruded.size(), 16u);
        // Compared inside EXPECT_TRUE so that a failure prints the message and not the binary
        // contents of both files.
        EXPECT_TRUE(extruded == extrudeCutFileBytes(afterUndoPath))
            << "the saved document differs from the one saved after the extrusion";
        app.ExitInstance();
    }
    // Reset only after the program has ended, so the values used in its windows do not reach a
    // later test.
    QxLinearExtrudeForm::kept() = {};
    QxCutByLineForm::kept() = {};
    getApplicationOptions() = savedOptions;
}

} // namespace
