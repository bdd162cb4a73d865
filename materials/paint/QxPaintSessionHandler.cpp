/*
 * Turns mouse input in a 3D view into pen lines, sprayed dots, picked colours or shifted texture
 * coordinates. Button presses, moves and releases pass through beginDrag, dragTo and endStroke,
 * which branch on the current tool and share the idle flag and the last texture point. Hits come
 * from the face index, so start has to build it before the first drag. Painted pixels are changed
 * under the drawing lock, after which refreshPaintedRect updates the views. Finished edits reach
 * the document's undo history through recordEdit.
 */
#include "materials/paint/QxPaintSessionHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"
#include "figures/materials/QxTexturePixelsUndoRecord.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"
#include "mesh/QxTextureCoordinateUndoRecord.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char16_t* paintPenHelp =
    u"左ドラッグ：左の色、右ドラッグ：右の色でテクスチャに線を描きます。";
constexpr const char16_t* paintSprayHelp =
    u"左ドラッグ：左の色、右ドラッグ：右の色でテクスチャに色を吹き付けます。";
constexpr const char16_t* paintColourPickHelp =
    u"左クリック：左の色、右クリック：右の色に対してテクスチャから色を設定します。";
constexpr const char16_t* paintRangeHelp = u"ドラッグ：テクスチャの移動する範囲を指定します。";
constexpr const char16_t* paintMoveHelp = u"ドラッグ：指定した図形のテクスチャを移動します。";

// One end strictly above k and the other strictly below.
bool paintSegmentCrosses(double a, double b, double k) {
    // Touching k does not count, so a stroke may end exactly on a texture edge.
    return (a > k && b < k) || (a < k && b > k);
}

// The cast cuts toward zero: 0.5 of 256 gives 128, while 1.0 gives 256, one past the last pixel.
// Coordinates outside [0, 1) therefore give pixels outside the image unless they are wrapped or
// clamped.
int paintPixelOf(double t, int size) { return static_cast<int>(size * t); }

// Widens char by char, which is right for ASCII only; the callers here pass decimal numbers.
std::u16string paintAsciiText(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

} // namespace

// The texture kind is read once here and handed to the index, which keeps it for its whole life.
QxPaintSessionHandler::QxPaintSessionHandler(QxViewManagerServices& viewServices,
                                             CMy3DViewDoc& doc)
    : views(viewServices), document(doc),
      index_(std::make_unique<QxPaintIndex>(doc.getFigureList(), viewServices.getMainViewTextureType())),
      settings_(QxPaintToolSettings::startOfSession()) {
    // Undo cannot go back past the start; the history is off until the
    // first stroke is recorded.
    document.undoHistory().setUndoFloor();
    document.undoHistory().enableUndoHistory(false);
}

QxPaintSessionHandler::~QxPaintSessionHandler() {
    // The spray record exists only between press and release, so the timer is stopped only when a
    // spray stroke is still running.
    if (hooks_.sprayTimer && sprayRecord)
        hooks_.sprayTimer(false);
    QxPaintToolSettings::remember(settings_);
    document.undoHistory().clearUndoFloor();
    document.undoHistory().enableUndoHistory(true);
    // A pending move is put back as it was pressed (nothing recorded).
    if (moveRecord) {
        QxDrawingLock lock(&views);
        // Both lists run in parallel, one saved entry per face. The quadtrees need no update,
        // because a drag leaves them at the pressed coordinates until endMove.
        for (std::size_t i = 0; i < moveFaces.size() && i < pressCoords.size(); ++i)
            if (QxTriangleTextureCoords* live = index_->faceTexCoords(moveFaces[i]); live && pressCoords[i])
                *live = *pressCoords[i];
    }
}

// The index has to be built first, since only then is it known whether a triangle figure or mesh
// takes part. Settings carried over may name the move tool, which falls back to the pen here
// before the option window opens.
void QxPaintSessionHandler::start(const std::vector<int>& figureIndices) {
    index_->build(figureIndices);
    if (index_->isMoveToolUnavailable() && settings_.tool == kPaintTextureMove)
        settings_.tool = kPaintPen;
    window_ = openOptionWindow(*this);
}

void startPaintSession(QxPaintSessionHandler& handler, const std::vector<int>& figureIndices) {
    handler.start(figureIndices);
}

bool QxPaintSessionHandler::pickTexturePoint(QxInteractionView& view, int x, int y,
                                             QxPaintTextureHit& hit) const {
    const Qx3DSegment ray = view.camera().getScreenLine(x, y);
    return index_->pickTexturePoint(ray.getStart(), ray.getEnd(), hit);
}

bool QxPaintSessionHandler::pickSurfacePoint(QxInteractionView& view, int x, int y,
                                             int& faceListIndex, Qx3DPoint& point) const {
    const Qx3DSegment ray = view.camera().getScreenLine(x, y);
    return index_->pickSurfacePoint(ray.getStart(), ray.getEnd(), faceListIndex, point);
}

QxPaintBrush QxPaintSessionHandler::brushFor(int side) const {
    // A size below 1 is raised to 1. Side 1 means the left button and left colour, side 0 the
    // right.
    return {settings_.size < 1 ? 1 : settings_.size, settings_.blend, palette_.getColor(side == 1)};
}

void QxPaintSessionHandler::pickColour(const QxPaintTextureHit& hit, int side) {
    const QxImageBuffer& image = hit.texture->getImage();
    std::uint32_t colour = 0;
    // When no colour can be read at the pixel, the palette keeps its colour and the hook is not
    // called.
    if (pickPaintColour(image, paintPixelOf(hit.u, image.width()),
                        paintPixelOf(hit.v, image.height()), colour)) {
        palette_.setColor(colour, side == 1);
        if (hooks_.paletteChanged)
            hooks_.paletteChanged();
    }
}

void QxPaintSessionHandler::beginDrag(int side, const QxMousePoint& point,
                                      QxInteractionView& view) {
    // A second button pressed during a drag is ignored, so one stroke keeps its side and view. The
    // readFields hook can also refuse the stroke by returning false.
    if (!idle || (hooks_.readFields && !hooks_.readFields()))
        return;
    idle = false;
    dragSide = side;
    dragView = &view;
    QxPaintTextureHit hit;
    // The move tool is left out because beginMove does its own pick, which also accepts faces
    // without a texture of the shown kind.
    const bool found = settings_.tool != kPaintTextureMove && pickTexturePoint(view, point.x, point.y, hit);
    switch (settings_.tool) {
    case kPaintPen:
        penRecord = std::make_unique<QxTexturePixelsUndoRecord>(&document);
        // After a miss the last point holds no real hit, but the null texture makes segmentAllowed
        // refuse to draw from it.
        currentTexture = found ? hit.texture : nullptr;
        lastU = hit.u;
        lastV = hit.v;
        // Reset once per stroke and not per segment, so that the segments of one stroke share the
        // same counter.
        spacingCounter = -1;
        break;
    case kPaintSpray:
        sprayTextures.clear();
        sprayRecord = std::make_unique<QxTextureChangeUndoRecord>(&document);
        currentTexture = found ? hit.texture : nullptr;
        lastU = hit.u;
        lastV = hit.v;
        if (found) {
            // The texture enters the record before the timer starts, hence before the first dot
            // changes it. The set remembers it so that dragTo does not add it again.
            sprayRecord->addTexture(hit.texture);
            sprayTextures.insert(hit.texture);
        }
        if (hooks_.sprayTimer)
            hooks_.sprayTimer(true);
        break;
    case kPaintColourPick:
        if (found)
            pickColour(hit, side);
        break;
    case kPaintTextureMove:
        beginMove(point, view);
        // beginMove sets idle again when it misses; returning here avoids capturing the mouse for
        // a drag that does not exist.
        if (idle)
            return; // nothing under the mouse: no drag
        break;
    default:
        break;
    }
    // Capture keeps the moves and the release coming to this view when the mouse leaves it;
    // endStroke gives it back.
    view.captureMouse();
}

// Decides whether the last point and the new one may be joined by a line. They must lie on the
// same texture, because neighbouring points on the model can be far apart in the image.
bool QxPaintSessionHandler::segmentAllowed(QxTexture* texture, double u, double v) const {
    if (currentTexture == nullptr || currentTexture != texture)
        return false;
    // A jump this large is taken as a seam and not as mouse movement: from u = 0.1 to 0.85 is 0.75
    // and is refused, while 0.1 to 0.7 passes.
    if (std::fabs(u - lastU) >= 0.7 || std::fabs(v - lastV) >= 0.7)
        return false;
    // A step from 0.9 to 1.1 crosses 1 and is refused; 0.9 to 1.0 only reaches the edge and
    // passes.
    for (const double k : {0.0, 1.0})
        if (paintSegmentCrosses(lastU, u, k) || paintSegmentCrosses(lastV, v, k))
            return false;
    return true;
}

void QxPaintSessionHandler::updateHover(const QxPaintTextureHit* hit) {
    // Cleared first, so that a miss leaves empty texts and not those of the previous hit.
    hoverName.clear();
    hoverPixel.clear();
    if (hit == nullptr)
        return;
    index_->getTextureName(hit->texture, hoverName);
    const QxImageBuffer& image = hit->texture->getImage();
    hoverPixel = u"(" + paintAsciiText(std::to_string(paintPixelOf(hit->u, image.width()))) + u"," +
                 paintAsciiText(std::to_string(paintPixelOf(hit->v, image.height()))) + u")";
}

void QxPaintSessionHandler::dragTo(const QxMousePoint& point, QxInteractionView& view) {
    // Runs on plain mouse moves too. The ray is cast only if someone needs the result: the
    // expanded window for its hover text, or a running drag of a tool other than move. One pick
    // serves both.
    const bool needsPick = settings_.expanded || (!idle && settings_.tool != kPaintTextureMove);
    QxPaintTextureHit hit;
    const bool found = needsPick && pickTexturePoint(view, point.x, point.y, hit);
    if (settings_.expanded) {
        updateHover(found ? &hit : nullptr);
        if (hooks_.showSettings)
            hooks_.showSettings();
    }
    if (idle)
        return;
    switch (settings_.tool) {
    case kPaintPen:
        if (!found) {
            // Leaving the textured surface breaks the line: the next hit finds no current texture
            // and only sets a new starting point.
            currentTexture = nullptr;
            return;
        }
        // The last point advances even when the segment is refused, so after a seam the line goes
        // on from the far side.
        if (segmentAllowed(hit.texture, hit.u, hit.v))
            strokeTextureSegment(hit.texture, lastU, lastV, hit.u, hit.v, dragSide);
        lastU = hit.u;
        lastV = hit.v;
        currentTexture = hit.texture;
        return;
    case kPaintSpray:
        if (!found) {
            currentTexture = nullptr;
            return;
        }
        // Nothing is painted here; the move only shifts the centre that sprayTick uses.
        lastU = hit.u;
        lastV = hit.v;
        currentTexture = hit.texture;
        // insert reports true only for a texture new to this stroke, so each is recorded once,
        // before the first tick that can paint on it.
        if (sprayTextures.insert(hit.texture).second)
            sprayRecord->addTexture(hit.texture);
        return;
    case kPaintColourPick:
        if (found)
            pickColour(hit, dragSide);
        return;
    case kPaintTextureMove:
        dragMove(point, view);
        return;
    default:
        return;
    }
}

void QxPaintSessionHandler::endDrag(int side, const QxMousePoint& point, QxInteractionView& view) {
    endStroke(&point, &view, side);
}

// Without a point the pen adds no closing segment, but what was already drawn stays and is
// recorded.
void QxPaintSessionHandler::cancelDrag() { endStroke(nullptr, nullptr, dragSide); }

void QxPaintSessionHandler::endStroke(const QxMousePoint* point, QxInteractionView* view,
                                      int side) {
    if (idle)
        return;
    // Set before anything else, so that if releasing the capture below leads to onCaptureLost, the
    // nested call returns at once and the stroke is not ended twice.
    idle = true;
    switch (settings_.tool) {
    case kPaintPen: {
        QxPaintTextureHit hit;
        if (point != nullptr && pickTexturePoint(*view, point->x, point->y, hit) &&
            segmentAllowed(hit.texture, hit.u, hit.v))
            strokeTextureSegment(hit.texture, lastU, lastV, hit.u, hit.v, side);
        // A stroke that touched no pixels leaves no undo step; the reset below then drops its
        // empty record.
        if (penRecord && penRecord->getRegionCount() > 0)
            recordEdit(std::move(penRecord));
        penRecord.reset();
        break;
    }
    case kPaintSpray:
        // The timer stops before the record is handed over, so no further tick is requested for a
        // closed stroke.
        if (hooks_.sprayTimer)
            hooks_.sprayTimer(false);
        if (sprayRecord && sprayRecord->getTextureCount() > 0)
            recordEdit(std::move(sprayRecord));
        sprayRecord.reset();
        break;
    case kPaintTextureMove:
        endMove(point);
        break;
    default:
        break;
    }
    // Works on a local copy, so dragView is already empty while the capture is being released.
    QxInteractionView* captured = dragView;
    dragView = nullptr;
    if (captured != nullptr && captured->hasMouseCapture())
        captured->releaseMouseCapture();
}

// Draws one pen segment, from backup to redraw. Two sets of pixel positions are used: wrapped ones
// to draw inside the image, and unwrapped ones for the box passed to the frame hook and the
// refresh.
void QxPaintSessionHandler::strokeTextureSegment(QxTexture* texture, double uS, double vS,
                                                 double uE, double vE, int side) {
    QxImageBuffer& image = texture->getImage();
    const int w = image.width();
    const int h = image.height();
    const QxPaintBrush brush = brushFor(side);
    const int xS = paintPixelOf(wrapPaintCoordinate(uS), w);
    const int yS = paintPixelOf(wrapPaintCoordinate(vS), h);
    const int xE = paintPixelOf(wrapPaintCoordinate(uE), w);
    const int yE = paintPixelOf(wrapPaintCoordinate(vE), h);
    {
        // The drawing threads may be uploading this texture.
        QxDrawingLock lock(&views);
        // The old pixels have to be saved before the line covers them. The brush margin widens the
        // saved area to the whole width of the stroke.
        if (penRecord)
            backupPaintSegment(*texture, xS, yS, xE, yE, brush.margin(), *penRecord);
        if (drawPaintBrushLine(image, xS, yS, xE, yE, spacingCounter, brush))
            document.setModified();
        // The display copy no longer matches the pixels, so it is dropped under the same lock that
        // covered the drawing.
        texture->releaseDisplayCopy();
    }
    const int e = brush.margin();
    const int XS = paintPixelOf(uS, w);
    const int XE = paintPixelOf(uE, w);
    const int YS = paintPixelOf(vS, h);
    const int YE = paintPixelOf(vE, h);
    // Example: u from 0.25 to 0.5 on a texture 256 wide with margin 3 gives 64 to 128, widened to
    // 61 to 131. min and max are needed because a stroke may run in either direction.
    const QxPaintPixelBox box{std::min(XS, XE) - e, std::min(YS, YE) - e, std::max(XS, XE) + e,
                              std::max(YS, YE) + e};
    if (settings_.showFrame && hooks_.invalidateFrame)
        hooks_.invalidateFrame(texture, box);
    refreshPaintedRect(texture, box);
}

// Called repeatedly while the spray timer runs, so paint builds up even when the mouse stands
// still. Ticks are ignored while the mouse is off the textures, after a tool change and once the
// stroke has ended.
void QxPaintSessionHandler::sprayTick() {
    if (currentTexture == nullptr || settings_.tool != kPaintSpray || idle)
        return;
    QxImageBuffer& image = currentTexture->getImage();
    const int w = image.width();
    const int h = image.height();
    const int cx = paintPixelOf(lastU, w);
    const int cy = paintPixelOf(lastV, h);
    const QxPaintBrush brush = brushFor(dragSide);
    QxPaintPixelBox box;
    {
        QxDrawingLock lock(&views);
        box = sprayPaintDots(image, cx, cy, brush);
        currentTexture->releaseDisplayCopy();
    }
    document.setModified();
    // The refresh uses the box that the spraying returned, while the frame hook below gets the
    // brush square cut to the image: centre 2 with margin 5 gives 0 to 7.
    refreshPaintedRect(currentTexture, box);
    const int e = brush.margin();
    if (settings_.showFrame && hooks_.invalidateFrame)
        hooks_.invalidateFrame(currentTexture, {std::max(0, cx - e), std::max(0, cy - e),
                                                std::min(w - 1, cx + e), std::min(h - 1, cy + e)});
}

// Brings the views up to date in two steps: first the texture data, then a redraw of the figures
// that show the changed pixels.
void QxPaintSessionHandler::refreshPaintedRect(QxTexture* texture, const QxPaintPixelBox& box) {
    std::vector<int> figureIndices;
    std::vector<int> faceIndices;
    index_->collectFacesInPixelRect(texture, box.maxX, box.maxY, box.minX, box.minY,
                                    figureIndices, faceIndices);
    std::vector<QxDrawer*> drawers;
    const auto& figures = document.getFigureList();
    for (const int f : figureIndices) {
        QxDrawer* drawer = figures.at(static_cast<std::size_t>(f))->getDrawer();
        // One figure usually contributes several faces, so each drawer is listed once to avoid
        // repeated redraws.
        if (drawer != nullptr && std::find(drawers.begin(), drawers.end(), drawer) == drawers.end())
            drawers.push_back(drawer);
    }
    // Only the changed pixels travel to the views; a box that wrapped across
    // an edge, or a view that cannot take the block, gets the whole texture.
    bool sent = false;
    const QxPaintPixelBox region = clampPaintRefreshBox(box, texture->getImage().width(),
                                                        texture->getImage().height());
    // The region is empty when the clamped box leaves nothing to send; sent then stays false and
    // the whole texture is invalidated.
    if (region.minX <= region.maxX && region.minY <= region.maxY) {
        {
            QxDrawingLock lock(&views);
            // The pixels are copied under the lock, and the views are given the copy after it is
            // released.
            texture->copyRegionBgra(region.minX, region.minY, region.maxX, region.maxY,
                                    refreshBlock);
        }
        // The bounds are inclusive, hence the + 1: columns 61 to 131 are 71 pixels wide.
        sent = !refreshBlock.empty() &&
               views.updateTextureRegion(texture, region.minX, region.minY,
                                         region.maxX - region.minX + 1,
                                         region.maxY - region.minY + 1, refreshBlock.data(),
                                         false);
    }
    if (!sent)
        views.invalidateTexture(texture);
    if (!drawers.empty())
        views.redrawMovingFigures(drawers);
}

// Takes ownership of the record and passes it on to the document. The history has to be enabled
// before the first record is added, because the constructor switched it off; later calls skip that
// step.
void QxPaintSessionHandler::recordEdit(std::unique_ptr<QxUndoRecord> record) {
    if (historyDisabled) {
        historyDisabled = false;
        document.undoHistory().enableUndoHistory(true);
    }
    document.addUndoRecord(record.release());
}

// ---- texture move ------------------------------------------------------------

void moveTexCoordFalloff(int viewSize, float radius, double& u, double& v, int deltaX, int deltaY,
                         const Qx3DPoint& corner, const Qx3DPoint& centre) {
    // A view without size would cause a division by zero below, so the coordinates stay unchanged.
    if (viewSize <= 0)
        return;
    // The deltas are press minus current position. In a view of size 500, dragging 50 pixels right
    // gives deltaX = -50 and du = -0.1; dragging 50 down gives dv = +0.1, as v has its sign
    // flipped.
    const double du = static_cast<double>(deltaX) / viewSize;
    const double dv = -static_cast<double>(deltaY) / viewSize;
    // The lower limit keeps the division defined for a radius of zero; then only corners
    // practically at the centre move.
    const double r = radius > 5e-5f ? radius : 5e-5;
    const double m = (corner - centre).length() / r;
    if (m > 1.0)
        return;
    // The weight falls from 1 at the centre to 0 at the radius, with zero slope at both ends, so
    // the shift fades out without a visible edge. Halfway, m = 0.5 gives 1 - 1.25 + 0.9375 -
    // 0.1875 = 0.5.
    const double m3 = m * m * m;
    const double w = 1.0 - 10.0 * m3 + 15.0 * m3 * m - 6.0 * m3 * m * m;
    u += w * du;
    v += w * dv;
}

void QxPaintSessionHandler::beginMove(const QxMousePoint& point, QxInteractionView& view) {
    moveFaces.clear();
    pressCoords.clear();
    pressPoint = point;
    // In range mode the drag only measures a new radius: no faces are collected and no record is
    // made.
    if (settings_.rangeMode) {
        circleView = &view;
        circleDrawn = false;
        return;
    }
    int face = -1;
    if (!pickSurfacePoint(view, point.x, point.y, face, centre)) {
        // A miss undoes the drag state that beginDrag has just set; beginDrag reads idle to notice
        // it.
        idle = true;
        dragView = nullptr;
        return;
    }
    index_->collectTrianglesNearPoint(centre, settings_.moveRadius, moveFaces);
    moveRecord = std::make_unique<QxTextureCoordinateUndoRecord>();
    const int kind = index_->shownKind();
    for (const int item : moveFaces) {
        QxModelFigure* figure = index_->faceFigure(item);
        moveRecord->addFigure(figure, index_->faces()[static_cast<std::size_t>(item)].faceIndex,
                              kind);
        const QxTriangleTextureCoords* live = index_->faceTexCoords(item);
        // A null is stored for a face without coordinates of the shown kind, so that index i means
        // the same face in both lists.
        pressCoords.push_back(live ? std::make_unique<QxTriangleTextureCoords>(*live) : nullptr);
    }
}

void QxPaintSessionHandler::setRadiusFromCircle(const QxMousePoint& point,
                                                QxInteractionView& view) {
    const double dx = point.x - pressPoint.x;
    const double dy = point.y - pressPoint.y;
    // Cut to whole pixels just as in dragMove, so the radius agrees with the circle shown.
    const int rho = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    double width = 0.0;
    double height = 0.0;
    getViewExtent(view.camera(), width, height);
    // Converts pixels to model units: 50 pixels in a view 400 pixels wide that spans 20 units
    // gives 2.5. A view without width leaves the radius unchanged.
    if (view.clientWidth() > 0)
        settings_.moveRadius = static_cast<float>(rho * width / view.clientWidth());
}

void QxPaintSessionHandler::dragMove(const QxMousePoint& point, QxInteractionView& view) {
    if (settings_.rangeMode) {
        // The circle belongs to the view where it was started; distances measured in another view
        // would mean nothing.
        if (&view != circleView)
            return;
        const double dx = point.x - pressPoint.x;
        const double dy = point.y - pressPoint.y;
        const int rho = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        if (hooks_.radiusCircle)
            hooks_.radiusCircle(view, pressPoint.x, pressPoint.y, rho);
        circleDrawn = true;
        setRadiusFromCircle(point, view);
        if (hooks_.showSettings)
            hooks_.showSettings();
        return;
    }
    // Using the smaller side for both axes makes equal mouse distances shift u and v equally in a
    // view that is not square.
    const int size = std::min(view.clientWidth(), view.clientHeight());
    const int deltaX = pressPoint.x - point.x;
    const int deltaY = pressPoint.y - point.y;
    std::vector<QxDrawer*> drawers;
    {
        QxDrawingLock lock(&views);
        for (std::size_t i = 0; i < moveFaces.size(); ++i) {
            QxTriangleTextureCoords* live = index_->faceTexCoords(moveFaces[i]);
            Qx3DPoint corners[3];
            if (!pressCoords[i] || live == nullptr || !index_->faceCorners(moveFaces[i], corners))
                continue;
            for (int k = 0; k < 3; ++k) {
                // Each step starts from the pressed coordinates and not the live ones, so rounding
                // does not add up and returning to the press point restores the texture.
                double u = pressCoords[i]->u[k];
                double v = pressCoords[i]->v[k];
                // The weight depends on the corner's own position, so triangles that share a
                // corner shift it equally and the texture does not tear between them.
                moveTexCoordFalloff(size, settings_.moveRadius, u, v, deltaX, deltaY, corners[k],
                                    centre);
                live->u[k] = static_cast<float>(u);
                live->v[k] = static_cast<float>(v);
            }
            QxDrawer* drawer = index_->faceFigure(moveFaces[i])->getDrawer();
            if (drawer != nullptr && std::find(drawers.begin(), drawers.end(), drawer) == drawers.end())
                drawers.push_back(drawer);
        }
    }
    if (!drawers.empty())
        views.redrawMovingFigures(drawers);
}

void QxPaintSessionHandler::endMove(const QxMousePoint* point) {
    if (settings_.rangeMode) {
        // Range mode lasts for one drag; the next one moves the texture with the new radius.
        settings_.rangeMode = false;
        if (point != nullptr && circleView != nullptr) {
            // A radius of -1 tells the hook that the circle is finished, and it is sent only if
            // one was reported before.
            if (circleDrawn && hooks_.radiusCircle)
                hooks_.radiusCircle(*circleView, pressPoint.x, pressPoint.y, -1);
            setRadiusFromCircle(*point, *circleView);
            if (hooks_.showSettings)
                hooks_.showSettings();
        }
        circleView = nullptr;
        circleDrawn = false;
        return;
    }
    // Without a record no move was started, so there is nothing to index or record.
    if (!moveRecord)
        return;
    {
        QxDrawingLock lock(&views);
        // The quadtrees drop the pressed rectangles and take the moved ones.
        std::vector<std::unique_ptr<QxTriangleTextureCoords>> moved(moveFaces.size());
        // The drag changed the live coordinates but not the quadtrees, which still hold the
        // pressed rectangles. The moved values are therefore set aside and the pressed ones put
        // back, so that unindexing works on the rectangles the trees contain.
        for (std::size_t i = 0; i < moveFaces.size(); ++i)
            if (QxTriangleTextureCoords* live = index_->faceTexCoords(moveFaces[i]);
                live && pressCoords[i]) {
                moved[i] = std::make_unique<QxTriangleTextureCoords>(*live);
                *live = *pressCoords[i];
            }
        index_->unindexTexCoords(moveFaces);
        for (std::size_t i = 0; i < moveFaces.size(); ++i)
            if (QxTriangleTextureCoords* live = index_->faceTexCoords(moveFaces[i]); live && moved[i])
                *live = *moved[i];
        // Has to follow the loop above, so that the trees take the final coordinates and later
        // painting refreshes the right faces.
        index_->reindexTexCoords(moveFaces);
        // The saved coordinates are no longer needed; with this list empty and the record handed
        // over, the destructor has nothing to put back.
        pressCoords.clear();
        recordEdit(std::move(moveRecord));
    }
    moveRecord.reset();
}

// ---- interaction slots ---------------------------------------------------------

void QxPaintSessionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    // The 1 here and the 0 in the right-button handlers are the side that brushFor and pickColour
    // turn into a palette colour.
    beginDrag(1, point, view);
}

void QxPaintSessionHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    endDrag(1, point, view);
}

void QxPaintSessionHandler::onRButtonDown(QxMousePoint& point, QxInteractionView& view) {
    beginDrag(0, point, view);
}

void QxPaintSessionHandler::onRButtonUp(QxMousePoint& point, QxInteractionView& view) {
    endDrag(0, point, view);
}

void QxPaintSessionHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    dragTo(point, view);
}

// Losing the capture ends the stroke without a final point; a texture move is still recorded as
// far as it got.
void QxPaintSessionHandler::onCaptureLost(QxInteractionView&) { cancelDrag(); }

void QxPaintSessionHandler::getHelpText(std::u16string& text) {
    switch (settings_.tool) {
    case kPaintPen:
        text = paintPenHelp;
        return;
    case kPaintSpray:
        text = paintSprayHelp;
        return;
    case kPaintColourPick:
        text = paintColourPickHelp;
        return;
    case kPaintTextureMove:
        text = settings_.rangeMode ? paintRangeHelp : paintMoveHelp;
        return;
    default:
        text.clear();
        return;
    }
}

int QxPaintSessionHandler::getCursor() {
    switch (settings_.tool) {
    case kPaintPen:
        return paintPenCursorId;
    case kPaintSpray:
        return paintSprayCursorId;
    case kPaintColourPick:
        return paintColourPickCursorId;
    case kPaintTextureMove:
        if (settings_.rangeMode)
            return paintRangeCursorId;
        // The move tool alone changes its cursor while dragging.
        return idle ? paintMoveCursorId : paintMoveDragCursorId;
    default:
        return arrowCursorId;
    }
}
