#include "render/engine/QxTriangleHierarchy.h"

#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxSDivSurfaceRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "render/primitives/QxTriangleRayPrimitive.h"
#include "geometry/QxRayTriangleBody.h"
#include "geometry/QxRayTriangleQuick.h"
#include "mesh/QxTriangleFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <typeinfo>
#include <utility>


namespace {

// The nearest-hit search's opacity limit on the last ray level.
constexpr double lastLevelOpacity = 0.5;


bool finiteCorners(const Qx3DPoint corners[3]) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(corners[k].x) || !std::isfinite(corners[k].y) ||
            !std::isfinite(corners[k].z))
            return false;
    return true;
}

// A mesh triangle whose intersect changes nothing of a geometric hit: no
// texture entry (so no hole and no texture on the sample) and no
// cross-material entry on its material (so no plug-in hole).
bool isPlainMeshTriangle(const QxTriangleMeshRayPrimitive& mesh) {
    QxElementTextures textures;
    mesh.getTextures(textures);
    return !textures.any() &&
           !hasMaterialEntry(mesh.getTriangleMaterial(), &QxFunctionalMaterial::getCrossMaterial);
}

} // namespace

QxTriangleHierarchy::QxTriangleHierarchy(const std::vector<QxRayPrimitive*>& list)
    : kinds(list.size(), Kind::none), primitives(list.begin(), list.end()) {
    // Room for every primitive (pages are touched only as they fill), so
    // that 10^6 triangles are not copied as the arrays grow.
    std::vector<QxTriangleBvh::Triangle> triangles;
    triangles.reserve(list.size());
    // Filled by scene index as the primitives are read, then moved to the
    // hierarchy's order below.
    QxUninitialisedVector<Record> byIndex(list.size());
    for (std::size_t j = 0; j < list.size(); ++j) {
        Qx3DPoint c[3];
        Kind kind = Kind::none;
        if (const auto* micro = dynamic_cast<const QxLoopSurfaceRayPrimitive*>(list[j])) {
            QxLoopSurfaceRayPrimitive::Corner loop[3];
            micro->getCorners(loop);
            for (int k = 0; k < 3; ++k)
                c[k] = loop[k].position;
            kind = Kind::loop;
        } else if (const auto* mesh = dynamic_cast<const QxTriangleMeshRayPrimitive*>(list[j])) {
            mesh->getCorners(c);
            kind = isPlainMeshTriangle(*mesh) ? Kind::plainMesh : Kind::mesh;
        } else if (typeid(*list[j]) == typeid(QxTriangleRayPrimitive)) {
            // As its primitive tests it (P3, P1, P2); a triangle whose plane
            // has no normal is never hit (the scene files it nowhere).
            double vertices[9], plane[4];
            if (!list[j]->getPlane(vertices, plane) ||
                !(std::fabs(plane[0]) + std::fabs(plane[1]) + std::fabs(plane[2]) > 5e-8))
                continue;
            const Qx3DTriangle& triangle =
                static_cast<const QxTriangleRayPrimitive&>(*list[j]).getFigure().getTriangle();
            c[0] = triangle.getVertex2();
            c[1] = triangle.getVertex0();
            c[2] = triangle.getVertex1();
            const QxTriangleFigure& figure =
                static_cast<const QxTriangleRayPrimitive&>(*list[j]).getFigure();
            const QxTriangleTexCoords* mapping = figure.getTextureMapping();
            kind = (mapping == nullptr || mapping->texture == nullptr) &&
                           !hasMaterialEntry(figure.getMaterial(),
                                             &QxFunctionalMaterial::getCrossMaterial)
                       ? Kind::plainFigure
                       : Kind::figure;
        } else if (const auto* sdiv = dynamic_cast<const QxSDivSurfaceRayPrimitive*>(list[j])) {
            QxSDivSubdividedTriangle cell;
            if (!sdiv->readTriangle(cell))
                continue;
            for (int k = 0; k < 3; ++k)
                c[k] = cell.positions[k];
            kind = Kind::subdivision;
        } else {
            continue;
        }
        if (!finiteCorners(c))
            continue;
        QxTriangleBvh::Triangle t;
        for (int k = 0; k < 3; ++k) {
            // Exact for the Loop patches' floats; the boxes' padding covers
            // the rounding of the others.
            t.corners[3 * k] = static_cast<float>(c[k].x);
            t.corners[3 * k + 1] = static_cast<float>(c[k].y);
            t.corners[3 * k + 2] = static_cast<float>(c[k].z);
        }
        t.payload = static_cast<std::int32_t>(j);
        triangles.push_back(t);
        kinds[j] = kind;
        if (kind == Kind::loop) {
            hasLoop = true;
            continue;
        }
        Record& r = byIndex[j];
        for (int k = 0; k < 3; ++k) {
            r.xyz[3 * k] = c[k].x;
            r.xyz[3 * k + 1] = c[k].y;
            r.xyz[3 * k + 2] = c[k].z;
        }
        r.primitive = list[j];
        r.smooth = false;
        r.blocksLight = (kind == Kind::plainFigure || kind == Kind::plainMesh) &&
                        list[j]->castsShadow() && list[j]->stopsLightAtEveryCrossing();
        r.material = nullptr;
        if (kind == Kind::mesh || kind == Kind::plainMesh) {
            const auto& mesh = static_cast<const QxTriangleMeshRayPrimitive&>(*list[j]);
            if (const float* normals = mesh.getShadingNormals()) {
                std::copy(normals, normals + 9, r.normals);
                r.smooth = true;
            }
            r.material = mesh.getTriangleMaterial();
        } else if (figureKind(kind)) {
            const QxTriangleFigure& figure =
                static_cast<const QxTriangleRayPrimitive&>(*list[j]).getFigure();
            r.material = figure.getMaterial();
            // As QxTriangleRayPrimitive::intersect works it out.
            const Qx3DPoint n = figure.getTriangle().getNormal().normalized();
            const double normal[3] = {n.x, n.y, n.z};
            std::memcpy(r.normals, normal, sizeof normal);
        }
        r.kind = kind;
        if (figureKind(kind))
            ++figureCount;
    }
    bvh = QxTriangleBvh(triangles);
    // A candidate's record lies beside those of the triangles sharing its
    // leaf, in the order the walks meet them; the slots of padding and Loop
    // triangles are never written nor read.
    const std::size_t slots = bvh.getSlotCount();
    // Left uninitialised: only the slots of mesh and subdivision triangles
    // are written (and read).
    records.resize(slots);
    positions = makeLargeArray<std::uint32_t>(list.size());
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < slots; ++i) {
        if (i + ahead < slots && bvh.holds(i + ahead)) {
            const char* later = reinterpret_cast<const char*>(
                &byIndex[static_cast<std::size_t>(bvh.getPayload(i + ahead))]);
            _mm_prefetch(later, _MM_HINT_T0);
            _mm_prefetch(later + sizeof(Record) - 1, _MM_HINT_T0);
        }
        if (!bvh.holds(i))
            continue;
        const auto j = static_cast<std::size_t>(bvh.getPayload(i));
        if (kinds[j] == Kind::loop)
            continue;
        records[i] = byIndex[j];
        positions[j] = static_cast<std::uint32_t>(i);
    }
    leanTests = std::none_of(kinds.begin(), kinds.end(), [](Kind k) {
        return k == Kind::mesh || k == Kind::plainMesh || k == Kind::subdivision;
    });
    if (leanTests)
        leans.resize(slots);
    for (std::size_t i = 0; leanTests && i < slots; ++i) {
        if (!bvh.holds(i) || kinds[static_cast<std::size_t>(bvh.getPayload(i))] == Kind::loop)
            continue;
        const Record& r = records[i];
        Lean& l = leans[i];
        l.kind = r.kind;
        l.blocksLight = r.blocksLight;
        l.material = r.material;
        l.exact = true;
        for (int k = 0; k < 9; ++k) {
            const double f = bvh.getCorner(i, k / 3, k % 3);
            // The count of granules, where it is one (else any: the check
            // below marks the triangle).
            double n = 0.0;
            if (f != 0.0 && std::isfinite(f))
                n = (r.xyz[k] - f) / granule(f);
            if (!(std::fabs(n) < 0x1p30) || n != std::trunc(n)) {
                l.exact = false;
                n = 0.0;
            }
            l.granules[k] = static_cast<std::int32_t>(n);
        }
        if (l.exact) {
            // Back to the bit, or read from the record.
            double v[9];
            getCorners(i, l, v);
            for (int k = 0; k < 9; ++k)
                l.exact = l.exact && std::bit_cast<std::uint64_t>(v[k]) ==
                                         std::bit_cast<std::uint64_t>(r.xyz[k]);
        }
        l.normalOnCorners = false;
        if (r.kind == Kind::plainFigure) {
            double v[9], normal[3];
            getCorners(i, l, v);
            // As completePlainHit works it out from the test's crossing.
            const Qx3DPoint n = figureCross(v).normalized();
            std::memcpy(normal, r.normals, sizeof normal);
            l.normalOnCorners = std::bit_cast<std::uint64_t>(n.x) ==
                                    std::bit_cast<std::uint64_t>(normal[0]) &&
                                std::bit_cast<std::uint64_t>(n.y) ==
                                    std::bit_cast<std::uint64_t>(normal[1]) &&
                                std::bit_cast<std::uint64_t>(n.z) ==
                                    std::bit_cast<std::uint64_t>(normal[2]);
        }
    }
}

bool QxTriangleHierarchy::hitsFigure(const double corners[9], const Qx3DPoint& origin,
                                     const Qx3DPoint& direction, double bound, double& t) {
    // QxTriangleRayPrimitive's crossing (qx_ray_triangle_body's), bit for
    // bit. A hit beyond the bound ends before its weights, and one whose
    // first weight is out before its second.
    qx_ray_triangle_body::Test<double> p(corners, corners + 3, corners + 6, direction, origin);
    long double distance = 0.0L;
    if (!p.crossingDistance(distance))
        return false;
    t = static_cast<double>(distance);
    if (!(distance >= 0.0L) || t > bound)
        return false;
    const double u = p.firstWeight();
    if (u < figureWeightLow || u > figureWeightHigh)
        return false;
    const double v = p.secondWeight();
    return !(v < figureWeightLow || v > figureWeightHigh || u + v > 1.0);
}

void QxTriangleHierarchy::completePlainFigureHit(const Record& r, Qx3DPoint& shadingNormal,
                                                 Qx3DPoint& geometricNormal,
                                                 QxSurfaceSample& sample, QxMaterial*& material) {
    // QxTriangleRayPrimitive::intersect without a texture and without a
    // cross-material entry, which leave the sample and the normals as made.
    double normal[3];
    std::memcpy(normal, r.normals, sizeof normal);
    geometricNormal = Qx3DPoint(normal[0], normal[1], normal[2]);
    shadingNormal = geometricNormal;
    material = r.material;
    copyRenderSample(material, sample);
}

void QxTriangleHierarchy::copySample(QxMaterial* material, QxSurfaceSample& sample) {
    copyRenderSample(material, sample);
}

double QxTriangleHierarchy::crossingRefractiveIndex(std::size_t i) const {
    // As the primitive's intersectLightRay reports it: its material's render
    // sample's, which neither a texture nor a plug-in entry changes.
    return copyRenderSample(leanTests ? leans[i].material : records[i].material).refractiveIndex;
}

bool QxTriangleHierarchy::hitsLoopTriangle(std::size_t i, const Qx3DPoint& origin,
                                                const Qx3DPoint& direction, double& t) const {
    Qx3DPoint c[3];
    bvh.getCorners(i, c);
    return QxLoopSurfaceRayPrimitive::hitsCorners(c, origin, direction, t);
}

bool QxTriangleHierarchy::opaque(const QxMaterial* material) {
    // The sample's opacity is its material's render sample's
    // (copyRenderSample; no texture changes it).
    if (material == nullptr)
        return true;
    const QxSurfaceSample* sample = material->getRenderSample();
    return sample != nullptr && sample->opacity >= lastLevelOpacity;
}

bool QxTriangleHierarchy::intersectMesh(const Record& r, double& t, Qx3DPoint& shadingNormal,
                                             Qx3DPoint& geometricNormal, QxSurfaceSample& sample,
                                             QxMaterial*& material, const Qx3DPoint& origin,
                                             const Qx3DPoint& direction) {
    Qx3DPoint c[3];
    r.get(c);
    if (r.kind != Kind::plainMesh)
        return static_cast<const QxTriangleMeshRayPrimitive&>(*r.primitive)
            .intersectCorners(c, t, shadingNormal, geometricNormal, sample, material, origin,
                              direction);
    return QxTriangleMeshRayPrimitive::intersectPlainCorners(
        c, r.smooth ? r.normals : nullptr, r.material, t, shadingNormal, geometricNormal, sample,
        material, origin, direction);
}

bool QxTriangleHierarchy::intersect(std::size_t i, const QxRay& ray, QxRayHit& hit) const {
    const Record* r = record(i);
    if (r == nullptr)
        return primitives[static_cast<std::size_t>(bvh.getPayload(i))]->intersect(ray, hit);
    if (r->kind == Kind::mesh || r->kind == Kind::plainMesh)
        return intersectMesh(*r, hit.t, hit.shadingNormal, hit.geometricNormal, hit.sample,
                             hit.material, ray.origin, ray.direction);
    // Its primitive from the record the test has just read.
    return r->primitive->intersect(ray, hit);
}

bool QxTriangleHierarchy::intersectPrimitive(std::size_t j, const QxRay& ray, QxRayHit& hit,
                                                  const QxRayPrimitive& primitive) const {
    if (j < kinds.size() && (kinds[j] == Kind::mesh || kinds[j] == Kind::plainMesh))
        return intersectMesh(records[positions[j]], hit.t, hit.shadingNormal, hit.geometricNormal,
                             hit.sample, hit.material, ray.origin, ray.direction);
    return primitive.intersect(ray, hit);
}
