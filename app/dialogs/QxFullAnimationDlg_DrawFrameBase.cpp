/*
 * Paints a bordered frame whose contents come from a draw list supplied by the derived class. The
 * list is rendered into cache_, which is reused until refresh() or a size change makes it stale.
 * The gesture overlay is drawn straight onto the widget after the cache, so it can move without a
 * rebuild and never has to be erased from the image.
 */
#include "app/dialogs/QxFullAnimationDlg_DrawFrameBase.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The lowest byte is red, unlike QRgb: 0xFF8000 gives red 0, green 128, blue 255.
QColor drawFrameColour(unsigned rgb) {
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

}  // namespace

QxFullAnimationDlg_DrawFrameBase::QxFullAnimationDlg_DrawFrameBase(QWidget* parent)
    : QWidget(parent) {
    // Qt no longer erases the background, so paintEvent has to cover every pixel itself, border
    // included.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QxFullAnimationDlg_DrawFrameBase::refresh() {
    dirty_ = true;
    update();
}

void QxFullAnimationDlg_DrawFrameBase::resizeEvent(QResizeEvent* event) {
    dirty_ = true;
    QWidget::resizeEvent(event);
}

// Items are painted in list order, so later ones cover or invert what earlier ones left.
// Coordinates are relative to the client area, without the border.
void QxFullAnimationDlg_DrawFrameBase::renderDrawList(QImage& image, const QxCurveDrawList& list) {
    QPainter painter(&image);
    for (const QxCurveDrawItem& item : list.items) {
        switch (item.kind) {
        case QxCurveDrawKind::fill:
            painter.fillRect(item.x, item.y, item.width, item.height, drawFrameColour(item.colour));
            break;
        case QxCurveDrawKind::polyline: {
            painter.setPen(QPen(drawFrameColour(item.colour), 0));
            QPolygon polygon;
            polygon.reserve(static_cast<int>(item.points.size()));
            for (const QxCurvePixel& p : item.points) {
                polygon << QPoint(p.x, p.y);
            }
            painter.drawPolyline(polygon);
            break;
        }
        // Inverts the pixels already in the image, so the line shows on any fill; save and restore
        // keep this mode from reaching the next items.
        case QxCurveDrawKind::invertLine:
            if (item.points.size() == 2) {
                painter.save();
                painter.setCompositionMode(QPainter::RasterOp_NotDestination);
                painter.setPen(QPen(Qt::white, 0));
                painter.drawLine(item.points[0].x, item.points[0].y, item.points[1].x,
                                 item.points[1].y);
                painter.restore();
            }
            break;
        case QxCurveDrawKind::text:
            painter.setPen(drawFrameColour(item.colour));
            painter.drawText(QRect(item.x, item.y, item.width, item.height),
                             Qt::AlignCenter | Qt::TextWordWrap,
                             QString::fromStdU16String(item.text));
            break;
        }
    }
}

void QxFullAnimationDlg_DrawFrameBase::paintEvent(QPaintEvent*) {
    const int clientWidth = std::max(width() - 2, 0);
    const int clientHeight = std::max(height() - 2, 0);
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, width() - 1, height() - 1);
    // An empty cache differs in size from any non-empty client area, so after a list with nothing
    // to paint, every repaint asks for a new one.
    if (dirty_ || cache_.size() != QSize(clientWidth, clientHeight)) {
        // Cleared before the list is built, so a refresh() made during the build still marks the
        // cache stale for the next paint.
        dirty_ = false;
        const QxCurveDrawList list = buildDrawList(clientWidth, clientHeight, width(), height());
        if (!list.paint || clientWidth <= 0 || clientHeight <= 0) {
            // Nothing to show: the window's own background, as the widget
            // does not erase it.
            cache_ = QImage();
            painter.fillRect(1, 1, clientWidth, clientHeight, palette().window());
            return;
        }
        cache_ = QImage(clientWidth, clientHeight, QImage::Format_RGB32);
        cache_.fill(Qt::white);
        renderDrawList(cache_, list);
    }
    // Reached with a null cache only when the client area is 0 by 0 too, as the sizes then match.
    if (cache_.isNull()) {
        painter.fillRect(1, 1, clientWidth, clientHeight, palette().window());
        return;
    }
    painter.drawImage(1, 1, cache_);
    const QxCurveGestureOverlay overlay = gestureOverlay();
    if (overlay.kind == QxCurveGestureOverlay::Kind::none) {
        return;
    }
    // Same offset as the cached image, so overlay and curves share client coordinates; the clip
    // keeps the inversion off the border.
    painter.translate(1, 1);
    painter.setClipRect(0, 0, clientWidth, clientHeight);
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    painter.setPen(QPen(Qt::white, 0));
    painter.setBrush(Qt::NoBrush);
    if (overlay.kind == QxCurveGestureOverlay::Kind::line) {
        painter.drawLine(overlay.from.x, overlay.from.y, overlay.to.x, overlay.to.y);
    } else {
        // A drag up or to the left puts the end before the start, so the corners are put in order
        // first.
        painter.drawRect(QRect(QPoint(overlay.from.x, overlay.from.y),
                               QPoint(overlay.to.x, overlay.to.y))
                             .normalized());
    }
}
