#include "figures/trimesh/QxMeshNormals.h"
#include "geometry/QxCpuFeatures.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"
#include "geometry/QxUninitialisedVector.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KM_NORMALS_AVX 1
#endif

namespace {

using MeshNormalsFace = QxTriangleMeshFace;
using MeshNormalsEdge = QxTriangleMeshEdge;

// acos over [-1, 1] in 255 intervals, six significant digits, one spare entry
// for the interpolation at +1.
struct AcosTable {
    float values[257];
    AcosTable() {
        for (int i = 0; i < 256; ++i) {
            const double a = std::acos(-1.0 + 2.0 * i / 255.0);
            // Six significant digits.
            const double scale = a == 0.0 ? 1.0 : std::pow(10.0, 5 - std::floor(std::log10(a)));
            values[i] = static_cast<float>(std::round(a * scale) / scale);
        }
        values[256] = 0.0f;
    }
};

const AcosTable acosTable;

} // namespace

namespace {

// lookupCornerAngle, inlined into the passes below.
inline float cornerAngle(double d) {
    float df = static_cast<float>(d);
    // Rounding can step just outside [-1, 1]; a degenerate (NaN) cosine
    // counts as -1.
    if (!(df >= -1.0f))
        df = -1.0f;
    if (df > 1.0f)
        df = 1.0f;
    const double v = (static_cast<double>(df) + 1.0) * 0.5 * 255.0;
    const int i = static_cast<int>(v);
    const double f = v - i;
    return static_cast<float>(acosTable.values[i] * (1.0 - f) + acosTable.values[i + 1] * f);
}

} // namespace

float lookupCornerAngle(double d) {
    return cornerAngle(d);
}

namespace {

Qx3DPoint unitOrZero(const Qx3DPoint& p) {
    const double l = p.length();
    if (l < 1e-12)
        return Qx3DPoint(0.0, 0.0, 0.0);
    return Qx3DPoint(p.x / l, p.y / l, p.z / l);
}

// Plain data, so the array below is left uninitialised and first touched by
// the parallel pass that fills it. The corner angles are single precision as
// looked up; the corners' claims fill the record to 40 bytes.
struct TriangleData {
    double normal[3];
    float angle[3];
    unsigned char claims[3];
};
static_assert(sizeof(TriangleData) == 40);

Qx3DPoint normalOf(const TriangleData& d) {
    return Qx3DPoint(d.normal[0], d.normal[1], d.normal[2]);
}

// Each face's number (for the walks of the second pass, which start after
// every face has its own), its unit normal and its corner angles.
void fillFace(MeshNormalsFace* f, std::intptr_t number, TriangleData& d) {
    f->tag = number;
    const Qx3DPoint& a = *QxTriangleMesh::getFaceCorner(f, 0);
    const Qx3DPoint& b = *QxTriangleMesh::getFaceCorner(f, 1);
    const Qx3DPoint& c = *QxTriangleMesh::getFaceCorner(f, 2);
    const Qx3DPoint e1 = unitOrZero(b - a);
    const Qx3DPoint e2 = unitOrZero(c - b);
    const Qx3DPoint e3 = unitOrZero(a - c);
    const Qx3DPoint normal = unitOrZero(Qx3DPoint::cross(e3, e1));
    d.normal[0] = normal.x;
    d.normal[1] = normal.y;
    d.normal[2] = normal.z;
    d.angle[0] = cornerAngle(-Qx3DPoint::dot(e3, e1));
    d.angle[1] = cornerAngle(-Qx3DPoint::dot(e1, e2));
    d.angle[2] = cornerAngle(-Qx3DPoint::dot(e2, e3));
    for (int k = 0; k < 3; ++k)
        d.claims[k] = 0;
}

#if defined(__SSE2__)
// Three coordinates of two vectors, one vector per lane.
struct PointPair {
    __m128d x, y, z;
};

PointPair pairOf(const Qx3DPoint& p, const Qx3DPoint& q) {
    return {_mm_set_pd(q.x, p.x), _mm_set_pd(q.y, p.y), _mm_set_pd(q.z, p.z)};
}

PointPair operator-(const PointPair& a, const PointPair& b) {
    return {_mm_sub_pd(a.x, b.x), _mm_sub_pd(a.y, b.y), _mm_sub_pd(a.z, b.z)};
}

__m128d dotOf(const PointPair& a, const PointPair& b) {
    return _mm_add_pd(_mm_add_pd(_mm_mul_pd(a.x, b.x), _mm_mul_pd(a.y, b.y)), _mm_mul_pd(a.z, b.z));
}

PointPair crossOf(const PointPair& a, const PointPair& b) {
    return {_mm_sub_pd(_mm_mul_pd(a.y, b.z), _mm_mul_pd(a.z, b.y)),
            _mm_sub_pd(_mm_mul_pd(a.z, b.x), _mm_mul_pd(a.x, b.z)),
            _mm_sub_pd(_mm_mul_pd(a.x, b.y), _mm_mul_pd(a.y, b.x))};
}

// unitOrZero in each lane: a length that is not below 1e-12 (NaN included)
// divides, others give zero.
PointPair unitOrZero(const PointPair& p) {
    const __m128d l = _mm_sqrt_pd(dotOf(p, p));
    const __m128d divides = _mm_cmpnlt_pd(l, _mm_set1_pd(1e-12));
    return {_mm_and_pd(_mm_div_pd(p.x, l), divides), _mm_and_pd(_mm_div_pd(p.y, l), divides),
            _mm_and_pd(_mm_div_pd(p.z, l), divides)};
}

double lane0(__m128d v) {
    return _mm_cvtsd_f64(v);
}
double lane1(__m128d v) {
    return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v));
}
#endif

// fillFace on two faces at once, one per lane: each lane takes fillFace's
// operations in its order, and packed IEEE arithmetic rounds as scalar does,
// so the records are the same to the bit.
void fillFacePair(MeshNormalsFace* f0, MeshNormalsFace* f1, std::intptr_t number0,
                  TriangleData& d0, TriangleData& d1) {
#if defined(__SSE2__)
    f0->tag = number0;
    f1->tag = number0 + 1;
    const PointPair a = pairOf(*QxTriangleMesh::getFaceCorner(f0, 0), *QxTriangleMesh::getFaceCorner(f1, 0));
    const PointPair b = pairOf(*QxTriangleMesh::getFaceCorner(f0, 1), *QxTriangleMesh::getFaceCorner(f1, 1));
    const PointPair c = pairOf(*QxTriangleMesh::getFaceCorner(f0, 2), *QxTriangleMesh::getFaceCorner(f1, 2));
    const PointPair e1 = unitOrZero(b - a);
    const PointPair e2 = unitOrZero(c - b);
    const PointPair e3 = unitOrZero(a - c);
    const PointPair normal = unitOrZero(crossOf(e3, e1));
    _mm_storel_pd(&d0.normal[0], normal.x);
    _mm_storel_pd(&d0.normal[1], normal.y);
    _mm_storel_pd(&d0.normal[2], normal.z);
    _mm_storeh_pd(&d1.normal[0], normal.x);
    _mm_storeh_pd(&d1.normal[1], normal.y);
    _mm_storeh_pd(&d1.normal[2], normal.z);
    const __m128d cos0 = dotOf(e3, e1);
    const __m128d cos1 = dotOf(e1, e2);
    const __m128d cos2 = dotOf(e2, e3);
    d0.angle[0] = cornerAngle(-lane0(cos0));
    d0.angle[1] = cornerAngle(-lane0(cos1));
    d0.angle[2] = cornerAngle(-lane0(cos2));
    d1.angle[0] = cornerAngle(-lane1(cos0));
    d1.angle[1] = cornerAngle(-lane1(cos1));
    d1.angle[2] = cornerAngle(-lane1(cos2));
    for (int k = 0; k < 3; ++k) {
        d0.claims[k] = 0;
        d1.claims[k] = 0;
    }
#else
    fillFace(f0, number0, d0);
    fillFace(f1, number0 + 1, d1);
#endif
}

#if defined(KM_NORMALS_AVX)
// fillFace on four faces at once in 256-bit lanes, where the processor has
// them: the divider takes four lanes in about the time it takes two, and each
// lane rounds as the scalar operations do (no fused multiply-add: only AVX is
// enabled here), so the records are the same to the bit.
struct PointQuad {
    __m256d x, y, z;
};

__attribute__((target("avx"))) inline PointQuad quadOf(const Qx3DPoint& p0, const Qx3DPoint& p1,
                                                       const Qx3DPoint& p2, const Qx3DPoint& p3) {
    return {_mm256_set_pd(p3.x, p2.x, p1.x, p0.x), _mm256_set_pd(p3.y, p2.y, p1.y, p0.y),
            _mm256_set_pd(p3.z, p2.z, p1.z, p0.z)};
}

__attribute__((target("avx"))) inline PointQuad minus(const PointQuad& a, const PointQuad& b) {
    return {_mm256_sub_pd(a.x, b.x), _mm256_sub_pd(a.y, b.y), _mm256_sub_pd(a.z, b.z)};
}

__attribute__((target("avx"))) inline __m256d dotOf(const PointQuad& a, const PointQuad& b) {
    return _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(a.x, b.x), _mm256_mul_pd(a.y, b.y)),
                         _mm256_mul_pd(a.z, b.z));
}

__attribute__((target("avx"))) inline PointQuad crossOf(const PointQuad& a, const PointQuad& b) {
    return {_mm256_sub_pd(_mm256_mul_pd(a.y, b.z), _mm256_mul_pd(a.z, b.y)),
            _mm256_sub_pd(_mm256_mul_pd(a.z, b.x), _mm256_mul_pd(a.x, b.z)),
            _mm256_sub_pd(_mm256_mul_pd(a.x, b.y), _mm256_mul_pd(a.y, b.x))};
}

// unitOrZero in each lane: a length that is not below 1e-12 (NaN included)
// divides, others give zero.
__attribute__((target("avx"))) inline PointQuad unitOrZero(const PointQuad& p) {
    const __m256d l = _mm256_sqrt_pd(dotOf(p, p));
    const __m256d divides = _mm256_cmp_pd(l, _mm256_set1_pd(1e-12), _CMP_NLT_UQ);
    return {_mm256_and_pd(_mm256_div_pd(p.x, l), divides),
            _mm256_and_pd(_mm256_div_pd(p.y, l), divides),
            _mm256_and_pd(_mm256_div_pd(p.z, l), divides)};
}

// getFaceCorner of a face record, in line.
inline const Qx3DPoint& cornerOf(const MeshNormalsFace* f, std::size_t k) {
    const MeshNormalsEdge* e = f->edges[k];
    return *(e->faceA == f ? e->vertexA : e->vertexB);
}

__attribute__((target("avx"))) void fillFaceQuad(MeshNormalsFace* const* f, std::intptr_t number0,
                                                 TriangleData* d) {
    for (std::size_t i = 0; i < 4; ++i)
        f[i]->tag = number0 + static_cast<std::intptr_t>(i);
    const PointQuad a = quadOf(cornerOf(f[0], 0), cornerOf(f[1], 0), cornerOf(f[2], 0), cornerOf(f[3], 0));
    const PointQuad b = quadOf(cornerOf(f[0], 1), cornerOf(f[1], 1), cornerOf(f[2], 1), cornerOf(f[3], 1));
    const PointQuad c = quadOf(cornerOf(f[0], 2), cornerOf(f[1], 2), cornerOf(f[2], 2), cornerOf(f[3], 2));
    const PointQuad e1 = unitOrZero(minus(b, a));
    const PointQuad e2 = unitOrZero(minus(c, b));
    const PointQuad e3 = unitOrZero(minus(a, c));
    const PointQuad normal = unitOrZero(crossOf(e3, e1));
    alignas(32) double lanes[6][4];
    _mm256_store_pd(lanes[0], normal.x);
    _mm256_store_pd(lanes[1], normal.y);
    _mm256_store_pd(lanes[2], normal.z);
    _mm256_store_pd(lanes[3], dotOf(e3, e1));
    _mm256_store_pd(lanes[4], dotOf(e1, e2));
    _mm256_store_pd(lanes[5], dotOf(e2, e3));
    for (std::size_t i = 0; i < 4; ++i) {
        TriangleData& di = d[i];
        di.normal[0] = lanes[0][i];
        di.normal[1] = lanes[1][i];
        di.normal[2] = lanes[2][i];
        di.angle[0] = cornerAngle(-lanes[3][i]);
        di.angle[1] = cornerAngle(-lanes[4][i]);
        di.angle[2] = cornerAngle(-lanes[5][i]);
        for (int k = 0; k < 3; ++k)
            di.claims[k] = 0;
    }
}

bool hasFourLanes() {
    return qx_cpu::hasAvx();
}
#endif

// A corner's claim; unshared on the calling thread alone, where a locked
// exchange per corner costs more than the walk.
bool claim(unsigned char& flag, bool shared) {
    if (!shared) {
        const bool free = flag == 0;
        flag = 1;
        return free;
    }
    return std::atomic_ref<unsigned char>(flag).exchange(1) == 0;
}

int edgeSlot(const MeshNormalsFace* f, const MeshNormalsEdge* e) {
    for (int m = 0; m < 3; ++m)
        if (f->edges[static_cast<std::size_t>(m)] == e)
            return m;
    return -1;
}

// The smoothing groups of corners, found by walking the fan around each
// corner's vertex across the sides whose faces bend by less than the limit.
struct FanGroups {
    TriangleData* work;
    const std::unique_ptr<MeshNormalsFace>* faceList;
    float* dst;
    double limit;
    bool shared; // corners claimed by several workers at once
    std::vector<std::pair<long, int>> group;

    // Writes the normal of corner k of face t and of the corners in its group
    // this worker claims; a corner claimed before is left alone.
    void write(long t, int k) {
        const long slot = t * 3 + k;
        if (!claim(work[static_cast<std::size_t>(t)].claims[k], shared))
            return;
        const TriangleData& dt = work[static_cast<std::size_t>(t)];
        const Qx3DPoint own = normalOf(dt);
        group.clear();
        group.emplace_back(t, k);

        auto accept = [&](const MeshNormalsFace* o, int corner) {
            const long oi = static_cast<long>(o->tag);
            group.emplace_back(oi, corner);
            return normalOf(work[static_cast<std::size_t>(oi)]);
        };

        const MeshNormalsFace* start = faceList[static_cast<std::size_t>(t)].get();
        bool closed = false;
        // Forward: across the edge that leaves the corner.
        {
            const MeshNormalsFace* c = start;
            int j = k;
            Qx3DPoint r = own;
            for (;;) {
                const MeshNormalsEdge* e = c->edges[static_cast<std::size_t>(j)];
                if (!e->faceB)
                    break;
                const MeshNormalsFace* o = QxTriangleMesh::getOtherFace(e, c);
                if (!o)
                    break;
                if (o == start) {
                    closed = true;
                    break;
                }
                const TriangleData& d = work[static_cast<std::size_t>(o->tag)];
                if (!(Qx3DPoint::dot(normalOf(d), r) > limit))
                    break;
                const int m = edgeSlot(o, e);
                if (m < 0)
                    break;
                const int jn = (m + 1) % 3;
                r = accept(o, jn);
                c = o;
                j = jn;
            }
        }
        // Backward: across the edge that arrives at the corner.
        if (!closed) {
            const MeshNormalsFace* c = start;
            int j = k;
            Qx3DPoint r = own;
            for (;;) {
                const MeshNormalsEdge* e = c->edges[static_cast<std::size_t>((j + 2) % 3)];
                if (!e->faceB)
                    break;
                const MeshNormalsFace* o = QxTriangleMesh::getOtherFace(e, c);
                // A fan that is not a disc (non-manifold) could lead back.
                if (!o || o == start)
                    break;
                const TriangleData& d = work[static_cast<std::size_t>(o->tag)];
                if (!(Qx3DPoint::dot(normalOf(d), r) > limit))
                    break;
                const int m = edgeSlot(o, e);
                if (m < 0)
                    break;
                r = accept(o, m);
                c = o;
                j = m;
            }
        }
        // Every start corner of a group finds the same corners; summing
        // them in corner order makes the normal independent of which
        // worker reached the group first (bit-identical for any
        // thread count).
        std::sort(group.begin(), group.end());
        Qx3DPoint sum(0.0, 0.0, 0.0);
        for (const auto& [oi, corner] : group) {
            const TriangleData& d = work[static_cast<std::size_t>(oi)];
            sum += Qx3DPoint(d.normal[0] * d.angle[corner], d.normal[1] * d.angle[corner],
                             d.normal[2] * d.angle[corner]);
        }
        const Qx3DPoint normal = unitOrZero(sum);
        const float nx = static_cast<float>(normal.x);
        const float ny = static_cast<float>(normal.y);
        const float nz = static_cast<float>(normal.z);
        dst[slot * 3] = nx;
        dst[slot * 3 + 1] = ny;
        dst[slot * 3 + 2] = nz;
        for (const auto& [oi, corner] : group) {
            const long other = oi * 3 + corner;
            if (other == slot)
                continue;
            if (!claim(work[static_cast<std::size_t>(oi)].claims[corner], shared))
                continue;
            dst[other * 3] = nx;
            dst[other * 3 + 1] = ny;
            dst[other * 3 + 2] = nz;
        }
    }
};

// A vertex's running sum of its corners' weighted normals and what is known
// of its fan.
struct VertexCorners {
    double sum[3];
    std::uint32_t count;
    // kOpen: a side without a second face, a crease, or a face that meets
    // the vertex twice; the fan walk decides. kUnknown: not yet walked.
    enum : std::uint8_t { kUnknown, kOpen, kOneFan } state;
    float normal[3];
    std::intptr_t callersTag;
};

// The vertex at corner k of a face (QxTriangleMesh::getFaceCorner).
inline const QxTriangleMeshVertex* cornerVertexOf(const MeshNormalsFace* f, std::size_t k) {
    const MeshNormalsEdge* e = f->edges[k];
    return e->faceA == f ? e->vertexA : e->vertexB;
}

// The corners of a small mesh, on the calling thread. Most vertices of a
// smooth mesh have one closed fan of gentle bends: its group is every corner
// of the vertex, and the sum over them in face order is the fan walk's sum in
// its corner order, so the vertex's normal comes once from a running sum
// instead of a walk, a sort and a sum per group. Other vertices take the fan
// walk. The vertices' tags number them during the call and get their values
// back at its end.
void writeCornersFromVertexSums(const QxTriangleMesh& mesh, TriangleData* work, float* dst,
                                double limit) {
    const auto& faces = mesh.getFaces();
    const auto& vertices = mesh.getVertices();
    const std::size_t faceCount = faces.size();
    QxUninitialisedVector<VertexCorners> corners(vertices.size());
    // Each face's corner vertex numbers, read once.
    QxUninitialisedVector<std::uint32_t> cornerVertex(faceCount * 3);
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        VertexCorners& c = corners[v];
        c.callersTag = vertices[v]->tag;
        vertices[v]->tag = static_cast<std::intptr_t>(v);
        c.sum[0] = c.sum[1] = c.sum[2] = 0.0;
        c.count = 0;
        c.state = VertexCorners::kUnknown;
    }
    for (const auto& e : mesh.getEdges()) {
        const MeshNormalsFace* a = e->faceA;
        const MeshNormalsFace* b = e->faceB;
        // The fan walk's test across this side, from either face.
        if (a == nullptr || b == nullptr || a == b ||
            !(Qx3DPoint::dot(normalOf(work[static_cast<std::size_t>(b->tag)]),
                             normalOf(work[static_cast<std::size_t>(a->tag)])) > limit)) {
            corners[static_cast<std::size_t>(e->vertexA->tag)].state = VertexCorners::kOpen;
            corners[static_cast<std::size_t>(e->vertexB->tag)].state = VertexCorners::kOpen;
        }
    }
    for (std::size_t t = 0; t < faceCount; ++t) {
        const MeshNormalsFace* f = faces[t].get();
        const TriangleData& d = work[t];
        std::uint32_t* own = &cornerVertex[t * 3];
        for (std::size_t k = 0; k < 3; ++k) {
            own[k] = static_cast<std::uint32_t>(cornerVertexOf(f, k)->tag);
            VertexCorners& c = corners[own[k]];
            c.sum[0] += d.normal[0] * d.angle[k];
            c.sum[1] += d.normal[1] * d.angle[k];
            c.sum[2] += d.normal[2] * d.angle[k];
            ++c.count;
        }
        if (own[0] == own[1] || own[1] == own[2] || own[0] == own[2])
            for (std::size_t k = 0; k < 3; ++k)
                corners[own[k]].state = VertexCorners::kOpen;
    }

    FanGroups groups{work, faces.data(), dst, limit, false, {}};
    for (std::size_t t = 0; t < faceCount; ++t) {
        for (int k = 0; k < 3; ++k) {
            VertexCorners& c = corners[cornerVertex[t * 3 + static_cast<std::size_t>(k)]];
            if (c.state == VertexCorners::kUnknown) {
                // Every side at the vertex is gentle and has two faces: the
                // walk from this corner closes; its group is every corner of
                // the vertex when it passes them all.
                const MeshNormalsFace* start = faces[t].get();
                const MeshNormalsFace* f = start;
                int j = k;
                std::uint32_t passed = 1;
                for (; passed <= c.count; ++passed) {
                    const MeshNormalsEdge* e = f->edges[static_cast<std::size_t>(j)];
                    const MeshNormalsFace* o = QxTriangleMesh::getOtherFace(e, f);
                    const int m = o != nullptr ? edgeSlot(o, e) : -1;
                    if (o == start || m < 0)
                        break;
                    f = o;
                    j = (m + 1) % 3;
                }
                const bool oneFan =
                    passed == c.count &&
                    QxTriangleMesh::getOtherFace(f->edges[static_cast<std::size_t>(j)], f) == start;
                if (oneFan) {
                    const Qx3DPoint normal = unitOrZero(Qx3DPoint(c.sum[0], c.sum[1], c.sum[2]));
                    c.normal[0] = static_cast<float>(normal.x);
                    c.normal[1] = static_cast<float>(normal.y);
                    c.normal[2] = static_cast<float>(normal.z);
                    c.state = VertexCorners::kOneFan;
                } else {
                    c.state = VertexCorners::kOpen;
                }
            }
            if (c.state == VertexCorners::kOneFan) {
                float* slot = dst + (t * 3 + static_cast<std::size_t>(k)) * 3;
                slot[0] = c.normal[0];
                slot[1] = c.normal[1];
                slot[2] = c.normal[2];
            } else {
                groups.write(static_cast<long>(t), k);
            }
        }
    }
    for (std::size_t v = 0; v < vertices.size(); ++v)
        vertices[v]->tag = corners[v].callersTag;
}

} // namespace

void computeMeshNormals(const QxTriangleMesh& mesh, std::unique_ptr<float[]>& normals,
                        std::uint32_t& count, double smoothingAngle) {
    const auto& faces = mesh.getFaces();
    const long n = static_cast<long>(faces.size());
    const double cosLimit = std::cos((smoothingAngle - 0.05) * 0.0174532925199433);

    const std::size_t size = static_cast<std::size_t>(n);
    // A corner is written by the worker that claims it, once; a corner
    // claimed by another worker gets the same group normal from that worker.
    QxUninitialisedVector<TriangleData> data(size);
    normals.reset(new float[size * 9]);
    // First touched below, each corner written once: a large mesh's (36 MB for
    // 10^6 triangles) take huge pages, a fraction of the page faults.
    qx_large_blocks::adviseHugePages(normals.get(), size * 9 * sizeof(float));
    count = static_cast<std::uint32_t>(size * 9);
    float* out = normals.get();

    // Small and mid-size meshes stay on the calling thread: a team costs more
    // than they do.
    const bool parallel = n >= QxParallelWork::kRecordItems && QxParallelTeam::size() > 1;
    // Four faces a step (two, without 256-bit lanes); the last few alone.
#if defined(KM_NORMALS_AVX)
    const bool fourLanes = hasFourLanes();
#else
    [[maybe_unused]] const bool fourLanes = false;
#endif
    const long quads = n / 4;
    QxParallelFor::each(quads, parallel, [&](long q) {
        // Through locals: the face and record stores could otherwise stand
        // for the captured lists, read again after every one.
        const auto* const faceList = faces.data();
        TriangleData* const work = data.data();
        const auto t = static_cast<std::size_t>(4 * q);
#if defined(KM_NORMALS_AVX)
        if (fourLanes) {
            MeshNormalsFace* const quad[4] = {faceList[t].get(), faceList[t + 1].get(),
                                              faceList[t + 2].get(), faceList[t + 3].get()};
            fillFaceQuad(quad, static_cast<std::intptr_t>(t), work + t);
            return;
        }
#endif
        fillFacePair(faceList[t].get(), faceList[t + 1].get(), static_cast<std::intptr_t>(t),
                     work[t], work[t + 1]);
        fillFacePair(faceList[t + 2].get(), faceList[t + 3].get(),
                     static_cast<std::intptr_t>(t + 2), work[t + 2], work[t + 3]);
    });
    for (auto t = static_cast<std::size_t>(4 * quads); t < size; ++t)
        fillFace(faces[t].get(), static_cast<std::intptr_t>(t), data[t]);

    // A small mesh's running sums stay in the cache; a large one's would be
    // fresh memory written in scattered order, slower than the walks.
    if (n < QxParallelWork::kRecordItems) {
        writeCornersFromVertexSums(mesh, data.data(), out, cosLimit);
    } else {
        QxParallelFor::ranges(n, parallel, [&](long begin, long end) {
            FanGroups groups{data.data(), faces.data(), out, cosLimit, parallel, {}};
            for (long t = begin; t < end; ++t) {
                // On the calling thread alone: a face whose corners earlier
                // groups took all has nothing left to claim.
                if (!parallel) {
                    const unsigned char* taken = data[static_cast<std::size_t>(t)].claims;
                    if ((taken[0] & taken[1] & taken[2]) != 0)
                        continue;
                }
                for (int k = 0; k < 3; ++k)
                    groups.write(t, k);
            }
        });
    }

    QxParallelFor::each(n, parallel, [&](long t) { faces[static_cast<std::size_t>(t)]->tag = 0; });
}
