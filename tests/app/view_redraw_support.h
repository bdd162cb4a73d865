#pragma once
// Whether the editing views show the scene as it is after an edit: what each
// shown view holds once the events are processed must be what a forced
// redraw then draws. A view left with the picture from before the edit fails.

#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace viewRedraw {

// Events processed and every view's frame finished, a few rounds.
inline void settle(Qx3DViewManager& views) {
    for (int round = 0; round < 6; ++round) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        for (const auto& view : views.views())
            if (view != nullptr && view->engine != nullptr)
                view->engine->waitFrameDone();
    }
}

inline std::vector<QImage> shownPictures(Qx3DViewManager& views) {
    std::vector<QImage> pictures;
    for (const auto& view : views.views())
        if (view != nullptr && view->isVisible() && view->engine != nullptr)
            pictures.push_back(view->engine->getPicture());
    return pictures;
}

inline ::testing::AssertionResult viewsShowTheScene(Qx3DViewManager& views) {
    settle(views);
    const std::vector<QImage> shown = shownPictures(views);
    if (shown.empty())
        return ::testing::AssertionFailure() << "no editing view is shown";
    views.redraw(false);
    settle(views);
    const std::vector<QImage> fresh = shownPictures(views);
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != fresh[i])
            return ::testing::AssertionFailure() << "view " << i << " shows an old picture";
    return ::testing::AssertionSuccess();
}

} // namespace viewRedraw
