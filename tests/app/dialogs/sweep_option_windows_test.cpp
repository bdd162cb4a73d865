// The frame the windows of the sweep and copy operations share: OK that
// takes the fields first and shows the form's refusal, Cancel, the window
// that forgets its form once detached, the buttons that press the form with
// the typed values and the ">>" fold; and the tab order of the windows built
// on it.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxStandardMessages.h"
#include "app/dialogs/QxCopyAlongPathDlg.h"
#include "app/dialogs/QxCopyToVerticesDlg.h"
#include "app/dialogs/QxLinearExtrudeDlg.h"
#include "app/dialogs/QxRevolveDlg.h"
#include "app/dialogs/QxSweepAlongPathDlg.h"
#include "app/dialogs/QxSweepDlgParts.h"
#include "tests/app/dialogs/option_window_test_support.h"
#include "view/QxDialogMessage.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using option_window_test::control;
using option_window_test::tabOrder;

// The least a form needs to work with the window template: an id, the OK and Cancel entry points
// and the fold state. It counts the calls so that the tests can see what reached it.
struct FakeSweepForm {
    static constexpr int dialogId = 4321;
    bool pressOk(std::u16string& message) {
        // Counted before the refusal, so a refused OK still shows that the form was asked.
        ++oks;
        if (refuse) {
            message = u"refused";
            return false;
        }
        return true;
    }
    void pressCancel() { ++cancels; }
    void pressFromCursor() { ++cursorPresses; }

    bool refuse = false;
    bool collapsed = true;
    int oks = 0;
    int cancels = 0;
    int cursorPresses = 0;
    float typed = 0.0f;
    int shown = 0;
};

// A small window on the shared frame: one number field above, and a folding lower part that holds
// one button.
class FakeSweepDlg : public QxSweepOptionDlg<FakeSweepForm> {
public:
    explicit FakeSweepDlg(FakeSweepForm& form) : QxSweepOptionDlg(QStringLiteral("fake"), form, nullptr) {
        field = new Qx3DViewInputEdit(this);
        auto* strip = new QGridLayout;
        strip->addWidget(field, 0, 0);
        lower = new QWidget(this);
        // The button is a child of the lower part, so folding hides it too.
        cursor = makeButton(QStringLiteral("cursor"), 77, lower);
        layOutFoldingWindow(strip, 1061, lower);
        // A press takes the fields into the form, calls the member function and then shows the
        // form's values again.
        pressWithFields(cursor, &FakeSweepForm::pressFromCursor);
        takeWhileTyped({field});
    }
    void showFormValues() override {
        // The form pointer is null once the window is detached, so it is tested before each use.
        if (form_ != nullptr)
            ++form_->shown;
    }

    Qx3DViewInputEdit* field = nullptr;
    QWidget* lower = nullptr;
    QPushButton* cursor = nullptr;

protected:
    // The null test stands first because the second operand dereferences the form. A false result
    // stops OK before it reaches the form.
    bool takeFields() override { return form_ != nullptr && takeFiniteReal(*field, form_->typed); }
};

class SweepOptionWindowTest : public ::testing::Test {
protected:
    SweepOptionWindowTest() {
        previous = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~SweepOptionWindowTest() override {
        setDialogMessageHandler(previous);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QxDialogMessageHandler previous;
    std::vector<QString> messages;
};

TEST_F(SweepOptionWindowTest, OkTakesTheFieldsAndShowsTheFormsRefusal) {
    FakeSweepForm form;
    FakeSweepDlg dialog(form);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("4321"));
    auto* ok = control<QPushButton>(&dialog, 1);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isDefault());

    struct Case {
        const char* text;
        bool refuse;
        int oks;
        float typed;
        std::vector<QString> messages;
    };
    // The first two texts fail while the fields are taken, one as no number and one as too large
    // for a finite value, so the form sees no OK. In the third the spaces are accepted and 2.5 is
    // stored before the form itself refuses.
    const Case cases[] = {
        {"abc", false, 0, 0.0f, {numberMessage()}},
        {"1e999", false, 0, 0.0f, {numberMessage()}},
        {" 2.5 ", true, 1, 2.5f, {QStringLiteral("refused")}},
        {"-4", false, 1, -4.0f, {}},
    };
    for (const Case& c : cases) {
        // Assigns into the same object, because the dialog holds on to this form. It also sets
        // typed back to 0, so a value from the row before cannot pass for a new one.
        form = FakeSweepForm{};
        form.refuse = c.refuse;
        messages.clear();
        dialog.field->setText(QString::fromLatin1(c.text));
        ok->click();
        EXPECT_EQ(form.oks, c.oks) << c.text;
        EXPECT_FLOAT_EQ(form.typed, c.typed) << c.text;
        EXPECT_EQ(messages, c.messages) << c.text;
        EXPECT_EQ(form.cancels, 0) << c.text;
    }
    control<QPushButton>(&dialog, 2)->click();
    EXPECT_EQ(form.cancels, 1);
    // Closing the dialog without its button also counts as Cancel, and a second time after the
    // button did: one call for each.
    dialog.reject();
    EXPECT_EQ(form.cancels, 2);
}

TEST_F(SweepOptionWindowTest, ButtonsPressTheFormWithTheTypedValuesAndFoldTheLowerPart) {
    FakeSweepForm form;
    FakeSweepDlg dialog(form);
    // The window starts as the form says.
    EXPECT_FALSE(dialog.lower->isVisibleTo(&dialog));
    auto* fold = control<QPushButton>(&dialog, 1061);
    ASSERT_NE(fold, nullptr);
    fold->click();
    EXPECT_FALSE(form.collapsed);
    EXPECT_TRUE(dialog.lower->isVisibleTo(&dialog));
    fold->click();
    EXPECT_TRUE(form.collapsed);
    EXPECT_FALSE(dialog.lower->isVisibleTo(&dialog));

    // Set by program, so it is the button press that brings the 3 into the form.
    dialog.field->setText(QStringLiteral("3"));
    dialog.cursor->click();
    EXPECT_EQ(form.cursorPresses, 1);
    EXPECT_FLOAT_EQ(form.typed, 3.0f);
    EXPECT_EQ(form.shown, 1);

    // A typed character goes to the form at once.
    dialog.field->setText(QString());
    // The key reaches the form without any button, which the unchanged OK count confirms.
    QTest::keyClicks(dialog.field, QStringLiteral("7"));
    EXPECT_FLOAT_EQ(form.typed, 7.0f);
    EXPECT_EQ(form.oks, 0);
}

TEST_F(SweepOptionWindowTest, DetachedWindowLeavesItsFormAlone) {
    FakeSweepForm form;
    FakeSweepDlg dialog(form);
    // The 5 is in the field but not yet in the form, so typed staying 0 shows that none of the
    // presses below took it.
    dialog.field->setText(QStringLiteral("5"));
    dialog.detach();
    control<QPushButton>(&dialog, 1)->click();
    control<QPushButton>(&dialog, 2)->click();
    // The fold button must not write either: collapsed keeps its initial true.
    control<QPushButton>(&dialog, 1061)->click();
    dialog.cursor->click();
    dialog.reject();
    EXPECT_EQ(form.oks, 0);
    EXPECT_EQ(form.cancels, 0);
    EXPECT_EQ(form.cursorPresses, 0);
    EXPECT_TRUE(form.collapsed);
    EXPECT_FLOAT_EQ(form.typed, 0.0f);
    EXPECT_TRUE(messages.empty());
}

TEST_F(SweepOptionWindowTest, WindowsKeepTheirTabOrder) {
    QxLinearExtrudeForm linear;
    QxRevolveForm revolve;
    QxCopyAlongPathForm copyAlong;
    QxSweepAlongPathForm sweepAlong;
    QxCopyToVerticesForm copyTo;
    struct Case {
        const char* window;
        std::function<std::unique_ptr<QWidget>()> open;
        std::vector<int> ids;
    };
    // The ids are listed in the order Tab visits the controls. Those in a folded part are
    // included, such as 1170 of the linear extrusion. Comparing whole lists also catches a missing
    // or an extra control.
    const Case cases[] = {
        {"linear extrude",
         [&] { return std::make_unique<QxLinearExtrudeDlg>(linear); },
         {1170, 1171, 1172, 1177, 1723, 1061, 1, 2, 1380, 1166, 1167, 1175, 1243}},
        {"revolve",
         [&] { return std::make_unique<QxRevolveDlg>(revolve); },
         {1020, 1022, 1024, 1275, 1276, 1277, 1175, 1177, 1179, 1061, 1, 2, 1380, 1478, 1479,
          1480, 1251}},
        {"copy along path",
         [&] { return std::make_unique<QxCopyAlongPathDlg>(copyAlong); },
         {1199, 1109, 1572, 1251, 1, 2}},
        {"sweep along path",
         [&] { return std::make_unique<QxSweepAlongPathDlg>(sweepAlong); },
         {1109, 1347, 1572, 1251, 1, 2}},
        {"copy to vertices",
         [&] { return std::make_unique<QxCopyToVerticesDlg>(copyTo); },
         {1636, 1638, 1259, 1020, 1022, 1024, 1380, 1}},
    };
    for (const Case& c : cases) {
        // Each window is destroyed at the end of its turn, before the form it was built on.
        std::unique_ptr<QWidget> dialog = c.open();
        EXPECT_EQ(tabOrder(dialog.get()), c.ids) << c.window;
    }
}

} // namespace
