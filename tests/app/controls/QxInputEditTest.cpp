/*
 * Drives a line edit for text, integer and real values with simulated keys, wheel turns, clicks,
 * pastes and focus changes, and checks its text, selection, messages and tool tip. The fixture
 * puts the edit in a window beside a button that can take the focus, and a hook records messages
 * instead of showing them. Most tests set the kind and text, act, then compare the text. The hooks
 * and tool tip texts are shared by all edits, so they are reset after each test. A derived fixture
 * swaps in the 3D view's edit and checks what it adds.
 */
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxInputEdit.h"
#include "tests/support/gui_focus.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = QxInputEdit::ValueKind;

// A window with the edit under test and a button that takes the focus away.
class InputEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording the messages keeps a test from blocking on a message box. The hook also
        // changes how the edits behave: with it they keep a text they refuse, without it they
        // restrict typing to the characters of their kind.
        controlsHooks().showMessage = [this](QWidget*, const QString& text) {
            messages_.push_back(text.toStdString());
        };
        window_ = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window_.get());
        // Called from SetUp rather than from a constructor, so the override of a derived fixture
        // is reached.
        edit_ = makeEdit();
        layout->addWidget(edit_);
        other_ = new QPushButton(QStringLiteral("other"), window_.get());
        layout->addWidget(other_);
    }

    void TearDown() override {
        // The window goes first, while the hook and messages_ still exist, and takes the edit and
        // the button with it. The hook captures this fixture, so it must be gone before the
        // fixture is.
        window_.reset();
        QxInputEdit::tipText.clear();
        QxInputEdit::tipInteger.clear();
        QxInputEdit::tipReal.clear();
        QxInputEdit::tipMinimum.clear();
        QxInputEdit::tipMaximum.clear();
        QxInputEdit::tipRange.clear();
        controlsHooks() = QxControlsHooks{};
    }

    virtual QxInputEdit* makeEdit() { return new QxInputEdit(window_.get()); }

    // A failed ASSERT in a helper like this one leaves only the helper; the calling test goes on
    // with the failure recorded.
    void activate() { ASSERT_TRUE(activateWindowForTest(window_.get())); }

    void giveFocusToEdit() {
        edit_->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(edit_->hasFocus());
    }

    void takeFocusAway() {
        other_->setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(edit_->hasFocus());
    }

    void setKind(Kind kind, const QString& text) {
        // The kind is set before the text because writing a text already depends on it: "-0"
        // becomes "0" in a real field but stays in an integer field.
        edit_->valueKind = kind;
        edit_->setText(text);
    }

    // Sends the keys straight to the edit, so no active window is needed. After setText the caret
    // is at the end, which is where typing starts.
    void typeText(const char* keys) {
        for (const char* k = keys; *k != '\0'; ++k) {
            if (*k == '\b') {
                QTest::keyClick(edit_, Qt::Key_Backspace);
            } else {
                QTest::keyClick(edit_, *k);
            }
        }
    }

    void sendWheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(edit_->width() / 2.0, edit_->height() / 2.0);
        // Only the angle delta is filled in, and 120 units of it are one wheel notch. The pixel
        // delta stays empty.
        QWheelEvent wheel(at, edit_->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit_, &wheel);
    }

    std::unique_ptr<QWidget> window_;
    QxInputEdit* edit_ = nullptr;
    QPushButton* other_ = nullptr;
    std::vector<std::string> messages_;
};

// The cases that move the keyboard focus (which needs an active window) or use
// the clipboard: they need the display to themselves.
class InputEditExclusiveDisplayTest : public InputEditTest {};

struct KeysCase {
    const char* name;
    Kind kind;
    const char* initial;
    const char* keys; // '\b' is Backspace
    const char* expected;
};

TEST_F(InputEditTest, MultiplyDivideShortcutAndOperatorCancelling) {
    const KeysCase cases[] = {
        {"multiply", Kind::Integer, "12", "*3", "36"},
        {"divide by zero only clears the operator", Kind::Integer, "12", "/07", "127"},
        {"integer division rounds up", Kind::Integer, "12", "/5", "3"},
        {"negative division rounds up", Kind::Integer, "-12", "/5", "-2"},
        {"other character cancels and is dropped", Kind::Integer, "12", "*a2", "122"},
        {"backspace keeps the operator", Kind::Integer, "12", "*\b2", "2"},
        {"second operator replaces the first", Kind::Integer, "12", "*/4", "3"},
        {"real product", Kind::Real, "0.5", "*3", "1.5"},
        {"real quotient normalised to 8 digits", Kind::Real, "1", "/3", "0.33333333"},
        {"product capped", Kind::Integer, "99999999", "*9", "100000000"},
        {"non-negative product of a negative", Kind::NonNegativeReal, "-2", "*3", "0"},
        {"text kind inserts the characters", Kind::Text, "a", "*3", "a*3"},
    };
    // Division rounds towards positive infinity: 12 / 5 = 2.4 gives 3 and -12 / 5 = -2.4 gives -2.
    // In "/07" the 0 only drops the operator, so the 7 is appended to 12. In "*\b2" Backspace
    // shortens 12 to 1 while the operator stays pending, and 1 * 2 gives 2.
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(c.name);
        setKind(c.kind, QString::fromUtf8(c.initial));
        typeText(c.keys);
        EXPECT_EQ(edit_->text().toStdString(), c.expected);
    }
}

TEST_F(InputEditTest, OperatorResultIsSelectedAndLimited) {
    setKind(Kind::Integer, QStringLiteral("12"));
    // 12 * 3 = 36 exceeds the maximum and becomes 20 at once, without waiting for a focus change.
    // As the result is selected, the next digit typed starts a new number.
    edit_->hasMaximum = true;
    edit_->intMaximum = 20;
    typeText("*3");
    EXPECT_EQ(edit_->text(), QStringLiteral("20"));
    EXPECT_EQ(edit_->selectedText(), QStringLiteral("20"));
}

struct CharacterCase {
    const char* name;
    Kind kind;
    const char* initial;
    int selectionStart; // caret position when selectionLength is 0
    int selectionLength;
    char typed;
    // True if the key changes the text at all, wherever the character ends up: a minus typed
    // inside "12" counts although it goes to the front.
    bool inserted;
};

// Types each case's character into the edit of its kind, text and selection.
void expectCharacterCases(QxInputEdit* edit, std::initializer_list<CharacterCase> cases) {
    for (const CharacterCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit->valueKind = c.kind;
        edit->setText(QString::fromUtf8(c.initial));
        if (c.selectionLength > 0) {
            edit->setSelection(c.selectionStart, c.selectionLength);
        } else {
            // setText leaves the caret at the end, so cases that type at another position have to
            // move it.
            edit->setCursorPosition(c.selectionStart);
        }
        const QString before = edit->text();
        QTest::keyClick(edit, c.typed);
        // Only the whole text is compared, so a case that replaces a selection needs a character
        // different from the one selected, or an accepted key would look refused.
        EXPECT_EQ(edit->text() != before, c.inserted) << edit->text().toStdString();
    }
}

TEST_F(InputEditTest, CharacterRulesPerKind) {
    // While messages are available, numeric fields take points and exponents even where the kind
    // cannot use them, since the whole text is judged later. What is dropped at once is letters
    // other than the exponent, blanks, a second sign outside an exponent, and anything typed in
    // front of an existing sign.
    expectCharacterCases(edit_, {
        // Long texts go in as typed; their range is checked when the field is left.
        {"11th integer character", Kind::Integer, "1234567890", 10, 0, '1', true},
        {"10th integer character", Kind::Integer, "123456789", 9, 0, '1', true},
        {"integer character replacing a selection", Kind::Integer, "1234567890", 0, 1, '7', true},
        {"16th real character", Kind::Real, "12345678.123456", 15, 0, '1', true},
        {"15th real character", Kind::Real, "12345678.12345", 14, 0, '1', true},
        {"16th non-negative integer character", Kind::NonNegativeInteger, "1234567890", 10, 0,
         '1', true},
        {"minus at the start", Kind::Integer, "12", 0, 0, '-', true},
        // Behind the start the sign goes in front (checked in detail below).
        {"minus inside", Kind::Integer, "12", 1, 0, '-', true},
        {"minus inside a signed number", Kind::Real, "-12", 2, 0, '-', false},
        // A minus typed into a non-negative field goes in, to be refused with the range.
        {"minus inside a non-negative real", Kind::NonNegativeReal, "12", 1, 0, '-', true},
        {"nothing before the sign", Kind::Integer, "-12", 0, 0, '5', false},
        {"a second sign before the sign", Kind::Real, "-12", 0, 0, '-', false},
        {"replacing the sign", Kind::Integer, "-12", 0, 1, '5', true},
        {"non-negative real takes a minus", Kind::NonNegativeReal, "", 0, 0, '-', true},
        {"non-negative integer takes a minus", Kind::NonNegativeInteger, "", 0, 0, '-', true},
        {"a second sign in a non-negative integer", Kind::NonNegativeInteger, "-5", 2, 0, '-', false},
        // A second point is kept, so that "1.2.3" is refused rather than read as 1.23.
        {"second point", Kind::Real, "1.5", 3, 0, '.', true},
        {"point replacing a selection", Kind::Real, "1.5", 0, 3, '.', true},
        {"first point", Kind::NonNegativeReal, "15", 1, 0, '.', true},
        // An integer field keeps a point or an exponent, so that "2.5" and
        // "1e308" are refused rather than read as 25 and 1308.
        {"integer takes a point", Kind::Integer, "15", 2, 0, '.', true},
        {"exponent typed", Kind::Real, "1", 1, 0, 'e', true},
        {"sign of the exponent", Kind::Real, "1e", 2, 0, '-', true},
        {"integer takes an exponent", Kind::Integer, "1", 1, 0, 'e', true},
        {"non-negative integer takes an exponent", Kind::NonNegativeInteger, "1", 1, 0, 'E', true},
        {"sign of an integer's exponent", Kind::NonNegativeInteger, "1e", 2, 0, '+', true},
        {"letter refused by an integer", Kind::Integer, "1", 1, 0, 'x', false},
        {"letter refused", Kind::Real, "1", 1, 0, 'x', false},
        {"blank refused", Kind::Real, "1", 1, 0, ' ', false},
        {"text kind takes anything", Kind::Text, "1", 1, 0, 'e', true},
    });
}

// A copy of the controls without the program's message hook (a plug-in's)
// clamps what it cannot take, so it keeps to the characters of its kind: a
// letter or point dropped there would read as another number.
TEST_F(InputEditTest, CopyThatClampsKeepsToTheCharactersOfItsKind) {
    // The edit was created while the hook was set, so this passes only if the hook is looked up at
    // each key press and not remembered from construction.
    controlsHooks().showMessage = nullptr;
    expectCharacterCases(edit_, {
        {"integer refuses point", Kind::Integer, "15", 2, 0, '.', false},
        {"integer refuses an exponent", Kind::NonNegativeInteger, "1", 1, 0, 'e', false},
        {"non-negative integer refuses minus", Kind::NonNegativeInteger, "", 0, 0, '-', false},
        {"non-negative real refuses minus", Kind::NonNegativeReal, "12", 1, 0, '-', false},
        {"real takes an exponent", Kind::Real, "1", 1, 0, 'e', true},
        {"integer takes a minus", Kind::Integer, "", 0, 0, '-', true},
    });
}

// A minus typed behind the start of an unsigned number puts the sign in
// front and keeps the caret behind the same digits.
TEST_F(InputEditTest, MinusBehindTheStartPutsTheSignInFront) {
    struct SignCase {
        const char* name;
        Kind kind;
        const char* initial;
        int caret;
        const char* typed;
        const char* expected;
    };
    const SignCase cases[] = {
        {"after a zero", Kind::Real, "0", 1, "-40", "-040"},
        {"inside an integer", Kind::Integer, "12", 1, "-5", "-152"},
        {"at the end of a real", Kind::Real, "2.5", 3, "-", "-2.5"},
    };
    // In "12" with the caret at 1, the minus gives "-12" and the caret moves to 2, still behind
    // the 1. The 5 then lands there and gives "-152".
    for (const SignCase& c : cases) {
        SCOPED_TRACE(c.name);
        setKind(c.kind, QString::fromUtf8(c.initial));
        edit_->setCursorPosition(c.caret);
        QTest::keyClicks(edit_, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit_->text(), QString::fromUtf8(c.expected));
    }
}

TEST_F(InputEditTest, ControlKeysOfNumericKindsAreDroppedAndCancelTheOperator) {
    const struct {
        const char* name;
        Qt::Key key;
    } dropped[] = {{"cut", Qt::Key_X}, {"undo", Qt::Key_Z}, {"select all", Qt::Key_A}};
    // With "1" of "12" selected, each shortcut would leave a trace if it acted: cut would leave
    // "2", and select all would select both digits. A multiplication still pending would turn the
    // final 3 into 12 * 3 = 36 instead of "32".
    for (const auto& c : dropped) {
        SCOPED_TRACE(c.name);
        setKind(Kind::Integer, QStringLiteral("12"));
        edit_->setSelection(0, 1);
        QTest::keyClick(edit_, '*');
        QTest::keyClick(edit_, c.key, Qt::ControlModifier);
        EXPECT_EQ(edit_->text(), QStringLiteral("12"));
        EXPECT_EQ(edit_->selectedText(), QStringLiteral("1"));
        // The operator is gone: the digit replaces the selection.
        QTest::keyClick(edit_, '3');
        EXPECT_EQ(edit_->text(), QStringLiteral("32"));
    }
    // A text field keeps the standard edit commands.
    setKind(Kind::Text, QStringLiteral("abc"));
    QTest::keyClick(edit_, Qt::Key_A, Qt::ControlModifier);
    // The same shortcut acts in a text field, which shows that the keys are dropped because of the
    // kind.
    EXPECT_EQ(edit_->selectedText(), QStringLiteral("abc"));
}

TEST_F(InputEditExclusiveDisplayTest, CopyAndPasteThenNormalise) {
    const struct {
        Kind kind;
        const char* clipboard;
        const char* expected;
    } cases[] = {
        // What the field cannot take stays as pasted (and is refused).
        {Kind::NonNegativeReal, "-3", "-3"},
        {Kind::Real, "abc", "abc"},
        {Kind::Integer, "42.9", "42.9"},
        {Kind::Real, " 2.50 ", "2.5"},
        {Kind::Text, "-3", "-3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clipboard);
        // Starting from an empty field makes the pasted text the whole content. The field keeps
        // the focus, so " 2.50 " turning into "2.5" comes from the paste itself.
        setKind(c.kind, QString());
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        QTest::keyClick(edit_, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit_->text().toStdString(), c.expected);
    }
    setKind(Kind::Real, QStringLiteral("2.5"));
    edit_->selectAll();
    QTest::keyClick(edit_, Qt::Key_C, Qt::ControlModifier);
    // Ctrl+C has to keep working in a numeric field although the other edit shortcuts tested above
    // are dropped there.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2.5"));
}

struct StepCase {
    const char* name;
    Kind kind;
    const char* initial;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expected;
};

TEST_F(InputEditTest, ArrowKeysStepByModifiers) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers both = Qt::ShiftModifier | Qt::ControlModifier;
    const StepCase cases[] = {
        {"down", Kind::Real, "0.5", Qt::Key_Down, none, "-0.5"},
        {"ctrl down", Kind::Real, "0.5", Qt::Key_Down, Qt::ControlModifier, "0.4"},
        {"shift up", Kind::Real, "0.5", Qt::Key_Up, Qt::ShiftModifier, "10.5"},
        {"shift ctrl up", Kind::Real, "0.5", Qt::Key_Up, both, "100.5"},
        {"integer ctrl up adds 1", Kind::Integer, "7", Qt::Key_Up, Qt::ControlModifier, "8"},
        {"integer shift ctrl down", Kind::Integer, "7", Qt::Key_Down, both, "-93"},
        {"integer cap", Kind::Integer, "99999999", Qt::Key_Up, Qt::ShiftModifier, "100000000"},
        {"real cap keeps sign", Kind::Real, "-99999999", Qt::Key_Down, both, "-100000000"},
        {"non-negative real floor", Kind::NonNegativeReal, "0.5", Qt::Key_Down, none, "0"},
        {"non-negative integer floor", Kind::NonNegativeInteger, "3", Qt::Key_Down,
         Qt::ShiftModifier, "0"},
        {"text without number starts at 0", Kind::Real, "abc", Qt::Key_Up, none, "1"},
        {"integer reads the leading integer", Kind::Integer, "2.9", Qt::Key_Up, none, "3"},
        {"nine significant digits", Kind::Real, "0.123456789", Qt::Key_Up, none, "1.12345679"},
    };
    // A plain arrow steps by 1, Ctrl by 0.1, Shift by 10 and both by 100; in integer fields Ctrl
    // steps by 1 as well. Results are held within 100000000 either way, so -99999999 - 100 gives
    // -100000000, and non-negative kinds stop at 0. Nine significant digits are kept: 0.123456789
    // + 1 is written as 1.12345679.
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        setKind(c.kind, QString::fromUtf8(c.initial));
        QTest::keyClick(edit_, c.key, c.modifiers);
        EXPECT_EQ(edit_->text().toStdString(), c.expected);
        // Every step leaves the whole value selected, so typing afterwards replaces it.
        EXPECT_EQ(edit_->selectedText(), edit_->text());
    }
    // The limits apply before the cap.
    setKind(Kind::Integer, QStringLiteral("5"));
    edit_->hasMinimum = edit_->hasMaximum = true;
    edit_->intMinimum = 1;
    edit_->intMaximum = 5;
    // 5 + 1 = 6 is far below the general cap, so only the field's own maximum of 5 can hold it
    // back.
    QTest::keyClick(edit_, Qt::Key_Up);
    EXPECT_EQ(edit_->text(), QStringLiteral("5"));
    // Text fields move the caret as usual.
    setKind(Kind::Text, QStringLiteral("0.5"));
    QTest::keyClick(edit_, Qt::Key_Up);
    EXPECT_EQ(edit_->text(), QStringLiteral("0.5"));
}

TEST_F(InputEditTest, WheelStepsWholeNotchesOnly) {
    const struct {
        const char* name;
        Kind kind;
        const char* initial;
        int delta;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    } cases[] = {
        {"half a notch only rewrites", Kind::Real, "0.50", 60, Qt::NoModifier, "0.5"},
        {"half a notch down only rewrites", Kind::Integer, "007", -60, Qt::NoModifier, "7"},
        {"two notches", Kind::Real, "0.5", 240, Qt::NoModifier, "2.5"},
        {"one and a half notches count one", Kind::Integer, "1", -180, Qt::NoModifier, "0"},
        {"ctrl notch on a real", Kind::Real, "0.5", -120, Qt::ControlModifier, "0.4"},
        {"shift notches on an integer", Kind::Integer, "1", -360, Qt::ShiftModifier, "-29"},
        {"minus zero becomes zero", Kind::Real, "-0.0", 60, Qt::NoModifier, "0"},
        {"non-negative floor", Kind::NonNegativeInteger, "1", -240, Qt::NoModifier, "0"},
        {"text kind untouched", Kind::Text, "0.50", 120, Qt::NoModifier, "0.50"},
    };
    // The delta is divided by 120 and the fraction dropped: -180 counts as one notch down. A delta
    // of 60 makes no step but still rewrites the text, so "0.50" becomes "0.5". Shift multiplies
    // the step by 10, so -360 takes 1 to 1 - 3 * 10 = -29.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setKind(c.kind, QString::fromUtf8(c.initial));
        // Starting without a selection shows that the selection found afterwards was made by the
        // wheel.
        edit_->deselect();
        sendWheel(c.delta, c.modifiers);
        EXPECT_EQ(edit_->text().toStdString(), c.expected);
        if (c.kind != Kind::Text) {
            EXPECT_EQ(edit_->selectedText(), edit_->text());
        }
    }
}

struct NormaliseCase {
    const char* name;
    Kind kind;
    const char* text;
    const char* expected;
};

TEST_F(InputEditExclusiveDisplayTest, FocusLossNormalises) {
    const NormaliseCase cases[] = {
        {"tiny real", Kind::Real, "-0.0000000001", "0"},
        {"the cap in exponent form", Kind::Real, "100000000", "1e+08"},
        {"exponent form read back", Kind::Real, "1e+08", "1e+08"},
        {"typed exponent", Kind::Real, "2.5e3", "2500"},
        {"nudge keeps decimal form", Kind::Real, "0.15", "0.15"},
        {"nudge rounds a typed half up", Kind::Real, "0.123456785", "0.12345679"},
        {"nudge on a negative value", Kind::Real, "-1.50000005", "-1.5000001"},
        {"eight significant digits", Kind::Real, "3.14159265358979", "3.1415927"},
        {"minus zero", Kind::Real, "-0", "0"},
        {"blanks around", Kind::Real, "  2.5 ", "2.5"},
        {"underflowing exponent", Kind::Real, "1e-999", "0"},
        {"non-negative real", Kind::NonNegativeReal, "2.50", "2.5"},
        {"integer plus sign", Kind::Integer, "+12", "12"},
        // What the field refuses stays as written, unchanged.
        {"trailing junk", Kind::Real, "2.5abc", "2.5abc"},
        {"no number", Kind::Real, "abc", "abc"},
        {"empty", Kind::Real, "", ""},
        {"a lone minus", Kind::Real, "-", "-"},
        {"two points", Kind::Real, "1.2.3", "1.2.3"},
        {"not a number", Kind::Real, "nan", "nan"},
        {"infinity", Kind::Real, "-inf", "-inf"},
        {"beyond the cap", Kind::Real, "123456789", "123456789"},
        {"overflowing exponent", Kind::Real, "1e308", "1e308"},
        {"comma is not a decimal separator", Kind::Real, "0,5", "0,5"},
        {"non-negative real of a negative", Kind::NonNegativeReal, "-3", "-3"},
        {"integer from a real text", Kind::Integer, "12.7", "12.7"},
        {"overflowing integer", Kind::Integer, "99999999999999999999", "99999999999999999999"},
        {"non-negative integer", Kind::NonNegativeInteger, "-5", "-5"},
        {"text untouched", Kind::Text, " x ", " x "},
    };
    activate();
    // Accepted reals are rewritten with eight significant digits, which is why 100000000 becomes
    // "1e+08". Halves round away from zero: 0.123456785 gives 0.12345679 and -1.50000005 gives
    // -1.5000001. A refused text must come out exactly as it went in, blanks and junk included.
    for (const NormaliseCase& c : cases) {
        SCOPED_TRACE(c.name);
        setKind(c.kind, QString::fromUtf8(c.text));
        // The text is set before the field gets the focus, so each case passes through a full gain
        // and loss of focus.
        giveFocusToEdit();
        takeFocusAway();
        EXPECT_EQ(edit_->text().toStdString(), c.expected);
    }
}

TEST_F(InputEditExclusiveDisplayTest, ValuesOutsideTheLimitsStayAndEditingFinishedSeesCanonicalText) {
    activate();
    setKind(Kind::Integer, QStringLiteral("4"));
    edit_->hasMinimum = edit_->hasMaximum = true;
    edit_->intMinimum = 1;
    edit_->intMaximum = 50;
    QString seen;
    // Stores the text at the moment of the signal. A listener that reads the field then must
    // already see the tidied form, so tidying has to come before the signal.
    QObject::connect(edit_, &QLineEdit::editingFinished, [&] { seen = edit_->text(); });
    giveFocusToEdit();
    QTest::keyClick(edit_, Qt::Key_Home);
    QTest::keyClick(edit_, '+'); // refused: a sign goes only behind an exponent
    QTest::keyClick(edit_, Qt::Key_End);
    QTest::keyClick(edit_, '0'); // "40", marks the text as edited
    // The leading blank gives the focus loss something to tidy, while 40 lies within 1 to 50 and
    // is not refused.
    edit_->setText(QStringLiteral(" 40"));
    takeFocusAway();
    EXPECT_EQ(edit_->text(), QStringLiteral("40"));
    EXPECT_EQ(seen, QStringLiteral("40"));

    const struct {
        Kind kind;
        bool hasMinimum, hasMaximum;
        double minimum, maximum;
        const char* text;
        const char* clamped;
    } outside[] = {
        {Kind::Real, true, false, 0.5, 0, "0.1", "0.5"},
        {Kind::Real, false, true, 0, 2, "3", "2"},
        {Kind::NonNegativeReal, true, true, 0, 1, "1.5", "1"},
        {Kind::NonNegativeInteger, true, true, 2, 4, "0", "2"},
    };
    // Three calls, three behaviours for a readable number outside the limits: tidyText() keeps it,
    // checkValue() reports false, and normalizeText() replaces it with the nearest limit. With a
    // maximum of 2, the text "3" stays "3" until the last call makes it "2".
    for (const auto& c : outside) {
        SCOPED_TRACE(c.text);
        setKind(c.kind, QString::fromUtf8(c.text));
        edit_->hasMinimum = c.hasMinimum;
        edit_->hasMaximum = c.hasMaximum;
        // Integer kinds read the int limits and real kinds the real ones, so both pairs are filled
        // and the kind picks the one that applies.
        edit_->realMinimum = c.minimum;
        edit_->realMaximum = c.maximum;
        edit_->intMinimum = int(c.minimum);
        edit_->intMaximum = int(c.maximum);
        edit_->tidyText();
        EXPECT_EQ(edit_->text().toStdString(), c.text);
        EXPECT_FALSE(edit_->checkValue(nullptr));
        // A dialog reading the field as its last resort gets the limit.
        edit_->normalizeText();
        EXPECT_EQ(edit_->text().toStdString(), c.clamped);
    }
}

// A text the field cannot read, or a number outside its range, is named in
// the standard message instead of being changed: a button of the window
// other than Cancel does not act, Enter does not reach the dialog, moving on
// to another field brings the focus back.
TEST_F(InputEditExclusiveDisplayTest, RefusedTextsNameTheirFaultAndKeepTheFocus) {
    const std::string number = "数値を入力してください。";
    // A text that is not a number of the field's kind gets the plain message. A number outside the
    // range gets the message with the range, which without own limits is -1e+08 to 1e+08, or 0 to
    // 1e+08 for the non-negative kinds. An integer field therefore answers "1e308" with the range
    // but "1e3" with the plain message.
    const struct {
        const char* name;
        Kind kind;
        bool limited;
        double minimum, maximum;
        const char* text;
        std::string message;
    } cases[] = {
        {"two points", Kind::Real, false, 0, 0, "1.2.3", number},
        {"empty", Kind::Real, false, 0, 0, "", number},
        {"a lone minus", Kind::Real, false, 0, 0, "-", number},
        {"exponent beyond the cap", Kind::Real, false, 0, 0, "1e308", "-1e+08 から 1e+08 までの数値を入力してください。"},
        {"320 digits", Kind::Real, false, 0, 0, "", "-1e+08 から 1e+08 までの数値を入力してください。"},
        {"fifteen digits", Kind::Real, false, 0, 0, "999999999999999", "-1e+08 から 1e+08 までの数値を入力してください。"},
        {"above the limit", Kind::NonNegativeReal, true, 0, 1, "1.5", "0 から 1 までの数値を入力してください。"},
        {"integer beyond the cap", Kind::Integer, false, 0, 0, "123456789", "-1e+08 から 1e+08 までの数値を入力してください。"},
        {"integer exponent beyond the cap", Kind::Integer, false, 0, 0, "1e308", "-1e+08 から 1e+08 までの数値を入力してください。"},
        {"integer with a point", Kind::Integer, false, 0, 0, "2.5", number},
        {"integer exponent within the cap", Kind::NonNegativeInteger, false, 0, 0, "1e3", number},
        {"negative non-negative integer", Kind::NonNegativeInteger, false, 0, 0, "-5", "0 から 1e+08 までの数値を入力してください。"},
        {"negative non-negative real", Kind::NonNegativeReal, false, 0, 0, "-5", "0 から 1e+08 までの数値を入力してください。"},
        {"zero below the minimum", Kind::NonNegativeReal, true, 1e-6, 1e8, "0", "1e-06 から 1e+08 までの数値を入力してください。"},
        {"tiny negative below the minimum", Kind::Real, true, 1e-6, 1e8, "-1e-12", "1e-06 から 1e+08 までの数値を入力してください。"},
    };
    activate();
    int clicks = 0;
    QObject::connect(other_, &QPushButton::clicked, [&] { ++clicks; });
    // This button must act even while the field refuses its text. Its clicks are counted apart
    // from those of other_, which must stay at 0 during the loop.
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), window_.get());
    cancel->setObjectName(QStringLiteral("2"));
    window_->layout()->addWidget(cancel);
    // A second numeric field to move the focus to. It holds a readable "0", so it adds no message
    // of its own when the focus is pulled back from it.
    auto* next = new QxInputEdit(window_.get());
    next->valueKind = Kind::Real;
    next->setText(QStringLiteral("0"));
    window_->layout()->addWidget(next);
    int cancels = 0;
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancels; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        edit_->hasMinimum = edit_->hasMaximum = c.limited;
        edit_->realMinimum = c.minimum;
        edit_->realMaximum = c.maximum;
        // 320 digits exceed what a double can hold, yet the text still has to be answered with the
        // range and not as unreadable.
        const QString text = std::string(c.name) == "320 digits" ? QString(320, QLatin1Char('9'))
                                                                 : QString::fromUtf8(c.text);
        // The value 1 is valid for each kind and range in the table, so a refusal can come only
        // from what is typed afterwards.
        setKind(c.kind, QStringLiteral("1"));
        giveFocusToEdit();
        edit_->selectAll();
        // The text is removed and typed by key rather than with setText, because the field has to
        // count as edited by the user. This matters for the empty case: a blank that was only
        // written by the program is accepted.
        QTest::keyClick(edit_, Qt::Key_Backspace);
        QTest::keyClicks(edit_, text);
        messages_.clear();

        QTest::mouseClick(other_, Qt::LeftButton);
        EXPECT_EQ(clicks, 0);
        // Exactly one message per attempt, although a single click can both move the focus and
        // press the button.
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_.front(), c.message);
        EXPECT_TRUE(edit_->hasFocus());
        EXPECT_EQ(edit_->text(), text) << "the text was changed";

        // Enter is a second attempt to leave the field and has to raise the message again.
        QTest::keyClick(edit_, Qt::Key_Return);
        EXPECT_EQ(messages_.size(), 2u);

        next->setFocus(Qt::TabFocusReason);
        // Runs events still queued by the focus change, so that the return of the focus is
        // complete before it is checked.
        QApplication::processEvents();
        EXPECT_EQ(messages_.size(), 3u);
        EXPECT_TRUE(edit_->hasFocus());

        QTest::mouseClick(cancel, Qt::LeftButton);
        // Still three: one each for the button, Enter and the move to the next field, and none for
        // Cancel.
        EXPECT_EQ(messages_.size(), 3u);
    }
    EXPECT_EQ(cancels, static_cast<int>(std::size(cases)));

    // A readable value in range goes through; so does a blank the dialog
    // wrote and the user left alone.
    next->setText(QString());
    setKind(Kind::Real, QString());
    // The limits of the last table row are still set on the edit and would refuse 25 or change the
    // outcome, unless they are switched off here.
    edit_->hasMinimum = edit_->hasMaximum = false;
    giveFocusToEdit();
    QTest::keyClicks(edit_, QStringLiteral("2.5e1"));
    messages_.clear();
    QTest::mouseClick(other_, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(messages_.empty());
    // The accepted "2.5e1" is also rewritten in its plain form on the way out.
    EXPECT_EQ(edit_->text(), QStringLiteral("25"));
}

TEST_F(InputEditTest, NormalisationReadsOnlyTheFirst2048Characters) {
    setKind(Kind::Integer, QString(2048, QLatin1Char(' ')) + QStringLiteral("7"));
    edit_->normalizeText();
    // The 7 is character 2049 and is not read, so only blanks remain, and normalizeText() turns a
    // text without a number into 0. With one blank less the 7 is character 2048 and counts.
    EXPECT_EQ(edit_->text(), QStringLiteral("0"));
    setKind(Kind::Integer, QString(2047, QLatin1Char(' ')) + QStringLiteral("7"));
    edit_->normalizeText();
    EXPECT_EQ(edit_->text(), QStringLiteral("7"));
}

TEST_F(InputEditExclusiveDisplayTest, ClickThatBringsTheFocusSelectsTheWholeValue) {
    activate();
    setKind(Kind::Real, QStringLiteral("12.5"));
    takeFocusAway();
    // A press would normally place the caret near the left edge and select nothing. The click that
    // brings the focus has to end with the whole value selected instead.
    QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit_->height() / 2));
    ASSERT_TRUE(edit_->hasFocus());
    EXPECT_EQ(edit_->selectedText(), QStringLiteral("12.5"));
    // The next click places the caret as usual.
    QTest::mouseClick(edit_, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit_->height() / 2));
    EXPECT_TRUE(edit_->selectedText().isEmpty());
}

// A field given the focus by its dialog (not by a click) has its whole text
// selected, as one reached by Tab, so typing replaces the shown value.
TEST_F(InputEditExclusiveDisplayTest, FocusNotByAClickSelectsTheTextSoTypingReplacesIt) {
    activate();
    // QLineEdit selects its text by itself for Tab but not for the other two reasons, so those
    // rely on the edit's own handling.
    for (const Qt::FocusReason reason :
         {Qt::OtherFocusReason, Qt::ActiveWindowFocusReason, Qt::TabFocusReason}) {
        SCOPED_TRACE(int(reason));
        setKind(Kind::Real, QStringLiteral("0"));
        takeFocusAway();
        edit_->setFocus(reason);
        ASSERT_TRUE(edit_->hasFocus());
        EXPECT_EQ(edit_->selectedText(), QStringLiteral("0"));
        // The minus replaces the selected 0. If the caret merely stood behind the 0, the same keys
        // would give "-040".
        QTest::keyClicks(edit_, QStringLiteral("-40"));
        EXPECT_EQ(edit_->text(), QStringLiteral("-40"));
    }
}

TEST_F(InputEditExclusiveDisplayTest, FocusChangeClearsThePendingOperator) {
    activate();
    setKind(Kind::Integer, QStringLiteral("12"));
    giveFocusToEdit();
    QTest::keyClick(edit_, '*');
    takeFocusAway();
    giveFocusToEdit();
    // Getting the focus back selects the whole text, so the caret is set to the end to append. The
    // result tells the cases apart: "123" means that the operator is gone, while a pending one
    // would give 36.
    edit_->setCursorPosition(2);
    QTest::keyClick(edit_, '3');
    EXPECT_EQ(edit_->text(), QStringLiteral("123"));
}

TEST_F(InputEditTest, ToolTipNamesKindAndLimits) {
    // These texts are static and apply to all edits. The limit texts are printf-style patterns
    // filled with the minimum, the maximum or both, and they follow the word for the kind. Nine
    // significant digits turn 1/3 into 0.333333333.
    QxInputEdit::tipText = u"文字列";
    QxInputEdit::tipInteger = u"整数";
    QxInputEdit::tipReal = u"小数";
    QxInputEdit::tipMinimum = u":%.9lg以上の値";
    QxInputEdit::tipMaximum = u":%.9lg以下の値";
    QxInputEdit::tipRange = u":%.9lg以上 %.9lg以下の値";
    const struct {
        Kind kind;
        bool hasMinimum, hasMaximum;
        double minimum, maximum;
        const char* expected;
    } cases[] = {
        {Kind::Integer, true, true, 1, 5, "整数:1以上 5以下の値"},
        {Kind::NonNegativeReal, true, true, 0, 1, "小数:0以上 1以下の値"},
        {Kind::Real, true, false, 0.5, 0, "小数:0.5以上の値"},
        {Kind::NonNegativeInteger, false, true, 0, 10, "整数:10以下の値"},
        {Kind::Real, false, false, 0, 0, "小数"},
        {Kind::Real, true, false, 1.0 / 3.0, 0, "小数:0.333333333以上の値"},
        {Kind::Text, true, true, 1, 2, "文字列"},
    };
    for (const auto& c : cases) {
        // Each case needs a fresh edit whose limits are set before show(), because the tool tip is
        // built at the first show and then kept.
        QxInputEdit edit;
        edit.valueKind = c.kind;
        edit.hasMinimum = c.hasMinimum;
        edit.hasMaximum = c.hasMaximum;
        edit.intMinimum = int(c.minimum);
        edit.intMaximum = int(c.maximum);
        edit.realMinimum = c.minimum;
        edit.realMaximum = c.maximum;
        edit.show();
        EXPECT_EQ(edit.toolTip().toStdString(), c.expected);
    }
}

TEST_F(InputEditTest, ToolTipIsFixedAtFirstShowAndAbsentWithoutTexts) {
    // No texts assigned, as in a plug-in's copy of the controls.
    setKind(Kind::Integer, QStringLiteral("1"));
    edit_->hasMaximum = true;
    window_->show();
    // The edit has a maximum, but with no texts assigned there is nothing to build a tool tip
    // from, not even the bare limit.
    EXPECT_TRUE(edit_->toolTip().isEmpty());

    QxInputEdit::tipInteger = u"整数";
    QxInputEdit::tipMaximum = u":%.9lg以下の値";
    QxInputEdit later;
    later.valueKind = Kind::Integer;
    later.hasMaximum = true;
    later.intMaximum = 3;
    later.show();
    // Changed after the first show: neither this nor hiding and showing again may alter the tip,
    // which keeps naming 3.
    later.intMaximum = 9;
    later.hide();
    later.show();
    EXPECT_EQ(later.toolTip().toStdString(), "整数:3以下の値");
}

TEST_F(InputEditTest, FirstShowFormatsTheInitialRealValue) {
    const struct {
        const char* name;
        Kind kind;
        const char* initial;
        bool hasMaximum;
        const char* expected;
    } cases[] = {
        {"eight digits", Kind::Real, "0.123456789123", false, "0.12345679"},
        {"clamped", Kind::NonNegativeReal, "5", true, "1"},
        {"minus zero kept by the first formatting, fixed afterwards", Kind::Real, "-0", false,
         "0"},
        {"empty stays empty", Kind::Real, "", false, ""},
        {"integer kinds are not touched", Kind::Integer, "0009", true, "0009"},
    };
    // The first show treats a real value differently from a focus loss: 5 with a maximum of 1 is
    // clamped to 1 rather than kept and refused. An empty field stays empty, and "0009" in an
    // integer field is neither shortened nor limited to 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QxInputEdit edit;
        edit.valueKind = c.kind;
        edit.hasMaximum = c.hasMaximum;
        edit.realMaximum = 1.0;
        edit.intMaximum = 1;
        edit.setText(QString::fromUtf8(c.initial));
        edit.show();
        EXPECT_EQ(edit.text().toStdString(), c.expected);
    }
}

TEST_F(InputEditTest, MinusZeroIsReplacedOnWritesButNotWhileTyping) {
    // A text written by the program is corrected at once, though only in real fields; the integer
    // field below keeps "-0".
    setKind(Kind::Real, QStringLiteral("-0"));
    EXPECT_EQ(edit_->text(), QStringLiteral("0"));
    setKind(Kind::Integer, QStringLiteral("-0"));
    EXPECT_EQ(edit_->text(), QStringLiteral("-0"));
    // Typing a negative fraction passes through "-0".
    setKind(Kind::Real, QString());
    typeText("-0.5");
    // If the correction also ran on each key, "-0" would lose its sign halfway and the result
    // would be "0.5".
    EXPECT_EQ(edit_->text(), QStringLiteral("-0.5"));
}

TEST_F(InputEditExclusiveDisplayTest, NumericKindsSwitchInputMethodsOff) {
    activate();
    // Activating the window may already have given the edit the focus. It is taken away so that
    // the next gain happens with the kind set, as the switch is checked after a gain of focus.
    takeFocusAway();
    setKind(Kind::Real, QStringLiteral("1"));
    giveFocusToEdit();
    EXPECT_FALSE(edit_->testAttribute(Qt::WA_InputMethodEnabled));
    takeFocusAway();
    setKind(Kind::Text, QStringLiteral("1"));
    giveFocusToEdit();
    // The same edit had input methods switched off a moment ago, so a text field has to switch
    // them on again and not just leave them alone.
    EXPECT_TRUE(edit_->testAttribute(Qt::WA_InputMethodEnabled));
}

class ViewInputEditTest : public InputEditTest {
protected:
    // Replaces only the edit; the window, button, recorded messages and clean-up come from the
    // base fixture.
    QxInputEdit* makeEdit() override { return new Qx3DViewInputEdit(window_.get()); }
};

class ViewInputEditExclusiveDisplayTest : public ViewInputEditTest {};

TEST_F(ViewInputEditExclusiveDisplayTest, FocusTurnsTheAcceleratorsOffAndOn) {
    bool acceleratorEnabled = true;
    controlsHooks().setAcceleratorEnabled = [&](bool enabled) { acceleratorEnabled = enabled; };
    activate();
    setKind(Kind::Real, QStringLiteral("1"));
    // Starts from a known state, since the edit may have received the focus when the window was
    // activated.
    takeFocusAway();
    EXPECT_TRUE(acceleratorEnabled);
    giveFocusToEdit();
    // Typing into the field must not trigger shortcuts, so the accelerators go off with the focus
    // and come back when it leaves.
    EXPECT_FALSE(acceleratorEnabled);
    takeFocusAway();
    EXPECT_TRUE(acceleratorEnabled);
}

TEST_F(ViewInputEditTest, TextColourAppliesOnlyToEditableFields) {
    // The cast is valid because this fixture's makeEdit() creates exactly this type.
    auto* edit = static_cast<Qx3DViewInputEdit*>(edit_);
    const QColor green(0, 100, 0);
    edit->setTextColor(green);
    EXPECT_EQ(edit->textColor(), green);
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), green);
    edit->setReadOnly(true);
    // A read-only field drops the custom colour from its palette but remembers it: once the field
    // is editable again, green returns without another call to setTextColor().
    EXPECT_NE(edit->palette().color(QPalette::Active, QPalette::Text), green);
    edit->setReadOnly(false);
    EXPECT_EQ(edit->palette().color(QPalette::Active, QPalette::Text), green);
}

} // namespace
