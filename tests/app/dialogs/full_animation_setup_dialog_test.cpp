// "アニメーションの設定" (477) driven as a user would, over the form the
// settings command fills from a real document.
#include "animation/QxAnimationSetUpForm.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxFullAnimationSetUpDlg.h"
#include "tests/animation/playback_test_support.h"
#include "tests/app/dialog_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;
using dialogTest::whenShown;

// Runs the modal settings dialog over a form built from the fixture's playback and views. Each
// test hands its script to whenShown before calling runFullAnimationSetUpDlg, because that call
// blocks until the script closes the dialog. The script plays the user and checks the widgets, and
// the form is read once the call returns. Going back from the form to the playback and views is a
// separate step, applyAnimationSetUp, which the camera path test takes.
class FullAnimationSetUpDialogTest : public PlaybackDocumentFixture {};

TEST_F(FullAnimationSetUpDialogTest, WithoutCameraPathsTheViewpointStaysFixed) {
    // The interval is set before the form is built, because the form takes its starting values
    // from the views; the dialog then shows 0.25.
    views.animation.frameInterval = 0.25;
    QxAnimationSetUpForm form(*playback, views);
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("アニメーションの設定"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(d, "1862")->text(), QStringLiteral("100"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(d, "1421")->text(), QStringLiteral("0.25"));
        EXPECT_EQ(child<QLabel>(d, "1425")->text(), QStringLiteral("実行時の時間間隔："));
        EXPECT_EQ(child<QLabel>(d, "1426")->text(), QStringLiteral("秒"));
        EXPECT_TRUE(child<QRadioButton>(d, "1866")->isChecked());
        // With no camera path in the document there is nothing to follow, so both the radio and
        // the list of paths are disabled.
        EXPECT_FALSE(child<QRadioButton>(d, "1864")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "1865")->isEnabled());
        EXPECT_EQ(child<QPushButton>(d, "2")->text(), QStringLiteral("キャンセル"));
        // "動画の保存" swaps "アニメーションの繰り返し" and "詳細...".
        auto* save = child<QCheckBox>(d, "1423");
        auto* repeat = child<QCheckBox>(d, "1422");
        auto* details = child<QPushButton>(d, "1424");
        EXPECT_TRUE(repeat->isEnabled());
        EXPECT_FALSE(details->isEnabled());
        // The first click turns saving on and the second turns it off again. The box must end
        // unchecked, since a click on a disabled repeat box would do nothing further down.
        save->click();
        EXPECT_FALSE(repeat->isEnabled());
        EXPECT_TRUE(details->isEnabled());
        save->click();
        EXPECT_TRUE(repeat->isEnabled());
        EXPECT_FALSE(details->isEnabled());
        // The edit holds the frame count at 2 or more.
        child<Qx3DViewInputEdit>(d, "1862")->setText(QStringLiteral("1"));
        child<Qx3DViewInputEdit>(d, "1421")->setText(QStringLiteral("0.5"));
        repeat->click();
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_TRUE(runFullAnimationSetUpDlg(form, {}, nullptr));
    EXPECT_EQ(form.frameCount, 2);
    EXPECT_EQ(form.frameInterval, 0.5);
    EXPECT_EQ(form.repeat, 1);
    EXPECT_EQ(form.saveMovie, 0);
    // Viewpoint 0 is the fixed one; the camera path test gets 1 for the path radio.
    EXPECT_EQ(form.viewpoint, 0);
}

TEST_F(FullAnimationSetUpDialogTest, CameraPathsAreListedAndChosen) {
    addPlaybackCameraPath({{0, 0, 0}, {1, 0, 0}}, u"経路A");
    QxCameraPathFigure* second = addPlaybackCameraPath({{0, 0, 0}, {0, 1, 0}}, u"経路B");
    // Making the second path current before the form is built is what preselects index 1 and
    // checks the path radio.
    views.animation.cameraPath = second;
    // Starting with saving on leaves the repeat box disabled and the details button enabled, so
    // the script can press details without touching the save box.
    playback->saveMovie = true;
    QxAnimationSetUpForm form(*playback, views);
    int detailsShown = 0;
    whenShown([](QWidget* d) {
        auto* paths = child<QComboBox>(d, "1865");
        ASSERT_EQ(paths->count(), 2);
        EXPECT_EQ(paths->itemText(0), QStringLiteral("経路A"));
        EXPECT_EQ(paths->currentIndex(), 1);
        EXPECT_TRUE(child<QRadioButton>(d, "1864")->isChecked());
        EXPECT_FALSE(child<QCheckBox>(d, "1422")->isEnabled());
        // Typed before details is pressed, so the callback can check that 20 has already reached
        // the form while the dialog is still open.
        child<Qx3DViewInputEdit>(d, "1862")->setText(QStringLiteral("20"));
        child<QPushButton>(d, "1424")->click();
        // Moves the choice from 経路B back to 経路A after the details have run, so OK has to pick up
        // index 0 and keep what the callback wrote.
        paths->setCurrentIndex(0);
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_TRUE(runFullAnimationSetUpDlg(
        form,
        [&detailsShown](QxAnimationSetUpForm& f, QWidget* owner) {
            ++detailsShown;
            EXPECT_NE(owner, nullptr);
            // The details see the values typed so far.
            EXPECT_EQ(f.frameCount, 20);
            f.outputFileName = u"take.png";
            f.imageWidth = 640;
        },
        nullptr));
    EXPECT_EQ(detailsShown, 1);
    EXPECT_EQ(form.cameraPathIndex, 0);
    EXPECT_EQ(form.viewpoint, 1);
    EXPECT_EQ(form.outputFileName, u"take.png");
    EXPECT_EQ(form.imageWidth, 640);

    // Index 0 must turn back into a figure: 経路A was added first and is therefore the first in the
    // document's figure list. The output name ends in .png here, and writeAvi comes out false.
    applyAnimationSetUp(form, *playback, views, host);
    EXPECT_EQ(views.animation.cameraPath, document->getFigureList()[0]);
    EXPECT_EQ(views.animation.frameCount, 20);
    EXPECT_FALSE(playback->writeAvi);
}

// A value typed before Cancel does not turn the result into an accepted one. The empty second
// argument means no details callback, which this script does not need.
TEST_F(FullAnimationSetUpDialogTest, CancelReturnsFalse) {
    QxAnimationSetUpForm form(*playback, views);
    whenShown([](QWidget* d) {
        child<Qx3DViewInputEdit>(d, "1862")->setText(QStringLiteral("30"));
        child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runFullAnimationSetUpDlg(form, {}, nullptr));
}

TEST_F(FullAnimationSetUpDialogTest, AFrameCountPastTheMaximumIsRefusedWithAMessage) {
    QxAnimationSetUpForm form(*playback, views);
    std::vector<QString> messages;
    // The handler is shared by the dialogs and captures a local vector by reference, so the
    // previous one is put back as soon as the dialog has ended.
    const QxDialogMessageHandler previous = setDialogMessageHandler(
        [&messages](QWidget*, const QString& text) { messages.push_back(text); });
    bool stayedOpen = false;
    whenShown([&stayedOpen](QWidget* d) {
        auto* count = child<Qx3DViewInputEdit>(d, "1862");
        // One past the limit is refused and the limit itself is accepted, both on the same open
        // dialog: 1000001 brings the message, 1000000 closes it.
        count->setText(QStringLiteral("1000001"));
        child<QPushButton>(d, "1")->click();
        // Noted here and checked after the run, since the later OK closes the dialog.
        stayedOpen = d->isVisible();
        count->setText(QStringLiteral("1000000"));
        child<QPushButton>(d, "1")->click();
    });
    const bool accepted = runFullAnimationSetUpDlg(form, {}, nullptr);
    setDialogMessageHandler(previous);
    EXPECT_TRUE(accepted);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages, std::vector<QString>{
                            QStringLiteral("全体のフレーム数は、1000000以下の値を指定して下さい。")});
    EXPECT_EQ(form.frameCount, 1000000);
}

} // namespace
