// The running program poses joints: start-up installs the windows of the
// move-joint operations and registers the joint menu's pose commands; 33224
// opens "関節の移動" (442) or "自由移動回転関節の移動" (704) on the current
// joint, whose controls pose it, and the pose commands save, reset and load
// through the document's prompts.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxQtDocumentPrompts.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveFreeMoveRotateJointForm.h"
#include "operations/QxMoveJointForm.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/group_startup_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the whole application in-process and checks that its joint commands reach the joint, the
// option window and the undo history together. A test calls start(), adds joints, makes one the
// document's current node and then sends a command id through the main frame. What happened is
// read back from the interaction mode, the window's controls, the joint's values and the newest
// history entry. The current node has to be set before the command, because the command acts on
// that node.
class JointPoseStartupTest : public GroupStartupTest<QxMoveFreeMoveRotateJointForm> {
protected:
    // The program's own prompts back before it ends.
    ~JointPoseStartupTest() override {
        // A test may have given the document a prompts object from its own stack frame, which is
        // gone by now. This body runs before the base class and its members are destroyed, so the
        // document holds a live pointer again while the program closes. The document can be null,
        // for example when start-up failed.
        if (app.document != nullptr)
            app.document->setPrompts(app.prompts.get());
    }

    // Reports a failed InitInstance without ending the test, and returns whether there is a main
    // window to use. Callers wrap it in ASSERT_TRUE, since the other helpers dereference that
    // window.
    bool start() {
        EXPECT_TRUE(app.InitInstance({}));
        return app.mainFrame != nullptr;
    }
    // The kind decides which operation 33224 starts: here 2 leads to mode 73 with window 442, and
    // 6 to mode 74 with window 704. Kind 0 is a plain group, for which the command stays disabled.
    QxGroupNode* addJoint(const std::u16string& name, int kind, QxGroupNode* parent = nullptr) {
        return addNode(name, kind, parent);
    }
    // The shown option window `id` of the main window.
    QDialog* shownDialog(int id) {
        // The window's id is its Qt object name, and the search covers all descendants. A hidden
        // dialog can still be a child of the main window, so finding the name alone doesn't show
        // that it is open.
        for (QDialog* dialog : app.mainFrame->findChildren<QDialog*>(QString::number(id)))
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Delivers just the release, synchronously. A slider moved by triggerAction gets no mouse
    // events, so a test has to send the one that ends a drag. The button is named as the cause but
    // is absent from the held buttons, as in a real release.
    static void release(QWidget* widget) {
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &up);
    }
};

TEST_F(JointPoseStartupTest, StartUpInstallsTheWindowsAndRegistersThePoseCommands) {
    // Checked before start() to show that start-up does the installing and that no earlier test
    // left a maker behind.
    EXPECT_FALSE(optionWindowMaker<QxMoveJointForm>());
    ASSERT_TRUE(start());
    EXPECT_TRUE(optionWindowMaker<QxMoveJointForm>());
    EXPECT_TRUE(optionWindowMaker<QxMoveFreeMoveRotateJointForm>());
    for (const int id : {33224, 33225, 33226, 33227, 33228})
        EXPECT_TRUE(app.mainFrame->commands().contains(id)) << id;
    // Called by hand so that the removal can be seen while the fixture still exists.
    app.ExitInstance();
    EXPECT_FALSE(optionWindowMaker<QxMoveJointForm>());
    EXPECT_FALSE(optionWindowMaker<QxMoveFreeMoveRotateJointForm>());
}

// The bar's and the joint menu's "関節の移動" acts only on a chosen joint, and
// its rule says so: greyed with nothing chosen or a plain group, enabled on a
// joint, greyed again (and ticked) once it has started on it.
TEST_F(JointPoseStartupTest, MoveJointIsEnabledOnlyWhileAJointIsChosen) {
    ASSERT_TRUE(start());
    const QxCommandRegistry& commands = app.mainFrame->commands();
    QxGroupNode* group = addJoint(u"腕", 0);
    QxGroupNode* joint = addJoint(u"肘", 2, group);
    struct ChoiceCase {
        const char* name;
        QxGroupNode* current;
        bool enabled;
    };
    // The cases run in order on one document, and none of them starts the command, so the mode
    // stays 0 and no row should be ticked.
    for (const ChoiceCase& row : {ChoiceCase{"nothing chosen", nullptr, false},
                                  ChoiceCase{"a plain group", group, false},
                                  ChoiceCase{"a joint", joint, true}}) {
        app.document->setCurrentGroupNode(row.current);
        const QxCommandState state = commands.state(33224);
        EXPECT_EQ(state.enabled, row.enabled) << row.name;
        EXPECT_FALSE(state.checked) << row.name;
    }
    app.document->setCurrentGroupNode(nullptr);
    // Executing must also refuse by itself, not just look greyed: it returns false and no mode
    // starts.
    EXPECT_FALSE(commands.execute(33224));
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);

    app.document->setCurrentGroupNode(joint);
    ASSERT_TRUE(commands.execute(33224));
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 73);
    const QxCommandState running = commands.state(33224);
    EXPECT_FALSE(running.enabled);
    EXPECT_TRUE(running.checked);
}

TEST_F(JointPoseStartupTest, MoveJointOpensItsWindowWhoseSliderPosesTheJoint) {
    ASSERT_TRUE(start());
    QxGroupNode* joint = addJoint(u"肘", 2);
    app.document->setCurrentGroupNode(joint);
    ASSERT_TRUE(app.mainFrame->OnCommand(33224));
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 73);
    QDialog* dialog = shownDialog(442);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("関節の移動"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("1098"))->text(), QStringLiteral("肘"));
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("1782"))->text(), QStringLiteral("回転"));
    auto* first = dialog->findChild<QSlider*>(QStringLiteral("1784"));
    auto* second = dialog->findChild<QSlider*>(QStringLiteral("1785"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(first->minimum(), 0);
    EXPECT_EQ(first->maximum(), 360);
    EXPECT_EQ(first->tickInterval(), 45);
    // The middle of the 0 to 360 range stands for an unturned joint, so 180 on the slider is a
    // pose of 0 and there is room to turn both ways.
    EXPECT_EQ(first->value(), 180);

    // The two steps add up to 11 degrees from the middle. The joint stores radians, so 11 *
    // 0.01745 gives about 0.192, while the label shows degrees.
    first->triggerAction(QAbstractSlider::SliderPageStepAdd);
    first->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_NEAR(joint->values.at(0), 11 * 0.0174532925199433, 1e-12);
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("1786"))->text(),
              QStringLiteral("11.0度"));
    // The joint already follows the slider, but nothing is recorded until the release, so one drag
    // makes one undo entry however many steps it had.
    EXPECT_EQ(app.document->undoHistory().count(), 0);
    release(first);
    EXPECT_EQ(app.document->undoHistory().count(), 1);
    EXPECT_EQ(lastEntry(), u"関節の移動");

    // The reset button puts both the joint and the slider back to the start and records an entry
    // of its own, the second.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1621")), Qt::LeftButton);
    EXPECT_EQ(joint->values.at(0), 0.0);
    EXPECT_EQ(first->value(), 180);
    EXPECT_EQ(app.document->undoHistory().count(), 2);

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(JointPoseStartupTest, FreeMoveRotateJointWindowAppliesTypedValuesAndRepeatsThem) {
    ASSERT_TRUE(start());
    QxGroupNode* joint = addJoint(u"腰", 6);
    app.document->setCurrentGroupNode(joint);
    ASSERT_TRUE(app.mainFrame->OnCommand(33224));
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 74);
    QDialog* dialog = shownDialog(704);
    ASSERT_NE(dialog, nullptr);
    auto* x = dialog->findChild<QLineEdit*>(QStringLiteral("1170"));
    ASSERT_NE(x, nullptr);
    // The first window is compact: the values show after ">>".
    EXPECT_FALSE(x->isVisible());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1061")), Qt::LeftButton);
    EXPECT_TRUE(x->isVisible());

    x->setText(QStringLiteral("10"));
    auto* apply = dialog->findChild<QPushButton*>(QStringLiteral("1078"));
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(joint->values.at(0), 10.0);
    // The field is not retyped, yet the joint moves again: 0 + 10 = 10, then 10 + 10 = 20. Setting
    // an absolute value would have left it at 10. Each click is its own undo entry.
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(joint->values.at(0), 20.0);
    EXPECT_EQ(x->text(), QStringLiteral("20"));
    EXPECT_EQ(app.document->undoHistory().count(), 2);

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    EXPECT_EQ(app.viewManager->currentInteractionMode(), 0);
}

TEST_F(JointPoseStartupTest, PoseCommandsSaveResetAndLoadThroughTheDocumentsPrompts) {
    ASSERT_TRUE(start());
    FakeDocumentPrompts prompts;
    app.document->setPrompts(&prompts);
    QxGroupNode* upper = addJoint(u"upper", 2);
    QxGroupNode* lower = addJoint(u"lower", 1, upper);
    auto* point = new QxPointFigure(Qx3DPoint(1, 0, 0));
    app.document->addFigure(point);
    lower->addMember(point, true);
    const double turn = 0.5;
    const double slide = 2.0;
    upper->applyPose(&turn);
    lower->applyPose(&slide);
    std::vector<Qx3DPoint> posed;
    // Taken while both joints are posed, as the reference for the loaded pose. The point belongs
    // to the lower joint, so its place depends on the turn of the upper one as well as on the
    // slide.
    point->getVertices(posed);

    const std::string file = folder.file("pose.kps");
    app.document->setCurrentGroupNode(upper);
    prompts.savePaths.push_back(file);
    ASSERT_TRUE(app.mainFrame->OnCommand(33228));
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(prompts.saveFilters.back(), u"姿勢ファイル(*.kps)|*.kps||");

    app.document->setCurrentGroupNode(upper);
    // Only the upper joint is current, but the lower one returns to 0 too, so the reset reaches
    // the joints below it.
    ASSERT_TRUE(app.mainFrame->OnCommand(33225));
    EXPECT_EQ(upper->values.at(0), 0.0);
    EXPECT_EQ(lower->values.at(0), 0.0);
    EXPECT_EQ(lastEntry(), u"姿勢の初期化");

    app.document->setCurrentGroupNode(upper);
    prompts.openPath.push_back(file);
    ASSERT_TRUE(app.mainFrame->OnCommand(33226));
    EXPECT_EQ(lastEntry(), u"姿勢の読み込み");
    // 0.5 is exact in single precision, so an exact comparison holds even if the value passes
    // through a float.
    EXPECT_EQ(upper->values.at(0), static_cast<double>(0.5f));
    std::vector<Qx3DPoint> loaded;
    point->getVertices(loaded);
    // Must stop the test on a mismatch, as the loop indexes both lists by the same count.
    ASSERT_EQ(loaded.size(), posed.size());
    for (std::size_t i = 0; i < posed.size(); ++i)
        EXPECT_NEAR((loaded[i] - posed[i]).length(), 0.0, 1e-6);
}

} // namespace
