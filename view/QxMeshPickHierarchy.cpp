#include "view/QxMeshPickHierarchy.h"

#include "geometry/Qx3DTriangle.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "view/QxFigurePickingDetail.h"
#include "view/QxMeshPickFaceTest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <typeinfo>

using namespace qx_picking;

namespace {

// The probe's tolerance grows with the depth of the point (linearly in a
// perspective view, constant in a parallel one), so its largest value over a
// box is at a corner; the margin covers rounding.
constexpr double toleranceMargin = 1.5;

// The box of `count` points given as consecutive x, y, z, grown by slack.
void boxOf(const double* points, int count, double slack, double* box) {
    for (int a = 0; a < 3; ++a) {
        box[a] = points[a];
        box[a + 3] = points[a];
    }
    for (int k = 1; k < count; ++k) {
        for (int a = 0; a < 3; ++a) {
            box[a] = std::min(box[a], points[3 * k + a]);
            box[a + 3] = std::max(box[a + 3], points[3 * k + a]);
        }
    }
    for (int a = 0; a < 3; ++a) {
        box[a] -= slack;
        box[a + 3] += slack;
    }
}

// The largest tolerance over a box, from its corners (farAway when one is
// not finite).
double largestTolerance(const QxPickToleranceProbe& probe, const double lo[3],
                        const double hi[3]) {
    double tolerance = 0.0;
    for (int corner = 0; corner < 8; ++corner) {
        const Qx3DPoint p((corner & 1) != 0 ? hi[0] : lo[0], (corner & 2) != 0 ? hi[1] : lo[1],
                          (corner & 4) != 0 ? hi[2] : lo[2]);
        const double t = probe.toleranceAt(p);
        if (!std::isfinite(t)) {
            return farAway;
        }
        tolerance = std::max(tolerance, t);
    }
    return tolerance;
}

// The ray's line with a unit direction, for the cheap edge test below.
struct UnitLine {
    double start[3];
    double direction[3];
    double unit[3];
    bool valid;

    UnitLine(const Qx3DPoint& s, const Qx3DPoint& d)
        : start{s.x, s.y, s.z}, direction{d.x, d.y, d.z} {
        const double length = d.length();
        valid = length > 0.0 && std::isfinite(length);
        const double inverse = valid ? 1.0 / length : 0.0;
        for (int k = 0; k < 3; ++k) {
            unit[k] = direction[k] * inverse;
        }
    }
};

// A cheap lower bound on the distance the edge test gives for an edge (ends
// e[0..2] and e[3..5]) it accepts; infinity for one it rejects on the
// parameter. The point of the edge's line nearest to the ray's line must lie
// in the parameter range the edge test takes (checked where the lines are
// clearly not parallel, as there the edge test checks it), and no point of
// the segment extended over that range is nearer to the ray's line than the
// bound. The slack covers the rounding of either test.
double distanceBound(const double* e, const UnitLine& line) {
    if (!line.valid) {
        return 0.0;
    }
    // Both ends projected onto the plane across the line through its start:
    // the distance of a point to the line is that of its projection to the
    // start.
    double a[3];
    double b[3];
    double along[2] = {0.0, 0.0};
    double fromStart = 0.0;
    for (int k = 0; k < 3; ++k) {
        a[k] = e[k] - line.start[k];
        b[k] = e[3 + k] - line.start[k];
        along[0] += a[k] * line.unit[k];
        along[1] += b[k] * line.unit[k];
        fromStart += a[k] * a[k];
    }
    double ad = 0.0;
    double dd = 0.0;
    double size = std::fabs(along[0]) + std::fabs(along[1]);
    double d[3];
    double edge[3];
    for (int k = 0; k < 3; ++k) {
        edge[k] = e[3 + k] - e[k];
        a[k] -= along[0] * line.unit[k];
        b[k] -= along[1] * line.unit[k];
        d[k] = b[k] - a[k];
        ad += a[k] * d[k];
        dd += d[k] * d[k];
        // The edge test's points carry the rounding of the coordinates
        // themselves.
        size += std::fabs(a[k]) + std::fabs(b[k]) + std::fabs(line.start[k]) + std::fabs(e[k]) +
                std::fabs(e[3 + k]);
    }
    const double free = dd > 0.0 ? -ad / dd : 0.0;
    const double edgeLength2 = edge[0] * edge[0] + edge[1] * edge[1] + edge[2] * edge[2];
    const double* r = line.direction;
    const double n[3] = {edge[1] * r[2] - edge[2] * r[1], edge[2] * r[0] - edge[0] * r[2],
                         edge[0] * r[1] - edge[1] * r[0]};
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    const double sine2 = edgeLength2 > 0.0 ? dd / edgeLength2 : 0.0;
    if (nn >= 1e-13 && sine2 >= 1e-8) {
        const double slack = 1e-12 * (1.0 + std::sqrt(fromStart / edgeLength2)) / sine2;
        if (free < -pickTolerance - slack || free > segmentEndSlack + slack) {
            return std::numeric_limits<double>::infinity();
        }
    }
    const double s = std::clamp(free, -pickTolerance, segmentEndSlack);
    double squared = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double q = a[k] + s * d[k];
        squared += q * q;
    }
    const double bound = std::sqrt(squared) - 1e-12 * size;
    // NaN (a coordinate beyond range) bounds nothing.
    return bound > 0.0 ? bound : 0.0;
}

} // namespace

QxMeshPickHierarchy::Signature
QxMeshPickHierarchy::signatureOf(const QxTriangleMeshFigure& figure) {
    Signature s;
    s.mesh = figure.getMesh();
    s.revision = figure.getRevision();
    if (s.mesh != nullptr) {
        s.faces = s.mesh->getFaces().size();
        s.edges = s.mesh->getEdges().size();
        s.vertices = s.mesh->getVertices().size();
        auto& b = s.box;
        s.mesh->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    }
    return s;
}

bool QxMeshPickHierarchy::matches(const QxTriangleMeshFigure& figure) const {
    return signatureOf(figure) == signature;
}

bool QxMeshPickHierarchy::matchesMesh(const QxTriangleMeshFigure& figure,
                                      const QxTriangleMesh& current) const {
    // signatureOf compared field by field, the figure's mesh already read.
    if (&current != signature.mesh || figure.getRevision() != signature.revision ||
        current.getFaces().size() != signature.faces ||
        current.getEdges().size() != signature.edges ||
        current.getVertices().size() != signature.vertices) {
        return false;
    }
    std::array<double, 6> b;
    current.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b == signature.box;
}

const QxMeshPickHierarchy* QxMeshPickHierarchy::heldBy(QxTriangleMeshFigure& figure,
                                                       const QxTriangleMesh& mesh) {
    const std::shared_ptr<QxTriangleMeshDerivedCache>& held = figure.getDerivedCache();
    if (held != nullptr && typeid(*held) == typeid(QxMeshPickHierarchy)) {
        const auto* own = static_cast<const QxMeshPickHierarchy*>(held.get());
        if (own->matchesMesh(figure, mesh)) {
            return own;
        }
    }
    // Built or found by of, which leaves it with the figure.
    return of(figure).get();
}

std::shared_ptr<const QxMeshPickHierarchy> QxMeshPickHierarchy::of(QxTriangleMeshFigure& figure) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr) {
        return nullptr;
    }
    const std::shared_ptr<QxTriangleMeshDerivedCache>& held = figure.getDerivedCache();
    // The usual case, a pick on an unchanged figure: no cast search and a
    // single copy of the owner.
    if (held != nullptr && typeid(*held) == typeid(QxMeshPickHierarchy)) {
        const auto* own = static_cast<const QxMeshPickHierarchy*>(held.get());
        if (own->matchesMesh(figure, *mesh)) {
            return std::shared_ptr<const QxMeshPickHierarchy>(held, own);
        }
    }
    auto cached = std::dynamic_pointer_cast<QxMeshPickHierarchy>(held);
    if (cached != nullptr && cached->matchesMesh(figure, *mesh)) {
        return cached;
    }
    auto built = std::make_shared<QxMeshPickHierarchy>();
    bool refit = false;
    if (cached != nullptr && cached.use_count() == 2) {
        // Only the figure and this function hold the old structure: its
        // arrays are reused (their pages are already in place). After an
        // edit of the same mesh that kept its counts (vertices moved), its
        // trees are refitted rather than built.
        built->faceTree = std::move(cached->faceTree);
        built->edgeTree = std::move(cached->edgeTree);
        built->edgeEnds = std::move(cached->edgeEnds);
        refit = cached->signature.mesh == mesh;
        built->refitEdges = refit && cached->signature.edges == mesh->getEdges().size();
    }
    cached.reset();
    built->signature = signatureOf(figure);
    built->mesh = mesh;
    built->buildFaces(*mesh, refit);
    figure.setDerivedCache(built);
    return built;
}

void QxMeshPickHierarchy::buildFaces(const QxTriangleMesh& source, bool refit) {
    faceTree.build(source, refit);
    grow = faceTree.slack();
}

void QxMeshPickHierarchy::buildEdges() const {
    std::call_once(edgesBuilt, [this] {
        const auto& edges = mesh->getEdges();
        const double slackGrow = grow;
        const auto edgeBox = [&edges, slackGrow](std::size_t e, double* box) {
            const Qx3DPoint& a = *edges[e]->vertexA;
            const Qx3DPoint& b = *edges[e]->vertexB;
            const double ends[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
            // The edge test takes points up to 5e-5 of the length beyond the ends.
            boxOf(ends, 2, 1e-4 * (b - a).length() + slackGrow, box);
        };
        if (!refitEdges || !edgeTree.refit(edges.size(), edgeBox)) {
            edgeTree.build(edges.size(), edgeBox);
        }
        // A wire-frame pick meets many leaves: their ends are read from a copy
        // in leaf order rather than through the mesh's records.
        const auto& order = edgeTree.getOrder();
        const auto leaves = static_cast<std::int64_t>(order.size());
        edgeEnds.resize(6 * order.size());
        double* const out = edgeEnds.data();
        QxParallelFor::each(leaves, leaves >= QxParallelWork::kCheapItems, [&](std::int64_t i) {
            const auto& edge = edges[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
            const double ends[6] = {edge->vertexA->x, edge->vertexA->y, edge->vertexA->z,
                                    edge->vertexB->x, edge->vertexB->y, edge->vertexB->z};
            std::copy_n(ends, 6, out + 6 * i);
        });
    });
}

bool QxMeshPickHierarchy::nearestFace(const Qx3DSegment& ray, int& face, Qx3DPoint& point) const {
    const Qx3DPoint& S = ray.getStart();
    const Qx3DPoint D = ray.getDirection();
    const double length = D.length();
    if (faceTree.empty() || !(length > 0.0) || !std::isfinite(length)) {
        // Nothing can pass the tests (they need a direction).
        return false;
    }
    const qx_pick_face_test::Ray line{{S.x, S.y, S.z}, {D.x, D.y, D.z}};
    double best = farAway;
    int bestFace = -1;
    double bestPoint[3] = {0.0, 0.0, 0.0};
    const std::int32_t* const order = faceTree.order().data();
    // Parameters a little beyond the best distance stay in: the distance is
    // measured from the computed point, not the parameter.
    const double inverseLength = 1.0 / length;
    const auto reachOf = [inverseLength](double distance) {
        return distance * inverseLength * (1.0 + 1e-9) + 1e-9;
    };
    double reach = reachOf(best);
    constexpr double tMin = -1e-9;
    // The tree's leaves hold one face or two, their boxes grown as the face
    // test's slack asks: a face whose leaf's box the ray misses within the
    // range has no hit there.
    faceTree.traverse(line.start, line.direction, tMin, reach,
                      [&](std::int32_t first, std::int32_t count, double) {
                          for (std::int32_t i = first; i < first + count; ++i) {
                              const int index = order[i];
                              double P[3];
                              if (!qx_pick_face_test::faceTest(faceTree.corners(index), line, P)) {
                                  continue;
                              }
                              const double dx = P[0] - S.x;
                              const double dy = P[1] - S.y;
                              const double dz = P[2] - S.z;
                              const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
                              if (d < best || (d == best && index < bestFace)) {
                                  best = d;
                                  bestFace = index;
                                  bestPoint[0] = P[0];
                                  bestPoint[1] = P[1];
                                  bestPoint[2] = P[2];
                                  reach = reachOf(best);
                              }
                          }
                          return reach;
                      });
    if (bestFace < 0) {
        return false;
    }
    face = bestFace;
    point = Qx3DPoint(bestPoint[0], bestPoint[1], bestPoint[2]);
    return true;
}

bool QxMeshPickHierarchy::nearestEdge(const Qx3DSegment& ray, const QxPickToleranceProbe& probe,
                                      int& edge, Qx3DPoint& point, double& s) const {
    buildEdges();
    if (edgeTree.empty()) {
        return false;
    }
    const QxBoxHierarchy::Node& root = edgeTree.nodes()[0];
    const double rootLo[3] = {root.lo[0], root.lo[1], root.lo[2]};
    const double rootHi[3] = {root.hi[0], root.hi[1], root.hi[2]};
    const Qx3DPoint& S = ray.getStart();
    const Qx3DPoint D = ray.getDirection();
    const double origin[3] = {S.x, S.y, S.z};
    const double direction[3] = {D.x, D.y, D.z};
    double best = farAway;
    int bestEdge = -1;
    Qx3DPoint bestPoint;
    double bestS = 0.0;
    const auto& order = edgeTree.getOrder();
    // No point farther than this from the ray is in the probe's tolerance
    // (its largest value anywhere in the tree's box): the leaves' boxes are
    // grown by it, and the edges of a leaf pass a cheap bound before the
    // exact test, whose tolerance is dear.
    const double reach = largestTolerance(probe, rootLo, rootHi) * toleranceMargin + grow;
    const UnitLine line(S, D);
    edgeTree.traverse(origin, direction, reach, -1e-4, std::numeric_limits<double>::infinity(),
                      [&](std::int32_t first, std::int32_t count, double tMax) {
                          for (std::int32_t i = first; i < first + count; ++i) {
                              const double* e = edgeEnds.data() + 6 * static_cast<std::size_t>(i);
                              // Beyond the reach, or farther than the best
                              // edge so far (ties go to the edge test).
                              const double bound = distanceBound(e, line);
                              if (bound > reach || bound > best) {
                                  continue;
                              }
                              const Qx3DPoint a(e[0], e[1], e[2]);
                              const Qx3DPoint b(e[3], e[4], e[5]);
                              double dist = 0.0;
                              double param = 0.0;
                              Qx3DPoint P;
                              if (!edgeTest(a, b, ray, probe, dist, P, param)) {
                                  continue;
                              }
                              const int index = order[static_cast<std::size_t>(i)];
                              if (dist < best || (dist == best && index < bestEdge)) {
                                  best = dist;
                                  bestEdge = index;
                                  bestPoint = P;
                                  bestS = param;
                              }
                          }
                          return tMax;
                      });
    if (bestEdge < 0) {
        return false;
    }
    edge = bestEdge;
    point = bestPoint;
    s = bestS;
    return true;
}

namespace {

// A vertex in clip coordinates with its user-plane value.
struct ClipVertex {
    double c[5];
};

// Signed distance of v to boundary k: six faces of the clip volume, then the
// user plane.
double boundary(const ClipVertex& v, int k) {
    const double* c = v.c;
    switch (k) {
    case 0:
        return c[3] + c[0];
    case 1:
        return c[3] - c[0];
    case 2:
        return c[3] + c[1];
    case 3:
        return c[3] - c[1];
    case 4:
        return c[3] + c[2];
    case 5:
        return c[3] - c[2];
    default:
        return c[4];
    }
}

ClipVertex toClip(const double m[16], const double* plane, double x, double y, double z) {
    ClipVertex v;
    for (int r = 0; r < 4; ++r) {
        v.c[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r];
    }
    v.c[4] = plane != nullptr ? plane[0] * x + plane[1] * y + plane[2] * z + plane[3] : 1.0;
    return v;
}

// Clips a triangle against every boundary; the smallest z / w of what is
// left goes into minDepth. False when nothing is left.
bool clipTriangle(const ClipVertex* in, double& minDepth) {
    ClipVertex buffer[2][12];
    const ClipVertex* source = in;
    int count = 3;
    for (int k = 0; k < 7 && count > 0; ++k) {
        ClipVertex* out = buffer[k % 2];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& a = source[i];
            const ClipVertex& b = source[(i + 1) % count];
            const double da = boundary(a, k);
            const double db = boundary(b, k);
            if (da >= 0.0) {
                out[n++] = a;
            }
            if ((da >= 0.0) != (db >= 0.0)) {
                const double t = da / (da - db);
                ClipVertex& cut = out[n++];
                for (int j = 0; j < 5; ++j) {
                    cut.c[j] = a.c[j] + t * (b.c[j] - a.c[j]);
                }
            }
        }
        source = out;
        count = n;
    }
    bool hit = false;
    for (int i = 0; i < count; ++i) {
        if (source[i].c[3] > 0.0) {
            minDepth = std::min(minDepth, source[i].c[2] / source[i].c[3]);
            hit = true;
        }
    }
    return hit;
}

// The same for a segment, by its parameter range.
bool clipSegment(const ClipVertex& a, const ClipVertex& b, double& minDepth) {
    double t0 = 0.0;
    double t1 = 1.0;
    for (int k = 0; k < 7; ++k) {
        const double da = boundary(a, k);
        const double db = boundary(b, k);
        if (da < 0.0 && db < 0.0) {
            return false;
        }
        if (da < 0.0) {
            t0 = std::max(t0, da / (da - db));
        } else if (db < 0.0) {
            t1 = std::min(t1, da / (da - db));
        }
        if (t0 > t1) {
            return false;
        }
    }
    bool hit = false;
    for (const double t : {t0, t1}) {
        const double z = a.c[2] + t * (b.c[2] - a.c[2]);
        const double w = a.c[3] + t * (b.c[3] - a.c[3]);
        if (w > 0.0) {
            minDepth = std::min(minDepth, z / w);
            hit = true;
        }
    }
    return hit;
}

// Whether child c's box lies wholly outside one boundary.
bool boxOutside(const QxMeshPickFaceTree::Node& node, int c, const double m[16],
                const double* plane) {
    const double lo[3] = {node.lo[0][c], node.lo[1][c], node.lo[2][c]};
    const double hi[3] = {node.hi[0][c], node.hi[1][c], node.hi[2][c]};
    ClipVertex corners[8];
    for (int i = 0; i < 8; ++i) {
        corners[i] = toClip(m, plane, (i & 1) != 0 ? hi[0] : lo[0], (i & 2) != 0 ? hi[1] : lo[1],
                            (i & 4) != 0 ? hi[2] : lo[2]);
    }
    for (int k = 0; k < 7; ++k) {
        bool allOut = true;
        for (const ClipVertex& v : corners) {
            if (boundary(v, k) >= 0.0) {
                allOut = false;
                break;
            }
        }
        if (allOut) {
            return true;
        }
    }
    return false;
}

} // namespace

bool QxMeshPickHierarchy::meetsClipVolume(const double clip[16], const double* plane,
                                          bool edgesOnly, double& minDepth) const {
    if (faceTree.empty()) {
        return false;
    }
    const QxMeshPickFaceTree::Node* nodes = faceTree.nodes();
    const std::int32_t* const order = faceTree.order().data();
    bool hit = false;
    minDepth = std::numeric_limits<double>::infinity();
    // Depth first: never more than seven entries per level behind (of at
    // most a hundred levels).
    std::array<std::int32_t, 1024> stack;
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const QxMeshPickFaceTree::Node& node = nodes[stack[--top]];
        for (int c = 0; c < QxMeshPickFaceTree::width; ++c) {
            if (node.count[c] < 0) {
                continue;
            }
            if (node.count[c] == 0) {
                if (!boxOutside(node, c, clip, plane)) {
                    stack[top++] = node.child[c];
                }
                continue;
            }
            // A leaf's face is clipped at once: its box test would cost
            // about as much.
            for (std::int32_t i = node.child[c]; i < node.child[c] + node.count[c]; ++i) {
                const double* corners = faceTree.corners(order[i]);
                ClipVertex v[3];
                for (int k = 0; k < 3; ++k) {
                    const double* p = corners + 3 * k;
                    v[k] = toClip(clip, plane, p[0], p[1], p[2]);
                }
                if (edgesOnly) {
                    for (int k = 0; k < 3; ++k) {
                        hit = clipSegment(v[k], v[(k + 1) % 3], minDepth) || hit;
                    }
                } else {
                    hit = clipTriangle(v, minDepth) || hit;
                }
            }
        }
    }
    return hit;
}
