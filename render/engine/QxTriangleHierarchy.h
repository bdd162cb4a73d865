#pragma once
// The triangles of the scene's triangle meshes, subdivision surfaces and
// Loop-surface patches (and triangle figures, below) in one bounding volume
// hierarchy. The hierarchy's payloads are the
// primitives' scene indices. A triangle the walk yields is tested with its
// primitive's own geometric test (same corners, same tolerance) before the
// primitive itself is asked, so the scene sees the same hits as if every
// triangle were asked.
//
// The corners of mesh and subdivision triangles are copied (as doubles, the
// values their primitives read) with their primitives into a flat array in
// the hierarchy's triangle order, so that a candidate's test reads one
// record at its own position, beside those of its leaf's other triangles,
// instead of following the mesh's linked records.
// A triangle figure's triangle (QxTriangleRayPrimitive) is filed too: its
// corners copied in the order its primitive tests them, its geometric test
// the primitive's own (same arithmetic, same tolerances, without the
// texture's cut-out), its full hit the primitive's intersect unless it is
// plain (below). Its ordered shadow walk still goes with the boxed
// primitives' (by box entry), so the ordered walk here passes it by
// (isFigure); a shadow search that takes any crossing takes it here.
// A mesh triangle or triangle figure without textures whose material has no
// cross-material entry is "plain": its primitive's intersect accepts every
// geometric hit unchanged, so a nearest-hit search may take its full hit
// once, after the walk (see acceptsOnGeometry), and that hit skips the
// texture and plug-in look-ups.
// What the walks read of a candidate lies in a lean record of 48 bytes (a
// leaf of four in three cache lines): each corner coordinate as the int32
// count of granules by which its double lies off the packet's float (c =
// f + k 2^(e(f) - 53), exact: the float is c rounded, so the rest is a
// multiple of c's last place below 2^29 granules), the kind, the shadow flag
// and the material. A triangle whose corners do not come back to the bit
// (a float of 0 or out of range) is marked and read from its full record.
// The full record (two lines) is read only for the hit that is kept, and
// not even then for a plain triangle figure whose unit normal its corners
// give again to the bit (checked at the build, as the corners are).
// Only a hierarchy of triangle figures (and Loop triangles) has lean
// records: a mesh triangle's full hit reads its record's shading normals
// and material, and its records are read whole as before.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxRayTriangleQuick.h"
#include "render/accel/QxTriangleBvh.h"
#include "geometry/QxUninitialisedVector.h"
#include "render/primitives/QxRayTriangleWeights.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <emmintrin.h>
#include <xmmintrin.h>

class QxHitContext;
class QxMaterial;
class QxRayPrimitive;
class QxSurfaceSample;

class QxTriangleHierarchy {
public:
    QxTriangleHierarchy() = default;
    // Takes every triangle primitive of those kinds from the list whose
    // corners are finite (a subdivision triangle without its mesh stays out).
    explicit QxTriangleHierarchy(const std::vector<QxRayPrimitive*>& primitives);

    const QxTriangleBvh& getBvh() const { return bvh; }
    // True when primitive i is in the hierarchy (and not among the boxed
    // primitives, QxPrimitiveBoxHierarchy).
    bool contains(std::size_t primitive) const {
        return primitive < kinds.size() && kinds[primitive] != Kind::none;
    }
    std::size_t getCount() const { return bvh.getTriangleCount(); }
    // True when primitive i is a triangle figure's triangle in the hierarchy
    // (the box hierarchy keeps it as well, for the shadows' order).
    bool holdsFigure(std::size_t primitive) const {
        return primitive < kinds.size() && figureKind(kinds[primitive]);
    }
    bool hasFigures() const { return figureCount != 0; }
    // Every hierarchy triangle is a triangle figure's.
    bool onlyFigures() const { return figureCount != 0 && figureCount == getCount(); }
    // Hierarchy triangle i is a triangle figure's (read from its lean record).
    bool isFigure(std::size_t i) const {
        return withRecord(i, [](const auto* r) { return r != nullptr && figureKind(r->kind); });
    }
    // Which of two hierarchy triangles hit at the same t a nearest-hit search
    // keeps: the lower rank. Every other triangle ranks before a triangle
    // figure's (which the box hierarchy's primitives met only after them),
    // the lower scene index first; figures' by descending scene index (the
    // box hierarchy's rule among its primitives).
    std::int64_t tieRank(std::size_t i) const {
        const std::int64_t index = bvh.getPayload(i);
        return isFigure(i) ? (std::int64_t{1} << 32) - index : index;
    }
    // The scene index of a triangle figure of rank r, or -1 for any other.
    static std::int32_t figureOfRank(std::int64_t r) {
        return r > std::numeric_limits<std::int32_t>::max()
                   ? static_cast<std::int32_t>((std::int64_t{1} << 32) - r)
                   : -1;
    }

    // The primitive's geometric test of hierarchy triangle i: t on a hit.
    // The primitive's own intersect gives the same t (the same arithmetic,
    // without the weights and the normal only a full hit needs). Inline: the
    // walks call it for every candidate.
    // On a hit, a crossing given gets what completePlainHit needs (a
    // triangle figure's: its figure's normal, not of unit length).
    bool hitsTriangle(std::size_t i, const Qx3DPoint& origin, const Qx3DPoint& direction,
                      double& t, qx_ray_triangle::Crossing* crossing = nullptr) const {
        return withRecord(i, [&](const auto* r) {
            if (r == nullptr)
                return hitsLoopTriangle(i, origin, direction, t);
            double v[9];
            cornersOf(i, *r, v);
            if (figureKind(r->kind)) {
                if (!hitsFigure(v, origin, direction, infinity, t))
                    return false;
                if (crossing != nullptr)
                    setFigureNormal(v, *crossing);
                return true;
            }
            double w[3];
            Qx3DPoint normal;
            return qx_ray_triangle::weights<false>(
                {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, origin, direction,
                r->kind == Kind::subdivision ? subdivisionTolerance : meshTolerance, t, w, normal,
                crossing);
        });
    }

    // In a hierarchy of triangle figures only (onlyFigures): hitsTriangle
    // without the crossing, but false as well for a hit beyond bound (t then
    // unset); v gets the corners tested. Its lean record is read at its
    // position, without asking for its kind.
    bool hitsOnlyFigure(std::size_t i, const Qx3DPoint& origin, const Qx3DPoint& direction,
                        double bound, double& t, double v[9]) const {
        getCorners(i, leans[i], v);
        return hitsFigure(v, origin, direction, bound, t);
    }
    // In a hierarchy of triangle figures only, after hitsOnlyFigure hit
    // with corners v: acceptsOnGeometry(i, lastLevel), and when it is true
    // prefetchHit(i) and (where completePlainHit reads it) the crossing
    // hitsTriangle would have given.
    bool acceptsOnlyFigure(std::size_t i, bool lastLevel, const double v[9],
                           qx_ray_triangle::Crossing& crossing) const {
        const Lean& l = leans[i];
        if (l.kind != Kind::plainFigure || (lastLevel && !opaque(l.material)))
            return false;
        if (l.normalOnCorners) {
            QxTriangleBvh::loadSoon(reinterpret_cast<const char*>(
                primitives.data() + static_cast<std::size_t>(bvh.getPayload(i))));
            // Read only then (completePlainHit).
            setFigureNormal(v, crossing);
        } else
            QxTriangleBvh::loadSoon(reinterpret_cast<const char*>(records.data() + i) + 64);
        return true;
    }

    // hitsTriangle with t <= 1: whether the segment origin + t * segment,
    // t <= 1, crosses hierarchy triangle i (a shadow segment's question). A
    // triangle figure's is decided in double where that is sure to give the
    // long-double test's answer (decideSegmentCrossing), else by that test.
    bool crossesSegment(std::size_t i, const Qx3DPoint& origin, const Qx3DPoint& segment) const {
        return withRecord(i, [&](const auto* r) {
            if (r != nullptr && figureKind(r->kind)) {
                double v[9];
                cornersOf(i, *r, v);
                return figureCrossesSegment(v, origin, segment);
            }
            double t = 0.0;
            return hitsTriangle(i, origin, segment, t) && t <= 1.0;
        });
    }

    // Starts loading the lean records of hierarchy triangles [first, first +
    // count), a leaf's run that a walk is about to open (with its packets).
    void prefetchRecords(std::uint32_t first, std::uint32_t count) const {
        if (!leanTests) {
            const char* p = reinterpret_cast<const char*>(records.data() + first);
            for (std::uint32_t k = 0; k < count; ++k, p += sizeof(Record)) {
                QxTriangleBvh::loadSoon(p);
                QxTriangleBvh::loadSoon(p + 64);
            }
            return;
        }
        const char* p = reinterpret_cast<const char*>(leans.data() + first);
        const char* const last = p + count * sizeof(Lean) - 1;
        if (count <= 4) {
            // One packet's (most leaves): the lines of four records, at
            // most four, without a loop.
            QxTriangleBvh::loadSoonAt<0>(p);
            QxTriangleBvh::loadSoonAt<64>(p);
            QxTriangleBvh::loadSoonAt<128>(p);
            QxTriangleBvh::loadSoonAt<4 * sizeof(Lean) - 1>(p);
            return;
        }
        for (; p <= last; p += 64)
            QxTriangleBvh::loadSoon(p);
        QxTriangleBvh::loadSoon(last);
    }
    // Starts loading what completePlainHit and getPlainPrimitive read of
    // hierarchy triangle i beyond its lean record.
    void prefetchHit(std::size_t i) const {
        if (!leanTests)
            return;
        if (leans[i].normalOnCorners)
            QxTriangleBvh::loadSoon(reinterpret_cast<const char*>(
                primitives.data() + static_cast<std::size_t>(bvh.getPayload(i))));
        else
            QxTriangleBvh::loadSoon(reinterpret_cast<const char*>(records.data() + i) + 64);
    }

    // True when the primitive of hierarchy triangle i, asked for a hit its
    // geometric test found, is sure to accept it with the same t, and (on
    // the last ray level, where the nearest-hit search passes through
    // surfaces of opacity below 0.5) with an opacity of 0.5 or more.
    // A plain triangle figure's (one without texture and cross-material
    // entry) is sure too.
    bool acceptsOnGeometry(std::size_t i, bool lastLevel) const {
        return withRecord(i, [&](const auto* r) {
            return r != nullptr && (r->kind == Kind::plainMesh || r->kind == Kind::plainFigure) &&
                   (!lastLevel || opaque(r->material));
        });
    }

    // True when the primitive of hierarchy triangle i, asked for a light
    // crossing where its geometric test hit, is sure to report one that
    // stops the light (its transmission 0): a plain mesh triangle or
    // triangle figure that casts shadows and whose material stops light at
    // every crossing (QxRayPrimitive::stopsLightAtEveryCrossing). No texture
    // can cut a hole in it, so the crossing is the test's.
    bool blocksLightOnGeometry(std::size_t i) const {
        return withRecord(i, [](const auto* r) { return r != nullptr && r->blocksLight; });
    }
    // The refractive index a light crossing of hierarchy triangle i reports,
    // for one that blocksLightOnGeometry vouches for: its material's.
    double crossingRefractiveIndex(std::size_t i) const;

    // The intersect of scene primitive j (any primitive of the scene, as the
    // screen grid hands them out); a mesh triangle's is given its corners
    // from its record.
    bool intersectPrimitive(std::size_t j, const QxRay& ray, QxRayHit& hit,
                            const QxRayPrimitive& primitive) const;

    // The primitive of hierarchy triangle i (from its record when it has one,
    // which the triangle's test has just read).
    const QxRayPrimitive* getPrimitive(std::size_t i) const {
        const Record* r = record(i);
        return r != nullptr ? r->primitive
                            : primitives[static_cast<std::size_t>(bvh.getPayload(i))];
    }
    // The same for a triangle completePlainHit has completed: found by its
    // scene index when that did not read its record (see prefetchHit).
    const QxRayPrimitive* getPlainPrimitive(std::size_t i) const {
        return leanTests && leans[i].normalOnCorners
                   ? primitives[static_cast<std::size_t>(bvh.getPayload(i))]
                   : getPrimitive(i);
    }

    // The intersect of hierarchy triangle i, one that acceptsOnGeometry
    // vouches for, after hitsTriangle has hit it with this crossing: the
    // same normals, sample and material, without testing it again (its t is
    // the test's). A plain triangle figure's is made from its record alone
    // (its primitive's intersect reads its figure, a line of memory
    // elsewhere, for what the record holds): its plane's unit normal on both
    // faces and its material's render sample; the crossing is not read.
    // Every path assigns the whole sample (the nearest-hit search hands it
    // an unmade buffer).
    void completePlainHit(std::size_t i, const qx_ray_triangle::Crossing& crossing,
                          Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                          QxSurfaceSample& sample, QxMaterial*& material) const {
        if (const Lean* l = leanTests ? &leans[i] : nullptr; l != nullptr && l->normalOnCorners) {
            geometricNormal = Qx3DPoint(crossing.n.x, crossing.n.y, crossing.n.z).normalized();
            shadingNormal = geometricNormal;
            material = l->material;
            copySample(material, sample);
            return;
        }
        const Record& r = records[i];
        if (r.kind == Kind::plainFigure) {
            completePlainFigureHit(r, shadingNormal, geometricNormal, sample, material);
            return;
        }
        geometricNormal = qx_ray_triangle::unitNormal(crossing.n);
        QxTriangleMeshRayPrimitive::completePlainHit(r.smooth ? r.normals : nullptr, r.material,
                                                     crossing.w, geometricNormal, shadingNormal,
                                                     sample, material);
    }

    // The primitive's intersect for hierarchy triangle i; a mesh triangle's
    // is given its corners from the flat array (the same values).
    bool intersect(std::size_t i, const QxRay& ray, QxRayHit& hit) const;

private:
    enum class Kind : std::uint8_t { none, loop, mesh, plainMesh, subdivision, figure, plainFigure };
    static bool figureKind(Kind k) { return k == Kind::figure || k == Kind::plainFigure; }
    // The tolerances of the primitives' own tests.
    static constexpr double meshTolerance = 5e-6;
    static constexpr double subdivisionTolerance = 5e-5;

    // A mesh, subdivision or triangle figure's triangle: its corners as
    // doubles, its primitive and, for a mesh triangle, its shading normals
    // (copied from its figure's, when it shades smooth) and its material, for
    // a triangle figure's its unit normal (as its primitive works it out)
    // and its figure's material: a plain triangle's full hit reads nothing
    // else. Two whole cache lines.
    struct alignas(64) Record {
        double xyz[9];
        // A triangle figure's: its unit normal's three doubles in the first
        // 24 bytes.
        float normals[9];
        Kind kind;
        bool smooth;
        // A plain figure's or mesh triangle's: see blocksLightOnGeometry.
        bool blocksLight;
        const QxRayPrimitive* primitive;
        QxMaterial* material;
        void get(Qx3DPoint out[3]) const {
            for (int k = 0; k < 3; ++k)
                out[k] = Qx3DPoint(xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
        }
    };
    static_assert(sizeof(Record) == 128);
    static_assert(sizeof(Record::normals) >= 3 * sizeof(double));
    // What a candidate's test reads (see the top): its corners off the
    // packet's floats, in granules; exact false when they are read from the
    // full record instead. The kind, shadow flag and material are the
    // record's.
    struct alignas(16) Lean {
        std::int32_t granules[9];
        Kind kind;
        bool exact;
        bool blocksLight;
        // A plain figure's: the unit normal of figureCross of its corners
        // is its record's.
        bool normalOnCorners;
        QxMaterial* material;
    };
    static_assert(sizeof(Lean) == 48);
    // A triangle figure's normal from its corners (v in the order its
    // primitive tests them), as its figure's triangle gives it (not of unit
    // length).
    static Qx3DPoint figureCross(const double v[9]) {
        // The figure's vertices 0, 1, 2 are the tested corners 1, 2, 0.
        const Qx3DPoint a(v[3], v[4], v[5]), b(v[6], v[7], v[8]), c(v[0], v[1], v[2]);
        return Qx3DPoint::cross(b - a, c - a);
    }
    // The crossing's normal of a triangle figure with corners v.
    static void setFigureNormal(const double v[9], qx_ray_triangle::Crossing& crossing) {
        const Qx3DPoint n = figureCross(v);
        crossing.n = {n.x, n.y, n.z};
    }
    // The granule of a corner coordinate whose packet float is f: 2^(e -
    // 53), e the exponent of f (nonzero, finite).
    static double granule(double f) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(f) & (std::uint64_t{0x7ff} << 52);
        return std::bit_cast<double>(bits - (std::uint64_t{53} << 52));
    }
    // The corners of hierarchy triangle i (with a lean record l) as the
    // record's doubles.
    void getCorners(std::size_t i, const Lean& l, double v[9]) const {
        if (!l.exact) {
            for (int k = 0; k < 9; ++k)
                v[k] = records[i].xyz[k];
            return;
        }
        // The packet's floats first (one address for all nine), then two
        // coordinates at a time (SSE2), the ninth alone.
        float c[9];
        for (int k = 0; k < 9; ++k)
            c[k] = bvh.getCorner(i, k / 3, k % 3);
        const __m128i exponents = _mm_set1_epi64x(std::int64_t{0x7ff} << 52);
        const __m128i shift = _mm_set1_epi64x(std::int64_t{53} << 52);
        for (int k = 0; k < 8; k += 2) {
            const __m128d f = _mm_cvtps_pd(_mm_setr_ps(c[k], c[k + 1], 0.0f, 0.0f));
            const __m128d g = _mm_castsi128_pd(
                _mm_sub_epi64(_mm_and_si128(_mm_castpd_si128(f), exponents), shift));
            const __m128d n = _mm_cvtepi32_pd(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(l.granules + k)));
            _mm_storeu_pd(v + k, _mm_add_pd(f, _mm_mul_pd(n, g)));
        }
        const double f = c[8];
        v[8] = f + static_cast<double>(l.granules[8]) * granule(f);
    }
    // The lean record of hierarchy triangle i, null for a Loop triangle.
    const Lean* lean(std::size_t i) const {
        return hasLoop && kinds[static_cast<std::size_t>(bvh.getPayload(i))] == Kind::loop
                   ? nullptr
                   : &leans[i];
    }
    // The record of hierarchy triangle i, null for a Loop triangle (whose
    // packet corners are exact; its kind found through the payload, which
    // the walk has just read with its packet).
    const Record* record(std::size_t i) const {
        return hasLoop && kinds[static_cast<std::size_t>(bvh.getPayload(i))] == Kind::loop
                   ? nullptr
                   : &records[i];
    }
    // read(the lean record of hierarchy triangle i) in a hierarchy that has
    // them, else read(its full record): both null for a Loop triangle, both
    // with the kind, shadow flag and material, their corners by cornersOf.
    template <class Read>
    bool withRecord(std::size_t i, Read&& read) const {
        return leanTests ? read(lean(i)) : read(record(i));
    }
    void cornersOf(std::size_t, const Record& r, double v[9]) const {
        std::copy(r.xyz, r.xyz + 9, v);
    }
    void cornersOf(std::size_t i, const Lean& l, double v[9]) const { getCorners(i, l, v); }

    // A plain triangle figure's full hit from its record.
    static void completePlainFigureHit(const Record& r, Qx3DPoint& shadingNormal,
                                       Qx3DPoint& geometricNormal, QxSurfaceSample& sample,
                                       QxMaterial*& material);
    // sample = copyRenderSample(material).
    static void copySample(QxMaterial* material, QxSurfaceSample& sample);
    // A triangle figure's geometric test on its record's corners, false as
    // well for a hit beyond bound (t then unset).
    static bool hitsFigure(const double corners[9], const Qx3DPoint& origin,
                           const Qx3DPoint& direction, double bound, double& t);
    static constexpr double infinity = std::numeric_limits<double>::infinity();
    // A triangle figure's tolerance on each weight (their sum has none).
    static constexpr double figureWeightLow = -5e-5;
    static constexpr double figureWeightHigh = 1.00005;
    static constexpr QxSegmentLimits figureSegmentLimits =
        makeSegmentLimits(figureWeightLow, figureWeightHigh);
    // hitsFigure with t <= 1 (inline: the shadow search asks it of every
    // candidate).
    static bool figureCrossesSegment(const double corners[9], const Qx3DPoint& origin,
                                     const Qx3DPoint& segment) {
        const QxSegmentCrossing crossing =
            decideSegmentCrossing(corners, segment, origin, figureSegmentLimits);
        if (crossing != QxSegmentCrossing::unsure)
            return crossing == QxSegmentCrossing::crosses;
        double t = 0.0;
        return hitsFigure(corners, origin, segment, 1.0, t);
    }
    // The Loop patch's test of hierarchy triangle i, on its packet corners.
    bool hitsLoopTriangle(std::size_t i, const Qx3DPoint& origin, const Qx3DPoint& direction,
                          double& t) const;
    // The intersect of a mesh triangle's primitive on the record's corners
    // (a plain one's, from the record alone, skips the texture and plug-in
    // look-ups it has none of).
    static bool intersectMesh(const Record& r, double& t, Qx3DPoint& shadingNormal,
                              Qx3DPoint& geometricNormal, QxSurfaceSample& sample,
                              QxMaterial*& material, const Qx3DPoint& origin,
                              const Qx3DPoint& direction);
    // A plain triangle's sample (its material's) has an opacity of 0.5 or
    // more.
    static bool opaque(const QxMaterial* material);

    QxTriangleBvh bvh;
    // By scene index.
    std::vector<Kind> kinds;
    std::vector<const QxRayPrimitive*> primitives;
    // The records of mesh and subdivision triangles at their hierarchy
    // positions; the slots of Loop triangles and padding are never written
    // nor read, so pages of Loop triangles alone are never touched.
    QxUninitialisedVector<Record> records;
    // Their lean records, at the same positions.
    QxUninitialisedVector<Lean> leans;
    // By scene index: the hierarchy position of a mesh or subdivision
    // triangle (other slots never read).
    QxLargeArray<std::uint32_t> positions;
    // Some hierarchy triangle is a Loop triangle (without one, every
    // hierarchy triangle has a record and its kind need not be looked up).
    bool hasLoop = false;
    // Candidates are tested on their lean records (no hierarchy triangle is
    // a mesh or subdivision triangle; see the top).
    bool leanTests = false;
    std::size_t figureCount = 0;
};
