#pragma once
// A surface with its trim curves, and its tessellation into triangles.
//
// Each trim curve is given in the parameter plane (a planar curve, x = u,
// y = v), in space (a curve lying on the surface), or both. The tessellation
// samples an adaptive parameter grid from the bending of the control net,
// turns the trim curves into loops in the parameter plane, triangulates grid
// and loop points with the loop segments as constraints, removes what lies
// outside the loops by parity (so nested loops alternate between kept and
// removed regions), and evaluates the surface per vertex in parallel.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxVectors.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxMeshTopology2D;

class QxTrimmedNurbsSurface {
public:
    // Which curves a trim curve entry holds.
    enum Kind : std::uint8_t { ParameterCurveOnly = 1, SpaceCurveOnly = 2, BothCurves = 3 };

    explicit QxTrimmedNurbsSurface(const QxNurbsSurface& surface) : surface_(surface) {}
    QxTrimmedNurbsSurface(const QxTrimmedNurbsSurface&) = delete;
    QxTrimmedNurbsSurface& operator=(const QxTrimmedNurbsSurface&) = delete;
    // Deletes every curve it holds.
    virtual ~QxTrimmedNurbsSurface() = default;

    // Each appends one trim curve entry with copies of the given curves.
    void addParameterCurve(const QxBSplineCurve& curve);
    void addSpaceCurve(const QxNurbsCurve& curve);
    void addCurvePair(const QxBSplineCurve& parameterCurve, const QxNurbsCurve& spaceCurve);

    const QxNurbsSurface& getSurface() const noexcept { return surface_; }
    std::size_t getCurveCount() const noexcept { return kinds_.size(); }
    // Null where the entry holds no such curve.
    const QxBSplineCurve* getParameterCurve(std::size_t i) const {
        return parameterCurves_[i].get();
    }
    const QxNurbsCurve* getSpaceCurve(std::size_t i) const { return spaceCurves_[i].get(); }
    std::uint8_t getKind(std::size_t i) const { return kinds_[i]; }

private:
    QxNurbsSurface surface_;
    std::vector<std::unique_ptr<QxBSplineCurve>> parameterCurves_;
    std::vector<std::unique_ptr<QxNurbsCurve>> spaceCurves_;
    std::vector<std::uint8_t> kinds_;
};

// Tessellates the trimmed surface. The vertex lists (positions, unit normals,
// (u, v)) and the three corner lists (triangle k is corners0[k], corners1[k],
// corners2[k]) replace the outputs. The vertex lists may hold vertices that no
// triangle uses. count2 steers the work: the grid lines and trim samples keep
// the turn of their pieces below pi / count2; count1 is only checked to be at
// least 1. A normal that cannot be found even 0.001 away in u or v is zero.
//
// False, with the outputs untouched, when count1 or count2 is 0, the surface
// is empty or its parameter range has zero width. True otherwise, even when
// the triangulation fails (the outputs then hold what it left).
bool tessellateTrimmedNurbsSurface(
    const QxTrimmedNurbsSurface& trimmed, std::vector<Qx3DPoint>& positions,
    std::vector<Qx3DPoint>& normals, std::vector<Qx2DVector>& parameters,
    std::vector<std::int32_t>& corners0, std::vector<std::int32_t>& corners1,
    std::vector<std::int32_t>& corners2, std::uint32_t count1, std::uint32_t count2);

// Keeps the first of every group of points within geometricTolerance (per
// axis) and remaps the segments (indices into points) onto the kept points.
// A segment with an end that does not resolve to exactly one kept point is
// dropped; the others keep their positions in the input as ids.
void mergeCoincidentPoints(const std::vector<Qx2DVector>& points,
                           const std::vector<std::int32_t>& starts,
                           const std::vector<std::int32_t>& ends, std::vector<Qx2DVector>& merged,
                           std::vector<std::int32_t>& mergedStarts,
                           std::vector<std::int32_t>& mergedEnds, std::vector<std::int32_t>& ids);

// Moves every vertex of the planar mesh to (a + c x, b + d y).
void mapPlanarMeshVertices(double a, double b, double c, double d, QxMeshTopology2D& topology);
