#include "view/QxGLPicture.h"

#include <QMetaObject>
#include <QWidget>

QImage QxGLPicture::get() const {
    std::lock_guard lock(mutex);
    return image;
}

void QxGLPicture::publish(QImage newImage) {
    std::lock_guard lock(mutex);
    image = std::move(newImage);
    if (window != nullptr) {
        // Posted while the window cannot detach; Qt drops the event if the
        // window dies before it is delivered.
        QWidget* target = window;
        QMetaObject::invokeMethod(
            target, [target] { target->update(); }, Qt::QueuedConnection);
    }
}

void QxGLPicture::attach(QWidget* newWindow) {
    std::lock_guard lock(mutex);
    window = newWindow;
    if (newWindow != nullptr) {
        // destroyed() is emitted before the window's pending events are removed.
        QObject::connect(
            newWindow, &QObject::destroyed, newWindow,
            [weak = weak_from_this(), newWindow] {
                if (auto self = weak.lock()) {
                    std::lock_guard guard(self->mutex);
                    if (self->window == newWindow) {
                        self->window = nullptr;
                    }
                }
            },
            Qt::DirectConnection);
    }
}
