#pragma once
// The ray primitive of one occupied cell of the document's metaball field.
// A hit is the field's iso-surface inside the cell; where several metaball
// figures contribute, their materials are blended by their weights: colours,
// normals, light filtering and shading are weighted means, each figure's
// functional materials acting on its own share.

#include "render/primitives/QxPrimitiveAllocation.h"
#include "render/primitives/QxRecycledHitContext.h"

#include <vector>

class QxMetaCell;
class QxMetaSurface;
class QxModelFigure;
struct QxMetaCellHitLists;

// The contributing figures of a hit and their weights, handed from intersect
// to shade. The lists are copies kept by the thread: a context dropped leaves
// them, with their capacity, for the thread's next hit.
class QxMetaCellHitContext final : public QxRecycledHitContext<QxMetaCellHitContext> {
public:
    QxMetaCellHitContext(const std::vector<QxModelFigure*>& hitFigures,
                         const std::vector<double>& hitWeights);
    ~QxMetaCellHitContext() override;
    QxMetaCellHitContext(const QxMetaCellHitContext&) = delete;
    QxMetaCellHitContext& operator=(const QxMetaCellHitContext&) = delete;

private:
    QxMetaCellHitLists* lists;

public:
    std::vector<QxModelFigure*>& figures;
    std::vector<double>& weights;
};

// The cell's box grown by 0.15 of the cell size on every side (maximum
// corner first).
void getMetaCellBounds(const QxMetaSurface& field, const QxMetaCell& cell, double box[6]);

class QxMetaCellRayPrimitive : public QxRayPrimitive {
public:
    // Neither the field nor the cell is owned; both live through the render.
    QxMetaCellRayPrimitive(const QxMetaSurface& field, const QxMetaCell& cell)
        : field(&field), cell(&cell) {}

    // Nothing changes.
    bool transform(const Qx3DTMatrix&) override { return true; }
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return false; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    void shade(double color[3], const Qx3DPoint& point, const Qx3DPoint& shadingNormal,
               const QxShadeLights& lights, const Qx3DPoint& rayOrigin,
               const Qx3DPoint& rayDirection, const QxSurfaceSample& sample,
               const float ambientLight[3], const QxHitContext* context) const override;
    QxMaterial* getMaterial() const override { return noSingleMaterial(); }
    bool castsShadow() const override { return true; }
    bool hasVolumeEffect() const override { return false; }
    bool hasVolumeShadow() const override { return false; }

    const QxMetaCell& getCell() const { return *cell; }

private:
    const QxMetaSurface* field;
    const QxMetaCell* cell;
};

// Appends one primitive per cell of the field, in the field's cell order.
void appendMetaCellPrimitives(const QxMetaSurface& field, std::pmr::memory_resource* arena,
                              std::vector<QxRayPrimitivePtr>& out);
