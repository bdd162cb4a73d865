// The four layouts of the editing views, the bars between them, the red frame
// around the active view and the dragging of the bars.
//
// Layout codes: 1 one view (view 1), 2 views 0 and 2 stacked, 3 views 0 and 1
// side by side, 4 all four views. Split ratios: 0 the side-by-side x ratio,
// 1 and 2 the four-view x and y ratios, 3 the stacked y ratio.

#include "view/Qx3DViewManager.h"

#include "view/Qx3DView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The gap between two panes is 4 pixels wide, centred on the split position.
constexpr int halfGap = 2;

// (view, pane) pairs a layout shows, in view order.
std::vector<std::pair<int, int>> viewsOfLayout(int code) {
    switch (code) {
    case 1:
        return {{1, 1}};
    case 2:
        return {{0, 0}, {2, 2}};
    case 3:
        return {{0, 0}, {1, 1}};
    case 4:
        return {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    default:
        return {};
    }
}

// Windows-style (left, top, right, bottom) with exclusive right and bottom.
QRect paneRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The ratio is a float and the product is truncated the same way the stored
// position was divided, so a bar released at x comes back at x.
int splitPosition(int size, float ratio) {
    return static_cast<int>(static_cast<float>(size) * ratio);
}

} // namespace

QRect Qx3DViewManager::getPaneRect(int index) const {
    if (index < 0 || index > 3) {
        return QRect();
    }
    const int w = width();
    const int h = height();
    const int x3 = splitPosition(w, splitRatios[0]);
    const int x4 = splitPosition(w, splitRatios[1]);
    const int y4 = splitPosition(h, splitRatios[2]);
    const int y2 = splitPosition(h, splitRatios[3]);
    switch (layout) {
    case 1:
        return paneRect(0, 0, w, h);
    case 2:
        if (index == 0) {
            return paneRect(0, 0, w, y2 - halfGap);
        }
        if (index == 2) {
            return paneRect(0, y2 + halfGap, w, h);
        }
        break;
    case 3:
        if (index == 0) {
            return paneRect(0, 0, x3 - halfGap, h);
        }
        if (index == 1) {
            return paneRect(x3 + halfGap, 0, w, h);
        }
        break;
    case 4: {
        const bool left = index == 0 || index == 2;
        const bool top = index == 0 || index == 1;
        return paneRect(left ? 0 : x4 + halfGap, top ? 0 : y4 + halfGap,
                        left ? x4 - halfGap : w, top ? y4 - halfGap : h);
    }
    default:
        break;
    }
    return QRect();
}

void Qx3DViewManager::setViewLayout(int code) {
    if (code != layout) {
        for (auto& view : viewList) {
            view->hide();
        }
        layout = code;
    }
    if (viewList.size() > 1) {
        setActiveView(viewList[1].get());
    }
    relayoutViews();
}

void Qx3DViewManager::relayoutViews() {
    if (viewList.size() < 4) {
        return;
    }
    for (auto& view : viewList) {
        view->hide();
    }
    const auto shown = viewsOfLayout(layout);
    for (const auto& [view, pane] : shown) {
        viewList[static_cast<std::size_t>(view)]->setGeometry(getPaneRect(pane));
    }
    for (const auto& [view, pane] : shown) {
        Qx3DView& v = *viewList[static_cast<std::size_t>(view)];
        v.show();
        v.repaint();
    }
}

void Qx3DViewManager::resizeViews() {
    if (viewList.size() < 4) {
        return;
    }
    for (const auto& [view, pane] : viewsOfLayout(layout)) {
        viewList[static_cast<std::size_t>(view)]->setGeometry(getPaneRect(pane));
    }
}

Qx3DView* Qx3DViewManager::findViewAt(int x, int y) const {
    for (const auto& view : viewList) {
        if (!view->isVisible()) {
            continue;
        }
        // Edges included, the right and bottom ones too.
        const QRect r = view->geometry();
        if (x >= r.left() && x <= r.left() + r.width() && y >= r.top() &&
            y <= r.top() + r.height()) {
            return view.get();
        }
    }
    return nullptr;
}

void Qx3DViewManager::onToggleFourViews() {
    setViewLayout(layout == 1 ? 4 : 1);
    if (!fourViewsToggled) {
        fourViewsToggled = true;
        // The first switch in a run lays the shown views out once more.
        resizeViews();
    }
}

// ---- Splitter ----

int Qx3DViewManager::hitTestSplitter(const QPoint& point) const {
    const int w = width();
    const int h = height();
    bool nearVertical = false;
    bool nearHorizontal = false;
    switch (layout) {
    case 2:
        nearHorizontal = std::abs(point.y() - splitPosition(h, splitRatios[3])) <= 1;
        break;
    case 3:
        nearVertical = std::abs(point.x() - splitPosition(w, splitRatios[0])) <= 1;
        break;
    case 4:
        nearVertical = std::abs(point.x() - splitPosition(w, splitRatios[1])) <= 1;
        nearHorizontal = std::abs(point.y() - splitPosition(h, splitRatios[2])) <= 1;
        break;
    default:
        return 0;
    }
    if (nearVertical && nearHorizontal) {
        return 3;
    }
    if (nearVertical) {
        return 1;
    }
    if (nearHorizontal) {
        return 2;
    }
    return 0;
}

QPoint Qx3DViewManager::clampSplitterPoint(const QPoint& point) const {
    return QPoint(std::max(4, std::min(point.x(), width() - 3)),
                  std::max(4, std::min(point.y(), height() - 3)));
}

void Qx3DViewManager::drawSplitterTracker(int kind, const QPoint& point) {
    // Tracker widgets over the views: hiding them repaints what lay beneath.
    QWidget* vertical = splitterTrackers[0].get();
    QWidget* horizontal = splitterTrackers[1].get();
    if (kind == 1 || kind == 3) {
        vertical->setGeometry(point.x() - halfGap, 0, 2 * halfGap, height());
        vertical->show();
        vertical->raise();
    } else {
        vertical->hide();
    }
    if (kind == 2 || kind == 3) {
        horizontal->setGeometry(0, point.y() - halfGap, width(), 2 * halfGap);
        horizontal->show();
        horizontal->raise();
    } else {
        horizontal->hide();
    }
}

void Qx3DViewManager::removeSplitterTracker() {
    for (auto& tracker : splitterTrackers) {
        tracker->hide();
    }
}

void Qx3DViewManager::onSplitterCaptureLost() {
    removeSplitterTracker();
    splitterDrag = 0;
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
}

void Qx3DViewManager::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        const int kind = hitTestSplitter(p);
        if (kind != 0) {
            drawSplitterTracker(kind, p);
            splitterPoint = p;
            splitterDrag = kind;
            grabMouse();
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void Qx3DViewManager::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (splitterDrag != 0) {
        const QPoint clamped = clampSplitterPoint(p);
        drawSplitterTracker(splitterDrag, clamped);
        splitterPoint = clamped;
        event->accept();
        return;
    }
    switch (hitTestSplitter(p)) {
    case 1:
        setCursor(Qt::SizeHorCursor);
        break;
    case 2:
        setCursor(Qt::SizeVerCursor);
        break;
    case 3:
        setCursor(Qt::SizeAllCursor);
        break;
    default:
        // Off the bars the cursor is whatever the window had before.
        if (testAttribute(Qt::WA_SetCursor)) {
            unsetCursor();
        }
        break;
    }
    QWidget::mouseMoveEvent(event);
}

void Qx3DViewManager::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || splitterDrag == 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint p = clampSplitterPoint(event->position().toPoint());
    removeSplitterTracker();
    const int w = width();
    const int h = height();
    const int kind = splitterDrag;
    // A window of no width or height has no ratio to store.
    if ((kind == 1 || kind == 3) && w > 0) {
        const float ratio = static_cast<float>(p.x()) / static_cast<float>(w);
        splitRatios[layout == 3 ? 0 : 1] = ratio;
    }
    if ((kind == 2 || kind == 3) && h > 0) {
        const float ratio = static_cast<float>(p.y()) / static_cast<float>(h);
        splitRatios[layout == 2 ? 3 : 2] = ratio;
    }
    relayoutViews();
    repaint();
    splitterDrag = 0;
    if (QWidget::mouseGrabber() == this) {
        releaseMouse();
    }
    event->accept();
}

void Qx3DViewManager::mouseDoubleClickEvent(QMouseEvent* event) {
    // Not passed on: the base handler would take it for a second press.
    if (event->button() == Qt::LeftButton) {
        const int kind = hitTestSplitter(event->position().toPoint());
        if (kind == 1 || kind == 3) {
            splitRatios[layout == 3 ? 0 : 1] = 0.5f;
        }
        if (kind == 2 || kind == 3) {
            splitRatios[layout == 2 ? 3 : 2] = 0.5f;
        }
        relayoutViews();
        repaint();
        onSplitterCaptureLost();
    }
    event->accept();
}

void Qx3DViewManager::resizeEvent(QResizeEvent* event) {
    resizeViews();
    QWidget::resizeEvent(event);
}

void Qx3DViewManager::paintEvent(QPaintEvent* event) {
    (void)event;
    if (viewList.empty()) {
        return;
    }
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const QColor face = palette().color(QPalette::Button);
    if (layout == 2 || layout == 4) {
        const int y = splitPosition(h, splitRatios[layout == 2 ? 3 : 2]);
        painter.fillRect(paneRect(0, y - halfGap, w, y + halfGap), face);
    }
    if (layout == 3 || layout == 4) {
        const int x = splitPosition(w, splitRatios[layout == 3 ? 0 : 1]);
        painter.fillRect(paneRect(x - halfGap, 0, x + halfGap, h), face);
    }
    if (activeView == nullptr) {
        return;
    }
    // Two one-pixel red outlines just outside the active view, in the gaps.
    const QRect g = activeView->geometry();
    const int l = g.left();
    const int t = g.top();
    const int r = g.left() + g.width();
    const int b = g.top() + g.height();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(255, 0, 0), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(QPolygon({QPoint(l - 1, t - 1), QPoint(r, t - 1), QPoint(r, b),
                                  QPoint(l - 1, b)}));
    painter.drawPolygon(QPolygon({QPoint(l - 2, t - 2), QPoint(r + 1, t - 2),
                                  QPoint(r + 1, b + 1), QPoint(l - 2, b + 1)}));
}
