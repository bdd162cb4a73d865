#include "app/controls/QxToolWindowOwner.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace {

bool ownerOnScreen(const QWidget& owner) {
    const QWindow* native = owner.windowHandle();
    return owner.isVisible() && native != nullptr && native->isVisible();
}

// Tells the X window manager that the window is transient for the program's
// window group. Qt writes WM_TRANSIENT_FOR as the owner's window at every
// show; this runs after it.
void makeGroupTransient(QWindow& window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || window.handle() == nullptr)
        return;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &root);
    xcb_flush(connection);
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
        if (watched == window_ &&
            (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)) {
            attach(*window_);
            // The show event comes before Qt maps the window and writes
            // its owner: the group is written once the show is done.
            if (event->type() == QEvent::Show)
                QTimer::singleShot(0, this, [this] {
                    if (shownOnItsOwn())
                        makeGroupTransient(*window_->windowHandle());
                });
            // Shown before its owner is on the screen (a restart with it
            // open): the manager puts the owner on top when it maps it.
            if (event->type() == QEvent::Show && window_->isWindow() && owner_ != nullptr &&
                !ownerOnScreen(*owner_))
                raiseWhenOwnerShows_ = true;
        } else if (watched == owner_ && event->type() == QEvent::Show && raiseWhenOwnerShows_) {
            raiseWhenOwnerShows_ = false;
            // The owner's map request goes out once its show event is
            // delivered; the raise follows it.
            QTimer::singleShot(0, this, [this] {
                if (shownOnItsOwn() && owner_ != nullptr && ownerOnScreen(*owner_))
                    window_->raise();
            });
        }
        return false;
    }

private:
    bool shownOnItsOwn() const {
        return window_ != nullptr && window_->isWindow() && window_->isVisible() &&
               window_->windowHandle() != nullptr;
    }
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
    bool raiseWhenOwnerShows_ = false;
};

} // namespace

void keepToolWindowAboveOwner(QWidget& window, QWidget& owner) {
    new QxToolWindowOwnerKeeper(window, owner);
}
