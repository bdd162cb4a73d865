/*
 * Intersects view rays and shadow rays with a single mesh triangle. Both paths fetch corners and
 * textures from the figure, run the same triangle and hole test, blend the corner normals, and
 * then hand over to the material plug-ins. View rays end in applyCrossMaterials, which can still
 * refuse the hit; shadow rays end in crossTexturedElementLight, which fills in the transmission. A
 * shorter static path serves plain triangles from data its caller has gathered beforehand. The
 * outputs of a test are meaningful only when it returns true.
 */
#include "render/primitives/QxTriangleMeshRayPrimitive.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxMaxMinBox.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxRayTriangleWeights.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "render/primitives/QxTexturedLightCross.h"

#include <algorithm>
#include <cmath>

namespace {

// The one place that pairs the figure with its box for plug-in records, so the crossings here and
// recordHead describe the figure alike.
QxRecordHeadSource meshHead(const QxTriangleMeshFigure& figure) {
    return {figure, QxRecordBox::worldRenderBox};
}

} // namespace

bool intersectRayTriangleWeights(const Qx3DPoint corners[3], const Qx3DPoint& origin,
                                 const Qx3DPoint& direction, double tolerance, double& t,
                                 double w[3], Qx3DPoint& normal) {
    const auto vec = [](const Qx3DPoint& p) { return qx_ray_triangle::Vec{p.x, p.y, p.z}; };
    return qx_ray_triangle::weights<true>(vec(corners[0]), vec(corners[1]), vec(corners[2]), origin,
                                          direction, tolerance, t, w, normal);
}

// The corner pointers are dereferenced without a test, so the triangle index must still be valid
// in the mesh. The positions are copied out, and a later change to the mesh does not reach them.
void QxTriangleMeshRayPrimitive::getCorners(Qx3DPoint corners[3]) const {
    QxTriangleMeshVertex* c0 = nullptr;
    QxTriangleMeshVertex* c1 = nullptr;
    QxTriangleMeshVertex* c2 = nullptr;
    getMeshTriangleCorners(*figure->getMesh(), triangle, c0, c1, c2);
    corners[0] = *c0;
    corners[1] = *c1;
    corners[2] = *c2;
}

void QxTriangleMeshRayPrimitive::getTextures(QxElementTextures& textures) const {
    // 765 is 3 x 255, the largest sum of three colour bytes, so a white texel has grey 1.
    textures.viewBumpGreyDivisor = 765.0;
    textures.bumpDeterminantThreshold = 5e-6;
    // Most meshes have no texture list at all: one look instead of seven.
    const bool any = figure->hasTextureCoords();
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        const QxTriangleTexCoords* entry =
            any ? figure->getTriangleTextureCoords(kind, triangle) : nullptr;
        QxElementTexture& out = textures.kinds[kind];
        if (entry == nullptr || entry->texture == nullptr) {
            // Only the texture pointer is cleared; s and t are not written, so readers must check
            // the pointer first.
            out.texture = nullptr;
            continue;
        }
        out.texture = entry->texture;
        std::copy(entry->u, entry->u + 3, out.s);
        std::copy(entry->v, entry->v + 3, out.t);
    }
}

// The choice is made anew at each call, so a per-triangle material set or removed later takes
// effect at once.
QxMaterial* QxTriangleMeshRayPrimitive::getTriangleMaterial() const {
    QxMaterial* partial = figure->getTrianglePartialMaterial(triangle);
    return partial != nullptr ? partial : figure->getMaterial();
}

QxMaterial* QxTriangleMeshRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

void QxTriangleMeshRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                double& minX, double& minY, double& minZ) const {
    Qx3DPoint c[3];
    getCorners(c);
    triangleOutBox(c, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxTriangleMeshRayPrimitive::getPlane(double vertices[9], double plane[4]) const {
    Qx3DPoint c[3];
    getCorners(c);
    for (int i = 0; i < 3; ++i) {
        vertices[3 * i] = c[i].x;
        vertices[3 * i + 1] = c[i].y;
        vertices[3 * i + 2] = c[i].z;
    }
    // The normal is left unnormalised, with a length of twice the triangle's area, and plane[3] is
    // scaled to match, so that n . p + plane[3] = 0 on the plane. Corners (0,0,2), (2,0,2),
    // (0,2,2) give the plane (0, 0, 4, -8).
    const Qx3DPoint n = Qx3DPoint::cross(c[1] - c[0], c[2] - c[0]);
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    plane[3] = -Qx3DPoint::dot(n, c[0]);
    return true;
}

bool QxTriangleMeshRayPrimitive::intersectTriangle(const Qx3DPoint corners[3],
                                                   const Qx3DPoint& origin,
                                                   const Qx3DPoint& direction, double& t,
                                                   double w[3], Qx3DPoint& normal,
                                                   const QxElementTextures& textures) const {
    // intersectPlainCorners passes the same tolerance; the two must stay equal or a triangle would
    // gain or lose edge hits depending on the path taken.
    if (!intersectRayTriangleWeights(corners, origin, direction, 5e-6, t, w, normal)) {
        return false;
    }
    // The hole test needs the weights to find the texture point, so it comes second. On a hole t,
    // w and normal have already been written although the result is false.
    return !isTextureHole(textures, w);
}

const float* QxTriangleMeshRayPrimitive::getShadingNormals() const {
    const float* normals = figure->getNormals();
    // Each triangle owns nine floats, three per corner. Triangle 2 starts at float 18 and needs at
    // least 27 in the array; a shorter array falls back to the geometric normal instead of being
    // read past its end.
    const std::uint32_t needed = 9u * (static_cast<std::uint32_t>(triangle) + 1u);
    if (!figure->smoothShading || normals == nullptr || figure->getNormalCount() < needed) {
        return nullptr;
    }
    return normals + 9 * triangle;
}

// The weighted sum is not brought back to unit length: (1,0,0) and (0,1,0) at weights of one half
// give (0.5, 0.5, 0).
Qx3DPoint QxTriangleMeshRayPrimitive::blendNormals(const float* n, const double w[3],
                                                   const Qx3DPoint& geometric) {
    if (n == nullptr) {
        return geometric;
    }
    return Qx3DPoint(n[0], n[1], n[2]) * w[0] + Qx3DPoint(n[3], n[4], n[5]) * w[1] +
           Qx3DPoint(n[6], n[7], n[8]) * w[2];
}

bool QxTriangleMeshRayPrimitive::intersect(const QxRay& ray, QxRayHit& hit) const {
    // These names refer to the fields of hit, so writing them fills the caller's record; context
    // is left untouched.
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = ray;
    Qx3DPoint corners[3];
    getCorners(corners);
    return intersectCorners(corners, t, shadingNormal, geometricNormal, sample, material, origin,
                            direction);
}

bool QxTriangleMeshRayPrimitive::intersectCorners(const Qx3DPoint corners[3], double& t,
                                                  Qx3DPoint& shadingNormal,
                                                  Qx3DPoint& geometricNormal,
                                                  QxSurfaceSample& sample, QxMaterial*& material,
                                                  const Qx3DPoint& origin,
                                                  const Qx3DPoint& direction) const {
    QxElementTextures textures;
    getTextures(textures);
    double w[3];
    if (!intersectTriangle(corners, origin, direction, t, w, geometricNormal, textures)) {
        return false;
    }
    // The normal has to be blended before the textures are applied, because a bump tilts the
    // normal it is given.
    shadingNormal = shadingNormalAt(w, geometricNormal);
    material = getTriangleMaterial();
    sample.assign(copyRenderSample(material));
    // Set after the assignment so that the sample names this triangle's material whatever the
    // copied sample held.
    sample.material = material;
    applySurfaceTextures(textures, shadingNormal, sample, corners, w);
    // Comes last so that the plug-ins see the textured sample and the bumped normal; their answer
    // decides whether this counts as a hit.
    return applyCrossMaterials(meshHead(*figure), material, origin + direction * t, origin,
                               direction, sample, shadingNormal);
}

// Reads nothing from a figure: the caller passes in the normals and the material, which must
// belong to the same triangle as the corners. No holes are tested, hence the condition that the
// triangle has no textures.
bool QxTriangleMeshRayPrimitive::intersectPlainCorners(
    const Qx3DPoint corners[3], const float* shadingNormals, QxMaterial* triangleMaterial,
    double& t, Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal, QxSurfaceSample& sample,
    QxMaterial*& material, const Qx3DPoint& origin, const Qx3DPoint& direction) {
    double w[3];
    if (!intersectRayTriangleWeights(corners, origin, direction, 5e-6, t, w, geometricNormal)) {
        return false;
    }
    completePlainHit(shadingNormals, triangleMaterial, w, geometricNormal, shadingNormal, sample,
                     material);
    return true;
}

// Repeats the normal, material and sample steps of intersectCorners, so a change to those steps
// there belongs here too. Null shadingNormals give the geometric normal.
void QxTriangleMeshRayPrimitive::completePlainHit(const float* shadingNormals,
                                                  QxMaterial* triangleMaterial, const double w[3],
                                                  const Qx3DPoint& geometricNormal,
                                                  Qx3DPoint& shadingNormal, QxSurfaceSample& sample,
                                                  QxMaterial*& material) {
    shadingNormal = blendNormals(shadingNormals, w, geometricNormal);
    material = triangleMaterial;
    sample.assign(copyRenderSample(material));
    sample.material = material;
}

bool QxTriangleMeshRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                                   QxLightCrossing& crossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    Qx3DPoint corners[3];
    getCorners(corners);
    QxElementTextures textures;
    getTextures(textures);
    double w[3];
    // The whole segment serves as the direction, so t is a fraction of it: t = 0.25 lies a quarter
    // of the way along. This method does not compare t with 1.
    if (!intersectTriangle(corners, origin, segment, t, w, geometricNormal, textures)) {
        return false;
    }
    shadingNormal = shadingNormalAt(w, geometricNormal);
    crossTexturedElementLight(meshHead(*figure), getTriangleMaterial(), textures, corners, w,
                              shadingNormal, refractiveIndex, transmission, origin + segment * t,
                              origin, segment, lightDirection, lightColor, atInfinity,
                              quasiCaustics, quasiCausticsStrength);
    // A geometric crossing is reported even when the material lets all the light through; the
    // effect on the light is in transmission.
    return true;
}

bool QxTriangleMeshRayPrimitive::stopsLightAtEveryCrossing() const {
    QxElementTextures textures;
    getTextures(textures);
    // The material is asked only when there are no textures. One texture of whatever kind is
    // enough for false, as the answer has to hold at every point of the triangle.
    return !textures.any() && materialStopsCrossingLight(getTriangleMaterial());
}

QxRecordHeadSource QxTriangleMeshRayPrimitive::recordHead() const {
    return meshHead(*figure);
}
