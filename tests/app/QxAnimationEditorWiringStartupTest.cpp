// The animation editor of pane 7 in the running program, wired together: a
// joint added from its own button, animation data with the add-curve
// dialog, a control point dragged in its curve window (one history entry,
// undone and redone), a knot button on the band-selected knots, and a run
// set up through "設定..." that records three frames into an AVI file which
// FFmpeg reads back.

#include "animation/QxAnimationCurveShapeForm.h"
#include "animation/QxAnimationPlayback.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxMultiSelectTreeCtrl.h"
#include "app/dialogs/QxFullAnimationDlg.h"
#include "app/dialogs/QxFullAnimationDlg_DrawFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxBSplineCurve.h"
#include "operations/QxGroupJointForms.h"
#include "tests/animation/movie_probe.h"
#include "tests/app/animation_startup_support.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A left-button event at a widget point of the curve window.
void animWireMouse(QWidget& window, QEvent::Type type, QPoint at) {
    // Qt reports in buttons() what is still held after the event, so a release carries no button
    // there. A move is the reverse case: it has no button of its own, but the left one is held,
    // and without that it would be a hover and not a drag.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(window.mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack; a posted event
    // would have to be allocated on the heap.
    QApplication::sendEvent(&window, &event);
}

// Plays a whole drag: press, a move to the midpoint, a move to the end, release. From (100, 80) to
// (100, 50) the moves go to (100, 65) and (100, 50). Events are processed at the end so that work
// queued by the drag is done before the caller checks anything.
void animWireDrag(QWidget& window, QPoint from, QPoint to) {
    animWireMouse(window, QEvent::MouseButtonPress, from);
    animWireMouse(window, QEvent::MouseMove, (from + to) / 2);
    animWireMouse(window, QEvent::MouseMove, to);
    animWireMouse(window, QEvent::MouseButtonRelease, to);
    QApplication::processEvents();
}

// Gives the control points of the joint's curve 0, or an empty list when it has none. The list is
// returned by value, so one taken before an edit keeps the old points for comparison.
std::vector<Qx3DVector> animWirePoints(const QxGroupNode& joint) {
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    if (!joint.getAnimationCurve(0, curve, max, min) || curve == nullptr)
        return {};
    return curve->getControlPoints();
}

class AnimationEditorWiringStartupTest : public ::testing::Test {
protected:
    // The options are copied before a test starts the program, and the remembered group form and
    // curve shape are reset, so that earlier tests in the same process don't change what the
    // dialogs offer.
    AnimationEditorWiringStartupTest()
        : userFolders(folder), savedOptions(getApplicationOptions()) {
        QxAddGroupForm::resetRemembered();
        QxAddAnimationCurveForm::lastCurveShape() = 0;
    }
    ~AnimationEditorWiringStartupTest() override {
        // The document still points at the fixture's fake prompts, so it gets the program's own
        // back before exit runs. The document is null when start-up did not get as far as making
        // one.
        if (app.document != nullptr)
            app.document->setPrompts(app.prompts.get());
        app.ExitInstance();
        // Restored after ExitInstance, so that changes made to the global options during exit are
        // undone too.
        getApplicationOptions() = savedOptions;
        QxAddGroupForm::resetRemembered();
        QxAddAnimationCurveForm::lastCurveShape() = 0;
    }
    int historyCount() const { return app.document->undoHistory().count(); }

    // The order of these members matters: userFolders is built from folder, and destruction runs
    // backwards, so app goes first, while the prompts and the folders still exist.
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    FakeDocumentPrompts prompts;
    CMy3DViewApp app;
};

TEST_F(AnimationEditorWiringStartupTest, JointCurveDragKnotButtonAndRecording) {
    ASSERT_TRUE(app.InitInstance({}));
    Qx3DViewManager& views = *app.viewManager;
    CMy3DViewDoc& document = *app.document;
    document.setPrompts(&prompts);
    auto* editor = dynamic_cast<QxFullAnimationDlg*>(views.toolWindows().animation);
    ASSERT_NE(editor, nullptr);
    app.mainFrame->pane(7)->show();
    QApplication::processEvents();
    ASSERT_TRUE(editor->isVisible());
    ASSERT_NE(editor->playback(), nullptr);
    QxFullAnimationDlg_DrawFrame* curves = editor->curveFrame();
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(curves->objectName(), QStringLiteral("1851"));
    // The compact bar's rectangles come from the hidden layout 479.
    auto* positions = editor->findChild<QWidget*>(QStringLiteral("479"));
    ASSERT_NE(positions, nullptr);
    EXPECT_FALSE(positions->isVisible());

    QTreeWidget* tree = editor->treeControl();
    // "新規グループ/関節": a rotate joint, placed with the window's values.
    animStartup::whenAddDialogShownChooseRotateJoint();
    // The choice set up just above answers the add dialog during this click. The placement window
    // 441 does not block: the click returns with it still open, so the test looks it up and
    // presses OK itself.
    dialogTest::child<QToolButton>(editor, "1773")->click();
    QApplication::processEvents();
    QDialog* placement = animStartup::shownDialog("441");
    ASSERT_NE(placement, nullptr);
    dialogTest::clickOk(*placement);
    QApplication::processEvents();
    ASSERT_EQ(document.getGroupList().size(), 1u);
    QxGroupNode* joint = document.getGroupList()[0];
    EXPECT_EQ(joint->getKind(), 2);
    // The history count is followed through the whole test: 1 after the joint, 2 after the
    // animation data, 3 after the drag, and one more after the flattening.
    ASSERT_EQ(historyCount(), 1);

    // The placement's OK repaints the views at once, and their paint passes
    // the group change on to the editor.
    EXPECT_FALSE(document.isGroupsChanged());
    ASSERT_GE(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 1);
    Qx3DView& mainView = *views.getMainView();
    // The engine may not exist yet, so the pointer is tested before its context is asked for, and
    // events are run until both are there.
    EXPECT_TRUE(endToEnd::processEventsUntil(
        [&] { return mainView.engine != nullptr && mainView.engine->hasContext(); }));

    // Select it in the tree and add animation data: the shape dialog's OK.
    ASSERT_GE(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* groups = tree->topLevelItem(0);
    ASSERT_EQ(groups->childCount(), 1);
    QTreeWidgetItem* item = groups->child(0);
    tree->scrollToItem(item);
    // visualItemRect is in viewport coordinates, which is why the click goes to the viewport and
    // why the item is scrolled into view first.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QApplication::processEvents();
    ASSERT_EQ(editor->model().selectedItems.size(), 1u);
    // The flag proves that the dialog came up with the right title; checks made only inside the
    // callback would pass unnoticed if no dialog were shown. It is captured by reference and has
    // to live until the click has been handled.
    bool shapeDialogShown = false;
    dialogTest::whenShown([&shapeDialogShown](QWidget* dialog) {
        shapeDialogShown = dialog->windowTitle() == QStringLiteral("アニメーション曲線の追加");
        dialogTest::child<QPushButton>(dialog, "1")->click();
    });
    dialogTest::child<QToolButton>(editor, "1860")->click();
    QApplication::processEvents();
    EXPECT_TRUE(shapeDialogShown);
    ASSERT_TRUE(joint->isAnimated());
    ASSERT_EQ(historyCount(), 2);
    // The points before the drag, used as the reference for both the drag and its undo.
    const std::vector<Qx3DVector> flat = animWirePoints(*joint);
    ASSERT_EQ(flat.size(), 4u);

    // "制御点を移動します。": drag the second control point up by 30 pixels.
    dialogTest::child<QToolButton>(editor, "1858")->click();
    ASSERT_EQ(editor->model().editMode, 1);
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    // Reads the value range together with the curve, because the mapping to window pixels below
    // depends on max and min.
    ASSERT_TRUE(joint->getAnimationCurve(0, curve, max, min));
    // Control points are homogeneous, with the weight in z, so time is x / z and value is y / z: a
    // point (0.5, 1, 0.5) stands for time 1 and value 2.
    const Qx2DVector pixel = curves->curveWindow().mappingFor(max, min).timeValueToWindow(
        flat[1].x / flat[1].z, flat[1].y / flat[1].z);
    // Rounds to the nearest pixel and adds one, so 41.6 gives 43. The press thus lands slightly
    // beside the computed point, and the window has to pick it up from that distance.
    const QPoint from(static_cast<int>(std::lround(pixel.x)) + 1,
                      static_cast<int>(std::lround(pixel.y)) + 1);
    ASSERT_TRUE(curves->rect().contains(from));
    // Widget y grows downwards, so subtracting 30 moves the point up, towards larger values.
    animWireDrag(*curves, from, from - QPoint(0, 30));
    // The drag sends two moves, yet it has to leave a single history entry.
    EXPECT_EQ(historyCount(), 3);
    const std::vector<Qx3DVector> dragged = animWirePoints(*joint);
    ASSERT_EQ(dragged.size(), 4u);
    EXPECT_GT(dragged[1].y / dragged[1].z, flat[1].y / flat[1].z + 1e-6);
    ASSERT_TRUE(document.undoLastEdit());
    // The points are read from the joint again after each step, so that the check sees the curve
    // now in place and not an earlier copy.
    EXPECT_NEAR(animWirePoints(*joint)[1].y, flat[1].y, 1e-9);
    ASSERT_TRUE(document.redoNextEdit());
    EXPECT_NEAR(animWirePoints(*joint)[1].y, dragged[1].y, 1e-9);
    // Taken after the redo, so the flattening is measured against a history with nothing left
    // undone.
    const int afterDrag = historyCount();

    // "区切りを選択します。": a band over the window selects both knots;
    // "選択した区切りの間を平らにします。" flattens the curve between them.
    dialogTest::child<QToolButton>(editor, "1872")->click();
    ASSERT_EQ(editor->model().editMode, 0);
    // The band starts and ends two pixels inside the window: at a width of 400 it runs from x = 2
    // to 397, the last pixel being 399. This takes in the knots at both ends of the curve.
    animWireDrag(*curves, QPoint(2, 2), QPoint(curves->width() - 3, curves->height() - 3));
    auto* flatten = dialogTest::child<QToolButton>(editor, "1870");
    // An enabled button shows that the band selection reached the editor; click() on a disabled
    // button does nothing.
    ASSERT_TRUE(flatten->isEnabled());
    flatten->click();
    QApplication::processEvents();
    EXPECT_EQ(historyCount(), afterDrag + 1);
    const std::vector<Qx3DVector> flattened = animWirePoints(*joint);
    // An empty list would let the loop below pass without checking anything, and front() needs at
    // least one element.
    ASSERT_FALSE(flattened.empty());
    for (const Qx3DVector& p : flattened)
        EXPECT_NEAR(p.y / p.z, flattened.front().y / flattened.front().z, 1e-9);

    // "設定...": 3 frames into an AVI file; "実行" records them.
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    endToEnd::captureView(*main, document);
    QxAnimationPlayback& playback = *editor->playback();
    const std::string movie = folder.file("take.avi");
    // Widens the path one byte to one UTF-16 unit, which is right for ASCII paths.
    playback.outputFileName = std::u16string(movie.begin(), movie.end());
    dialogTest::whenShown([](QWidget* d) {
        dialogTest::child<Qx3DViewInputEdit>(d, "1862")->setText(QStringLiteral("3"));
        // click() toggles the box, so the outcome depends on the state in which the window opened;
        // saveMovie is asserted below before anything is recorded.
        dialogTest::child<QCheckBox>(d, "1423")->click();
        dialogTest::child<QPushButton>(d, "1")->click();
    });
    dialogTest::child<QToolButton>(editor, "1861")->click();
    QApplication::processEvents();
    EXPECT_EQ(views.animationSettings().frameCount, 3);
    ASSERT_TRUE(playback.saveMovie);
    ASSERT_TRUE(playback.writeAvi);
    EXPECT_EQ(dialogTest::child<QSlider>(editor, "1859")->maximum(), 3);

    // Starts from frame 1, so that all three frames are expected in the file.
    editor->setCurrentFrame(1);
    auto* run = dialogTest::child<QToolButton>(editor, "1418");
    run->click();
    // The click only starts the run. Playback goes on as events are processed, which leaves time
    // to check the button's changed text and the locked settings button before waiting for the
    // end.
    ASSERT_TRUE(playback.playing);
    EXPECT_EQ(run->text(), QStringLiteral("中止"));
    EXPECT_FALSE(dialogTest::child<QToolButton>(editor, "1861")->isEnabled());
    EXPECT_TRUE(endToEnd::processEventsUntil([&] { return !playback.playing; }));
    // A message during recording means something went wrong, so its text is put into the test
    // output.
    for (const std::u16string& message : prompts.messages)
        ADD_FAILURE() << QString::fromStdU16String(message).toStdString();
    EXPECT_EQ(run->text(), QStringLiteral("実行"));
    EXPECT_TRUE(app.mainFrame->commandsEnabled);

    // Probed only after playback has stopped. at() throws for a missing key, so an incomplete
    // probe result fails the test.
    const auto stream = movieProbeStream(movie);
    EXPECT_EQ(stream.at("nb_read_frames"), "3");
    EXPECT_EQ(stream.at("width"), std::to_string(views.animationSettings().imageWidth));
    EXPECT_EQ(stream.at("height"), std::to_string(views.animationSettings().imageHeight));
}

} // namespace
