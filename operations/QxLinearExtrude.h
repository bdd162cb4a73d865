#pragma once
// The linear extrusion's build ("直線押し出し"): points, line segments,
// polylines, curves and arcs swept along a straight vector into polylines,
// ribbons and walls of triangles (with caps) and NURBS surfaces. The section
// is scaled across the extrusion axis and turned about it step by step; the
// axis is the line through the centre of the selection's box along the
// vector. The selected figures stay as they are.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxNurbsCurve;
class QxNurbsSurfaceFigure;

inline constexpr char16_t linearExtrudeUndoName[] = u"直線押し出し";

// The values of one extrusion, world coordinates.
struct QxLinearSweep {
    Qx3DPoint vector{0, 0, 0};
    // A point on the axis about which the section turns and scales.
    Qx3DPoint centre{0, 0, 0};
    // Number of equal steps; below 1 counts as 1.
    int divisions = 1;
    // Scale of the section at the end (1 = unchanged), across the axis only.
    double scale = 1.0;
    // Turn of the section at the end, degrees about the vector.
    double angleDegrees = 0.0;
    bool topCap = true;
    bool bottomCap = true;

    int steps() const { return divisions < 1 ? 1 : divisions; }
    // The placement of the section at fraction f (0 … 1) of the sweep:
    // T(c)·R·Rz(f·angle)·T(0, 0, f·|v|)·S(s(f), s(f), 1)·R⁻¹·T(−c), R the turn
    // carrying +Z onto the vector and s(f) = (scale − 1)·f + 1.
    Qx3DTMatrix stepMatrix(double f) const;
};

// The figure swept from one source figure, not yet in the document; null for
// kinds that do not extrude. Points, segments and polylines keep the
// source's material, surfaces take `surfaceMaterial`. A result joins the
// source's group.
std::unique_ptr<QxModelFigure> extrudeFigure(const QxModelFigure& source, const QxLinearSweep& sweep,
                                             QxMaterial* surfaceMaterial);

// The surface a curve sweeps: the curve's control points moved by the step
// matrix in n + 3 rows at t = r / (n + 2), a clamped cubic across with n
// spans. Joins `group` when given.
std::unique_ptr<QxNurbsSurfaceFigure> extrudeCurveToSurface(const QxNurbsCurve& curve,
                                                            const QxLinearSweep& sweep,
                                                            QxMaterial* material,
                                                            QxGroupNode* group);

// Builds from every listed figure, appends the results to the document under
// the drawing lock and pushes one record "直線押し出し" (also when nothing was
// built); the number of figures added.
int linearExtrude(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                  const QxLinearSweep& sweep);
