#include "app/controls/QxToolWindowOwner.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

bool ownerOnScreen(const QWidget& owner) {
    const QWindow* native = owner.windowHandle();
    return owner.isVisible() && native != nullptr && native->isVisible();
}

class QxToolWindowOwnerKeeper : public QObject {
public:
    QxToolWindowOwnerKeeper(QWidget& window, QWidget& owner)
        : QObject(&window), window_(&window), owner_(&owner) {
        window.installEventFilter(this);
        owner.installEventFilter(this);
        attach(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
                attach(*window_);
            // Shown before its owner is on the screen (a restart with it
            // open): the window manager read the link to a window it did
            // not manage yet and keeps the window as one of its own.
            if (event->type() == QEvent::Show && window_->isWindow() && owner_ != nullptr &&
                !ownerOnScreen(*owner_))
                remapWhenOwnerShows_ = true;
        } else if (watched == owner_ && event->type() == QEvent::Show && remapWhenOwnerShows_) {
            remapWhenOwnerShows_ = false;
            // The owner's map request goes out once its show event is
            // delivered: mapped again after it, the window is taken as the
            // owner's transient window (managers read the link at the map).
            QTimer::singleShot(0, this, [this] {
                if (window_ != nullptr && window_->isWindow() && window_->isVisible() &&
                    owner_ != nullptr &&
                    ownerOnScreen(*owner_)) {
                    window_->hide();
                    window_->show();
                }
            });
        }
        return false;
    }

private:
    void attach(QWidget& window) {
        QWindow* own = window.windowHandle();
        if (owner_ == nullptr || !window.isWindow() || own == nullptr)
            return;
        if (owner_->windowHandle() == nullptr)
            owner_->winId();
        QWindow* owner = owner_->windowHandle();
        if (owner != nullptr && own->transientParent() != owner)
            own->setTransientParent(owner);
    }

    QPointer<QWidget> window_;
    QPointer<QWidget> owner_;
    bool remapWhenOwnerShows_ = false;
};

} // namespace

void keepToolWindowAboveOwner(QWidget& window, QWidget& owner) {
    new QxToolWindowOwnerKeeper(window, owner);
}
