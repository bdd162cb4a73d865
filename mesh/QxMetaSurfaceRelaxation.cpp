#include "mesh/QxMetaSurfaceRelaxation.h"
#include "geometry/QxParallelWork.h"

#include "figures/metafield/QxMetaFieldRegion.h"
#include "figures/metafield/QxMetaSurface.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxUninitialisedVector.h"
#include "mesh/QxFieldGradient.h"
#include "mesh/QxMeshElementQueries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

using Vertex = QxTriangleMeshVertex;

Qx3DPoint position(const Vertex& v) {
    return Qx3DPoint(v.x, v.y, v.z);
}

double fieldAt(const QxMetaFieldRegion& field, const Qx3DPoint& p) {
    return field.valueAt(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// getFieldValueAndGradient (mesh/QxFieldGradient.h) from its six samples.
double valueAndGradient(const double* s, std::array<double, 3>& gradient) {
    for (std::size_t a = 0; a < 3; ++a)
        gradient[a] = (s[2 * a + 1] - s[2 * a]) * 10000.0;
    return (s[0] + s[1] + s[2] + s[3] + s[4] + s[5]) / 6.0;
}

// fieldGradient (mesh/QxFieldGradient.h) over the region's samples.
void gradientAt(const QxMetaFieldRegion& field, std::array<double, 3>& gradient, float x, float y,
                float z) {
    const std::array<double, 6> s = field.samplesAround(x, y, z, fieldGradientStep);
    for (std::size_t a = 0; a < 3; ++a)
        gradient[a] = (s[2 * a + 1] - s[2 * a]) * 10000.0;
}

bool isZeroVector(const Qx3DPoint& p) {
    return p == Qx3DPoint(0.0, 0.0, 0.0);
}

// Half the way to the angle-weighted mean of the midpoints of the ring pairs,
// from the vectors `d` from the vertex to its ring's other ends, in ring order.
Qx3DPoint ringOffset(const std::vector<Qx3DPoint>& d) {
    const std::size_t n = d.size();
    double weight = 0.0;
    Qx3DPoint sum;
    for (std::size_t b = 1; b <= n; ++b) {
        const Qx3DPoint& p = d[b - 1];
        const Qx3DPoint& q = d[b % n];
        // A zero vector has no angle: such a pair adds nothing.
        if (isZeroVector(p) || isZeroVector(q))
            continue;
        const double c = Qx3DPoint::dot(p, q) / (p.length() * q.length());
        const double w = std::acos(std::clamp(c, -1.0, 1.0));
        weight += w;
        sum += (p + q) * w;
    }
    if (weight <= 0.0)
        return {};
    return sum * (0.25 / weight);
}

// Whether a vertex moves: its ring is not empty and does not start with an
// open edge.
bool hasRelaxedRing(const std::vector<QxMeshEdgeRef>& ring) {
    return !ring.empty() && ring.front().element->faceB != nullptr;
}

const Vertex* otherEnd(const QxMeshEdgeRef& e, const Vertex* v) {
    return e.element->vertexA == v ? e.element->vertexB : e.element->vertexA;
}

Qx3DPoint relaxOffset(QxTriangleMesh& mesh, Vertex* v, std::vector<QxMeshEdgeRef>& ring,
                      std::vector<Qx3DPoint>& d) {
    ring.clear();
    collectVertexEdgeRing(QxMeshVertexRef(v, &mesh), ring);
    if (!hasRelaxedRing(ring))
        return {};
    const Qx3DPoint at = position(*v);
    d.clear();
    for (const QxMeshEdgeRef& e : ring)
        d.push_back(position(*otherEnd(e, v)) - at);
    return ringOffset(d);
}

// Where a vertex moves by its offset, at most tol long.
Qx3DPoint movedPoint(const Qx3DPoint& start, Qx3DPoint o, double tol) {
    if (o.length() > tol)
        o.setLength(tol);
    return start + o;
}

// The new position of a vertex at `start` moved to P (see
// projectRelaxedVertices), from the six gradient samples around P.
Qx3DPoint projectMoved(const QxMetaFieldRegion& field, const Qx3DPoint& start, const Qx3DPoint& P,
                       const double* samples, double tol) {
    std::array<double, 3> g{};
    const double f0 = valueAndGradient(samples, g);
    Qx3DPoint grad(g[0], g[1], g[2]);
    if (grad.length() < geometricTolerance)
        return start;

    const bool uphill = f0 < 0.0;
    const double sign = uphill ? 1.0 : -1.0;
    Qx3DPoint step = grad * (sign * tol / grad.length());
    Qx3DPoint c = P;
    double f1 = f0;
    bool bracketed = false;
    // Around a maximum that stays below zero (or a minimum above it) the march
    // would halve and restart for ever: it is bounded.
    for (int k = 0; k < relaxMarchLimit && !bracketed; ++k) {
        const Qx3DPoint next = c + step;
        const double f = fieldAt(field, next);
        if (uphill ? f < f0 : f > f0) {
            step *= 0.5;
            if (step.squaredLength() < 1e-10) {
                gradientAt(field, g, static_cast<float>(c.x), static_cast<float>(c.y),
                           static_cast<float>(c.z));
                grad = Qx3DPoint(g[0], g[1], g[2]);
                if (grad.length() < geometricTolerance)
                    break;
                step = grad * (sign * tol / grad.length());
            }
            continue;
        }
        c = next;
        f1 = f;
        bracketed = uphill ? f1 >= 0.0 : f1 < 0.0;
    }
    // Without a sign change there is nothing to interpolate in.
    if (!bracketed)
        return P;

    Qx3DPoint xn = uphill ? P : c;
    Qx3DPoint xp = uphill ? c : P;
    double fn = uphill ? f0 : f1;
    double fp = uphill ? f1 : f0;
    for (int k = 0; k < 20; ++k) {
        const double t = -fn / (fp - fn);
        const Qx3DPoint i = xn + (xp - xn) * t;
        const double fi = fieldAt(field, i);
        if (std::fabs(fi) < geometricTolerance)
            return i;
        if (fi < 0.0) {
            xn = i;
            fn = fi;
        } else {
            xp = i;
            fp = fi;
        }
    }
    return P;
}

Qx3DPoint projectVertex(const QxMetaFieldRegion& field, const Qx3DPoint& start,
                        const Qx3DPoint& o, double tol) {
    const Qx3DPoint P = movedPoint(start, o, tol);
    const std::array<double, 6> samples =
        field.samplesAround(static_cast<float>(P.x), static_cast<float>(P.y),
                            static_cast<float>(P.z), fieldGradientStep);
    return projectMoved(field, start, P, samples.data(), tol);
}

} // namespace

void computeRelaxOffsets(QxTriangleMesh& mesh, std::vector<Qx3DPoint>& offsets) {
    auto& vertices = mesh.getVertices();
    const auto n = static_cast<std::int64_t>(vertices.size());
    offsets.assign(vertices.size(), Qx3DPoint());
    const bool worthTeam = n >= QxParallelWork::kEvaluationItems;
    QxParallelFor::ranges(n, worthTeam, [&](std::int64_t begin, std::int64_t end) {
        std::vector<QxMeshEdgeRef> ring;
        std::vector<Qx3DPoint> d;
        for (std::int64_t i = begin; i < end; ++i) {
            const auto k = static_cast<std::size_t>(i);
            offsets[k] = relaxOffset(mesh, vertices[k].get(), ring, d);
        }
    });
}

void projectRelaxedVertices(QxTriangleMesh& mesh, const QxMetaSurface& field,
                            const std::vector<Qx3DPoint>& offsets, double tol) {
    auto& vertices = mesh.getVertices();
    const auto n = static_cast<std::int64_t>(std::min(vertices.size(), offsets.size()));
    const bool worthTeam = n >= QxParallelWork::kEvaluationItems;
    QxParallelFor::ranges(n, worthTeam, [&](std::int64_t begin, std::int64_t end) {
        // No box: every sample asks the element index.
        const QxMetaFieldRegion region(field);
        for (std::int64_t i = begin; i < end; ++i) {
            const auto k = static_cast<std::size_t>(i);
            Vertex& v = *vertices[k];
            const Qx3DPoint p = projectVertex(region, position(v), offsets[k], tol);
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
        }
    });
}

namespace {

// The rings of every vertex as vertex numbers (list order), each in the order
// collectVertexEdgeRing walks it: vertex v's ring is others[start[v]] to
// others[start[v + 1]], empty for a vertex that does not move. The topology
// stays while the relaxation moves vertices, so the walks run once.
struct VertexRings {
    QxUninitialisedVector<std::size_t> start;
    QxUninitialisedVector<std::uint32_t> others;
};

using Face = QxTriangleMeshFace;
using Edge = QxTriangleMeshEdge;

Vertex* cornerAt(const Face* face, std::size_t k) {
    const Edge* e = face->edges[k];
    return e->faceA == face ? e->vertexA : e->vertexB;
}

int cornerOf(const Face* face, const Vertex* v) {
    for (std::size_t k = 0; k < 3; ++k)
        if (cornerAt(face, k) == v)
            return static_cast<int>(k);
    return -1;
}

std::uint32_t otherEndNumber(const Edge* e, const Vertex* v) {
    return static_cast<std::uint32_t>((e->vertexA == v ? e->vertexB : e->vertexA)->tag);
}

// The numbers (tags) of the other ends of v's ring, in the order
// collectVertexEdgeRing walks it, appended when hasRelaxedRing would take
// the ring; nothing otherwise. The same walk on the records, without a
// reference per edge.
void appendRing(const Vertex* v, std::size_t limit, std::vector<std::uint32_t>& others) {
    if (!v->face)
        return;
    Face* start = v->face;
    Face* current = start;
    bool border = false;
    bool first = true;
    for (std::size_t step = 0; step < limit; ++step) {
        const int k = cornerOf(current, v);
        if (k < 0) {
            border = true;
            break;
        }
        const Edge* e = current->edges[static_cast<std::size_t>(k)];
        // A ring that starts with an open edge does not move.
        if (first && e->faceB == nullptr)
            return;
        first = false;
        others.push_back(otherEndNumber(e, v));
        current = QxTriangleMesh::getOtherFace(e, current);
        if (current == start)
            return;
        if (!current) {
            border = true;
            break;
        }
    }
    if (!border)
        return;
    current = start;
    for (std::size_t step = 0; step < limit; ++step) {
        const int k = cornerOf(current, v);
        if (k < 0)
            break;
        const Edge* e = current->edges[static_cast<std::size_t>((k + 2) % 3)];
        if (first && e->faceB == nullptr)
            return;
        first = false;
        others.push_back(otherEndNumber(e, v));
        current = QxTriangleMesh::getOtherFace(e, current);
        if (!current || current == start)
            break;
    }
}

VertexRings collectRings(QxTriangleMesh& mesh, bool parallel) {
    auto& vertices = mesh.getVertices();
    const std::size_t n = vertices.size();
    for (std::size_t k = 0; k < n; ++k)
        vertices[k]->tag = static_cast<std::intptr_t>(k);
    // Chunks of vertices gather their rings on their own, then one copy
    // lays them out in vertex order.
    const std::size_t chunkCount = std::clamp<std::size_t>(n / 4096, 1, 1024);
    auto chunkStart = [&](std::size_t c) { return n * c / chunkCount; };
    std::vector<std::vector<std::uint32_t>> chunkOthers(chunkCount);
    VertexRings rings;
    rings.start.resize(n + 1);
    const auto chunks = static_cast<std::int64_t>(chunkCount);
    QxParallelFor::ranges(chunks, parallel, [&](std::int64_t begin, std::int64_t end) {
        // collectVertexEdgeRing's bound on a broken ring.
        const std::size_t limit = mesh.getFaces().size() + 1;
        for (std::int64_t c = begin; c < end; ++c) {
            std::vector<std::uint32_t>& others = chunkOthers[static_cast<std::size_t>(c)];
            for (std::size_t k = chunkStart(static_cast<std::size_t>(c));
                 k < chunkStart(static_cast<std::size_t>(c) + 1); ++k) {
                rings.start[k] = others.size();
                appendRing(vertices[k].get(), limit, others);
            }
        }
    });
    std::vector<std::size_t> chunkFirst(chunkCount + 1, 0);
    for (std::size_t c = 0; c < chunkCount; ++c)
        chunkFirst[c + 1] = chunkFirst[c] + chunkOthers[c].size();
    rings.others.resize(chunkFirst[chunkCount]);
    rings.start[n] = chunkFirst[chunkCount];
    QxParallelFor::each(chunks, parallel, [&](std::int64_t c) {
        const auto at = static_cast<std::size_t>(c);
        std::copy(chunkOthers[at].begin(), chunkOthers[at].end(),
                  rings.others.begin() + static_cast<std::ptrdiff_t>(chunkFirst[at]));
        for (std::size_t k = chunkStart(at); k < chunkStart(at + 1); ++k)
            rings.start[k] += chunkFirst[at];
    });
    for (std::size_t k = 0; k < n; ++k)
        vertices[k]->tag = 0;
    return rings;
}

struct Position {
    double x, y, z;
};

// Vertices projected under one query of the element index: neighbours in the
// list lie close together on the surface.
constexpr std::size_t projectionBlock = 64;

// A block's moved points, as doubles and rounded to floats, and the six
// gradient samples around each.
struct ProjectionBlock {
    std::array<Qx3DPoint, projectionBlock> moved;
    std::array<float, projectionBlock> x, y, z;
    std::array<double, 6 * projectionBlock> samples;
};

// The box of the positions [from, to) grown by the margin.
QxFloatBox blockBox(const Position* at, std::size_t from, std::size_t to, double margin) {
    std::array<double, 6> box{at[from].x, at[from].y, at[from].z,
                              at[from].x, at[from].y, at[from].z};
    for (std::size_t k = from + 1; k < to; ++k) {
        const Position& p = at[k];
        growBox(box.data(), p.x, p.y, p.z);
    }
    QxFloatBox out{};
    for (std::size_t a = 0; a < 3; ++a) {
        out[a] = static_cast<float>(box[a] + margin);
        out[a + 3] = static_cast<float>(box[a + 3] - margin);
    }
    return out;
}

// One ring's vectors from its vertex to the other ends, by coordinate, with
// their lengths and whether each is zero as isZeroVector tells: ringOffset's
// inputs laid out so that the per-vector work runs as vector loops, each
// length taken once rather than once per pair.
class RingVectors {
public:
    void gather(const Position* at, const std::uint32_t* others, std::size_t n,
                const Position& from) {
        if (x_.size() < n) {
            for (std::vector<double>* v : {&x_, &y_, &z_, &length_, &cosine_})
                v->resize(n);
            zero_.resize(n);
        }
        n_ = n;
        for (std::size_t r = 0; r < n; ++r) {
            const Position& q = at[others[r]];
            x_[r] = q.x - from.x;
            y_[r] = q.y - from.y;
            z_[r] = q.z - from.z;
        }
        double* x = x_.data();
        double* y = y_.data();
        double* z = z_.data();
        double* length = length_.data();
        unsigned char* zero = zero_.data();
        for (std::size_t r = 0; r < n; ++r) {
            length[r] = std::sqrt(x[r] * x[r] + y[r] * y[r] + z[r] * z[r]);
            zero[r] = std::fabs(x[r]) < 1e-7 && std::fabs(y[r]) < 1e-7 && std::fabs(z[r]) < 1e-7;
        }
    }

    // ringOffset of the gathered vectors, with the same operations in the
    // same order, so the same bits.
    Qx3DPoint offset() {
        const std::size_t n = n_;
        const double* x = x_.data();
        const double* y = y_.data();
        const double* z = z_.data();
        const double* length = length_.data();
        double* cosine = cosine_.data();
        // Pair (b - 1, b % n) for b = 1..n; the last wraps round.
        for (std::size_t b = 1; b < n; ++b)
            cosine[b - 1] =
                (x[b - 1] * x[b] + y[b - 1] * y[b] + z[b - 1] * z[b]) / (length[b - 1] * length[b]);
        cosine[n - 1] =
            (x[n - 1] * x[0] + y[n - 1] * y[0] + z[n - 1] * z[0]) / (length[n - 1] * length[0]);
        double weight = 0.0;
        Qx3DPoint sum;
        for (std::size_t b = 1; b <= n; ++b) {
            const std::size_t i = b - 1;
            const std::size_t j = b % n;
            if (zero_[i] != 0 || zero_[j] != 0)
                continue;
            const double w = std::acos(std::clamp(cosine[i], -1.0, 1.0));
            weight += w;
            sum.x += (x[i] + x[j]) * w;
            sum.y += (y[i] + y[j]) * w;
            sum.z += (z[i] + z[j]) * w;
        }
        if (weight <= 0.0)
            return {};
        return sum * (0.25 / weight);
    }

private:
    std::size_t n_ = 0;
    std::vector<double> x_, y_, z_, length_, cosine_;
    std::vector<unsigned char> zero_;
};

} // namespace

// The same steps as computeRelaxOffsets and projectRelaxedVertices, on the
// rings as numbers and the positions in one array, written back at the end.
void relaxMetaSurfaceMesh(QxTriangleMesh& mesh, const QxMetaSurface& field) {
    const std::array<double, 3>& voxel = field.getVoxelSize();
    const double tol = 0.1 * std::min({voxel[0], voxel[1], voxel[2]});
    auto& vertices = mesh.getVertices();
    const std::size_t n = vertices.size();
    const auto items = static_cast<std::int64_t>(n);
    const bool parallel = items >= QxParallelWork::kEvaluationItems;
    const VertexRings rings = collectRings(mesh, parallel);
    QxUninitialisedVector<Position> at(n);
    QxUninitialisedVector<Position> next(n);
    QxParallelFor::each(items, parallel, [&](std::int64_t i) {
        const Vertex& v = *vertices[static_cast<std::size_t>(i)];
        at[static_cast<std::size_t>(i)] = {v.x, v.y, v.z};
    });
    auto point = [](const Position& p) { return Qx3DPoint(p.x, p.y, p.z); };
    const auto blocks = static_cast<std::int64_t>((n + projectionBlock - 1) / projectionBlock);
    // A vertex samples within its offset, the gradient step and its march's
    // steps (each at most tol) of where it starts: the first few steps stay
    // in the block's box, later ones ask the element index.
    const double margin = 4.0 * tol + fieldGradientStep;
    // Each iteration reads the positions of the last and writes the next
    // ones: a block moves its vertices right after their offsets, while
    // every other block still reads where they were.
    // Runs of consecutive blocks, each with scratch of its own: a few runs a
    // thread.
    const int runs =
        parallel ? static_cast<int>(std::min<std::int64_t>(blocks, 4 * QxParallelFor::team(true)))
                 : 1;
    Position* from = at.data();
    Position* to = next.data();
    for (int iteration = 0; iteration < relaxIterations; ++iteration) {
        QxParallelFor::shares(runs, blocks, [&](int, std::int64_t firstBlock, std::int64_t lastBlock) {
            RingVectors ring;
            QxMetaFieldRegion region(field);
            ProjectionBlock block;
            for (std::int64_t b = firstBlock; b < lastBlock; ++b) {
                const auto first = static_cast<std::size_t>(b) * projectionBlock;
                const std::size_t last = std::min(n, first + projectionBlock);
                region.setBox(blockBox(from, first, last, margin));
                const std::size_t count = last - first;
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t k = first + i;
                    Qx3DPoint offset;
                    if (rings.start[k] != rings.start[k + 1]) {
                        ring.gather(from, rings.others.data() + rings.start[k],
                                    rings.start[k + 1] - rings.start[k], from[k]);
                        offset = ring.offset();
                    }
                    block.moved[i] = movedPoint(point(from[k]), offset, tol);
                    block.x[i] = static_cast<float>(block.moved[i].x);
                    block.y[i] = static_cast<float>(block.moved[i].y);
                    block.z[i] = static_cast<float>(block.moved[i].z);
                }
                region.samplesAround(block.x.data(), block.y.data(), block.z.data(), count,
                                     fieldGradientStep, block.samples.data());
                for (std::size_t i = 0; i < count; ++i) {
                    const std::size_t k = first + i;
                    const Qx3DPoint p = projectMoved(region, point(from[k]), block.moved[i],
                                                     block.samples.data() + 6 * i, tol);
                    to[k] = {p.x, p.y, p.z};
                }
            }
        });
        std::swap(from, to);
    }
    const QxUninitialisedVector<Position>& relaxed = relaxIterations % 2 == 0 ? at : next;
    QxParallelFor::each(items, parallel, [&](std::int64_t i) {
        Vertex& v = *vertices[static_cast<std::size_t>(i)];
        const Position& p = relaxed[static_cast<std::size_t>(i)];
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
    });
}
