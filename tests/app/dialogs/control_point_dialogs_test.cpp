// The control-point move's Qt dialogs over the real operation: typed moves
// through the edits and "適用", the ">>" part, the switch to the scale tool
// and back, and closing.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxControlPointWindows.h"
#include "app/dialogs/QxOptionDialogBase.h"
#include "tests/operations/control_point_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the control-point move operation through its real dialogs: the fixture installs the
// windows, selects points with simulated mouse input, and the tests then type into edits and click
// buttons found by id. Results are read back from the figure's positions, the operation's mode and
// selection, and the undo history. The move, scale and line tools each have their own dialog,
// reached through the form the handler keeps for it. The handler and its dialogs share one
// operation, so the order of clicks within a test matters.
class ControlPointDialogsTest : public ControlPointFixture {
protected:
    ControlPointDialogsTest() { installControlPointWindows(nullptr); }
    ~ControlPointDialogsTest() override {
        // The default interaction is put back while the control-point windows are still installed;
        // only then are they removed.
        views.installDefaultInteraction();
        removeControlPointWindows();
        // Carries out pending deleteLater() calls now. They otherwise wait for an event loop, and
        // the objects could outlive the fixture.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives the Qt dialog behind an operation's window. The result is null when the window is null
    // or is not a QxOptionDialogHandle, since dynamic_cast yields null in both cases.
    static QxOptionDialogBase* controlPointDialogOf(QxOptionWindow* window) {
        auto* handle = dynamic_cast<QxOptionDialogHandle*>(window);
        return handle != nullptr ? handle->window() : nullptr;
    }
    // A control's object name is its id in decimal, so 1170 is looked up as "1170". The result is
    // null when no child of type T has that name.
    template <class T> static T* controlPointChild(QWidget* dialog, int id) {
        return dialog->findChild<T*>(QString::number(id));
    }

    // Adds a polyline through the points, starts the move on it and simulates a drag that selects
    // all of its points. The figure's id stays in the fixture for the position checks that follow.
    QxMoveControlPointsHandler& startOnAll(const std::vector<Qx3DPoint>& points) {
        figure = addSelectedPolyline(points);
        QxMoveControlPointsHandler& handler = start({figure});
        // Shift is down only for the press and is let go before the release, so the two mouse
        // calls see different key states.
        view.shiftDown = true;
        QxMousePoint press{10, 10};
        handler.onLButtonDown(press, view);
        view.shiftDown = false;
        std::vector<std::int32_t> all;
        for (std::size_t i = 0; i < points.size(); ++i)
            all.push_back(static_cast<std::int32_t>(i));
        // The fake view's answer names every point by index, {0, 1} for a line of two points. It
        // is set before the button is released.
        view.controlPointPickAnswer = all;
        QxMousePoint end{390, 290};
        handler.onLButtonUp(end, view);
        return handler;
    }
    int figure = -1;
};

TEST_F(ControlPointDialogsTest, TypedMovesRepeatAndTheFieldsFollowTheSelection) {
    QxMoveControlPointsHandler& handler = startOnAll({{1, 2, 3}, {5, 2, 3}});
    QxOptionDialogBase* dialog = controlPointDialogOf(handler.form().window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->objectName(), QStringLiteral("207"));
    auto* x = controlPointChild<Qx3DViewInputEdit>(dialog, 1170);
    auto* apply = controlPointChild<QPushButton>(dialog, 1333);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(apply, nullptr);
    EXPECT_TRUE(x->isEnabled());
    EXPECT_TRUE(controlPointChild<QPushButton>(dialog, 1731)->isEnabled());

    x->setText(QStringLiteral("1"));
    QTest::mouseClick(apply, Qt::LeftButton);
    expectControlPointNear(positionsOf(figure)[0], {2, 2, 3});
    // The second click repeats the typed step of 1 and takes x from 2 to 3, with no new input in
    // between.
    QTest::mouseClick(apply, Qt::LeftButton);
    expectControlPointNear(positionsOf(figure)[0], {3, 2, 3});
    // The field now holds the whole displacement so far, 3 - 1 = 2, and neither the typed step nor
    // the coordinate.
    EXPECT_EQ(x->text().toDouble(), 2.0);
    EXPECT_TRUE(controlPointChild<QPushButton>(dialog, 1621)->isEnabled());

    // "座標表示" shows the reported point's coordinates. A check box takes a
    // mouse click only on its box and text, and where the middle of the
    // widget falls depends on the dialog's width and the font: the box is
    // clicked through the button itself.
    auto* showCoordinates = controlPointChild<QCheckBox>(dialog, 1488);
    ASSERT_NE(showCoordinates, nullptr);
    showCoordinates->click();
    EXPECT_TRUE(showCoordinates->isChecked());
    // The same edit switches from the displacement 2 to the point's own x, 3.
    EXPECT_EQ(x->text().toDouble(), 3.0);
    EXPECT_EQ(controlPointChild<QGroupBox>(dialog, 1487)->title(), QStringLiteral("座標"));

    // "選択解除" commits the move and disables the fields.
    QTest::mouseClick(controlPointChild<QPushButton>(dialog, 1705), Qt::LeftButton);
    EXPECT_TRUE(handler.selection().empty());
    EXPECT_FALSE(x->isEnabled());
    // Both applied moves together make a single undo step.
    EXPECT_EQ(document->undoHistory().count(), 1);
}

TEST_F(ControlPointDialogsTest, ExpandShowsTheDeformationPartAndTheScaleToolSwapsDialogs) {
    QxMoveControlPointsHandler& handler = startOnAll({{0, 0, 0}, {4, 2, 0}});
    QxOptionDialogBase* dialog = controlPointDialogOf(handler.form().window);
    ASSERT_NE(dialog, nullptr);
    auto* radius = controlPointChild<Qx3DViewInputEdit>(dialog, 1143);
    ASSERT_NE(radius, nullptr);
    // The starting state is read, not assumed, so the test holds whether the dialog opens compact
    // or expanded. It is copied because the click below changes the layout.
    const bool compact = handler.form().compact;
    EXPECT_EQ(radius->isVisibleTo(dialog), !compact);
    QTest::mouseClick(controlPointChild<QPushButton>(dialog, 1061), Qt::LeftButton);
    EXPECT_EQ(radius->isVisibleTo(dialog), compact);

    // The scale dialog already exists while the move tool is active; it is merely hidden, and
    // switching tools swaps which of the two is visible.
    QxOptionDialogBase* scaleDialog = controlPointDialogOf(handler.scaleForm().window);
    ASSERT_NE(scaleDialog, nullptr);
    EXPECT_FALSE(scaleDialog->isVisible());
    QTest::mouseClick(controlPointChild<QPushButton>(dialog, 1762), Qt::LeftButton);
    EXPECT_EQ(handler.mode(), QxMoveControlPointsHandler::scaleMode);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(scaleDialog->isVisible());
    EXPECT_EQ(scaleDialog->windowTitle(), QStringLiteral("制御点の拡大/縮小"));

    auto* factorX = controlPointChild<Qx3DViewInputEdit>(scaleDialog, 1020);
    factorX->setText(QStringLiteral("2"));
    QTest::mouseClick(controlPointChild<QPushButton>(scaleDialog, 1078), Qt::LeftButton);
    // The points scale about their midpoint, x = 2: the second one goes from 4 to 2 + (4 - 2) * 2
    // = 6. Its y and z stay as they were.
    expectControlPointNear(positionsOf(figure)[1], {6, 2, 0}, 1e-6);

    // Button 2 of the scale dialog returns to the move tool and does not end the operation.
    QTest::mouseClick(controlPointChild<QPushButton>(scaleDialog, 2), Qt::LeftButton);
    EXPECT_EQ(handler.mode(), QxMoveControlPointsHandler::moveMode);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(scaleDialog->isVisible());
    EXPECT_EQ(document->undoHistory().count(), 1);
}

TEST_F(ControlPointDialogsTest, LineToolPreviewsTypedPointsAndClosingTheDialogEndsTheOperation) {
    QxMoveControlPointsHandler& handler = startOnAll({{5, 3, 0}, {2, 0, 4}});
    QxOptionDialogBase* dialog = controlPointDialogOf(handler.form().window);
    QTest::mouseClick(controlPointChild<QPushButton>(dialog, 1730), Qt::LeftButton);
    QxOptionDialogBase* lineDialog = controlPointDialogOf(handler.lineForm().window);
    ASSERT_NE(lineDialog, nullptr);
    EXPECT_TRUE(lineDialog->isVisible());
    EXPECT_EQ(lineDialog->windowTitle(), QStringLiteral("Arrange control points on line"));
    // The first three edits take one point of the line and the last three the other, here (0, 0,
    // 0) and (10, 0, 0), so the line is the x axis.
    const int ids[6] = {1045, 1048, 1051, 1052, 1054, 1055};
    const char* values[6] = {"0", "0", "0", "10", "0", "0"};
    for (int k = 0; k < 6; ++k)
        controlPointChild<Qx3DViewInputEdit>(lineDialog, ids[k])->setText(QString::fromLatin1(values[k]));
    QTest::mouseClick(controlPointChild<QPushButton>(lineDialog, 1333), Qt::LeftButton);
    // Fatal on failure, because back() on an empty list is undefined.
    ASSERT_FALSE(views.temporaryFigures.empty());
    // The preview line reaches past the typed point: its end lies at 11, one beyond 10.
    EXPECT_NEAR(views.temporaryFigures.back().points[1].x, 11.0, 1e-6);
    QTest::mouseClick(controlPointChild<QPushButton>(lineDialog, 1), Qt::LeftButton);
    // The point (5, 3, 0) lands on the nearest point of the x axis: x is kept and y drops to 0.
    expectControlPointNear(positionsOf(figure)[0], {5, 0, 0}, 1e-6);
    EXPECT_FALSE(lineDialog->isVisible());

    // Rejecting the main dialog ends the whole operation, leaving no active handler and no undo
    // floor.
    dialog->reject();
    EXPECT_EQ(views.handler, nullptr);
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
}

} // namespace
