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

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxTriangleBvh.h"
#include "geometry/QxUninitialisedVector.h"
#include "render/primitives/QxRayTriangleWeights.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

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
    // Hierarchy triangle i is a triangle figure's (read from its record).
    bool isFigure(std::size_t i) const {
        const Record* r = record(i);
        return r != nullptr && figureKind(r->kind);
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
    // On a mesh or subdivision triangle's hit, a crossing given gets what
    // completePlainHit needs.
    bool hitsTriangle(std::size_t i, const Qx3DPoint& origin, const Qx3DPoint& direction,
                      double& t, qx_ray_triangle::Crossing* crossing = nullptr) const {
        const Record* r = record(i);
        if (r == nullptr)
            return hitsLoopTriangle(i, origin, direction, t);
        if (figureKind(r->kind))
            return hitsFigure(*r, origin, direction, t);
        double w[3];
        Qx3DPoint normal;
        return qx_ray_triangle::weights<false>(
            {r->xyz[0], r->xyz[1], r->xyz[2]}, {r->xyz[3], r->xyz[4], r->xyz[5]},
            {r->xyz[6], r->xyz[7], r->xyz[8]}, origin, direction,
            r->kind == Kind::subdivision ? subdivisionTolerance : meshTolerance, t, w, normal,
            crossing);
    }

    // hitsTriangle with t <= 1: whether the segment origin + t * segment,
    // t <= 1, crosses hierarchy triangle i (a shadow segment's question). A
    // triangle figure's is decided in double where that is sure to give the
    // long-double test's answer (decideSegmentCrossing), else by that test.
    bool crossesSegment(std::size_t i, const Qx3DPoint& origin, const Qx3DPoint& segment) const {
        const Record* r = record(i);
        if (r != nullptr && figureKind(r->kind))
            return figureCrossesSegment(*r, origin, segment);
        double t = 0.0;
        return hitsTriangle(i, origin, segment, t) && t <= 1.0;
    }

    // Starts loading the records of hierarchy triangles [first, first +
    // count), a leaf's run that a walk is about to open (with its packets).
    void prefetchRecords(std::uint32_t first, std::uint32_t count) const {
        const char* p = reinterpret_cast<const char*>(records.data() + first);
        for (std::uint32_t k = 0; k < count; ++k, p += sizeof(Record)) {
            QxTriangleBvh::loadSoon(p);
            QxTriangleBvh::loadSoon(p + 64);
        }
    }

    // True when the primitive of hierarchy triangle i, asked for a hit its
    // geometric test found, is sure to accept it with the same t, and (on
    // the last ray level, where the nearest-hit search passes through
    // surfaces of opacity below 0.5) with an opacity of 0.5 or more.
    // A plain triangle figure's (one without texture and cross-material
    // entry) is sure too.
    bool acceptsOnGeometry(std::size_t i, bool lastLevel) const {
        const Record* r = record(i);
        if (r == nullptr || (r->kind != Kind::plainMesh && r->kind != Kind::plainFigure) ||
            (lastLevel && !opaque(*r)))
            return false;
        return true;
    }

    // True when the primitive of hierarchy triangle i, asked for a light
    // crossing where its geometric test hit, is sure to report one that
    // stops the light (its transmission 0): a plain mesh triangle or
    // triangle figure that casts shadows and whose material stops light at
    // every crossing (QxRayPrimitive::stopsLightAtEveryCrossing). No texture
    // can cut a hole in it, so the crossing is the test's.
    bool blocksLightOnGeometry(std::size_t i) const {
        const Record* r = record(i);
        return r != nullptr && r->blocksLight;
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

    // The intersect of hierarchy triangle i, one that acceptsOnGeometry
    // vouches for, after hitsTriangle has hit it with this crossing: the
    // same normals, sample and material, without testing it again (its t is
    // the test's). A plain triangle figure's is made from its record alone
    // (its primitive's intersect reads its figure, a line of memory
    // elsewhere, for what the record holds): its plane's unit normal on both
    // faces and its material's render sample; the crossing is not read.
    void completePlainHit(std::size_t i, const qx_ray_triangle::Crossing& crossing,
                          Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                          QxSurfaceSample& sample, QxMaterial*& material) const {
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
    // The record of hierarchy triangle i, null for a Loop triangle (whose
    // packet corners are exact; its kind found through the payload, which
    // the walk has just read with its packet).
    const Record* record(std::size_t i) const {
        return hasLoop && kinds[static_cast<std::size_t>(bvh.getPayload(i))] == Kind::loop
                   ? nullptr
                   : &records[i];
    }

    // A plain triangle figure's full hit from its record.
    static void completePlainFigureHit(const Record& r, Qx3DPoint& shadingNormal,
                                       Qx3DPoint& geometricNormal, QxSurfaceSample& sample,
                                       QxMaterial*& material);
    // A triangle figure's geometric test on its record's corners.
    static bool hitsFigure(const Record& r, const Qx3DPoint& origin, const Qx3DPoint& direction,
                           double& t);
    // hitsFigure with t <= 1.
    static bool figureCrossesSegment(const Record& r, const Qx3DPoint& origin,
                                     const Qx3DPoint& segment);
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
    // A plain mesh triangle's sample has an opacity of 0.5 or more.
    static bool opaque(const Record& r);

    QxTriangleBvh bvh;
    // By scene index.
    std::vector<Kind> kinds;
    std::vector<const QxRayPrimitive*> primitives;
    // The records of mesh and subdivision triangles at their hierarchy
    // positions; the slots of Loop triangles and padding are never written
    // nor read, so pages of Loop triangles alone are never touched.
    QxUninitialisedVector<Record> records;
    // By scene index: the hierarchy position of a mesh or subdivision
    // triangle (other slots never read).
    QxLargeArray<std::uint32_t> positions;
    // Some hierarchy triangle is a Loop triangle (without one, every
    // hierarchy triangle has a record and its kind need not be looked up).
    bool hasLoop = false;
    std::size_t figureCount = 0;
};
