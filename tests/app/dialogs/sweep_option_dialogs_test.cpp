// The window of the linear extrusion over its form: control ids, kinds and
// limits, the axis-coloured labels, write-through of typed values, the
// disabled caps, the collapse, and OK's refusal of a zero vector.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxExtendLineDlg.h"
#include "app/dialogs/QxLinearExtrudeDlg.h"
#include "app/dialogs/QxRevolveDlg.h"
#include "app/dialogs/QxSurfaceEdgeExtrudeDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the refusal messages instead of showing them, and resets the values the forms keep in
// static storage, so a test starts from the defaults whichever test ran before it. The destructor
// undoes the same global state: message handler, axis colours and kept values.
class SweepOptionDialogTest : public ::testing::Test {
protected:
    SweepOptionDialogTest() {
        previous = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
        QxLinearExtrudeForm::kept() = {};
        QxRevolveForm::kept() = {};
        QxSurfaceEdgeExtrudeForm::kept() = {};
        QxExtendLineForm::keptMode() = QxExtendLineForm::dragMode;
    }
    ~SweepOptionDialogTest() override {
        QxExtendLineForm::keptMode() = QxExtendLineForm::dragMode;
        QxSurfaceEdgeExtrudeForm::kept() = {};
        QxRevolveForm::kept() = {};
        // The installed handler writes to messages through this, so it has to be replaced here,
        // before the members are destroyed.
        setDialogMessageHandler(previous);
        // The tests install a colour function that refers to an array local to the test body. That
        // array is gone by now, so the saved function must go back before anything asks for a
        // colour again.
        controlsHooks().axisColor = savedAxisColour;
        // Delivers pending deleteLater requests, which would otherwise wait for an event loop,
        // while the members of the fixture still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QxLinearExtrudeForm::kept() = {};
    }
    // Finds a control by its id, which the windows store in decimal as the object name. A missing
    // control is recorded as a failure but does not stop the test: null comes back, and the caller
    // has to ASSERT on it where it wants to stop.
    template <class Widget>
    static Widget* control(QWidget* dialog, int id) {
        // The search is recursive and also matches the widget type, so a control nested in the
        // folding part is found, but one of another class with the same id is not.
        auto* found = dialog->findChild<Widget*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    // Expects exactly one dialog below parent, so a window that opened twice is reported. With
    // none the result is null, which the tests check before going on.
    QWidget* onlyDialog() {
        const auto dialogs = parent.findChildren<QDialog*>();
        EXPECT_EQ(dialogs.size(), 1);
        return dialogs.empty() ? nullptr : dialogs.front();
    }

    // Declared first and therefore destroyed last, so a dialog still attached to it goes after the
    // other members.
    QWidget parent;
    QxDialogMessageHandler previous;
    std::vector<QString> messages;
    // Initialised before the constructor body and the test body run, so it holds the function that
    // was in place before a test replaces it.
    std::function<QColor(int)> savedAxisColour = controlsHooks().axisColor;
};

// All steps share one form and one window, so their order matters: the first OK must come while
// the vector is still zero, and the second after the cursor button has set it to (0, 0, 20).
TEST_F(SweepOptionDialogTest, LinearExtrudeWindowWritesThroughAndRefusesAZeroVector) {
    const QColor axisColours[3] = {QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    // Three different colours make a label with the wrong axis visible in the comparison below.
    controlsHooks().axisColor = [&](int axis) { return axisColours[axis]; };
    QxLinearExtrudeForm form;
    int extrusions = 0;
    int ends = 0;
    int cursorPresses = 0;
    form.extrude = [&extrusions] { ++extrusions; };
    form.endOperation = [&ends] { ++ends; };
    // Only z is nonzero, so a press shows two things: it overwrites an x typed earlier with 0, and
    // it supplies a vector that OK accepts.
    form.cursorVector = [&cursorPresses] {
        ++cursorPresses;
        return Qx3DPoint(0, 0, 20);
    };
    // The window writes into the form, so the form is declared before it and outlives it.
    std::unique_ptr<QxOptionWindow> window = openLinearExtrudeDlg(form, &parent);
    QWidget* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("311"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("直線押し出し"));

    struct Field {
        int id;
        QxInputEdit::ValueKind kind;
        const char* text;
    };
    // The expected texts are those of a freshly built form, so this loop has to run before any
    // control is touched.
    for (const Field& f : {Field{1177, QxInputEdit::NonNegativeInteger, "1"},
                           Field{1170, QxInputEdit::Real, "0"}, Field{1171, QxInputEdit::Real, "0"},
                           Field{1172, QxInputEdit::Real, "0"}, Field{1175, QxInputEdit::Real, "0"},
                           Field{1243, QxInputEdit::Real, "1"}}) {
        auto* edit = control<Qx3DViewInputEdit>(dialog, f.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->valueKind, f.kind) << f.id;
        EXPECT_EQ(edit->text(), QString::fromLatin1(f.text)) << f.id;
    }
    auto* divisions = control<Qx3DViewInputEdit>(dialog, 1177);
    EXPECT_TRUE(divisions->hasMinimum);
    EXPECT_EQ(divisions->intMinimum, 1);
    EXPECT_TRUE(divisions->hasMaximum);
    EXPECT_EQ(divisions->intMaximum, 10000);
    // The ids follow the axes: 1671 - 1670 = 1, so label 1671 must have the second colour.
    for (int id = 1670; id <= 1672; ++id) {
        auto* label = control<QLabel>(dialog, id);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), axisColours[id - 1670]) << id;
    }
    // No closed polyline: the caps are disabled but keep their values.
    auto* topCap = control<QCheckBox>(dialog, 1166);
    auto* bottomCap = control<QCheckBox>(dialog, 1167);
    ASSERT_TRUE(topCap && bottomCap);
    EXPECT_FALSE(topCap->isEnabled());
    EXPECT_TRUE(topCap->isChecked());
    EXPECT_TRUE(bottomCap->isChecked());

    // Collapsed at first: ">>" shows the lower part.
    auto* vectorX = control<Qx3DViewInputEdit>(dialog, 1170);
    // isVisibleTo asks whether the field would show if the dialog did, so the answer depends on
    // the fold and not on the dialog being on screen.
    EXPECT_FALSE(vectorX->isVisibleTo(dialog));
    control<QPushButton>(dialog, 1061)->click();
    EXPECT_TRUE(vectorX->isVisibleTo(dialog));
    EXPECT_FALSE(form.collapsed);

    auto* ok = control<QPushButton>(dialog, 1);
    // The vector is still (0, 0, 0): OK must give one message and must not reach the extrude
    // callback.
    ok->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("押し出す方向には、長さが0より大きいベクトルを指定して下さい。"));
    EXPECT_EQ(extrusions, 0);

    // Typed values reach the form as they are typed; the count is clamped.
    divisions->setText(QString());
    // The field was emptied first, so these digits are the whole text and do not follow the
    // initial 1. The number is above the maximum, and the form receives 10000.
    QTest::keyClicks(divisions, QStringLiteral("100000000"));
    EXPECT_EQ(form.divisions, 10000);
    // Selecting the text makes the first key replace the initial 0, so the field reads 2.5 alone.
    vectorX->selectAll();
    QTest::keyClicks(vectorX, QStringLiteral("2.5"));
    EXPECT_FLOAT_EQ(form.vector[0], 2.5f);

    control<QPushButton>(dialog, 1380)->click();
    EXPECT_EQ(cursorPresses, 1);
    // The button fills the fields as well as the form: z shows 20, and the 2.5 typed for x has
    // become 0 in the form.
    EXPECT_EQ(control<Qx3DViewInputEdit>(dialog, 1172)->text(), QStringLiteral("20"));
    EXPECT_FLOAT_EQ(form.vector[0], 0.0f);

    auto* drag = control<QCheckBox>(dialog, 1723);
    ASSERT_TRUE(drag->isChecked());
    // Set by hand so that the check below means something: switching drag mode off has to clear a
    // start point that was picked.
    form.startPicked = true;
    drag->click();
    EXPECT_FALSE(form.dragMode);
    EXPECT_FALSE(form.startPicked);

    ok->click();
    // The same button now passes, because the vector has length 20. The message count stays at 1,
    // the refusal from before.
    EXPECT_EQ(extrusions, 1);
    EXPECT_EQ(messages.size(), 1u);
    // A successful OK copies the form's values to the static kept ones; the 20 came from the
    // cursor button.
    EXPECT_EQ(QxLinearExtrudeForm::kept().vector[2], 20.0f);

    control<QPushButton>(dialog, 2)->click();
    // The total is 1 after Cancel, so neither of the earlier OK presses ended the operation.
    EXPECT_EQ(ends, 1);
    window.reset();
}

TEST_F(SweepOptionDialogTest, RevolveWindowShowsItsFieldsAndTakesTheCursorAxis) {
    const QColor axisColours[3] = {QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    controlsHooks().axisColor = [&](int axis) { return axisColours[axis]; };
    QxRevolveForm form;
    int revolves = 0;
    int ends = 0;
    int axisChanges = 0;
    form.revolve = [&revolves] { ++revolves; };
    form.endOperation = [&ends] { ++ends; };
    form.axisChanged = [&axisChanges] { ++axisChanges; };
    // Hands over the axis as its centre and half its length, while the fields hold a start point
    // and a full vector. The values differ on each axis of the centre so that a mix-up would show.
    form.cursorAxis = [](Qx3DPoint& centre, Qx3DPoint& halfAxis) {
        centre = Qx3DPoint(1, 2, 3);
        halfAxis = Qx3DPoint(0, 0, 5);
    };
    std::unique_ptr<QxOptionWindow> window = openRevolveDlg(form, &parent);
    QWidget* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("310"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("回転押し出し"));
    struct Field {
        int id;
        QxInputEdit::ValueKind kind;
        const char* text;
    };
    for (const Field& f :
         {Field{1175, QxInputEdit::Real, "360"}, Field{1177, QxInputEdit::NonNegativeInteger, "12"},
          Field{1020, QxInputEdit::Real, "0"}, Field{1277, QxInputEdit::Real, "0"},
          Field{1478, QxInputEdit::Real, "0"}, Field{1479, QxInputEdit::Real, "0"},
          Field{1480, QxInputEdit::Real, "0"}, Field{1251, QxInputEdit::Real, "1"}}) {
        auto* edit = control<Qx3DViewInputEdit>(dialog, f.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->valueKind, f.kind) << f.id;
        EXPECT_EQ(edit->text(), QString::fromLatin1(f.text)) << f.id;
    }
    auto* divisions = control<Qx3DViewInputEdit>(dialog, 1177);
    EXPECT_EQ(divisions->intMinimum, 1);
    EXPECT_EQ(divisions->intMaximum, 10000);
    for (int id = 1670; id <= 1675; ++id) {
        auto* label = control<QLabel>(dialog, id);
        ASSERT_NE(label, nullptr);
        // The six labels are two groups of x, y and z, so the colours repeat after three: 1674
        // gives 4 % 3 = 1, the second colour.
        EXPECT_EQ(label->palette().color(QPalette::WindowText), axisColours[(id - 1670) % 3]) << id;
    }
    EXPECT_FALSE(control<QCheckBox>(dialog, 1179)->isEnabled());

    auto* ok = control<QPushButton>(dialog, 1);
    ok->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], QStringLiteral("回転軸方向には、長さが0より大きいベクトルを指定して下さい。"));

    // Unfolding matters for the last checks: only because the window is open when OK is pressed
    // does a kept collapsed of true show that OK leaves the fold out.
    control<QPushButton>(dialog, 1061)->click();
    control<QPushButton>(dialog, 1380)->click();
    EXPECT_EQ(axisChanges, 1);
    // The start is the centre minus the half axis, in z 3 - 5 = -2, and the direction field shows
    // the whole length, 2 * 5 = 10.
    EXPECT_EQ(control<Qx3DViewInputEdit>(dialog, 1024)->text(), QStringLiteral("-2"));
    EXPECT_EQ(control<Qx3DViewInputEdit>(dialog, 1277)->text(), QStringLiteral("10"));
    // The initial 12 is not cleared first. With or without it the number is far above the limit,
    // so the form gets 10000.
    QTest::keyClicks(divisions, QStringLiteral("99999999"));
    EXPECT_EQ(form.divisions, 10000);
    ok->click();
    EXPECT_EQ(revolves, 1);
    EXPECT_EQ(QxRevolveForm::kept().divisions, 10000);
    EXPECT_TRUE(QxRevolveForm::kept().collapsed) << "OK does not keep the collapse";
    control<QPushButton>(dialog, 2)->click();
    EXPECT_EQ(ends, 1);
    window.reset();
}

// Window 454: the value and "適用" wait for a selected end, "適用" steps
// on by the typed amount, the radios switch the mode, "閉じる" ends.
TEST_F(SweepOptionDialogTest, ExtendLineWindowStepsTheValueAndSwitchesModes) {
    QxExtendLineForm form;
    int applied = 0;
    int modeChanges = 0;
    int ends = 0;
    form.apply = [&applied] { ++applied; };
    form.modeChanged = [&modeChanges] { ++modeChanges; };
    form.endOperation = [&ends] { ++ends; };
    std::unique_ptr<QxOptionWindow> window = openExtendLineDlg(form, &parent);
    QWidget* dialog = onlyDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("454"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("線の延長"));
    auto* value = control<Qx3DViewInputEdit>(dialog, 1168);
    auto* apply = control<QPushButton>(dialog, 1333);
    auto* label = control<QLabel>(dialog, 2092);
    ASSERT_TRUE(value && apply && label);
    EXPECT_EQ(value->valueKind, QxInputEdit::Real);
    EXPECT_FALSE(value->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_TRUE(control<QRadioButton>(dialog, 1485)->isChecked());

    form.valueEnabled = true;
    form.angleLabel = true;
    form.setValue(0.0);
    // The form was changed directly, which does not touch the controls; this call carries its
    // state to the window.
    window->showFormValues();
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_EQ(label->text(), QStringLiteral("角度："));
    value->selectAll();
    QTest::keyClicks(value, QStringLiteral("5"));
    // Nothing is typed between the two clicks, so a field reading 10 shows that the second one
    // added the step of 5 by itself.
    apply->click();
    apply->click();
    EXPECT_EQ(applied, 2);
    EXPECT_EQ(value->text(), QStringLiteral("10"));

    control<QRadioButton>(dialog, 1814)->click();
    EXPECT_EQ(form.mode, QxExtendLineForm::faceMode);
    EXPECT_EQ(modeChanges, 1);
    control<QPushButton>(dialog, 2)->click();
    EXPECT_EQ(ends, 1);
    window.reset();
}

// Dialog 348 shows 0 and 0 first, keeps confirmed amounts for the next
// dialog, refuses a field that is not a number and keeps nothing on Cancel.
TEST_F(SweepOptionDialogTest, SurfaceEdgeAmountsAreKeptOnlyAtOk) {
    // One opening of the dialog: the texts to enter, whether OK is pressed, and the texts it must
    // show before anything is entered. Null texts leave the fields as they are.
    struct Step {
        const char* inward;
        const char* upward;
        bool ok;
        const char* shownInward;
        const char* shownUpward;
    };
    // The rows build on each other. The first keeps 1.5 and 2, and the later ones must show them:
    // a refused abc does not let the 9 beside it through, and the cancelled 7 and 8 have left no
    // trace when the last row opens.
    const Step steps[] = {{"1.5", "2", true, "0", "0"},
                          {"abc", "9", true, "1.5", "2"},
                          {"7", "8", false, "1.5", "2"},
                          {nullptr, nullptr, false, "1.5", "2"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shownInward);
        const std::size_t messagesBefore = messages.size();
        QString shown[2];
        // The call that runs the dialog returns only once it is closed, so the script is queued
        // beforehand and runs inside the dialog's own event loop. It may refer to the locals
        // because it finishes before that call returns.
        QTimer::singleShot(0, &parent, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("348"));
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("曲面の縁の押し出し"));
            auto* inward = control<Qx3DViewInputEdit>(dialog, 1383);
            auto* upward = control<Qx3DViewInputEdit>(dialog, 1384);
            shown[0] = inward->text();
            shown[1] = upward->text();
            if (step.inward != nullptr) {
                inward->setText(QString::fromLatin1(step.inward));
                upward->setText(QString::fromLatin1(step.upward));
            }
            if (step.ok)
                control<QPushButton>(dialog, 1)->click();
            // A refused OK leaves the dialog open: cancel it.
            if (dialog->isVisible())
                control<QPushButton>(dialog, 2)->click();
        });
        // Neither start value is an expected amount, so 1.5 and 2 can only have come from the
        // dialog.
        float inward = -1.0f;
        float upward = -1.0f;
        const bool accepted = runSurfaceEdgeExtrudeDlg(&parent, inward, upward);
        EXPECT_EQ(shown[0], QString::fromLatin1(step.shownInward));
        EXPECT_EQ(shown[1], QString::fromLatin1(step.shownUpward));
        // The null test comes first, so the untouched row never converts a null text.
        const bool number = step.inward != nullptr && QString::fromLatin1(step.inward) != "abc";
        EXPECT_EQ(accepted, step.ok && number);
        // A message is due only for OK with abc. The first row is accepted silently, and the two
        // cancelled rows give neither a result nor a message.
        EXPECT_EQ(messages.size() > messagesBefore, step.ok && !number);
        if (accepted) {
            EXPECT_FLOAT_EQ(inward, 1.5f);
            EXPECT_FLOAT_EQ(upward, 2.0f);
        }
    }
    EXPECT_FLOAT_EQ(QxSurfaceEdgeExtrudeForm::kept().inward, 1.5f);
    EXPECT_FLOAT_EQ(QxSurfaceEdgeExtrudeForm::kept().upward, 2.0f);
}

} // namespace
