/*
 * A small pane with a message and a close button, which keeps both placed as its width changes.
 * The constructor sets the design geometry and registers the controls with layout_; from then on
 * each resize runs that layout. The pane does not close itself but passes the click to its owner.
 */
#include "app/render/QxRenderWndEndMessagePane.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// The pane's design size (150 × 17 dialog units).
constexpr int endPaneWidth = 226;
constexpr int endPaneHeight = 30;
constexpr int endButtonWidth = 64;
constexpr int endButtonHeight = 22;

} // namespace

QxRenderWnd_RenderingEndMessageDlg::QxRenderWnd_RenderingEndMessageDlg(QWidget* parent)
    : QWidget(parent),
      message_(new QLabel(this)),
      close_(new QPushButton(QStringLiteral("閉じる"), this)),
      layout_(this) {
    setObjectName(QStringLiteral("671"));
    message_->setObjectName(QString::number(messageId));
    close_->setObjectName(QString::number(closeButtonId));
    resize(endPaneWidth, endPaneHeight);
    // With these sizes the top is (30 - 22) / 2 = 4, which centres the button vertically.
    const int top = (endPaneHeight - endButtonHeight) / 2;
    close_->setGeometry(endPaneWidth - endButtonWidth - 4, top, endButtonWidth, endButtonHeight);
    // The button starts at 226 - 64 - 4 = 158, so the label is 150 wide, ends at 154 and leaves a
    // gap of 4.
    message_->setGeometry(4, top, close_->x() - 8, endButtonHeight);
    setMinimumHeight(endPaneHeight);
    layout_.addControl(messageId, true, true, true, false);
    layout_.addControl(closeButtonId, false, true, true, false);
    connect(close_, &QPushButton::clicked, this, [this] { onCloseClicked(); });
    // Set last, so that resizeEvent() does not run the layout before both controls are registered.
    ready_ = true;
}

QSize QxRenderWnd_RenderingEndMessageDlg::sizeHint() const {
    return QSize(endPaneWidth, endPaneHeight);
}

void QxRenderWnd_RenderingEndMessageDlg::setMessage(const std::u16string& text) {
    message_->setText(QString::fromStdU16String(text));
}

std::u16string QxRenderWnd_RenderingEndMessageDlg::message() const {
    return message_->text().toStdU16String();
}

void QxRenderWnd_RenderingEndMessageDlg::onCloseClicked() {
    // Without a callback the click has no effect.
    if (closeRequested)
        closeRequested();
}

void QxRenderWnd_RenderingEndMessageDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ready_)
        layout_.layout();
}
