#pragma once
// The ray primitive of a height map: rays are carried into grid space,
// clipped to the grid's box and walked cell by cell; each cell is two
// triangles. The grid's box and its world-to-grid matrix are fixed when the
// primitive is made. The renderer's primitive also keeps the height range
// of each block of 8 x 8, 16 x 16, ... 256 x 256 cells: the walk crosses a
// block the ray passes wholly above or below in one step, the largest
// first, landing on the cell the cell-by-cell walk would reach, or ending
// where that walk would end in the block (the same cells tested, the same
// hit). On top of the geometry come the figure's seven texture
// kinds and its material's plug-ins. hitTest, the geometric test, is what the
// editing views pick height maps with.

#include "render/primitives/QxFigureRayPrimitive.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QxHeightFieldFigure;

class QxHeightFieldRayPrimitive : public QxFigureRayPrimitive {
public:
    // Whether the figure's grid can be traced: at least two points along
    // each axis (smaller grids have no cell to walk).
    static bool canTrace(const QxHeightFieldFigure& figure);

    // The figure is not owned.
    explicit QxHeightFieldRayPrimitive(QxHeightFieldFigure& figure);
    // With the blocks' height ranges (made from the figure's heights now),
    // for primitives that trace many rays.
    struct WithBlocks {};
    QxHeightFieldRayPrimitive(QxHeightFieldFigure& figure, WithBlocks);

    bool transform(const Qx3DTMatrix&) override { return false; }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;

    // The first crossing of origin + t direction at or beyond t (in/out):
    // u and v the hit's grid coordinates scaled to 0..1, the unit world
    // normal of the hit triangle and the shading normal (blended from the
    // grid points' normals when the figure draws smoothly). False for a grid
    // that cannot be traced.
    bool hitTest(const Qx3DPoint& direction, const Qx3DPoint& origin, double& t, double& u,
                 double& v, Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal) const;

    QxHeightFieldFigure& getFigure() const { return *figure; }

    // The number of block sizes the walk keeps ranges of.
    static constexpr int kBlockLevels = 6;

protected:
    QxRecordHeadSource recordHead() const override;

private:
    QxHeightFieldFigure* figure;
    // Max x, min x, max y, min y, max z, min z.
    float box[6];
    // Three rows of four: world to grid.
    double worldToGrid[12];
    // The blocks of one size: 1 << shift cells a side, columns a row (the
    // last ones cut by the grid's edge), their ranges from offset on in
    // blockRanges.
    struct BlockLevel {
        std::uint32_t shift = 0;
        std::uint32_t columns = 0;
        std::size_t offset = 0;
    };
    // Per block, row-major: the lowest and highest height of its cells'
    // corners; empty when not made.
    std::vector<float> blockRanges;
    BlockLevel blockLevels[kBlockLevels];
};
