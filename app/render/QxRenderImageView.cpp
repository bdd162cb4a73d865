/*
 * Draws the rendered image and turns mouse, scroll bar and resize events into calls on the core's
 * layout object. That layout is the only source for zoom, offsets and scroll position; the Qt
 * scroll bars are mere copies, written by syncScrollBars(). After the image or view size changes,
 * relayout() recomputes the layout, while applyLayout() only shows one that is already computed.
 * The owner hears of new coordinates and of a dragged region through two optional callbacks.
 */
#include "app/render/QxRenderImageView.h"

#include "app/controls/QxDibPreview.h"
#include "render/window/QxRenderWnd.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// The margins around a smaller image: the application-workspace grey.
const QColor imageViewMargin(171, 171, 171);

QScrollBar* barOf(QAbstractScrollArea& area, bool horizontal) {
    return horizontal ? area.horizontalScrollBar() : area.verticalScrollBar();
}

} // namespace

QxRenderImageView::QxRenderImageView(QxRenderWnd& core, QWidget* parent)
    : QAbstractScrollArea(parent), core_(core) {
    setObjectName(QStringLiteral("QxRenderImageView"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    // Without tracking, move events would come only while a button is held, and the coordinate
    // texts would stand still.
    viewport()->setMouseTracking(true);
    // paintEvent() covers the whole viewport itself, margins included, so a background fill before
    // it would only cause flicker.
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const bool horizontal : {true, false}) {
        QScrollBar* bar = barOf(*this, horizontal);
        bar->setRange(0, 0);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        connect(bar, &QScrollBar::valueChanged, this,
                [this, horizontal](int value) { onScrollBarMoved(horizontal, value); });
    }
}

// Measured inside the frame but including the space of the scroll bars. The viewport's own size
// would shrink as soon as a bar appears, and the layout would then decide on a size that depends
// on its own result.
QSize QxRenderImageView::clientArea() const { return contentsRect().size(); }

QCursor QxRenderImageView::partialRenderCursor() {
    // A crosshair with a small frame at its lower right: "drag a region".
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The shape is drawn first in wide white and then in thin black, so its outline stands out on
    // dark and light pictures alike.
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(8, 0, 8, 16);
    painter.drawLine(0, 8, 16, 8);
    painter.drawRect(13, 13, 14, 11);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(8, 0, 8, 16);
    painter.drawLine(0, 8, 16, 8);
    painter.drawRect(13, 13, 14, 11);
    painter.end();
    // The hot spot (8, 8) is the point where the two lines cross.
    return QCursor(picture, 8, 8);
}

void QxRenderImageView::refreshCursor() {
    if (core_.imageLayout().partialMode == 1)
        viewport()->setCursor(partialRenderCursor());
    else
        viewport()->unsetCursor();
}

void QxRenderImageView::relayout() {
    QxRenderImageLayout& layout = core_.imageLayout();
    // Both sizes are handed over before resize(), which works out bars and offsets from them and
    // from the style's scroll bar thickness.
    layout.setImageSize(core_.imageWidth(), core_.imageHeight());
    const QSize client = clientArea();
    layout.setClientSize(client.width(), client.height());
    layout.resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this));
    syncScrollBars();
    viewport()->update();
}

void QxRenderImageView::applyLayout() {
    syncScrollBars();
    viewport()->update();
}

void QxRenderImageView::syncScrollBars() {
    const QxRenderImageLayout& layout = core_.imageLayout();
    // Setting range and value emits valueChanged, and changing the policy resizes the viewport.
    // The flag makes onScrollBarMoved() and resizeEvent() ignore these echoes; without it,
    // resizeEvent() would call relayout() and come back here.
    syncing_ = true;
    for (const bool horizontal : {true, false}) {
        const QxScrollBarState& state = horizontal ? layout.horizontalBar : layout.verticalBar;
        QScrollBar* bar = barOf(*this, horizontal);
        // The range is set before the value because Qt clamps a value to the current range. A
        // hidden bar gets range and value 0.
        bar->setRange(0, state.shown ? state.range : 0);
        bar->setValue(state.shown ? state.position : 0);
        const Qt::ScrollBarPolicy policy =
            state.shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (horizontal)
            setHorizontalScrollBarPolicy(policy);
        else
            setVerticalScrollBarPolicy(policy);
    }
    syncing_ = false;
}

void QxRenderImageView::onScrollBarMoved(bool horizontal, int value) {
    if (syncing_)
        return;
    // The layout takes the new position first, and the picture is repainted at once only if it
    // reports a change.
    if (core_.imageLayout().scroll(horizontal, QxImageScrollAction::Thumb, value))
        viewport()->repaint();
}

void QxRenderImageView::scrollContentsBy(int, int) {
    // The picture is drawn from the layout's scroll position.
    viewport()->update();
}

void QxRenderImageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (syncing_)
        return;
    relayout();
}

void QxRenderImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QxRenderImageLayout& layout = core_.imageLayout();
    const QxImageBuffer& image = core_.displayImage();
    const QRect client = viewport()->rect();
    // With no image yet, the whole view is painted in the margin colour, and nothing below has to
    // deal with empty sizes.
    if (image.width() <= 0 || image.height() <= 0) {
        painter.fillRect(client, imageViewMargin);
        return;
    }
    // Sizes are rounded down: 641 pixels at zoom 0.5 give 320.
    const int scaledWidth = static_cast<int>(std::floor(image.width() * layout.zoom));
    const int scaledHeight = static_cast<int>(std::floor(image.height() * layout.zoom));
    const int left = static_cast<int>(layout.offsetX);
    const int top = static_cast<int>(layout.offsetY);
    // The four margins around the scaled image.
    painter.fillRect(QRect(0, 0, left, client.height()), imageViewMargin);
    // The right and bottom strips are made as large as the client and run past its edge, where the
    // painter clips them. With a client width of 800, a scaled width of 640 and a left offset of
    // 80, the side strips cover 0 to 79 and 720 onwards.
    painter.fillRect(QRect(left + scaledWidth, 0, client.width(), client.height()),
                     imageViewMargin);
    painter.fillRect(QRect(0, 0, client.width(), top), imageViewMargin);
    painter.fillRect(QRect(0, top + scaledHeight, client.width(), client.height()),
                     imageViewMargin);

    const int originX = static_cast<int>(std::lround(layout.imageOriginX()));
    const int originY = static_cast<int>(std::lround(layout.imageOriginY()));
    painter.save();
    // Limits the image drawing to the exposed area. The save and restore around it keep this clip
    // from affecting the marker and the drag rectangle.
    painter.setClipRect(event->rect());
    paintDibPreview(painter, originX, originY, scaledWidth, scaledHeight, image,
                    event->rect());
    painter.restore();

    if (core_.rendering.load()) {
        // The layout may return no line, and then no marker is drawn.
        if (const std::optional<QxClientLine> line =
                layout.progressLine(core_.lastFinishedRow.load(), core_.renderRect)) {
            painter.setPen(QPen(Qt::red, 1));
            painter.drawLine(line->x0, line->y, line->x1, line->y);
        }
    }

    // A last corner of -1 means there is no second corner to draw to yet.
    if (layout.dragging && layout.lastCornerX != -1) {
        // The region being dragged, XOR-ed onto the picture.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::NoBrush);
        // Normalizing allows a drag in any direction, also up or to the left of the start point.
        const QRect region = QRect(QPoint(layout.dragStartX, layout.dragStartY),
                                   QPoint(layout.lastCornerX, layout.lastCornerY))
                                 .normalized();
        painter.drawRect(region);
    }
}

void QxRenderImageView::mouseMoveEvent(QMouseEvent* event) {
    QxRenderImageLayout& layout = core_.imageLayout();
    const QPoint at = event->position().toPoint();
    // These are copies, not references, because mouseMove() may rewrite both texts and the old
    // ones are needed for the comparison.
    const std::u16string oldX = layout.xText;
    const std::u16string oldY = layout.yText;
    const bool redraw = layout.mouseMove(at.x(), at.y());
    if ((layout.xText != oldX || layout.yText != oldY) && coordinatesChanged)
        coordinatesChanged();
    // Panning comes before dragging: while it is active, the move updates the bars and leaves the
    // drag corner alone.
    if (layout.panning) {
        syncScrollBars();
        if (redraw)
            viewport()->repaint();
    } else if (layout.dragging) {
        // paintEvent() reads this corner to draw the region, so the view only needs an update
        // here.
        layout.lastCornerX = at.x();
        layout.lastCornerY = at.y();
        viewport()->update();
    }
}

void QxRenderImageView::mousePressEvent(QMouseEvent* event) {
    QxRenderImageLayout& layout = core_.imageLayout();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        // A left press during a middle-button pan is ignored, so the two gestures do not start on
        // top of each other.
        if (!layout.panning)
            layout.beginDrag(at.x(), at.y());
    } else if (event->button() == Qt::MiddleButton) {
        layout.beginPan(at.x(), at.y());
    }
}

void QxRenderImageView::mouseReleaseEvent(QMouseEvent* event) {
    QxRenderImageLayout& layout = core_.imageLayout();
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && layout.dragging) {
        const std::optional<QxRenderRect> region = layout.endDrag(at.x(), at.y());
        // The view is repainted and the cursor set again before the callback, which may start
        // longer work, gets the region.
        viewport()->repaint();
        refreshCursor();
        // endDrag() returns no region when there is nothing to render, and then the callback is
        // not called.
        if (region && regionChosen)
            regionChosen(*region);
    } else if (event->button() == Qt::MiddleButton && layout.panning) {
        layout.endPan();
    }
}
