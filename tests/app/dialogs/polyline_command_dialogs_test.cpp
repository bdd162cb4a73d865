// Dialogs 178 ("選択された線分の分割") and 269 ("面取り") on their forms: the
// count's limits and up-down control, the values kept for the next run.

#include "app/dialogs/QxChamferDlg.h"
#include "app/dialogs/QxDivideLinesDlg.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "tests/app/dialog_test_support.h"

#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs two modal dialogs through their runners: a test queues a callback with whenShown and then
// calls run, and the callback works the controls, which it finds by object name ("1" accepts, "2"
// cancels). What a run leaves behind is read from a newly constructed form, because the forms keep
// their last accepted values outside a single instance. The fixture clears that shared state
// before and after each test, so the tests do not depend on their order.
class PolylineCommandDialogs : public testing::Test {
protected:
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
    static void resetAll() {
        QxDivideLinesForm::resetRemembered();
        QxChamferForm::resetRemembered();
    }
};

TEST_F(PolylineCommandDialogs, DivideLinesKeepsTheCountWithinItsLimits) {
    struct Case {
        const char* typed;
        unsigned stored;
    };
    // 7 is taken as typed, "1" and "0" are raised to 2, and 100000000 is lowered to 10000.
    const Case cases[] = {{"7", 7u}, {"1", 2u}, {"0", 2u}, {"100000000", 10000u}};
    for (const Case& c : cases) {
        QxDivideLinesForm form;
        QxDivideLinesDialogRunner runner;
        dialogTest::whenShown([&c](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("178"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("選択された線分の分割"));
            dialogTest::child<Qx3DViewInputEdit>(d, "1111")->setText(QString::fromLatin1(c.typed));
            dialogTest::child<QPushButton>(d, "1")->click();
        });
        EXPECT_TRUE(runner.run(form)) << c.typed;
        EXPECT_EQ(form.divisionCount, c.stored) << c.typed;
        // A second, new form shows that the count was remembered and not only written into the
        // form that was run.
        EXPECT_EQ(QxDivideLinesForm().divisionCount, c.stored) << c.typed;
    }
}

TEST_F(PolylineCommandDialogs, DivideLinesSpinStopsAtTwoAndCancelKeepsTheCount) {
    QxDivideLinesForm form;
    QxDivideLinesDialogRunner runner;
    dialogTest::whenShown([](QWidget* d) {
        auto* count = dialogTest::child<Qx3DViewInputEdit>(d, "1111");
        EXPECT_EQ(count->text(), QStringLiteral("2"));
        auto* up = dialogTest::child<QToolButton>(d, "1113.up");
        auto* down = dialogTest::child<QToolButton>(d, "1113.down");
        up->click();
        up->click();
        EXPECT_EQ(count->text(), QStringLiteral("4"));
        // Five steps down from 4 would end at -1 without a floor; the text stops at 2.
        for (int i = 0; i < 5; ++i)
            down->click();
        EXPECT_EQ(count->text(), QStringLiteral("2"));
        // Leaves 3 in the edit, so that Cancel has a changed count to discard.
        up->click();
        dialogTest::child<QPushButton>(d, "2")->click();
    });
    EXPECT_FALSE(runner.run(form));
    EXPECT_EQ(QxDivideLinesForm().divisionCount, 2u);
}

TEST_F(PolylineCommandDialogs, ChamferStoresTheLengthOnOkOnly) {
    const struct {
        const char* typed;
        const char* button;
        float remembered;
    } runs[] = {{"2.5", "1", 2.5f}, {"9", "2", 2.5f}};
    // The order matters: the first run accepts 2.5, the second cancels 9, and the remembered 2.5
    // has to survive that.
    for (const auto& run : runs) {
        QxChamferForm form;
        QxChamferDialogRunner runner;
        dialogTest::whenShown([&run](QWidget* d) {
            EXPECT_EQ(d->objectName(), QStringLiteral("269"));
            EXPECT_EQ(d->windowTitle(), QStringLiteral("面取り"));
            dialogTest::child<Qx3DViewInputEdit>(d, "1168")->setText(QString::fromLatin1(run.typed));
            dialogTest::child<QPushButton>(d, run.button)->click();
        });
        runner.run(form);
        EXPECT_FLOAT_EQ(QxChamferForm().length, run.remembered) << run.typed;
    }
    QxChamferForm next;
    QxChamferDlg dialog(next);
    EXPECT_EQ(dialog.findChild<Qx3DViewInputEdit*>(QStringLiteral("1168"))->text(),
              QStringLiteral("2.5"));
}

} // namespace
