/*
 * Builds new figures by moving a source section through a series of step matrices. linearExtrude
 * hands each selected figure to extrudeFigure, which offers sweepFigure one builder per source
 * type: points become polylines, segments and polylines become triangle meshes, and curves become
 * NURBS surfaces. The builders share QxLinearSweep::stepMatrix, which maps the original section
 * straight to a given fraction of the sweep, so steps do not build on each other's rounding.
 */
#include "operations/QxLinearExtrude.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxDegreeElevation.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "geometry/QxOperationMatrices.h"
#include "operations/QxSweepFigures.h"
#include "operations/QxSweepMeshes.h"

namespace {

constexpr double extrudeDegreesToRadians = 0.0174532925199433;
// Smallest knot span the new surfaces keep.
constexpr double extrudeKnotSpan = 0.1;

std::unique_ptr<QxModelFigure> extrudePoint(const QxPointFigure& source,
                                            const QxLinearSweep& sweep) {
    // steps() is at least 1, so the divisions by n below are defined and the path gets at least
    // one segment.
    const int n = sweep.steps();
    QxPointList path;
    Qx3DPoint previous = source.getPoint();
    for (int i = 1; i <= n; ++i) {
        // Moves the source point itself, not the previous one, because the matrix already holds
        // the whole way from the start. With n = 2 the fractions are 0.5 and 1.
        const Qx3DPoint next = transformPoint(sweep.stepMatrix(static_cast<double>(i) / n),
                                              source.getPoint());
        path.addSegment(Qx3DSegment(previous, next), nullptr);
        previous = next;
    }
    auto figure = std::make_unique<QxPolylineFigure>(path, source.getMaterial());
    figure->setRadius(source.getRadius());
    return figure;
}

std::unique_ptr<QxModelFigure> extrudeSegment(const QxLineSegmentFigure& source,
                                              const QxLinearSweep& sweep) {
    const int n = sweep.steps();
    auto mesh = std::make_unique<QxTriangleMesh>();
    const Qx3DPoint a0 = source.getSegment().getStart();
    const Qx3DPoint b0 = source.getSegment().getEnd();
    Qx3DPoint a = a0;
    Qx3DPoint b = b0;
    for (int i = 1; i <= n; ++i) {
        const Qx3DTMatrix m = sweep.stepMatrix(static_cast<double>(i) / n);
        const Qx3DPoint ai = transformPoint(m, a0);
        const Qx3DPoint bi = transformPoint(m, b0);
        // The strip between two steps is the four-sided a, b, bi, ai, cut along the diagonal from
        // b to ai. Both triangles run round it the same way, which keeps their facing consistent.
        addSweepTriangle(*mesh, a, b, ai);
        addSweepTriangle(*mesh, b, bi, ai);
        a = ai;
        b = bi;
    }
    mesh->buildTopology();
    return sweepMeshFigure(std::move(mesh), source.getMaterial());
}

std::unique_ptr<QxModelFigure> extrudePolyline(const QxPolylineFigure& source,
                                               const QxLinearSweep& sweep) {
    const QxPointList* outline = source.getPointList();
    if (outline == nullptr)
        return nullptr;
    const int n = sweep.steps();
    const int count = outline->getSegmentCount();
    std::vector<Qx3DSegment> previous(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j)
        outline->getSegmentGeometry(previous[static_cast<std::size_t>(j)], j);
    // An unmoved copy of the outline. The step matrices apply to this one, while `previous` moves
    // along with the sweep.
    const std::vector<Qx3DSegment> source0 = previous;
    std::vector<Qx3DSegment> current(previous.size());
    auto mesh = std::make_unique<QxTriangleMesh>();
    for (int i = 1; i <= n; ++i) {
        const Qx3DTMatrix m = sweep.stepMatrix(static_cast<double>(i) / n);
        for (std::size_t j = 0; j < source0.size(); ++j) {
            current[j] = Qx3DSegment(transformPoint(m, source0[j].getStart()),
                                     transformPoint(m, source0[j].getEnd()));
            const Qx3DSegment& p = previous[j];
            const Qx3DSegment& c = current[j];
            addSweepTriangle(*mesh, p.getStart(), p.getEnd(), c.getStart());
            addSweepTriangle(*mesh, p.getEnd(), c.getEnd(), c.getStart());
        }
        // Makes this step's section the lower edge of the next strip and reuses the old buffer.
        // After the last step `previous` therefore holds the end section, from which the top cap
        // is built.
        previous.swap(current);
    }
    if (sweep.topCap) {
        QxPointList top;
        for (const Qx3DSegment& s : previous)
            top.addSegment(s, nullptr);
        addSweepCap(*mesh, top, false);
    }
    if (sweep.bottomCap)
        addSweepCap(*mesh, *outline, true);
    // Comes after the walls and both caps, so the topology covers every triangle.
    mesh->buildTopology();
    auto figure = sweepMeshFigure(std::move(mesh), source.getMaterial());
    // The flag is true only for a closed outline with both caps; leaving out any one of these
    // leaves the mesh with an open edge.
    finishSweptMesh(*figure, outline->isClosed() && sweep.topCap && sweep.bottomCap);
    return figure;
}

} // namespace

// The product acts from right to left: move the centre to the origin, turn the vector onto Z,
// scale, shift, twist, then turn and move back. For vector (0, 0, 10), centre at the origin, scale
// 3 and no twist, f = 0.5 gives s = 2 and takes (1, 0, 0) to (2, 0, 5). At f = 0 the factors
// cancel and the section stays where it is.
Qx3DTMatrix QxLinearSweep::stepMatrix(double f) const {
    double ax = 0.0;
    double ay = 0.0;
    directionToRotationAnglesXY(vector, ax, ay);
    Qx3DTMatrix turn;
    makeRotationMatrix(turn, ax, ay, 0.0);
    Qx3DTMatrix unturn;
    makeInverseRotationMatrix(unturn, ax, ay, 0.0);
    Qx3DTMatrix twist;
    makeRotationMatrix(twist, 0.0, 0.0, f * angleDegrees * extrudeDegreesToRadians);
    const double s = (scale - 1.0) * f + 1.0;
    Qx3DTMatrix stretch;
    // Z keeps factor 1, so a section that is not flat across the axis keeps its depth along it.
    makeScaleMatrix(stretch, s, s, 1.0);
    return translationMatrix(centre) * turn * twist *
           translationMatrix(Qx3DPoint(0, 0, f * vector.length())) * stretch * unturn *
           translationMatrix(centre * -1.0);
}

std::unique_ptr<QxNurbsSurfaceFigure> extrudeCurveToSurface(const QxNurbsCurve& curve,
                                                            const QxLinearSweep& sweep,
                                                            QxMaterial* material,
                                                            QxGroupNode* group) {
    const int n = sweep.steps();
    const int count = static_cast<int>(curve.getControlPointCount());
    std::vector<Qx4DPoint> grid;
    grid.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(n + 3));
    // One row of control points per fraction, each row holding the curve's points in order, so
    // point k of row r sits at r * count + k. For n = 2 there are five rows, at 0, 0.25, 0.5, 0.75
    // and 1.
    for (int r = 0; r <= n + 2; ++r) {
        const Qx3DTMatrix m = sweep.stepMatrix(static_cast<double>(r) / (n + 2));
        for (int k = 0; k < count; ++k) {
            Qx4DPoint h;
            curve.getControlPoint(h, static_cast<unsigned>(k));
            Qx3DPoint p(0, 0, 0);
            curve.getControlPoint3D(static_cast<unsigned>(k), p);
            const Qx3DPoint q = transformPoint(m, p);
            // The matrix is applied to the plain 3D point, and the result is multiplied by the
            // weight again because the grid holds weighted coordinates. A moved point (2, 0, 4) of
            // weight 0.5 is stored as (1, 0, 2, 0.5).
            grid.emplace_back(q.x * h.w, q.y * h.w, q.z * h.w, h.w);
        }
    }
    // Three extra knots at each end, with the loop's own 0 and 1, give the fourfold end knots of a
    // clamped cubic. For n = 2 the vector is 0, 0, 0, 0, 0.5, 1, 1, 1, 1: nine knots, matching
    // five rows plus degree 3 plus 1. Changing the row count means changing this too.
    std::vector<double> knotsV = {0.0, 0.0, 0.0};
    for (int j = 0; j <= n; ++j)
        knotsV.push_back(static_cast<double>(j) / n);
    knotsV.insert(knotsV.end(), {1.0, 1.0, 1.0});
    auto figure = std::make_unique<QxNurbsSurfaceFigure>();
    // Along the curve the surface keeps the curve's own knots, degree and closed flag; across it
    // the degree is 3 and the surface is open.
    figure->setShape(new QxNurbsSurface(curve.getKnotVector(), std::move(knotsV), count, n + 3,
                                        std::move(grid), curve.getDegree(), 3, curve.isClosed(),
                                        false, true, extrudeKnotSpan));
    figure->setMaterial(material);
    if (group != nullptr)
        group->addMember(figure.get(), false);
    return figure;
}

std::unique_ptr<QxModelFigure> extrudeFigure(const QxModelFigure& source,
                                             const QxLinearSweep& sweep,
                                             QxMaterial* surfaceMaterial) {
    // The builders hold the sweep by reference and are used only within this call, so they must
    // not be stored beyond it.
    QxSweepBuilders builders;
    builders.point = [&sweep](const QxPointFigure& f) { return extrudePoint(f, sweep); };
    builders.segment = [&sweep](const QxLineSegmentFigure& f) { return extrudeSegment(f, sweep); };
    builders.polyline = [&sweep](const QxPolylineFigure& f) { return extrudePolyline(f, sweep); };
    builders.curve = [&sweep, surfaceMaterial](const QxNurbsCurve& curve, QxGroupNode* group) {
        return extrudeCurveToSurface(curve, sweep, surfaceMaterial, group);
    };
    return sweepFigure(source, builders);
}

int linearExtrude(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                  const QxLinearSweep& sweep) {
    // The callback receives the source as const and returns a new figure, so the selected figures
    // are not changed by the build.
    return addSweptFigures(document, figureIndices, linearExtrudeUndoName,
                           [&sweep](const QxModelFigure& source, QxMaterial* surfaceMaterial) {
                               return extrudeFigure(source, sweep, surfaceMaterial);
                           });
}
