#pragma once
// The ray primitive of one rational Bezier patch cut from a NURBS surface
// figure (the rendering used when surfaces are traced directly). Rays meet
// the exact rational patch by Bezier clipping, to a tolerance the scene build
// derives from the pixel size; a hit gives the surface point, the normal from
// the parameter derivatives and the figure's normalised parameters (U, V),
// which the trim curves and the seven texture kinds use.
//
// The control points are kept in single precision (x w, y w, z w, w per
// point, in an arena when the build gives one); every call rebuilds its double
// copy on the stack. The figure's trim region is built by the scene build
// before any ray runs; the primitive only reads it, and a figure without one
// is not trimmed.

#include "render/primitives/QxFigureRayPrimitive.h"

#include "geometry/Qx4DPoint.h"

#include <memory_resource>
#include <span>
#include <vector>

class QxNurbsSurfaceFigure;
class QxTrimRegion;

// One crossing of a ray with a patch, as the hit search reports it.
struct QxNurbsPatchHit {
    double t = 0.0; // in units of the direction as searched
    double u = 0.0; // patch parameters in [0, 1]
    double v = 0.0;
    Qx3DPoint point;
    Qx3DPoint derivativeU;
    Qx3DPoint derivativeV;
    float U = 0.0f; // the figure's normalised parameters
    float V = 0.0f;
};

class QxNurbsPatchRayPrimitive : public QxFigureRayPrimitive {
public:
    // Degrees p and q, the figure (not owned), the world tolerance, whether
    // hits are tested against the trim curves, the patch's rectangle in the
    // figure's normalised parameters and its (p + 1)(q + 1) homogeneous
    // control points (point (i, j) at i + j (p + 1)). The rectangle, the
    // tolerance and the points are narrowed to float. The points live in the
    // arena (the default resource when it is null).
    QxNurbsPatchRayPrimitive(int degreeU, int degreeV, QxNurbsSurfaceFigure& figure,
                             double tolerance, bool trimmed, double uLowest, double uHighest,
                             double vLowest, double vHighest,
                             std::span<const Qx4DPoint> controlPoints,
                             std::pmr::memory_resource* arena = std::pmr::get_default_resource());

    // Nothing to move: answers true.
    bool transform(const Qx3DTMatrix&) override { return true; }
    // The box of the Cartesian control points (encloses the patch).
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool hasMultipleHits() const override { return true; }
    bool intersectLightRay(const QxLightRayQuery& query, QxLightCrossing& crossing) const override;
    bool intersect(const QxRay& ray, QxRayHit& hit) const override;
    QxMaterial* getMaterial() const override;

    // The crossings of the ray origin + t direction in increasing t, those
    // within four tolerances of the origin, trimmed away or in a texture
    // hole left out. `hits` is cleared first.
    void findHits(const Qx3DPoint& origin, const Qx3DPoint& direction,
                  std::vector<QxNurbsPatchHit>& hits) const;

    // True when (U, V) lies outside the trimmed surface: left or right of the
    // region's box, or behind an even number of trim-curve crossings of the
    // half-line towards increasing u.
    static bool isTrimmedAway(const QxTrimRegion& region, double U, double V);

    QxNurbsSurfaceFigure& getFigure() const { return *figure; }
    int getDegreeU() const { return degreeU; }
    int getDegreeV() const { return degreeV; }
    float getTolerance() const { return tolerance; }
    bool isTrimmed() const { return trimmed; }
    float getULow() const { return uLow; }
    float getUWidth() const { return uWidth; }
    float getVLow() const { return vLow; }
    float getVWidth() const { return vWidth; }
    // Control point k as stored (homogeneous, single precision).
    Qx4DPoint getControlPoint(std::size_t k) const;
    std::size_t getControlPointCount() const { return control.size() / 4; }

protected:
    QxRecordHeadSource recordHead() const override;

private:
    std::pmr::vector<float> control; // x w, y w, z w, w per point
    int degreeU;
    int degreeV;
    float uLow;
    float uWidth;
    float vLow;
    float vWidth;
    float tolerance;
    bool trimmed;
    QxNurbsSurfaceFigure* figure;
};
