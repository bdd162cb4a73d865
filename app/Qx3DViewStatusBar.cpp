// The status bar's notice pane and the balloon that opens the alert.

#include "app/Qx3DViewStatusBar.h"

#include "app/dialogs/QxNewVersionAlertDlg.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int noticeIconSize = 16;
} // namespace

QPixmap newVersionNoticeIcon() {
    QPixmap icon(noticeIconSize, noticeIconSize);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(30, 90, 180));
    painter.setBrush(QColor(70, 150, 240));
    // The half-pixel inset keeps the one-pixel outline inside the pixmap: the ellipse runs from
    // 0.5 to 15.5, so its stroke covers 0 to 16 and isn't clipped at the edges.
    painter.drawEllipse(QRectF(0.5, 0.5, noticeIconSize - 1.0, noticeIconSize - 1.0));
    // An upward arrow: a newer version.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF head[] = {{8.0, 3.0}, {12.5, 8.0}, {3.5, 8.0}};
    painter.drawPolygon(head, 3);
    painter.drawRect(QRectF(6.5, 8.0, 3.0, 5.0));
    return icon;
}

Qx3DViewNewVersionToolTipCtrl::Qx3DViewNewVersionToolTipCtrl(Qx3DViewStatusBar& statusBar)
    : QObject(&statusBar), bar(statusBar) {}

// The event is only observed: the base class's result is returned either way, so the pane still
// gets its Enter event after an alert opens.
bool Qx3DViewNewVersionToolTipCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bar.noticePane() && event->type() == QEvent::Enter && bar.noticePending()) {
        showAlert();
    }
    return QObject::eventFilter(watched, event);
}

void Qx3DViewNewVersionToolTipCtrl::showAlert() {
    const QLabel* pane = bar.noticePane();
    auto* opened = new QxNewVersionAlertDlg(bar.newVersionText());
    opened->showAt(pane->mapToGlobal(QPoint(0, 0)));
    alert = opened;
}

Qx3DViewStatusBar::Qx3DViewStatusBar(QWidget* parent) : QStatusBar(parent) {
    notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("NoticePane"));
    notice->setFixedWidth(noticePaneWidth);
    balloon = new Qx3DViewNewVersionToolTipCtrl(*this);
    notice->installEventFilter(balloon);
}

// Child widgets are deleted by the base class, after this class's members are gone; an Enter event
// at that point would have the filter read them through its reference to the bar.
Qx3DViewStatusBar::~Qx3DViewStatusBar() {
    // The pane outlives this part of the bar while its children go.
    notice->removeEventFilter(balloon);
}

// The text is stored before `pending` is set, because the filter reads both when the pointer
// enters. A later call replaces the text and the icon; nothing in this class clears `pending`, so
// every entry from then on opens an alert.
void Qx3DViewStatusBar::showNewVersion(const QString& text) {
    versionText = text;
    pending = true;
    const QPixmap icon = newVersionNoticeIcon();
    notice->setPixmap(icon);
    // 16 pixels of icon plus the pane's own 5 give a fixed width of 21.
    notice->setFixedWidth(icon.width() + noticePaneWidth);
    setFocus(Qt::OtherFocusReason);
}
