// The add-light dialog on screen over its form: the controls and their kinds,
// the kind list by name, each kind's layout, the line light's second end
// point, the softness bar and edit, the colour row without a material, and
// the detail dialogs run modally over it with scripted answers.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAddLightDlg.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "commands/QxAddLightForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Runs the dialog modally with a script, as the tests need its own event loop and the detail
// dialogs open on top of it. Three things outlive a test and are put back in the destructor: the
// remembered form settings and the global colour picker. The settings are also cleared at the
// start, so that the defaults hold whatever ran before.
struct AddLightDialogTest : ::testing::Test {
    AddLightDialogTest() {
        QxAddFigureForm::forgetRememberedSettings();
        document.setViewManager(&views);
        views.documentForViews = &document;
        views.cursorVisible = false;
    }
    ~AddLightDialogTest() override {
        QxAddFigureForm::forgetRememberedSettings();
        propertyDialogColourPicker() = savedPicker;
    }

    // Runs the dialog with `script` and returns whether it ended with OK.
    bool run(const std::function<void(QDialog&)>& script) {
        QxAddLightForm form(document, views);
        QxAddLightDlg dialog(form, nullptr);
        // Queued before exec() and delivered by its event loop. The dialog is the timer's context,
        // so the call is dropped if the dialog is gone. Capturing by reference works because
        // exec() blocks until the script has ended.
        QTimer::singleShot(0, &dialog, [&] {
            script(dialog);
            // After a successful OK the dialog is hidden and keeps its Accepted result. Otherwise
            // it is still up, also when an ASSERT left the script early, and must be closed for
            // exec() to return.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec() == QDialog::Accepted;
    }

    template <class T> static T* at(QWidget& dialog, int id) { return dialogTest::child<T>(dialog, id); }

    // Picks a kind as a user would. setCurrentIndex() alone does not emit activated(), which Qt
    // keeps for user choices, so the signal is emitted by hand. A name that is not in the list
    // gives -1 and ends this helper, but the calling script goes on.
    static void chooseKind(QWidget& dialog, const QString& name) {
        auto* kind = at<QComboBox>(dialog, 1273);
        const int index = kind->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        kind->setCurrentIndex(index);
        emit kind->activated(index);
    }
    // setText() does not emit editingFinished(), so a test that needs the reaction to a finished
    // entry has to emit that signal itself.
    static void setTexts(QWidget& dialog, std::initializer_list<std::pair<int, const char*>> texts) {
        for (const auto& [id, text] : texts)
            at<QLineEdit>(dialog, id)->setText(QString::fromLatin1(text));
    }
    // Returns the texts in the order of the ids, so one comparison covers a whole row of fields.
    static QStringList texts(QWidget& dialog, std::initializer_list<int> ids) {
        QStringList shown;
        for (const int id : ids)
            shown << at<QLineEdit>(dialog, id)->text();
        return shown;
    }
    // Clicks `id` of `dialog` with `script` answering the dialog it opens.
    static void clickAnswering(QWidget& dialog, int id, std::function<void(QWidget&)> script) {
        // The answer has to be registered before the click, because the click does not return
        // while the modal dialog it opens is running. The script is copied into the callback. A
        // dialog the script leaves open is rejected, which is also how a test cancels a detail
        // dialog.
        dialogTest::whenShown([script](QWidget* shown) {
            script(*shown);
            if (auto* opened = qobject_cast<QDialog*>(shown); opened != nullptr && opened->isVisible())
                opened->reject();
        });
        QTest::mouseClick(at<QPushButton>(dialog, id), Qt::LeftButton);
    }
    // Looks only at the newest figure and gives null when the list is empty or that figure is no
    // light. The pointer leads into the document's figure, so it must not be used after the figure
    // is gone.
    const QxLight* addedLight() {
        const auto& list = document.getFigureList();
        const auto* figure = list.empty() ? nullptr : dynamic_cast<const QxLightFigure*>(list.back());
        return figure != nullptr ? &figure->getLight() : nullptr;
    }

    FakeViewManager views;
    CMy3DViewDoc document;
    dialogTest::MessageLog messages;
    // Copied while the fixture is built, before a test body can replace the picker, so the
    // destructor can restore it.
    QxColourPicker savedPicker = propertyDialogColourPicker();
};

// Besides the values, this fixes which controls start disabled. A point light has no direction and
// no details, attenuation is unchecked so its button is off, and softness 0 leaves nothing for the
// precision field 2269 to act on.
TEST_F(AddLightDialogTest, OpensWithTheDefaultsAndTheFieldKinds) {
    run([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("光源の追加"));
        auto* kind = at<QComboBox>(dialog, 1273);
        QStringList items;
        for (int i = 0; i < kind->count(); ++i)
            items << kind->itemText(i);
        EXPECT_EQ(items, (QStringList{"点光源", "スポットライト", "平行光源", "ビーム光源", "線光源", "面光源"}));
        EXPECT_EQ(kind->currentText(), QStringLiteral("点光源"));
        EXPECT_EQ(at<QLineEdit>(dialog, 1214)->text(), QStringLiteral("0.7"));
        EXPECT_TRUE(at<QCheckBox>(dialog, 1714)->isChecked());
        EXPECT_FALSE(at<QCheckBox>(dialog, 1286)->isChecked());
        EXPECT_EQ(at<QLineEdit>(dialog, 2262)->text(), QStringLiteral("0"));
        EXPECT_EQ(at<QLineEdit>(dialog, 2269)->text(), QStringLiteral("3"));
        EXPECT_FALSE(at<QLineEdit>(dialog, 2269)->isEnabled());
        EXPECT_FALSE(at<QLabel>(dialog, 2271)->isEnabled());
        EXPECT_FALSE(at<QGroupBox>(dialog, 1278)->isEnabled());
        EXPECT_FALSE(at<QPushButton>(dialog, 1808)->isEnabled());
        EXPECT_FALSE(at<QPushButton>(dialog, 1282)->isEnabled());
        EXPECT_TRUE(at<QCheckBox>(dialog, 1209)->isChecked());
        // These two ids must not exist in this dialog at all; being hidden or disabled would not
        // be enough.
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("1036")), nullptr);
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("2173")), nullptr);
        EXPECT_EQ(at<QPushButton>(dialog, 1031)->text(), QStringLiteral("変更..."));
        EXPECT_EQ(at<QLabel>(dialog, 1034)->palette().color(QPalette::Window), QColor(255, 255, 255));
        // The minimum is compared even for fields without one, where 0 is expected. The last row
        // is an integer field, whose limit is kept apart from the real one.
        const struct {
            int id;
            QxInputEdit::ValueKind kind;
            bool hasMinimum;
            double minimum;
        } edits[] = {{1214, QxInputEdit::Real, false, 0},       {1020, QxInputEdit::Real, false, 0},
                     {1024, QxInputEdit::Real, false, 0},       {1275, QxInputEdit::Real, false, 0},
                     {1277, QxInputEdit::Real, false, 0},       {2262, QxInputEdit::NonNegativeReal, true, 0},
                     {2269, QxInputEdit::NonNegativeInteger, true, 1}};
        for (const auto& e : edits) {
            auto* edit = at<Qx3DViewInputEdit>(dialog, e.id);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->valueKind, e.kind) << e.id;
            EXPECT_EQ(edit->hasMinimum, e.hasMinimum) << e.id;
            // Integer and real fields hold their limits in different members, so the kind decides
            // which one is read. For id 2269 that is intMinimum, expected to be 1.
            if (e.kind == QxInputEdit::NonNegativeInteger) {
                EXPECT_EQ(edit->intMinimum, int(e.minimum)) << e.id;
            } else {
                EXPECT_EQ(edit->realMinimum, e.minimum) << e.id;
            }
        }
        // The bar counts tenths of the softness: 0 to 100 covers 0 to 10, an arrow step is 0.1 and
        // a page is 1.
        auto* bar = at<QScrollBar>(dialog, 2265);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 100);
        EXPECT_EQ(bar->singleStep(), 1);
        EXPECT_EQ(bar->pageStep(), 10);
        EXPECT_EQ(bar->value(), 0);
    });
}

// One table row gives a kind's captions and its enabled controls. The line light is the odd one:
// it uses the direction group for a second position, so the captions of both groups change. The
// kinds are chosen one after another in the same dialog, so each row also checks that nothing is
// left over from the row before.
TEST_F(AddLightDialogTest, EachKindLaysOutTheDialogByItsRow) {
    struct Row {
        const char* kind;
        const char* positionCaption;
        const char* directionCaption;
        bool direction, attenuate, attenuationButton, softness, precision, details;
    };
    // Attenuation checked, shadows on and softness 2.
    const Row rows[] = {
        {"点光源", "位置", "方向（ベクトル）", false, true, true, true, true, false},
        {"スポットライト", "位置", "方向（ベクトル）", true, true, true, true, true, true},
        {"平行光源", "位置", "方向（ベクトル）", true, false, false, true, true, false},
        {"ビーム光源", "位置", "方向（ベクトル）", true, true, true, true, true, true},
        {"線光源", "位置1", "位置2", true, true, true, false, false, true},
        {"面光源", "位置", "方向（ベクトル）", true, true, true, false, false, true},
    };
    run([&](QDialog& dialog) {
        // The precision column can be true only while the softness is above 0, hence the 2. The
        // signal follows because setText() does not report a finished entry.
        at<QLineEdit>(dialog, 2262)->setText(QStringLiteral("2"));
        emit at<QLineEdit>(dialog, 2262)->editingFinished();
        // Checked while the point light is chosen, since the parallel light disables this box. The
        // check survives that kind: the button 1282 is off in the parallel row and on again in the
        // beam row without another click.
        at<QCheckBox>(dialog, 1286)->click();
        ASSERT_TRUE(at<QCheckBox>(dialog, 1286)->isChecked());
        for (const Row& row : rows) {
            const QString name = QString::fromUtf8(row.kind);
            chooseKind(dialog, name);
            // Names the row in each failure message below, as all rows share the same
            // expectations.
            SCOPED_TRACE(row.kind);
            EXPECT_EQ(at<QComboBox>(dialog, 1273)->currentText(), name);
            EXPECT_EQ(at<QGroupBox>(dialog, 1342)->title(), QString::fromUtf8(row.positionCaption));
            EXPECT_EQ(at<QGroupBox>(dialog, 1278)->title(), QString::fromUtf8(row.directionCaption));
            EXPECT_EQ(at<QGroupBox>(dialog, 1278)->isEnabled(), row.direction);
            EXPECT_EQ(at<QLineEdit>(dialog, 1276)->isEnabled(), row.direction);
            EXPECT_EQ(at<QCheckBox>(dialog, 1286)->isEnabled(), row.attenuate);
            EXPECT_EQ(at<QPushButton>(dialog, 1282)->isEnabled(), row.attenuationButton);
            EXPECT_EQ(at<QLineEdit>(dialog, 2262)->isEnabled(), row.softness);
            EXPECT_EQ(at<QScrollBar>(dialog, 2265)->isEnabled(), row.softness);
            EXPECT_EQ(at<QLabel>(dialog, 2270)->isEnabled(), row.softness);
            EXPECT_EQ(at<QLineEdit>(dialog, 2269)->isEnabled(), row.precision);
            EXPECT_EQ(at<QLabel>(dialog, 2271)->isEnabled(), row.precision);
            EXPECT_EQ(at<QPushButton>(dialog, 1808)->isEnabled(), row.details);
            EXPECT_TRUE(at<QGroupBox>(dialog, 1342)->isEnabled());
            EXPECT_TRUE(at<QLineEdit>(dialog, 1022)->isEnabled());
            EXPECT_TRUE(at<QCheckBox>(dialog, 1714)->isEnabled());
        }
        // Shadows off disables the softness and the precision.
        chooseKind(dialog, QStringLiteral("点光源"));
        // The point light has just been chosen again because the loop ends on the area light,
        // which already has softness and precision disabled. Turning shadows off there would prove
        // nothing.
        at<QCheckBox>(dialog, 1714)->click();
        EXPECT_FALSE(at<QLineEdit>(dialog, 2262)->isEnabled());
        EXPECT_FALSE(at<QScrollBar>(dialog, 2265)->isEnabled());
        EXPECT_FALSE(at<QLineEdit>(dialog, 2269)->isEnabled());
        // Attenuation off disables its details.
        at<QCheckBox>(dialog, 1286)->click();
        EXPECT_FALSE(at<QPushButton>(dialog, 1282)->isEnabled());
    });
}

// The light keeps a direction vector, but the line light shows its end point. With position (1, 2,
// 3) and vector (3, 4, 0) the fields show (4, 6, 3). Going to another kind subtracts the position
// again, so switching back and forth must not add it twice.
TEST_F(AddLightDialogTest, TheLineLightShowsItsSecondEndAndIsAddedWithTheVector) {
    const bool ok = run([&](QDialog& dialog) {
        chooseKind(dialog, QStringLiteral("スポットライト"));
        // Typed while the spotlight is chosen, so the last three numbers are taken as a vector and
        // not as an end point.
        setTexts(dialog, {{1020, "1"}, {1022, "2"}, {1024, "3"}, {1275, "3"}, {1276, "4"}, {1277, "0"}});
        chooseKind(dialog, QStringLiteral("線光源"));
        EXPECT_EQ(texts(dialog, {1275, 1276, 1277}), (QStringList{"4", "6", "3"}));
        chooseKind(dialog, QStringLiteral("点光源"));
        EXPECT_EQ(texts(dialog, {1275, 1276, 1277}), (QStringList{"3", "4", "0"}));
        chooseKind(dialog, QStringLiteral("線光源"));
        EXPECT_EQ(texts(dialog, {1020, 1022, 1024, 1275, 1276, 1277}),
                  (QStringList{"1", "2", "3", "4", "6", "3"}));
        dialogTest::clickOk(dialog);
    });
    ASSERT_TRUE(ok);
    const QxLight* light = addedLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->kind, kLightLine);
    // OK turns the shown end point back into the vector: (4 - 1, 6 - 2, 3 - 3) is (3, 4, 0). The
    // tolerance of 0 asks for exact values, which small whole numbers allow.
    EXPECT_TRUE(light->direction.equals({3, 4, 0}, 0.0));
    EXPECT_TRUE(light->position.equals({1, 2, 3}, 0.0));
    EXPECT_EQ(document.undoHistory().historyBox().recordEntry(0), u"1 光源の追加");

    // Reopened with the settings saved: position 2 again.
    run([&](QDialog& dialog) {
        EXPECT_EQ(at<QComboBox>(dialog, 1273)->currentText(), QStringLiteral("線光源"));
        EXPECT_EQ(at<QGroupBox>(dialog, 1278)->title(), QStringLiteral("位置2"));
        EXPECT_EQ(texts(dialog, {1275, 1276, 1277}), (QStringList{"4", "6", "3"}));
    });
}

// The text may be finer or larger than the bar can show, and it stays as typed until the bar
// moves. Then the bar's value is written to the text. Precision follows the softness as well,
// going on above 0 and off at 0.
TEST_F(AddLightDialogTest, TheSoftnessBarAndEditFollowEachOther) {
    const bool ok = run([&](QDialog& dialog) {
        auto* softness = at<QLineEdit>(dialog, 2262);
        auto* bar = at<QScrollBar>(dialog, 2265);
        softness->setText(QStringLiteral("3.05"));
        emit softness->editingFinished();
        // 3.05 is 30.5 tenths and the bar stands at 30. The next arrow step gives 31 and the text
        // 3.1, so the half tenth is lost once the bar is used.
        EXPECT_EQ(bar->value(), 30);
        EXPECT_TRUE(at<QLineEdit>(dialog, 2269)->isEnabled());
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(bar->value(), 31);
        EXPECT_EQ(softness->text(), QStringLiteral("3.1"));
        // Four pages down from 31 pass 21, 11 and 1, and the last one stops at 0 instead of going
        // to -9.
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(softness->text(), QStringLiteral("0"));
        EXPECT_FALSE(at<QLineEdit>(dialog, 2269)->isEnabled());
        // Stands in for a drag: the position is set first, then the move action is raised, which
        // reads that position. 30 tenths are written as 3, without a decimal part.
        bar->setSliderPosition(30);
        bar->triggerAction(QAbstractSlider::SliderMove);
        EXPECT_EQ(bar->value(), 30);
        EXPECT_EQ(softness->text(), QStringLiteral("3"));
        // A typed value beyond the bar's end puts it at the end.
        softness->setText(QStringLiteral("30"));
        emit softness->editingFinished();
        // 30 would be 300 tenths, so the bar stops at its maximum of 100.
        EXPECT_EQ(bar->value(), 100);
        dialogTest::clickOk(dialog);
    });
    ASSERT_TRUE(ok);
    ASSERT_NE(addedLight(), nullptr);
    // The stored softness is neither the typed 30 nor the 10 that the bar's end stands for, so the
    // light's field can't be compared directly with the text.
    EXPECT_EQ(addedLight()->shadowSoftness, 89.0);
}

TEST_F(AddLightDialogTest, TheColourIsTheLightsAndMakesNoMaterial) {
    // Replaces the global picker, so no colour dialog opens. The colour goes back through the
    // reference, and true stands for a choice that was made.
    propertyDialogColourPicker() = [](QWidget*, QColor& colour) {
        colour = QColor(255, 0, 0);
        return true;
    };
    // Taken before the dialog runs and compared afterwards, so the test does not depend on how
    // many materials a new document has.
    const std::size_t materials = document.getMaterialList().size();
    const bool ok = run([&](QDialog& dialog) {
        QTest::mouseClick(at<QPushButton>(dialog, 1031), Qt::LeftButton);
        EXPECT_EQ(at<QLabel>(dialog, 1034)->palette().color(QPalette::Window), QColor(255, 0, 0));
        dialogTest::clickOk(dialog);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(addedLight()->colour, colourToPacked(QColor(255, 0, 0)));
    EXPECT_EQ(document.getMaterialList().size(), materials);
    // A single history entry shows that adding the light and setting its colour are one step for
    // undo.
    EXPECT_EQ(document.undoHistory().historyBox().recordEntryCount(), 1u);
}

// The detail dialogs hand their values back to the add dialog, and the light gets them only with
// the final OK. Each clickAnswering() returns after its detail dialog has closed, so the next step
// already sees the result.
TEST_F(AddLightDialogTest, TheDetailDialogsRunOverItWithTheirValues) {
    const bool ok = run([&](QDialog& dialog) {
        chooseKind(dialog, QStringLiteral("スポットライト"));
        clickAnswering(dialog, 1808, [&](QWidget& spot) {
            EXPECT_EQ(spot.windowTitle(), QStringLiteral("スポットライトの詳細"));
            EXPECT_EQ(spot.parentWidget(), &dialog);
            EXPECT_EQ(at<QLineEdit>(spot, 1274)->text(), QStringLiteral("30"));
            at<QLineEdit>(spot, 1274)->setText(QStringLiteral("45"));
            at<QCheckBox>(spot, 1596)->click();
            dialogTest::clickOk(spot);
        });
        // Cancel keeps what the first run returned.
        clickAnswering(dialog, 1808, [&](QWidget& spot) {
            EXPECT_EQ(at<QLineEdit>(spot, 1274)->text(), QStringLiteral("45"));
            EXPECT_TRUE(at<QCheckBox>(spot, 1596)->isChecked());
            // No OK follows, so clickAnswering() rejects the dialog and this 10 is dropped. The
            // light ends up with the 45 of the first run.
            at<QLineEdit>(spot, 1274)->setText(QStringLiteral("10"));
        });
        // The attenuation button is disabled until this box is checked, and a click on a disabled
        // button would open nothing.
        at<QCheckBox>(dialog, 1286)->click();
        clickAnswering(dialog, 1282, [&](QWidget& attenuation) {
            EXPECT_EQ(attenuation.windowTitle(), QStringLiteral("光源の減衰の詳細"));
            EXPECT_TRUE(at<QCheckBox>(attenuation, 1281)->isEnabled());
            // The spot's own attenuation has its own switch, so it is turned on before its start
            // is typed in the next field.
            at<QCheckBox>(attenuation, 1281)->click();
            at<QLineEdit>(attenuation, 1518)->setText(QStringLiteral("25"));
            at<QLineEdit>(attenuation, 1284)->setText(QStringLiteral("0.5"));
            dialogTest::clickOk(attenuation);
        });
        dialogTest::clickOk(dialog);
    });
    ASSERT_TRUE(ok);
    const QxLight* light = addedLight();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->kind, kLightSpot);
    // The field takes degrees and the light keeps radians: 45 degrees are about 0.785. The
    // comparison is exact, so the factor must have these same digits.
    EXPECT_EQ(light->spotExtent, 45.0 * 0.0174532925199433);
    EXPECT_TRUE(light->squareLight);
    EXPECT_TRUE(light->attenuationEnabled);
    EXPECT_TRUE(light->spotAttenuationEnabled);
    // Typed as a percentage and stored as a ratio, so 25 becomes 0.25. The 0.5 checked below is
    // stored as typed.
    EXPECT_EQ(light->spotAttenuationStartRatio, 0.25);
    EXPECT_EQ(light->attenuation[1], 0.5);
}

// The refusal must keep the detail dialog open after OK. clickAnswering() then rejects it, which
// adds no second message.
TEST_F(AddLightDialogTest, ABeamOfSizeZeroIsRefusedInItsDetailDialog) {
    run([&](QDialog& dialog) {
        chooseKind(dialog, QStringLiteral("ビーム光源"));
        clickAnswering(dialog, 1808, [&](QWidget& beam) {
            EXPECT_EQ(beam.windowTitle(), QStringLiteral("ビーム光源の詳細"));
            EXPECT_EQ(at<QLabel>(beam, 1694)->text(), QStringLiteral("半径："));
            at<QLineEdit>(beam, 1143)->setText(QStringLiteral("0"));
            dialogTest::clickOk(beam);
            EXPECT_TRUE(beam.isVisible());
        });
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0], QStringLiteral("半径は、0より大きな値を指定して下さい。"));
    });
}

// The count belongs to the light and not to a kind: 5 set in the line's details is what the area's
// details open with, and 9 set there comes back in turn. The main dialog's field shows the new
// number although these two kinds keep it disabled.
TEST_F(AddLightDialogTest, TheLineAndAreaDetailsRefreshThePrecision) {
    run([&](QDialog& dialog) {
        chooseKind(dialog, QStringLiteral("線光源"));
        clickAnswering(dialog, 1808, [&](QWidget& line) {
            EXPECT_EQ(line.windowTitle(), QStringLiteral("線光源の詳細"));
            EXPECT_EQ(at<QLineEdit>(line, 1344)->text(), QStringLiteral("3"));
            at<QLineEdit>(line, 1344)->setText(QStringLiteral("5"));
            dialogTest::clickOk(line);
        });
        EXPECT_EQ(at<QLineEdit>(dialog, 2269)->text(), QStringLiteral("5"));
        chooseKind(dialog, QStringLiteral("面光源"));
        clickAnswering(dialog, 1808, [&](QWidget& area) {
            EXPECT_EQ(area.windowTitle(), QStringLiteral("面光源の詳細"));
            EXPECT_EQ(at<QLineEdit>(area, 1143)->text(), QStringLiteral("5"));
            EXPECT_EQ(at<QLineEdit>(area, 1344)->text(), QStringLiteral("5"));
            at<QLineEdit>(area, 1344)->setText(QStringLiteral("9"));
            dialogTest::clickOk(area);
        });
        EXPECT_EQ(at<QLineEdit>(dialog, 2269)->text(), QStringLiteral("9"));
    });
}

// A kind is chosen first, so there is a change to throw away. Cancel must leave no figure and no
// history entry, not even one that could be undone.
TEST_F(AddLightDialogTest, CancelAddsNothing) {
    const bool ok = run([&](QDialog& dialog) {
        chooseKind(dialog, QStringLiteral("面光源"));
        QTest::mouseClick(at<QPushButton>(dialog, 2), Qt::LeftButton);
    });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_EQ(document.undoHistory().historyBox().recordEntryCount(), 0u);
}

} // namespace
