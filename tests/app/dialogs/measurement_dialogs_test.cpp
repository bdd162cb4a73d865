// The measurement dialogs over their forms: shown values, the copy button
// with the system clipboard, the plane combo, the angle modes, the collapse
// toggle and closing, as the program installs them.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxIconToggleButton.h"
#include "app/dialogs/QxMeasureDialogParts.h"
#include "app/dialogs/QxMeasureRangeDlg.h"
#include "app/dialogs/QxMeasurementWindows.h"
#include "interaction/QxMeasureAngleForm.h"
#include "interaction/QxMeasureLengthForm.h"
#include "interaction/QxMeasurePositionForm.h"
#include "interaction/QxOptionWindow.h"
#include "tests/app/dialog_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using dialogTest::child;

// Drives the position, length, angle and coordinate range dialogs and checks what they show, copy
// and report back. The fixture installs the measurement windows over a visible anchor widget and
// diverts the clipboard notice into a list. A test then makes a form, opens its window with
// openOptionWindow, finds the dialog by title and works its controls through their numeric ids.
// Values set on the form are shown after showFormValues, and clicks come back through the form's
// callbacks and fields. The range dialog is run by one call instead, so its checks are queued
// beforehand.
class MeasurementDialogsExclusiveDisplayTest : public ::testing::Test {
protected:
    // The reset comes before any form is made, because the starting checks (length dialog
    // collapsed, radio button 2218 checked) must not depend on an earlier test.
    MeasurementDialogsExclusiveDisplayTest() {
        QxMeasureLengthForm::resetRemembered();
        QxMeasureAngleForm::resetRemembered();
        // An anchor away from the screen origin lets the position checks tell anchor-relative
        // placement from screen-relative placement.
        anchor.setGeometry(40, 60, 300, 200);
        anchor.show();
        installMeasurementWindows(nullptr, &anchor, [] { return true; });
        // The handler captures this, so the destructor has to put the previous one back before
        // notices goes away.
        savedNotice = setClipboardNotice([this](QWidget*, const QString& text) {
            notices.push_back(text);
        });
    }
    // Members outlive the destructor body, so the anchor still exists while the windows are
    // removed.
    ~MeasurementDialogsExclusiveDisplayTest() override {
        removeMeasurementWindows();
        setClipboardNotice(savedNotice);
    }

    // The one visible tool window titled `title`.
    static QDialog* shownDialog(const QString& title) {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Hidden windows with the same title are passed over; a visible match that is no
            // QDialog gives null.
            if (w->isVisible() && w->windowTitle() == title) {
                return qobject_cast<QDialog*>(w);
            }
        }
        return nullptr;
    }
    static QString text(QDialog* dialog, const char* id) {
        return child<Qx3DViewInputEdit>(dialog, id)->text();
    }

    QWidget anchor;
    std::vector<QString> notices;
    QxClipboardNotice savedNotice;
};

TEST_F(MeasurementDialogsExclusiveDisplayTest, PositionShowsThePointCopiesItAndClosesThroughTheOperation) {
    QxMeasurePositionForm form;
    int closes = 0;
    form.closeRequested = [&] { ++closes; };
    std::unique_ptr<QxOptionWindow> window = openOptionWindow(form);
    ASSERT_NE(window, nullptr);
    QDialog* dialog = shownDialog(QStringLiteral("位置の測定"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(dialog->pos(), anchor.mapToGlobal(QPoint(5, 5)));

    form.setPoint({1, 2, 3});
    // Called after each change to the form and before the fields are read.
    window->showFormValues();
    EXPECT_EQ(text(dialog, "1020"), QStringLiteral("1"));
    EXPECT_EQ(text(dialog, "1024"), QStringLiteral("3"));
    EXPECT_TRUE(child<Qx3DViewInputEdit>(dialog, "1022")->isReadOnly());

    child<QPushButton>(dialog, "1444")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,2,3"));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], QStringLiteral("クリップボードへコピーしました。"));

    // Button 2 and the close box each raise closeRequested once, giving 2. The callback here only
    // counts, so the dialog stays up.
    child<QPushButton>(dialog, "2")->click();
    dialog->close(); // the close box
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(dialog->isVisible()); // only the operation takes it away

    // The dialog pointer is read again below, so dropping the option window has to hide the widget
    // without deleting it at once.
    window.reset();
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MeasurementDialogsExclusiveDisplayTest, LengthSitsAtTheCornerAndRecomputesOnAnotherPlane) {
    QxMeasureLengthForm form;
    std::unique_ptr<QxOptionWindow> window = openOptionWindow(form);
    QDialog* dialog = shownDialog(QStringLiteral("長さの測定"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pos(), anchor.mapToGlobal(QPoint(0, 0)));
    // Collapsed at first: the full frame is hidden until the toggle.
    QWidget* full = child<QWidget>(dialog, "1362");
    EXPECT_FALSE(full->isVisible());
    child<QxIconToggleButton>(dialog, "1061")->click();
    EXPECT_TRUE(full->isVisible());
    EXPECT_FALSE(form.collapsed);

    form.setFirstPoint({1, 1, 1});
    // The difference is (3, 4, 12): length 13, distance 12 across the XY plane and sqrt(9 + 16) =
    // 5 within it.
    form.setSecondPoint({4, 5, 13});
    window->showFormValues();
    EXPECT_EQ(text(dialog, "1168"), QStringLiteral("13"));
    EXPECT_EQ(text(dialog, "1049"), QStringLiteral("12"));
    EXPECT_EQ(text(dialog, "1361"), QStringLiteral("5"));

    auto* plane = child<QComboBox>(dialog, "1360");
    plane->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for user choices, so the signal is
    // sent by hand.
    emit plane->activated(2);
    EXPECT_EQ(form.plane, QxMeasureLengthForm::ZX);
    // Within ZX the differences 3 and 12 count: sqrt(9 + 144) = 12.3693169.
    EXPECT_EQ(text(dialog, "1361"), QStringLiteral("12.3693169"));
}

TEST_F(MeasurementDialogsExclusiveDisplayTest, AngleModesReachTheOperationWithThePreviousMode) {
    QxMeasureAngleForm form;
    std::vector<int> previous;
    form.angleModeChanged = [&](int mode) { previous.push_back(mode); };
    std::unique_ptr<QxOptionWindow> window = openOptionWindow(form);
    QDialog* dialog = shownDialog(QStringLiteral("角度の測定"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(child<QRadioButton>(dialog, "2218")->isChecked());

    child<QRadioButton>(dialog, "2228")->click();
    child<QRadioButton>(dialog, "2227")->click();
    // Clicking the button that is already checked reports nothing. The first two clicks report the
    // modes they leave, 0 and then 2.
    child<QRadioButton>(dialog, "2227")->click();
    EXPECT_EQ(previous, (std::vector<int>{0, 2}));
    EXPECT_EQ(form.angleMode, QxMeasureAngleForm::TwoNormals);

    // Perpendicular directions give 90 degrees; the copy adds the same angle in radians, pi / 2.
    form.showAngles({1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0});
    window->showFormValues();
    EXPECT_EQ(text(dialog, "1429"), QStringLiteral("90"));
    child<QPushButton>(dialog, "1444")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("90,1.57079633"));
}

TEST_F(MeasurementDialogsExclusiveDisplayTest, RangeShowsTheExtentAndItsCopyEndsWithALineFeed) {
    QxMeasureRangeForm form;
    // The box lists the maximum corner first and then the minimum, while the copied text puts the
    // minimum first. The extents are 3 - (-1) = 4 in x and 1 - 1 = 0 in z.
    const double box[6] = {3, 2, 1, -1, 0.5, 1};
    form.setBox(box);
    // Queued before the dialog runs; the click on button 1 at the end is what lets
    // runMeasureRangeDialog return.
    dialogTest::whenShown([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("座標範囲の測定"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, "1035")->text(), QStringLiteral("-1"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, "1025")->text(), QStringLiteral("3"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, "1044")->text(), QStringLiteral("4"));
        EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, "1050")->text(), QStringLiteral("0"));
        child<QPushButton>(dialog, "1444")->click();
        child<QPushButton>(dialog, "1")->click();
    });
    runMeasureRangeDialog(form, nullptr);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-1,0.5,1,3,2,1\n"));
}

} // namespace
