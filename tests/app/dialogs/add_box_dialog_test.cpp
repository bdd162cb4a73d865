// The add dialogs' frame on the box dialog: controls, kinds and limits, the
// colour row, the axis labels, OK by click and by Enter, a non-number.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxAddBoxDlg.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "commands/QxAddBoxForm.h"
#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using dialogTest::child;

// Stands in for the material selection dialog: it accepts at once with the index the test has put
// into answer.
struct AddBoxDlgChooser : QxMaterialChooser {
    int answer = 0;
    bool chooseMaterial(int, int& chosenIndex) override {
        chosenIndex = answer;
        return true;
    }
};

// Each test starts with forgotten form settings and puts back the global colour hooks it may have
// replaced. The settings are forgotten again at the end, since a dialog closed with OK leaves its
// values for the next form.
struct AddBoxDialogTest : ::testing::Test {
    AddBoxDialogTest() {
        QxAddFigureForm::forgetRememberedSettings();
        document.setViewManager(&views);
        views.cursorVisible = false;
    }
    ~AddBoxDialogTest() override {
        QxAddFigureForm::forgetRememberedSettings();
        propertyDialogColourPicker() = savedPicker;
        controlsHooks().axisColor = savedAxisColour;
    }

    // Runs the dialog with `script` and returns whether it ended with OK.
    bool run(const std::function<void(QDialog&)>& script, QxMaterialChooser* chooser = nullptr) {
        // The dialog works on the form by reference, so the form is declared first and destroyed
        // last.
        QxAddBoxForm form(document, views);
        QxAddBoxDlg dialog(form, chooser);
        // The script has to be queued, because exec() blocks until the dialog closes. It then runs
        // inside that loop with the dialog on screen.
        QTimer::singleShot(0, &dialog, [&] {
            script(dialog);
            // A script that ends without OK, or stops at a failed ASSERT, leaves the dialog open.
            // Rejecting it here lets exec() return instead of waiting forever.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec() == QDialog::Accepted;
    }

    // Declared before the document, which is given its address, and so destroyed after it.
    FakeViewManager views;
    CMy3DViewDoc document;
    dialogTest::MessageLog messages;
    // Read while the fixture is being built, before a test can replace the hook, so the destructor
    // can restore the original.
    QxColourPicker savedPicker = propertyDialogColourPicker();
    std::function<QColor(int)> savedAxisColour = controlsHooks().axisColor;
};

TEST_F(AddBoxDialogTest, TheFrameShowsTheFormsFieldsKindsAndControls) {
    // Three different colours, so that a label given the wrong axis is noticed.
    const QColor axisColours[3] = {QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    controlsHooks().axisColor = [&](int axis) { return axisColours[axis]; };
    run([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("直方体の追加"));
        struct Case {
            int id;
            QxInputEdit::ValueKind kind;
            bool hasMinimum;
            const char* text;
        };
        // Positions and sizes are real numbers without a lower limit, while the division counts
        // are integers with a minimum.
        const Case cases[] = {{1140, QxInputEdit::Real, false, "0"},   {1158, QxInputEdit::Real, false, "20"},
                              {1184, QxInputEdit::Real, false, "0"},   {1186, QxInputEdit::NonNegativeInteger, true, "1"},
                              {1191, QxInputEdit::NonNegativeInteger, true, "1"}};
        for (const Case& c : cases) {
            auto* edit = child<Qx3DViewInputEdit>(dialog, c.id);
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->valueKind, c.kind) << c.id;
            EXPECT_EQ(edit->hasMinimum, c.hasMinimum) << c.id;
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.text)) << c.id;
        }
        EXPECT_EQ(child<Qx3DViewInputEdit>(dialog, 1186)->intMinimum, 1);
        auto* type = child<QComboBox>(dialog, 2173);
        ASSERT_EQ(type->count(), 2);
        EXPECT_EQ(type->itemText(0), QStringLiteral("三角形メッシュ"));
        EXPECT_EQ(type->itemText(1), QStringLiteral("細分割曲面"));
        EXPECT_TRUE(child<QCheckBox>(dialog, 1209)->isChecked());
        EXPECT_EQ(child<QCheckBox>(dialog, 1209)->text(), QStringLiteral("設定の保存"));
        EXPECT_EQ(child<QPushButton>(dialog, 1031)->text(), QStringLiteral("変更..."));
        // This run passes no chooser, so there is nothing the material button could open and it is
        // disabled.
        EXPECT_FALSE(child<QPushButton>(dialog, 1036)->isEnabled());
        EXPECT_EQ(child<QPushButton>(dialog, 2)->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        // The twelve labels run X, Y, Z in four groups of three, so the remainder picks the axis:
        // 1676 - 1670 = 6, and 6 % 3 = 0 is X, as its caption confirms below.
        for (int id = 1670; id <= 1681; ++id) {
            auto* label = child<QLabel>(dialog, id);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), axisColours[(id - 1670) % 3]) << id;
        }
        EXPECT_EQ(child<QLabel>(dialog, 1676)->text(), QStringLiteral("Ｘ軸："));
    });
}

TEST_F(AddBoxDialogTest, ColourAndMaterialButtonsRepaintTheSwatch) {
    // Answers in place of the modal colour dialog, which would otherwise wait for a user.
    // Returning true means that a colour was picked.
    propertyDialogColourPicker() = [](QWidget*, QColor& colour) {
        colour = QColor(255, 0, 0);
        return true;
    };
    AddBoxDlgChooser chooser;
    const bool ok = run(
        [&](QDialog& dialog) {
            QTest::mouseClick(child<QPushButton>(dialog, 1031), Qt::LeftButton);
            auto* swatch = child<QLabel>(dialog, 1034);
            EXPECT_EQ(swatch->palette().color(QPalette::Window), QColor(255, 0, 0));
            auto* choose = child<QPushButton>(dialog, 1036);
            EXPECT_TRUE(choose->isEnabled());
            chooser.answer = 0; // the default material
            QTest::mouseClick(choose, Qt::LeftButton);
            // The expected colour is taken from the document's first material, the one that answer
            // 0 selects, so the red from the previous click must have been replaced.
            EXPECT_EQ(swatch->palette().color(QPalette::Window),
                      packedToColour(document.getMaterialList()[0]->getDiffuse()));
        },
        &chooser);
    // The script never presses OK, so run() closes the dialog by rejecting it.
    EXPECT_FALSE(ok);
    // The colour's material stays after Cancel.
    EXPECT_NE(document.findMaterialByName(u"赤255緑0青0"), nullptr);
    EXPECT_TRUE(document.getFigureList().empty());
}

TEST_F(AddBoxDialogTest, OkReadsTheFieldsAndBuildsTheChosenOutput) {
    const bool ok = run([&](QDialog& dialog) {
        child<QLineEdit>(dialog, 1158)->setText(QStringLiteral("4"));
        child<QLineEdit>(dialog, 1186)->setText(QStringLiteral("2"));
        auto* type = child<QComboBox>(dialog, 2173);
        type->setCurrentIndex(1);
        // Changing the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand.
        emit type->activated(1);
        dialogTest::clickOk(dialog);
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(document.getFigureList().size(), 1u);
    // Index 1 is the subdivision surface, so the figure's type shows that the choice reached the
    // form.
    EXPECT_NE(dynamic_cast<QxSDivSurfaceFigure*>(document.getFigureList()[0]), nullptr);
    // A fresh form starts from the settings remembered at OK, so it must show the edited size 4,
    // division count 2 and output type.
    QxAddBoxForm reopened(document, views);
    EXPECT_EQ(reopened.value(QxAddBoxForm::sizeX), 4);
    EXPECT_EQ(reopened.intValue(QxAddBoxForm::divisionsX), 2);
    EXPECT_EQ(reopened.outputType, QxAddOutputType::subdivisionSurface);
}

TEST_F(AddBoxDialogTest, EnterTakesTheTypedTextAsItStands) {
    const bool ok = run([&](QDialog& dialog) {
        auto* count = child<QLineEdit>(dialog, 1189);
        // Typed as real keys, so the edit's own input handling sees the 0, which is below the
        // minimum of the division counts.
        dialogTest::typeInto(dialog, 1189, QStringLiteral("0"));
        QTest::keyClick(count, Qt::Key_Return);
        // Enter acts like OK and is refused with one message. The text stays "0" and is not
        // silently raised to the minimum.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(count->text(), QStringLiteral("0"));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages[0], QStringLiteral("分割数は、0より大きな値を入力して下さい。"));

        // The count field still holds its invalid 0, yet the one new message is about the text
        // that is not a number, so that check comes first.
        child<QLineEdit>(dialog, 1141)->setText(QStringLiteral("abc"));
        dialogTest::clickOk(dialog);
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_EQ(messages.messages.size(), 2);
        EXPECT_EQ(messages.messages[1], numberMessage());
    });
    // Both attempts were refused, so the dialog ends through the reject in run() and no figure is
    // added.
    EXPECT_FALSE(ok);
    EXPECT_TRUE(document.getFigureList().empty());
}

} // namespace
