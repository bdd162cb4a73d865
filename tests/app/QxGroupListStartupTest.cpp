// The running program puts the group/joint list into pane 3; its buttons, its
// add, detail and properties dialogs, its right click and reparenting by
// dragging run on the real main window with synthetic events, and "属性..."
// (33227) runs from the main window.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/QxMultiSelectTreeCtrl.h"
#include "app/dialogs/QxSelectGroupDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxFormDialog.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigureDialogs.h"
#include "operations/QxGroupJointForms.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/group_startup_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Drives the group and joint list in the running main window and checks the results in the
// document, in its undo history and in the tree. The fixture adds nodes and figures directly to
// the document, and refresh then brings them into the list. Mouse input is sent as single events
// to the tree's viewport, so a drag can be examined between press and release. Dialog checks are
// registered through whenShown before the action that opens the dialog, because that action
// returns only when the dialog has closed.
void groupListSendMouse(QWidget* target, QEvent::Type type, const QPoint& at,
                        Qt::MouseButton button, Qt::MouseButtons buttons) {
    // The button argument is the one that changed, and buttons is the set held after the event. A
    // press passes left and left, a release left and none, a move none and left.
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the list has handled the event when this returns.
    QApplication::sendEvent(target, &event);
}

// Clicks a check box on its box: the box is only a part of the stretched
// widget, and a click beside its text does not toggle it.
void groupListClickBox(QCheckBox* box) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(box, nullptr);
    QStyleOptionButton option;
    option.initFrom(box);
    // The style decides where the indicator lies, so its rectangle is asked for instead of
    // assuming a fixed offset.
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

class GroupListStartupTest : public GroupStartupTest<QxAddGroupForm> {
protected:
    QxModelFigure* addMember(QxGroupNode* node, const Qx3DPoint& p) {
        auto* figure = new QxPointFigure(p);
        // The figure joins the document first and the node second, so the node refers to a figure
        // the document already has.
        app.document->addFigure(figure);
        node->addMember(figure, true);
        return figure;
    }
    // The document's changes reach the list as at a view's paint.
    void refresh() { app.viewManager->refreshGroupAndAnimationWindows(); }
    QPoint centreOf(QxSelectGroupDlg& list, const QxGroupNode* node) {
        QTreeWidgetItem* item = list.itemOf(node);
        // An ASSERT macro cannot be used in a function that returns a value. A missing item is
        // therefore reported here and an empty point returned, which keeps the null item from
        // being used.
        EXPECT_NE(item, nullptr);
        return item == nullptr ? QPoint() : list.tree()->visualItemRect(item).center();
    }
    void click(QxSelectGroupDlg& list, const QPoint& at, Qt::MouseButton button) {
        // The events go to the viewport, not to the tree, because the item rectangles are in
        // viewport coordinates.
        QWidget* viewport = list.tree()->viewport();
        groupListSendMouse(viewport, QEvent::MouseButtonPress, at, button, button);
        groupListSendMouse(viewport, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
};

TEST_F(GroupListStartupTest,
       PaneThreeHoldsTheListWiredToTheViewManagerAndStartUpInstallsItsDialogs) {
    // Checked before start, so the later check shows that start-up itself installs the dialog.
    EXPECT_EQ(installedFormDialog<QxAddGroupForm>(), nullptr);
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(app.viewManager->toolWindows().groupList, list);
    EXPECT_NE(installedFormDialog<QxAddGroupForm>(), nullptr);
    EXPECT_NE(getGroupPropertyDialog(), nullptr);
    ASSERT_EQ(list->tree()->topLevelItemCount(), 1);
    EXPECT_EQ(list->tree()->topLevelItem(0)->text(0), QStringLiteral("グループ/関節"));
    EXPECT_EQ(list->tree()->topLevelItem(0)->childCount(), 0);
    // With nothing selected, only the button for a new group is enabled.
    for (const int id : QxSelectGroupDlg::buttonIds)
        EXPECT_EQ(list->button(id)->isEnabled(), id == 1773) << id;
    EXPECT_EQ(list->button(1773)->toolTip(), QStringLiteral("新規グループ/関節"));
    EXPECT_EQ(list->minimumSize(), list->initialSize());
    // Called inside the test so that the removal of the installed dialogs can be checked
    // afterwards.
    app.ExitInstance();
    EXPECT_EQ(installedFormDialog<QxAddGroupForm>(), nullptr);
    EXPECT_EQ(getGroupPropertyDialog(), nullptr);
}

TEST_F(GroupListStartupTest, NewGroupButtonMakesAGroupThroughTheAddDialog) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    // Set inside the callback; without it the test could not tell a dialog with correct contents
    // from one that never opened.
    bool checked = false;
    dialogTest::whenShown([&checked](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("438"));
        EXPECT_EQ(dialogTest::child<QLineEdit>(*dialog, 1098)->text(), QStringLiteral("グループ1"));
        EXPECT_TRUE(dialogTest::child<QRadioButton>(*dialog, 1747)->isChecked());
        EXPECT_FALSE(dialogTest::child<QComboBox>(*dialog, 1778)->isEnabled());
        EXPECT_FALSE(dialogTest::child<QPushButton>(*dialog, 1791)->isEnabled());
        checked = true;
        dialogTest::clickOk(*dialog);
    });
    QTest::mouseClick(list->button(1773), Qt::LeftButton);
    EXPECT_TRUE(checked);
    ASSERT_EQ(app.document->getGroupList().size(), 1u);
    EXPECT_EQ(app.document->getGroupList()[0]->name, u"グループ1");
    EXPECT_EQ(lastEntry(), u"新規グループ/関節");
    // The new node is in the document already, but the list gets its item only at a refresh.
    refresh();
    EXPECT_NE(list->itemOf(app.document->getGroupList()[0]), nullptr);
}

// Covers two dialogs, one opened from the other, and the conversion of the typed range from
// degrees to radians.
TEST_F(GroupListStartupTest, RotateJointRangeTypedInTheDetailDialogIsStoredInRadians) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    dialogTest::whenShown([](QWidget* dialog) {
        // The kind box is disabled while the group button is checked, so the joint button must be
        // chosen first.
        QTest::mouseClick(dialogTest::child<QRadioButton>(*dialog, 1777), Qt::LeftButton);
        auto* kinds = dialogTest::child<QComboBox>(*dialog, 1778);
        EXPECT_TRUE(kinds->isEnabled());
        kinds->setCurrentIndex(1);
        // Changing the index from code does not emit activated, which Qt sends only for a user's
        // choice, so the test emits it.
        emit kinds->activated(1);
        // Registered before the detail button is clicked, as the second dialog opens inside that
        // click while the first is still open.
        dialogTest::whenShown([](QWidget* detail) {
            EXPECT_EQ(detail->objectName(), QStringLiteral("444"));
            auto* range = dialogTest::child<QCheckBox>(*detail, 1792);
            auto* lower = dialogTest::child<QLineEdit>(*detail, 1793);
            auto* upper = dialogTest::child<QLineEdit>(*detail, 1794);
            EXPECT_FALSE(range->isChecked());
            EXPECT_FALSE(lower->isEnabled());
            EXPECT_EQ(lower->text(), QStringLiteral("-180"));
            EXPECT_EQ(upper->text(), QStringLiteral("180"));
            groupListClickBox(range);
            EXPECT_TRUE(lower->isEnabled());
            // The limits are typed in reverse, 90 as lower and -30 as upper, to show that they are
            // stored in order.
            lower->setText(QStringLiteral("90"));
            upper->setText(QStringLiteral("-30"));
            dialogTest::clickOk(*detail);
        });
        QTest::mouseClick(dialogTest::child<QPushButton>(*dialog, 1791), Qt::LeftButton);
        dialogTest::clickOk(*dialog);
    });
    QTest::mouseClick(list->button(1773), Qt::LeftButton);
    ASSERT_EQ(app.document->getGroupList().size(), 1u);
    QxGroupNode* joint = app.document->getGroupList()[0];
    EXPECT_EQ(joint->getKind(), 2);
    EXPECT_TRUE(joint->limitsEnabled);
    double low = 0, high = 0;
    ASSERT_TRUE(joint->getJointParameterLimits(0, low, high));
    // The smaller value ends up as the low limit: -30 degrees is about -0.5236 radians, and 90
    // degrees is about 1.5708.
    EXPECT_NEAR(low, -30.0 * 3.14159265358979 / 180.0, 1e-6);
    EXPECT_NEAR(high, 90.0 * 3.14159265358979 / 180.0, 1e-6);
    ASSERT_NE(joint->jointFigure, nullptr);
}

TEST_F(GroupListStartupTest, AttributesCommandRunsFromTheMainWindowAndRefusesAnEmptyName) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    // The joint hangs below top and gets 2 figures while top gets 3. The dialog must therefore
    // report 2 own figures, 3 in ancestors and 0 descendants.
    QxGroupNode* top = addNode(u"top", 0);
    QxGroupNode* joint = addNode(u"joint", 2, top);
    for (int i = 0; i < 3; ++i)
        addMember(top, {double(i), 0, 0});
    for (int i = 0; i < 2; ++i)
        addMember(joint, {0, double(i), 0});
    refresh();
    // The command gets no node as an argument; it works on the document's current one.
    app.document->setCurrentGroupNode(joint);
    // Declared before the callbacks that hold it by reference, and it lives until the command has
    // returned.
    dialogTest::MessageCatcher messages;
    dialogTest::whenShown([&messages](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("393"));
        EXPECT_EQ(dialogTest::child<QLineEdit>(*dialog, 1919)->text(), QStringLiteral("回転関節"));
        EXPECT_EQ(dialogTest::child<QPlainTextEdit>(*dialog, 1086)->toPlainText(),
                  QStringLiteral("図形の数：2\n先祖に属する図形の数：3\n子孫の数：0\n"
                                 "子孫に属する図形の数：0"));
        auto* name = dialogTest::child<QLineEdit>(*dialog, 1098);
        // An empty name must bring up the message and leave the dialog open, so that the same
        // dialog can be used again below.
        name->clear();
        dialogTest::clickOk(*dialog);
        // Failures below never return early: the dialogs must close.
        EXPECT_EQ(messages.messages,
                  std::vector<QString>{QStringLiteral("グループ/関節の名前を入力して下さい。")});
        EXPECT_TRUE(dialog->isVisible());
        // The detail dialog refuses a bone change of a joint with members.
        dialogTest::whenShown([&messages](QWidget* detail) {
            auto* bone = dialogTest::child<QCheckBox>(*detail, 1799);
            groupListClickBox(bone);
            EXPECT_FALSE(bone->isChecked());
            // The first message came from the empty name, so the refused bone change makes it two.
            EXPECT_EQ(messages.messages.size(), 2u);
            EXPECT_EQ(messages.messages.back(),
                      QStringLiteral("属している図形がある関節のボーン状態は変更できません。"));
            detail->close();
        });
        QTest::mouseClick(dialogTest::child<QPushButton>(*dialog, 1791), Qt::LeftButton);
        // The second attempt with a valid name is accepted, closes the dialog and lets OnCommand
        // return.
        name->setText(QStringLiteral("renamed"));
        dialogTest::clickOk(*dialog);
    });
    ASSERT_TRUE(app.mainFrame->OnCommand(33227));
    EXPECT_EQ(joint->name, u"renamed");
    EXPECT_EQ(lastEntry(), u"グループ/関節の属性変更");
    EXPECT_EQ(list->getSelectedNodes(), std::vector<QxGroupNode*>{joint});
}

TEST_F(GroupListStartupTest, RightClickOnTheRootDoesNothingAndOnAGroupOpensItsAttributesAtOnce) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    QxGroupNode* group = addNode(u"group", 0);
    refresh();
    const QPoint root = list->tree()->visualItemRect(list->tree()->topLevelItem(0)).center();
    // The root stands for no node, so a right click on it must neither set a current node nor
    // build a menu.
    click(*list, root, Qt::RightButton);
    EXPECT_EQ(app.document->currentGroupNode(), nullptr);
    EXPECT_EQ(list->jointMenu(), nullptr);

    bool opened = false;
    dialogTest::whenShown([&opened](QWidget* dialog) {
        opened = dialog->objectName() == QStringLiteral("393");
        // Closing without OK must leave the document alone, which the empty history at the end
        // confirms.
        dialog->close();
    });
    click(*list, centreOf(*list, group), Qt::RightButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(list->jointMenu(), nullptr);
    EXPECT_EQ(app.document->undoHistory().count(), 0);
}

TEST_F(GroupListStartupTest, ClickedSelectionEnablesTheButtonsAndHideActsOnTheMembers) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    QxGroupNode* group = addNode(u"group", 0);
    QxModelFigure* member = addMember(group, {1, 1, 1});
    refresh();
    // A real click makes the selection, so the path from the mouse to the button states is tested
    // too.
    click(*list, centreOf(*list, group), Qt::LeftButton);
    for (const int id : QxSelectGroupDlg::buttonIds)
        EXPECT_TRUE(list->button(id)->isEnabled()) << id;
    QTest::mouseClick(list->button(1346), Qt::LeftButton);
    // Hiding acts on the figures in the group, so the member is checked and not the node.
    EXPECT_FALSE(member->isVisible());
    EXPECT_EQ(lastEntry(), u"図形の表示/非表示");
    QTest::mouseClick(list->button(1561), Qt::LeftButton);
    EXPECT_TRUE(group->selectionLocked);
    EXPECT_EQ(lastEntry(), u"関節の固定");
}

TEST_F(GroupListStartupTest, DraggingAnItemOntoAnotherMakesItsNodeAChild) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    QxGroupNode* moved = addNode(u"a moved", 0);
    QxGroupNode* target = addNode(u"b target", 0);
    refresh();
    QWidget* viewport = list->tree()->viewport();
    // Both points are taken before the press, while the rows are still where refresh placed them.
    const QPoint from = centreOf(*list, moved);
    const QPoint to = centreOf(*list, target);
    groupListSendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A small move of 3 pixels comes first, as in a real drag, before the jump to the target.
    groupListSendMouse(viewport, QEvent::MouseMove, from + QPoint(0, 3), Qt::NoButton,
                       Qt::LeftButton);
    groupListSendMouse(viewport, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    // These checks need the button still held; the release below ends the drag and removes the
    // picture.
    EXPECT_TRUE(list->isDragging());
    EXPECT_EQ(list->dropTargetItem(), list->itemOf(target));
    EXPECT_EQ(viewport->cursor().shape(), Qt::DragMoveCursor);
    auto* picture = viewport->findChild<QLabel*>(QStringLiteral("dragPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    groupListSendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(list->isDragging());
    // The release changes the node's parent in the document, and the tree must show the same
    // nesting without a call to refresh.
    EXPECT_EQ(moved->getParent(), target);
    EXPECT_EQ(lastEntry(), u"グループ/関節の親の変更");
    EXPECT_EQ(list->itemOf(moved)->parent(), list->itemOf(target));
    // No events are processed after the release, so the picture must leave the viewport during the
    // release itself.
    EXPECT_EQ(viewport->findChild<QLabel*>(QStringLiteral("dragPicture")), nullptr);
}

// The joint menu pops up (a popup takes the pointer and the keyboard).
class GroupListMenuExclusiveDisplayTest : public GroupListStartupTest {};

TEST_F(GroupListMenuExclusiveDisplayTest, RightClickOnAJointOffersTheMenuWhoseChoicesArePosted) {
    QxSelectGroupDlg* list = start();
    ASSERT_NE(list, nullptr);
    QxGroupNode* joint = addNode(u"joint", 2);
    refresh();
    // The command is registered with an action that only records its number, so the test sees
    // whether and how often the menu choice arrives.
    std::vector<int> posted;
    app.mainFrame->commands().add({33224, u"関節の移動", u"", u"", "",
                                   [&posted] { posted.push_back(33224); },
                                   [] {
                                       return QxCommandState{true, false};
                                   }});
    click(*list, centreOf(*list, joint), Qt::RightButton);
    EXPECT_EQ(app.document->currentGroupNode(), joint);
    QMenu* menu = list->jointMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), QStringLiteral("440"));
    QStringList texts;
    // Separators are written as a dash, so a single comparison covers the texts, their order and
    // the grouping.
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{"関節の移動", "-", "姿勢の初期化", "-", "姿勢の保存...",
                                  "姿勢の読み込み...", "-", "属性..."}));
    menu->actions().front()->trigger();
    menu->close();
    // The choice is posted, not run directly, so the event loop must turn before it arrives. The
    // loop stops at the first arrival and gives up after five rounds, so a lost command fails the
    // check instead of hanging the test.
    for (int i = 0; i < 5 && posted.empty(); ++i)
        QApplication::processEvents();
    EXPECT_EQ(posted, std::vector<int>{33224});
}

} // namespace
