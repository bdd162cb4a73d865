#pragma once
// What the sweeps that make new figures from curves share: the choice of
// builder by the source figure's type (an arc is swept as its NURBS curve),
// and the run over the chosen figures that adds every built figure as one
// undo entry.

#include <functional>
#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxGroupNode;
class QxLineSegmentFigure;
class QxMaterial;
class QxModelFigure;
class QxNurbsCurve;
class QxNurbsSurfaceFigure;
class QxPointFigure;
class QxPolylineFigure;

// One sweep's builders, one for each kind of source it takes.
struct QxSweepBuilders {
    std::function<std::unique_ptr<QxModelFigure>(const QxPointFigure&)> point;
    std::function<std::unique_ptr<QxModelFigure>(const QxLineSegmentFigure&)> segment;
    std::function<std::unique_ptr<QxModelFigure>(const QxPolylineFigure&)> polyline;
    // A curve (or an arc's curve) to a surface in the source's group.
    std::function<std::unique_ptr<QxNurbsSurfaceFigure>(const QxNurbsCurve&, QxGroupNode* group)>
        curve;
};

// The figure built from `source`, in its group; null for a source of
// another type or without a shape.
std::unique_ptr<QxModelFigure> sweepFigure(const QxModelFigure& source,
                                           const QxSweepBuilders& builders);

// Builds from every figure of the list that exists (sweepOne gets the figure
// and the document's first material, for surfaces) and adds the results as
// one entry named `undoName`, under the drawing lock. The number added.
int addSweptFigures(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                    const char16_t* undoName,
                    const std::function<std::unique_ptr<QxModelFigure>(const QxModelFigure&,
                                                                       QxMaterial*)>& sweepOne);
