// The five light detail dialogs on their values: the edits' kinds and
// limits, the attenuation dialog's enabling and scroll bar, the beam's label
// and refusal, OK writing the values back and Cancel leaving them.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxLightDetailDlgs.h"
#include "tests/app/dialog_test_support.h"

#include <QCheckBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the light detail dialogs over a QxLightPropertyValues, which they read when built and
// write back on OK. Most tests go through runDetail, which runs a script inside the dialog's modal
// loop and reports whether OK ended it. The attenuation enabling test looks at dialogs without
// running them, and the last test goes through QxLightDetailDialogRunner instead. Refusals are
// collected in messages, so a test can check their texts and order after the dialog has closed.
struct LightDetailDialogsTest : ::testing::Test {
    // Runs `dialog` with `script`; true when it ended with OK.
    static bool runDetail(QDialog& dialog, const std::function<void(QDialog&)>& script) {
        // The zero timer fires inside exec's event loop, when the dialog is visible. Capturing by
        // reference holds because exec does not return until the dialog has ended.
        QTimer::singleShot(0, &dialog, [&] {
            script(dialog);
            // A script that has not closed the dialog would leave exec waiting, so the dialog is
            // rejected and the result is false.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec() == QDialog::Accepted;
    }
    template <class T> static T* at(QWidget& dialog, int id) { return dialogTest::child<T>(dialog, id); }
    // Compares an edit's kind and limits. The value of a limit is looked at just where its flag is
    // set, so callers pass 0 for a limit that the edit does not have.
    static void expectEdit(QWidget& dialog, int id, QxInputEdit::ValueKind kind, bool hasMinimum, double minimum,
                           bool hasMaximum, double maximum) {
        auto* edit = at<Qx3DViewInputEdit>(dialog, id);
        // A fatal assertion returns from this helper alone; the calling script goes on.
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->valueKind, kind) << id;
        EXPECT_EQ(edit->hasMinimum, hasMinimum) << id;
        EXPECT_EQ(edit->hasMaximum, hasMaximum) << id;
        if (kind == QxInputEdit::NonNegativeInteger) {
            if (hasMinimum) {
                EXPECT_EQ(edit->intMinimum, int(minimum)) << id;
            }
        } else {
            if (hasMinimum) {
                EXPECT_EQ(edit->realMinimum, minimum) << id;
            }
            if (hasMaximum) {
                EXPECT_EQ(edit->realMaximum, maximum) << id;
            }
        }
    }

    // The fixture is made anew for each test, so the log starts empty and can be compared as a
    // whole list.
    dialogTest::MessageLog messages;
};

// Two conditions are at work. The light's kind decides whether the spot part can be used at all,
// and the check box then decides whether the start ratio can be edited. An unchecked スポットライト has
// an enabled box but a disabled edit and scroll bar, while a checked 点光源 has the whole part
// disabled.
TEST_F(LightDetailDialogsTest, TheAttenuationDialogEnablesItsSpotPartByKindAndCheck) {
    const struct {
        const char16_t* kind;
        int checked;
        bool spotPart;
        bool start;
    } cases[] = {
        {u"点光源", 1, false, false},      {u"平行光源", 0, false, false}, {u"線光源", 1, false, false},
        {u"面光源", 1, false, false},      {u"スポットライト", 0, true, false},
        {u"スポットライト", 1, true, true}, {u"ビーム光源", 1, true, true},
    };
    for (const auto& c : cases) {
        QxLightPropertyValues values;
        values.kindName = c.kind;
        values.spotAttenuationEnabled = c.checked;
        // The dialog is inspected without being shown, as the enabled state does not depend on
        // visibility.
        QxLightAttenuationDlg dialog(values);
        // Names the light kind in a failure, since the expectations below are the same for each
        // row.
        SCOPED_TRACE(QString::fromStdU16String(c.kind).toStdString());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("光源の減衰の詳細"));
        EXPECT_EQ(at<QCheckBox>(dialog, 1281)->isChecked(), c.checked != 0);
        EXPECT_EQ(at<QCheckBox>(dialog, 1281)->isEnabled(), c.spotPart);
        EXPECT_EQ(at<QLabel>(dialog, 1287)->isEnabled(), c.spotPart);
        EXPECT_EQ(at<QLabel>(dialog, 1516)->isEnabled(), c.start);
        EXPECT_EQ(at<QLabel>(dialog, 1517)->isEnabled(), c.start);
        EXPECT_EQ(at<QLineEdit>(dialog, 1518)->isEnabled(), c.start);
        EXPECT_EQ(at<QScrollBar>(dialog, 1514)->isEnabled(), c.start);
    }
    // The same rule followed live: the default values leave the box unchecked, one click enables
    // the start ratio and a second disables it again.
    QxLightPropertyValues values;
    values.kindName = u"ビーム光源";
    QxLightAttenuationDlg dialog(values);
    EXPECT_FALSE(at<QLineEdit>(dialog, 1518)->isEnabled());
    at<QCheckBox>(dialog, 1281)->click();
    EXPECT_TRUE(at<QLineEdit>(dialog, 1518)->isEnabled());
    EXPECT_TRUE(at<QScrollBar>(dialog, 1514)->isEnabled());
    at<QCheckBox>(dialog, 1281)->click();
    EXPECT_FALSE(at<QLineEdit>(dialog, 1518)->isEnabled());
}

TEST_F(LightDetailDialogsTest, TheAttenuationDialogShowsTheStartInPercentAndScrollsIt) {
    QxLightPropertyValues values;
    values.kindName = u"スポットライト";
    values.spotAttenuationEnabled = 1;
    values.attenuation[0] = 1.5;
    values.attenuation[1] = 0.25;
    values.attenuation[2] = 0.0;
    // Shown as a whole percentage with the fraction dropped: 0.255 is 25.5 percent, and both the
    // edit and the bar start at 25.
    values.spotAttenuationStartRatio = 0.255;
    QxLightAttenuationDlg dialog(values);
    const bool ok = runDetail(dialog, [&](QDialog& shown) {
        for (const int id : std::initializer_list<int>{1283, 1284, 1285})
            expectEdit(shown, id, QxInputEdit::NonNegativeReal, false, 0, false, 0);
        expectEdit(shown, 1518, QxInputEdit::NonNegativeReal, true, 0, true, 100);
        EXPECT_EQ(at<QLineEdit>(shown, 1283)->text(), QStringLiteral("1.5"));
        EXPECT_EQ(at<QLineEdit>(shown, 1284)->text(), QStringLiteral("0.25"));
        auto* start = at<QLineEdit>(shown, 1518);
        auto* bar = at<QScrollBar>(shown, 1514);
        EXPECT_EQ(start->text(), QStringLiteral("25"));
        EXPECT_EQ(bar->value(), 25);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->pageStep(), 10);
        // From 25, a single step gives 26 and pages of 10 give 16 and 6. The next page would reach
        // -4 and stops at 0, where a further step back changes nothing. The edit has to follow the
        // bar each time.
        const struct {
            QAbstractSlider::SliderAction action;
            int position;
        } steps[] = {{QAbstractSlider::SliderSingleStepAdd, 26},
                     {QAbstractSlider::SliderPageStepSub, 16},
                     {QAbstractSlider::SliderPageStepSub, 6},
                     {QAbstractSlider::SliderPageStepSub, 0},
                     {QAbstractSlider::SliderSingleStepSub, 0}};
        for (const auto& step : steps) {
            bar->triggerAction(step.action);
            EXPECT_EQ(bar->value(), step.position);
            EXPECT_EQ(start->text(), QString::number(step.position));
        }
        // The upper end is held in the same way: a page on from 95 would be 105 and stops at 100.
        bar->setSliderPosition(95);
        EXPECT_EQ(start->text(), QStringLiteral("95"));
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(start->text(), QStringLiteral("100"));
        // Out of range and no number: refused, the dialog stays open.
        start->setText(QStringLiteral("101"));
        dialogTest::clickOk(shown);
        EXPECT_TRUE(shown.isVisible());
        // The start is put right before the next field is spoiled, so the second refusal can come
        // from the x alone.
        start->setText(QStringLiteral("40"));
        at<QLineEdit>(shown, 1285)->setText(QStringLiteral("x"));
        dialogTest::clickOk(shown);
        EXPECT_TRUE(shown.isVisible());
        // Two refused OKs have written nothing, not even the start ratio of 40 that was valid by
        // then.
        EXPECT_EQ(values.spotAttenuationStartRatio, 0.255);
        at<QLineEdit>(shown, 1285)->setText(QStringLiteral("2"));
        // Clears the box just before the accepted OK. The start ratio is written back all the
        // same, as 0.4, along with the cleared flag.
        at<QCheckBox>(shown, 1281)->click();
        dialogTest::clickOk(shown);
    });
    ASSERT_TRUE(ok);
    // One message for each refusal, in order: the range for 101, then the number message for x.
    EXPECT_EQ(messages.messages, (QStringList{rangeMessage(0, 100), numberMessage()}));
    EXPECT_EQ(values.spotAttenuationStartRatio, 0.4);
    EXPECT_EQ(values.spotAttenuationEnabled, 0);
    EXPECT_EQ(values.attenuation[0], 1.5);
    EXPECT_EQ(values.attenuation[2], 2.0);
}

// All five dialogs stand over the same values, so one that wrote on Cancel would show up in the
// comparison with the copy. The 7 typed into each differs from every value set here.
TEST_F(LightDetailDialogsTest, CancelLeavesEveryDialogsValues) {
    QxLightPropertyValues values;
    values.kindName = u"スポットライト";
    values.spotExtentDegrees = 30;
    values.size = 5;
    values.areaLightPrecision = 3;
    values.attenuation[0] = 1;
    // A full copy, taken before any dialog exists.
    const QxLightPropertyValues before = values;
    QxLightAttenuationDlg attenuation(values);
    QxSpotLightDetailDlg spot(values);
    QxBeamLightDetailDlg beam(values);
    QxLineLightDetailDlg line(values);
    QxAreaLightDetailDlg area(values);
    // Names one edit to change in each dialog. The id 1143 occurs in both the beam and the area
    // dialog, so an id has meaning just within its own dialog.
    const struct {
        QDialog* dialog;
        int edit;
    } dialogs[] = {{&attenuation, 1283}, {&spot, 1274}, {&beam, 1143}, {&line, 1344}, {&area, 1143}};
    for (const auto& d : dialogs) {
        EXPECT_FALSE(runDetail(*d.dialog, [&](QDialog& shown) {
            at<QLineEdit>(shown, d.edit)->setText(QStringLiteral("7"));
            QTest::mouseClick(at<QPushButton>(shown, 2), Qt::LeftButton);
        }));
    }
    EXPECT_EQ(values.spotExtentDegrees, before.spotExtentDegrees);
    EXPECT_EQ(values.size, before.size);
    EXPECT_EQ(values.areaLightPrecision, before.areaLightPrecision);
    EXPECT_EQ(values.attenuation[0], before.attenuation[0]);
}

TEST_F(LightDetailDialogsTest, TheSpotDialogEditsTheSpreadAndTheSquareFlag) {
    QxLightPropertyValues values;
    values.spotExtentDegrees = 30;
    QxSpotLightDetailDlg dialog(values);
    ASSERT_TRUE(runDetail(dialog, [&](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("スポットライトの詳細"));
        // The spread is limited to 0 through 180 degrees by the edit itself.
        expectEdit(shown, 1274, QxInputEdit::NonNegativeReal, true, 0, true, 180);
        EXPECT_EQ(at<QLineEdit>(shown, 1274)->text(), QStringLiteral("30"));
        EXPECT_FALSE(at<QCheckBox>(shown, 1596)->isChecked());
        EXPECT_EQ(at<QCheckBox>(shown, 1596)->text(), QStringLiteral("四角"));
        at<QLineEdit>(shown, 1274)->setText(QStringLiteral("12.5"));
        at<QCheckBox>(shown, 1596)->click();
        dialogTest::clickOk(shown);
    }));
    // 12.5 has an exact float value, so a plain equality check is enough.
    EXPECT_EQ(values.spotExtentDegrees, 12.5f);
    EXPECT_EQ(values.squareLight, 1);
}

// The square flag chooses the wording for the size, 半径 when it is off and 長さ when it is on, in the
// label as well as in the refusal. The table runs the dialog once from each starting state.
TEST_F(LightDetailDialogsTest, TheBeamDialogRelabelsItsSizeAndRefusesZero) {
    const struct {
        bool square;
        const char* label;
        const char* message;
    } cases[] = {{false, "半径：", "半径は、0より大きな値を指定して下さい。"},
                 {true, "長さ：", "長さは、0より大きな値を指定して下さい。"}};
    for (const auto& c : cases) {
        QxLightPropertyValues values;
        values.size = 5;
        values.squareLight = c.square ? 1 : 0;
        // Both passes share the fixture's log, so it is emptied to let each expect exactly one
        // message.
        messages.messages.clear();
        QxBeamLightDetailDlg dialog(values);
        ASSERT_TRUE(runDetail(dialog, [&](QDialog& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("ビーム光源の詳細"));
            // The edit has no lower limit of its own and takes 0 as a number. The refusal of zero
            // therefore comes with the size message from the table, not with a range message.
            expectEdit(shown, 1143, QxInputEdit::NonNegativeReal, false, 0, false, 0);
            EXPECT_EQ(at<QLabel>(shown, 1694)->text(), QString::fromUtf8(c.label));
            at<QLineEdit>(shown, 1143)->setText(QStringLiteral("0"));
            dialogTest::clickOk(shown);
            EXPECT_TRUE(shown.isVisible());
            // The refused OK has left the stored size alone.
            EXPECT_EQ(values.size, 5.0f);
            // The check box relabels the size.
            at<QCheckBox>(shown, 1596)->click();
            EXPECT_EQ(at<QLabel>(shown, 1694)->text(),
                      c.square ? QStringLiteral("半径：") : QStringLiteral("長さ："));
            // The second click returns the box to its starting state, which is why squareLight is
            // expected unchanged after OK.
            at<QCheckBox>(shown, 1596)->click();
            at<QLineEdit>(shown, 1143)->setText(QStringLiteral("2"));
            dialogTest::clickOk(shown);
        }));
        EXPECT_EQ(messages.messages, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(values.size, 2.0f);
        EXPECT_EQ(values.squareLight, c.square ? 1 : 0);
    }
}

// Runs the line dialog and then the area dialog over the same values, so the second shows what the
// first wrote.
TEST_F(LightDetailDialogsTest, TheLineAndAreaDialogsEditThePrecisionAndTheSide) {
    QxLightPropertyValues values;
    values.size = 5;
    values.areaLightPrecision = 3;
    QxLineLightDetailDlg line(values);
    ASSERT_TRUE(runDetail(line, [&](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("線光源の詳細"));
        expectEdit(shown, 1344, QxInputEdit::NonNegativeInteger, true, 1, false, 0);
        // The precision is a whole number from 1 up, so 2.5 is refused with the number message and
        // the dialog stays open for the 4.
        at<QLineEdit>(shown, 1344)->setText(QStringLiteral("2.5"));
        dialogTest::clickOk(shown);
        EXPECT_TRUE(shown.isVisible());
        at<QLineEdit>(shown, 1344)->setText(QStringLiteral("4"));
        dialogTest::clickOk(shown);
    }));
    EXPECT_EQ(messages.messages, QStringList{numberMessage()});
    EXPECT_EQ(values.areaLightPrecision, 4);
    // Built after the line dialog has written 4, which is the precision it then shows; the size is
    // still the 5 set at the start.
    QxAreaLightDetailDlg area(values);
    ASSERT_TRUE(runDetail(area, [&](QDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("面光源の詳細"));
        expectEdit(shown, 1143, QxInputEdit::NonNegativeReal, false, 0, false, 0);
        expectEdit(shown, 1344, QxInputEdit::NonNegativeInteger, true, 1, false, 0);
        EXPECT_EQ(at<QLineEdit>(shown, 1143)->text(), QStringLiteral("5"));
        EXPECT_EQ(at<QLineEdit>(shown, 1344)->text(), QStringLiteral("4"));
        at<QLineEdit>(shown, 1143)->setText(QStringLiteral("0.75"));
        at<QLineEdit>(shown, 1344)->setText(QStringLiteral("6"));
        dialogTest::clickOk(shown);
    }));
    // The side takes a fraction where the precision does not, and 0.75 is exact as a float.
    EXPECT_EQ(values.size, 0.75f);
    EXPECT_EQ(values.areaLightPrecision, 6);
}

// Calls each of the runner's five methods in turn. The title tells which dialog really opened, and
// the parent must be the widget that the runner was built with.
TEST_F(LightDetailDialogsTest, TheRunnerShowsEachDialogOverItsParent) {
    QWidget parent;
    QxLightDetailDialogRunner runner(&parent);
    QxLightPropertyValues values;
    values.kindName = u"点光源";
    // The beam dialog refuses a size of 0, so a positive one is needed for its OK to go through.
    values.size = 5;
    // The methods are wrapped in functions of one type, so a single loop can pair each with its
    // expected title.
    const struct {
        std::function<bool(QxLightPropertyValues&)> run;
        const char* title;
    } runs[] = {
        {[&](QxLightPropertyValues& v) { return runner.runAttenuation(v); }, "光源の減衰の詳細"},
        {[&](QxLightPropertyValues& v) { return runner.runSpotDetails(v); }, "スポットライトの詳細"},
        {[&](QxLightPropertyValues& v) { return runner.runBeamDetails(v); }, "ビーム光源の詳細"},
        {[&](QxLightPropertyValues& v) { return runner.runLineDetails(v); }, "線光源の詳細"},
        {[&](QxLightPropertyValues& v) { return runner.runAreaDetails(v); }, "面光源の詳細"},
    };
    for (const auto& r : runs) {
        // The title and the owner are noted while the dialog is open and checked after the call,
        // when the dialog has closed. The script is queued first because the run blocks.
        QString title;
        QWidget* owner = nullptr;
        dialogTest::whenShown([&](QWidget* shown) {
            title = shown->windowTitle();
            owner = shown->parentWidget();
            dialogTest::clickOk(*shown);
        });
        EXPECT_TRUE(r.run(values)) << r.title;
        EXPECT_EQ(title, QString::fromUtf8(r.title));
        EXPECT_EQ(owner, &parent);
    }
}

} // namespace
