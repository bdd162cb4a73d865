// Rubber bands, temporary figures, whole-view redraws for changed figures and
// the upload of a painted texture rectangle.
#include "view/Qx3DView.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/materials/QxTexture.h"
#include "interfaces/QxInteractionHandler.h"
#include "mesh/QxTriangleFigure.h"
#include "view/QxGLViewEngine.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <QPoint>

namespace {
// Reaches the engine's job runner: the upload needs the drawing thread's
// context, and the engine offers no other way to run GL code on it.
struct EngineJobAccess : QxGLViewEngine {
    // Naming the member through the derived struct grants the access, yet the pointer still has
    // the engine's own class type, so it applies to an engine that is not an EngineJobAccess.
    static bool run(QxGLViewEngine& engine, const std::function<void()>& job) {
        return (engine.*(&EngineJobAccess::runOnDrawingThread))(job);
    }
};
} // namespace

QxRubberBandHandle Qx3DView::addRubberBandRect(int x1, int y1, int x2, int y2) {
    if (!engine)
        return nullptr;
    // Five points close the outline: (10,20) and (30,50) give (10,20), (30,20), (30,50), (10,50)
    // and (10,20) again. Without the last one the side at x1 would be missing.
    return engine->addRubberBand(
        {QPoint(x1, y1), QPoint(x2, y1), QPoint(x2, y2), QPoint(x1, y2), QPoint(x1, y1)});
}

QxRubberBandHandle Qx3DView::addRubberBandLine(int x1, int y1, int x2, int y2) {
    // Null stands for "no engine"; the update, move and remove calls answer a null handle with
    // false, so it can be passed on unchecked.
    if (!engine)
        return nullptr;
    return engine->addRubberBand({QPoint(x1, y1), QPoint(x2, y2)});
}

QxRubberBandHandle Qx3DView::addRubberBand(const std::vector<std::pair<int, int>>& points) {
    if (!engine)
        return nullptr;
    QxGLViewEngine::RubberBand strip;
    strip.reserve(points.size());
    for (const auto& [x, y] : points)
        strip.emplace_back(x, y);
    return engine->addRubberBand(strip);
}

bool Qx3DView::updateRubberBand(int x, int y, QxRubberBandHandle handle) {
    if (!engine || !handle)
        return false;
    // The cast only gives the handle back its type. It must come from this view's add calls and
    // not have been removed since; nothing here can check that.
    return engine->updateRubberBand(static_cast<const QxGLViewEngine::RubberBand*>(handle),
                                    QPoint(x, y));
}

bool Qx3DView::moveRubberBandEnd(int x, int y, QxRubberBandHandle handle) {
    if (!engine || !handle)
        return false;
    return engine->moveRubberBandEnd(static_cast<const QxGLViewEngine::RubberBand*>(handle),
                                     QPoint(x, y));
}

bool Qx3DView::removeRubberBand(QxRubberBandHandle handle) {
    if (!engine || !handle)
        return false;
    return engine->removeRubberBand(static_cast<const QxGLViewEngine::RubberBand*>(handle));
}

namespace {
// A material of its own for every temporary figure, even of one colour: the
// document names it as a colour material but does not keep it.
QxMaterial* newTemporaryMaterial(QxViewManagerServices* manager, std::uint32_t rgb,
                                 std::vector<std::unique_ptr<QxMaterial>>& owned) {
    CMy3DViewDoc* doc = manager ? manager->document() : nullptr;
    // With no manager, document or material the result is null, and the callers build their figure
    // with a null material all the same.
    if (!doc)
        return nullptr;
    std::unique_ptr<QxMaterial> material(doc->getMaterialByColor(rgb, false, false));
    if (!material)
        return nullptr;
    // The vector may move its unique_ptrs as it grows, but the materials keep their addresses, so
    // pointers held by earlier figures last until the list is cleared.
    owned.push_back(std::move(material));
    return owned.back().get();
}
} // namespace

// The figure is stored first and the engine then gets the drawer of the stored one, so its source
// outlives this call. Without an engine the figure is kept but not registered. No repaint is
// requested here; that is left to redrawTemporaryFigures.
void Qx3DView::addTemporaryPoint(const Qx3DPoint& p, std::uint32_t rgb) {
    QxMaterial* material = newTemporaryMaterial(viewManager, rgb, temporaryMaterials);
    temporaryFigures.push_back(std::make_unique<QxPointFigure>(p, material));
    if (engine)
        engine->addTemporaryDrawer(temporaryFigures.back()->getDrawer());
}

void Qx3DView::addTemporarySegment(const Qx3DPoint& p0, const Qx3DPoint& p1, std::uint32_t rgb) {
    QxMaterial* material = newTemporaryMaterial(viewManager, rgb, temporaryMaterials);
    temporaryFigures.push_back(
        std::make_unique<QxLineSegmentFigure>(Qx3DSegment(p0, p1), material));
    if (engine)
        engine->addTemporaryDrawer(temporaryFigures.back()->getDrawer());
}

void Qx3DView::addTemporaryTriangle(const Qx3DPoint& p0, const Qx3DPoint& p1, const Qx3DPoint& p2,
                                    std::uint32_t rgb) {
    QxMaterial* material = newTemporaryMaterial(viewManager, rgb, temporaryMaterials);
    temporaryFigures.push_back(
        std::make_unique<QxTriangleFigure>(Qx3DTriangle(p0, p1, p2), material));
    if (engine)
        engine->addTemporaryDrawer(temporaryFigures.back()->getDrawer());
}

void Qx3DView::clearTemporaryFigures() {
    temporaryMaterials.clear();
}

void Qx3DView::clearTemporaryDrawers() {
    // The engine drops the drawers first, since they were obtained from the figures destroyed
    // next.
    if (engine)
        engine->clearTemporaryDrawers();
    temporaryFigures.clear();
}

namespace {
// paintEvent notifies the handler too, so one redraw can reach it twice. This call comes even when
// redrawNow drew nothing because a paint was running.
void notifyRepainted(Qx3DView& view) {
    if (!view.viewManager)
        return;
    if (QxInteractionHandler* handler = view.viewManager->currentInteractionHandler())
        handler->onViewRepainted(view);
}
} // namespace

// The desktop composes the windows, so changed figures repaint the whole view.
void Qx3DView::redrawTemporaryFigures() {
    redrawNow();
    notifyRepainted(*this);
}

void Qx3DView::redrawFigures(const std::vector<QxDrawer*>& drawers) {
    (void)drawers;
    redrawNow();
    notifyRepainted(*this);
}

void Qx3DView::redrawMovingFigures(const std::vector<QxDrawer*>& drawers,
                                   const std::vector<int>& parts) {
    (void)drawers;
    (void)parts;
    redrawNow();
    notifyRepainted(*this);
}

void Qx3DView::redrawHighlightedDrawers(const std::vector<QxDrawer*>& drawers) {
    (void)drawers;
    redrawNow();
}

// Replaces part of a texture already loaded into GL. With skip set, or without a texture or
// pixels, nothing is copied and only the binding is reset. The job's result is dropped, so the
// caller does not learn whether the rectangle was taken.
void Qx3DView::uploadTextureRect(QxTexture* texture, int x, int y, int width, int height,
                                 const std::uint8_t* rgb, bool skip) {
    if (!engine || !engine->hasContext())
        return;
    QxGLViewEngine& glEngine = *engine;
    EngineJobAccess::run(glEngine, [&] {
        if (!skip && texture)
            glEngine.bindTexture(texture);
        GLint levelWidth = 0;
        GLint levelHeight = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &levelWidth);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &levelHeight);
        if (!skip && texture && rgb) {
            int displayWidth = 0;
            int displayHeight = 0;
            const QxImageBuffer& image = texture->getImage();
            QxTextureImage::displaySize(image.width(), image.height(), glEngine.getGLMajorVersion(),
                                        displayWidth, displayHeight);
            // Only a texture kept at its own size takes the rectangle as is;
            // one outside the level would be refused by GL anyway.
            const bool sameSize = displayWidth == levelWidth && displayHeight == levelHeight;
            // In a level 256 wide, x = 250 with width 6 just fits; width 7 ends at 257 and is left
            // out.
            const bool inside = x >= 0 && y >= 0 && width > 0 && height > 0 &&
                                x + width <= levelWidth && y + height <= levelHeight;
            if (sameSize && inside) {
                // Rows come without padding: a width of 5 takes 15 bytes, where GL's default
                // alignment of 4 would step 16 and skew the following rows. The bytes are read
                // blue first, despite the parameter's name. The default is restored afterwards.
                glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
                glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGR, GL_UNSIGNED_BYTE,
                                rgb);
                glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            }
        }
        if (glEngine.getBoundTexture()) {
            glEngine.bindTextureImage(nullptr);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    });
}
