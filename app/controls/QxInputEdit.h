#pragma once

#include <QLineEdit>

#include <string>

// The single-line edit behind the numeric fields of every dialog. It takes
// only the characters numbers are written with (digits, a sign, a point, an
// exponent; in a copy without the message hook below, those of its kind),
// steps the value with the arrow keys and the wheel (Shift: 10, Ctrl: 0.1 or
// 1, both: 100), multiplies or divides by one digit after '*' or '/', and
// rewrites a valid text in canonical form when it loses the focus. A text that is no number,
// or a number outside the field's range (its limits, at most magnitude 1e8),
// is never changed silently: leaving the field, Enter, or a button of its
// window other than Cancel shows the standard message naming the fault or
// the range, and the field keeps the focus. This needs the program's message
// hook (QxControlsHooks::showMessage); without it the field clamps as it
// always did.
// An integer field refuses a number of another form ("2.5", "1e308"), a
// non-negative one a minus, a real one a zero below its minimum. A field
// given the focus other than by a click has its text selected; a minus typed
// behind the start puts the sign in front.
// A tool tip names the kind of value and its limits.
//
// The dialog sets the public fields after construction and before the edit
// is first shown; it reads and writes the value as text.
class QxInputEdit : public QLineEdit {
    Q_OBJECT

public:
    enum ValueKind : int {
        Text = 0, // no checking
        Integer = 1,
        NonNegativeInteger = 2,
        Real = 3,
        NonNegativeReal = 4,
    };

    explicit QxInputEdit(QWidget* parent = nullptr);
    ~QxInputEdit() override;

    ValueKind valueKind = Text;
    bool hasMinimum = false;
    bool hasMaximum = false;
    int intMinimum = 0;
    int intMaximum = 0;
    double realMinimum = 0.0;
    double realMaximum = 0.0;

    // Tool-tip texts of this copy of the controls, empty until the program's
    // start-up assigns them (a plug-in's copy keeps them empty, so its fields
    // show no tool tip). The limit texts hold "%.9lg" conversions.
    static std::u16string tipText;
    static std::u16string tipInteger;
    static std::u16string tipReal;
    static std::u16string tipMinimum;
    static std::u16string tipMaximum;
    static std::u16string tipRange;

    // Rewrites the text of a numeric kind in canonical form (clamped, capped
    // at magnitude 1e8, "%d" or "%.8g"). The text is set even when unchanged.
    // A dialog's last resort when it reads a field; what the user leaves or
    // pastes goes through tidyText.
    void normalizeText();
    // As normalizeText for a text checkValue accepts; any other text stays as
    // the user wrote it, to be refused.
    void tidyText();

    // Whether the whole text is a number of the kind within the range; if not
    // and `message` is given, the standard message naming the fault.
    bool checkValue(QString* message) const;
    // An invalid text: the message is shown, the field takes the focus with
    // its text selected, and true is returned.
    bool refuseIfInvalid();
    // Whether the text is the user's (typed or pasted) rather than written by
    // the dialog; only the user's text is refused.
    bool isUserWritten() const noexcept { return userWritten_; }

    // The tool-tip text for the current kind and limits (empty when the
    // texts are not assigned).
    QString buildToolTipText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The text a numeric value of the field normalises to.
    std::u16string normalizedValue(const std::u16string& value) const;
    // A real value clamped to the field's limits and rounding as formatted.
    double clampedReal(double value) const;
    bool isNumeric() const { return valueKind != Text; }
    bool isIntegerKind() const {
        return valueKind == Integer || valueKind == NonNegativeInteger;
    }
    bool isRealKind() const { return valueKind == Real || valueKind == NonNegativeReal; }

    // Character rules; true when the character is inserted.
    bool acceptsCharacter(QChar c) const;
    void handleCharacter(QKeyEvent* event, QChar c);
    void placeSignInFront();
    void applyPendingOperator(int digit);
    // Adds notches × the step chosen by the modifiers (arrow keys and wheel).
    void stepValue(int notches, Qt::KeyboardModifiers modifiers, bool fixMinusZero);
    void writeAndSelect(const QString& text);
    void firstShowWork();
    void applyMinusZeroRule();

    QChar pendingOperator_;
    bool selectAllOnClick_ = false;
    bool toolTipCreated_ = false;
    bool userTyping_ = false;
    bool userWritten_ = false;
    bool userEditPending_ = false;
};
