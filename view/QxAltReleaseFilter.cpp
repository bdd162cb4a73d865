/*
 * Swallows one key release for a view that has set swallowAltUp, through a single application-wide
 * event filter that views join by calling watch.
 */
#include "view/QxAltReleaseFilter.h"

#include "view/Qx3DView.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>

void QxAltReleaseFilter::watch(Qx3DView* view) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !view)
        return;
    // Owned by the application: it lives as long as the events it filters.
    static QPointer<QxAltReleaseFilter> filter;
    if (!filter) {
        filter = new QxAltReleaseFilter;
        filter->setParent(app);
        app->installEventFilter(filter);
    }
    // Drops views destroyed since the last call; the search after it keeps a view from being
    // listed twice.
    std::erase_if(filter->views, [](const QPointer<Qx3DView>& v) { return v.isNull(); });
    if (std::find(filter->views.begin(), filter->views.end(), view) == filter->views.end())
        filter->views.emplace_back(view);
}

bool QxAltReleaseFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Another key released while Alt is held counts too.
        if (key->key() == Qt::Key_Alt || (key->modifiers() & Qt::AltModifier)) {
            for (const QPointer<Qx3DView>& view : views) {
                if (view && view->swallowAltUp) {
                    // Reset at once, so each request swallows one release.
                    view->swallowAltUp = false;
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
