// Exact picking of the curved, subdivided, sampled and compound figures:
// NURBS curves and surfaces, subdivision surfaces, height maps and parts.

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "render/primitives/QxHeightFieldRayPrimitive.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRayTriangle.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxBezierClipping.h"
#include "nurbs/QxCurveSegmentApproach.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "view/QxFigurePickingDetail.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace qx_picking {

namespace {

// Converts a homogeneous control point to 3D by dividing by its weight, so (2, 4, 6) with weight 2
// becomes (1, 2, 3). A weight below 1e-12 in magnitude would blow the quotient up, so the raw
// coordinates are returned instead.
Qx3DPoint cartesian(const Qx4DPoint& p) {
    if (std::fabs(p.w) < 1e-12) {
        return {p.x, p.y, p.z};
    }
    return {p.x / p.w, p.y / p.w, p.z / p.w};
}

// Plain average, in which duplicates count each time they occur. An empty list returns false
// before the division by the count and leaves out untouched, so callers can pass the result
// straight on as their own.
bool meanOf(const std::vector<Qx3DPoint>& points, Qx3DPoint& out) {
    if (points.empty()) {
        return false;
    }
    Qx3DPoint sum(0, 0, 0);
    for (const Qx3DPoint& p : points) {
        sum += p;
    }
    out = sum * (1.0 / static_cast<double>(points.size()));
    return true;
}

Qx3DPoint toPoint(const Qx3DVector& v) { return {v.x, v.y, v.z}; }

} // namespace

// ---- NURBS curve ---------------------------------------------------------------

bool pickNurbsCurve(Qx3DPoint& point, QxModelFigure& figure, const Qx3DSegment& ray,
                    int snapKind) {
    auto& curveFigure = static_cast<QxNurbsCurveFigure&>(figure);
    const QxNurbsCurve* curve = curveFigure.getCurve();
    if (curve == nullptr) {
        return false;
    }
    std::vector<Qx3DPoint> controls;
    curveFigure.getControlPointPositions3D(controls);
    // The centre snap answers from the control points alone, without testing the ray, so the
    // caller must already have decided that this curve is meant.
    if (snapKind == 2) {
        return meanOf(controls, point);
    }
    // No pixel tolerance: the selection pass alone says the curve is near.
    double rayParameter = 0.0;
    double curveParameter = 0.0;
    // Yields a pair of parameters, one on the ray and one on the curve, at their closest approach.
    // The reported point is taken on the curve, not on the ray.
    if (!closestCurveParametersToSegment(rayParameter, curveParameter, ray, *curve)) {
        return false;
    }
    Qx3DPoint P;
    // A negative ray parameter places the approach behind the ray start, which counts as a miss
    // even though the curve could be evaluated there.
    if (!curve->getPosition3D(curveParameter, P) || rayParameter < 0.0) {
        return false;
    }
    // The snap starts from the curve point found above, so the control point chosen is the one
    // closest to the picked spot and may lie off the curve.
    if (snapKind == 1) {
        nearestOf(controls, P, P);
    }
    point = P;
    return true;
}

// ---- NURBS surface ----------------------------------------------------------------

bool pickNurbsSurface(Qx3DPoint& point, Qx3DPoint& normal, QxModelFigure& figure,
                      const Qx3DSegment& ray, int snapKind) {
    auto& surfaceFigure = static_cast<QxNurbsSurfaceFigure&>(figure);
    const QxNurbsSurface* surface = surfaceFigure.getSurface();
    if (surface == nullptr) {
        return false;
    }
    std::vector<Qx3DPoint> controls;
    controls.reserve(surface->getControlPoints().size());
    // The surface stores weighted points. They are divided out first because both the mean and the
    // nearest-point search below work on ordinary distances.
    for (const Qx4DPoint& p : surface->getControlPoints()) {
        controls.push_back(cartesian(p));
    }
    if (snapKind == 2) {
        return meanOf(controls, point);
    }
    std::vector<double> us;
    std::vector<double> vs;
    // The solutions come back as two parallel lists, where us[i] and vs[i] together name one
    // intersection on the surface.
    if (!intersectLineWithNurbsSurface(us, vs, *surface, ray)) {
        return false;
    }
    // Starting from farAway rather than infinity makes it a cutoff as well: an intersection at
    // that distance or beyond is never accepted.
    double best = farAway;
    bool found = false;
    double bestU = 0.0;
    double bestV = 0.0;
    Qx3DPoint P;
    Qx3DPoint N;
    for (std::size_t i = 0; i < us.size() && i < vs.size(); ++i) {
        Qx3DPoint p;
        Qx3DPoint n;
        if (!surface->getPositionAndNormal(us[i], vs[i], p, n)) {
            continue;
        }
        // Intersections are ranked by world distance from the ray start. The strict comparison
        // keeps the earlier one when two are equally far, and the winner's u and v are kept
        // because the trim snap below searches in parameter space.
        const double d = (p - ray.getStart()).length();
        if (d < best) {
            best = d;
            P = p;
            N = n;
            bestU = us[i];
            bestV = vs[i];
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    // Vertex snap depends on trimming. An untrimmed surface offers its control points and keeps
    // the normal of the hit; a trimmed one offers the ends of its trim curves and takes the normal
    // there.
    if (snapKind == 1) {
        std::vector<QxNurbsCurve*> curves;
        std::vector<QxBSplineCurve*> parameterCurves;
        surfaceFigure.getTrimCurves(curves, parameterCurves);
        if (!surfaceFigure.isTrimmed()) {
            nearestOf(controls, P, P);
        } else {
            // Distances here are squared and measured in (u, v), not in the world. For a hit at
            // (0.5, 0.5), the end (0.2, 0.5) scores 0.09 and beats (0.5, 0.9), which scores 0.16.
            double nearest = std::numeric_limits<double>::infinity();
            bool candidate = false;
            double candidateU = 0.0;
            double candidateV = 0.0;
            for (const QxBSplineCurve* c : parameterCurves) {
                if (c == nullptr || c->getControlPointCount() == 0) {
                    continue;
                }
                const unsigned last = static_cast<unsigned>(c->getControlPointCount() - 1);
                // Only the first and last control points of a trim curve are candidates. With a
                // single control point both indices are 0, and the repeat changes nothing because
                // the comparison is strict.
                for (const unsigned index : {0u, last}) {
                    Qx2DVector uv;
                    if (!c->getControlPoint2D(index, uv)) {
                        continue;
                    }
                    const double d = (uv.x - bestU) * (uv.x - bestU) + (uv.y - bestV) * (uv.y - bestV);
                    if (d < nearest) {
                        nearest = d;
                        candidateU = uv.x;
                        candidateV = uv.y;
                        candidate = true;
                    }
                }
            }
            Qx3DPoint p;
            Qx3DPoint n;
            // Without a usable trim end, or if the surface can't be evaluated there, the original
            // hit and its normal stand, so the pick still succeeds.
            if (candidate && surface->getPositionAndNormal(candidateU, candidateV, p, n)) {
                P = p;
                N = n;
            }
        }
    }
    // The caller's point and normal are written only here, after every failing exit, so a miss
    // leaves them as they were.
    point = P;
    normal = N;
    return true;
}

// ---- subdivision surface ------------------------------------------------------------

namespace {

// Unit normal of the corner triangle (previous, corner, next) at an edge's
// corner in its face.
Qx3DPoint cornerNormal(const Qx3DPoint& previous, const Qx3DPoint& corner, const Qx3DPoint& next) {
    // The order of the factors fixes the side. With the corner at the origin, next at (1, 0, 0)
    // and previous at (0, 1, 0), the result is (0, 0, 1), so a face running counter-clockwise gets
    // a normal towards its viewer.
    return Qx3DPoint::cross(next - corner, previous - corner).normalized();
}

// The two corner normals of a half-edge's face at both ends of the edge.
Qx3DPoint edgeFaceNormals(const QxMeshEdge* e) {
    const Qx3DPoint& a = QxPolygonMesh::positionOf(e->origin);
    const Qx3DPoint& b = QxPolygonMesh::positionOf(e->next->origin);
    const Qx3DPoint& beforeA = QxPolygonMesh::positionOf(e->prev->origin);
    const Qx3DPoint& afterB = QxPolygonMesh::positionOf(e->next->next->origin);
    // The sum is not of unit length; the caller normalises after adding the other face. In a
    // triangle beforeA and afterB are the same vertex, so both terms agree, while in a non-planar
    // face they average the two corners.
    return cornerNormal(beforeA, a, b) + cornerNormal(a, b, afterB);
}

} // namespace

// Works in two passes: the displayed triangles first, then the control mesh edges, reached only if
// no triangle was hit and the display is wire frame or drawType is below 4. A face hit therefore
// beats an edge however close the edge is to the ray.
bool pickSubdivisionSurface(Qx3DPoint& point, Qx3DPoint& normal, QxModelFigure& figure,
                            const Qx3DSegment& ray, const QxPickToleranceProbe& probe,
                            bool wireFrame, int snapKind) {
    auto& sdiv = static_cast<QxSDivSurfaceFigure&>(figure);
    const QxSDivSurfaceMesh* mesh = sdiv.controlMesh();
    if (mesh == nullptr) {
        return false;
    }
    std::vector<Qx3DPoint> vertices;
    mesh->getVertexPositions(vertices);
    if (snapKind == 2) {
        return meanOf(vertices, point);
    }
    // Face pass over the triangles on display; the cache is read as drawn,
    // never rebuilt by a pick.
    const Qx3DPoint origin = ray.getStart();
    const Qx3DPoint direction = ray.getDirection();
    // The cache is touched only inside the loop, so a count of 0 goes on to the edge decision
    // without reading it.
    const std::int64_t count = sdiv.getSubdividedTriangleCount();
    double best = farAway;
    bool faceHit = false;
    Qx3DPoint P;
    Qx3DPoint N;
    QxSDivSubdividedTriangle triangle;
    for (std::int64_t i = 0; i < count; ++i) {
        if (!sdiv.subdivisionCache->getSubdividedTriangle(i, triangle)) {
            continue;
        }
        const Qx3DPoint& A = triangle.positions[0];
        const Qx3DPoint& B = triangle.positions[1];
        const Qx3DPoint& C = triangle.positions[2];
        double t = 0.0;
        double u = 0.0;
        double v = 0.0;
        if (!intersectRayTriangle(A, B, C, direction, origin, t, u, v)) {
            continue;
        }
        // Weights of A, B and C; a point on a triangle's edge belongs to none.
        const double g = 1.0 - u - v;
        const double h = u;
        const double k = 1.0 - g - h;
        // With u = v = 0.25 the weights are 0.5, 0.25 and 0.25 and the hit counts; with u = 0 it
        // lies on an edge and is dropped. Written as a negated conjunction, the test also drops
        // weights that are not numbers.
        if (!(g > 0.0 && g < 1.0 && h > 0.0 && h < 1.0 && k > 0.0)) {
            continue;
        }
        const Qx3DPoint hit = A * g + B * h + C * k;
        const double d = (hit - origin).length();
        if (d < best) {
            best = d;
            P = hit;
            // The corner normals are blended with the same weights as the position. The blend is
            // not normalised here, so its length need not be 1.
            N = toPoint(triangle.normals[0]) * g + toPoint(triangle.normals[1]) * h +
                toPoint(triangle.normals[2]) * k;
            faceHit = true;
        }
    }
    if (faceHit) {
        // The snap goes to a control mesh vertex, not to a corner of the subdivided triangle. That
        // vertex need not lie on the surface, so the blended normal is replaced by a fixed one.
        // From drawType 4 up the face point is kept even for this snap.
        if (snapKind == 1 && sdiv.drawType < 4) {
            nearestOf(vertices, P, P);
            N = Qx3DPoint(0, 0, 1);
        }
        point = P;
        normal = N;
        return true;
    }
    // A solid display with drawType 4 or above ends here, so missing its faces means missing the
    // figure.
    if (!wireFrame && sdiv.drawType >= 4) {
        return false;
    }
    // Edge pass over the control mesh, each edge once (its first half-edge).
    std::unordered_set<const QxMeshEdge*> done;
    double nearest = farAway;
    const QxMeshEdge* bestEdge = nullptr;
    Qx3DPoint bestPoint;
    for (const QxMeshEdge* e = mesh->firstEdge; e != nullptr; e = e->listNext) {
        // An edge without a twin borders one face only and is always tested. For a pair, whichever
        // half comes first in the list stands for both.
        if (e->twin != nullptr && done.count(e->twin) != 0) {
            continue;
        }
        done.insert(e);
        if (e->next == nullptr || e->prev == nullptr) {
            continue;
        }
        const Qx3DPoint& a = QxPolygonMesh::positionOf(e->origin);
        const Qx3DPoint& b = QxPolygonMesh::positionOf(e->next->origin);
        double dist = 0.0;
        double s = 0.0;
        Qx3DPoint onEdge;
        if (edgeTest(a, b, ray, probe, dist, onEdge, s) && dist < nearest) {
            nearest = dist;
            bestEdge = e;
            // s runs from 0 at a to 1 at b, so s = 0.3 snaps to a, while s = 0.5 already goes to
            // b.
            bestPoint = snapKind == 1 ? (s < 0.5 ? a : b) : onEdge;
        }
    }
    if (bestEdge == nullptr) {
        return false;
    }
    // The normal of an edge averages the faces on both sides. The twin's face joins in only if its
    // links exist, so a border edge uses its own face alone.
    Qx3DPoint sum = edgeFaceNormals(bestEdge);
    if (bestEdge->twin != nullptr && bestEdge->twin->next != nullptr &&
        bestEdge->twin->prev != nullptr) {
        sum += edgeFaceNormals(bestEdge->twin);
    }
    point = bestPoint;
    normal = sum.normalized();
    return true;
}

// ---- height map ------------------------------------------------------------------------

bool pickHeightField(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex, QxModelFigure& figure,
                     const Qx3DSegment& ray, const QxPickToleranceProbe& probe, bool wireFrame,
                     int snapKind) {
    // The centre is that of the bounding box and needs no ray test. The normal and the part index
    // keep the caller's values.
    if (snapKind == 2) {
        double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
        figure.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        point = Qx3DPoint((maxX + minX) * 0.5, (maxY + minY) * 0.5, (maxZ + minZ) * 0.5);
        return true;
    }
    if (!wireFrame) {
        // The solid surface: the renderer's height-field test.
        auto& heightMap = static_cast<QxHeightFieldFigure&>(figure);
        // Checked before the primitive is built, so a height map that can't be traced is a miss.
        if (!QxHeightFieldRayPrimitive::canTrace(heightMap)) {
            return false;
        }
        const QxHeightFieldRayPrimitive primitive(heightMap);
        double t = 0.0;
        double u = 0.0;
        double v = 0.0;
        Qx3DPoint shading;
        Qx3DPoint geometric;
        if (!primitive.hitTest(ray.getDirection(), ray.getStart(), t, u, v, shading, geometric)) {
            return false;
        }
        // t counts in units of the unnormalised direction, so it must be multiplied by that same
        // vector.
        point = ray.getStart() + ray.getDirection() * t;
        normal = geometric;
        partIndex = 1;
        return true;
    }
    // Part 0 stands for the wire frame and part 1 for the solid surface. It is set before any edge
    // is tested, so a wire-frame miss leaves 0 behind too.
    partIndex = 0;
    const QxHeightField* field = static_cast<QxHeightFieldFigure&>(figure).getHeightField();
    // The row count is compared with the rows really stored, because gridPoint indexes them
    // without a check of its own.
    if (field == nullptr || field->isEmpty() || field->rows.size() < field->rowCount) {
        return false;
    }
    Qx3DTMatrix placement;
    // The twelve stored values fill the first three rows of the matrix; element 15 is then set to
    // 1 so that points transform with their translation.
    for (int i = 0; i < 12; ++i) {
        placement.data()[i] = field->placement[static_cast<std::size_t>(i)];
    }
    placement.data()[15] = 1.0;
    Qx3DTMatrix inverse;
    if (!invertMatrix(placement, inverse)) {
        return false;
    }
    // Both ends are transformed, not the direction. An affine map keeps ratios along a line, so a
    // parameter t found in the grid names the matching point on the world ray, which testEdge
    // relies on.
    const Qx3DSegment gridRay(ray.getStart().transformed(inverse),
                              ray.getEnd().transformed(inverse));
    const Qx3DPoint worldStart = ray.getStart();
    const Qx3DPoint worldDirection = ray.getDirection();
    const std::uint32_t columns = field->columnCount;
    const std::uint32_t rows = field->rowCount;
    // Grid coordinates are column, row and height: a height of 7.5 in row 2, column 5 gives (5, 2,
    // 7.5).
    auto gridPoint = [&](std::uint32_t c, std::uint32_t r) {
        return Qx3DPoint(c, r, field->rows[r][c]);
    };

    double best = farAway;
    bool found = false;
    Qx3DPoint bestPoint;
    Qx3DPoint bestNormal;
    // One grid edge: its test in grid parameters, measured in the world.
    // `upper` tells which of the cell's two triangles holds the edge.
    auto testEdge = [&](const Qx3DPoint& a, const Qx3DPoint& b, std::uint32_t ci,
                        std::uint32_t cj, bool upper) {
        double s = 0.0;
        double t = 0.0;
        Qx3DPoint unused;
        const double lineDistance = segmentDistance(Qx3DSegment(a, b), gridRay, s, t, unused);
        // The edge is bounded at both ends with a little slack, the ray only at its start, so
        // edges beyond the ray's end point can still be picked.
        if (!std::isfinite(lineDistance) || s < -pickTolerance || s > segmentEndSlack ||
            t < -pickTolerance) {
            return;
        }
        // The distance is taken again between world points, since the placement may scale the grid
        // and the tolerance is a world length. The grid distance serves only to reject results
        // that are not finite.
        const Qx3DPoint P = (a + (b - a) * s).transformed(placement);
        const Qx3DPoint Q = worldStart + worldDirection * t;
        const double dist = (Q - P).length();
        // Edges compete by closeness to the ray, not by depth. On a tie the edge tested first
        // stays.
        if (dist > probe.toleranceAt(P) || !(dist < best)) {
            return;
        }
        best = dist;
        found = true;
        bestPoint = snapKind == 1 ? (s < 0.5 ? a : b).transformed(placement) : P;
        const Qx3DPoint p00 = gridPoint(ci, cj);
        const Qx3DPoint p10 = gridPoint(ci + 1, cj);
        const Qx3DPoint p01 = gridPoint(ci, cj + 1);
        const Qx3DPoint p11 = gridPoint(ci + 1, cj + 1);
        // Each triangle is spanned from its right-angled corner, p11 or p00. On a flat grid both
        // products give (0, 0, 1), so the two halves of a cell face the same way.
        const Qx3DPoint n = upper ? Qx3DPoint::cross(p01 - p11, p10 - p11)
                                  : Qx3DPoint::cross(p10 - p00, p01 - p00);
        bestNormal = field->placeNormal(n.x, n.y, n.z);
    };
    // Written as j + 1 < rows because the counts are unsigned: rows - 1 would wrap round for a
    // field without rows.
    for (std::uint32_t j = 0; j + 1 < rows; ++j) {
        // Both rows of the strip are checked before any height is read. A row that is too short
        // ends the whole pick as a miss, even after an earlier edge was found.
        if (field->rows[j].size() < columns || field->rows[j + 1].size() < columns) {
            return false;
        }
        for (std::uint32_t i = 0; i + 1 < columns; ++i) {
            testEdge(gridPoint(i, j), gridPoint(i + 1, j), i, j, false);
            testEdge(gridPoint(i, j), gridPoint(i, j + 1), i, j, false);
            // Each cell tests the two edges at its lower corner; only the last row and column add
            // their outer ones, so no edge is tested twice. A grid of 3 by 3 points has 4 cells
            // and gets 8 + 2 + 2 = 12 tests. Cell diagonals are not tested.
            if (j + 2 == rows) {
                testEdge(gridPoint(i, j + 1), gridPoint(i + 1, j + 1), i, j, true);
            }
            if (i + 2 == columns) {
                testEdge(gridPoint(i + 1, j), gridPoint(i + 1, j + 1), i, j, true);
            }
        }
    }
    if (!found) {
        return false;
    }
    point = bestPoint;
    normal = bestNormal;
    return true;
}

// ---- part figure --------------------------------------------------------------------------

bool pickPartFigure(Qx3DPoint& point, Qx3DPoint& normal, QxModelFigure& figure,
                    const Qx3DSegment& ray, const QxPickToleranceProbe& probe, bool wireFrame,
                    int snapKind, PartPath& path) {
    const QxPartReference* reference = static_cast<QxPartFigure&>(figure).getReference();
    if (reference == nullptr) {
        return false;
    }
    const Qx3DTMatrix& M = reference->getPlacementMatrix();
    // The centre of a part is the image of its local origin, not the middle of its members. It is
    // answered before the definition is looked at, so it works without one.
    if (snapKind == 2) {
        point = Qx3DPoint(0, 0, 0).transformed(M);
        return true;
    }
    const QxPart* part = reference->getPart();
    // A definition holding itself, directly or through other parts (a damaged
    // file), is not entered again.
    if (part == nullptr || std::find(path.begin(), path.end(), part) != path.end()) {
        return false;
    }
    Qx3DTMatrix Mi;
    if (!invertMatrix(M, Mi)) {
        return false;
    }
    // Members are defined in the part's own coordinates, so the ray is brought to them once
    // instead of transforming every member.
    const Qx3DSegment localRay(ray.getStart().transformed(Mi), ray.getEnd().transformed(Mi));
    const QxPartPickToleranceProbe partProbe(probe, M);

    // The path holds only the definitions currently being entered. The pop after the loop must
    // match this push, so no return may be added in between; otherwise later uses of the same part
    // would be refused as recursive.
    path.push_back(part);
    double best = std::numeric_limits<double>::infinity();
    Qx3DPoint bestPoint;
    Qx3DPoint bestNormal;
    for (QxModelFigure* member : part->figures) {
        if (member == nullptr) {
            continue;
        }
        double max[3];
        double min[3];
        member->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
        if (!rayHitsBox(localRay, max, min)) {
            continue;
        }
        Qx3DPoint P(0, 0, 0);
        Qx3DPoint N(0, 0, 0);
        // Members need a part index to write to, but it is dropped: the caller gets the point and
        // normal only.
        int memberPart = 1;
        if (!intersectRayWithFigureOnPath(P, N, memberPart, *member, localRay, partProbe,
                                          wireFrame, snapKind, path)) {
            continue;
        }
        // All members are measured from the same local start, so squared lengths order them
        // correctly without a square root. The first member wins a tie.
        const double q = (P - localRay.getStart()).squaredLength();
        if (q < best) {
            best = q;
            bestPoint = P;
            bestNormal = N;
        }
    }
    path.pop_back();
    // An infinite value means that no member was hit, so there is nothing to transform back.
    if (!std::isfinite(best)) {
        return false;
    }
    point = bestPoint.transformed(M);

    // Normals go through the inverse transpose: R * S^-1, every factor kept
    // at least 1e-9 in magnitude with its sign.
    double values[9];
    getPartPlacement(*reference, values);
    double scale[3];
    for (int k = 0; k < 3; ++k) {
        const double f = values[6 + k];
        // Keeps the divisions below finite. A factor of 0 becomes the smallest allowed magnitude,
        // and a mirrored, negative factor stays negative so that the normal still flips.
        scale[k] = std::fabs(f) < QxPartReference::smallestExpansion
                       ? std::copysign(QxPartReference::smallestExpansion, f)
                       : f;
    }
    Qx3DTMatrix R;
    makeRotationMatrix(R, values[3], values[4], values[5]);
    // Dividing keeps the normal perpendicular under uneven scaling. With scale (2, 1, 1) the
    // normal (1, 1, 0) becomes (0.5, 1, 0), while the tangent (1, -1, 0) becomes (2, -1, 0); their
    // product is 1 - 1 = 0. Multiplying instead would give 4 - 1 = 3.
    Qx3DPoint n(bestNormal.x / scale[0], bestNormal.y / scale[1], bestNormal.z / scale[2]);
    const double* r = R.data();
    // Only the 3 by 3 rotation block is applied, skipping elements 3, 7 and 11, because a
    // direction must not be shifted.
    n = Qx3DPoint(r[0] * n.x + r[1] * n.y + r[2] * n.z, r[4] * n.x + r[5] * n.y + r[6] * n.z,
                  r[8] * n.x + r[9] * n.y + r[10] * n.z);
    // The division by the scale changed the length, so the unit length is restored last.
    n.normalize();
    normal = n;
    return true;
}

} // namespace qx_picking
