// The animation window of the running program as a user meets it: its value
// fields carry labels, a control point dragged in the curve window redraws
// the curve while the button is held, the frame slider poses the figures in
// the views as a run does for that frame, and after a restart with the
// window open it is a tool window kept above the main window.

#include "animation/QxAnimationPlayback.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/app/animation_startup_support.h"
#include "tests/app/dialog_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"
#include "app/dialogs/QxFullAnimationDlg.h"
#include "app/dialogs/QxFullAnimationDlg_DrawFrame.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A left-button event at a widget point of the curve window.
void animWindowMouse(QWidget& window, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(window.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&window, &event);
}

class AnimationWindowStartupTest : public animStartup::Fixture {
protected:
    // Starts the program and shows the animation window ("アニメーション").
    QxFullAnimationDlg* startWithTheWindow(animStartup::ProgramRun& run) {
        if (!run.start())
            return nullptr;
        auto* editor =
            dynamic_cast<QxFullAnimationDlg*>(run.app.viewManager->toolWindows().animation);
        QAction* showPane = run.app.mainFrame->action(33664);
        if (editor == nullptr || showPane == nullptr)
            return nullptr;
        run.app.mainFrame->updateCommandStates();
        showPane->trigger();
        QApplication::processEvents();
        return editor->isVisible() ? editor : nullptr;
    }

    // A rotate joint added from the window, selected in its tree, with a
    // "斜め" curve from 0 to 90 degrees.
    QxGroupNode* addAnimatedJoint(CMy3DViewDoc& document, QxFullAnimationDlg& editor) {
        animStartup::whenAddDialogShownChooseRotateJoint();
        dialogTest::child<QToolButton>(&editor, "1773")->click();
        QApplication::processEvents();
        QDialog* placement = animStartup::shownDialog("441");
        if (placement == nullptr)
            return nullptr;
        dialogTest::clickOk(*placement);
        QApplication::processEvents();
        if (document.getGroupList().size() != 1)
            return nullptr;
        QTreeWidget& tree = *editor.treeControl();
        QTreeWidgetItem* item = animStartup::onlyJointItem(tree);
        if (item == nullptr)
            return nullptr;
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
        QApplication::processEvents();
        dialogTest::whenShown([](QWidget* dialog) {
            dialogTest::child<QPushButton>(*dialog, 1915)->click();
            dialogTest::typeInto(*dialog, 1917, QStringLiteral("0"));
            dialogTest::typeInto(*dialog, 1918, QStringLiteral("90"));
            dialogTest::clickOk(*dialog);
        });
        dialogTest::child<QToolButton>(&editor, "1860")->click();
        QApplication::processEvents();
        QxGroupNode* joint = document.getGroupList()[0];
        return joint->isAnimated() ? joint : nullptr;
    }
};

TEST_F(AnimationWindowStartupTest, TheValueFieldsCarryLabels) {
    animStartup::ProgramRun run;
    QxFullAnimationDlg* editor = startWithTheWindow(run);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(addAnimatedJoint(*run.app.document, *editor), nullptr);
    // A one-parameter joint shows its range and value fields in one column.
    struct Row {
        const char* edit;
        QString label;
    };
    const Row rows[] = {{"1886", QStringLiteral("上限：")},
                        {"1894", QStringLiteral("下限：")},
                        {"1889", QStringLiteral("値：")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edit);
        auto* edit = dialogTest::child<Qx3DViewInputEdit>(editor, row.edit);
        ASSERT_TRUE(edit->isVisible());
        QLabel* label = nullptr;
        for (QLabel* candidate : editor->findChildren<QLabel*>())
            if (candidate->buddy() == edit)
                label = candidate;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), row.label);
        EXPECT_TRUE(label->isVisible());
        // The label stands to the left of its field, on its row.
        const QRect field(edit->mapTo(editor, QPoint(0, 0)), edit->size());
        const QRect text(label->mapTo(editor, QPoint(0, 0)), label->size());
        EXPECT_LE(text.right(), field.left());
        EXPECT_LT(std::abs(text.center().y() - field.center().y()), field.height());
    }
}

TEST_F(AnimationWindowStartupTest, DraggingAControlPointRedrawsTheCurveWhileHeld) {
    animStartup::ProgramRun run;
    QxFullAnimationDlg* editor = startWithTheWindow(run);
    ASSERT_NE(editor, nullptr);
    QxGroupNode* joint = addAnimatedJoint(*run.app.document, *editor);
    ASSERT_NE(joint, nullptr);
    QxFullAnimationDlg_DrawFrame* curves = editor->curveFrame();
    dialogTest::child<QToolButton>(editor, "1858")->click();
    ASSERT_EQ(editor->model().editMode, 1);
    QApplication::processEvents();
    const QImage before = curves->cachedImage();
    ASSERT_FALSE(before.isNull());

    const std::vector<std::pair<double, double>> points = animStartup::firstCurvePoints(*joint);
    ASSERT_EQ(points.size(), 4u);
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    ASSERT_TRUE(joint->getAnimationCurve(0, curve, max, min));
    const Qx2DVector pixel = curves->curveWindow().mappingFor(max, min).timeValueToWindow(
        points[1].first, points[1].second);
    const QPoint from(static_cast<int>(std::lround(pixel.x)) + 1,
                      static_cast<int>(std::lround(pixel.y)) + 1);
    ASSERT_TRUE(curves->rect().contains(from));
    const QPoint to = from + QPoint(0, curves->height() / 4 * (from.y() < curves->height() / 2 ? 1 : -1));
    animWindowMouse(*curves, QEvent::MouseButtonPress, from);
    animWindowMouse(*curves, QEvent::MouseMove, (from + to) / 2);
    animWindowMouse(*curves, QEvent::MouseMove, to);
    QApplication::processEvents();
    // The button is still down: the curve has moved on the screen.
    EXPECT_NE(animStartup::firstCurvePoints(*joint)[1], points[1]);
    const QImage held = curves->cachedImage();
    ASSERT_EQ(held.size(), before.size());
    EXPECT_NE(held, before);
    animWindowMouse(*curves, QEvent::MouseButtonRelease, to);
    QApplication::processEvents();
    EXPECT_NE(curves->cachedImage(), before);
}

TEST_F(AnimationWindowStartupTest, TheSliderPosesTheFiguresAsARunDoes) {
    animStartup::ProgramRun run;
    QxFullAnimationDlg* editor = startWithTheWindow(run);
    ASSERT_NE(editor, nullptr);
    CMy3DViewDoc& document = *run.app.document;
    QxGroupNode* joint = addAnimatedJoint(document, *editor);
    ASSERT_NE(joint, nullptr);
    // A point figure off the joint's axis moves as the joint turns.
    auto* point = new QxPointFigure(Qx3DPoint(3, 4, 5));
    document.addFigure(point);
    ASSERT_TRUE(joint->addMember(point, true));
    const auto pointAt = [point] {
        std::vector<Qx3DPoint> vertices;
        point->getVertices(vertices);
        return vertices.empty() ? Qx3DPoint() : vertices.front();
    };

    Qx3DView& mainView = *run.app.viewManager->getMainView();
    ASSERT_TRUE(endToEnd::processEventsUntil(
        [&] { return mainView.engine != nullptr && mainView.engine->hasContext(); }));
    auto* slider = dialogTest::child<QSlider>(editor, "1859");
    ASSERT_EQ(slider->maximum(), 100);
    ASSERT_NE(editor->playback(), nullptr);
    struct Step {
        const char* what;
        std::function<void()> move;
        int frame;
    };
    const Step steps[] = {
        {"page step", [slider] { slider->triggerAction(QAbstractSlider::SliderPageStepAdd); }, 11},
        {"to the end", [slider] { QTest::keyClick(slider, Qt::Key_End); }, 100},
        {"dragged",
         [slider] {
             slider->setSliderDown(true);
             slider->setSliderPosition(51);
             slider->setSliderDown(false);
         },
         51},
    };
    editor->playback()->goToFrame(1);
    const Qx3DPoint atFirst = pointAt();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.move();
        QApplication::processEvents();
        EXPECT_EQ(editor->model().currentFrame, step.frame);
        EXPECT_FLOAT_EQ(document.getAnimationPosition(), editor->model().positionOfFrame(step.frame));
        const Qx3DPoint bySlider = pointAt();
        EXPECT_GT((bySlider - atFirst).length(), 1e-3);
        // The views show the new pose: none of them still owes its frame.
        EXPECT_FALSE(mainView.isFrameOwed());
        // 実行 shows the same frame with the point in the same place.
        editor->playback()->goToFrame(step.frame);
        EXPECT_NEAR((pointAt() - bySlider).length(), 0.0, 1e-9);
        editor->playback()->goToFrame(1);
        EXPECT_NEAR((pointAt() - atFirst).length(), 0.0, 1e-9);
        slider->setValue(1);
        editor->model().currentFrame = editor->model().sliderFrame = 1;
    }
    // While the handle is still held the views follow it too.
    slider->setSliderDown(true);
    slider->setSliderPosition(31);
    QApplication::processEvents();
    EXPECT_EQ(editor->model().currentFrame, 31);
    EXPECT_GT((pointAt() - atFirst).length(), 1e-3);
    EXPECT_FALSE(mainView.isFrameOwed());
    slider->setSliderDown(false);
    QApplication::processEvents();
}

TEST_F(AnimationWindowStartupTest, AfterARestartTheWindowIsAToolWindowOfTheMainWindow) {
    {
        animStartup::ProgramRun run;
        ASSERT_NE(startWithTheWindow(run), nullptr);
    }
    animStartup::ProgramRun run;
    ASSERT_TRUE(run.start());
    auto* editor =
        dynamic_cast<QxFullAnimationDlg*>(run.app.viewManager->toolWindows().animation);
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(editor->isVisible());
    QWidget* window = editor->window();
    ASSERT_NE(window, run.app.mainFrame);
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_EQ(window->parentWidget(), run.app.mainFrame);
    ASSERT_NE(window->windowHandle(), nullptr);
    ASSERT_NE(run.app.mainFrame->windowHandle(), nullptr);
    // The window system keeps it above its owner.
    EXPECT_EQ(window->windowHandle()->transientParent(), run.app.mainFrame->windowHandle());
}

// Closing the window's pane during a repeating run ends the run: the
// window commands of 表示 > 各種ウインドウ work again.
TEST_F(AnimationWindowStartupTest, ClosingThePaneStopsARepeatingRun) {
    animStartup::ProgramRun run;
    QxFullAnimationDlg* editor = startWithTheWindow(run);
    ASSERT_NE(editor, nullptr);
    QxAnimationPlayback* playback = editor->playback();
    ASSERT_NE(playback, nullptr);
    playback->repeat = true;
    dialogTest::child<QToolButton>(editor, "1418")->click();
    QApplication::processEvents();
    ASSERT_TRUE(playback->playing);
    QAction* showPane = run.app.mainFrame->action(33664);
    ASSERT_NE(showPane, nullptr);
    ASSERT_FALSE(showPane->isEnabled()) << "a run holds the window commands";

    QWidget* pane = editor->window();
    ASSERT_NE(pane, run.app.mainFrame);
    pane->close();
    QApplication::processEvents();
    EXPECT_FALSE(playback->playing);
    run.app.mainFrame->updateCommandStates();
    EXPECT_TRUE(showPane->isEnabled());
    for (const int id : {32772, 32861, 32868, 33068, 32965, 33575, 32997, 32998, 33563}) {
        QAction* item = run.app.mainFrame->action(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_TRUE(item->isEnabled()) << id;
    }
    // The window opens again and runs again.
    showPane->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
