#pragma once
// The ray primitive of one micro-triangle of a Loop-surface patch. It holds
// only its patch and its number and reads its corners and corner normals
// from the patch at every call; a hit is shaded with the normal interpolated
// from the corner normals, and the control triangle's material, textures and
// functional materials apply at the hit's place in the control triangle.
//
// Micro-triangle k lies in band a = floor(sqrt(k)) (between grid rows a and
// a + 1), b = k - a^2, c = b / 2: even b is the up triangle (a, c),
// (a+1, c), (a+1, c+1), odd b the down triangle (a, c), (a+1, c+1), (a, c+1),
// each oriented like the control triangle. isTriangle is false: the scene
// files the primitive by its box.

#include "render/primitives/QxFigureRayPrimitive.h"
#include "render/primitives/QxPrimitiveAllocation.h"

#include <memory_resource>
#include <vector>

struct QxElementTextures;
struct QxLoopSurfacePatch;

class QxLoopSurfaceRayPrimitive : public QxFigureRayPrimitive {
public:
    // The patch is not owned and must outlive the primitive.
    QxLoopSurfaceRayPrimitive(const QxLoopSurfacePatch& patch, int microIndex)
        : patch(&patch), microIndex(microIndex) {}

    // One corner of the micro-triangle: its point, its normal and its
    // weights of control corners 0, 1, 2.
    struct Corner {
        Qx3DPoint position;
        Qx3DPoint normal;
        float weights[3] = {0.0f, 0.0f, 0.0f};
    };
    void getCorners(Corner corners[3]) const;

    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return false; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    // The control triangle's own material when the figure sets one, else the
    // figure's.
    QxMaterial* getMaterial() const override;
    bool isTriangle() const override { return false; }
    // The corners and the plane (P2 - P1) x (P0 - P2), d = -(n . P0).
    bool getPlane(double vertices[9], double plane[4]) const override;

    // The geometric test of every micro-triangle (corners in getCorners
    // order, no holes): t, the corners' weights and the unit normal.
    static bool hitsCorners(const Qx3DPoint points[3], const Qx3DPoint& origin,
                            const Qx3DPoint& direction, double& t, double w[3], Qx3DPoint& normal);
    static bool hitsCorners(const Qx3DPoint points[3], const Qx3DPoint& origin,
                            const Qx3DPoint& direction, double& t) {
        double w[3];
        Qx3DPoint normal;
        return hitsCorners(points, origin, direction, t, w, normal);
    }

    const QxLoopSurfacePatch& getPatch() const { return *patch; }
    int getMicroIndex() const { return microIndex; }

    // The control triangle's texture entries at the corners and at the hit's
    // control weights c (c may be null: corners only).
    void getTextures(const Corner corners[3], const double* c, QxElementTextures& textures) const;
    // The view-ray texture stage: sample and shading normal at control
    // weights c of the hit.
    void applyTextures(const Corner corners[3], const double c[3], Qx3DPoint& shadingNormal,
                       QxSurfaceSample& sample) const;
    // The shadow-ray texture stage: filter colour, opacity and normal.
    void applyShadowTextures(const Corner corners[3], const double c[3], float filter[3],
                             double& opacity, Qx3DPoint& shadingNormal) const;

protected:
    QxRecordHeadSource recordHead() const override;

private:
    // The hit on the micro-triangle with the cut-out test: t, the hit
    // weights of the corners, the unit geometric normal and the control
    // weights c.
    bool hitMicroTriangle(const Corner corners[3], const Qx3DPoint& origin,
                          const Qx3DPoint& direction, double& t, double w[3], Qx3DPoint& normal,
                          double c[3]) const;

    const QxLoopSurfacePatch* patch;
    int microIndex;
};

// Appends the (N - 1)^2 primitives of the patch, k = 0, 1, ... (band by band),
// made in the arena when one is given.
void makeLoopSurfacePrimitives(std::vector<QxRayPrimitivePtr>& out, const QxLoopSurfacePatch& patch,
                               std::pmr::memory_resource* arena = nullptr);
