/*
 * Paints the caption of a docking pane and wires its three buttons. Clicks act on the pane or on
 * the program-wide translucency state, while title and focus changes only ask for a repaint, for
 * which paintEvent reads title and activity afresh. updateButtons copies the floating and
 * translucency state into the toggle; the constructor runs it once, and it has to run again when
 * either state changes.
 */
#include "app/QxFramePaneTitleBar.h"

#include "app/Qx3DViewVisualManager.h"
#include "app/QxFloatingPaneTranslucency.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int captionMargin = 4;
constexpr int buttonSize = 16;

QToolButton* makeCaptionButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(parent->style()->standardIcon(icon, nullptr, parent));
    button->setIconSize(QSize(buttonSize - 4, buttonSize - 4));
    button->setFixedSize(buttonSize, buttonSize);
    // Clicking a caption button must not take the keyboard focus, because a docked pane's caption
    // colour depends on where the focus is.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QxTranslucencyCaptionButton::QxTranslucencyCaptionButton(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("TranslucencyButton"));
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("透過ウインドウ"));
    setFixedSize(sizeHint());
}

QSize QxTranslucencyCaptionButton::sizeHint() const {
    return QSize(buttonSize, buttonSize);
}

void QxTranslucencyCaptionButton::paintEvent(QPaintEvent* event) {
    // The button's face and state first, then the glyph.
    QToolButton::paintEvent(event);
    QPainter painter(this);
    const QRect r = rect();
    // In the 16 pixel button the corners are (2,2) and (12,12). drawRect with a one pixel pen
    // reaches one pixel further, to 13, so two pixels stay free on each side.
    const QRect glyph(QPoint(r.left() + 2, r.top() + 2), QPoint(r.right() - 3, r.bottom() - 3));
    painter.fillRect(QRect(glyph.left(), glyph.top(), glyph.width(), 3), QColor(192, 192, 192));
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(glyph);
    painter.drawLine(glyph.left(), glyph.top() + 3, glyph.right(), glyph.top() + 3);
}

QxFramePaneTitleBar::QxFramePaneTitleBar(QDockWidget& dockPane)
    : QWidget(&dockPane), pane(dockPane) {
    setObjectName(QStringLiteral("PaneTitleBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(captionMargin, 2, 2, 2);
    layout->setSpacing(1);
    layout->addStretch(1);
    translucency = new QxTranslucencyCaptionButton(this);
    layout->addWidget(translucency);
    floatButton =
        makeCaptionButton(this, QStyle::SP_TitleBarNormalButton, QStringLiteral("FloatButton"));
    layout->addWidget(floatButton);
    closeButton =
        makeCaptionButton(this, QStyle::SP_TitleBarCloseButton, QStringLiteral("CloseButton"));
    layout->addWidget(closeButton);

    // Inverts the shared state, not the button's own check mark, which the click has already
    // flipped; updateButtons sets the mark from the shared state again.
    connect(translucency, &QToolButton::clicked, this,
            [] { applyFloatingPaneTranslucency(!translucencyOn()); });
    connect(floatButton, &QToolButton::clicked, this,
            [this] { pane.setFloating(!pane.isFloating()); });
    connect(closeButton, &QToolButton::clicked, this, [this] { pane.close(); });
    connect(&pane, &QDockWidget::windowTitleChanged, this, [this] { update(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { update(); });
    updateButtons();
}

bool QxFramePaneTitleBar::isCaptionActive() const {
    if (pane.isFloating()) {
        return pane.isActiveWindow();
    }
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && pane.isAncestorOf(focus);
}

void QxFramePaneTitleBar::updateButtons() {
    translucency->setVisible(pane.isFloating() && compositionAtStart());
    // setChecked does not emit clicked, so syncing the mark cannot toggle the translucency.
    translucency->setChecked(translucencyOn());
    update();
}

QSize QxFramePaneTitleBar::sizeHint() const {
    const int height = std::max(fontMetrics().height(), buttonSize) + 4;
    // The title is painted and is no child widget, so the layout's hint covers the buttons and
    // margins only and the text width is added.
    return QSize(QWidget::sizeHint().width() + fontMetrics().horizontalAdvance(pane.windowTitle()),
                 height);
}

QSize QxFramePaneTitleBar::minimumSizeHint() const {
    return QSize(3 * buttonSize + 2 * captionMargin, sizeHint().height());
}

void QxFramePaneTitleBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintCaptionFill(painter, rect(), isCaptionActive());
    painter.setPen(captionTextColor());
    // Up to the first button shown.
    int right = width() - captionMargin;
    // Goes from left to right, so the first visible button bounds the text. In a 200 pixel wide
    // bar the buttons start at 148, 165 and 182: the text ends at 144 with the toggle shown and at
    // 161 with it hidden.
    for (const QWidget* button :
         {static_cast<QWidget*>(translucency), static_cast<QWidget*>(floatButton)}) {
        if (button->isVisible()) {
            right = std::min(right, button->x() - captionMargin);
            break;
        }
    }
    right = std::min(right, closeButton->x() - captionMargin);
    const QRect text(captionMargin, 0, std::max(0, right - captionMargin), height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(pane.windowTitle(), Qt::ElideRight, text.width()));
}
