#pragma once
// The views' update bracket as a scope: beginUpdate on construction,
// endUpdate once, on every way out of the scope (exceptions included) or
// earlier through close() where a caller's order needs it. Null views:
// nothing.

#include "document/QxViewManagerServices.h"

#include <utility>

class QxUpdateBracket {
public:
    explicit QxUpdateBracket(QxViewManagerServices* views) : views_(views) {
        if (views_ != nullptr)
            views_->beginUpdate();
    }
    QxUpdateBracket(const QxUpdateBracket&) = delete;
    QxUpdateBracket& operator=(const QxUpdateBracket&) = delete;
    ~QxUpdateBracket() { close(); }

    void close() {
        if (QxViewManagerServices* views = std::exchange(views_, nullptr))
            views->endUpdate();
    }

private:
    QxViewManagerServices* views_;
};
