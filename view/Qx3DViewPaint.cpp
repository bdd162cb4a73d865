/*
 * Turns repaint requests into engine frames and shows the engine's picture in the widget.
 * invalidateFrame and redrawNow mark the frame as owed; paintEvent then shows the frozen picture,
 * the last picture again, or a new frame. For a new frame it locks the engine, hands over render
 * frame, working plane and clipping, runs the document's pending refreshes, unlocks and draws. The
 * drawing locks hold frames back, and beginUpdate with endUpdate also freezes what is shown, so
 * each such call needs its counterpart. The mouse coordinates for the status display are computed
 * apart from this.
 */
#include "view/Qx3DView.h"

#include "view/QxDialogMessage.h"
#include "view/QxEngineRestart.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxRenderSettings.h"
#include "document/QxViewManagerServices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/QxGLViewEngine.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <exception>

namespace {

// Paints the picture 1:1 in device pixels, black where it does not reach.
void paintPicture(QWidget& widget, QImage image) {
    // The image is taken by value, so setting the pixel ratio leaves the caller's copy alone. At
    // ratio 1.5 a 1500 x 900 picture covers 1000 x 600 widget units; in a 1100 x 650 widget the
    // right strip is 100 wide over the full height and the bottom strip 50 high under the picture
    // only, so the two do not overlap.
    QPainter painter(&widget);
    if (image.isNull()) {
        painter.fillRect(widget.rect(), Qt::black);
        return;
    }
    image.setDevicePixelRatio(widget.devicePixelRatioF());
    painter.drawImage(0, 0, image);
    const QSizeF shown = image.deviceIndependentSize();
    if (shown.width() < widget.width()) {
        painter.fillRect(QRectF(shown.width(), 0, widget.width() - shown.width(), widget.height()),
                         Qt::black);
    }
    if (shown.height() < widget.height()) {
        painter.fillRect(QRectF(0, shown.height(), shown.width(), widget.height() - shown.height()),
                         Qt::black);
    }
}

std::u16string coordinateText(char16_t axis, double value) {
    char buffer[64];
    // to_chars ignores the locale and writes no terminator, hence the copy up to result.ptr: 12.5
    // on axis X becomes "X:12.5000". The caller keeps values below ten digits, far within the 64
    // characters.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    std::u16string text{axis, u':'};
    for (const char* c = buffer; c != result.ptr; ++c)
        text.push_back(static_cast<char16_t>(*c));
    return text;
}

} // namespace

// Fits the image's aspect ratio centred into the client area. The results are the left, top, right
// and bottom pixel positions, the last two inclusive: an 800 x 600 client with a 400 x 100 image
// gives top = (600 - 200) / 2 = 200 and so 0, 200, 799, 399. An image size of zero or less yields
// the whole client area.
void Qx3DView::getRenderFrameMargins(int clientWidth, int clientHeight, int imageWidth,
                                     int imageHeight, int margins[4]) {
    int left = 0;
    int top = 0;
    if (imageWidth > 0 && imageHeight > 0) {
        const float w = static_cast<float>(clientWidth);
        const float h = static_cast<float>(clientHeight);
        const float iw = static_cast<float>(imageWidth);
        const float ih = static_cast<float>(imageHeight);
        if (h / ih > w / iw) {
            // The image is relatively wider: margins above and below.
            top = static_cast<int>((h - w * ih / iw) / 2.0f);
        } else {
            left = static_cast<int>((w - h * iw / ih) / 2.0f);
        }
    }
    margins[0] = left;
    margins[1] = top;
    margins[2] = clientWidth - left - 1;
    margins[3] = clientHeight - top - 1;
}

void Qx3DView::invalidateFrame() {
    // The flag is what makes the paint draw; update() alone would only show the last picture
    // again. Unlike redrawNow this returns before painting, and it also works during a paint,
    // leaving a frame owed.
    frameInvalid = true;
    update();
}

void Qx3DView::redrawNow() {
    // A request while a paint runs returns at once and draws nothing.
    if (painting)
        return;
    frameInvalid = true;
    repaint();
}

void Qx3DView::paintEvent(QPaintEvent*) {
    if (painting)
        return;
    // Cleared so that the code reported below does not stem from an earlier failure.
    errno = 0;
    painting = true;
    bool engineLocked = false;
    try {
        // An engine that found no thread to draw on tries again once the
        // paint has returned (a failure of the system's OpenGL then says
        // so); once it starts, the view draws afresh.
        if (engineShortOfThreads) {
            postEngineRestart(this, engineRestartPosted, [this] {
                // The flag is tested again because showEvent may have started the engine in the
                // meantime.
                if (engineShortOfThreads && createEngineContext())
                    invalidateFrame();
            });
        }
        // frameInvalid is left untouched here, so a change made while frozen is still drawn by the
        // first paint after endUpdate.
        if (frozen) {
            // The picture held since beginUpdate; nothing is drawn.
            paintPicture(*this, frozenImage);
            if (QxInteractionHandler* handler = currentHandler())
                handler->onViewRepainted(*this);
        } else if (!frameInvalid) {
            // A newly presented picture: shown as it is, no new frame.
            paintPicture(*this, engine->getPicture());
        } else {
            // Cleared before the work starts: an invalidateFrame call made by one of the refreshes
            // below sets it again and is not lost.
            frameInvalid = false;
            const bool threaded = engine->hasContext();
            if (threaded) {
                // The running frame is stopped before the lock is taken, as in lockDrawing.
                // engineLocked lets the catch block release the lock if a later step throws.
                engine->stopDrawing();
                engine->lockDrawing();
                engineLocked = true;
            }

            // Render frame.
            int margins[4] = {0, 0, 0, 0};
            if (showRenderFrame && viewManager != nullptr) {
                const QxRenderSettings& render = viewManager->renderSettings();
                getRenderFrameMargins(clientWidth(), clientHeight(), render.imageWidth,
                                      render.imageHeight, margins);
            }
            engine->setRenderFrame(showRenderFrame, margins, renderFrameColour);

            // Working plane.
            workingPlane = drawingPlane;
            if (planeParallelToScreen) {
                Qx3DTMatrix m;
                camera().getViewMatrix(m);
                // Subtracting the transformed origin removes the matrix's translation and leaves
                // the directions of the X and Y axes. The plane turns with the view but still
                // passes through vertex 0.
                const Qx3DPoint origin = Qx3DPoint(0, 0, 0).transformed(m);
                const Qx3DPoint& p0 = workingPlane.getVertex0();
                workingPlane.getVertex1() = p0 + (Qx3DPoint(1, 0, 0).transformed(m) - origin);
                workingPlane.getVertex2() = p0 + (Qx3DPoint(0, 1, 0).transformed(m) - origin);
            }

            // The document's pending refreshes.
            CMy3DViewDoc* document = viewManager != nullptr ? viewManager->document() : nullptr;
            if (document != nullptr) {
                if (document->isTexturesChanged()) {
                    viewManager->refreshTextures();
                    document->clearTexturesChanged();
                }
                if (document->isGroupsChanged()) {
                    viewManager->refreshGroupAndAnimationWindows();
                    document->clearGroupsChanged();
                }
                if (document->isMaterialsChanged()) {
                    viewManager->refreshMaterialWindows();
                    document->clearMaterialsChanged();
                }
                if (document->isCoordinateSystemsChanged()) {
                    viewManager->refreshCoordinateSystemList();
                    document->clearCoordinateSystemsChanged();
                }
                if (document->isSceneChanged()) {
                    viewManager->refreshScene();
                    document->clearSceneChanged();
                }
                if (document->isSelectionCountsDirty())
                    document->updateSelectionCounts();
            }

            // Clipping by the working plane.
            if (clipMode == 0) {
                const double none[4] = {0.0, 0.0, 1.0, 0.0};
                engine->setClipPlane(false, none);
            } else {
                const Qx3DPoint& p0 = workingPlane.getVertex0();
                const Qx3DPoint n =
                    Qx3DPoint::cross(workingPlane.getVertex1() - p0, workingPlane.getVertex2() - p0)
                        .normalized();
                // Coefficients of n.p + d = 0: a plane through (0,0,5) with normal (0,0,1) gives
                // 0, 0, 1, -5. Mode 1 negates all four, which is the same plane facing the other
                // way.
                double plane[4] = {n.x, n.y, n.z, -Qx3DPoint::dot(n, p0)};
                if (clipMode == 1) {
                    for (double& c : plane)
                        c = -c;
                } else {
                    // Figures lying in the plane stay visible.
                    double box[6];
                    engine->getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
                    const double extent =
                        std::max({box[0] - box[3], box[1] - box[4], box[2] - box[5]});
                    // An extent of 100 at expandRatio 1 adds 100 * 5 / 500 = 1, moving the plane
                    // one unit against its normal; at ratio 2 it is half a unit, so the shift
                    // shrinks as the ratio grows.
                    plane[3] += extent * 5.0 / camera().expandRatio / 500.0;
                }
                engine->setClipPlane(true, plane);
            }

            if (engineLocked) {
                // Reset before the call, so an exception from unlockDrawing does not make the
                // catch block unlock a second time.
                engineLocked = false;
                engine->unlockDrawing();
            }
            // Under a lock someone else holds the engine refuses the frame:
            // it stays owed until a paint after the unlock.
            if (threaded && engine->getLockCount() > 0)
                frameInvalid = true;
            else if (drawDirectly)
                engine->drawNow();
            else
                engine->requestRedraw();
            paintPicture(*this, engine->getPicture());

            if (QxInteractionHandler* handler = currentHandler())
                handler->onViewRepainted(*this);
            // Read last: changes made by the paint itself are in this frame.
            if (!frameInvalid && viewManager != nullptr)
                paintedRevision = viewManager->sceneRevision();
        }
    } catch (...) {
        if (engineLocked)
            engine->unlockDrawing();
        // Shown once the paint has returned; the next paint starts afresh.
        const int code = errno;
        errno = 0;
        QMetaObject::invokeMethod(
            this,
            [this, code] {
                showDialogMessage(this, QStringLiteral("OnPaint: Error %1").arg(code));
            },
            Qt::QueuedConnection);
    }
    // Reached after a failure as well, since the catch block swallows every exception; otherwise
    // the view would never paint again.
    painting = false;
}

void Qx3DView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // An empty client area is not passed on; the engine keeps its former size until there is
    // something to show.
    if (clientWidth() > 0 && clientHeight() > 0)
        engine->resize(clientWidth(), clientHeight());
    invalidateFrame();
}

void Qx3DView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The context is created on the first show. Later shows try again only after a shortage of
    // threads, not after other failures.
    if (!engineInitialiseAttempted || engineShortOfThreads)
        createEngineContext();
    invalidateFrame();
}

// ---- Drawing locks ----------------------------------------------------------------

void Qx3DView::lockDrawing() {
    if (engine->hasContext())
        engine->stopDrawing();
    engine->lockDrawing();
}

void Qx3DView::unlockDrawing() {
    engine->unlockDrawing();
}

void Qx3DView::beginUpdate() {
    engine->lockDrawing();
    // The engine's last picture stands for the screen until endUpdate.
    frozenImage = engine->getPicture();
    // A plain flag, not a count: the first endUpdate ends the freeze even if beginUpdate was
    // called twice.
    frozen = true;
}

void Qx3DView::endUpdate() {
    frozenImage = QImage();
    frozen = false;
    engine->unlockDrawing();
}

// ---- Status coordinates --------------------------------------------------------------

void Qx3DView::showStatusCoordinates(int x, int y) {
    if (viewManager == nullptr)
        return;
    // Uses drawingPlane rather than workingPlane, so the values do not follow a plane turned
    // parallel to the screen. If the ray misses the plane, the coordinates shown before stay.
    const Qx3DSegment ray = camera().getScreenLine(x, y);
    const Qx3DPoint& p0 = drawingPlane.getVertex0();
    const Qx3DPoint normal =
        Qx3DPoint::cross(drawingPlane.getVertex1() - p0, drawingPlane.getVertex2() - p0);
    Qx3DPoint point;
    if (!intersectSegmentWithPlane(ray, point, p0, normal))
        return;
    if (CMy3DViewDoc* document = viewManager->document())
        point = document->worldToUcs(point);
    double c[3] = {point.x, point.y, point.z};
    constexpr double limit = 9999999999.0;
    if (std::abs(c[0]) >= limit || std::abs(c[1]) >= limit || std::abs(c[2]) >= limit) {
        viewManager->showMouseCoordinates(u"", u"", u"");
        return;
    }
    for (double& v : c) {
        // Half of the last digit shown: -0.00003 would otherwise appear as "-0.0000".
        if (std::abs(v) < 5e-5)
            v = 0.0;
    }
    viewManager->showMouseCoordinates(coordinateText(u'X', c[0]), coordinateText(u'Y', c[1]),
                                      coordinateText(u'Z', c[2]));
}
