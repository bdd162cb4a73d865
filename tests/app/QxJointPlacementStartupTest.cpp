// The running program places a new joint through its placement operation:
// "新規グループ/関節" opens "関節の位置" (441) for a rotate joint, two clicks in
// the main view and OK commit it as one history entry; Cancel takes it out
// again. The inverse kinematics starts through the view manager's start call
// with "インバースキネマティクス" (443), and a drag of a joint's end marker
// picked by the real engine turns the chain in one history entry.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxSelectGroupDlg.h"
#include "view/QxDialogMessage.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxGroupJointForms.h"
#include "operations/QxInverseKinematicsForm.h"
#include "operations/QxInverseKinematicsHandler.h"
#include "operations/QxJointPlacement.h"
#include "operations/QxJointPlacementForms.h"
#include "operations/QxSetJointAxisHandler.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/group_startup_support.h"
#include "tests/document/wqz_test_support.h"
#include "tests/support/gui_focus.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Places joints and drags a chain with synthetic mouse events, then reads back the group node, the
// interaction mode, the undo history and the windows found by object name. A placement is an
// interaction mode whose window stays open while the test goes on, until OK, Cancel, Escape or the
// close box ends it. Tests that pick or click in the view call paintedMainView() first, so that
// the engine has drawn the current scene. Mouse positions are passed in device pixels and
// converted when the event is built.
QDialog* jointStartupShownDialog(const char* id) {
    // Visibility is part of the match, so a dialog that is closed but not yet deleted counts as
    // gone.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            if (dialog->objectName() == QLatin1String(id) && dialog->isVisible())
                return dialog;
    return nullptr;
}

// Qt events use logical pixels, so the position is divided by the device ratio: at ratio 2, (300,
// 200) becomes (150, 100). The buttons follow Qt's own convention: a press names the left button
// and holds it, a move names none but still holds it, and a release names it with nothing held. A
// move sent here is therefore always part of a drag.
void jointStartupMouse(Qx3DView& view, QEvent::Type type, double x, double y) {
    const double ratio = view.devicePixelRatioF();
    const QPointF local(x / ratio, y / ratio);
    const QPointF global = view.mapToGlobal(local);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void jointStartupClick(Qx3DView& view, double x, double y) {
    jointStartupMouse(view, QEvent::MouseButtonPress, x, y);
    jointStartupMouse(view, QEvent::MouseButtonRelease, x, y);
}

class JointOperationsStartupTest : public GroupStartupTest<QxAddGroupForm> {
protected:
    // "新規グループ/関節" with the joint kind of the combo's index chosen in
    // the add dialog (1: rotate, 4: move path, 5: free move/rotate).
    void addJoint(QxSelectGroupDlg& list, int kindIndex) {
        // The callback has to be waiting before the click at the end opens the add dialog.
        dialogTest::whenShown([kindIndex](QWidget* dialog) {
            dialogTest::child<QRadioButton>(*dialog, 1777)->click();
            auto* kinds = dialogTest::child<QComboBox>(*dialog, 1778);
            kinds->setCurrentIndex(kindIndex);
            // Setting the index from code does not emit activated, so the dialog is told of the
            // choice explicitly.
            emit kinds->activated(kindIndex);
            dialogTest::clickOk(*dialog);
        });
        QTest::mouseClick(list.button(1773), Qt::LeftButton);
    }
    void addRotateJoint(QxSelectGroupDlg& list) { addJoint(list, 1); }
    // Draws the main view until its engine has a picture of the scene.
    Qx3DView& paintedMainView() {
        // The wait ends when the engine has a context and the document no longer reports a changed
        // scene, so later picks meet the present figures. The extra event passes afterwards give
        // events queued meanwhile a chance to run.
        Qx3DView& view = *app.viewManager->getMainView();
        app.viewManager->redraw(true);
        EXPECT_TRUE(endToEnd::processEventsUntil([&] {
            return view.engine != nullptr && view.engine->hasContext() &&
                   !app.document->isSceneChanged();
        }));
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return view;
    }
    // Asks the view's own picking for the 3D point at a pixel, which spares the tests from
    // assuming a camera. The position is cut to whole pixels, so 160.2 is looked up at 160.
    Qx3DPoint pointUnder(Qx3DView& view, double x, double y) {
        Qx3DPoint p;
        Qx3DPoint normal;
        int figure = -1;
        int part = 0;
        EXPECT_TRUE(view.get3DPointByMouse(p, normal, figure, part, int(x), int(y)));
        return p;
    }
};

TEST_F(JointOperationsStartupTest, StartUpInstallsThePlacementOperationsAndTheirWindows) {
    // Checked before start() to show that the starter comes from this start-up and not from an
    // earlier test. After ExitInstance() the starter and the window makers must be empty again, so
    // they do not outlive the program object.
    EXPECT_FALSE(jointPlacementStarter());
    ASSERT_NE(start(), nullptr);
    EXPECT_TRUE(jointPlacementStarter());
    EXPECT_TRUE(optionWindowMaker<QxSetJointAxisForm>());
    EXPECT_TRUE(optionWindowMaker<QxSetFreeMoveRotateJointParamForm>());
    EXPECT_TRUE(optionWindowMaker<QxSetMovePathJointParamForm>());
    EXPECT_TRUE(optionWindowMaker<QxInverseKinematicsForm>());
    app.ExitInstance();
    EXPECT_FALSE(jointPlacementStarter());
    EXPECT_FALSE(optionWindowMaker<QxSetJointAxisForm>());
    EXPECT_FALSE(optionWindowMaker<QxInverseKinematicsForm>());
}

TEST_F(JointOperationsStartupTest, NewRotateJointIsPlacedByTwoClicksAndOk) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    addRotateJoint(*list);
    ASSERT_EQ(app.viewManager->currentInteractionMode(), QxSetJointAxisHandler::mode);
    ASSERT_EQ(app.document->getGroupList().size(), 1u);
    QxGroupNode* joint = app.document->getGroupList()[0];
    // The joint is already in the group list while it is being placed; the pending pointer marks
    // it as not yet committed.
    EXPECT_EQ(app.viewManager->pendingGroupNode, joint);
    QDialog* dialog = jointStartupShownDialog("441");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("関節の位置"));
    // Undo stays off during the placement, so the clicks leave no entries of their own. It must be
    // on again after OK, with exactly one entry.
    EXPECT_FALSE(app.document->undoHistory().isEnabled());

    Qx3DView& view = paintedMainView();
    const double w = view.clientWidth();
    const double h = view.clientHeight();
    // Both points are read before the first click, so the expected values do not depend on
    // anything the clicks change.
    const Qx3DPoint p = pointUnder(view, w * 0.2, h * 0.3);
    const Qx3DPoint q = pointUnder(view, w * 0.8, h * 0.3);
    jointStartupClick(view, w * 0.2, h * 0.3);
    jointStartupClick(view, w * 0.8, h * 0.3);
    // The joint sits halfway between the clicks, and its direction runs from there to the second
    // click without being normalised. Clicks at (0, 0, 0) and (4, 0, 0) would give position (2, 0,
    // 0) and direction (2, 0, 0).
    const Qx3DPoint middle = (p + q) * 0.5;
    EXPECT_NEAR(joint->position.x, middle.x, 1e-3);
    EXPECT_NEAR(joint->position.y, middle.y, 1e-3);
    EXPECT_NEAR(joint->position.z, middle.z, 1e-3);
    EXPECT_NEAR((joint->referenceDirection - (q - middle)).length(), 0.0, 1e-3);
    // The window shows the placed values.
    auto* x = dialog->findChild<QLineEdit*>(QStringLiteral("1045"));
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->text().toDouble(), middle.x, 1e-3);

    dialogTest::clickOk(*dialog);
    QApplication::processEvents();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_EQ(app.viewManager->pendingGroupNode, nullptr);
    EXPECT_EQ(lastEntry(), u"新規グループ/関節");
    EXPECT_EQ(app.document->undoHistory().count(), 1);
    EXPECT_TRUE(app.document->undoHistory().isEnabled());
    EXPECT_EQ(jointStartupShownDialog("441"), nullptr);
}

TEST_F(JointOperationsStartupTest, CancelInThePlacementWindowTakesTheJointBackOut) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    // Counted after start() and before the joint is added, so figures already in the document do
    // not disturb the comparison.
    const std::size_t figures = app.document->getFigureList().size();
    addRotateJoint(*list);
    QDialog* dialog = jointStartupShownDialog("441");
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialogTest::child<QPushButton>(*dialog, 2), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(app.document->getGroupList().empty());
    EXPECT_EQ(app.document->getFigureList().size(), figures);
    EXPECT_EQ(app.document->undoHistory().count(), 0);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
}

TEST_F(JointOperationsStartupTest, FreeMoveRotateWindowAppliesTypedValuesAndRefusesText) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    addJoint(*list, 5);
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 72);
    ASSERT_EQ(app.document->getGroupList().size(), 1u);
    QxGroupNode* joint = app.document->getGroupList()[0];
    // The combo index and the joint kind are different numbers: index 5 creates kind 6.
    EXPECT_EQ(joint->getKind(), 6);
    const Qx3DPoint before = joint->position;
    QDialog* dialog = jointStartupShownDialog("703");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("自由移動回転関節の位置"));
    dialogTest::child<QLineEdit>(*dialog, 2189)->setText(QStringLiteral("1.5"));
    dialogTest::child<QLineEdit>(*dialog, 2190)->setText(QStringLiteral("-2"));
    // Two fields hold valid numbers and the third does not. The position must then stay as it was,
    // so the values are applied together or not at all.
    dialogTest::child<QLineEdit>(*dialog, 2191)->setText(QStringLiteral("abc"));
    {
        // The catcher must exist before the click that raises the message, and its block ends
        // before the valid values are applied.
        dialogTest::MessageCatcher messages;
        QTest::mouseClick(dialogTest::child<QPushButton>(*dialog, 1333), Qt::LeftButton);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0], QStringLiteral("数値を入力してください。"));
    }
    EXPECT_NEAR((joint->position - before).length(), 0.0, 1e-12);
    dialogTest::child<QLineEdit>(*dialog, 2191)->setText(QStringLiteral("0.25"));
    QTest::mouseClick(dialogTest::child<QPushButton>(*dialog, 1333), Qt::LeftButton);
    // The typed values replace the position and are not added to it. Applying them does not end
    // the placement either, as the unchanged mode shows.
    EXPECT_NEAR((joint->position - Qx3DPoint(1.5, -2, 0.25)).length(), 0.0, 1e-6);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 72);
    // Escape is Cancel: the joint leaves the document again.
    QTest::keyClick(dialog, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(app.document->getGroupList().empty());
    // Even values that were applied leave no history entry once the placement is cancelled.
    EXPECT_EQ(app.document->undoHistory().count(), 0);
}

TEST_F(JointOperationsStartupTest, PathWindowWaitsForACurveAndItsCloseBoxEndsWithoutOne) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    addJoint(*list, 4);
    ASSERT_EQ(app.viewManager->currentInteractionMode(), 71);
    QDialog* dialog = jointStartupShownDialog("473");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("曲線の選択"));
    auto* ok = dialogTest::child<QPushButton>(*dialog, 1);
    ASSERT_NE(ok, nullptr);
    // OK is disabled as long as no curve has been chosen, so the close box is used here to leave,
    // and it has to clean up as Cancel does.
    EXPECT_FALSE(ok->isEnabled());
    dialog->close();
    QApplication::processEvents();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_TRUE(app.document->getGroupList().empty());
    EXPECT_EQ(app.document->undoHistory().count(), 0);
}

// The drag holds the pointer grab in an active main window, as a user's press
// makes it: the view takes a drag back when its window loses the activation
// (to the tool window shown just before, or another program's window), so the
// test activates the main window first, on a display of its own.
class InverseKinematicsDragExclusiveDisplayTest : public JointOperationsStartupTest {};

TEST_F(InverseKinematicsDragExclusiveDisplayTest, DragsAnEndMarkerPickedByTheEngine) {
    ASSERT_NE(start(), nullptr);
    auto* upper = new QxGroupNode(u"upper", 2);
    auto* lower = new QxGroupNode(u"lower", 2);
    // The link is set in both directions, since addChild() is followed by an explicit setParent().
    // The chain lies along the x axis: the upper joint at its default position, the lower one at x
    // = 1 and the point at x = 2.
    upper->addChild(lower);
    lower->setParent(upper);
    lower->position = {1, 0, 0};
    lower->updateTransforms();
    app.document->getGroupList().push_back(upper);
    // The child is listed in the document as well as under its parent.
    app.document->getGroupList().push_back(lower);
    auto* point = new QxPointFigure({2, 0, 0});
    app.document->addFigure(point);
    // As a member of the lower joint the point moves with the chain, which lets the test measure
    // the result on a figure.
    lower->addMember(point, true);

    startInverseKinematics(*app.viewManager);
    ASSERT_EQ(app.viewManager->currentInteractionMode(), QxInverseKinematicsHandler::mode);
    auto* handler =
        dynamic_cast<QxInverseKinematicsHandler*>(app.viewManager->currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    QDialog* dialog = jointStartupShownDialog("443");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("インバースキネマティクス"));

    Qx3DView& view = paintedMainView();
    ASSERT_TRUE(activateWindowForTest(view.window()));
    // The view fits its camera to the figures it has when it first draws,
    // which may be the point alone (a close view in which the drag's target
    // lies at the eye): frame the whole chain, and draw again for the pick.
    ASSERT_TRUE(view.engine->setViewRangeByBox(2.5, 1.5, 1.0, -0.5, -1.5, -1.0));
    paintedMainView();
    double ex = 0;
    double ey = 0;
    // The marker is projected only after the new framing has been drawn, because the earlier
    // camera would give other pixels.
    view.camera().worldToScreen(ikMarkerPosition(*lower, 1), ex, ey);
    double tx = 0;
    double ty = 0;
    // The target lies off the chain's line, at y = 1, so the marker cannot get there without a
    // joint turning.
    view.camera().worldToScreen(Qx3DPoint(1, 1, 0), tx, ty);
    jointStartupMouse(view, QEvent::MouseButtonPress, ex, ey);
    // The press alone must select the marker; without a selection the moves that follow would have
    // nothing to drag.
    ASSERT_NE(handler->selectedMarker(), nullptr);
    EXPECT_EQ(handler->selectedMarker()->node(), lower);
    EXPECT_EQ(handler->selectedMarker()->end(), 1);
    // Three equal steps from the marker to the target: from x = 100 to 160 the moves go to 120,
    // 140 and 160. The last one lands where the button is released.
    for (int k = 1; k <= 3; ++k)
        jointStartupMouse(view, QEvent::MouseMove, ex + (tx - ex) * k / 3, ey + (ty - ey) * k / 3);
    jointStartupMouse(view, QEvent::MouseButtonRelease, tx, ty);
    // The dragged marker belongs to the lower joint, yet the upper joint's value has to change, so
    // the drag is solved over the chain and not for one joint alone.
    EXPECT_NE(upper->values[0], 0.0);
    EXPECT_EQ(lastEntry(), u"インバースキネマティクス");
    Qx3DPoint moved = point->getPoint();
    EXPECT_GT((moved - Qx3DPoint(2, 0, 0)).length(), 0.1);

    // "関節を固定" hides the end markers.
    dialogTest::child<QCheckBox>(*dialog, 1783)->click();
    EXPECT_TRUE(handler->form().fixJoints);
    // Two markers remain for the two joints of the chain.
    EXPECT_EQ(handler->markers().size(), 2u);

    QTest::mouseClick(dialogTest::child<QPushButton>(*dialog, 1), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    // Checked before the undo below, which has to reach the entry made while the operation was
    // running.
    EXPECT_FALSE(app.document->undoHistory().isUndoFloorActive());
    ASSERT_TRUE(app.document->undoLastEdit());
    // One undo restores the joint and its member together. The joint value must be exactly zero
    // again, while the point is allowed a rounding error of 1e-9.
    EXPECT_EQ(upper->values[0], 0.0);
    moved = point->getPoint();
    EXPECT_NEAR((moved - Qx3DPoint(2, 0, 0)).length(), 0.0, 1e-9);
}

} // namespace
