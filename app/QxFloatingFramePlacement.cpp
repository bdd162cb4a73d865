/*
 * Computes the frame by setting the corner, then the size, then shifting, because the shift
 * depends on the final size.
 */
#include "app/QxFloatingFramePlacement.h"

#include <algorithm>

QxFrameRect fitFloatingFrame(const QxFrameRect& content, const QxFrameRect& frame, int clientWidth,
                             int clientHeight, const QxFrameRect& screen) {
    QxFrameRect fitted = frame;
    fitted.left = std::max(content.left, screen.left);
    fitted.top = std::max(content.top, screen.top);
    fitted.width += content.width - clientWidth;
    fitted.height += content.height - clientHeight;
    // On a screen from 0 to 1000, left 900 with width 300 ends at 1200, so left becomes 700.
    if (fitted.right() > screen.right()) {
        fitted.left -= fitted.right() - screen.right();
    }
    if (fitted.bottom() > screen.bottom()) {
        fitted.top -= fitted.bottom() - screen.bottom();
    }
    return fitted;
}
