// Dialog 361 "三角形メッシュの凹凸を減らす": the spin rule on a typed count,
// the angle controls following box 1577 (on opening and on clicks), and
// what OK and Cancel leave for the next opening.

#include "app/dialogs/QxReduceMeshUnevennessDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "tests/app/dialog_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;
using dialogTest::whenShown;

// Works one modal dialog through its runner, with the clicks and typed texts queued by whenShown
// before run is called. A form built afterwards shows what was remembered, since accepted values
// outlive the form that took them. The fixture therefore resets them around each test, which also
// gives the opening state the tests count on: count 1 and box 1577 ticked.
class ReduceUnevennessDialogTest : public testing::Test {
protected:
    void SetUp() override { QxReduceMeshUnevennessForm::resetRemembered(); }
    void TearDown() override { QxReduceMeshUnevennessForm::resetRemembered(); }
};

// Whether the angle edit and both of its labels are enabled, all alike.
bool reduceDlgAngleEnabled(QWidget* d) {
    // The edit's state is the reference: a label that differs is reported as a failure here, and
    // the caller still gets the edit's state to check against the box.
    const bool edit = child<Qx3DViewInputEdit>(d, "1581")->isEnabled();
    EXPECT_EQ(child<QLabel>(d, "1579")->isEnabled(), edit);
    EXPECT_EQ(child<QLabel>(d, "1580")->isEnabled(), edit);
    return edit;
}

TEST_F(ReduceUnevennessDialogTest, TypedCountIsBroughtIntoRangeByTheSpinAndOkRemembersIt) {
    QxReduceMeshUnevennessForm form;
    QxReduceMeshUnevennessDialogRunner runner;
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("三角形メッシュの凹凸を減らす"));
        auto* count = child<Qx3DViewInputEdit>(d, "1177");
        EXPECT_EQ(count->text(), QStringLiteral("1"));
        EXPECT_TRUE(child<QCheckBox>(d, "1577")->isChecked());
        EXPECT_TRUE(reduceDlgAngleEnabled(d));
        // 45 lies above the range. The up click brings it to 30 instead of 46, and the down click
        // then takes a normal step to 29.
        count->setText(QStringLiteral("45"));
        child<QToolButton>(d, "1578.up")->click();
        EXPECT_EQ(count->text(), QStringLiteral("30"));
        child<QToolButton>(d, "1578.down")->click();
        EXPECT_EQ(count->text(), QStringLiteral("29"));
        child<Qx3DViewInputEdit>(d, "1581")->setText(QStringLiteral("22.5"));
        child<QPushButton>(d, "1")->click();
    });
    ASSERT_TRUE(runner.run(form));
    EXPECT_EQ(form.count, 29u);
    const QxReduceMeshUnevennessForm next;
    EXPECT_EQ(next.count, 29u);
    EXPECT_FLOAT_EQ(next.angle, 22.5f);
}

TEST_F(ReduceUnevennessDialogTest, AngleControlsFollowThePairingBox) {
    {
        QxReduceMeshUnevennessForm form;
        QxReduceMeshUnevennessDialogRunner runner;
        whenShown([](QWidget* d) {
            auto* pairing = child<QCheckBox>(d, "1577");
            pairing->click();
            EXPECT_FALSE(reduceDlgAngleEnabled(d));
            pairing->click();
            EXPECT_TRUE(reduceDlgAngleEnabled(d));
            // The third click leaves the box unticked, the opposite of its opening state, so that
            // OK has a change to remember.
            pairing->click();
            child<QPushButton>(d, "1")->click();
        });
        ASSERT_TRUE(runner.run(form));
        EXPECT_FALSE(form.pairing);
    }
    // The next opening starts unticked, with the angle disabled.
    QxReduceMeshUnevennessForm form;
    // This run is cancelled; it only looks at the state the accepted run above left.
    QxReduceMeshUnevennessDialogRunner runner;
    whenShown([](QWidget* d) {
        EXPECT_FALSE(child<QCheckBox>(d, "1577")->isChecked());
        EXPECT_FALSE(reduceDlgAngleEnabled(d));
        child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runner.run(form));
}

TEST_F(ReduceUnevennessDialogTest, CancelKeepsThePreviousValues) {
    QxReduceMeshUnevennessForm form;
    QxReduceMeshUnevennessDialogRunner runner;
    whenShown([](QWidget* d) {
        // Both 12 and the unticked box differ from the reset values, so either one leaking through
        // Cancel would show in the next form.
        child<Qx3DViewInputEdit>(d, "1177")->setText(QStringLiteral("12"));
        child<QCheckBox>(d, "1577")->click();
        child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runner.run(form));
    const QxReduceMeshUnevennessForm next;
    EXPECT_EQ(next.count, 1u);
    EXPECT_TRUE(next.pairing);
}

} // namespace
