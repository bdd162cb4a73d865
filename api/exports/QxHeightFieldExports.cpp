// The height-field family: the grid's placement, size, heights, smooth
// shading and draw type. Nothing here records undo or sets the changed flag.

#include "api/exports/QxNurbsMetaExportSupport.h"

#include "document/QxViewManagerServices.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxFigureServices.h"

#include <cmath>
#include <vector>

using namespace kmApiExport;

namespace {

// Lets API callers read and change a height field through its figure handle. Each function
// resolves the handle with heightFieldExportsFigure, does nothing further when that gives null,
// and otherwise works on the QxHeightField the figure holds, or on the figure's own smooth flag
// and draw type. Setters finish their checks first and take a QxDrawingLock just before the
// change, so a call that fails a check alters nothing. Heights cross the API as doubles in row
// order and become float on the way in; angles cross in degrees and are held in radians.
constexpr double heightFieldDegreesPerRadian = 57.2957795130823;
constexpr double heightFieldRadiansPerDegree = 0.0174532925199433;

QxHeightFieldFigure* heightFieldExportsFigure(const QxApiContext& context, km_handle value) {
    auto* figure = figureOfType<QxHeightFieldFigure>(context, value, kFigureHeightField);
    // A figure without a height field counts as a bad handle, so a caller that gets a non-null
    // figure can dereference getHeightField() without testing it again.
    return figure != nullptr && figure->getHeightField() != nullptr ? figure : nullptr;
}

// Every height, row by row, into `out` (which holds columns x rows values).
void heightFieldCopyHeights(const QxHeightField& field, double* out) {
    // k runs on across the rows, so column c of row r lands at r * columns + c: with 4 columns,
    // row 1, column 2 is out[6]. The loops follow the real row lengths, so each row must hold
    // columnCount values for the total to match heightFieldValueCount.
    std::size_t k = 0;
    for (const std::vector<float>& row : field.rows)
        for (float height : row)
            out[k++] = static_cast<double>(height);
}

std::uint64_t heightFieldValueCount(const QxHeightField& field) {
    // The cast comes before the multiplication, so the product is formed in 64 bits: 70000 x 70000
    // gives 4900000000, which 32 bits cannot hold.
    return static_cast<std::uint64_t>(field.columnCount) * field.rowCount;
}

} // namespace

KM_API void km_heightField_getOrigin(km_handle field, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        // All three outputs are required; if one is null, none is written.
        if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return;
        const Qx3DPoint& origin = figure->getHeightField()->origin;
        *x = origin.x;
        *y = origin.y;
        *z = origin.z;
    });
}

KM_API void km_heightField_setOrigin(km_handle field, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || !nurbsMetaFinite(x, y, z))
            return;
        const QxDrawingLock drawing(context.viewManager());
        QxHeightField& shape = *figure->getHeightField();
        shape.origin = Qx3DPoint(x, y, z);
        // Comes after the write, so that the update sees the new origin.
        shape.updateTransform();
    });
}

KM_API void km_heightField_getSize(km_handle field, double* sizeX, double* sizeY) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || sizeX == nullptr || sizeY == nullptr)
            return;
        // The size is measured across cells, which are one fewer than the points: 5 columns at a
        // cell size of 2 span 8, and a single column spans 0.
        const QxHeightField& shape = *figure->getHeightField();
        *sizeX = static_cast<double>(shape.cellSizeX) * (static_cast<double>(shape.columnCount) - 1);
        *sizeY = static_cast<double>(shape.cellSizeY) * (static_cast<double>(shape.rowCount) - 1);
    });
}

// Turns the wanted overall size into cell sizes for the present point counts, the inverse of
// km_heightField_getSize: 8 across 5 columns gives cells of 2. The cell sizes are narrowed to
// float, so the size read back may differ slightly from the one given.
KM_API km_bool km_heightField_setSize(km_handle field, double sizeX, double sizeY) noexcept {
    if (!allFinite(sizeX, sizeY))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || !(sizeX > 0) || !(sizeY > 0) || !std::isfinite(sizeX) ||
            !std::isfinite(sizeY))
            return 0;
        QxHeightField& shape = *figure->getHeightField();
        // One point in a direction has no cell to stretch; without this test the divisions below
        // could be by zero.
        if (shape.columnCount < 2 || shape.rowCount < 2)
            return 0;
        const auto cellX = static_cast<float>(sizeX / (shape.columnCount - 1));
        const auto cellY = static_cast<float>(sizeY / (shape.rowCount - 1));
        const QxDrawingLock drawing(context.viewManager());
        return shape.setSize(cellX, cellY) ? 1 : 0;
    });
}

KM_API void km_heightField_getAngle(km_handle field, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return;
        const double* angles = figure->getHeightField()->angles;
        *x = angles[0] * heightFieldDegreesPerRadian;
        *y = angles[1] * heightFieldDegreesPerRadian;
        *z = angles[2] * heightFieldDegreesPerRadian;
    });
}

KM_API void km_heightField_setAngle(km_handle field, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || !nurbsMetaFinite(x, y, z))
            return;
        const QxDrawingLock drawing(context.viewManager());
        QxHeightField& shape = *figure->getHeightField();
        // All three angles are written before updateTransform, so it does not run on a mix of old
        // and new angles.
        shape.angles[0] = x * heightFieldRadiansPerDegree;
        shape.angles[1] = y * heightFieldRadiansPerDegree;
        shape.angles[2] = z * heightFieldRadiansPerDegree;
        shape.updateTransform();
    });
}

KM_API void km_heightField_getDataSize(km_handle field, int32_t* columns, int32_t* rows) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || columns == nullptr || rows == nullptr)
            return;
        *columns = static_cast<int32_t>(figure->getHeightField()->columnCount);
        *rows = static_cast<int32_t>(figure->getHeightField()->rowCount);
    });
}

// There is no capacity argument, so heights must have room for columns x rows doubles as
// km_heightField_getDataSize reports them: 4 columns and 3 rows need 12.
KM_API void km_heightField_getAllData(km_handle field, double* heights) noexcept {
    runVoid([&](QxApiContext& context) {
        const QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || heights == nullptr)
            return;
        heightFieldCopyHeights(*figure->getHeightField(), heights);
    });
}

KM_API km_bool km_heightField_getAllData_n(km_handle field, double* heights,
                                           uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr)
            return 0;
        const std::uint64_t count = heightFieldValueCount(*figure->getHeightField());
        // The whole grid fits or nothing is written: a 4 x 3 grid needs a capacity of 12, and 11
        // returns 0. A null buffer passes only when there are no heights to copy.
        if (count > capacity || (heights == nullptr && count > 0))
            return 0;
        if (count > 0)
            heightFieldCopyHeights(*figure->getHeightField(), heights);
        return 1;
    });
}

// Reads columns x rows doubles in the order km_heightField_getAllData writes them, so a 3 x 3
// grid, the smallest accepted, reads 9 values.
KM_API km_bool km_heightField_setAllData(km_handle field, uint32_t columns, uint32_t rows,
                                         const double* heights) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || columns < 3 || rows < 3 || heights == nullptr)
            return 0;
        // The grid's counts are sized before anything is read.
        if (static_cast<std::uint64_t>(columns) * rows > nurbsMetaCountLimit)
            return 0;
        // The new heights are gathered in a separate grid, so a non-finite value found halfway
        // returns 0 with the figure's own heights untouched.
        QxHeightRows grid(rows);
        std::size_t k = 0;
        for (std::vector<float>& row : grid) {
            row.resize(columns);
            for (float& height : row) {
                const double value = heights[k++];
                if (!std::isfinite(value))
                    return 0;
                height = static_cast<float>(value);
            }
        }
        const QxDrawingLock drawing(context.viewManager());
        return figure->getHeightField()->setData(std::move(grid)) ? 1 : 0;
    });
}

KM_API km_bool km_heightField_isSmoothShading(km_handle field) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        const QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        return figure != nullptr && figure->smooth ? 1 : 0;
    });
}

KM_API void km_heightField_setSmoothShading(km_handle field, km_bool smooth) noexcept {
    runVoid([&](QxApiContext& context) {
        QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr)
            return;
        const QxDrawingLock drawing(context.viewManager());
        // Only the byte 1 turns it on.
        figure->smooth = smooth == 1;
    });
}

// 0 stands both for draw type 0 and for a handle that is not a height field, so the result alone
// does not tell the two apart.
KM_API int32_t km_heightField_getDrawType(km_handle field) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        const QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        return figure != nullptr ? figure->drawType : 0;
    });
}

KM_API km_bool km_heightField_setDrawType(km_handle field, int32_t type) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxHeightFieldFigure* figure = heightFieldExportsFigure(context, field);
        if (figure == nullptr || (type != 0 && type != 1))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        figure->drawType = type;
        return 1;
    });
}
