// The walkthrough's window (249) and the walkthrough animation's windows
// (285, 286, 287, 395) over their forms, driven through their controls.

#include "app/dialogs/QxCameraPathChoiceDlg.h"
#include "app/dialogs/QxWalkthroughAnimationDlg.h"
#include "app/dialogs/QxWalkthroughAnimationSetupDlg.h"
#include "app/dialogs/QxWalkthroughDlg.h"
#include "app/dialogs/QxWalkthroughMovieDlg.h"
#include "figures/basic/QxCameraPath.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/interaction/scripted_view.h"
#include "view/QxWalkthroughAnimationForm.h"
#include "view/QxWalkthroughAnimationHost.h"
#include "view/QxWalkthroughForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using dialogTest::child;

// Works in both directions: operating a control must change the form or call one of its callbacks,
// and a change in the form must show up in the other controls.
TEST(WalkthroughDialog, ControlsDriveTheForm) {
    // The remembered settings are static and outlive the form. They are reset before the form is
    // built, so that the start values below hold, and again at the end, so that the changes made
    // here do not reach a later test.
    QxWalkthroughForm::resetRemembered();
    QxWalkthroughForm form;
    int kindChanges = 0, records = 0, closes = 0;
    form.kindChanged = [&] { ++kindChanges; };
    form.recordPosition = [&] { ++records; };
    form.close = [&] { ++closes; };
    QxWalkthroughDlg dialog(form, nullptr);
    dialog.show();

    EXPECT_EQ(child<QLineEdit>(dialog, 1587)->text(), QStringLiteral("1"));
    // The scroll bar counts tenths of the speed: speed 1 stands at 10, and the 25 set below
    // becomes 2.5.
    EXPECT_EQ(child<QScrollBar>(dialog, 1709)->value(), 10);
    child<QRadioButton>(dialog, 1322)->click();
    EXPECT_EQ(form.movementKind, QxWalkthroughForm::turnKind);
    EXPECT_EQ(kindChanges, 1);

    child<QScrollBar>(dialog, 1709)->setValue(25);
    EXPECT_FLOAT_EQ(form.speed, 2.5f);
    EXPECT_EQ(child<QLineEdit>(dialog, 1587)->text(), QStringLiteral("2.5"));

    child<QRadioButton>(dialog, 1325)->click();
    EXPECT_EQ(form.movementKind, QxWalkthroughForm::tiltKind);
    // The box is cleared while tilting is the chosen movement. The form then falls back to forward
    // and the tilt button is disabled, so the choice does not stay on a button that can't be used.
    child<QCheckBox>(dialog, 1711)->click();
    EXPECT_FALSE(form.tiltView);
    EXPECT_EQ(form.movementKind, QxWalkthroughForm::forwardKind);
    EXPECT_TRUE(child<QRadioButton>(dialog, 1321)->isChecked());
    EXPECT_FALSE(child<QRadioButton>(dialog, 1325)->isEnabled());

    child<QCheckBox>(dialog, 1822)->click();
    EXPECT_TRUE(form.moveOnXYPlane);
    QTest::mouseClick(child<QPushButton>(dialog, 1482), Qt::LeftButton);
    EXPECT_EQ(records, 1);
    QTest::mouseClick(child<QPushButton>(dialog, 1320), Qt::LeftButton);
    // Escape ends in the same close callback as button 1320, so the count is 2 after both.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(closes, 2);
    QxWalkthroughForm::resetRemembered();
}

// Gives each test a form over a path of three positions, with the eyes at x = 0, 10 and 20 and
// each gaze point 5 further along x. The fake view manager holds one scripted view of 800 x 600.
class WalkthroughAnimationDialog : public ::testing::Test {
protected:
    WalkthroughAnimationDialog() {
        // The host is shared by the whole process, so it is emptied here and in the destructor to
        // keep one test's settings out of the next.
        walkthroughAnimationHost() = {};
        views.interactionViews = {&view};
        std::vector<Qx3DPoint> eyes, gazes, uppers;
        for (int i = 0; i < 3; ++i) {
            eyes.emplace_back(10.0 * i, 0, 0);
            gazes.emplace_back(10.0 * i + 5, 0, 0);
            uppers.emplace_back(10.0 * i, 0, 2);
        }
        // Filled before the form is built, because the form is given the address of this member.
        path = QxCameraPath(eyes, gazes, uppers);
        form = std::make_unique<QxWalkthroughAnimationForm>(
            views, std::vector<const QxCameraPath*>{&path}, u"カメラ経路1");
    }
    ~WalkthroughAnimationDialog() override { walkthroughAnimationHost() = {}; }

    FakeViewManager views;
    QxScriptedView view{800, 600};
    QxCameraPath path;
    // Declared last and therefore destroyed first, while the views and the path it was built on
    // still exist.
    std::unique_ptr<QxWalkthroughAnimationForm> form;
};

TEST_F(WalkthroughAnimationDialog, RunsOnItsTimer) {
    int closes = 0;
    form->close = [&] { ++closes; };
    QxWalkthroughAnimationDlg dialog(*form, nullptr, nullptr);
    // Positions count from 1, so this shows as "1/3" and the scroll bar ends at 3, the number of
    // positions in the path.
    form->setPosition(1);
    dialog.show();
    EXPECT_EQ(child<QLineEdit>(dialog, 1433)->text(), QStringLiteral("1/3"));
    EXPECT_EQ(child<QScrollBar>(dialog, 1416)->maximum(), 3);

    // Button 1418 both starts and stops the run. While the timer is active its text changes, and
    // the settings button (1417) and the close button (2) are disabled.
    QTest::mouseClick(child<QPushButton>(dialog, 1418), Qt::LeftButton);
    EXPECT_TRUE(dialog.timer()->isActive());
    EXPECT_EQ(dialog.timer()->interval(), 500);
    EXPECT_EQ(child<QPushButton>(dialog, 1418)->text(), QStringLiteral("中止"));
    EXPECT_FALSE(child<QPushButton>(dialog, 1417)->isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, 2)->isEnabled());

    // Sends the timer's signal directly, so the step from 1 to 2 does not depend on 500 ms of real
    // time passing.
    QMetaObject::invokeMethod(dialog.timer(), "timeout", Qt::DirectConnection);
    EXPECT_EQ(child<QLineEdit>(dialog, 1433)->text(), QStringLiteral("2/3"));
    EXPECT_EQ(child<QScrollBar>(dialog, 1416)->value(), 2);

    QTest::mouseClick(child<QPushButton>(dialog, 1418), Qt::LeftButton);
    EXPECT_FALSE(dialog.timer()->isActive());
    EXPECT_EQ(child<QPushButton>(dialog, 1418)->text(), QStringLiteral("実行"));
    EXPECT_TRUE(child<QPushButton>(dialog, 2)->isEnabled());

    // triggerAction also emits the slider's action signal, as a click on the arrow does and
    // setValue does not. It moves the position from 2 to 3.
    child<QScrollBar>(dialog, 1416)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form->position, 3);
    QTest::mouseClick(child<QPushButton>(dialog, 2), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST_F(WalkthroughAnimationDialog, SettingsRunWithTheViewsFrozen) {
    int runs = 0;
    // The settings window is passed in as a callback, so the test can stand in for it. Inside the
    // callback the view updates are held once (depth 1), and after it returns the depth must be
    // back at 0.
    QxWalkthroughAnimationDlg dialog(
        *form,
        [&](QxWalkthroughAnimationSetupForm& setup, QWidget*) {
            ++runs;
            EXPECT_EQ(views.updateDepth, 1);
            setup.divisions = 4;
            return true;
        },
        nullptr);
    form->setPosition(1);
    QTest::mouseClick(child<QPushButton>(dialog, 1417), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(views.updateDepth, 0);
    // Three positions leave two gaps; with 4 divisions per gap that gives 2 x 4 + 1 = 9 steps.
    EXPECT_EQ(form->count, 9);
    EXPECT_EQ(child<QLineEdit>(dialog, 1433)->text(), QStringLiteral("1/9"));
}

TEST_F(WalkthroughAnimationDialog, SetupDialogChecksAndConvertsTheUnit) {
    QxWalkthroughAnimationSetupForm setup = form->setupForm();
    // The numbers below follow from a speed that starts per hour: 3600 per hour is 60 per minute,
    // the value shown after the unit changes, and 1 per second, the value of speedPerSecond().
    setup.speed = 3600.0f;
    dialogTest::MessageCatcher catcher;
    // Prepared before the dialog is run, because the run call does not return until the dialog has
    // closed.
    dialogTest::whenShown([](QWidget* d) {
        EXPECT_FALSE(child<QPushButton>(d, "1424")->isEnabled());
        EXPECT_FALSE(child<QLineEdit>(d, "1587")->isEnabled());
        auto* unit = child<QComboBox>(d, "1586");
        unit->setCurrentIndex(2);
        // Emitted by hand because setCurrentIndex does not send activated; Qt sends it only when
        // the user picks an entry.
        emit unit->activated(2);
        EXPECT_EQ(child<QLineEdit>(d, "1587")->text(), QStringLiteral("60"));
        dialogTest::typeInto(*d, 1111, QStringLiteral("0"));
        dialogTest::clickOk(*d);
        // Zero divisions are refused with a message and the dialog stays open, so the second OK,
        // with 3, has a window to act on.
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        dialogTest::typeInto(*d, 1111, QStringLiteral("3"));
        dialogTest::clickOk(*d);
    });
    EXPECT_TRUE(runWalkthroughAnimationSetupDlg(setup, nullptr, nullptr));
    ASSERT_EQ(catcher.messages.size(), 1u);
    EXPECT_EQ(catcher.messages[0], QStringLiteral("分割数は、0より大きな値を指定して下さい。"));
    EXPECT_EQ(setup.divisions, 3);
    EXPECT_EQ(setup.speedUnit, u"/min");
    EXPECT_DOUBLE_EQ(setup.speedPerSecond(), 1.0);
}

TEST_F(WalkthroughAnimationDialog, MovieDialogNeedsAFileAndBrowses) {
    QxWalkthroughAnimationSetupForm setup = form->setupForm();
    QxWalkthroughMovieForm movie(setup, 800, 600);
    EXPECT_TRUE(movie.keepRatio);
    dialogTest::MessageCatcher catcher;
    QString offered;
    dialogTest::whenShown([](QWidget* d) {
        EXPECT_FALSE(child<QLineEdit>(d, "1121")->isEnabled());
        // Empties the file name so that the first OK is refused; the browse button then supplies a
        // name and the second OK goes through.
        child<QLineEdit>(d, "1428")->clear();
        dialogTest::clickOk(*d);
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        QTest::mouseClick(child<QPushButton>(d, "1427"), Qt::LeftButton);
        dialogTest::typeInto(*d, 1119, QStringLiteral("400"));
        dialogTest::clickOk(*d);
    });
    EXPECT_TRUE(runWalkthroughMovieDlg(
        movie,
        [&offered](QWidget*, const QString& current) {
            offered = current;
            return QStringLiteral("/tmp/shots/frame.png");
        },
        nullptr));
    ASSERT_EQ(catcher.messages.size(), 1u);
    EXPECT_EQ(catcher.messages[0], QStringLiteral("出力ファイル名を指定してください。"));
    // The browse callback is handed the current text of the name field, which had just been
    // cleared.
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(movie.outputFile, "/tmp/shots/frame.png");
    EXPECT_EQ(movie.width, 400);
    // Only the width was typed. With the ratio kept, the height follows from 800 x 600: 400 x 600
    // / 800 = 300.
    EXPECT_EQ(movie.height, 300);
}

TEST(CameraPathChoiceDialog, OkNeedsASelection) {
    dialogTest::whenShown([](QWidget* d) {
        auto* ok = child<QPushButton>(d, "1");
        EXPECT_FALSE(ok->isEnabled());
        child<QListWidget>(d, "1698")->setCurrentRow(1);
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // The result is the row counted from zero, so the second entry gives 1. Leaving through button
    // 2 gives -1, which can't be mistaken for a row.
    EXPECT_EQ(chooseCameraPath({u"経路A", u"経路B"}, nullptr), 1);
    dialogTest::whenShown([](QWidget* d) {
        QTest::mouseClick(child<QPushButton>(d, "2"), Qt::LeftButton);
    });
    EXPECT_EQ(chooseCameraPath({u"経路A"}, nullptr), -1);
}

} // namespace
