#pragma once
// The revolve's build ("回転押し出し"): points, line segments, polylines,
// curves and arcs turned about an axis into paths, bands and surfaces of
// triangles (with end faces) and NURBS surfaces of revolution. While it
// turns, the section may move along and away from the axis, scale about its
// own centre and turn about its direction of travel. The selected figures
// stay as they are.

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

inline constexpr char16_t revolveUndoName[] = u"回転押し出し";

// The values of one revolve, world coordinates, angles in degrees.
struct QxRevolveSweep {
    Qx3DPoint axisPoint{0, 0, 0};
    Qx3DPoint axisDirection{0, 0, 1};
    double angleDegrees = 360.0;
    // Number of equal steps of the stepped kinds; below 1 counts as 1.
    int divisions = 12;
    double scale = 1.0;
    double radialMove = 0.0;
    double axialMove = 0.0;
    double twistDegrees = 0.0;
    bool endFaces = false;

    int steps() const { return divisions < 1 ? 1 : divisions; }
    // The turn whose +X runs along the axis and whose +Y points from the
    // axis to `centre` (+Z the direction of travel); without roll when the
    // centre lies on the axis.
    Qx3DTMatrix frame(const Qx3DPoint& centre) const;
    // The placement of a section with centre `centre` at step i of n.
    Qx3DTMatrix stepMatrix(const Qx3DPoint& centre, int i) const;
    // Whether the polyline end faces are built: a partial turn, a scale or
    // a move (the twist does not count).
    bool wantsEndFaces() const;
};

// The figure revolved from one source figure, not yet in the document; null
// for kinds that do not revolve. Surfaces take `surfaceMaterial`, the others
// the source's; a result joins the source's group.
std::unique_ptr<QxModelFigure> revolveFigure(const QxModelFigure& source,
                                             const QxRevolveSweep& sweep,
                                             QxMaterial* surfaceMaterial);

// The exact surface of revolution of a curve: its control points turned by
// rational quadratic arcs of at most 90 degrees (more when the divisions ask
// for more), raised to cubic, with the moves, scale and twist column by
// column. Joins `group` when given.
std::unique_ptr<QxNurbsSurfaceFigure> revolveCurveToSurface(const QxNurbsCurve& curve,
                                                            const QxRevolveSweep& sweep,
                                                            QxMaterial* material,
                                                            QxGroupNode* group);

// Builds from every listed figure, appends the results under the drawing
// lock and pushes one record "回転押し出し" (also when nothing was built);
// the number of figures added.
int revolveFigures(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                   const QxRevolveSweep& sweep);
