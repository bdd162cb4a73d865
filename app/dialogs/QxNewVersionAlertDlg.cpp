// The sliding new-version alert.

#include "app/dialogs/QxNewVersionAlertDlg.h"

#include "app/controls/QxHyperlinkCtrl.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#ifndef KM_HOME_PAGE_URL
// Default for builds that don't define the address themselves.
#define KM_HOME_PAGE_URL ""
#endif

namespace {
constexpr int slideMs = 300;
} // namespace

QString homePageAddress() {
    return QStringLiteral(KM_HOME_PAGE_URL);
}

QxNewVersionAlertDlg::QxNewVersionAlertDlg(const QString& versionText, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("QxNewVersionAlertDlg"));
    // close() frees the window, so it has to be created with new and no pointer to it may be used
    // after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("お知らせ"));
    setWindowOpacity(opacity);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(windowTitle(), this);
    caption->setObjectName(QStringLiteral("Caption"));
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    layout->addWidget(new QLabel(QStringLiteral("新しいバージョンがあります。"), this));
    auto* version = new QLabel(versionText, this);
    version->setObjectName(QStringLiteral("2281"));
    layout->addWidget(version);
    const QString home = homePageAddress();
    auto* link = new QxHyperlinkCtrl(home, this);
    link->setObjectName(QStringLiteral("2282"));
    link->setUrl(home);
    // An empty address hides the link instead of showing one that leads nowhere.
    link->setVisible(!home.isEmpty());
    layout->addWidget(link);

    // The two seconds count from construction, not from showAt, so they include the slide. With
    // `this` as context the timer is dropped if the window is destroyed earlier.
    QTimer::singleShot(closeAfterMs, this, &QWidget::close);
}

void QxNewVersionAlertDlg::showAt(const QPoint& topLeft) {
    // The size must be settled first: the clamping and the start of the slide both use width() and
    // height().
    adjustSize();
    QScreen* screen = QGuiApplication::screenAt(topLeft);
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    QPoint end = topLeft;
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // Keeps the whole window inside the area: with left 0, right 1919 and a width of 300, x =
        // 1800 becomes 1620. The inner max keeps the upper bound from falling below the lower one,
        // which std::clamp forbids, when the window is wider than the area; the left edge then
        // wins.
        end.setX(
            std::clamp(end.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        end.setY(
            std::clamp(end.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    // Placed one window height below its goal before it is shown, so that it doesn't appear
    // elsewhere first.
    move(end + QPoint(0, height()));
    show();
    auto* slide = new QPropertyAnimation(this, "pos", this);
    slide->setDuration(slideMs);
    slide->setStartValue(end + QPoint(0, height()));
    slide->setEndValue(end);
    // The animation frees itself at the end; as a child of the window it also goes if the window
    // closes in mid-slide.
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}
