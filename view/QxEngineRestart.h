#pragma once
// A view whose engine found no thread to draw on tries again once its paint
// has returned: one attempt queued at a time, dropped with the view.

#include <QObject>

#include <utility>

template <typename Attempt> void postEngineRestart(QObject* view, bool& posted, Attempt attempt) {
    if (posted)
        return;
    QMetaObject::invokeMethod(
        view,
        [&posted, attempt = std::move(attempt)] {
            posted = false;
            attempt();
        },
        Qt::QueuedConnection);
    posted = true;
}
