// The view-manager and view families: the drawing lock, redraws and fits,
// temporary figures, and the editing views as view handles (kind 0).

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxCamera.h"
#include "interaction/QxInteractionView.h"

#include <climits>

using namespace kmApiExport;

namespace {


// The view of the view list's entry (-1: the main view); null without one.
km_handle makeApiViewHandle(QxApiContext& context, int entry) {
    QxViewManagerServices* views = context.viewManager();
    if (views == nullptr)
        return nullptr;
    QxInteractionView* view = nullptr;
    if (entry < 0) {
        // The main view is asked for directly and does not depend on its place in the view list.
        view = views->getMainInteractionView();
    } else {
        const std::vector<QxInteractionView*> list = views->getInteractionViews();
        // An entry past the end of the list leaves view null, so a shorter list gives a null
        // handle instead of a read out of range. The cast is fine here because negative entries
        // took the other branch.
        if (static_cast<std::size_t>(entry) < list.size())
            view = list[static_cast<std::size_t>(entry)];
    }
    // Each successful call makes a new handle object, even for a view that already has one.
    return view != nullptr ? make(context, std::make_unique<QxViewHandle>(view, true)) : nullptr;
}

// Null when the value does not lead to a view handle; the view exports below test for it before
// they touch the view.
QxInteractionView* findApiView(QxApiContext& context, km_handle value) {
    const auto* handle = find<QxViewHandle>(context, value, KM_KIND_VIEW);
    return handle != nullptr ? handle->view : nullptr;
}

// Red in the low byte; each component taken modulo 256.
std::uint32_t apiPackedColour(int32_t r, int32_t g, int32_t b) {
    // Converting to unsigned before masking gives negative components a defined result: 300
    // becomes 44 and -1 becomes 255. For example (255, 128, 0) packs to 0x0080FF.
    return (static_cast<std::uint32_t>(r) & 0xFFu) | ((static_cast<std::uint32_t>(g) & 0xFFu) << 8) |
           ((static_cast<std::uint32_t>(b) & 0xFFu) << 16);
}

// Drops the digits beyond single precision. The caller still receives a double, but one that holds
// a float's value.
float apiSingle(double value) { return static_cast<float>(value); }

} // namespace

// ---- viewManager ----

KM_API km_handle km_viewManager_get3DView(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) { return makeApiViewHandle(context, -1); });
}

KM_API km_handle km_viewManager_getTopView(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) { return makeApiViewHandle(context, 0); });
}

KM_API km_handle km_viewManager_getFrontView(void) noexcept {
    // Entry 1 is passed over between the top and the front view: km_view_getType counts it as the
    // 3D view, which km_viewManager_get3DView reaches as the main view.
    return run<km_handle>(nullptr, [](QxApiContext& context) { return makeApiViewHandle(context, 2); });
}

KM_API km_handle km_viewManager_getSideView(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) { return makeApiViewHandle(context, 3); });
}

// This lock outlives the call, unlike the scoped QxDrawingLock used elsewhere here, so the
// extension has to pair it with km_viewManager_unlockDrawing.
KM_API void km_viewManager_lockDrawing(void) noexcept {
    runVoid([](QxApiContext& context) { context.lockDrawingForExtension(); });
}

KM_API void km_viewManager_unlockDrawing(void) noexcept {
    runVoid([](QxApiContext& context) {
        // Only levels the extension took are released.
        if (context.unlockDrawingForExtension())
            context.document().setSceneChanged();
    });
}

KM_API void km_viewManager_redraw(void) noexcept {
    runVoid([](QxApiContext& context) {
        // The scene is marked as changed even when there is no view manager to redraw.
        context.document().setSceneChanged();
        if (context.viewManager() != nullptr)
            context.viewManager()->redraw(true);
    });
}

KM_API km_bool km_viewManager_fitToBox(double minX, double minY, double minZ, double maxX,
                                       double maxY, double maxZ) noexcept {
    if (!allFinite(minX, minY, minZ, maxX, maxY, maxZ))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxViewManagerServices* views = context.viewManager();
        // The minimum must be strictly below the maximum on each axis, so a flat box such as one
        // with minZ equal to maxZ is refused with 0.
        if (views == nullptr || !(minX < maxX && minY < maxY && minZ < maxZ))
            return 0;
        // The maximum corner comes first: a box from (0, 0, 0) to (10, 20, 30) is passed as {10,
        // 20, 30, 0, 0, 0}.
        const double box[6] = {maxX, maxY, maxZ, minX, minY, minZ};
        views->fitToBox(box);
        context.document().setSceneChanged();
        views->redraw(true);
        return 1;
    });
}

KM_API void km_viewManager_setTextureDrawing(km_bool on) noexcept {
    runVoid([&](QxApiContext& context) {
        if (context.viewManager() == nullptr)
            return;
        {
            // The inner block ends the lock before the scene is marked as changed.
            const QxDrawingLock drawing(context.viewManager());
            context.viewManager()->setTextureDrawing(on != 0);
        }
        context.document().setSceneChanged();
    });
}

// Non-finite coordinates are dropped silently. Neither this export nor the two after it asks for a
// redraw, so an extension can add many temporary figures and then call km_viewManager_redraw once.
KM_API void km_viewManager_addTemporaryPoint(double x, double y, double z, int32_t r, int32_t g,
                                             int32_t b) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        if (QxViewManagerServices* views = context.viewManager()) {
            const QxDrawingLock drawing(views);
            views->addTemporaryPoint(Qx3DPoint(x, y, z), apiPackedColour(r, g, b));
        }
    });
}

KM_API void km_viewManager_addTemporarySegment(double x1, double y1, double z1, double x2, double y2,
                                               double z2, int32_t r, int32_t g, int32_t b) noexcept {
    if (!allFinite(x1, y1, z1, x2, y2, z2))
        return;
    runVoid([&](QxApiContext& context) {
        if (QxViewManagerServices* views = context.viewManager()) {
            // Held while the segment is added, so that the drawing does not run over the temporary
            // figures as they change.
            const QxDrawingLock drawing(views);
            views->addTemporarySegment(Qx3DPoint(x1, y1, z1), Qx3DPoint(x2, y2, z2),
                                       apiPackedColour(r, g, b));
        }
    });
}

KM_API void km_viewManager_addTemporaryTriangle(double x1, double y1, double z1, double x2,
                                                double y2, double z2, double x3, double y3,
                                                double z3, int32_t r, int32_t g, int32_t b) noexcept {
    if (!allFinite(x1, y1, z1, x2, y2, z2, x3, y3, z3))
        return;
    runVoid([&](QxApiContext& context) {
        if (QxViewManagerServices* views = context.viewManager()) {
            const QxDrawingLock drawing(views);
            views->addTemporaryTriangle(Qx3DPoint(x1, y1, z1), Qx3DPoint(x2, y2, z2),
                                        Qx3DPoint(x3, y3, z3), apiPackedColour(r, g, b));
        }
    });
}

// Removes the temporary drawers as well as the points, segments and triangles added above, both
// under one lock so that no drawing falls between the two steps.
KM_API void km_viewManager_clearTemporaryFigures(void) noexcept {
    runVoid([](QxApiContext& context) {
        if (QxViewManagerServices* views = context.viewManager()) {
            const QxDrawingLock drawing(views);
            views->deleteTemporaryDrawers();
            views->clearTemporaryFigures();
        }
    });
}

// Redraws after fitting but, unlike km_viewManager_fitToBox, does not mark the scene as changed.
KM_API void km_viewManager_fit(void) noexcept {
    runVoid([](QxApiContext& context) {
        if (QxViewManagerServices* views = context.viewManager()) {
            views->fit();
            views->redraw(true);
        }
    });
}

// ---- view ----

KM_API void km_view_getViewpointAndDirection(km_handle view, double* px, double* py, double* pz,
                                             double* dx, double* dy, double* dz) noexcept {
    runVoid([&](QxApiContext& context) {
        QxInteractionView* found = findApiView(context, view);
        if (found == nullptr || px == nullptr || py == nullptr || pz == nullptr || dx == nullptr ||
            dy == nullptr || dz == nullptr)
            return;
        // The line of sight is taken through the middle of the client area. Dividing by 2.0 keeps
        // the half pixel: a width of 641 gives 320.5, where an integer division would give 320.
        const Qx3DSegment line =
            found->camera().getScreenLine(found->clientWidth() / 2.0, found->clientHeight() / 2.0);
        const Qx3DPoint start = line.getStart();
        // The direction is the whole way from the start to the end of the screen line. It is not
        // normalised, so a caller that needs a unit vector has to do that itself.
        const Qx3DPoint direction = line.getEnd() - start;
        *px = start.x;
        *py = start.y;
        *pz = start.z;
        *dx = direction.x;
        *dy = direction.y;
        *dz = direction.z;
    });
}


// rows is an array of four pointers, each to room for at least four doubles. All four are tested
// before the first element is written, so a refused call leaves the caller's matrix as it was.
KM_API void km_view_getWCSToScreenMatrix(km_handle view, double* rows[4]) noexcept {
    runVoid([&](QxApiContext& context) {
        QxInteractionView* found = findApiView(context, view);
        if (found == nullptr || rows == nullptr)
            return;
        for (int i = 0; i < 4; ++i)
            if (rows[i] == nullptr)
                return;
        Qx3DTMatrix matrix;
        found->camera().getWorldToScreenMatrix(matrix);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                rows[i][j] = matrix(i, j);
    });
}

KM_API void km_view_getScreenLine(km_handle view, double x, double y, double* px, double* py,
                                  double* pz, double* dx, double* dy, double* dz) noexcept {
    if (!allFinite(x, y))
        return;
    runVoid([&](QxApiContext& context) {
        QxInteractionView* found = findApiView(context, view);
        if (found == nullptr || px == nullptr || py == nullptr || pz == nullptr || dx == nullptr ||
            dy == nullptr || dz == nullptr)
            return;
        // x and y are in the same client coordinates whose middle km_view_getViewpointAndDirection
        // uses, and may lie between pixels.
        const Qx3DSegment line = found->camera().getScreenLine(x, y);
        const Qx3DPoint start = line.getStart();
        const Qx3DPoint direction = line.getEnd() - start;
        *px = start.x;
        *py = start.y;
        *pz = start.z;
        *dx = direction.x;
        *dy = direction.y;
        *dz = direction.z;
    });
}

// The result tells whether a point was found. When none was, snapIndex and snapKind already hold
// their "nothing" values, UINT32_MAX and 0, while the point and the normal stay untouched. With a
// null pointer among the outputs nothing is written at all.
KM_API km_bool km_view_get3DPointByMouse(km_handle view, int32_t x, int32_t y, double* px,
                                         double* py, double* pz, double* nx, double* ny,
                                         double* nz, uint32_t* snapIndex,
                                         int32_t* snapKind) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxInteractionView* found = findApiView(context, view);
        if (found == nullptr || px == nullptr || py == nullptr || pz == nullptr || nx == nullptr ||
            ny == nullptr || nz == nullptr || snapIndex == nullptr || snapKind == nullptr)
            return 0;
        *snapIndex = UINT32_MAX;
        *snapKind = 0;
        Qx3DPoint point;
        // The z axis stands as the normal unless the view supplies another one.
        Qx3DPoint normal(0, 0, 1);
        int figureIndex = -1;
        int partKind = 0;
        if (!found->get3DPointByMouse(point, normal, figureIndex, partKind, x, y))
            return 0;
        // A point can be found without a figure. The index is then negative and snapIndex keeps
        // UINT32_MAX, so a caller must test for that value before using it, even when the result
        // is 1.
        if (figureIndex >= 0)
            *snapIndex = static_cast<uint32_t>(figureIndex);
        *snapKind = partKind;
        *px = apiSingle(point.x);
        *py = apiSingle(point.y);
        *pz = apiSingle(point.z);
        *nx = apiSingle(normal.x);
        *ny = apiSingle(normal.y);
        *nz = apiSingle(normal.z);
        return 1;
    });
}
