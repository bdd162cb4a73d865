// The running program puts the animation editor into pane 7 and makes it the
// view manager's animation window; shown, it lists the document's groups and
// materials, adds animation data from its button, makes one history entry
// per slider step, and keeps its compact state in the settings file.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxSettingsSections.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxMultiSelectTreeCtrl.h"
#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxGroupNode.h"
#include "tests/app/main_frame_fixture.h"
#include "view/Qx3DViewManager.h"
#include "app/dialogs/QxFullAnimationPositionsDummyDlg.h"
#include "view/QxAnimationEditorIcons.h"
#include "app/dialogs/QxFullAnimationDlg.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>

namespace {

// Runs the animation editor inside a real main frame and drives it with clicks, typed text and
// slider actions, then compares the widgets, the editor's model and the document's undo history. A
// test first puts its nodes into the document, then calls createFrame, then fetches the editor
// through the view manager. The controls are found by object name, which is the control number as
// text. Calls to settle follow the steps whose effects reach the widgets later, so the checks read
// the state after the update.
class FullAnimationStartupTest : public MainFrameFixture {
protected:
    QxFullAnimationDlg* editorWindow() {
        // The cast gives null both when no animation window is registered and when it is of
        // another type, so the callers assert the result before using it.
        return dynamic_cast<QxFullAnimationDlg*>(frame->viewManager().toolWindows().animation);
    }
    static QImage fullAnimationIconImage(const QIcon& icon) {
        // Both sides of a comparison go through the same size and pixel format, so the images
        // differ only if the drawings do.
        return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // Looks at direct children only and returns the first whose text matches, or null. The tests
    // call it again after an edit or undo instead of keeping the old item, because a refresh of
    // the tree may replace its items.
    QTreeWidgetItem* fullAnimationChild(QTreeWidgetItem* parent, const QString& text) {
        for (int i = 0; i < parent->childCount(); ++i) {
            if (parent->child(i)->text(0) == text) {
                return parent->child(i);
            }
        }
        return nullptr;
    }
};

TEST_F(FullAnimationStartupTest, EditorLivesInPaneSevenAndAddsData) {
    // Kind 2 is the rotate joint, and it is put in the list before the frame is built, so the
    // editor meets it in an existing document.
    auto* joint = new QxGroupNode(u"腕", 2);
    document->getGroupList().push_back(joint);
    createFrame();
    QxFullAnimationDlg* editor = editorWindow();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(frame->pane(7)->widget(), editor);
    EXPECT_EQ(editor->model().getDocument(), document.get());

    // The menu command shows the pane; the hidden editor catches up with
    // the document.
    frame->updateCommandStates();
    QAction* show = frame->action(33664);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(show->isEnabled());
    show->trigger();
    // The pane was hidden until now, so the tree is read only after the pending updates have run.
    settle();
    EXPECT_TRUE(frame->isPaneVisible(7));
    ASSERT_TRUE(editor->isVisible());
    QTreeWidget* tree = editor->treeControl();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QString::fromUtf16(u"グループ/関節"));
    EXPECT_EQ(tree->topLevelItem(1)->text(0), QString::fromUtf16(u"材質"));
    QTreeWidgetItem* item = fullAnimationChild(tree->topLevelItem(0), QString::fromUtf16(u"腕"));
    ASSERT_NE(item, nullptr);

    // Select the joint as the user does, then "アニメーションデータの追加".
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    settle();
    // The click has to reach the model's selection, because the add button checked below works on
    // the selected items.
    ASSERT_EQ(editor->model().selectedItems.size(), 1u);
    auto* add = editor->findChild<QToolButton*>(QStringLiteral("1860"));
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());
    // Before any data exists the item carries the plain joint icon; this is the baseline for the
    // marked icon after the click.
    EXPECT_EQ(fullAnimationIconImage(item->icon(0)),
              fullAnimationIconImage(animationTreeIcon(animationTreeJointImage, false)));
    // The history is counted relative to this value, so the test does not depend on entries made
    // earlier.
    const int before = document->undoHistory().count();
    add->click();
    settle();
    EXPECT_TRUE(joint->isAnimated());
    EXPECT_EQ(document->undoHistory().count(), before + 1);
    // The animated mark over the joint's icon comes and goes with its curves.
    item = fullAnimationChild(tree->topLevelItem(0), QString::fromUtf16(u"腕"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(fullAnimationIconImage(item->icon(0)),
              fullAnimationIconImage(animationTreeIcon(animationTreeJointImage, true)));
    // Undo has to take the mark away again, which shows that the icon follows the document and not
    // just the button.
    ASSERT_TRUE(document->undoLastEdit());
    settle();
    item = fullAnimationChild(tree->topLevelItem(0), QString::fromUtf16(u"腕"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(fullAnimationIconImage(item->icon(0)),
              fullAnimationIconImage(animationTreeIcon(animationTreeJointImage, false)));
    // The redo brings the animation data back and restores the history position that the later
    // count of two entries builds on.
    ASSERT_TRUE(document->redoNextEdit());
    settle();

    // A page step of the slider is one history entry.
    auto* slider = editor->findChild<QSlider*>(QStringLiteral("1859"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), 100);
    // A page step goes through the slider's own action handling, as a click in its groove would.
    // With QSlider's default page step of 10, frame 1 becomes frame 11.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    settle();
    EXPECT_EQ(editor->model().currentFrame, 11);
    EXPECT_EQ(document->undoHistory().count(), before + 2);
    // The document holds a fraction, not a frame number. With 100 frames there are 99 intervals,
    // so frame 11 lies at (11 - 1) / 99 = 10 / 99.
    EXPECT_FLOAT_EQ(document->getAnimationPosition(), 10.0f / 99.0f);
}

TEST_F(FullAnimationStartupTest, CompactStateGoesThroughTheSettingsFile) {
    createFrame();
    QxFullAnimationDlg* editor = editorWindow();
    ASSERT_NE(editor, nullptr);
    // The editor starts expanded, so the first click on the toggle collapses it.
    EXPECT_TRUE(editor->model().expanded);
    auto* toggle = editor->findChild<QToolButton*>(QStringLiteral("1061"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    EXPECT_FALSE(editor->model().expanded);

    const std::string path = root.file("settings.xml");
    ASSERT_TRUE(app->writeSettingsXml(path));
    // The model is set back to expanded after the file is written. Without this the last check
    // would pass even if reading the file changed nothing.
    editor->model().setExpanded(true, false);
    ASSERT_TRUE(app->readSettingsXml(path));
    EXPECT_FALSE(editor->model().expanded);
}

// Follows one rotate joint through the editor: its place in the tree, a typed pose, a slider drag,
// and collapsing to the bar and back.
TEST_F(FullAnimationStartupTest, TreeEditsSliderDragAndCompactBar) {
    auto* rotate = new QxGroupNode(u"zz", 2);
    auto* parent = new QxGroupNode(u"aa", 0);
    auto* child = new QxGroupNode(u"mm", 1);
    // The nodes go in as zz, aa, mm, so an editor that kept the list's order would fail the
    // sorting checks below.
    for (QxGroupNode* node : {rotate, parent, child}) {
        document->getGroupList().push_back(node);
    }
    // The link is set on both sides: the parent gets its child and the child its parent. All three
    // nodes stay in the document's flat list, yet the tree must show mm only beneath aa, which
    // leaves two top entries.
    parent->addChild(child);
    child->setParent(parent);
    createFrame();
    QxFullAnimationDlg* editor = editorWindow();
    ASSERT_NE(editor, nullptr);
    frame->pane(7)->setVisible(true);
    settle();
    QTreeWidget* tree = editor->treeControl();
    QTreeWidgetItem* groups = tree->topLevelItem(0);
    ASSERT_EQ(groups->childCount(), 2);
    // Sorted by name; the child under its parent.
    EXPECT_EQ(groups->child(0)->text(0), QStringLiteral("aa"));
    EXPECT_EQ(groups->child(1)->text(0), QStringLiteral("zz"));
    ASSERT_EQ(groups->child(0)->childCount(), 1);
    EXPECT_EQ(groups->child(0)->child(0)->text(0), QStringLiteral("mm"));

    // One rotate joint: the a column in degrees, the b and c columns hidden.
    QTreeWidgetItem* item = groups->child(1);
    tree->scrollToItem(item);
    // The click position is relative to the viewport, and visualItemRect uses the same
    // coordinates.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    settle();
    auto* value = editor->findChild<Qx3DViewInputEdit*>(QStringLiteral("1889"));
    auto* valueB = editor->findChild<Qx3DViewInputEdit*>(QStringLiteral("1892"));
    auto* rangeMax = editor->findChild<Qx3DViewInputEdit*>(QStringLiteral("1886"));
    ASSERT_NE(value, nullptr);
    ASSERT_NE(valueB, nullptr);
    ASSERT_NE(rangeMax, nullptr);
    EXPECT_TRUE(value->isVisible());
    EXPECT_FALSE(valueB->isVisible());
    EXPECT_EQ(rangeMax->text(), QStringLiteral("180"));

    // A typed value poses the joint as one history entry.
    const int before = document->undoHistory().count();
    value->setText(QStringLiteral("90"));
    // Setting the text from code does not emit editingFinished, so the signal that commits the
    // value is sent by hand.
    emit value->editingFinished();
    settle();
    // The field shows degrees and the node stores radians: 90 * pi / 180 = 1.5708.
    EXPECT_NEAR(rotate->values[0], 1.5707963267948966, 1e-6);
    EXPECT_EQ(document->undoHistory().count(), before + 1);

    // A drag of the slider over several frames is one history entry.
    auto* slider = editor->findChild<QSlider*>(QStringLiteral("1859"));
    ASSERT_NE(slider, nullptr);
    // While the slider is held down, its moves belong to one drag. The release further below ends
    // it, and only then is the history counted.
    slider->setSliderDown(true);
    // Settling after each position lets every frame be applied separately; three applied frames
    // must still add a single entry.
    for (int frameNumber : {5, 20, 40}) {
        slider->setSliderPosition(frameNumber);
        settle();
    }
    slider->setSliderDown(false);
    settle();
    EXPECT_EQ(editor->model().currentFrame, 40);
    // One entry comes from the typed value and one from the drag.
    EXPECT_EQ(document->undoHistory().count(), before + 2);
    auto* frameText = editor->findChild<QLabel*>(QStringLiteral("1850"));
    ASSERT_NE(frameText, nullptr);
    EXPECT_EQ(frameText->text(), QStringLiteral("40"));

    // Collapsed, only the bar is left; expanded, the editor comes back.
    auto* toggle = editor->findChild<QToolButton*>(QStringLiteral("1061"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    settle();
    EXPECT_FALSE(tree->isVisible());
    EXPECT_TRUE(slider->isVisible());
    toggle->click();
    settle();
    EXPECT_TRUE(tree->isVisible());
}

// Collapsing must shrink the pane, and expanding must restore exactly the height it had before.
TEST_F(FullAnimationStartupTest, CollapseAndExpandGiveBackTheEditorsHeight) {
    createFrame();
    QxFullAnimationDlg* editor = editorWindow();
    ASSERT_NE(editor, nullptr);
    frame->pane(7)->setVisible(true);
    settle();
    // Only a floating pane can take its own height; in a docked one the main window's layout would
    // decide it.
    ASSERT_TRUE(frame->pane(7)->isFloating());
    frame->viewManager().placeFramePane(7, 600, 420);
    settle();
    const int fullHeight = editor->height();
    // The pane is asked for 420 pixels of height, and the editor must get at least 400 of them.
    // This leaves clear room for the collapse to show.
    ASSERT_GE(fullHeight, 400);

    auto* toggle = editor->findChild<QToolButton*>(QStringLiteral("1061"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    settle();
    EXPECT_LT(editor->height(), fullHeight);
    EXPECT_FALSE(editor->treeControl()->isVisible());
    toggle->click();
    settle();
    EXPECT_EQ(editor->height(), fullHeight);
}

TEST_F(FullAnimationStartupTest, ButtonsShowTheirOwnIcons) {
    createFrame();
    QxFullAnimationDlg* editor = editorWindow();
    ASSERT_NE(editor, nullptr);
    // Each pair holds a button's control number and the number of the icon it must show.
    const std::array<std::pair<int, int>, 13> buttons{{
        {1872, 480}, {1858, 481}, {1873, 482}, {1860, 483}, {1863, 484},
        {1884, 485}, {1870, 486}, {1867, 487}, {1868, 488}, {1871, 489},
        {1864, 713}, {1865, 714}, {1773, 717},
    }};
    // The set keeps each picture as its raw pixel bytes and drops duplicates, so two buttons with
    // the same drawing would leave fewer than 13 entries. A 32-bit format has no padding at the
    // end of a row, so the bytes hold pixels only.
    std::set<QByteArray> pictures;
    for (const auto& [control, icon] : buttons) {
        SCOPED_TRACE(control);
        auto* button = editor->findChild<QToolButton*>(QString::number(control));
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        const QImage shown = fullAnimationIconImage(button->icon());
        EXPECT_EQ(shown, fullAnimationIconImage(animationEditorButtonIcon(icon)));
        pictures.insert(QByteArray(reinterpret_cast<const char*>(shown.constBits()),
                                   static_cast<int>(shown.sizeInBytes())));
    }
    // Thirteen drawings, no two alike.
    EXPECT_EQ(pictures.size(), buttons.size());
    // The tree's images: seven, each distinct from its marked form.
    for (int image = animationTreeGroupImage; image <= animationTreeEffectImage; ++image) {
        // Names the image number in a failure message, since the checks in the loop look the same
        // for each image.
        SCOPED_TRACE(image);
        const QImage plain = fullAnimationIconImage(animationTreeIcon(image, false));
        const QImage marked = fullAnimationIconImage(animationTreeIcon(image, true));
        ASSERT_FALSE(plain.isNull());
        EXPECT_NE(plain, marked);
    }
}

// Compares the collapsed bar with the rectangles of a hidden template dialog, at two widths.
TEST_F(FullAnimationStartupTest, CompactBarSitsOnTheRectanglesOfItsTemplate) {
    createFrame();
    QxFullAnimationDlg* editor = editorWindow();
    ASSERT_NE(editor, nullptr);
    frame->pane(7)->setVisible(true);
    settle();
    // This dialog is never shown; it only supplies the rectangles against which the live controls
    // are measured.
    auto* positions = editor->findChild<QxFullAnimationPositionsDummyDlg*>(QStringLiteral("479"));
    ASSERT_NE(positions, nullptr);
    EXPECT_FALSE(positions->isVisible());
    // The frame covers the template's client area; its controls are in a
    // row from left to right.
    EXPECT_EQ(positions->controlRect(1787), positions->rect());
    // The order counts twice: it is the expected order from left to right, and each index pairs
    // with the same index in the controls list below.
    const std::array<int, 5> places{1880, 1878, 1876, 1877, 1875};
    for (std::size_t i = 0; i + 1 < places.size(); ++i) {
        EXPECT_LT(positions->controlRect(places[i]).right(),
                  positions->controlRect(places[i + 1]).left());
    }

    // Collapsed at two widths: the text keeps its place, the slider
    // stretches, the buttons keep their distance to the right edge.
    const std::array<int, 5> controls{1850, 1859, 1861, 1418, 1061};
    auto* toggle = editor->findChild<QToolButton*>(QStringLiteral("1061"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    settle();
    ASSERT_FALSE(editor->model().expanded);
    // Both widths exceed the template's, so the extra space is positive, and two values tell real
    // stretching from a fixed offset.
    for (int width : {positions->width() + 40, positions->width() + 160}) {
        SCOPED_TRACE(width);
        frame->viewManager().placeFramePane(7, width, 120);
        settle();
        // The extra width is measured on the editor itself, because the pane may keep some of the
        // requested width for its frame.
        const int grown = editor->width() - positions->width();
        ASSERT_GE(grown, 0);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            SCOPED_TRACE(controls[i]);
            auto* control = editor->findChild<QWidget*>(QString::number(controls[i]));
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(control->isVisible());
            // Starts from the template's rectangle and adjusts it by the control's role. With 40
            // extra pixels the slider 1859 becomes 40 wider, the buttons 1861, 1418 and 1061 move
            // 40 to the right, and the text 1850 stays put, so the gaps between them are
            // unchanged.
            QRect expected = positions->controlRect(places[i]);
            if (controls[i] == 1859) {
                expected.setWidth(expected.width() + grown);
            } else if (controls[i] != 1850) {
                expected.translate(grown, 0);
            }
            EXPECT_EQ(control->geometry(), expected);
        }
    }
    EXPECT_FALSE(editor->treeControl()->isVisible());

    // Expanded, the bar goes back under the full editor.
    toggle->click();
    settle();
    EXPECT_TRUE(editor->treeControl()->isVisible());
    auto* slider = editor->findChild<QWidget*>(QStringLiteral("1859"));
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(slider->isVisible());
    // Only the order is checked here: the slider's top edge must lie below the tree's.
    EXPECT_GT(slider->geometry().top(), editor->treeControl()->geometry().top());
}

} // namespace
