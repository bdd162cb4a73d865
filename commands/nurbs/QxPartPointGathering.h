#pragma once
// The scan of the rounding, chamfer and crease-smoothing commands: every
// curve and surface of the document is looked at, a selected separator
// inside a curve or surface direction (or at a closed one's seam) qualifies
// it, and any such figure in a bone blocks the command.

#include <vector>

class CMy3DViewDoc;
class QxNurbsCurveFigure;
class QxNurbsSurfaceFigure;

struct QxPartPointTargets {
    std::vector<QxNurbsCurveFigure*> curves;
    std::vector<QxNurbsSurfaceFigure*> surfaces;
    // A curve of at least the minimum degree, or a surface, in a bone.
    bool bone = false;
};

// Curves of degree >= minimumDegree qualify by a selected part point m with
// 1 <= m <= M - 2, or, closed, by part point M - 1 or 0; surfaces without
// trim curves by the same test in a direction of degree >= minimumDegree.
QxPartPointTargets gatherPartPointTargets(CMy3DViewDoc& document, int minimumDegree);

// The selection bits of one direction (1 = u, 2 = v) of a surface.
std::vector<bool> surfacePartPoints(const QxNurbsSurfaceFigure& figure, int direction);
