// The animation a new user makes in the running program survives the File
// menu: a rotate joint added and placed from the editor (its tree shows it
// as soon as the placement window's OK is pressed), a straight curve 0 → 180
// from "アニメーションデータの追加", 20 frames of 0.25 s from "設定...", saved
// with "名前をつけて保存"; a second run of the program opens the file with
// "開く" and finds the curve, the frame count and the interval, the editor's
// slider and the joint's item marked as animated.

#include "animation/QxAnimationCurveShapeForm.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "exchange/QxFileMenuCommands.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxBSplineCurve.h"
#include "operations/QxGroupJointForms.h"
#include "tests/app/animation_startup_support.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxAnimationEditorIcons.h"
#include "app/dialogs/QxFullAnimationDlg.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

// The item `id` of the File menu, reached as a user reaches it.
QAction* animReopenFileMenuItem(CMainFrame& frame, int id) {
    return menuWalk::itemAlong(frame, {QStringLiteral("ファイル(&F)")}, id);
}

class AnimationSaveReopenStartupTest : public animStartup::Fixture {};

TEST_F(AnimationSaveReopenStartupTest, CurveFrameCountAndIntervalComeBackInASecondRun) {
    // Only this path and the curve points below pass from the first run to the second; whatever
    // else the second run finds has to come from the program's own files and start-up.
    const std::string saved = folder.file("animated.kme");
    std::vector<std::pair<double, double>> curve;
    {
        // The run belongs to this block, so the first program is gone before the second one
        // starts.
        animStartup::ProgramRun run;
        ASSERT_TRUE(run.start());
        CMy3DViewApp& app = run.app;
        FakeDocumentPrompts& prompts = run.prompts;
        CMy3DViewDoc& document = *app.document;
        auto* editor = dynamic_cast<QxFullAnimationDlg*>(app.viewManager->toolWindows().animation);
        ASSERT_NE(editor, nullptr);
        QAction* showPane = app.mainFrame->action(33664);
        ASSERT_NE(showPane, nullptr);
        // trigger() does nothing on a disabled action, so the command states are brought up to
        // date first. The same is done before saving and opening.
        app.mainFrame->updateCommandStates();
        showPane->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(editor->isVisible());
        QTreeWidget& tree = *editor->treeControl();

        // "新規グループ/関節": a rotate joint; the placement window's OK.
        animStartup::whenAddDialogShownChooseRotateJoint();
        // The add dialog is answered during this click by the choice set just above, while the
        // placement window is left open for the test to find.
        dialogTest::child<QToolButton>(editor, "1773")->click();
        QApplication::processEvents();
        QDialog* placement = animStartup::shownDialog("441");
        ASSERT_NE(placement, nullptr);
        // The joint is left out of the tree while it is being placed.
        EXPECT_EQ(animStartup::onlyJointItem(tree), nullptr);
        // No events are processed between this OK and the look at the tree. Adding a processEvents
        // here would hide a tree that is filled only by a later repaint.
        dialogTest::clickOk(*placement);
        ASSERT_EQ(document.getGroupList().size(), 1u);
        QxGroupNode* joint = document.getGroupList()[0];
        ASSERT_EQ(joint->getKind(), 2);
        // In the tree at once, without waiting for any later repaint.
        QTreeWidgetItem* item = animStartup::onlyJointItem(tree);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(0), QString::fromStdU16String(joint->name));
        // QIcon has no comparison of its own, so the icons are compared as images. The false asks
        // for the icon of a joint without animation; after the curve is added the same check uses
        // true.
        EXPECT_EQ(animStartup::iconImage(item->icon(0)),
                  animStartup::iconImage(animationTreeIcon(animationTreeJointImage, false)));

        // "アニメーションデータの追加" with "斜め" from 0 to 180 degrees.
        tree.scrollToItem(item);
        // The click goes to the viewport, because the item's rectangle is given in viewport
        // coordinates.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
        QApplication::processEvents();
        ASSERT_EQ(editor->model().selectedItems.size(), 1u);
        // Set before the button is clicked, because the dialog is answered while that click is
        // being handled.
        dialogTest::whenShown([](QWidget* dialog) {
            dialogTest::child<QPushButton>(*dialog, 1915)->click();
            dialogTest::typeInto(*dialog, 1917, QStringLiteral("0"));
            dialogTest::typeInto(*dialog, 1918, QStringLiteral("180"));
            dialogTest::clickOk(*dialog);
        });
        dialogTest::child<QToolButton>(editor, "1860")->click();
        QApplication::processEvents();
        // Kept outside the block as the reference for the second run.
        curve = animStartup::firstCurvePoints(*joint);
        ASSERT_EQ(curve.size(), 4u);
        // The angle is typed in degrees but stored in radians, and a straight cubic has evenly
        // spaced points: 0, pi / 3 (about 1.0472), 2 pi / 3 (about 2.0944) and pi. The tolerance
        // leaves room for single-precision rounding.
        for (std::size_t k = 0; k < curve.size(); ++k)
            EXPECT_NEAR(curve[k].second, std::numbers::pi * static_cast<double>(k) / 3.0, 1e-5);
        // Looked up again, because the tree may have been refilled since and the earlier item
        // pointer could be stale.
        item = animStartup::onlyJointItem(tree);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(animStartup::iconImage(item->icon(0)),
                  animStartup::iconImage(animationTreeIcon(animationTreeJointImage, true)));

        // "設定...": 20 frames of 0.25 s.
        dialogTest::whenShown([](QWidget* dialog) {
            dialogTest::child<Qx3DViewInputEdit>(dialog, "1862")->setText(QStringLiteral("20"));
            dialogTest::child<Qx3DViewInputEdit>(dialog, "1421")->setText(QStringLiteral("0.25"));
            dialogTest::child<QPushButton>(dialog, "1")->click();
        });
        dialogTest::child<QToolButton>(editor, "1861")->click();
        QApplication::processEvents();
        // Asserted before saving: if the settings had not been taken over, the comparison in the
        // second run would say nothing about the file.
        ASSERT_EQ(app.viewManager->animationSettings().frameCount, 20);
        ASSERT_DOUBLE_EQ(app.viewManager->animationSettings().frameInterval, 0.25);

        // "ファイル" > "名前をつけて保存".
        QAction* saveAs = animReopenFileMenuItem(*app.mainFrame, QxFileCommand::saveAs);
        ASSERT_NE(saveAs, nullptr);
        // The answer to the file prompt has to be queued before the command is triggered, as the
        // fake prompts take the place of a file dialog.
        prompts.savePaths.push_back(saved);
        app.mainFrame->updateCommandStates();
        saveAs->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(std::filesystem::exists(saved));
        // A completed save leaves the document unmodified.
        EXPECT_FALSE(document.isModified());
        run.expectNothingShown();
    }

    // The second run: "ファイル" > "開く".
    {
        animStartup::ProgramRun run;
        ASSERT_TRUE(run.start());
        CMy3DViewApp& app = run.app;
        FakeDocumentPrompts& prompts = run.prompts;
        CMy3DViewDoc& document = *app.document;
        auto* editor = dynamic_cast<QxFullAnimationDlg*>(app.viewManager->toolWindows().animation);
        ASSERT_NE(editor, nullptr);
        app.mainFrame->pane(7)->show();
        QApplication::processEvents();
        // A fresh program starts with 100 frames, so the 20 found after opening can only have come
        // from the file.
        ASSERT_EQ(app.viewManager->animationSettings().frameCount, 100);

        QAction* open = animReopenFileMenuItem(*app.mainFrame, QxFileCommand::open);
        ASSERT_NE(open, nullptr);
        prompts.openPaths.push_back({saved});
        app.mainFrame->updateCommandStates();
        open->trigger();
        // Waits for the group change to be passed on and its flag cleared, not for a fixed number
        // of event rounds; the editor's tree and slider are checked only after that.
        ASSERT_TRUE(endToEnd::processEventsUntil([&] { return !document.isGroupsChanged(); }));

        ASSERT_EQ(document.getGroupList().size(), 1u);
        const QxGroupNode& joint = *document.getGroupList()[0];
        EXPECT_EQ(joint.getKind(), 2);
        const std::vector<std::pair<double, double>> read = animStartup::firstCurvePoints(joint);
        // The sizes must agree before both lists are read with the same index.
        ASSERT_EQ(read.size(), curve.size());
        for (std::size_t k = 0; k < read.size(); ++k) {
            EXPECT_NEAR(read[k].first, curve[k].first, 1e-6) << k;
            EXPECT_NEAR(read[k].second, curve[k].second, 1e-6) << k;
        }
        // The frame count is checked in three places, the view settings, the editor's model and
        // the slider's end, because each could be left at its old value.
        EXPECT_EQ(app.viewManager->animationSettings().frameCount, 20);
        EXPECT_DOUBLE_EQ(app.viewManager->animationSettings().frameInterval, 0.25);
        EXPECT_EQ(editor->model().frameCount(), 20);
        EXPECT_EQ(dialogTest::child<QSlider>(editor, "1859")->maximum(), 20);
        // The joint has to show the animated icon straight from the file, with no edit made in
        // this run.
        QTreeWidgetItem* item = animStartup::onlyJointItem(*editor->treeControl());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(animStartup::iconImage(item->icon(0)),
                  animStartup::iconImage(animationTreeIcon(animationTreeJointImage, true)));
        // Opening a file is not an edit, so there is nothing to undo afterwards.
        EXPECT_EQ(document.undoHistory().count(), 0);
        run.expectNothingShown();
    }
}

} // namespace
