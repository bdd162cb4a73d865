/*
 * Builds the colour dialog and holds one chosen colour that several controls show: the swatch, the
 * hex field and the two pages. setNewColor stores that colour and refreshes the swatch and the hex
 * field, while the pages are updated by separate calls, so each source of a change decides which
 * views follow. The eyedropper runs in a nested event loop with mouse and keyboard grabbed; while
 * it runs, event() handles the input before QDialog can act on it. Picking ends through
 * endEyedropper, after which runEyedropper undoes the grabs.
 */
#include "app/controls/QxMFCColorDialog.h"

#include "app/controls/QxColorConversions.h"
#include "app/controls/QxDialogButtons.h"
#include "app/controls/QxEyedropperImages.h"
#include "app/controls/QxMFCColorPickerCtrl.h"
#include "app/controls/QxMFCCustomColorsPropertyPage.h"
#include "app/controls/QxMFCStandardColorsPropertyPage.h"

#include <QClipboard>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The eyedropper button's size and how far it sits above the place from
// which the hex field and the clipboard buttons are laid out.
constexpr int eyedropperHeight = 24;
constexpr int eyedropperLift = 30;

} // namespace

bool clipboardColor(QColor& color) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    const QString text = clipboard->text();
    // The length is tested first, so "#12345" with its six characters is refused before any
    // parsing.
    return text.size() >= 7 && parseHexColor(text, color);
}

// Wayland is ruled out by the platform name; elsewhere a trial grab of one pixel decides, so a
// null pixmap also counts as unreadable.
bool QxMFCColorDialog::canReadScreen() {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return false;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && !screen->grabWindow(0, 0, 0, 1, 1).isNull();
}

// Rebuilding the start colour from red, green and blue drops its alpha. newColor_ can be copied
// from currentColor_ because the class declares currentColor_ first, so it is initialised first.
QxMFCColorDialog::QxMFCColorDialog(const QColor& initialColor, QWidget* parent)
    : QDialog(parent), currentColor_(initialColor.red(), initialColor.green(), initialColor.blue()),
      newColor_(currentColor_) {
    setObjectName(QStringLiteral("16961"));
    setWindowTitle(QStringLiteral("色の設定"));

    auto* okButton = makeDefaultOkButton(this);
    auto* cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    cancelButton->setObjectName(QStringLiteral("2"));
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    currentColorCtrl = new QxMFCColorPickerCtrl(this);
    currentColorCtrl->setObjectName(QStringLiteral("16662"));
    currentColorCtrl->setType(QxMFCColorPickerCtrl::CurrentColor);
    // Overrides the strong focus policy that the picker's constructor sets: this swatch only
    // displays.
    currentColorCtrl->setFocusPolicy(Qt::NoFocus);
    currentColorCtrl->setStartColor(currentColor_);
    currentColorCtrl->setColor(newColor_);
    currentColorCtrl->setFixedSize(72, 64);

    // The eyedropper with the hex field and the clipboard buttons. They keep
    // their places relative to the eyedropper: the hex field is left-aligned
    // with it and ends at the bottom of the button's original place, 30
    // pixels below the button; copy starts 25 pixels below that place's top,
    // paste 22 pixels below copy.
    const QFont buttonFont = okButton->font();
    const QFontMetrics metrics(buttonFont);
    const QString copyText = QStringLiteral("コピー");
    const QString pasteText = QStringLiteral("貼り付け");
    const int hexWidth = metrics.horizontalAdvance(QStringLiteral("#FFFFFF")) + 8;
    const int hexHeight = metrics.height() + 4;
    // 72 pixels, the width of the swatch, is the least; a larger font widens the column instead of
    // clipping the texts.
    const int columnWidth = std::max({72, hexWidth, metrics.horizontalAdvance(copyText) + 16,
                                      metrics.horizontalAdvance(pasteText) + 16});
    // This place covers y 30 to 53. With a font 16 pixels high the hex field is 20 high and starts
    // at 30 + 24 - 20 = 34; copy starts at 55 and paste at 77, which makes the whole area 97
    // pixels high.
    const QRect placed(0, eyedropperLift, columnWidth, eyedropperHeight);

    auto* pickerArea = new QWidget(this);
    eyedropperButton = new QPushButton(pickerArea);
    eyedropperButton->setObjectName(QStringLiteral("17045"));
    eyedropperButton->setIcon(eyedropperIcon());
    eyedropperButton->setToolTip(QStringLiteral("スポイト"));
    eyedropperButton->setGeometry(placed.translated(0, -eyedropperLift));
    eyedropperButton->setEnabled(canReadScreen());
    connect(eyedropperButton, &QPushButton::clicked, this, &QxMFCColorDialog::runEyedropper);

    hexEdit = new QLineEdit(pickerArea);
    hexEdit->setObjectName(QStringLiteral("10000"));
    hexEdit->setFont(buttonFont);
    hexEdit->setMaxLength(7);
    hexEdit->setGeometry(placed.left(), placed.top() + placed.height() - hexHeight, hexWidth,
                         hexHeight);
    hexEdit->setText(formatHexColor(newColor_));
    // Connected after the first setText: hexTextChanged would otherwise run at once and reach the
    // pages, which are still null here.
    connect(hexEdit, &QLineEdit::textChanged, this, &QxMFCColorDialog::hexTextChanged);

    copyButton = new QPushButton(copyText, pickerArea);
    copyButton->setObjectName(QStringLiteral("10001"));
    copyButton->setFont(buttonFont);
    copyButton->setGeometry(placed.left(), placed.top() + 25, placed.width(), 20);
    connect(copyButton, &QPushButton::clicked, this, &QxMFCColorDialog::copyColor);

    pasteButton = new QPushButton(pasteText, pickerArea);
    pasteButton->setObjectName(QStringLiteral("10002"));
    pasteButton->setFont(buttonFont);
    pasteButton->setGeometry(copyButton->geometry().translated(0, 22));
    connect(pasteButton, &QPushButton::clicked, this, &QxMFCColorDialog::pasteColor);
    pickerArea->setFixedSize(columnWidth, pasteButton->geometry().bottom() + 1);

    auto* column = new QVBoxLayout;
    column->addWidget(okButton);
    column->addWidget(cancelButton);
    column->addSpacing(12);
    column->addWidget(new QLabel(QStringLiteral("新規"), this), 0, Qt::AlignHCenter);
    column->addWidget(currentColorCtrl, 0, Qt::AlignHCenter);
    column->addWidget(new QLabel(QStringLiteral("現在"), this), 0, Qt::AlignHCenter);
    column->addSpacing(12);
    column->addWidget(pickerArea, 0, Qt::AlignHCenter);
    column->addStretch();

    propertySheet = new QTabWidget(this);
    propertySheet->setObjectName(QStringLiteral("16970"));
    standardPage = new QxMFCStandardColorsPropertyPage(this);
    customPage = new QxMFCCustomColorsPropertyPage(this);
    propertySheet->addTab(standardPage, QStringLiteral("標準"));
    propertySheet->addTab(customPage, QStringLiteral("ユーザー設定"));
    setStandardPageColor(newColor_);
    setCustomPageColor(newColor_);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(propertySheet);
    layout->addLayout(column);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        connect(clipboard, &QClipboard::dataChanged, this, &QxMFCColorDialog::updatePasteButton);
    }
    // The signal reports later changes only, so the present clipboard content is checked once
    // here.
    updatePasteButton();
}

// Quits a loop that is still running so that exec() in runEyedropper can return; the QPointer
// there then tells that the dialog is gone.
QxMFCColorDialog::~QxMFCColorDialog() {
    endEyedropper();
}

// Drops the alpha as the constructor does. The pages are left to the caller, so the eyedropper can
// follow the pointer without updating them at each move.
void QxMFCColorDialog::setNewColor(const QColor& color, bool keepHexText) {
    newColor_ = QColor(color.red(), color.green(), color.blue());
    currentColorCtrl->setColor(newColor_);
    update();
    if (!keepHexText) {
        // setText emits textChanged at once. Without the flag hexTextChanged would take the
        // program's own text for typing and push the colour to both pages.
        settingHexText = true;
        hexEdit->setText(formatHexColor(newColor_));
        settingHexText = false;
    }
}

void QxMFCColorDialog::setStandardPageColor(const QColor& color) {
    standardPage->hexagonCtrl()->setColor(color);
    standardPage->greyCtrl()->setColor(color);
}

void QxMFCColorDialog::setCustomPageColor(const QColor& color) {
    customPage->setColor(color);
}

// ---- hex field and clipboard ----

void QxMFCColorDialog::hexTextChanged(const QString& text) {
    if (settingHexText) {
        return;
    }
    QColor color;
    // Partial input changes nothing: "#1A2B3" is ignored, and the seventh character of "#1A2B3C"
    // applies the colour. The text stays as typed, since rewriting it would move the cursor.
    if (text.size() >= 7 && parseHexColor(text, color)) {
        setNewColor(color, true);
        setStandardPageColor(color);
        setCustomPageColor(color);
    }
}

void QxMFCColorDialog::copyColor() {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->setText(formatHexColor(newColor_));
    }
    updatePasteButton();
}

void QxMFCColorDialog::pasteColor() {
    QColor color;
    if (clipboardColor(color)) {
        setNewColor(color);
        setStandardPageColor(color);
        setCustomPageColor(color);
    }
}

void QxMFCColorDialog::updatePasteButton() {
    QColor ignored;
    pasteButton->setEnabled(clipboardColor(ignored));
}

// ---- eyedropper ----

void QxMFCColorDialog::runEyedropper() {
    // A nested second start would overwrite pickerLoop_, and the first loop could then no longer
    // be ended.
    if (pickerMode_) {
        return;
    }
    pickerMode_ = true;
    raise();
    activateWindow();
    // Moves without a pressed button reach only widgets that track the mouse.
    const bool wasTracking = hasMouseTracking();
    setMouseTracking(true);
    grabMouse(eyedropperCursor());
    grabKeyboard();
    // Escape returns to this colour, which can differ from the one the dialog was opened with.
    pickerStartColor_ = newColor_;

    QPointer<QxMFCColorDialog> alive(this);
    QEventLoop loop;
    // The loop lives in this stack frame, so the pointer must be cleared once exec() has returned;
    // endEyedropper would otherwise call into a dead object.
    pickerLoop_ = &loop;
    loop.exec();
    if (!alive) {
        return; // destroyed while picking; nothing of it is left to restore
    }
    pickerLoop_ = nullptr;
    releaseMouse();
    releaseKeyboard();
    setMouseTracking(wasTracking);
    // Reset last: until here event() keeps consuming input, including what arrives between quit()
    // and the return of exec().
    pickerMode_ = false;
}

// Only asks the loop to stop; the grabs and the flag are undone when control is back in
// runEyedropper. With no loop running it does nothing, so the destructor can call it
// unconditionally.
void QxMFCColorDialog::endEyedropper() {
    if (pickerLoop_ != nullptr) {
        pickerLoop_->quit();
    }
}

void QxMFCColorDialog::pickScreenColor(const QPoint& globalPosition) {
    QScreen* screen = QGuiApplication::screenAt(globalPosition);
    if (screen == nullptr) {
        return;
    }
    // The grab takes coordinates relative to its screen. With a screen starting at (1920, 0), the
    // global point (2000, 50) becomes (80, 50).
    const QPoint onScreen = globalPosition - screen->geometry().topLeft();
    const QPixmap pixel = screen->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1);
    if (pixel.isNull()) {
        return;
    }
    setNewColor(QColor::fromRgb(pixel.toImage().pixel(0, 0)));
}

bool QxMFCColorDialog::event(QEvent* event) {
    if (!pickerMode_) {
        return QDialog::event(event);
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept(); // keys are the eyedropper's, never shortcuts
        return true;
    // Each key is consumed, so Escape does not reject the dialog and Enter does not press OK.
    // Escape needs to restore only the new colour, because moves have left the pages alone.
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            endEyedropper();
        } else if (key == Qt::Key_Escape) {
            setNewColor(pickerStartColor_);
            endEyedropper();
        }
        return true;
    }
    case QEvent::KeyRelease:
        return true;
    case QEvent::MouseMove:
        pickScreenColor(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    case QEvent::MouseButtonPress:
    // The second press of a quick pair arrives as a double-click, so both are handled alike.
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
        // Only the left button carries the picked colour over to the pages.
        if (button == Qt::LeftButton) {
            endEyedropper();
            setStandardPageColor(newColor_);
            setCustomPageColor(newColor_);
        } else if (button == Qt::RightButton || button == Qt::MiddleButton) {
            endEyedropper();
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
        return true;
    // A hidden dialog must not keep the grabs, so the loop is ended; QDialog still gets the event.
    case QEvent::Hide:
    case QEvent::Close:
        endEyedropper();
        break;
    default:
        break;
    }
    return QDialog::event(event);
}
