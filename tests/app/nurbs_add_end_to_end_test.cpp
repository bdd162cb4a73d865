// The NURBS circle from the real main window: "曲線/曲面(&C)" ›
// "円（曲線）(&I)..." opens its dialog; OK adds one selected curve figure
// with its centre as one history step; Undo removes it and Redo restores it.
// A cancelled dialog changes nothing.

#include "app/QxAddDialogRunners.h"
#include "app/QxMainMenu.h"
#include "commands/QxAddFigureForm.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/app/main_frame_fixture.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Runs curve and surface add commands from the menu and compares the figure list and the undo
// history after the dialog closes. One test fills in the fields and accepts, then steps through
// Undo and Redo; the other dismisses the dialog and expects no trace. Remembered form settings are
// cleared around each test, since values typed in one would otherwise carry over to the next.
class NurbsAddEndToEndTest : public MainFrameFixture {
protected:
    NurbsAddEndToEndTest() { QxAddFigureForm::forgetRememberedSettings(); }
    ~NurbsAddEndToEndTest() override {
        removeAddDialogs();
        QxAddFigureForm::forgetRememberedSettings();
    }

    QAction* curveMenuItem(int id) const { return menuItem({QStringLiteral("曲線/曲面(&C)")}, id); }
};

TEST_F(NurbsAddEndToEndTest, CircleFromTheMenuIsOneStepWithItsCentre) {
    createFrame();
    installNurbsAddDialogs();
    frame->updateCommandStates();
    QAction* circle = curveMenuItem(33077);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->text(), QStringLiteral("円（曲線）(&I)..."));
    EXPECT_TRUE(circle->isEnabled());
    // The answer runs while the dialog is open: 1140 to 1142 take the centre (1, 2, 3), 1143 takes
    // the radius 5, and the click on button 1 accepts.
    const QString caption = triggerAnsweringDialog(frame.get(), circle, [](QWidget& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("1140"))->setText(QStringLiteral("1"));
        dialog.findChild<QLineEdit*>(QStringLiteral("1141"))->setText(QStringLiteral("2"));
        dialog.findChild<QLineEdit*>(QStringLiteral("1142"))->setText(QStringLiteral("3"));
        dialog.findChild<QLineEdit*>(QStringLiteral("1143"))->setText(QStringLiteral("5"));
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(caption, QStringLiteral("円（曲線）の追加"));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    const auto* figure = dynamic_cast<const QxNurbsCurveFigure*>(document->getFigureList()[0]);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->isSelected());
    EXPECT_TRUE(figure->hasCentre);
    // Exact comparison works because 1, 2 and 3 have exact double values.
    EXPECT_EQ(figure->centre.x, 1.0);
    EXPECT_EQ(figure->centre.y, 2.0);
    EXPECT_EQ(figure->centre.z, 3.0);
    const auto* curve = dynamic_cast<const QxNurbsCurve*>(figure->getShape());
    ASSERT_NE(curve, nullptr);
    Qx3DPoint at;
    // Parameter 0.5 should give the point one radius from the centre along y: (1, 2 + 5, 3) = (1,
    // 7, 3). This ties the stored curve to both the centre and the radius.
    ASSERT_TRUE(curve->getPosition3D(0.5, at));
    EXPECT_NEAR(at.x, 1.0, 1e-6);
    EXPECT_NEAR(at.y, 7.0, 1e-6);
    EXPECT_NEAR(at.z, 3.0, 1e-6);
    ASSERT_EQ(document->undoHistory().historyBox().recordEntryCount(), 1u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 円（曲線）の追加");

    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    EXPECT_TRUE(document->getFigureList().empty());
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::redo));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(document->getFigureList()[0], figure);
}

TEST_F(NurbsAddEndToEndTest, CancelledSurfaceDialogChangesNothing) {
    createFrame();
    installNurbsAddDialogs();
    // Sets a mode other than 0 beforehand, so the last check can tell an untouched mode from one
    // that was reset.
    frame->viewManager().setInteractionHandler(40);
    frame->updateCommandStates();
    QAction* torus = curveMenuItem(33081);
    ASSERT_NE(torus, nullptr);
    const QString caption = triggerPressingInDialog(frame.get(), torus, "2");
    // The caption proves that the dialog did open; without it, the empty list and history would
    // also pass if nothing had happened.
    EXPECT_EQ(caption, QStringLiteral("トーラス（曲面）の追加"));
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);
    EXPECT_EQ(frame->viewManager().currentInteractionMode(), 40);
}

} // namespace
