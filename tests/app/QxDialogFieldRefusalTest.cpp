// The numeric fields of the program's dialogs refuse what they cannot read
// and every number outside their range, as typed: the message names the
// fault or the range, the dialog stays open, the field keeps the text as the
// user wrote it and the focus. Integer fields take "1e308" and "2.5" as
// typed (no letter or point dropped into another number), non-negative
// fields take "-5" (no sign dropped), and a real field's zero is refused
// where its range starts above it.

#include "app/QxApplicationState.h"
#include "app/QxEnvSheet.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/dialogs/QxAddSphereDlg.h"
#include "app/render/QxRenderWndImageSizeDlg.h"
#include "commands/QxAddFigureForm.h"
#include "commands/solids/QxAddSphereForm.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/main_frame_fixture.h"
#include "tests/support/gui_focus.h"
#include "view/QxDialogMessage.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using dialogTest::child;

const std::string number = "数値を入力してください。";

struct RefusedText {
    const char* typed;
    std::string message;
};

// One field and the texts it refuses; `accepted` is a text it takes.
struct FieldCases {
    const char* field;
    const char* accepted;
    std::vector<RefusedText> refused;
};

class DialogFieldRefusalExclusiveDisplayTest : public MainFrameFixture {
protected:
    DialogFieldRefusalExclusiveDisplayTest() : savedHooks_(controlsHooks()) {
        // The program's start-up connects the fields' messages.
        connectControlsHooks();
        previousHandler_ = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text.toStdString()); });
    }
    ~DialogFieldRefusalExclusiveDisplayTest() override {
        setDialogMessageHandler(previousHandler_);
        controlsHooks() = savedHooks_;
        QxAddFigureForm::forgetRememberedSettings();
    }

    // Types each refused text into its field of the shown, active dialog and
    // presses OK: one message, the dialog open, the text and the focus kept.
    // The accepted text then restores the field before the next one.
    void expectRefusals(QWidget& dialog, const std::vector<FieldCases>& table) {
        auto* ok = child<QPushButton>(dialog, 1);
        for (const FieldCases& cases : table) {
            auto* edit = child<Qx3DViewInputEdit>(&dialog, cases.field);
            for (const RefusedText& c : cases.refused) {
                SCOPED_TRACE(std::string(cases.field) + " \"" + c.typed + "\"");
                edit->setFocus(Qt::TabFocusReason);
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, QString::fromUtf8(c.typed));
                EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed)) << "the typed text was changed";
                messages.clear();
                QTest::mouseClick(ok, Qt::LeftButton);
                ASSERT_EQ(messages.size(), 1u);
                EXPECT_EQ(messages.front(), c.message);
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_EQ(edit->text(), QString::fromUtf8(c.typed));
                EXPECT_TRUE(edit->hasFocus());
            }
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromUtf8(cases.accepted));
            messages.clear();
        }
    }

    std::vector<std::string> messages;

private:
    QxControlsHooks savedHooks_;
    QxDialogMessageHandler previousHandler_;
};

TEST_F(DialogFieldRefusalExclusiveDisplayTest, EnvironmentSheetSaveFields) {
    createFrame();
    const std::string fromOne = "1 から 1e+08 までの数値を入力してください。";
    const std::vector<FieldCases> table = {
        {"1658", "5",
         {{"1e308", fromOne}, {"-5", fromOne}, {"0", fromOne}, {"", number}, {"2.5", number},
          {"1.2.3", number}}},
        {"1908", "3", {{"1e308", fromOne}, {"-5", fromOne}, {"", number}}},
    };
    bool ran = false;
    dialogTest::whenShown([&](QWidget* sheet) {
        ran = true;
        ASSERT_TRUE(activateWindowForTest(sheet));
        sheet->findChild<QTabWidget*>()->setCurrentIndex(0);
        auto* autoSave = child<QCheckBox>(sheet, "1655");
        if (!autoSave->isChecked())
            autoSave->click();
        expectRefusals(*sheet, table);
        QTest::mouseClick(child<QPushButton>(sheet, "1"), Qt::LeftButton);
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(sheet->isVisible());
    });
    frame->OnCommand(33150);
    EXPECT_TRUE(ran);
    EXPECT_EQ(getApplicationOptions().autoSaveInterval, 5);
    EXPECT_EQ(getApplicationOptions().autoSaveFileNumber, 3);
}

TEST_F(DialogFieldRefusalExclusiveDisplayTest, ImageSizeFields) {
    createFrame();
    const std::string sides = "1 から 8000 までの数値を入力してください。";
    QxRenderImageSizeForm form;
    QxRenderWndImageSizeDlg dialog(form, frame.get(), frame.get());
    dialog.show();
    ASSERT_TRUE(activateWindowForTest(&dialog));
    const std::vector<RefusedText> refused = {{"1e308", sides}, {"-5", sides}, {"0", sides},
                                              {"8001", sides},  {"", number},  {"2.5", number}};
    expectRefusals(dialog, {{"1119", "320", refused}, {"1121", "240", refused}});
}

TEST_F(DialogFieldRefusalExclusiveDisplayTest, SphereFields) {
    createFrame();
    const std::string radii = "1e-06 から 1e+08 までの数値を入力してください。";
    const std::string counts = "1 から 1e+08 までの数値を入力してください。";
    QxAddSphereForm form(*document, frame->viewManager());
    QxAddSphereDlg dialog(form, nullptr, frame.get());
    dialog.show();
    ASSERT_TRUE(activateWindowForTest(&dialog));
    expectRefusals(
        dialog,
        {{"1143", "2",
          {{"0", radii}, {"-5", radii}, {"1e308", radii}, {"", number}, {"1.2.3", number}}},
         {"1146", "8", {{"0", counts}, {"-5", counts}, {"1e308", counts}, {"2.5", number}}}});
    const std::size_t figures = document->getFigureList().size();
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(document->getFigureList().size(), figures + 1);
    EXPECT_FLOAT_EQ(form.sphereValues().radius, 2.0f);
    EXPECT_EQ(form.sphereValues().verticalCount, 8u);
}

} // namespace
