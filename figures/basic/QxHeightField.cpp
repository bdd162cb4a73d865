/*
 * Keeps a height grid together with the two matrices that carry it into the model. Methods that
 * change the origin, angles or cell sizes finish with updateTransform, while place and placeNormal
 * only read the cached matrices, so code that writes those public fields directly must call
 * updateTransform itself. The height range is cached too: updateMinMax scans the samples, and the
 * bounding boxes and the z extent rely on its result. A grid emptied through setData has both
 * counts at 0 and an inverted height range.
 */
#include "figures/basic/QxHeightField.h"

#include "geometry/QxMaxMinBox.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

// The empty range held in single precision.
const float emptyMax = static_cast<float>(-emptyBoxValue);
const float emptyMin = static_cast<float>(emptyBoxValue);

// The inverted start makes the first point grown in set both ends on each axis. A box that no
// point reaches keeps its maxima below its minima, which marks it as empty.
void startBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY, double& minZ) {
    maxX = maxY = maxZ = -emptyBoxValue;
    minX = minY = minZ = emptyBoxValue;
}

// The empty box grown over the grid's eight extreme corners, each placed and
// then mapped by `map`; empty for an empty grid.
template <class Map>
void growOverCorners(const QxHeightField& field, Map map, double& maxX, double& maxY,
                     double& maxZ, double& minX, double& minY, double& minZ) {
    startBox(maxX, maxY, maxZ, minX, minY, minZ);
    // This test must come before the subtractions below: the counts are unsigned, so 0 - 1 would
    // wrap to 4294967295 instead of giving an end index.
    if (field.isEmpty())
        return;
    // Placement is linear in c, r and h plus a shift, so the samples lie within the hull of these
    // corners. The box encloses the terrain but can be larger than its tightest fit.
    const double cs[2] = {0.0, double(field.columnCount - 1)};
    const double rs[2] = {0.0, double(field.rowCount - 1)};
    const double hs[2] = {double(field.minHeight), double(field.maxHeight)};
    for (const double c : cs)
        for (const double r : rs)
            for (const double h : hs)
                growOutBox(map(field.place(c, r, h)), maxX, maxY, maxZ, minX, minY, minZ);
}

} // namespace

QxHeightField::QxHeightField() : maxHeight(emptyMax), minHeight(emptyMin) {
    updateTransform();
}

// The matrices are not copied but rebuilt from the copied origin, angles and cell sizes, so they
// agree with those fields even if the source's were stale.
QxHeightField::QxHeightField(const QxHeightField& other)
    : Qx3DFigure(other), rows(other.rows), maxHeight(other.maxHeight), minHeight(other.minHeight),
      columnCount(other.columnCount), rowCount(other.rowCount), cellSizeX(other.cellSizeX),
      cellSizeY(other.cellSizeY), origin(other.origin) {
    std::copy(std::begin(other.angles), std::end(other.angles), std::begin(angles));
    updateTransform();
}

QxHeightField& QxHeightField::operator=(const QxHeightField& other) {
    if (this == &other)
        return *this;
    rows = other.rows;
    maxHeight = other.maxHeight;
    minHeight = other.minHeight;
    columnCount = other.columnCount;
    rowCount = other.rowCount;
    cellSizeX = other.cellSizeX;
    cellSizeY = other.cellSizeY;
    std::copy(std::begin(other.angles), std::end(other.angles), std::begin(angles));
    origin = other.origin;
    updateTransform();
    return *this;
}

// Each row is measured against the first before anything is stored, which is what leaves the grid
// untouched on refusal: lengths 3, 3, 2 fail at the third row.
bool QxHeightField::setData(QxHeightRows newRows) {
    const std::size_t columns = newRows.empty() ? 0 : newRows.front().size();
    for (const std::vector<float>& row : newRows) {
        if (row.size() != columns)
            return false;
    }
    // Four rows without samples would otherwise leave rowCount 4 beside columnCount 0; clearing
    // them brings both counts to 0.
    if (columns == 0)
        newRows.clear();
    rows = std::move(newRows);
    rowCount = static_cast<std::uint32_t>(rows.size());
    columnCount = static_cast<std::uint32_t>(columns);
    updateMinMax();
    updateTransform();
    return true;
}

std::unique_ptr<QxHeightRows> QxHeightField::copyRows() const {
    if (isEmpty())
        return nullptr;
    return std::make_unique<QxHeightRows>(rows);
}

// The running value is the first argument of max and min, so a NaN sample compares false and is
// passed over. Without samples the range stays inverted.
void QxHeightField::updateMinMax() {
    float hi = emptyMax;
    float lo = emptyMin;
    for (const std::vector<float>& row : rows) {
        for (const float h : row) {
            hi = std::max(hi, h);
            lo = std::min(lo, h);
        }
    }
    maxHeight = hi;
    minHeight = lo;
}

void QxHeightField::updateTransform() {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angles[0], angles[1], angles[2]);
    const double sx = cellSizeX;
    const double sy = cellSizeY;
    const double o[3] = {origin.x, origin.y, origin.z};
    // Column 0 of the rotation is scaled by sx and column 1 by sy, while heights keep their unit.
    // The last column holds the origin.
    for (int i = 0; i < 3; ++i) {
        placement[std::size_t(4 * i + 0)] = r(i, 0) * sx;
        placement[std::size_t(4 * i + 1)] = r(i, 1) * sy;
        placement[std::size_t(4 * i + 2)] = r(i, 2);
        placement[std::size_t(4 * i + 3)] = o[i];
        // Normals need the inverse scale to stay perpendicular. With sx = 2 and a rise of 1 per
        // sample, the grid normal (-1, 0, 1) becomes (-0.5, 0, 1), which is perpendicular to the
        // placed step (2, 0, 1) before rotation.
        normalMatrix[std::size_t(3 * i + 0)] = r(i, 0) / sx;
        normalMatrix[std::size_t(3 * i + 1)] = r(i, 1) / sy;
        normalMatrix[std::size_t(3 * i + 2)] = r(i, 2);
    }
}

bool QxHeightField::setSize(float cellX, float cellY) {
    // Written as negated comparisons so that NaN is refused as well. Zero must not pass, because
    // updateTransform divides by both sizes.
    if (!(cellX > 0.0f) || !(cellY > 0.0f))
        return false;
    cellSizeX = cellX;
    cellSizeY = cellY;
    updateTransform();
    return true;
}

void QxHeightField::negateHeights() {
    for (std::vector<float>& row : rows) {
        for (float& h : row)
            h = -h;
    }
    // The old maximum is saved because the next line overwrites it. A range of 2..7 becomes
    // -7..-2, and the inverted range of an empty grid stays inverted.
    const float oldMax = maxHeight;
    maxHeight = -minHeight;
    minHeight = -oldMax;
}

// On a slope rising 2 per column, an inner sample adds four quadrants of (-2, 0, 1) and returns
// (-8, 0, 4), while a grid corner returns (-2, 0, 1): same direction, other length. A grid of one
// row or one column has no full quadrant and returns the zero vector, so callers must handle that
// before normalising.
std::array<float, 3> QxHeightField::getVertexNormal(std::uint32_t r, std::uint32_t c) const {
    const std::vector<float>& row = rows[r];
    const float h0 = row[c];
    const bool right = c + 1 < columnCount;
    const bool left = c > 0;
    const bool next = r + 1 < rowCount;
    const bool previous = r > 0;
    // The 0 for a missing neighbour never reaches the sum, since a quadrant is added only when
    // both of its neighbours exist.
    const float dR = right ? row[c + 1] - h0 : 0.0f;
    const float dL = left ? row[c - 1] - h0 : 0.0f;
    const float dD = next ? rows[r + 1][c] - h0 : 0.0f;
    const float dU = previous ? rows[r - 1][c] - h0 : 0.0f;
    std::array<float, 3> n = {0.0f, 0.0f, 0.0f};
    auto add = [&n](float x, float y) {
        n[0] += x;
        n[1] += y;
        n[2] += 1.0f;
    };
    if (right && next)
        add(-dR, -dD);
    if (left && next)
        add(dL, -dD);
    if (left && previous)
        add(dL, dU);
    if (right && previous)
        add(-dR, dU);
    return n;
}

Qx3DPoint QxHeightField::place(double c, double r, double h) const {
    const double* m = placement.data();
    return {m[0] * c + m[1] * r + m[2] * h + m[3], m[4] * c + m[5] * r + m[6] * h + m[7],
            m[8] * c + m[9] * r + m[10] * h + m[11]};
}

Qx3DPoint QxHeightField::placeNormal(double x, double y, double z) const {
    const double* m = normalMatrix.data();
    return {m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z,
            m[6] * x + m[7] * y + m[8] * z};
}

double QxHeightField::getExtentX() const {
    return columnCount > 1 ? double(columnCount - 1) * double(cellSizeX) : 0.0;
}

double QxHeightField::getExtentY() const {
    return rowCount > 1 ? double(rowCount - 1) * double(cellSizeY) : 0.0;
}

double QxHeightField::getExtentZ() const {
    // The guard is needed because the inverted range of an empty grid would give a negative
    // extent.
    return isEmpty() ? 0.0 : double(maxHeight) - double(minHeight);
}

bool QxHeightField::transform(const Qx3DTMatrix& m) {
    // The directions are read from the placement before the origin moves.
    const Qx3DPoint p0 = place(0.0, 0.0, 0.0);
    // The x direction is measured over the full grid width. With one column k is 0, so the
    // direction has zero length.
    const double k = isEmpty() ? 0.0 : double(columnCount - 1);
    const Qx3DPoint p1 = place(k, 0.0, 0.0);
    const Qx3DPoint p3 = place(0.0, 0.0, getExtentZ());
    const Qx3DPoint q0 = p0.transformed(m);
    // Subtracting the image of the grid's zero point removes the translation and leaves pure
    // directions.
    const Qx3DPoint x = p1.transformed(m) - q0;
    const Qx3DPoint z = p3.transformed(m) - q0;
    origin = origin.transformed(m);
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    if (getFrameRotationAngles(x, z, ax, ay, az)) {
        angles[0] = ax;
        angles[1] = ay;
        angles[2] = az;
    }
    // Needed even when the angles were kept, because the origin has moved.
    updateTransform();
    return true;
}

void QxHeightField::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    growOverCorners(
        *this, [](const Qx3DPoint& p) { return p; }, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxHeightField::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                              double& minX, double& minY, double& minZ,
                                              const Qx3DTMatrix& m) const {
    growOverCorners(
        *this, [&m](const Qx3DPoint& p) { return p.transformed(m); }, maxX, maxY, maxZ, minX,
        minY, minZ);
}

void QxHeightField::getSurfaceTangents(double u, double v, Qx3DPoint& alongX,
                                       Qx3DPoint& alongY) const {
    alongX = Qx3DPoint(0, 0, 1);
    alongY = Qx3DPoint(0, 0, 1);
    if (columnCount < 2 || rowCount < 2) {
        return;
    }
    // 1.25 wraps to 0.25, 1.0 to 0 and -0.25 to 0. NaN and infinite input also become 0, which
    // keeps the integer casts below defined.
    auto wrap = [](double value) {
        const double r = std::fmod(value, 1.0);
        return r < 0.0 || std::isnan(r) ? 0.0 : r;
    };
    const double x = wrap(u) * (columnCount - 1);
    const double y = wrap(v) * (rowCount - 1);
    // The clamp keeps ix + 1 inside the row should the product round up to the last column. With 5
    // columns, u = 0.3 gives x = 1.2, so ix = 1 and fx = 0.2.
    const std::uint32_t ix = std::min(static_cast<std::uint32_t>(x), columnCount - 2);
    const std::uint32_t iy = std::min(static_cast<std::uint32_t>(y), rowCount - 2);
    const double fx = x - ix;
    const double fy = y - iy;
    const double h00 = rows[iy][ix];
    const double h10 = rows[iy][ix + 1];
    const double h01 = rows[iy + 1][ix];
    const double h11 = rows[iy + 1][ix + 1];
    // Each slope blends the height differences along the cell's two opposite edges by the position
    // across them: at fy = 0.25 the edge on row iy counts 0.75 and the one on row iy + 1 counts
    // 0.25.
    const double slopeX = (h10 - h00) * (1.0 - fy) + (h11 - h01) * fy;
    const double slopeY = (h01 - h00) * (1.0 - fx) + (h11 - h10) * fx;
    auto carry = [this](double gx, double gy, double gz, Qx3DPoint& out) {
        const Qx3DPoint w = placeNormal(gx, gy, gz);
        const double squared = Qx3DPoint::dot(w, w);
        // The negated test also sends NaN to the fallback.
        if (!(squared >= 1e-6)) {
            out = Qx3DPoint(0, 0, 1);
            return;
        }
        out = w * (1.0 / std::sqrt(squared));
    };
    carry(1.0, 0.0, slopeX, alongX);
    carry(0.0, 1.0, slopeY, alongY);
}
