// The running program installs the sweep operations' windows at start-up
// (and removes them at exit); the linear extrusion started through the view
// manager's start call on a closed square polyline opens window 311 with its
// caps enabled, and OK with a typed vector adds one closed box facing
// outward as the step "直線押し出し" and ends the operation. The revolve opens
// window 310, the line extension window 454; command 33113 asks the
// installed dialog 348.

#include "app/CMainFrame.h"
#include "app/RegisterSweepOperations.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxPointList.h"
#include "operations/QxLinearExtrudeHandler.h"
#include "operations/QxRevolveHandler.h"
#include "operations/QxExtendLineHandler.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "operations/QxSurfaceEdgeExtrudeForm.h"
#include "tests/commands/nurbs/nurbs_edit_test_shapes.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives three view operations and one plain command through the windows that start-up installs.
// Each operation starts from figure indices, sets an interaction mode and opens a modeless window;
// OK or cancel brings the mode back to 0. The parts share one document, so their order fixes the
// indices: polyline 0, box 1, line segment 2, surface 3. Command 33113 differs, as its dialog is
// modal and holds up the caller until answered. The values that the forms keep between openings
// outlive the program, so they are reset around the run.
TEST(SweepOperationsStartupTest, LinearExtrusionStartsWithItsWindowAndBuildsAClosedBox) {
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders(folder);
    const QxApplicationOptions savedOptions = getApplicationOptions();
    // The test types only one of the vector's fields and expects checked caps, so values kept from
    // an earlier opening must not fill the window.
    QxLinearExtrudeForm::kept() = {};
    EXPECT_FALSE(sweepOperationWindowsInstalled());
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        EXPECT_TRUE(sweepOperationWindowsInstalled());
        CMainFrame& frame = *app.mainFrame;
        Qx3DViewManager& manager = frame.viewManager();

        QxPointList square;
        // The fifth point repeats the first, which closes the square; its side of 4 gives the area
        // of 16 used for the volume below.
        square.setPoints({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}});
        app.document->addFigure(
            new QxPolylineFigure(square, app.document->getMaterialList().front()));
        // Counted after the polyline is added, so the comparison below sees only the step that the
        // extrusion makes.
        const int steps = app.document->undoHistory().count();

        ASSERT_TRUE(startLinearExtrude(manager, {0}));
        // Lets queued events run before the window and the mode are looked at.
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 63);
        ASSERT_NE(dynamic_cast<QxLinearExtrudeHandler*>(manager.currentInteractionHandler()), nullptr);
        QDialog* dialog = endToEnd::shownDialog(QStringLiteral("311"));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("直線押し出し"));
        auto* topCap = dialog->findChild<QCheckBox*>(QStringLiteral("1166"));
        auto* bottomCap = dialog->findChild<QCheckBox*>(QStringLiteral("1167"));
        // Both pointers are checked before the lines below follow them.
        ASSERT_TRUE(topCap && bottomCap);
        EXPECT_TRUE(topCap->isEnabled());
        EXPECT_TRUE(topCap->isChecked());
        EXPECT_TRUE(bottomCap->isChecked());

        auto* z = dialog->findChild<Qx3DViewInputEdit*>(QStringLiteral("1172"));
        ASSERT_NE(z, nullptr);
        // Typing replaces selected text; without the selection the 2 would join whatever the field
        // already shows.
        z->selectAll();
        QTest::keyClicks(z, QStringLiteral("2"));
        auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
        ASSERT_NE(ok, nullptr);
        ok->click();
        QApplication::processEvents();

        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_EQ(endToEnd::shownDialog(QStringLiteral("311")), nullptr);
        // The polyline stays in the list, and the box is appended after it at index 1.
        ASSERT_EQ(app.document->getFigureList().size(), 2u);
        auto* box = dynamic_cast<QxTriangleMeshFigure*>(app.document->getFigureList()[1]);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->getMesh()->isClosed());
        double volume = 0.0;
        Qx3DPoint centre;
        ASSERT_TRUE(computeVolume(*box->getMesh(), volume, centre));
        // The square's area is 4 x 4 = 16 and the vector rises by 2 in z, so 16 x 2 = 32. Sideways
        // parts of the vector would not change the volume.
        EXPECT_NEAR(volume, 32.0, 1e-9);
        ASSERT_EQ(app.document->undoHistory().count(), steps + 1);
        std::u16string name;
        // The record at the current position is the step just made, as nothing has been undone.
        app.document->undoHistory().record(app.document->undoHistory().position())->getName(name);
        EXPECT_EQ(name, u"直線押し出し");

        // The revolve opens window 310; its cancel ends it without a change.
        ASSERT_TRUE(startRevolve(manager, {0}));
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 64);
        QDialog* revolve = endToEnd::shownDialog(QStringLiteral("310"));
        ASSERT_NE(revolve, nullptr);
        EXPECT_EQ(revolve->windowTitle(), QStringLiteral("回転押し出し"));
        revolve->reject();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        // Still the polyline and the box: the cancelled revolve added no figure.
        EXPECT_EQ(app.document->getFigureList().size(), 2u);

        // The line extension opens window 454 with the undo floor set; closing
        // it ends the operation and frees the history.
        app.document->addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
        // Index 2 is the line segment just added, behind the polyline and the box.
        ASSERT_TRUE(startExtendLine(manager, {2}));
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 65);
        EXPECT_TRUE(app.document->undoHistory().isUndoFloorActive());
        QDialog* extend = endToEnd::shownDialog(QStringLiteral("454"));
        ASSERT_NE(extend, nullptr);
        EXPECT_EQ(extend->windowTitle(), QStringLiteral("線の延長"));
        extend->reject();
        QApplication::processEvents();
        EXPECT_EQ(manager.currentInteractionMode(), 0);
        EXPECT_FALSE(app.document->undoHistory().isUndoFloorActive());

        // Command 33113 asks dialog 348 for its amounts.
        auto* surface = new QxNurbsSurfaceFigure();
        surface->setShape(new QxNurbsSurface(nurbs_edit_test::flatPatch(4, 4, 3, 3)));
        app.document->addFigure(surface);
        // Parts count from 0, so the count in U less one is the last of that direction; the
        // command works on this selection.
        ASSERT_TRUE(surface->selectPart(surface->getPartCountU() - 1, true));
        const auto* command = frame.commands().find(33113);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->handler);
        bool asked = false;
        // Must be set before the handler is called: the handler returns only after its modal
        // dialog closes, so the answer has to come from the dialog's own event loop. Capturing
        // asked by reference works because the variable outlives that call.
        QTimer::singleShot(0, &frame, [&asked] {
            auto* amounts = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves only this lambda, not the test; asked then stays false and
            // the check after the handler fails too.
            ASSERT_NE(amounts, nullptr);
            asked = amounts->objectName() == QStringLiteral("348");
            auto* upward = amounts->findChild<QLineEdit*>(QStringLiteral("1384"));
            auto* ok = amounts->findChild<QPushButton*>(QStringLiteral("1"));
            if (!asked || upward == nullptr || ok == nullptr) {
                // A dialog that isn't the expected one is still closed, since an open modal dialog
                // would keep the handler from returning.
                amounts->reject();
                return;
            }
            upward->setText(QStringLiteral("1"));
            ok->click();
        });
        command->handler();
        QApplication::processEvents();
        EXPECT_TRUE(asked);
        // Read through the same figure, so the extrusion has to change the selected surface itself
        // instead of adding another figure.
        EXPECT_EQ(surface->getSurface()->getControlPointCount(1), 7);
        // OK also stores the typed amount for the next opening, which is why this form is reset at
        // the end as well.
        EXPECT_FLOAT_EQ(QxSurfaceEdgeExtrudeForm::kept().upward, 1.0f);

        app.ExitInstance();
        EXPECT_FALSE(sweepOperationWindowsInstalled());
    }
    // These values belong to the forms and not to app, so leaving the scope doesn't clear them for
    // later tests.
    QxLinearExtrudeForm::kept() = {};
    QxRevolveForm::kept() = {};
    QxSurfaceEdgeExtrudeForm::kept() = {};
    getApplicationOptions() = savedOptions;
}

} // namespace
