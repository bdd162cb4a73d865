/*
 * Turns model figures into the line segments and occluding triangles of a hidden-line run.
 * addHiddenLineFigure picks a branch by figure type; triangle meshes and trimmed surfaces share
 * one edge-and-face routine, while untrimmed surfaces are walked patch by patch over their drawing
 * grid. An edge between two triangles is a silhouette when the view direction meets their normals
 * on different sides of a threshold. The run needs its camera set up first, because those tests
 * ask it for view directions.
 */
#include "view/QxHiddenLineFigures.h"

#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "view/QxHiddenLineRun.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

namespace H = QxHiddenLine;

// Unit length makes the dot product of two normals the cosine of the angle between them, which the
// crease test relies on.
Qx3DPoint hiddenLineUnitNormal(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    return Qx3DTriangle(a, b, c).getNormal().normalized();
}

// The silhouette test of the edge a–b between faces of normals n1 and n2.
bool hiddenLineEdgeIsSilhouette(const QxHiddenLineRun& run, const Qx3DPoint& a,
                                const Qx3DPoint& b, const Qx3DPoint& n1, const Qx3DPoint& n2,
                                double threshold) {
    const Qx3DPoint v = run.viewDirectionAt((a + b) * 0.5);
    return isHiddenLineSilhouette(Qx3DPoint::dot(v, n1), Qx3DPoint::dot(v, n2), threshold);
}

// Lines and occluders of a mesh whose topology is built: `creases` adds the
// edges sharper than the smoothing angle (threshold on n1 · n2), `smooth`
// false adds every edge.
template <typename Mesh>
void hiddenLineMeshEdgesAndFaces(const Mesh& mesh, bool smooth, bool creases, double creaseLimit,
                                 double silhouette, int figureIndex, QxHiddenLineRun& run) {
    const auto faceNormal = [](const auto* face) {
        return hiddenLineUnitNormal(*Mesh::getFaceCorner(face, 0), *Mesh::getFaceCorner(face, 1),
                                    *Mesh::getFaceCorner(face, 2));
    };
    for (const auto& edge : mesh.getEdges()) {
        if (edge->vertexA == nullptr || edge->vertexB == nullptr)
            continue;
        const Qx3DPoint a(edge->vertexA->x, edge->vertexA->y, edge->vertexA->z);
        const Qx3DPoint b(edge->vertexB->x, edge->vertexB->y, edge->vertexB->z);
        // An edge with a single face is a border and is added untested. With smooth false, edges
        // between two faces skip the tests as well.
        if (edge->faceA != nullptr && edge->faceB != nullptr && smooth) {
            const Qx3DPoint n1 = faceNormal(edge->faceA);
            const Qx3DPoint n2 = faceNormal(edge->faceB);
            const bool add = hiddenLineEdgeIsSilhouette(run, a, b, n1, n2, silhouette) ||
                             (creases && Qx3DPoint::dot(n1, n2) < creaseLimit);
            if (!add)
                continue;
        }
        run.addHiddenLineSegment(Qx3DSegment(a, b));
    }
    for (const auto& face : mesh.getFaces()) {
        run.addOccluder(Qx3DTriangle(*Mesh::getFaceCorner(face.get(), 0),
                                     *Mesh::getFaceCorner(face.get(), 1),
                                     *Mesh::getFaceCorner(face.get(), 2)),
                        figureIndex);
    }
}

void addHiddenLineTrimmedSurface(const QxNurbsSurfaceFigure& figure, int figureIndex,
                                 QxHiddenLineRun& run) {
    // The tessellation comes as loose triangles; a mesh is built from them because the silhouette
    // test needs the two faces that share an edge.
    QxTriangleMesh mesh;
    const int count = figure.getTriangleCount();
    for (int k = 0; k < count; ++k) {
        Qx3DPoint corners[3];
        Qx3DPoint normals[3];
        if (figure.getTriangle(k, corners, normals))
            mesh.addTriangle(Qx3DTriangle(corners[0], corners[1], corners[2]), H::tolerance);
    }
    mesh.buildTopology();
    // With creases false only borders and silhouettes are added, so inner edges of the
    // tessellation stay out and the 0.0 limit has no effect.
    hiddenLineMeshEdgesAndFaces(mesh, true, false, 0.0, H::surfaceSilhouette, figureIndex, run);
}

Qx3DPoint hiddenLineGridPoint(const std::vector<float>& grid, int side, int a, int b) {
    // Points lie row by row, three floats each: with side 3, point (1, 2) starts at 3 * (1 * 3 +
    // 2) = 15.
    const std::size_t at = 3 * (static_cast<std::size_t>(a) * static_cast<std::size_t>(side) +
                                static_cast<std::size_t>(b));
    return {grid[at], grid[at + 1], grid[at + 2]};
}

} // namespace

bool isHiddenLineSilhouette(double d1, double d2, double threshold) {
    // At threshold -0.001, products 0.3 and -0.2 make a silhouette; 0.3 and 0 do not, as a face
    // seen exactly edge-on counts with the positive side.
    return (d1 < threshold && threshold < d2) || (d2 < threshold && threshold < d1);
}

void addHiddenLineFigure(const QxModelFigure& figure, int figureIndex, QxHiddenLineRun& run) {
    // The casts check that the object matches its type code; a mismatch or a null shape adds
    // nothing.
    switch (figure.getType()) {
    case kFigureLineSegment:
        if (const auto* segment = dynamic_cast<const Qx3DSegment*>(figure.getShape()))
            run.addHiddenLineSegment(*segment);
        break;
    case kFigureTriangle:
        if (const auto* t = dynamic_cast<const Qx3DTriangle*>(figure.getShape())) {
            run.addHiddenLineSegment(Qx3DSegment(t->getVertex0(), t->getVertex1()));
            run.addHiddenLineSegment(Qx3DSegment(t->getVertex1(), t->getVertex2()));
            run.addHiddenLineSegment(Qx3DSegment(t->getVertex2(), t->getVertex0()));
            run.addOccluder(*t, figureIndex);
        }
        break;
    case kFigureTriangleMesh:
        if (const auto* mesh = dynamic_cast<const QxTriangleMeshFigure*>(&figure))
            addHiddenLineTriangleMesh(*mesh, figureIndex, run);
        break;
    case kFigurePolyline:
        if (const auto* polyline = dynamic_cast<const QxPolylineFigure*>(&figure)) {
            if (const QxPointList* points = polyline->getPointList()) {
                const int n = points->getSegmentCount();
                for (int i = 0; i < n; ++i)
                    run.addHiddenLineSegment(points->getSegment(i).segment);
            }
        }
        break;
    case kFigureNurbsCurve:
        if (const auto* curve = dynamic_cast<const QxNurbsCurveFigure*>(&figure))
            addHiddenLineCurve(*curve, run);
        break;
    case kFigureNurbsSurface:
        if (const auto* surface = dynamic_cast<const QxNurbsSurfaceFigure*>(&figure))
            addHiddenLineSurface(*surface, figureIndex, run);
        break;
    default:
        break;
    }
}

void addHiddenLineTriangleMesh(const QxTriangleMeshFigure& figure, int figureIndex,
                               QxHiddenLineRun& run) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return;
    const double angle = static_cast<double>(figure.smoothingAngle);
    // The angle is in degrees: 60 gives a limit of 0.5 plus the tolerance, so normals 90 degrees
    // apart, with product 0, make a crease. The added tolerance lets faces meeting at exactly the
    // smoothing angle count too.
    const double creaseLimit = std::cos(angle * std::numbers::pi / 180.0) + H::tolerance;
    hiddenLineMeshEdgesAndFaces(*mesh, figure.smoothShading, true, creaseLimit,
                                H::meshSilhouette, figureIndex, run);
}

void addHiddenLineCurve(const QxNurbsCurveFigure& figure, QxHiddenLineRun& run) {
    const QxNurbsCurve* curve = figure.getCurve();
    if (curve == nullptr)
        return;
    const std::vector<double>& knots = curve->getKnotVector();
    const int p = curve->getDegree();
    // A cubic with 7 control points has 11 knots, so 11 - 6 - 1 = 4 spans; p knots at each end
    // bound no span of the domain.
    const int spans = static_cast<int>(knots.size()) - 2 * p - 1;
    const int k = std::max(figure.drawPrecision, 1);
    const std::vector<float>& points = figure.drawPoints;
    const auto point = [&points](int i) {
        const std::size_t at = 3 * static_cast<std::size_t>(i);
        return Qx3DPoint(points[at], points[at + 1], points[at + 2]);
    };
    const int pointCount = static_cast<int>(points.size() / 3);
    for (int f = 0; f < spans; ++f) {
        const auto low = static_cast<std::size_t>(p + f);
        // Repeated knots give an empty span. f still advances past it, so the drawing points must
        // hold k steps for empty spans too.
        if (knots[low + 1] - knots[low] < H::tolerance)
            continue;
        // Span f uses points f * k to (f + 1) * k and shares the last with the next span. With k =
        // 4 and 9 points, spans 0 and 1 are drawn, while span 2 would need point 12.
        if ((f + 1) * k >= pointCount)
            break;
        for (int piece = 0; piece < k; ++piece)
            run.addHiddenLineSegment(Qx3DSegment(point(f * k + piece), point(f * k + piece + 1)));
    }
}

void addHiddenLineSurface(const QxNurbsSurfaceFigure& figure, int figureIndex,
                          QxHiddenLineRun& run) {
    const QxNurbsSurface* surface = figure.getSurface();
    if (surface == nullptr || surface->isEmpty())
        return;
    if (figure.isTrimmed()) {
        addHiddenLineTrimmedSurface(figure, figureIndex, run);
        return;
    }
    const std::vector<double>& knotsU = surface->getKnotVector(1);
    const std::vector<double>& knotsV = surface->getKnotVector(2);
    const int pu = surface->getDegree(1);
    const int pv = surface->getDegree(2);
    const int patchesU = static_cast<int>(knotsU.size()) - 2 * pu - 1;
    const int patchesV = static_cast<int>(knotsV.size()) - 2 * pv - 1;
    const bool closedU = surface->isClosed(1);
    const bool closedV = surface->isClosed(2);
    const int d = std::max(figure.drawPrecision, 1);
    const int side = d + 1;
    std::vector<float> grid(3 * static_cast<std::size_t>(side * side));
    std::vector<float> gridNormals(grid.size());
    // n0 and n1 of every cell, cell (a, b) at a * d + b.
    std::vector<Qx3DPoint> n0(static_cast<std::size_t>(d * d));
    std::vector<Qx3DPoint> n1(n0.size());
    const Qx3DPoint zero;
    const auto add = [&run](const Qx3DPoint& p, const Qx3DPoint& q) {
        run.addHiddenLineSegment(Qx3DSegment(p, q));
    };
    // A zero normal stands for a collapsed triangle, as where a grid side shrinks to a point. Its
    // product 0 would count with the positive side and could draw a false silhouette, so it rules
    // the edge out.
    const auto silhouette = [&run, &zero](const Qx3DPoint& p, const Qx3DPoint& q,
                                          const Qx3DPoint& m1, const Qx3DPoint& m2) {
        return !(m1 == zero) && !(m2 == zero) &&
               hiddenLineEdgeIsSilhouette(run, p, q, m1, m2, H::surfaceSilhouette);
    };
    for (int i = 0; i < patchesU; ++i) {
        for (int j = 0; j < patchesV; ++j) {
            const auto iu = static_cast<std::size_t>(pu + i);
            const auto jv = static_cast<std::size_t>(pv + j);
            if (std::fabs(knotsU[iu + 1] - knotsU[iu]) <= H::tolerance ||
                std::fabs(knotsV[jv + 1] - knotsV[jv]) <= H::tolerance)
                continue;
            if (!figure.getPartGridPoints(i, j, grid.data(), gridNormals.data()))
                continue;
            const auto G = [&](int a, int b) { return hiddenLineGridPoint(grid, side, a, b); };
            const auto cell = [d](int a, int b) {
                return static_cast<std::size_t>(a) * static_cast<std::size_t>(d) +
                       static_cast<std::size_t>(b);
            };
            for (int a = 0; a < d; ++a) {
                for (int b = 0; b < d; ++b) {
                    const Qx3DPoint A = G(a, b);
                    const Qx3DPoint B = G(a + 1, b);
                    const Qx3DPoint C = G(a, b + 1);
                    const Qx3DPoint D = G(a + 1, b + 1);
                    // Each cell is cut along B–C: n0 belongs to triangle A, B, C and n1 to B, C,
                    // D. Both products turn the same way: with A (0, 0), B (1, 0), C (0, 1) and D
                    // (1, 1) in a plane, both normals are (0, 0, -1).
                    n0[cell(a, b)] = Qx3DPoint::cross(A - B, C - A).normalized();
                    n1[cell(a, b)] = Qx3DPoint::cross(C - B, D - C).normalized();
                }
            }
            const bool lastU = i == patchesU - 1;
            const bool lastV = j == patchesV - 1;
            for (int b = 0; b < d; ++b) {
                for (int a = 0; a < d; ++a) {
                    const Qx3DPoint A = G(a, b);
                    const Qx3DPoint B = G(a + 1, b);
                    const Qx3DPoint C = G(a, b + 1);
                    const Qx3DPoint D = G(a + 1, b + 1);
                    const Qx3DPoint& m0 = n0[cell(a, b)];
                    const Qx3DPoint& m1 = n1[cell(a, b)];
                    // At a = 0 the edge is the patch's starting knot line and needs no test; the
                    // short circuit also keeps a - 1 from going below zero. Inside the patch, A–C
                    // lies between this cell's first triangle and the second triangle of the cell
                    // before.
                    if (a == 0 || silhouette(A, C, m0, n1[cell(a - 1, b)]))
                        add(A, C);
                    if (b == 0 || silhouette(A, B, m0, n1[cell(a, b - 1)]))
                        add(A, B);
                    // Here b runs along U and a along V. A patch draws its starting lines only,
                    // since its far ones start the next patch, so the last patch adds the border
                    // itself. In a closed direction that border is the first patch's starting line
                    // and would be drawn twice.
                    if (b == d - 1 && lastU && !closedU)
                        add(C, D);
                    if (a == d - 1 && lastV && !closedV)
                        add(B, D);
                    // The diagonal only comes from cutting the cell, so it is drawn as a
                    // silhouette or not at all.
                    if (silhouette(B, C, m0, m1))
                        add(B, C);
                    // These corner orders turn the same way as n0 and n1.
                    run.addOccluder(Qx3DTriangle(C, B, A), figureIndex);
                    run.addOccluder(Qx3DTriangle(D, B, C), figureIndex);
                }
            }
        }
    }
}
