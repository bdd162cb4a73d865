// The solids from the real main window's "追加(&A)" menu while the 3D-cursor
// operation runs: the dialog opens with the shown cursor's sizes; OK adds one
// selected figure as one history step, the operation left running, Undo and
// Redo.

#include "app/QxAddDialogRunners.h"
#include "app/QxMainMenu.h"
#include "commands/QxAddFigureForm.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/app/main_frame_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Fixture shared by both tests. The add dialogs' forms keep their last settings beyond one test,
// so they are forgotten before the test starts and again after it ends.
class SolidAddEndToEndTest : public MainFrameFixture {
protected:
    // Runs before the test body, so the dialogs open with their default values whatever an earlier
    // test in the same process left behind.
    SolidAddEndToEndTest() { QxAddFigureForm::forgetRememberedSettings(); }
    // Takes down the installed dialogs as well as the settings, so that later tests in this
    // process start without either.
    ~SolidAddEndToEndTest() override {
        removeAddDialogs();
        QxAddFigureForm::forgetRememberedSettings();
    }

    QAction* solidMenuItem(int id) const {
        return menuItem({QStringLiteral("追加(&A)"), QStringLiteral("三次元(&3)")}, id);
    }
};

TEST_F(SolidAddEndToEndTest, TorusAsSubdivisionSurfaceKeepsTheCursorOperation) {
    createFrame();
    installSolidAddDialogs();
    // Mode 40 is set before the command runs and read back at the end; a dialog or an added figure
    // that ended the operation would show up there.
    frame->viewManager().setInteractionHandler(40);
    ASSERT_EQ(frame->viewManager().currentInteractionMode(), 40);
    frame->updateCommandStates();
    QAction* torus = solidMenuItem(32881);
    ASSERT_NE(torus, nullptr);
    EXPECT_EQ(torus->text(), QStringLiteral("トーラス(&T)..."));
    const QString caption = triggerAnsweringDialog(frame.get(), torus, [](QWidget& dialog) {
        auto* type = dialog.findChild<QComboBox*>(QStringLiteral("2173"));
        ASSERT_NE(type, nullptr);
        // setCurrentIndex called from code does not send activated, which Qt reserves for a choice
        // by the user, so the next line emits it by hand for slots connected to that signal.
        type->setCurrentIndex(1);
        emit type->activated(1);
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(caption, QStringLiteral("トーラスの追加"));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    const auto* figure = dynamic_cast<const QxSDivSurfaceFigure*>(document->getFigureList()[0]);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->isSelected());
    std::vector<Qx3DPoint> positions;
    figure->controlMesh()->getVertexPositions(positions);
    // The figure holds the control mesh, so this counts its vertices with the other fields left at
    // their opening values.
    EXPECT_EQ(positions.size(), 144u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 トーラスの追加");
    EXPECT_EQ(frame->viewManager().currentInteractionMode(), 40);

    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    EXPECT_TRUE(document->getFigureList().empty());
    // Only the figure count is compared after Redo; the pointer taken before Undo is not used
    // again.
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::redo));
    EXPECT_EQ(document->getFigureList().size(), 1u);
}

TEST_F(SolidAddEndToEndTest, CylinderOpensWithTheShownCursorsSizes) {
    createFrame();
    installRoundAddDialogs();
    frame->viewManager().setInteractionHandler(40);
    const double size[3] = {8, 6, 4};
    frame->viewManager().set3DCursorSize(size);
    frame->viewManager().setDraw3DCursor(true);
    frame->updateCommandStates();
    QAction* cylinder = solidMenuItem(32878);
    ASSERT_NE(cylinder, nullptr);
    EXPECT_EQ(cylinder->text(), QStringLiteral("円柱(&C)..."));
    QString radius, height;
    // Queued before trigger(), because the modal dialog keeps trigger() from returning; the timer
    // then fires inside the dialog's own event loop.
    QTimer::singleShot(0, frame.get(), [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        radius = dialog->findChild<QLineEdit*>(QStringLiteral("1143"))->text();
        height = dialog->findChild<QLineEdit*>(QStringLiteral("1121"))->text();
        // Button 2 closes the dialog without adding, which the empty figure list below confirms.
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    cylinder->trigger();
    // The cursor measures 8, 6, 4: the radius is half of 6, the smaller of the first two sizes,
    // and the height is the third size, 4.
    EXPECT_EQ(radius, QStringLiteral("3"));
    EXPECT_EQ(height, QStringLiteral("4"));
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_EQ(frame->viewManager().currentInteractionMode(), 40);
}

} // namespace
