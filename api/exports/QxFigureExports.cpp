// The figure family and the control points it hands out.

#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxMetaballFigureTypes.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/Qx3DTMatrix.h"

#include <vector>

using namespace kmApiExport;

namespace {

// The figure's control points, owned until handed to handles.
struct QxFigureExportPoints {
    // These are owning pointers, held raw because the figure's calls fill a plain vector. A null
    // entry is one whose point has been handed on; deleting null does nothing.
    std::vector<QxControlPoint*> points;
    QxFigureExportPoints() = default;
    // Copying is ruled out because two copies would hold the same pointers and both destructors
    // would delete them.
    QxFigureExportPoints(const QxFigureExportPoints&) = delete;
    QxFigureExportPoints& operator=(const QxFigureExportPoints&) = delete;
    // Runs on early returns and exceptions too, so points that were only counted, or not reached
    // when handle making stops halfway, are freed here.
    ~QxFigureExportPoints() {
        for (QxControlPoint* point : points)
            delete point;
    }
};

// Writes one new control-point handle per point into `out`, all or none.
bool writeControlPointHandles(QxApiContext& context, QxFigureExportPoints& collected,
                              km_handle* out) {
    // The lambda takes the pointer by reference so that it can null the vector's own slot. Taken
    // by value, the slot would keep its pointer and the destructor would free a point that a
    // handle already owns.
    return writeHandlesAllOrNone(context, collected.points, out, [&](QxControlPoint*& point) {
        // Ownership moves to the local pointer before the slot is cleared, and neither step can
        // throw. If building the handle then throws, `owned` deletes the point once, while points
        // not yet reached stay with `collected`.
        std::unique_ptr<QxControlPoint> owned(point);
        point = nullptr;
        return make(context, std::make_unique<QxControlPointHandle>(std::move(owned)));
    });
}

} // namespace

KM_API int32_t km_figure_getType(km_handle figure) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        // A handle that does not resolve to a figure gives 0.
        return handle != nullptr ? handle->figure->getType() : 0;
    });
}

KM_API int32_t km_figure_getControlPointCount(km_handle figure) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr)
            return 0;
        QxFigureExportPoints collected;
        // Counting builds the points, takes the vector's size and lets the struct free them as the
        // lambda ends. The cost grows with the number of points, so a loop should keep the count
        // rather than ask for it on each pass.
        handle->figure->collectControlPoints(collected.points, false);
        return static_cast<int32_t>(collected.points.size());
    });
}

// The caller must provide room for one handle per control point, since no capacity is passed in.
// The helper's result is dropped here; a caller who needs to know whether the handles were written
// uses km_figure_getControlPoints_n.
KM_API void km_figure_getControlPoints(km_handle figure, km_handle* points) noexcept {
    runVoid([&](QxApiContext& context) {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr || points == nullptr)
            return;
        QxFigureExportPoints collected;
        handle->figure->getControlPoints(collected.points);
        writeControlPointHandles(context, collected, points);
    });
}

KM_API km_bool km_figure_getControlPoints_n(km_handle figure, km_handle* points,
                                            uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr)
            return 0;
        QxFigureExportPoints collected;
        handle->figure->getControlPoints(collected.points);
        // Tested before anything is written. A figure with 8 points and a capacity of 6 returns 0
        // and leaves the buffer alone; a capacity of 10 passes and at most the first 8 slots are
        // used. A null buffer passes this test only when the figure has no points.
        if (collected.points.size() > capacity || (points == nullptr && !collected.points.empty()))
            return 0;
        return writeControlPointHandles(context, collected, points) ? 1 : 0;
    });
}

KM_API void km_controlPoint_getPosition(km_handle point, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        const auto* handle = find<QxControlPointHandle>(context, point, KM_KIND_CONTROL_POINT);
        // All three outputs are required: with one of them null, none is written, so the caller
        // never gets half a position.
        if (handle == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return;
        Qx3DPoint position;
        handle->point->getPosition(position);
        *x = position.x;
        *y = position.y;
        *z = position.z;
    });
}

// Files two undo records for the figure, its own state and its group membership. It belongs before
// the change it is to cover, and inside an open undo command: with none open it returns 0 and
// records nothing.
KM_API km_bool km_figure_backupForCommand(km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr || !context.hasOpenUndoCommand())
            return 0;
        // The records refer to the figure, which an unadded handle may delete.
        context.addToUndoCommand(new QxFigureBackupRecord(handle->figure), handle->figure);
        // Its membership at every place it has in the figure list.
        CMy3DViewDoc& document = context.document();
        auto membership = std::make_unique<QxFigureGroupUndoRecord>(&document);
        const std::vector<QxModelFigure*>& list = document.getFigureList();
        // The scan does not stop at the first match. A figure standing at places 2 and 5 of the
        // list gets both indices noted; one that is not in the list leaves the record without
        // entries, and the record is still added.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == handle->figure)
                membership->addFigure(static_cast<int>(i));
        // The record is built under a unique_ptr so that an exception during the scan frees it;
        // release() then gives it up to the command.
        context.addToUndoCommand(membership.release(), handle->figure);
        return 1;
    });
}

KM_API void km_figure_transfer(km_handle figure, double* const* rows) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        // Checks the row array and its three row pointers, not the row lengths: the caller must
        // supply four doubles in each row.
        if (handle == nullptr || rows == nullptr || rows[0] == nullptr || rows[1] == nullptr ||
            rows[2] == nullptr)
            return;
        Qx3DTMatrix matrix;
        // Copies the caller's 3 by 4 block into the upper rows. With rows {1,0,0,5}, {0,1,0,0},
        // {0,0,1,0}, the 5 lands in matrix(0, 3).
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                matrix(i, j) = rows[i][j];
        // The caller passes no fourth row, so it is filled in as 0, 0, 0, 1, which completes an
        // affine matrix.
        matrix(3, 0) = matrix(3, 1) = matrix(3, 2) = 0;
        matrix(3, 3) = 1;
        // Taken only after the matrix is complete, and held until the transform has returned.
        const QxDrawingLock drawing(context.viewManager());
        handle->figure->transform(matrix);
    });
}

KM_API void km_figure_getBoundingBox(km_handle figure, double* minX, double* minY, double* minZ,
                                     double* maxX, double* maxY, double* maxZ) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr || minX == nullptr || minY == nullptr || minZ == nullptr ||
            maxX == nullptr || maxY == nullptr || maxZ == nullptr)
            return;
        // Holds the minimum corner in entries 0 to 2 and the maximum corner in 3 to 5. It starts
        // at zero so that no unset value can be copied out.
        double box[6] = {};
        const QxDrawingLock drawing(context.viewManager());
        // The drawer takes the maximum corner first and the minimum second, the reverse of this
        // function's own parameters, hence entries 3 to 5 before 0 to 2. Swapping them here would
        // exchange the two corners for the caller.
        handle->figure->getDrawer()->getBoundingBox(box[3], box[4], box[5], box[0], box[1], box[2]);
        *minX = box[0];
        *minY = box[1];
        *minZ = box[2];
        *maxX = box[3];
        *maxY = box[4];
        *maxZ = box[5];
    });
}

KM_API km_bool km_figure_isVisible(km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        return handle != nullptr && handle->figure->isVisible() ? 1 : 0;
    });
}

KM_API void km_figure_setVisible(km_handle figure, km_bool visible) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr)
            return;
        {
            const QxDrawingLock drawing(context.viewManager());
            // A figure is deselected before it is hidden, so that it does not stay selected while
            // out of sight. Showing it again does not restore the selection.
            if (visible == 0)
                handle->figure->select(false);
            handle->figure->setVisible(visible != 0);
        }
        // Only a figure that belongs to the model changes the document's scene. The inner block
        // has ended by now, so the drawing lock is released before the document is told.
        if (handle->registeredInDB)
            context.document().setSceneChanged();
    });
}

KM_API void km_controlPoint_setPosition(km_handle point, double x, double y, double z) noexcept {
    // A NaN or infinite coordinate is turned away before any handle is looked up; it would
    // otherwise carry through the subtraction below into the figure's geometry.
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxControlPointHandle>(context, point, KM_KIND_CONTROL_POINT);
        // The move goes through the owning figure, so a point handle without an owner can be read
        // by km_controlPoint_getPosition but not moved here.
        if (handle == nullptr || handle->owner == nullptr)
            return;
        QxModelFigure* owner = handle->owner;
        // The index is the point's place in its figure. If the figure went from 8 points to 5, a
        // handle with index 6 is refused by the next test, as is a negative index.
        const int index = handle->point->getIndex();
        // The point must still be one of the figure's (its list may have shrunk).
        if (index < 0 || index >= owner->getControlPointCount())
            return;
        Qx3DPoint current;
        handle->point->getPosition(current);
        const QxDrawingLock drawing(context.viewManager());
        // The figure moves points by offsets, so the wanted position is turned into a difference:
        // from (1, 2, 3) to (4, 2, 3) the offset is (3, 0, 0). Offsets and indices are parallel
        // lists, here with one entry each.
        owner->offsetControlPoints({Qx3DPoint(x, y, z) - current}, {index}, false);
    });
}

KM_API km_handle km_figure_getMaterial(km_handle figure) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        // No material, no handle (never one that wraps nothing).
        if (handle == nullptr || handle->figure->getMaterial() == nullptr)
            return nullptr;
        return make(context, std::make_unique<QxMaterialHandle>(handle->figure->getMaterial(), true));
    });
}

KM_API km_bool km_figure_setMaterial(km_handle figure, km_handle material) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figureHandle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        auto* materialHandle = find<QxMaterialHandle>(context, material, KM_KIND_MATERIAL);
        // Both handles must resolve. A null material handle is refused too, so this call cannot be
        // used to take a material off a figure.
        if (figureHandle == nullptr || materialHandle == nullptr)
            return 0;
        // A figure of the model may use only a material of the model.
        if (figureHandle->registeredInDB && !materialHandle->registeredInDB)
            return 0;
        {
            const QxDrawingLock drawing(context.viewManager());
            figureHandle->figure->setMaterial(materialHandle->material);
        }
        // A figure outside the model has its material put under the context's watch, as
        // km_figure_getCopy does for the material of a fresh copy.
        if (!figureHandle->registeredInDB)
            context.watchMaterial(materialHandle->material);
        context.document().setSceneChanged();
        return 1;
    });
}

KM_API km_bool km_figure_isMetaFigure(km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr)
            return 0;
        return isMetaballFigureType(handle->figure->getType()) ? 1 : 0;
    });
}

KM_API km_handle km_figure_getCopy(km_handle figure) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr)
            return nullptr;
        std::unique_ptr<QxModelFigure> copy;
        {
            const QxDrawingLock drawing(context.viewManager());
            // The clone may be null, in which case the caller gets a null handle. The unique_ptr
            // owns the copy through the steps that follow, until the handle takes it.
            copy.reset(handle->figure->clone());
        }
        if (!copy)
            return nullptr;
        // The copy starts without a group, whatever the clone carried over, because it is not in
        // the model yet. Its handle is marked unregistered for the same reason.
        copy->setGroup(nullptr);
        context.watchMaterial(copy->getMaterial());
        return make(context, std::make_unique<QxFigureHandle>(copy.release(), false));
    });
}

KM_API void km_figure_beginChange(km_handle figure) noexcept {
    runVoid([&](QxApiContext& context) {
        if (auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE)) {
            // The lock covers this one call and is gone on return, so no drawing lock is held
            // between km_figure_beginChange and km_figure_endChange.
            const QxDrawingLock drawing(context.viewManager());
            handle->figure->beginChange();
        }
    });
}

KM_API void km_figure_endChange(km_handle figure) noexcept {
    runVoid([&](QxApiContext& context) {
        if (auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE)) {
            const QxDrawingLock drawing(context.viewManager());
            handle->figure->endChange();
        }
    });
}

KM_API km_bool km_figure_isSelected(km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        return handle != nullptr && handle->figure->isSelected() ? 1 : 0;
    });
}

KM_API km_bool km_figure_arePartsSelected(km_handle figure) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        return handle != nullptr && handle->figure->arePartsSelected() ? 1 : 0;
    });
}

KM_API void km_figure_select(km_handle figure, km_bool select) noexcept {
    runVoid([&](QxApiContext& context) {
        if (auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE)) {
            const QxDrawingLock drawing(context.viewManager());
            handle->figure->select(select != 0);
        }
    });
}

KM_API void km_figure_reverse(km_handle figure) noexcept {
    runVoid([&](QxApiContext& context) {
        if (auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE)) {
            const QxDrawingLock drawing(context.viewManager());
            handle->figure->reverse();
        }
    });
}

// Moves several control points of one figure in a single step. Entry i of `points` goes with entry
// i of `dx`, `dy` and `dz`, so all four arrays need `count` entries; with a count of 0 they may be
// null.
KM_API void km_figure_moveControlPoints(km_handle figure, const km_handle* points, const double* dx,
                                        const double* dy, const double* dz,
                                        uint32_t count) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxFigureHandle>(context, figure, KM_KIND_FIGURE);
        if (handle == nullptr)
            return;
        if (count > 0 && (points == nullptr || dx == nullptr || dy == nullptr || dz == nullptr))
            return;
        QxModelFigure* owner = handle->figure;
        const int current = owner->getControlPointCount();
        std::vector<Qx3DPoint> offsets;
        std::vector<int> indices;
        offsets.reserve(count);
        indices.reserve(count);
        // All or none: one foreign, dead or out-of-range entry moves nothing.
        for (uint32_t i = 0; i < count; ++i) {
            auto* point = find<QxControlPointHandle>(context, points[i], KM_KIND_CONTROL_POINT);
            // Compares the owner, since an index alone says nothing about the figure it belongs
            // to: point 3 of another figure would otherwise move point 3 of this one.
            if (point == nullptr || point->owner != owner)
                return;
            const int index = point->point->getIndex();
            if (index < 0 || index >= current)
                return;
            // Both lists grow together, after the entry has passed its checks, so offset k always
            // belongs to index k. A handle listed twice is not filtered out: its index appears
            // twice, each time with its own offset.
            offsets.emplace_back(dx[i], dy[i], dz[i]);
            indices.push_back(index);
        }
        // Reached only when the whole list has passed, so the early returns above leave the figure
        // untouched and never take the lock.
        const QxDrawingLock drawing(context.viewManager());
        owner->offsetControlPoints(offsets, indices, true);
    });
}
