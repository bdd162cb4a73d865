/*
 * Builds a cubic surface through a row of curves and adds it to the document. loftCurves checks
 * the listed figures and passes their curves to buildLoftSurface, which works on copies:
 * loftMakeCompatible gives them matching degrees and knots, so that control point i of one curve
 * corresponds to point i of the next, and each such row is interpolated across the curves. The
 * document is changed only once the surface exists. loftChainOrder can propose an order from
 * centroids; buildLoftSurface itself takes the curves as they come.
 */
#include "operations/QxLoft.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxChainGraph.h"
#include "geometry/QxPointChaining.h"
#include "nurbs/QxCompatibleKnots.h"
#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxKnotInsertion.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace {

constexpr double loftMinimumSpan = 0.1;
// Neighbouring curves whose mean control-point distance is below this count as coincident.
constexpr double loftZeroLength = 5e-5;

Qx3DPoint loftCartesian(const Qx4DPoint& p) {
    // A weight near zero cannot be divided by, so the raw coordinates are returned. Otherwise (2,
    // 4, 6) with weight 2 gives (1, 2, 3).
    return std::abs(p.w) < 1e-300 ? Qx3DPoint(p.x, p.y, p.z)
                                  : Qx3DPoint(p.x / p.w, p.y / p.w, p.z / p.w);
}

// One degree and one knot vector for all copies; false when that fails.
bool loftMakeCompatible(std::vector<QxNurbsCurve>& copies) {
    const bool allClosed = std::all_of(copies.begin(), copies.end(),
                                       [](const QxNurbsCurve& c) { return c.isClosed(); });
    // Closed curves keep their form only when all are closed; in a mixed set they are clamped to
    // match the open ones.
    if (!allClosed)
        for (QxNurbsCurve& copy : copies)
            if (copy.isClosed() && !clampCurve(copy))
                return false;
    int degree = 0;
    for (const QxNurbsCurve& copy : copies)
        degree = std::max(degree, copy.getDegree());
    // Elevation keeps a curve's shape: with degrees 2 and 3, the first is raised by 1. It changes
    // the knots too, so it must come before they are collected.
    for (QxNurbsCurve& copy : copies)
        if (copy.getDegree() < degree && !elevateCurveDegree(copy, degree - copy.getDegree()))
            return false;
    std::vector<std::vector<double>> knotVectors;
    knotVectors.reserve(copies.size());
    for (const QxNurbsCurve& copy : copies)
        knotVectors.push_back(copy.getKnotVector());
    std::vector<std::vector<double>> missing;
    if (!unifyManyKnotVectors(missing, knotVectors, degree) || missing.size() != copies.size())
        return false;
    // Each entry of missing[k] is one insertion into copy k, which adds a control point but keeps
    // the shape.
    for (std::size_t k = 0; k < copies.size(); ++k)
        for (const double u : missing[k])
            if (!insertKnot(copies[k], u, 1))
                return false;
    // Every copy must now match the first one's counts.
    const QxNurbsCurve& first = copies.front();
    // buildLoftSurface reads all copies with one index bounded by the first copy's count, so a
    // shorter copy would be read past its end.
    return std::all_of(copies.begin(), copies.end(), [&first](const QxNurbsCurve& c) {
        return !c.isEmpty() && c.getControlPointCount() == first.getControlPointCount() &&
               c.getKnotCount() == first.getKnotCount();
    });
}

} // namespace

Qx3DPoint loftCentroid(const QxNurbsCurve& curve) {
    Qx3DPoint sum(0, 0, 0);
    const std::vector<Qx4DPoint>& points = curve.getControlPoints();
    // Avoids a division by zero; a curve without points gives the origin.
    if (points.empty())
        return sum;
    for (const Qx4DPoint& p : points)
        sum = sum + loftCartesian(p);
    return sum * (1.0 / static_cast<double>(points.size()));
}

std::vector<int> loftChainOrder(const std::vector<Qx3DPoint>& centroids, bool closed) {
    std::vector<int> order(centroids.size());
    std::iota(order.begin(), order.end(), 0);
    if (centroids.size() < 3)
        return order;
    QxChainGraph graph;
    double radius = -1.0;
    chainPoints(graph, centroids, radius);
    std::vector<std::vector<int>> chains;
    std::vector<bool> closedFlags;
    extractChains(graph, chains, closedFlags);
    // Several chains, or one that leaves out a centroid, give no full order, so the input order
    // stands.
    if (chains.size() != 1 || chains.front().size() != centroids.size())
        return order;
    const std::vector<int>& chain = chains.front();
    // A closed loft is a loop, so any member of the chain can come first.
    if (closed)
        return chain;
    // Open: start after the largest gap (the first one wins ties), the gap
    // from the last member back to the first included.
    const std::size_t n = chain.size();
    std::size_t widest = 0;
    double widestGap = -1.0;
    for (std::size_t j = 0; j < n; ++j) {
        const Qx3DPoint d = centroids[static_cast<std::size_t>(chain[(j + 1) % n])] -
                            centroids[static_cast<std::size_t>(chain[j])];
        const double gap = Qx3DPoint::dot(d, d);
        if (gap > widestGap) {
            widestGap = gap;
            widest = j;
        }
    }
    // With centroids at x = 0, 1, 2 and the chain 1, 2, 0, the squared gaps are 1, 4, 1. The
    // widest follows position 1, so the order starts at position 2 and becomes 0, 1, 2.
    for (std::size_t k = 0; k < n; ++k)
        order[k] = chain[(widest + 1 + k) % n];
    return order;
}

bool buildLoftSurface(const std::vector<const QxNurbsCurve*>& curves, bool closed,
                      QxNurbsSurface& surface) {
    const std::size_t n = curves.size();
    // The closed knot vector below reads d[1] to d[3], so a closed loft needs at least three
    // curves.
    if (n < 2 || (closed && n < 3))
        return false;
    std::vector<QxNurbsCurve> copies;
    copies.reserve(n);
    for (const QxNurbsCurve* curve : curves) {
        if (curve == nullptr || curve->isEmpty())
            return false;
        copies.push_back(*curve);
    }
    // Read before loftMakeCompatible can clamp copies; it later tells the surface whether it
    // closes along the curves.
    const bool allClosed = std::all_of(copies.begin(), copies.end(),
                                       [](const QxNurbsCurve& c) { return c.isClosed(); });
    if (!loftMakeCompatible(copies))
        return false;
    const std::size_t nu = copies.front().getControlPointCount();

    // Spacing of neighbouring curves: the mean control-point distance.
    const std::size_t gaps = closed ? n : n - 1;
    // Running sums of the spacings: gaps of 2 and 3 give 0, 2, 5. A closed loft adds the gap back
    // to the first curve, so a return gap of 4 appends 9.
    std::vector<double> parameters{0.0};
    for (std::size_t k = 1; k <= gaps; ++k) {
        const QxNurbsCurve& a = copies[k - 1];
        const QxNurbsCurve& b = copies[k % n];
        double sum = 0.0;
        for (std::size_t i = 0; i < nu; ++i)
            sum += (loftCartesian(b.getControlPoints()[i]) - loftCartesian(a.getControlPoints()[i]))
                       .length();
        const double spacing = sum / static_cast<double>(nu);
        // Rejecting such gaps also keeps the parameters strictly increasing for the interpolation.
        if (spacing < loftZeroLength)
            return false;
        parameters.push_back(parameters.back() + spacing);
    }
    // A single gap has no other to be weighed against, so its length is replaced by the range 0 to
    // 1.
    if (n == 2 && !closed)
        parameters = {0.0, 1.0};

    // An open cubic through n points has n + 2 control points; a closed one needs n because its
    // ends wrap round.
    const std::size_t nv = closed ? n : n + 2;
    std::vector<Qx4DPoint> grid(nu * nv);
    std::vector<Qx4DPoint> across(n);
    std::vector<Qx4DPoint> controlPoints;
    for (std::size_t i = 0; i < nu; ++i) {
        // The points keep their weights undivided here, so the weights are interpolated along with
        // the coordinates.
        for (std::size_t k = 0; k < n; ++k)
            across[k] = copies[k].getControlPoints()[i];
        controlPoints.clear();
        if (!interpolateWithParameters(controlPoints, parameters, across, closed) ||
            controlPoints.size() != nv)
            return false;
        // Points along one curve direction lie side by side: with nu = 4, i = 1 and j = 2 go to
        // index 9.
        for (std::size_t j = 0; j < nv; ++j)
            grid[j * nu + i] = controlPoints[j];
    }

    std::vector<double> knotsAcross;
    if (closed) {
        std::vector<double> d(n + 1, 0.0); // d[k] = t_k - t_(k-1), k = 1 ... n
        for (std::size_t k = 1; k <= n; ++k)
            d[k] = parameters[k] - parameters[k - 1];
        const double t0 = parameters.front();
        // The spans are continued periodically past both ends. For parameters 0, 2, 5, 9 the spans
        // are 2, 3, 4 and the knots -7, -4, 0, 2, 5, 9, 11, 14, 18, 20. The index (3 % n) + 1
        // wraps to d[1] when n is 3.
        knotsAcross = {t0 - d[n] - d[n - 1], t0 - d[n]};
        knotsAcross.insert(knotsAcross.end(), parameters.begin(), parameters.end());
        for (const std::size_t k : {std::size_t{1}, std::size_t{2}, std::size_t{3}, (3 % n) + 1})
            knotsAcross.push_back(knotsAcross.back() + d[k]);
    } else {
        // Each end value stands four times, as a clamped cubic needs. Two curves give 0, 0, 0, 0,
        // 1, 1, 1, 1 for their four control points.
        knotsAcross = {0.0, 0.0, 0.0};
        knotsAcross.insert(knotsAcross.end(), parameters.begin(), parameters.end());
        knotsAcross.insert(knotsAcross.end(), 3, parameters.back());
    }

    QxNurbsSurface built(copies.front().getKnotVector(), std::move(knotsAcross),
                         static_cast<int>(nu), static_cast<int>(nv), std::move(grid),
                         copies.front().getDegree(), 3, allClosed, closed, true, loftMinimumSpan);
    // Checked before the move, so the caller's surface stays unchanged on failure.
    if (built.isEmpty())
        return false;
    surface = std::move(built);
    return true;
}

bool loftCurves(CMy3DViewDoc& document, const std::vector<int>& curveIndices, bool closed) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    std::vector<QxModelFigure*> figures;
    std::vector<const QxNurbsCurve*> curves;
    for (const int index : curveIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            return false;
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        if (figure == nullptr || figure->getType() != kFigureNurbsCurve)
            return false;
        figures.push_back(figure);
        curves.push_back(static_cast<QxNurbsCurveFigure*>(figure)->getCurve());
    }
    auto surface = std::make_unique<QxNurbsSurface>();
    if (!buildLoftSurface(curves, closed, *surface))
        return false;

    // front() is valid here because a surface is built only from two or more curves.
    QxMaterial* material = figures.front()->getMaterial();
    QxGroupNode* group = figures.front()->getGroup();
    for (const QxModelFigure* figure : figures) {
        // Once cleared, the group stays null, since later figures can only clear it again.
        if (figure->getGroup() != group)
            group = nullptr;
        // Compared with the first figure's material, not with the local one, which may already be
        // the fallback.
        if (figure->getMaterial() != figures.front()->getMaterial())
            material = document.getMaterialList().empty() ? nullptr
                                                          : document.getMaterialList().front();
    }

    {
        // The lock covers the figure and its undo record together and ends with this block, before
        // the document is marked as changed.
        QxDrawingLock lock(document.viewManager());
        auto figure = std::make_unique<QxNurbsSurfaceFigure>();
        figure->setShape(surface.release());
        figure->setMaterial(material);
        if (group != nullptr)
            group->addMember(figure.get(), false);
        document.addFigure(figure.release());
        auto record = std::make_unique<QxFigureListUndoRecord>(&document);
        record->name = loftUndoName;
        // The record names the last figure in the list, so the figure has to be added first.
        record->recordAddedFigure(static_cast<int>(document.getFigureList().size()) - 1);
        document.addUndoRecord(record.release());
    }
    document.setModified();
    document.setSceneChanged();
    return true;
}
