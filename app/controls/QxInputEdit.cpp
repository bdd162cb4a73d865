#include "app/controls/QxInputEdit.h"

#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxNumberText.h"
#include "app/controls/QxStandardMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

std::u16string QxInputEdit::tipText;
std::u16string QxInputEdit::tipInteger;
std::u16string QxInputEdit::tipReal;
std::u16string QxInputEdit::tipMinimum;
std::u16string QxInputEdit::tipMaximum;
std::u16string QxInputEdit::tipRange;

namespace {

constexpr long long integerCap = 100000000;
constexpr double realCap = 1e8;
constexpr double realZero = 1e-9;
// Added to the magnitude before "%.8g" so that values such as 0.15 that lie
// just below their decimal form are shown as typed.
constexpr double roundingNudge = 5e-14;
constexpr int kMaximumNormalizedLength = 2048;

std::u16string toU16(const QString& text) {
    return text.toStdU16String();
}

QString toQString(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

long long capInteger(long long value) {
    if (value > integerCap) {
        return integerCap;
    }
    if (value < -integerCap) {
        return -integerCap;
    }
    return value;
}

double capReal(double value) {
    if (value > realCap) {
        return realCap;
    }
    if (value < -realCap) {
        return -realCap;
    }
    return value;
}

bool isDigitChar(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Keys that the dialog handles (default button, cancel, focus moves).
bool isDialogKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// Fields refuse what they cannot take only where the embedding program shows
// their messages; elsewhere (a plug-in's copy of the controls) they clamp as
// before.
bool fieldsRefuse() {
    return static_cast<bool>(controlsHooks().showMessage);
}

// Cancel leaves a dialog whatever its fields hold.
bool isCancelButton(const QObject* object) {
    const auto* button = qobject_cast<const QAbstractButton*>(object);
    if (button == nullptr) {
        return false;
    }
    const QString text = button->text();
    return button->objectName() == QLatin1String("2") || text == QStringLiteral("キャンセル") ||
           text == QStringLiteral("ｷｬﾝｾﾙ");
}

// The first field of the window whose text would be refused.
QxInputEdit* invalidFieldOf(QWidget* window) {
    if (window == nullptr) {
        return nullptr;
    }
    for (QxInputEdit* field : window->findChildren<QxInputEdit*>()) {
        if (field->isVisible() && field->isEnabled() && !field->isReadOnly() &&
            field->isUserWritten() && !field->checkValue(nullptr)) {
            return field;
        }
    }
    return nullptr;
}

// Sees the presses of every button and the confirming keys of every window:
// while a field of that window holds a text it refuses, the press does not
// reach the button (so neither "適用" nor OK acts on it) and the field shows
// why.
class InvalidFieldGuard : public QObject {
public:
    InvalidFieldGuard() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!fieldsRefuse() ||
            (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
             type != QEvent::KeyPress) ||
            !watched->isWidgetType() || isCancelButton(watched)) {
            return false;
        }
        auto* widget = static_cast<QWidget*>(watched);
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool confirming = key == Qt::Key_Return || key == Qt::Key_Enter ||
                                    (key == Qt::Key_Space && qobject_cast<QAbstractButton*>(widget));
            // A field handles its own Enter.
            if (!confirming || qobject_cast<QxInputEdit*>(widget) != nullptr ||
                widget != QApplication::focusWidget()) {
                return false;
            }
        } else if (qobject_cast<QAbstractButton*>(widget) == nullptr ||
                   static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            return false;
        }
        QxInputEdit* field = invalidFieldOf(widget->window());
        if (field == nullptr) {
            return false;
        }
        field->refuseIfInvalid();
        return true;
    }
};

// Only the program's own copy of the controls guards (a plug-in's copy may be
// unloaded while the application lives, its filter with it).
void ensureInvalidFieldGuard() {
    static QPointer<InvalidFieldGuard> guard;
    if (guard == nullptr && qApp != nullptr && fieldsRefuse()) {
        guard = new InvalidFieldGuard;
        guard->setParent(qApp);
    }
}

} // namespace

QxInputEdit::QxInputEdit(QWidget* parent) : QLineEdit(parent) {
    // The user's edit is announced just before the change it makes; a change
    // without it is a program's write.
    connect(this, &QLineEdit::textEdited, this, [this] { userEditPending_ = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        userWritten_ = userEditPending_;
        userEditPending_ = false;
        applyMinusZeroRule();
    });
    ensureInvalidFieldGuard();
}

QxInputEdit::~QxInputEdit() = default;

bool QxInputEdit::checkValue(QString* message) const {
    if (!isNumeric()) {
        return true;
    }
    const QString whole = text().trimmed();
    bool read = false;
    double value = parseWholeReal(whole.toStdU16String(), read);
    // An integer field reads whole numbers only; a number of another form
    // ("1e308", "2.5") is refused too, naming the range when it lies outside.
    bool wholeInteger = true;
    if (read && isIntegerKind()) {
        bool integer = false;
        const qlonglong v = whole.toLongLong(&integer);
        if (integer) {
            value = static_cast<double>(v);
        }
        wholeInteger = integer;
    }
    if (!read) {
        if (message != nullptr) {
            *message = numberMessage();
        }
        return false;
    }
    const double cap = isIntegerKind() ? double(integerCap) : realCap;
    const bool nonNegative = valueKind == NonNegativeInteger || valueKind == NonNegativeReal;
    double low = nonNegative ? 0.0 : -cap;
    double high = cap;
    if (hasMinimum) {
        low = std::max(low, isIntegerKind() ? double(intMinimum) : realMinimum);
    }
    if (hasMaximum) {
        high = std::min(high, isIntegerKind() ? double(intMaximum) : realMaximum);
    }
    // Magnitudes below the field's zero are 0 (a negative one included),
    // which must lie within the range like any other value.
    if (isRealKind() && std::fabs(value) < realZero) {
        value = 0.0;
    }
    if (!(value >= low && value <= high)) {
        if (message != nullptr) {
            *message = rangeMessage(low, high);
        }
        return false;
    }
    if (!wholeInteger) {
        if (message != nullptr) {
            *message = numberMessage();
        }
        return false;
    }
    return true;
}

bool QxInputEdit::refuseIfInvalid() {
    QString message;
    // Only what the user wrote is refused: a dialog may leave a field blank
    // on purpose (a value that varies across the selection).
    if (!fieldsRefuse() || !userWritten_ || checkValue(&message)) {
        return false;
    }
    controlsShowMessage(window(), message);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return true;
}

void QxInputEdit::normalizeText() {
    if (!isNumeric()) {
        return;
    }
    QString current = text();
    if (current.size() > kMaximumNormalizedLength) {
        current.truncate(kMaximumNormalizedLength);
    }
    setText(toQString(normalizedValue(toU16(current))));
}

void QxInputEdit::tidyText() {
    if (!fieldsRefuse()) {
        normalizeText();
        return;
    }
    if (!isNumeric()) {
        return;
    }
    // Text that is no number of the kind, or a number outside the range,
    // stays as the user wrote it: checkValue names the fault.
    if (!checkValue(nullptr)) {
        return;
    }
    setText(toQString(normalizedValue(toU16(text().trimmed()))));
}

// A real within the field's limits: zero below the smallest value it keeps,
// capped above the largest, nudged otherwise so that it formats as typed.
double QxInputEdit::clampedReal(double v) const {
    if (hasMinimum && v < realMinimum) {
        v = realMinimum;
    } else if (hasMaximum && v > realMaximum) {
        v = realMaximum;
    }
    if (valueKind == NonNegativeReal ? v < realZero : std::fabs(v) < realZero) {
        v = 0.0;
    } else if (std::fabs(v) > realCap) {
        v = capReal(v);
    } else {
        v += v > 0 ? roundingNudge : -roundingNudge;
    }
    return v;
}

// The value's text once clamped to the field's limits and rounded as the
// field shows numbers.
std::u16string QxInputEdit::normalizedValue(const std::u16string& value) const {
    std::u16string result;
    switch (valueKind) {
    case Integer:
    case NonNegativeInteger: {
        long long v = parseLeadingInteger(value);
        if (hasMinimum && v < intMinimum) {
            v = intMinimum;
        } else if (hasMaximum && v > intMaximum) {
            v = intMaximum;
        }
        if (valueKind == NonNegativeInteger && v < 0) {
            v = 0;
        }
        result = formatInteger(capInteger(v));
        break;
    }
    case Real:
    case NonNegativeReal: {
        result = formatReal(clampedReal(parseLeadingReal(value)), 8);
        if (result == u"-0") {
            result.erase(0, 1); // "-0" → "0"
        }
        break;
    }
    case Text:
        break;
    }
    return result;
}

QString QxInputEdit::buildToolTipText() const {
    if (!isNumeric()) {
        return toQString(tipText);
    }
    std::u16string tip = isIntegerKind() ? tipInteger : tipReal;
    const double minimum = isIntegerKind() ? double(intMinimum) : realMinimum;
    const double maximum = isIntegerKind() ? double(intMaximum) : realMaximum;
    if (hasMinimum && hasMaximum) {
        tip += formatRealPattern(tipRange, {minimum, maximum});
    } else if (hasMinimum) {
        tip += formatRealPattern(tipMinimum, {minimum});
    } else if (hasMaximum) {
        tip += formatRealPattern(tipMaximum, {maximum});
    }
    return toQString(tip);
}

bool QxInputEdit::acceptsCharacter(QChar c) const {
    const QString current = text();
    int start = cursorPosition();
    int end = start;
    if (hasSelectedText()) {
        start = selectionStart();
        end = selectionEnd();
    }
    const bool digit = isDigitChar(c);
    const bool sign = c == QLatin1Char('-') || c == QLatin1Char('+');
    const bool point = c == QLatin1Char('.');
    const bool exponent = c == QLatin1Char('e') || c == QLatin1Char('E');
    // Where the field refuses what it cannot take, every character a number
    // is written with goes in as typed, whatever the kind: a text that is no
    // number of the kind ("2.5" or "1e308" in an integer field), or a number
    // outside the field's range ("-5" in a non-negative one), is refused with
    // a message when the field is left or its dialog confirmed, instead of
    // being changed without a word. A copy of the controls that clamps keeps
    // to the characters of its kind.
    const bool refusing = fieldsRefuse();
    const bool allowsMinus = refusing || valueKind == Integer || valueKind == Real;
    const bool allowsPointAndExponent = refusing || isRealKind();
    // Behind an exponent letter a sign of the exponent may follow.
    const bool afterExponent =
        allowsPointAndExponent && start > 0 &&
        (current[start - 1] == QLatin1Char('e') || current[start - 1] == QLatin1Char('E'));

    if (sign && afterExponent) {
        return true;
    }
    if (!digit && !(c == QLatin1Char('-') && allowsMinus) &&
        !((point || exponent) && allowsPointAndExponent)) {
        return false;
    }
    if (allowsMinus) {
        if (c == QLatin1Char('-') && start != 0) {
            return false;
        }
        // Nothing may go in front of the sign.
        if (start == 0 && end == 0 && current.startsWith(QLatin1Char('-'))) {
            return false;
        }
    }
    return true;
}

void QxInputEdit::writeAndSelect(const QString& newText) {
    setText(newText);
    selectAll();
}

void QxInputEdit::applyPendingOperator(int digit) {
    const QChar op = pendingOperator_;
    pendingOperator_ = QChar();
    if (op == QLatin1Char('/') && digit == 0) {
        return;
    }
    double v = parseLeadingReal(toU16(text()));
    v = op == QLatin1Char('*') ? v * digit : v / digit;
    std::u16string result;
    if (isIntegerKind()) {
        // Round up, then clamp in double so that huge products cannot overflow.
        double c = std::ceil(v);
        if (hasMinimum && c < intMinimum) {
            c = intMinimum;
        } else if (hasMaximum && c > intMaximum) {
            c = intMaximum;
        }
        if (valueKind == NonNegativeInteger && c < 0) {
            c = 0;
        }
        c = capReal(c);
        result = formatInteger(static_cast<long long>(c));
    } else {
        if (valueKind == NonNegativeReal && v < 0) {
            v = 0;
        }
        result = formatReal(v, 9);
    }
    setText(toQString(result));
    normalizeText();
    selectAll();
}

void QxInputEdit::stepValue(int notches, Qt::KeyboardModifiers modifiers, bool fixMinusZero) {
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const std::u16string current = toU16(text());
    std::u16string result;
    if (isIntegerKind()) {
        const long long step = shift && ctrl ? 100 : shift ? 10 : 1;
        long long v = static_cast<long long>(parseLeadingInteger(current)) + notches * step;
        if (hasMinimum && v < intMinimum) {
            v = intMinimum;
        } else if (hasMaximum && v > intMaximum) {
            v = intMaximum;
        }
        v = capInteger(v);
        if (valueKind == NonNegativeInteger && v < 0) {
            v = 0;
        }
        result = formatInteger(v);
    } else {
        const double step = shift && ctrl ? 100.0 : shift ? 10.0 : ctrl ? 0.1 : 1.0;
        double v = parseLeadingReal(current) + notches * step;
        if (hasMinimum && v < realMinimum) {
            v = realMinimum;
        } else if (hasMaximum && v > realMaximum) {
            v = realMaximum;
        }
        v = capReal(v);
        if (valueKind == NonNegativeReal && v < 0) {
            v = 0;
        }
        result = formatReal(v, 9);
        if (fixMinusZero && result == u"-0") {
            result.erase(0, 1); // "-0" → "0"
        }
    }
    writeAndSelect(toQString(result));
}

void QxInputEdit::handleCharacter(QKeyEvent* event, QChar c) {
    if (c == QLatin1Char('*') || c == QLatin1Char('/')) {
        pendingOperator_ = c;
        return;
    }
    if (!pendingOperator_.isNull()) {
        if (isDigitChar(c)) {
            applyPendingOperator(c.unicode() - u'0');
        } else {
            pendingOperator_ = QChar();
        }
        return;
    }
    if (acceptsCharacter(c)) {
        userTyping_ = true;
        QLineEdit::keyPressEvent(event);
        userTyping_ = false;
    } else if (c == QLatin1Char('-')) {
        placeSignInFront();
    }
}

// A minus typed where the sign cannot go: the number gets its sign in front
// when it has none and may take one (a refusing non-negative field then
// names its range); otherwise the key is refused audibly.
void QxInputEdit::placeSignInFront() {
    const QString current = text();
    const bool allowsMinus = fieldsRefuse() || valueKind == Integer || valueKind == Real;
    if (!allowsMinus || current.startsWith(QLatin1Char('-'))) {
        QApplication::beep();
        return;
    }
    const int caret = cursorPosition();
    userTyping_ = true;
    setText(QLatin1Char('-') + current);
    userTyping_ = false;
    setCursorPosition(caret + 1);
}

void QxInputEdit::keyPressEvent(QKeyEvent* event) {
    if (!isNumeric()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;

    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        stepValue(key == Qt::Key_Up ? 1 : -1, modifiers, false);
        event->accept();
        return;
    }
    // Copy, Backspace and Paste pass whatever the kind and keep the operator.
    if (event->matches(QKeySequence::Copy)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(event);
        tidyText();
        return;
    }
    if (key == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier)) {
        userTyping_ = true;
        QLineEdit::keyPressEvent(event);
        userTyping_ = false;
        return;
    }
    // Every other edit command and every Ctrl+character is a control
    // character: dropped, and it cancels a pending operator.
    const bool altOrMeta = modifiers & (Qt::AltModifier | Qt::MetaModifier);
    const bool editCommand =
        event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
        event->matches(QKeySequence::Redo) || event->matches(QKeySequence::SelectAll);
    const bool controlCharacter =
        !altOrMeta && (key == Qt::Key_Backspace ||
                       (modifiers.testFlag(Qt::ControlModifier) && key < Qt::Key_Escape));
    if (editCommand || controlCharacter) {
        pendingOperator_ = QChar();
        event->accept();
        return;
    }
    // Enter confirms the dialog: not with a text the field refuses.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && refuseIfInvalid()) {
        event->accept();
        return;
    }
    // Mnemonics and the dialog's keys keep their standard processing; so does
    // cursor movement and Delete.
    if (altOrMeta || isDialogKey(key)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (key >= Qt::Key_Escape) {
        userTyping_ = true;
        QLineEdit::keyPressEvent(event);
        userTyping_ = false;
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed[0].isPrint()) {
        handleCharacter(event, typed[0]);
    } else {
        pendingOperator_ = QChar();
    }
    event->accept();
}

void QxInputEdit::wheelEvent(QWheelEvent* event) {
    if (!isNumeric()) {
        QLineEdit::wheelEvent(event);
        return;
    }
    // A partial notch counts 0 and only rewrites the text.
    const int notches = event->angleDelta().y() / 120;
    stepValue(notches, event->modifiers(), true);
    event->accept();
}

void QxInputEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectAllOnClick_ && event->button() == Qt::LeftButton) {
        selectAll();
    }
}

void QxInputEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selectAllOnClick_ = false;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void QxInputEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    ensureInvalidFieldGuard();
    // Input methods would commit text past the character rules.
    setAttribute(Qt::WA_InputMethodEnabled, !isNumeric());
    // A context menu takes the focus only for its own lifetime; the field
    // keeps its state through it.
    if (event->reason() != Qt::PopupFocusReason) {
        pendingOperator_ = QChar();
        selectAllOnClick_ = true;
    }
    // The field a dialog opens with, like one reached by Tab, has its text
    // selected, so that typing replaces it; a click places the caret itself.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::MouseFocusReason) {
        selectAll();
    }
}

void QxInputEdit::focusOutEvent(QFocusEvent* event) {
    const bool popup = event->reason() == Qt::PopupFocusReason;
    // Tidied first, so that editingFinished carries the canonical text.
    if (!popup) {
        tidyText();
    }
    QLineEdit::focusOutEvent(event);
    if (!popup) {
        pendingOperator_ = QChar();
        selectAllOnClick_ = false;
    }
    // Moving on to another control of the window with a text the field
    // refuses brings the focus back with the message, once the focus change
    // is over. The buttons are guarded where they are pressed, Cancel stays
    // free, and another window (a view where points are picked) may take the
    // focus.
    if (popup || event->reason() == Qt::ActiveWindowFocusReason || !userWritten_ ||
        !fieldsRefuse() ||
        checkValue(nullptr)) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        QWidget* next = QApplication::focusWidget();
        if (isVisible() && isEnabled() && next != nullptr && next != this &&
            next->window() == window() && qobject_cast<QAbstractButton*>(next) == nullptr) {
            refuseIfInvalid();
        }
    });
}

void QxInputEdit::showEvent(QShowEvent* event) {
    QLineEdit::showEvent(event);
    if (!toolTipCreated_) {
        firstShowWork();
    }
}

void QxInputEdit::firstShowWork() {
    toolTipCreated_ = true;
    setAttribute(Qt::WA_InputMethodEnabled, !isNumeric());
    const QString tip = buildToolTipText();
    if (!tip.isEmpty()) {
        setToolTip(tip);
    }
    // An initial value written by the dialog is shown clamped and formatted.
    if (isRealKind() && !text().isEmpty()) {
        setText(toQString(formatReal(clampedReal(parseLeadingReal(toU16(text()))), 8)));
    }
    applyMinusZeroRule();
}

void QxInputEdit::applyMinusZeroRule() {
    // Not while the user types: "-0" is on its way to "-0.5".
    if (valueKind == Real && !userTyping_ && text() == QLatin1String("-0")) {
        setText(QStringLiteral("0"));
    }
}

void QxInputEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (isNumeric()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void QxInputEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (isNumeric()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void QxInputEdit::dropEvent(QDropEvent* event) {
    if (isNumeric()) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}
