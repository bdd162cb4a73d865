#pragma once
// Projection of many points onto a surface: the surface is sampled on a grid
// whose cells go into a box tree, and every point is looked up with the
// tree's nearest search (in parallel over the points).

#include "geometry/Qx3DPoint.h"
#include "geometry/QxAbstractItem.h"

#include <vector>

class QxNurbsCurve;
class QxNurbsSurface;

// Search record of one point: the best squared distance (+infinity at the
// start), the surface point there and its parameters.
struct QxSurfaceQueryRecord {
    double bestSquaredDistance;
    Qx3DPoint bestPoint;
    double bestU;
    double bestV;
    // The boundary-curve fallback depends on the point alone: the first cell
    // that needs it keeps its result here for the others (negative: not yet).
    double fallbackResult = -1.0;
};

// Boundary curves of a surface's control net (rows v = first / last, columns
// u = first / last), the fallback of a cell whose iteration fails. Built once
// per projection call; a curve is empty where its direction is closed.
struct QxSurfaceBoundaryCurves;

// One grid cell of the surface as a box-tree payload. Measuring it projects
// the point onto the surface from the cell's mid parameters by second-order
// steps, falling back to the boundary curves of the control net, and writes
// an improvement into the QxSurfaceQueryRecord passed as context.
class QxSurfacePatchItem : public QxAbstractItem {
public:
    QxSurfacePatchItem(double midU, double midV, const QxNurbsSurface* surface,
                       const QxSurfaceBoundaryCurves* boundary = nullptr)
        : midU_(midU), midV_(midV), surface_(surface), boundary_(boundary) {}

    // The squared distance this item reached; +infinity when nothing was found.
    double squaredDistance(const double& x, const double& y, const double& z,
                           void* context) const override;

private:
    double midU_;
    double midV_;
    const QxNurbsSurface* surface_;
    // Shared by the items of one call; null: the item builds its own.
    const QxSurfaceBoundaryCurves* boundary_;
};

// For every point the (u, v) of the closest surface point. The outputs are
// cleared, then sized to the point count; where found is false, u and v carry
// no meaning. Open directions clamp, closed ones wrap across the seam. An
// empty surface leaves the outputs empty. The surface must not change during
// the call.
void projectPointsOntoSurface(std::vector<double>& u, std::vector<double>& v,
                              std::vector<bool>& found, const std::vector<Qx3DPoint>& points,
                              const QxNurbsSurface& surface);
