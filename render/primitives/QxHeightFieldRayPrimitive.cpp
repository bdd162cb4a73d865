/*
 * Traces rays against a grid of heights, two triangles to a cell. The constructors prepare a
 * bounding box, a world-to-grid matrix and, on request, height ranges for blocks of cells. The hit
 * test moves the ray into grid space, clips it to the grid's box and walks the cells in ray order,
 * leaping over blocks the ray passes wholly above or below. View rays repeat that test past points
 * that textures or materials remove, and light rays use one hit to filter the light.
 */
#include "render/primitives/QxHeightFieldRayPrimitive.h"

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxRayPlane.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxTexel.h"
#include "render/primitives/QxTextureBump.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The sides of the walk's blocks, in cells, as powers of two: 8 to 256.
constexpr std::uint32_t kBlockShifts[QxHeightFieldRayPrimitive::kBlockLevels] = {3, 4, 5, 6, 7, 8};

// The parameter at which the ray leaves the cell of index along the axis
// (start the ray's origin on it, inverse its direction's reciprocal);
// infinity when the ray does not step along the axis. Every boundary is
// worked out from its own edge, so that the walk reaches the same
// parameters however it got to the cell; they grow along the walk.
double cellBoundary(double start, int index, int step, double inverse) {
    // An axis without steps never gives the nearer boundary. Returning here also keeps an infinite
    // reciprocal out of the product below, where zero times infinity would be NaN.
    if (step == 0) {
        return std::numeric_limits<double>::infinity();
    }
    // The far edge when stepping up, the near edge when stepping down. From 2.5 in cell 2 with
    // direction 0.5 the edge is 3 and t is 1; with direction -0.5 the edge is 2 and t is 1 again.
    const double edge = step > 0 ? index + 1.0 : static_cast<double>(index);
    return (edge - start) * inverse;
}

// The first index from `from` towards `last` (step +1 or -1) whose cell the
// ray leaves after t (beyond: only t or later), as stepping from `from` one
// cell at a time would find it; last's own boundary must lie beyond t.
// (direction is the ray's along the axis, inverse its reciprocal.)
template <class Beyond>
std::uint32_t firstCellLeftAfter(std::uint32_t from, std::uint32_t last, int step, double start,
                                 double direction, double inverse, double t, Beyond beyond) {
    // Start from the cell the ray is in at t, kept between from and last
    // (only a first guess: the boundaries decide).
    // (Indices are not negative: cutting the fraction off is the floor.)
    const double at = start + t * direction;
    const double low = std::min(from, last);
    const double high = std::max(from, last);
    // Converting NaN or an out-of-range value to an integer is undefined, so the guess is replaced
    // or clamped before the cast.
    const double guess = std::isnan(at) ? static_cast<double>(from) : std::clamp(at, low, high);
    auto index = static_cast<std::uint32_t>(guess);
    const auto boundary = [&](std::uint32_t i) {
        return cellBoundary(start, static_cast<int>(i), step, inverse);
    };
    // Corrects a guess that fell short, cell by cell, and stops at last at the latest.
    while (index != last && !beyond(boundary(index), t)) {
        index = static_cast<std::uint32_t>(static_cast<int>(index) + step);
    }
    // Corrects a guess that went too far: it steps back while the cell before is also left beyond
    // t, so that the result is the first such cell and not just one of them.
    while (index != from && beyond(boundary(static_cast<std::uint32_t>(static_cast<int>(index) - step)), t)) {
        index = static_cast<std::uint32_t>(static_cast<int>(index) - step);
    }
    return index;
}

// 5e-5 and 1 + 5e-5 as floats.
constexpr double gridTolerance = static_cast<double>(5e-5f);
// Upper limit for a triangle weight, matching the lower limit of -gridTolerance, so that points on
// a shared edge pass in both triangles.
constexpr double gridUpperWeight = static_cast<double>(1.00005f);
constexpr double fieldColorScale = 0.003921568859368563;

// Gives null both for a missing mapping and for a mapping without a texture, so callers may use
// slot->texture without a further check.
const QxHeightFieldTextureMapping* fieldSlot(const QxHeightFieldFigure& figure, int kind) {
    const QxHeightFieldTextureMapping* mapping = figure.getMapping(kind);
    return mapping != nullptr && mapping->texture != nullptr ? mapping : nullptr;
}

// Scales before it shifts: u = 0.5 with a size of 4 and an offset of 0.25 gives s = 2.25.
void fieldTexturePoint(const QxHeightFieldTextureMapping& slot, double u, double v, double& s,
                       double& t) {
    s = u * slot.uSize + slot.uOffset;
    t = v * slot.vSize + slot.vOffset;
}

QxTexel sampleSlot(const QxHeightFieldTextureMapping& slot, double u, double v, bool filtered) {
    double s = 0.0;
    double t = 0.0;
    fieldTexturePoint(slot, u, v, s, t);
    return sampleTexel(*slot.texture, s, t, filtered);
}

// The texture's strength scales the colour, and nothing clamps the result.
void fieldColor(const QxTexture& texture, const QxTexel& texel, float out[3]) {
    for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<float>(texel.rgb[c] * texture.strength * fieldColorScale);
    }
}

// An alpha of 0 in the colour texture: the point lets the ray through.
bool isTransparentPoint(const QxHeightFieldFigure& figure, double u, double v) {
    // Asking for transparency first spares the texture read for an opaque image. The alpha must be
    // exactly 0; partly transparent points stay on the surface and have their opacity lowered
    // later.
    const QxHeightFieldTextureMapping* slot = fieldSlot(figure, 0);
    return slot != nullptr && slot->texture->hasTransparency() &&
           sampleSlot(*slot, u, v, true).alpha == 0;
}

// A dark clipping texel (not the key colour) cuts the point away.
bool isClippedPoint(const QxHeightFieldFigure& figure, double u, double v) {
    const QxHeightFieldTextureMapping* slot = fieldSlot(figure, 5);
    if (slot == nullptr) {
        return false;
    }
    const QxTexel texel = sampleSlot(*slot, u, v, false);
    // A texel sum of 382 cuts the point away and 383 keeps it. A key-colour texel keeps the point
    // whatever its sum.
    return !isKeyColourTexel(*slot->texture, texel) && texel.sum() < 383;
}

// Tilts the normal in place and leaves it as it is when there is no bump texture, the texel has
// the key colour or no gradient is found. It uses the height field unchecked, so call it only
// after a successful hit test.
void bumpFieldNormal(const QxHeightFieldFigure& figure, double u, double v, Qx3DPoint& normal) {
    const QxHeightFieldTextureMapping* slot = fieldSlot(figure, 1);
    if (slot == nullptr) {
        return;
    }
    const QxTexel texel = sampleSlot(*slot, u, v, false);
    if (isKeyColourTexel(*slot->texture, texel)) {
        return;
    }
    double s = 0.0;
    double t = 0.0;
    fieldTexturePoint(*slot, u, v, s, t);
    double gx = 0.0;
    double gy = 0.0;
    if (!textureBumpGradient(*slot->texture, s, t, QxBumpSettings{768.0, false}, gx, gy)) {
        return;
    }
    Qx3DPoint alongX;
    Qx3DPoint alongY;
    figure.getHeightField()->getSurfaceTangents(u, v, alongX, alongY);
    tiltNormalByBump(normal, slot->texture->strength, gx, gy, alongX, alongY);
}

double fieldTransparency(const QxTexture& texture, const QxTexel& texel) {
    // The value is used directly as an opacity: a sum of 765 at strength 0.5 gives 0.5, and larger
    // products are capped at 1.
    return std::min(1.0, texel.sum() * texture.strength / 765.0);
}

// The view-ray textures on the sample and the normal.
void applyFieldTextures(const QxHeightFieldFigure& figure, double u, double v,
                        QxSurfaceSample& sample, Qx3DPoint& normal) {
    // The order matters for the opacity: the colour texture's alpha multiplies it here, and the
    // texture in slot 2 then replaces it. In each slot a key-colour texel leaves the sample's
    // value alone.
    if (const QxHeightFieldTextureMapping* slot = fieldSlot(figure, 0)) {
        const QxTexel texel = sampleSlot(*slot, u, v, true);
        if (!isKeyColourTexel(*slot->texture, texel)) {
            float color[3];
            fieldColor(*slot->texture, texel, color);
            for (int c = 0; c < 3; ++c) {
                // One texture colour drives both terms, so the material's own ambient and diffuse
                // colours are lost at this point.
                sample.ambient[c] = sample.diffuse[c] = color[c];
            }
            sample.opacity *= texel.alpha / 255.0;
        }
    }
    bumpFieldNormal(figure, u, v, normal);
    if (const QxHeightFieldTextureMapping* slot = fieldSlot(figure, 2)) {
        const QxTexel texel = sampleSlot(*slot, u, v, false);
        if (!isKeyColourTexel(*slot->texture, texel)) {
            // An assignment and not a product: both the material's opacity and the colour
            // texture's alpha are dropped.
            sample.opacity = fieldTransparency(*slot->texture, texel);
        }
    }
    if (const QxHeightFieldTextureMapping* slot = fieldSlot(figure, 3)) {
        const QxTexel texel = sampleSlot(*slot, u, v, false);
        if (!isKeyColourTexel(*slot->texture, texel)) {
            fieldColor(*slot->texture, texel, sample.specular);
        }
    }
    if (const QxHeightFieldTextureMapping* slot = fieldSlot(figure, 4)) {
        const QxTexel texel = sampleSlot(*slot, u, v, false);
        if (!isKeyColourTexel(*slot->texture, texel)) {
            sample.reflectance = texel.sum() * slot->texture->strength / 765.0;
        }
    }
    if (const QxHeightFieldTextureMapping* slot = fieldSlot(figure, 6)) {
        const QxTexel texel = sampleSlot(*slot, u, v, false);
        if (!isKeyColourTexel(*slot->texture, texel)) {
            float color[3];
            fieldColor(*slot->texture, texel, color);
            sample.setEmissionColor(color[0], color[1], color[2]);
        }
    }
}

// The walk's view of the grid in grid space.
struct FieldGrid {
    // A reference to the caller's field, so the grid may live no longer than the field does.
    const QxHeightField& field;
    // These count vertices; there is one cell fewer along each axis.
    std::uint32_t columns;
    std::uint32_t rows;

    // Takes the column first, while the stored rows and getVertexNormal want the row first; these
    // two helpers do the swap for the rest of the walk.
    double h(std::uint32_t i, std::uint32_t j) const { return field.rows[j][i]; }
    Qx3DPoint vertexNormal(std::uint32_t i, std::uint32_t j) const {
        const std::array<float, 3> n = field.getVertexNormal(j, i);
        return {n[0], n[1], n[2]};
    }
};

// One triangle hit in grid space. The weights a and b run along x and y from the triangle's
// right-angled corner: (ix, iy) for the first triangle and (ix + 1, iy + 1) for the second. The
// normal is not of unit length.
struct FieldCrossing {
    double t = 0.0;
    double a = 0.0;
    double b = 0.0;
    bool secondTriangle = false;
    Qx3DPoint gridNormal;
};

// The weights may overshoot by the tolerance, so that rounding cannot let a ray slip between the
// triangles along a shared edge. The third weight, 1 - a - b, cuts the cell along its diagonal.
bool weightsInside(double a, double b) {
    return a >= -gridTolerance && a <= gridUpperWeight && b >= -gridTolerance &&
           b <= gridUpperWeight && 1.0 - a - b >= -gridTolerance;
}

// The two triangles of cell (ix, iy): A first, B only when nearer.
bool testCell(const FieldGrid& grid, std::uint32_t ix, std::uint32_t iy, const Qx3DPoint& o,
              const Qx3DPoint& d, double bound, FieldCrossing& out) {
    const double h00 = grid.h(ix, iy);
    const double h10 = grid.h(ix + 1, iy);
    const double h01 = grid.h(ix, iy + 1);
    const double h11 = grid.h(ix + 1, iy + 1);
    bool found = false;
    // The plane rises by h10 - h00 per cell in x and h01 - h00 in y, so its upward normal is the
    // negated slopes and 1. Heights h00 = 0, h10 = 1 and h01 = 0 give (-1, 0, 1).
    const Qx3DPoint na(-(h10 - h00), -(h01 - h00), 1.0);
    double t = 0.0;
    if (intersectRayPlane(na.x, na.y, na.z, d, o, -Qx3DPoint::dot(na, Qx3DPoint(ix, iy, h00)), t) &&
        t >= bound) {
        const Qx3DPoint p = o + d * t;
        const double a = p.x - ix;
        const double b = p.y - iy;
        if (weightsInside(a, b)) {
            out = {t, a, b, false, na};
            found = true;
        }
    }
    // The second triangle's slopes are taken from its own corner h11, since the four heights need
    // not lie in one plane.
    const Qx3DPoint nb(h01 - h11, h10 - h11, 1.0);
    if (intersectRayPlane(nb.x, nb.y, nb.z, d, o,
                          -Qx3DPoint::dot(nb, Qx3DPoint(ix + 1.0, iy + 1.0, h11)), t) &&
        t >= bound && (!found || t < out.t)) {
        const Qx3DPoint p = o + d * t;
        // Weights are measured back from the far corner: in cell 2 a p.x of 2.75 gives a = 0.25.
        const double a = ix + 1.0 - p.x;
        const double b = iy + 1.0 - p.y;
        if (weightsInside(a, b)) {
            out = {t, a, b, true, nb};
            found = true;
        }
    }
    return found;
}

} // namespace

// The grid needs two vertices each way to hold a single cell, and at least as many stored rows as
// it claims. The hit test and the block constructor both rely on this check before they index the
// heights.
bool QxHeightFieldRayPrimitive::canTrace(const QxHeightFieldFigure& figure) {
    const QxHeightField* field = figure.getHeightField();
    return field != nullptr && field->columnCount >= 2 && field->rowCount >= 2 &&
           field->rows.size() >= field->rowCount;
}

// Takes the box and the inverse placement from the field as it is now. Without a field both stay
// zero, and hitTest turns such a figure away through canTrace.
QxHeightFieldRayPrimitive::QxHeightFieldRayPrimitive(QxHeightFieldFigure& figure_)
    : figure(&figure_), box{0, 0, 0, 0, 0, 0}, worldToGrid{} {
    const QxHeightField* field = figure->getHeightField();
    if (field == nullptr) {
        return;
    }
    double b[6];
    field->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    // Regroups the three maxima and three minima into maximum and minimum pairs for x, y and z,
    // the order getBoundingBox reads them back in.
    const int order[6] = {0, 3, 1, 4, 2, 5};
    for (int k = 0; k < 6; ++k) {
        box[k] = static_cast<float>(b[order[k]]);
    }
    // placement = T(origin) R S(sx, sy, 1); its inverse S^-1 R^T T(-origin):
    // row i of the linear part is column i of the placement over s_i squared.
    const double* m = field->placement.data();
    const double scale[3] = {field->cellSizeX, field->cellSizeY, 1.0};
    for (int i = 0; i < 3; ++i) {
        // A placement column is a unit axis times its cell size, so dividing by the square leaves
        // the axis over the size. With a size of 2 the column has length 2 and the inverse row
        // length 0.5.
        const double k = 1.0 / (scale[i] * scale[i]);
        for (int j = 0; j < 3; ++j) {
            worldToGrid[4 * i + j] = m[4 * j + i] * k;
        }
        worldToGrid[4 * i + 3] = -(worldToGrid[4 * i] * m[3] + worldToGrid[4 * i + 1] * m[7] +
                                   worldToGrid[4 * i + 2] * m[11]);
    }
}

// Builds the plain primitive first and then the height ranges. When the field cannot be traced the
// ranges stay empty, which the hit test reads as having no blocks.
QxHeightFieldRayPrimitive::QxHeightFieldRayPrimitive(QxHeightFieldFigure& figure_, WithBlocks)
    : QxHeightFieldRayPrimitive(figure_) {
    if (!canTrace(*figure)) {
        return;
    }
    const QxHeightField& field = *figure->getHeightField();
    const std::uint32_t cellColumns = field.columnCount - 1;
    const std::uint32_t cellRows = field.rowCount - 1;
    std::size_t total = 0;
    for (int k = 0; k < kBlockLevels; ++k) {
        BlockLevel& level = blockLevels[k];
        level.shift = kBlockShifts[k];
        // Rounds up, so that a partly filled block at the edge is counted: 17 cells in blocks of 8
        // give (16 >> 3) + 1 = 3.
        level.columns = ((cellColumns - 1) >> level.shift) + 1;
        level.offset = total;
        // Two floats per block, low then high, with the levels laid one after another in a single
        // array.
        total += 2u * level.columns * (((cellRows - 1) >> level.shift) + 1);
    }
    blockRanges.assign(total, 0.0f);
    // The smallest blocks from the heights (the corners of cells x0 .. x1
    // run to x1 + 1), each larger size from the one below.
    const BlockLevel& small = blockLevels[0];
    const std::uint32_t smallRows = ((cellRows - 1) >> small.shift) + 1;
    for (std::uint32_t by = 0; by < smallRows; ++by) {
        for (std::uint32_t bx = 0; bx < small.columns; ++bx) {
            const std::uint32_t x0 = bx << small.shift;
            // An inclusive vertex index, not a cell index: the block of cells 0 to 7 reads
            // vertices 0 to 8. Neighbouring blocks share that last vertex, without which a peak on
            // the border would be missing from one of them.
            const std::uint32_t x1 = std::min(x0 + (1u << small.shift), cellColumns);
            const std::uint32_t y0 = by << small.shift;
            const std::uint32_t y1 = std::min(y0 + (1u << small.shift), cellRows);
            float low = field.rows[y0][x0];
            float high = low;
            for (std::uint32_t y = y0; y <= y1; ++y) {
                const std::vector<float>& row = field.rows[y];
                for (std::uint32_t x = x0; x <= x1; ++x) {
                    low = std::min(low, row[x]);
                    high = std::max(high, row[x]);
                }
            }
            float* range = &blockRanges[small.offset + 2u * (std::size_t{by} * small.columns + bx)];
            range[0] = low;
            range[1] = high;
        }
    }
    for (int k = 1; k < kBlockLevels; ++k) {
        const BlockLevel& below = blockLevels[k - 1];
        const BlockLevel& level = blockLevels[k];
        // The shifts grow by one from level to level, so a block here gathers up to four from the
        // level below.
        const std::uint32_t ratio = level.shift - below.shift;
        const std::uint32_t belowRows = ((cellRows - 1) >> below.shift) + 1;
        for (std::uint32_t by = 0; by < belowRows; ++by) {
            for (std::uint32_t bx = 0; bx < below.columns; ++bx) {
                const float* from =
                    &blockRanges[below.offset + 2u * (std::size_t{by} * below.columns + bx)];
                float* to = &blockRanges[level.offset + 2u * (std::size_t{by >> ratio} * level.columns +
                                                              (bx >> ratio))];
                const std::uint32_t mask = (1u << ratio) - 1;
                // The first child overwrites the entry and the others widen it. The rows and
                // columns run upwards, so that child does come first; starting from the zero fill
                // instead would pull a height of 0 into the range.
                const bool first = (bx & mask) == 0 && (by & mask) == 0;
                to[0] = first ? from[0] : std::min(to[0], from[0]);
                to[1] = first ? from[1] : std::max(to[1], from[1]);
            }
        }
    }
}

void QxHeightFieldRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ,
                                               double& minX, double& minY, double& minZ) const {
    maxX = box[0];
    minX = box[1];
    maxY = box[2];
    minY = box[3];
    maxZ = box[4];
    minZ = box[5];
}

QxMaterial* QxHeightFieldRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

// t goes in as the inclusive lower bound and comes out as the hit's parameter. On a miss t, u, v
// and both normals keep their values, as they are written at the end.
bool QxHeightFieldRayPrimitive::hitTest(const Qx3DPoint& direction, const Qx3DPoint& origin,
                                        double& t, double& u, double& v, Qx3DPoint& shadingNormal,
                                        Qx3DPoint& geometricNormal) const {
    if (!canTrace(*figure)) {
        return false;
    }
    const QxHeightField& field = *figure->getHeightField();
    const FieldGrid grid{field, field.columnCount, field.rowCount};
    const double* w = worldToGrid;
    const Qx3DPoint o(w[0] * origin.x + w[1] * origin.y + w[2] * origin.z + w[3],
                      w[4] * origin.x + w[5] * origin.y + w[6] * origin.z + w[7],
                      w[8] * origin.x + w[9] * origin.y + w[10] * origin.z + w[11]);
    // The direction skips the translation and is not normalised afterwards, so a parameter means
    // the same point in grid space as in world space.
    const Qx3DPoint d(w[0] * direction.x + w[1] * direction.y + w[2] * direction.z,
                      w[4] * direction.x + w[5] * direction.y + w[6] * direction.z,
                      w[8] * direction.x + w[9] * direction.y + w[10] * direction.z);
    const double e = gridTolerance;
    // Only the heights get slack here: a level field would otherwise be a box of no thickness.
    const double low[3] = {0.0, 0.0, field.minHeight - e};
    const double high[3] = {static_cast<double>(grid.columns - 1),
                            static_cast<double>(grid.rows - 1), field.maxHeight + e};
    const double oc[3] = {o.x, o.y, o.z};
    const double dc[3] = {d.x, d.y, d.z};
    bool parallel[3] = {false, false, false};
    double tNear = -std::numeric_limits<double>::infinity();
    double tFar = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
        double tIn = 0.0;
        double tOut = 0.0;
        // A component within the tolerance counts as parallel. Such a ray must already lie within
        // the slab, and gets a wide parameter range that leaves the limits to the other axes.
        if (dc[k] > e) {
            tIn = (low[k] - oc[k]) / dc[k];
            tOut = (high[k] - oc[k]) / dc[k];
        } else if (dc[k] < -e) {
            tIn = (high[k] - oc[k]) / dc[k];
            tOut = (low[k] - oc[k]) / dc[k];
        } else {
            if (oc[k] < low[k] - e || oc[k] > high[k] + e) {
                return false;
            }
            tIn = -1e9;
            tOut = 1e9;
            parallel[k] = true;
        }
        tNear = std::max(tNear, tIn);
        tFar = std::min(tFar, tOut);
    }
    // Either the three ranges do not overlap or the box lies behind the ray.
    if (tFar < tNear || tFar < -e) {
        return false;
    }
    // A ray that starts inside the box begins its walk at its origin. The caller's bound does not
    // move the start; testCell turns earlier crossings down.
    tNear = std::max(tNear, 0.0);
    const double bound = t;
    auto cellIndex = [](double value, std::uint32_t count) {
        // The last cell is two below the vertex count. With 5 vertices a point on the far edge, at
        // 4.0, belongs to cell 3 and not to a cell 4.
        const double top = static_cast<double>(count - 2);
        return static_cast<std::uint32_t>(std::clamp(std::floor(value), 0.0, top));
    };
    const Qx3DPoint entry = o + d * tNear;
    const Qx3DPoint exit = o + d * tFar;
    std::uint32_t ix = cellIndex(entry.x, grid.columns);
    std::uint32_t iy = cellIndex(entry.y, grid.rows);
    const std::uint32_t endX = cellIndex(exit.x, grid.columns);
    const std::uint32_t endY = cellIndex(exit.y, grid.rows);

    FieldCrossing crossing;
    bool found = false;
    // The ray is vertical in the grid and stays in one cell, so the surface height at its foot
    // point gives the crossing without a walk.
    if (parallel[0] && parallel[1]) {
        const double fx = o.x - ix;
        const double fy = o.y - iy;
        const double h00 = grid.h(ix, iy);
        const double h10 = grid.h(ix + 1, iy);
        const double h01 = grid.h(ix, iy + 1);
        const double h11 = grid.h(ix + 1, iy + 1);
        const bool second = fx + fy >= 1.0;
        // Interpolates from the chosen triangle's own corner. With fx = 0.25, fy = 0.5, h00 = 0,
        // h10 = 2 and h01 = 4 the sum is below 1, so the first triangle applies and the height is
        // 2.5.
        const double height = second ? h11 + (h01 - h11) * (1.0 - fx) + (h10 - h11) * (1.0 - fy)
                                     : h00 + (h10 - h00) * fx + (h01 - h00) * fy;
        const double tc = (height - o.z) / d.z;
        if (tc >= bound) {
            found = true;
            crossing.t = tc;
            crossing.secondTriangle = second;
            crossing.a = second ? 1.0 - fx : fx;
            crossing.b = second ? 1.0 - fy : fy;
            crossing.gridNormal = second ? Qx3DPoint(h01 - h11, h10 - h11, 1.0)
                                         : Qx3DPoint(-(h10 - h00), -(h01 - h00), 1.0);
        }
    } else {
        const int stepX = parallel[0] ? 0 : (d.x > 0.0 ? 1 : -1);
        const int stepY = parallel[1] ? 0 : (d.y > 0.0 ? 1 : -1);
        // May be infinite for a parallel axis; its step is then 0 and cellBoundary does not use
        // it.
        const double inverseX = 1.0 / d.x;
        const double inverseY = 1.0 / d.y;
        double tMaxX = cellBoundary(o.x, static_cast<int>(ix), stepX, inverseX);
        double tMaxY = cellBoundary(o.y, static_cast<int>(iy), stepY, inverseY);
        double tCellStart = tNear;
        // Crosses the block of the level holding the current cell in one
        // step when the ray passes wholly above or below it: crossed, or
        // ended when the cell-by-cell walk would stop among its cells (at
        // the ray's last column or row, or at the grid's edge), so that no
        // cell is left to test; kept (nothing changed) otherwise.
        enum class BlockStep { kept, crossed, ended };
        const auto crossClearBlock = [&](const BlockLevel& level) {
            const std::uint32_t size = 1u << level.shift;
            const std::uint32_t blockX = ix >> level.shift;
            const std::uint32_t blockY = iy >> level.shift;
            // The block's cells, and the column and row the ray leaves it by.
            const std::uint32_t x0 = blockX << level.shift;
            // The last block may reach past the grid, so its end is cut to the last cell.
            const std::uint32_t x1 = std::min(x0 + size - 1, grid.columns - 2);
            const std::uint32_t y0 = blockY << level.shift;
            const std::uint32_t y1 = std::min(y0 + size - 1, grid.rows - 2);
            // The side the ray leaves by depends on the step; an axis without steps gets an
            // infinite boundary whichever side is taken.
            const std::uint32_t lastX = stepX > 0 ? x1 : x0;
            const std::uint32_t lastY = stepY > 0 ? y1 : y0;
            const double tLeaveX = cellBoundary(o.x, static_cast<int>(lastX), stepX, inverseX);
            const double tLeaveY = cellBoundary(o.y, static_cast<int>(lastY), stepY, inverseY);
            // Every cell of the block starts and ends its crossing within
            // [min(start, tFar), leave], and the heights the cells compare
            // rise or fall with the parameter.
            const double tLeave = std::min(tLeaveX, tLeaveY);
            // A cell's start can lie past tFar through rounding; the cell test ends its range at
            // tFar, so the block has to cover that height too.
            const double za = o.z + d.z * std::min(tCellStart, tFar);
            const double zb = o.z + d.z * tLeave;
            const float* range =
                &blockRanges[level.offset + 2u * (std::size_t{blockY} * level.columns + blockX)];
            const double low = static_cast<double>(range[0]) - e;
            const double high = static_cast<double>(range[1]) + e;
            const double zLow = std::min(za, zb);
            const double zHigh = std::max(za, zb);
            // (Most blocks the walk looks at are met: those need no slack.)
            if (!(zHigh < low || zLow > high)) {
                return BlockStep::kept;
            }
            // (The cells' heights may be rounded apart from these by their
            // sums' last bits.)
            const double slack = 1e-12 * (std::fabs(o.z) + std::fabs(za) + std::fabs(zb) +
                                          std::fabs(low) + std::fabs(high));
            const bool clear = zHigh < low - slack || zLow > high + slack;
            // Without a finite exit there is no edge to jump to, so the cells are walked one by
            // one.
            if (!clear || !std::isfinite(tLeave)) {
                return BlockStep::kept;
            }
            // Whether index, stepping by step, reaches stop before it
            // passes last (last itself counted when inclusive).
            const auto reaches = [](std::uint32_t index, std::uint32_t last, std::uint32_t stop,
                                    int step, bool inclusive) {
                if (step > 0) {
                    // From 3 to a last index of 7, a stop at 7 counts when inclusive and not
                    // otherwise, and a stop at 2 is already behind.
                    return stop >= index && (inclusive ? stop <= last : stop < last);
                }
                return stop <= index && (inclusive ? stop >= last : stop > last);
            };
            // Where the cell-by-cell walk goes on: across the column edge in
            // the first row whose edge comes later, or across the row edge
            // in the first column whose edge does not come earlier. It
            // steps along the other axis from every cell it passes before,
            // and along the leaving axis from every cell up to the last.
            if (tLeaveX < tLeaveY) {
                std::uint32_t nextY = iy;
                // The ray crosses row edges before it leaves by the column. A row edge exactly at
                // tLeaveX is stepped over as well, because the cell walk takes the row on a tie;
                // hence > here and >= in the other branch.
                if (stepY != 0 && tMaxY <= tLeaveX) {
                    nextY =
                        firstCellLeftAfter(iy, lastY, stepY, o.y, d.y, inverseY, tLeaveX,
                                           [](double boundary, double t) { return boundary > t; });
                }
                // The neighbouring column would lie outside the grid: with 10 vertex columns the
                // last cell is 8, and 8 + 1 is greater than 8.
                const bool edge = stepX > 0 ? lastX + 1 > grid.columns - 2 : lastX == 0;
                // The cell walk steps in x from the block's last column, so that column counts as
                // a stopping place. It does not step in y from nextY, so that row does not.
                if (edge || reaches(ix, lastX, endX, stepX, true) ||
                    (stepY != 0 && reaches(iy, nextY, endY, stepY, false))) {
                    return BlockStep::ended;
                }
                if (nextY != iy) {
                    iy = nextY;
                    tMaxY = cellBoundary(o.y, static_cast<int>(iy), stepY, inverseY);
                }
                ix = static_cast<std::uint32_t>(static_cast<int>(lastX) + stepX);
                // Sets the cell, its start and its boundary to what single steps would have left,
                // so that the walk can go on from here at any block size.
                tCellStart = tLeaveX;
                tMaxX = cellBoundary(o.x, static_cast<int>(ix), stepX, inverseX);
            } else {
                std::uint32_t nextX = ix;
                if (stepX != 0 && tMaxX < tLeaveY) {
                    nextX =
                        firstCellLeftAfter(ix, lastX, stepX, o.x, d.x, inverseX, tLeaveY,
                                           [](double boundary, double t) { return boundary >= t; });
                }
                const bool edge = stepY > 0 ? lastY + 1 > grid.rows - 2 : lastY == 0;
                if (stepY == 0 || edge || reaches(iy, lastY, endY, stepY, true) ||
                    (stepX != 0 && reaches(ix, nextX, endX, stepX, false))) {
                    return BlockStep::ended;
                }
                if (nextX != ix) {
                    ix = nextX;
                    tMaxX = cellBoundary(o.x, static_cast<int>(ix), stepX, inverseX);
                }
                iy = static_cast<std::uint32_t>(static_cast<int>(lastY) + stepY);
                tCellStart = tLeaveY;
                tMaxY = cellBoundary(o.y, static_cast<int>(iy), stepY, inverseY);
            }
            return BlockStep::crossed;
        };
        // The blocks of each size last looked at: a block is looked at once,
        // when the walk enters it, the larger sizes first.
        std::uint32_t seenX[kBlockLevels];
        std::uint32_t seenY[kBlockLevels];
        // No block index can have this value, since indices are shifted right by at least 3; the
        // first cell therefore has its blocks looked at.
        std::fill(seenX, seenX + kBlockLevels, ~0u);
        std::fill(seenY, seenY + kBlockLevels, ~0u);
        for (;;) {
            // Smaller blocks nest in larger ones, so a new larger block cannot be entered without
            // entering a new smallest one, and this single comparison covers all levels.
            if (!blockRanges.empty() && ((ix >> blockLevels[0].shift) != seenX[0] ||
                                         (iy >> blockLevels[0].shift) != seenY[0])) {
                BlockStep step = BlockStep::kept;
                for (int k = kBlockLevels - 1; k >= 0 && step == BlockStep::kept; --k) {
                    const BlockLevel& level = blockLevels[k];
                    const std::uint32_t bx = ix >> level.shift;
                    const std::uint32_t by = iy >> level.shift;
                    if (bx != seenX[k] || by != seenY[k]) {
                        // Marked before the test, so that a block found to be in the way is not
                        // tested again while its cells are walked.
                        seenX[k] = bx;
                        seenY[k] = by;
                        step = crossClearBlock(level);
                    }
                }
                if (step == BlockStep::ended) {
                    break;
                }
                if (step == BlockStep::crossed) {
                    // The position has changed, so the new cell's blocks are looked at before its
                    // triangles.
                    continue;
                }
            }
            const double tCellEnd = std::min({tMaxX, tMaxY, tFar});
            // The ray's height range inside the cell against the corners'.
            const double z0 = o.z + d.z * tCellStart;
            const double z1 = o.z + d.z * tCellEnd;
            const double h00 = grid.h(ix, iy);
            const double h10 = grid.h(ix + 1, iy);
            const double h01 = grid.h(ix, iy + 1);
            const double h11 = grid.h(ix + 1, iy + 1);
            const double cornerLow = std::min({h00, h10, h01, h11}) - e;
            const double cornerHigh = std::max({h00, h10, h01, h11}) + e;
            // A cheap comparison that spares the two plane tests for cells the ray passes above or
            // below.
            const bool meets = std::max(z0, z1) >= cornerLow && std::min(z0, z1) <= cornerHigh;
            // Cells come in the order the ray meets them, so the first hit ends the walk. ix and
            // iy keep naming its cell, which the smooth normal below depends on.
            if (meets && testCell(grid, ix, iy, o, d, bound, crossing)) {
                found = true;
                break;
            }
            // A tie steps along y; the block crossing follows the same rule, and the two have to
            // change together.
            if (tMaxX < tMaxY) {
                if (ix == endX || (stepX < 0 && ix == 0) ||
                    (stepX > 0 && ix + 1 > grid.columns - 2)) {
                    break;
                }
                // The index goes through a signed type so that a step of -1 works; the checks
                // above keep it from falling below 0.
                ix = static_cast<std::uint32_t>(static_cast<int>(ix) + stepX);
                tCellStart = tMaxX;
                tMaxX = cellBoundary(o.x, static_cast<int>(ix), stepX, inverseX);
            } else {
                if (stepY == 0 || iy == endY || (stepY < 0 && iy == 0) ||
                    (stepY > 0 && iy + 1 > grid.rows - 2)) {
                    break;
                }
                iy = static_cast<std::uint32_t>(static_cast<int>(iy) + stepY);
                tCellStart = tMaxY;
                tMaxY = cellBoundary(o.y, static_cast<int>(iy), stepY, inverseY);
            }
        }
    }
    if (!found) {
        return false;
    }
    t = crossing.t;
    const Qx3DPoint hit = o + d * t;
    // Spreads 0 to 1 over the whole grid: with 5 vertex columns a hit at x = 1 has u = 0.25.
    u = hit.x / (grid.columns - 1);
    v = hit.y / (grid.rows - 1);
    geometricNormal =
        field.placeNormal(crossing.gridNormal.x, crossing.gridNormal.y, crossing.gridNormal.z)
            .normalized();
    shadingNormal = geometricNormal;
    if (figure->smooth) {
        // The weight of the right-angled corner; a = 0.25 and b = 0.5 leave it 0.25. In the second
        // triangle a belongs to the vertex one column back and b to the one a row back, as
        // testCell measured them.
        const double wa = 1.0 - crossing.a - crossing.b;
        Qx3DPoint blended;
        if (!crossing.secondTriangle) {
            blended = grid.vertexNormal(ix, iy) * wa + grid.vertexNormal(ix + 1, iy) * crossing.a +
                      grid.vertexNormal(ix, iy + 1) * crossing.b;
        } else {
            blended = grid.vertexNormal(ix + 1, iy + 1) * wa +
                      grid.vertexNormal(ix, iy + 1) * crossing.a +
                      grid.vertexNormal(ix + 1, iy) * crossing.b;
        }
        shadingNormal = field.placeNormal(blended.x, blended.y, blended.z).normalized();
    }
    return true;
}

// Searches along the ray until a point survives the transparency, the clipping and the material's
// cross call. The bound handed to hitTest lies just past the last rejected point.
bool QxHeightFieldRayPrimitive::intersect(const QxRay& ray, QxRayHit& viewHit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = viewHit;
    const auto& [origin, direction] = ray;
    double found = 0.0;
    double u = 0.0;
    double v = 0.0;
    bool first = true;
    bool hit = hitTest(direction, origin, found, u, v, shadingNormal, geometricNormal);
    while (hit) {
        // Transparent and cut-away points move the search on.
        if (isTransparentPoint(*figure, u, v) || isClippedPoint(*figure, u, v)) {
            // The bound is inclusive, so without this small advance the same point would be found
            // again and the loop would not end.
            found += 1e-6;
            hit = hitTest(direction, origin, found, u, v, shadingNormal, geometricNormal);
            continue;
        }
        t = found;
        if (first) {
            material = figure->getMaterial();
            sample = copyRenderSample(material);
        }
        // Textures go on before the cross call, so the material's entry receives the textured
        // sample and the bumped normal; the geometric normal stays unbumped.
        applyFieldTextures(*figure, u, v, sample, shadingNormal);
        if (applyCrossMaterials(*figure, material, origin + direction * found, origin, direction,
                                sample, shadingNormal)) {
            return true;
        }
        first = false;
        found += 1e-6;
        hit = hitTest(direction, origin, found, u, v, shadingNormal, geometricNormal);
    }
    return false;
}

bool QxHeightFieldRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                                  QxLightCrossing& crossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    double u = 0.0;
    double v = 0.0;
    // t holds the caller's lower bound going in and the crossing's parameter along segment coming
    // out.
    if (!hitTest(segment, origin, t, u, v, shadingNormal, geometricNormal)) {
        return false;
    }
    // A fully transparent point reports no crossing, whereas a clipped one below reports a
    // crossing that leaves the transmission alone.
    if (isTransparentPoint(*figure, u, v)) {
        return false;
    }
    QxMaterial* material = figure->getMaterial();
    const QxSurfaceSample sample = copyRenderSample(material);
    // Set before the clipping check, so that a clipped crossing carries the index too.
    refractiveIndex = sample.refractiveIndex;
    if (isClippedPoint(*figure, u, v)) {
        return true; // the light passes unchanged
    }
    QxLightCrossState state = startLightCross(sample, shadingNormal);
    if (const QxHeightFieldTextureMapping* slot = fieldSlot(*figure, 0)) {
        const QxTexel texel = sampleSlot(*slot, u, v, true);
        if (!isKeyColourTexel(*slot->texture, texel)) {
            // For light the texture colour becomes the filter of the crossing state and does not
            // touch the sample, which is passed on as the material gave it.
            fieldColor(*slot->texture, texel, state.filter);
            state.opacity *= texel.alpha / 255.0;
        }
    }
    // Tilts the state's own normal; the crossing's reported normal is left to crossLightAt.
    bumpFieldNormal(*figure, u, v, state.shadingNormal);
    if (const QxHeightFieldTextureMapping* slot = fieldSlot(*figure, 2)) {
        const QxTexel texel = sampleSlot(*slot, u, v, false);
        if (!isKeyColourTexel(*slot->texture, texel)) {
            // Replaces the opacity, alpha included, in the same order as for view rays, so that
            // shadows agree with what is seen.
            state.opacity = fieldTransparency(*slot->texture, texel);
        }
    }
    // Comes last because it works from the state, which by now holds the filter, opacity and
    // normal after the textures.
    crossLightAt(*figure, material, sample, state, query, crossing, origin + segment * t);
    return true;
}

QxRecordHeadSource QxHeightFieldRayPrimitive::recordHead() const {
    return *figure;
}
