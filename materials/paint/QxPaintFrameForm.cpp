/*
 * Shows one texture zoomed in a client area and turns mouse events into painting on it. press
 * starts a drag and opens an undo record for pen or spray, move and sprayTick paint, and release
 * or cancelDrag hands the record to the session. Three coordinate systems meet here: client
 * pixels, image rows t counted from the top, and pixel rows y counted from the bottom, with y =
 * height - t - 1. Pixels are written under QxDrawingLock; refreshPaintedRect and redraw follow
 * once it is released.
 */
#include "materials/paint/QxPaintFrameForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"
#include "figures/materials/QxTexturePixelsUndoRecord.h"
#include "geometry/QxImageBuffer.h"
#include "materials/paint/QxPaintSessionHandler.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncates toward zero, so -0.5 becomes 0 and not -1.
int truncatedFrameValue(double value) {
    return static_cast<int>(value);
}

} // namespace

QxPaintFrameForm::QxPaintFrameForm(QxPaintSessionHandler& handler) : session(handler) {}

QxPaintFrameForm::~QxPaintFrameForm() = default;

void QxPaintFrameForm::setTexture(QxTexture* texture, int clientWidth, int clientHeight) {
    // Ends a running stroke while shown is still the old texture, so its record is handed over
    // before the switch.
    if (isDragging())
        cancelDrag();
    shown = texture;
    width = texture != nullptr ? texture->getImage().width() : 0;
    height = texture != nullptr ? texture->getImage().height() : 0;
    if (automatic)
        fitToWindow(clientWidth, clientHeight);
    else
        applyZoom(clientWidth, clientHeight);
}

void QxPaintFrameForm::setZoom(double value, int clientWidth, int clientHeight) {
    zoomFactor = value;
    automatic = false;
    applyZoom(clientWidth, clientHeight);
}

// Switching automatic off leaves zoom and scroll position as they are.
void QxPaintFrameForm::toggleAutomatic(int clientWidth, int clientHeight) {
    automatic = !automatic;
    if (automatic)
        fitToWindow(clientWidth, clientHeight);
}

bool QxPaintFrameForm::isZoomChecked(double value) const {
    return !automatic && std::fabs(zoomFactor - value) < 5e-5;
}

void QxPaintFrameForm::fitToWindow(int clientWidth, int clientHeight) {
    rangeX = rangeY = 0;
    if (width > 0 && height > 0) {
        // An image of 400 x 200 in a client area of 201 x 201 gives min(200 / 400, 200 / 200) =
        // 0.5; applyZoom then sets the margins to 0 and 50.
        const double fit = std::min(static_cast<double>(clientWidth - 1) / width,
                                    static_cast<double>(clientHeight - 1) / height);
        // A client area of a pixel or less keeps a visible, positive zoom.
        zoomFactor = fit > 0.0 ? fit : 1.0 / std::max(width, height);
    }
    applyZoom(clientWidth, clientHeight);
}

// Starts again at the top left corner, unlike resize, which keeps the scroll position where it
// can. An image 800 wide after zooming gets rangeX 300 in a client area of 500; one that fits gets
// a centring margin instead.
void QxPaintFrameForm::applyZoom(int clientWidth, int clientHeight) {
    const double shownWidth = width * zoomFactor;
    const double shownHeight = height * zoomFactor;
    rangeX = shownWidth > clientWidth ? truncatedFrameValue(shownWidth - clientWidth) : 0;
    rangeY = shownHeight > clientHeight ? truncatedFrameValue(shownHeight - clientHeight) : 0;
    positionX = positionY = 0;
    firstColumn = firstRow = 0;
    leftMargin = std::max(0, truncatedFrameValue((clientWidth - shownWidth) * 0.5));
    topMargin = std::max(0, truncatedFrameValue((clientHeight - shownHeight) * 0.5));
}

void QxPaintFrameForm::resize(int clientWidth, int clientHeight) {
    if (automatic) {
        fitToWindow(clientWidth, clientHeight);
        return;
    }
    const double shownWidth = width * zoomFactor;
    const double shownHeight = height * zoomFactor;
    if (clientWidth < truncatedFrameValue(shownWidth)) {
        rangeX = truncatedFrameValue(shownWidth - clientWidth);
        // If the range shrinks to 300, a position of 350 falls back to 300, which at zoom 2 is
        // column 150.
        positionX = std::min(rangeX, positionX);
        firstColumn = truncatedFrameValue(positionX / zoomFactor);
    } else {
        rangeX = positionX = firstColumn = 0;
    }
    if (clientHeight < truncatedFrameValue(shownHeight)) {
        rangeY = truncatedFrameValue(shownHeight - clientHeight);
        positionY = std::min(rangeY, positionY);
        firstRow = truncatedFrameValue(positionY / zoomFactor);
    } else {
        rangeY = positionY = firstRow = 0;
    }
    leftMargin = std::max(0, truncatedFrameValue((clientWidth - shownWidth) * 0.5));
    topMargin = std::max(0, truncatedFrameValue((clientHeight - shownHeight) * 0.5));
}

// Positions are client pixels, while firstColumn and firstRow are whole image pixels: position 10
// at zoom 4 gives 2. The view therefore moves by whole image pixels.
void QxPaintFrameForm::scrollTo(bool horizontal, int position) {
    const int range = horizontal ? rangeX : rangeY;
    const int clamped = std::clamp(position, 0, range);
    if (horizontal) {
        positionX = clamped;
        firstColumn = truncatedFrameValue(clamped / zoomFactor);
    } else {
        positionY = clamped;
        firstRow = truncatedFrameValue(clamped / zoomFactor);
    }
}

// x and t are written even when the result is false. The zoom must not be zero.
bool QxPaintFrameForm::clientToImage(int cx, int cy, int& x, int& t) const {
    x = truncatedFrameValue(firstColumn + (cx - leftMargin) / zoomFactor);
    t = truncatedFrameValue(firstRow + (cy - topMargin) / zoomFactor);
    return x >= 0 && x < width && t >= 0 && t < height;
}

QxPaintFrameRect QxPaintFrameForm::clientRectOfPixels(int x0, int y0, int x1, int y1,
                                                      int clientWidth, int clientHeight) const {
    QxPaintFrameRect rect;
    rect.left = truncatedFrameValue(leftMargin + (x0 - firstColumn) * zoomFactor);
    rect.right = truncatedFrameValue(leftMargin + (x1 - firstColumn) * zoomFactor);
    // y grows upward and client rows grow downward, so the upper row y1 gives the top edge.
    rect.top = truncatedFrameValue(topMargin + (height - firstRow - y1 + 1) * zoomFactor);
    rect.bottom = truncatedFrameValue(topMargin + (height - firstRow - y0 + 1) * zoomFactor);
    if (rect.right < 0 || rect.bottom < 0)
        return {};
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, clientWidth);
    rect.bottom = std::min(rect.bottom, clientHeight);
    return rect;
}

int QxPaintFrameForm::currentTool() const { return session.settings().tool; }

// Called anew for each segment and spray burst, so a size or colour changed during a stroke takes
// effect at once, while the tool stays the one latched in press.
QxPaintBrush QxPaintFrameForm::brushFor(int side) const {
    const QxPaintToolSettings& settings = session.settings();
    return {settings.size < 1 ? 1 : settings.size, settings.blend,
            session.palette().getColor(side == 1)};
}

bool QxPaintFrameForm::press(int side, int cx, int cy) {
    // One button drags at a time: pressing the other meanwhile is refused, so the two flags are
    // never both set.
    if (shown == nullptr || isDragging())
        return false;
    (side == 1 ? leftDrag : rightDrag) = true;
    session.viewServices().waitForDrawingThreads();
    lastX = cx - leftMargin;
    lastY = cy - topMargin;
    tool = session.settings().tool;
    switch (tool) {
    case kPaintPen:
        // The pen collects rectangles segment by segment. The spray adds the whole texture up
        // front, as its dots may wrap to the opposite edge.
        penRecord = std::make_unique<QxTexturePixelsUndoRecord>(&session.targetDocument());
        // Makes the first segment begin with a dab.
        spacingCounter = -1;
        break;
    case kPaintSpray:
        sprayRecord = std::make_unique<QxTextureChangeUndoRecord>(&session.targetDocument());
        sprayRecord->addTexture(shown);
        break;
    case kPaintColourPick:
        pickAt(cx, cy, side);
        break;
    default:
        break;
    }
    return true;
}

void QxPaintFrameForm::pickAt(int cx, int cy, int side) {
    int x = 0;
    int t = 0;
    if (!clientToImage(cx, cy, x, t))
        return;
    std::uint32_t colour = 0;
    if (pickPaintColour(shown->getImage(), x, height - t - 1, colour)) {
        session.palette().setColor(colour, side == 1);
        if (session.hooks().paletteChanged)
            session.hooks().paletteChanged();
    }
}

void QxPaintFrameForm::strokeSegment(int x0, int t0, int x1, int t1, int side) {
    QxImageBuffer& image = shown->getImage();
    const QxPaintBrush brush = brushFor(side);
    const int y0 = height - t0 - 1;
    const int y1 = height - t1 - 1;
    {
        // The drawing threads may be uploading this texture.
        QxDrawingLock lock(&session.viewServices());
        // Copies the old pixels before the line covers them. Where rectangles of one stroke
        // overlap, the later copy already holds paint from the earlier segment.
        if (penRecord)
            backupPaintSegment(*shown, x0, y0, x1, y1, brush.margin(), *penRecord);
        if (drawPaintBrushLine(image, x0, y0, x1, y1, spacingCounter, brush))
            session.targetDocument().setModified();
        shown->releaseDisplayCopy();
    }
    const int e = brush.margin();
    const QxPaintPixelBox box{std::max(0, std::min(x0, x1) - e), std::max(0, std::min(y0, y1) - e),
                              std::min(width - 1, std::max(x0, x1) + e),
                              std::min(height - 1, std::max(y0, y1) + e)};
    session.refreshPaintedRect(shown, box);
}

// The points are relative to the image margin, which is added back, and right and bottom are
// exclusive. From x = 4 to 10 with leftMargin 20 and margin 3, left is 21 and right is 34.
QxPaintFrameRect QxPaintFrameForm::spannedRect(int ax, int ay, int bx, int by, int margin) const {
    return {std::min(ax, bx) + leftMargin - margin, std::min(ay, by) + topMargin - margin,
            std::max(ax, bx) + leftMargin + margin + 1, std::max(ay, by) + topMargin + margin + 1};
}

QxPaintFrameRect QxPaintFrameForm::move(int cx, int cy) {
    if (!isDragging() || shown == nullptr)
        return {};
    const int side = leftDrag ? 1 : 0;
    const int x = cx - leftMargin;
    const int y = cy - topMargin;
    QxPaintFrameRect repaint;
    switch (tool) {
    case kPaintPen: {
        // The start uses the same formula as the previous end, so neighbouring segments share that
        // pixel, as the spacing counter expects.
        strokeSegment(truncatedFrameValue(firstColumn + lastX / zoomFactor),
                      truncatedFrameValue(firstRow + lastY / zoomFactor),
                      truncatedFrameValue(firstColumn + x / zoomFactor),
                      truncatedFrameValue(firstRow + y / zoomFactor), side);
        // Size 10 at zoom 2 gives (5 + 1) * 2 + 2 = 14 client pixels around the path.
        const int margin = truncatedFrameValue((session.settings().size / 2 + 1) * zoomFactor) + 2;
        repaint = spannedRect(lastX, lastY, x, y, margin);
        break;
    }
    case kPaintColourPick:
        pickAt(cx, cy, side);
        return {};
    default:
        break;
    }
    // The spray paints nothing in this method; the next sprayTick picks up the new point.
    lastX = x;
    lastY = y;
    return repaint;
}

QxPaintFrameRect QxPaintFrameForm::release(int side, int cx, int cy) {
    const bool dragging = side == 1 ? leftDrag : rightDrag;
    // Releasing a button that did not start the drag, or releasing after cancelDrag, ends here.
    if (!dragging || shown == nullptr)
        return {};
    (side == 1 ? leftDrag : rightDrag) = false;
    const int x = cx - leftMargin;
    const int y = cy - topMargin;
    QxPaintFrameRect repaint;
    if (tool == kPaintPen) {
        // The stretch since the latest move is still to be painted; a click without any move gets
        // its dab only here.
        const int x0 = truncatedFrameValue(firstColumn + lastX / zoomFactor);
        const int t0 = truncatedFrameValue(firstRow + lastY / zoomFactor);
        int x1 = truncatedFrameValue(firstColumn + x / zoomFactor);
        const int t1 = truncatedFrameValue(firstRow + y / zoomFactor);
        // A right click without moving paints two pixels.
        if (side == 0 && x0 == x1 && t0 == t1)
            ++x1;
        strokeSegment(x0, t0, x1, t1, side);
        const int margin = truncatedFrameValue(session.settings().size * zoomFactor);
        repaint = spannedRect(lastX, lastY, x, y, margin);
        repaint.left = std::max(repaint.left, leftMargin);
        repaint.top = std::max(repaint.top, topMargin);
        repaint.right = std::min(repaint.right, leftMargin + truncatedFrameValue(width * zoomFactor));
        repaint.bottom =
            std::min(repaint.bottom, topMargin + truncatedFrameValue(height * zoomFactor));
    }
    // Comes after the last segment, so that its rectangle is in the record before the record is
    // handed over.
    endStroke(cx, cy, side);
    return repaint;
}

void QxPaintFrameForm::endStroke(int, int, int) {
    if (penRecord) {
        // A pen stroke whose rectangles all missed the image has no regions and leaves no history
        // entry.
        if (penRecord->getRegionCount() > 0)
            session.recordEdit(std::move(penRecord));
        penRecord.reset();
    }
    if (sprayRecord) {
        if (sprayRecord->getTextureCount() > 0)
            session.recordEdit(std::move(sprayRecord));
        sprayRecord.reset();
    }
}

// Paint already laid down stays, and its record is still handed to the session like that of a
// finished stroke.
void QxPaintFrameForm::cancelDrag() {
    leftDrag = rightDrag = false;
    endStroke(0, 0, 0);
}

QxPaintFrameRect QxPaintFrameForm::sprayTick(int clientWidth, int clientHeight) {
    if (tool != kPaintSpray || !isDragging() || shown == nullptr)
        return {};
    // This is the point from press or the last move, so holding the mouse still keeps spraying on
    // the same spot.
    const int cx = truncatedFrameValue(firstColumn + lastX / zoomFactor);
    const int cy = height - truncatedFrameValue(firstRow + lastY / zoomFactor) - 1;
    const QxPaintBrush brush = brushFor(leftDrag ? 1 : 0);
    QxPaintPixelBox box;
    {
        QxDrawingLock lock(&session.viewServices());
        box = sprayPaintDots(shown->getImage(), cx, cy, brush);
        shown->releaseDisplayCopy();
    }
    session.targetDocument().setModified();
    session.refreshPaintedRect(shown, box);
    const int r = brush.radius();
    return clientRectOfPixels(cx - r, cy - r, cx + r, cy + r, clientWidth, clientHeight);
}

bool QxPaintFrameForm::replaceImage(const QxImageBuffer& colour, const QxGrayImage& alpha) {
    if (shown == nullptr || colour.isEmpty())
        return false;
    QxViewManagerServices& views = session.viewServices();
    {
        QxDrawingLock lock(&views);
        auto record = std::make_unique<QxTextureChangeUndoRecord>(&session.targetDocument());
        // The record has to take the texture before its pixels are overwritten below.
        record->addTexture(shown);
        session.recordEdit(std::move(record));
        // The pixels and the alpha plane change; name, filtering, colours
        // and strength stay.
        shown->getImage() = colour;
        shown->setImage(alpha);
        shown->releaseDisplayCopy();
        // Only the size is taken over; zoom, ranges and margins keep their values until one of the
        // sizing methods runs.
        width = colour.width();
        height = colour.height();
        views.invalidateTexture(shown);
        session.targetDocument().setModified();
    }
    views.redraw(true);
    return true;
}
