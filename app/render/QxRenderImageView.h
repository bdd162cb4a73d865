#pragma once
// The rendered image inside the render window: the display copy of the
// colour image scaled by the zoom, centred when smaller than the view and
// scrollable when larger, the red marker on the row the render has reached,
// middle-button panning, and the partial-render region drag with its XOR
// rectangle. Its state (zoom, scroll, offsets, drag) is the core's
// QxRenderImageLayout; this widget feeds it the events and draws what it says.

#include "render/window/QxRenderRect.h"

#include <QAbstractScrollArea>

#include <functional>

class QxRenderWnd;

class QxRenderImageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit QxRenderImageView(QxRenderWnd& core, QWidget* parent = nullptr);

    // The texts "X:%d" and "Y:%d" changed.
    std::function<void()> coordinatesChanged;
    // A region was dragged in partial-render mode (clipped, not empty).
    std::function<void(const QxRenderRect&)> regionChosen;

    // The layout after a new image size or a size change of the view: bars as
    // the scaled image needs them, offsets centring it.
    void relayout();
    // The zoom commands and auto-fit changed the layout: bars and picture follow.
    void applyLayout();
    // The view's client area as the layout sees it (scroll bars included).
    QSize clientArea() const;
    // The partial-render cursor while the mode is on, the arrow otherwise.
    void refreshCursor();
    // The cursor of partial-render mode (our own crosshair with a frame).
    static QCursor partialRenderCursor();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void syncScrollBars();
    void onScrollBarMoved(bool horizontal, int value);

    QxRenderWnd& core_;
    // Set while the bars are changed from the layout (their signals and the
    // resize they cause are the view's own).
    bool syncing_ = false;
};
