#pragma once
// Where a popup window goes so that it lies entirely on its screen: its
// frame's left edge clamped to the screen's left … right − frame width, its
// top to the screen's top … bottom − frame height (a frame larger than the
// screen keeps to the screen's left or top edge).

#include <QPoint>
#include <QRect>

#include <algorithm>

inline QPoint keepFrameOnScreen(const QRect& frame, const QRect& screen) {
    const int left = std::max(screen.left(), std::min(frame.left(), screen.left() + screen.width() - frame.width()));
    const int top = std::max(screen.top(), std::min(frame.top(), screen.top() + screen.height() - frame.height()));
    return {left, top};
}
