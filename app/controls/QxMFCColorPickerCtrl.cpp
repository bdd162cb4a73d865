/*
 * Paints one of five kinds of colour picker and turns mouse and keyboard input into a colour. The
 * colour is held twice, as RGB and as hue, luminance and saturation, and the setters and input
 * handlers bring both forms up to date together. Mouse input runs through trackPoint and arrow
 * keys through keyPressEvent; both emit colorChanged, while the setters stay silent, so an owner
 * can set a colour without being called back. The cells and the spectrum image are built when
 * first painted and then reused.
 */
#include "app/controls/QxMFCColorPickerCtrl.h"

#include "app/controls/QxColorConversions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include <algorithm>

QxMFCColorPickerCtrl::QxMFCColorPickerCtrl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The parent's background shows through; everything else is painted here.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

// Both caches must go: paintCells rebuilds only an empty list, so a change from Hexagon to
// GreyScale would otherwise go on showing the hexagon's cells.
void QxMFCColorPickerCtrl::setType(PickerType type) {
    pickerType = type;
    cells_.clear();
    spectrumBitmap = QImage();
    update();
}

void QxMFCColorPickerCtrl::setStartColor(const QColor& color) {
    startColor_ = color;
    update();
}

// Recomputes hue, luminance and saturation from the RGB value. For a grey the RGB value carries no
// hue, so a hue set earlier is not kept here; setHLS keeps it.
void QxMFCColorPickerCtrl::setColor(const QColor& color) {
    color_ = QColor(color.red(), color.green(), color.blue());
    const QxHls hls = colorToHls(color_);
    hue_ = hls.hue;
    luminance_ = hls.luminance;
    saturation_ = hls.saturation;
    update();
}

// Stores the three values as given, without clamping; callers pass them in the range 0 to 1 that
// the painting and the markers work with.
void QxMFCColorPickerCtrl::setHLS(double hue, double luminance, double saturation) {
    hue_ = hue;
    luminance_ = luminance;
    saturation_ = saturation;
    updateColorFromHls();
    update();
}

void QxMFCColorPickerCtrl::setLuminanceBarWidth(int width) {
    luminanceBarWidth_ = width;
    update();
}

// Maps a row to a luminance, 1 at the top and 0 at the bottom. With a bar from 10 to 110, row 35
// gives (110 - 35) / 100 = 0.75. A bar without height gives 0 instead of dividing by zero.
double QxMFCColorPickerCtrl::barLuminance(int y) const {
    const int span = barBottom() - barTop();
    if (span <= 0) {
        return 0.0;
    }
    return static_cast<double>(barBottom() - y) / span;
}

// Leaves hue and saturation untouched, so a luminance drawn down to 0 gives black, and raising it
// again brings the former colour back.
void QxMFCColorPickerCtrl::updateColorFromHls() {
    color_ = hlsToColor(hue_, luminance_, saturation_);
}

// ---- painting ----

void QxMFCColorPickerCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    switch (pickerType) {
    case CurrentColor:
        paintCurrentColor(painter);
        break;
    case LuminanceBar:
        paintLuminanceBar(painter);
        break;
    case Spectrum:
        paintSpectrum(painter);
        break;
    case Hexagon:
    case GreyScale:
        paintCells(painter);
        break;
    }
}

void QxMFCColorPickerCtrl::paintCurrentColor(QPainter& painter) {
    const QRect client = rect();
    // For an odd height the lower half takes the extra row: 65 rows split into 32 for the new
    // colour and 33 for the start colour.
    const int middle = client.height() / 2;
    painter.fillRect(QRect(0, 0, client.width(), middle), color_);
    painter.fillRect(QRect(0, middle, client.width(), client.height() - middle), startColor_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(client.adjusted(0, 0, -1, -1));
}

void QxMFCColorPickerCtrl::paintLuminanceBar(QPainter& painter) {
    const int top = barTop();
    const int bottom = barBottom();
    for (int y = top; y < bottom; ++y) {
        painter.fillRect(QRect(0, y, luminanceBarWidth_, 1),
                         hlsToColor(hue_, barLuminance(y), saturation_));
    }

    // Left-pointing triangle in a 9 x 9 square beside the bar.
    const int cx = luminanceBarWidth_ + 6;
    // The inverse of barLuminance: on a bar from 10 to 110, a luminance of 0.75 puts the tip at 10
    // + 100 * 0.25 = 35.
    const int cy = top + static_cast<int>((bottom - top) * (1.0 - luminance_));
    const QPoint triangle[3] = {QPoint(cx - 4, cy), QPoint(cx + 4, cy - 4), QPoint(cx + 4, cy + 4)};
    const QColor outline = palette().color(QPalette::Shadow);
    painter.setPen(outline);
    // The filled triangle is the only sign of the keyboard focus on the bar.
    painter.setBrush(hasFocus() ? outline : palette().color(QPalette::Light));
    painter.drawPolygon(triangle, 3);
}

void QxMFCColorPickerCtrl::paintSpectrum(QPainter& painter) {
    // The image depends on the size alone, so changes of colour or marker reuse it.
    if (spectrumBitmap.isNull() || spectrumBitmap.size() != size()) {
        spectrumBitmap = makeSpectrumImage(size());
    }
    painter.drawImage(0, 0, spectrumBitmap);

    // Four bars around the marker's centre, at the edges of a 19 x 19 square.
    const int cx = static_cast<int>(width() * hue_);
    // Hue runs from left to right and saturation from bottom to top. In a 200 x 100 field, hue
    // 0.25 and saturation 0.75 put the centre at (50, 25).
    const int cy = static_cast<int>(height() * (1.0 - saturation_));
    const QColor bar = hasFocus() ? Qt::black : Qt::white;
    painter.fillRect(QRect(cx - 1, cy - 9, 3, 5), bar);
    painter.fillRect(QRect(cx - 1, cy + 5, 3, 5), bar);
    painter.fillRect(QRect(cx - 9, cy - 1, 5, 3), bar);
    painter.fillRect(QRect(cx + 5, cy - 1, 5, 3), bar);

    // One-pixel sunken frame.
    const int right = width() - 1;
    const int bottom = height() - 1;
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, right, 0);
    painter.drawLine(0, 0, 0, bottom);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
}

void QxMFCColorPickerCtrl::paintCells(QPainter& painter) {
    if (cells_.empty()) {
        cells_ = pickerType == Hexagon ? buildHexagonCells(rect()) : buildGreyCells(rect());
    }
    // rgb() always has the alpha set to 255, and the comparison below covers all four bytes, so a
    // cell matches only if its colour is stored opaque.
    const QRgb selected = color_.rgb();
    int selectedCell = -1;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const QxColorCell& cell = cells_[i];
        const QPolygon shape = cell.shape();
        const QColor fill = QColor::fromRgb(cell.paintColor);
        painter.setPen(fill);
        painter.setBrush(fill);
        painter.drawPolygon(shape);
        if (cell.outline) {
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(shape);
        }
        // The match uses the cell's own colour, not paintColor, which is only what is drawn. If
        // several cells share the colour, the last one is marked.
        if (cell.color == selected) {
            selectedCell = static_cast<int>(i);
        }
    }
    // Drawn after the loop, since neighbours painted later would cover parts of the mark. The thin
    // white line over the wide black one stays visible on light and dark cells.
    if (selectedCell >= 0) {
        const QPolygon shape = cells_[selectedCell].shape();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawPolygon(shape);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawPolygon(shape);
    }
}

// ---- mouse and keyboard ----

void QxMFCColorPickerCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pickerType == CurrentColor) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Set by a left press only, so moves without one never change the colour.
    tracking_ = true;
    trackPoint(event->position().toPoint(), event->modifiers());
}

void QxMFCColorPickerCtrl::mouseMoveEvent(QMouseEvent* event) {
    if (!tracking_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    trackPoint(event->position().toPoint(), event->modifiers());
}

void QxMFCColorPickerCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        tracking_ = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void QxMFCColorPickerCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only cells can be double-clicked; the spectrum has none.
    if (event->button() == Qt::LeftButton && (pickerType == Hexagon || pickerType == GreyScale) &&
        hitColorCell(cells_, event->position().toPoint()) >= 0) {
        emit cellDoubleClicked();
    }
}

void QxMFCColorPickerCtrl::trackPoint(const QPoint& point, Qt::KeyboardModifiers modifiers) {
    // During a drag the pointer may leave the widget, and the point is held at the edge: in a
    // width of 200, x = -15 becomes 0 and x = 260 becomes 199.
    const int x = std::clamp(point.x(), 0, std::max(0, width() - 1));
    const int y = std::clamp(point.y(), 0, std::max(0, height() - 1));
    switch (pickerType) {
    case LuminanceBar:
        // The second clamp holds the row within the bar, which can be shorter than the widget, and
        // so keeps the luminance between 0 and 1.
        luminance_ = barLuminance(std::clamp(y, barTop(), barBottom()));
        updateColorFromHls();
        break;
    case Spectrum:
        // Ctrl keeps the marker's column (the hue), Shift its row (the saturation).
        if (!(modifiers & Qt::ControlModifier)) {
            // In a width of 200 the last column gives 199 / 200 = 0.995; the mouse stops just
            // short of hue 1, which the arrow keys can reach.
            hue_ = static_cast<double>(x) / width();
        }
        if (!(modifiers & Qt::ShiftModifier)) {
            saturation_ = 1.0 - static_cast<double>(y) / height();
        }
        updateColorFromHls();
        break;
    case Hexagon:
    case GreyScale: {
        const int hit = hitColorCell(cells_, QPoint(x, y));
        // A point between or beside the cells keeps the last colour and sends no signal.
        if (hit < 0) {
            return;
        }
        // Going through setColor also renews hue, luminance and saturation from the cell's colour.
        setColor(QColor::fromRgb(cells_[hit].color));
        break;
    }
    case CurrentColor:
        return;
    }
    // Sent for each tracked point, even if the colour came out the same.
    emit colorChanged();
    update();
}

void QxMFCColorPickerCtrl::keyPressEvent(QKeyEvent* event) {
    // Points at the component the key moves; it stays null for other keys and for the kinds
    // without keyboard steps.
    double* value = nullptr;
    double step = 0.0;
    if (pickerType == LuminanceBar) {
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            value = &luminance_;
            step = event->key() == Qt::Key_Up ? 0.05 : -0.05;
        }
    } else if (pickerType == Spectrum) {
        switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            value = &hue_;
            step = event->key() == Qt::Key_Right ? 0.05 : -0.05;
            break;
        case Qt::Key_Up:
        case Qt::Key_Down:
            value = &saturation_;
            step = event->key() == Qt::Key_Up ? 0.05 : -0.05;
            break;
        default:
            break;
        }
    }
    if (value != nullptr) {
        // A step past the end stops there: 0.98 + 0.05 becomes 1.0. A further press changes
        // nothing, and the comparison below then suppresses the signal.
        const double moved = std::clamp(*value + step, 0.0, 1.0);
        if (moved != *value) {
            *value = moved;
            updateColorFromHls();
            update();
            emit colorChanged();
        }
    }
    QWidget::keyPressEvent(event);
}

void QxMFCColorPickerCtrl::focusInEvent(QFocusEvent* event) {
    // The markers of the bar and the spectrum are coloured by focus, so gaining or losing it needs
    // a repaint.
    update();
    QWidget::focusInEvent(event);
}

void QxMFCColorPickerCtrl::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void QxMFCColorPickerCtrl::resizeEvent(QResizeEvent* event) {
    // Frees the image of the old size; the next paint of a spectrum makes one that fits.
    spectrumBitmap = QImage();
    update();
    QWidget::resizeEvent(event);
}
