#include "app/controls/QxToolWindowOwner.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

class QxToolWindowOwnerKeeper : public QObject {
public:
    QxToolWindowOwnerKeeper(QWidget& window, QWidget& owner) : QObject(&window), owner_(&owner) {
        window.installEventFilter(this);
        attach(window);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange)
            attach(*static_cast<QWidget*>(watched));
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

    QPointer<QWidget> owner_;
};

} // namespace

void keepToolWindowAboveOwner(QWidget& window, QWidget& owner) {
    new QxToolWindowOwnerKeeper(window, owner);
}
