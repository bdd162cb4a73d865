/*
 * Traces rays against one triangle of a subdivision surface, found by its index in the figure's
 * cache. The ray, box and plane queries read the triangle afresh through readTriangle; a failed
 * read means a miss, an all-zero box or no plane. Camera and light rays share sdivCrossing, which
 * finds the hit, fills the textures and drops hits in texture holes. intersect then builds the
 * surface sample, while intersectLightRay works out the light's transmission.
 */
#include "render/primitives/QxSDivSurfaceRayPrimitive.h"

#include "figures/materials/QxTexCoords.h"
#include "geometry/QxMaxMinBox.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "render/primitives/QxTexturedLightCross.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstring>

namespace {

// Both ray methods and recordHead take their head from here, so they agree on the world render
// box.
QxRecordHeadSource sdivHead(const QxSDivSurfaceFigure& figure) {
    return {figure, QxRecordBox::worldRenderBox};
}

void sdivCorners(const QxSDivSubdividedTriangle& cell, Qx3DPoint corners[3]) {
    for (int k = 0; k < 3; ++k) {
        corners[k] = cell.positions[k];
    }
}

// Patch parameters of the three corners (even: (a0,b0), (a1,b0), (a0,b1);
// odd: (a1,b1), (a0,b1), (a1,b0)).
void cornerParameters(const QxSDivSubdividedTriangle& cell, bool odd, float u[3], float v[3]) {
    // In both orders corner 1 shares v with corner 0 and corner 2 shares u with it; the hit
    // formula in getTextures relies on this.
    const float a0 = cell.parameters[0];
    const float a1 = cell.parameters[1];
    const float b0 = cell.parameters[2];
    const float b1 = cell.parameters[3];
    if (!odd) {
        u[0] = a0;
        v[0] = b0;
        u[1] = a1;
        v[1] = b0;
        u[2] = a0;
        v[2] = b1;
    } else {
        u[0] = a1;
        v[0] = b1;
        u[1] = a0;
        v[1] = b1;
        u[2] = a1;
        v[2] = b0;
    }
}

// The bilinear value of four corner values at patch point (u, v).
float patchBilinear(const float c[4], double u, double v) {
    // The values run round the patch: (0, 0), (1, 0), (1, 1), (0, 1). Each step is rounded to
    // float, so dropping a cast can change the last digits.
    const float low = static_cast<float>((1.0 - u) * c[0] + u * c[1]);
    const float high = static_cast<float>((1.0 - u) * c[3] + u * c[2]);
    return static_cast<float>((1.0 - v) * low + v * high);
}

const QxTexture* sdivTextureOf(const QxTexCoords& coords) {
    QxTexture* texture = nullptr;
    // The identifier's bytes hold the texture pointer itself; memcpy reads them without breaking
    // the aliasing rules. Null means no texture.
    std::memcpy(&texture, &coords.identifier, sizeof texture);
    return texture;
}

} // namespace

bool QxSDivSurfaceRayPrimitive::readTriangle(QxSDivSubdividedTriangle& out) const {
    const QxSDivSurfaceCache* cache = figure->subdivisionCache.get();
    return cache != nullptr && cache->getSubdividedTriangle(triangle, out);
}

// With w null the corners get their texture coordinates but no values are set for a hit.
void QxSDivSurfaceRayPrimitive::getTextures(const QxSDivSubdividedTriangle& cell, const double* w,
                                            QxElementTextures& textures) const {
    textures.viewBumpGreyDivisor = 768.0;
    textures.bumpDeterminantThreshold = 5e-5;
    if (cell.texCoords == nullptr) {
        return;
    }
    const bool odd = (triangle & 1) != 0;
    float u[3];
    float v[3];
    cornerParameters(cell, odd, u, v);
    double hitU = 0.0;
    double hitV = 0.0;
    if (w != nullptr) {
        // Corner 2 has corner 0's u, so their weights add up. On an even cell with u from 0 to
        // 0.5, weights 0.5, 0.25 and 0.25 give 0.75 * 0 + 0.25 * 0.5 = 0.125.
        hitU = static_cast<float>((w[0] + w[2]) * u[0] + w[1] * u[1]);
        hitV = static_cast<float>((w[0] + w[1]) * v[0] + w[2] * v[2]);
    }
    for (int kind = 0; kind < 7; ++kind) {
        const QxTexCoords* coords = cell.texCoords[kind].get();
        QxElementTexture& entry = textures.kinds[kind];
        // The blend reads four corner values, so a kind with fewer is cleared like one without a
        // texture.
        if (coords == nullptr || coords->getLength() < 4 || sdivTextureOf(*coords) == nullptr) {
            entry.texture = nullptr;
            continue;
        }
        entry.texture = sdivTextureOf(*coords);
        for (int k = 0; k < 3; ++k) {
            entry.s[k] = patchBilinear(coords->getU(), u[k], v[k]);
            entry.t[k] = patchBilinear(coords->getV(), u[k], v[k]);
        }
        // A bilinear blend is not linear across a triangle, so the hit needs its own value. With s
        // of 0, 0, 1, 0 round an undivided patch, the centre has 0.25 although the even triangle's
        // three corners have 0.
        if (w != nullptr) {
            entry.hitPointKnown = true;
            entry.hitS = patchBilinear(coords->getU(), hitU, hitV);
            entry.hitT = patchBilinear(coords->getV(), hitU, hitV);
        }
    }
}

QxMaterial* QxSDivSurfaceRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

void QxSDivSurfaceRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ,
                                               double& minX, double& minY, double& minZ) const {
    QxSDivSubdividedTriangle cell;
    if (!readTriangle(cell)) {
        maxX = maxY = maxZ = minX = minY = minZ = 0.0;
        return;
    }
    const Qx3DPoint* c = cell.positions;
    triangleOutBox(c, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxSDivSurfaceRayPrimitive::getPlane(double vertices[9], double plane[4]) const {
    QxSDivSubdividedTriangle cell;
    if (!readTriangle(cell)) {
        return false;
    }
    const Qx3DPoint* c = cell.positions;
    for (int i = 0; i < 3; ++i) {
        vertices[3 * i] = c[i].x;
        vertices[3 * i + 1] = c[i].y;
        vertices[3 * i + 2] = c[i].z;
    }
    // The normal is not normalised: its length is twice the triangle's area, and 0 for a collapsed
    // triangle. A point p on the plane satisfies n . p + plane[3] = 0.
    const Qx3DPoint n = Qx3DPoint::cross(c[1] - c[0], c[2] - c[0]);
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    plane[3] = -Qx3DPoint::dot(n, c[0]);
    return true;
}

namespace {

// The hit of the cell's triangle with the holes; the interpolated normal.
bool sdivCrossing(const QxSDivSurfaceRayPrimitive& primitive, const QxSDivSubdividedTriangle& cell,
                  const Qx3DPoint& origin, const Qx3DPoint& direction, double& t, double w[3],
                  Qx3DPoint& geometric, Qx3DPoint& shading, QxElementTextures& textures) {
    Qx3DPoint corners[3];
    sdivCorners(cell, corners);
    if (!intersectRayTriangleWeights(corners, origin, direction, 5e-5, t, w, geometric)) {
        return false;
    }
    // The hole test needs the coordinates at the hit, so the textures are filled first. By then t,
    // w and geometric are written, so callers must go by the return value.
    primitive.getTextures(cell, w, textures);
    if (isTextureHole(textures, w)) {
        return false;
    }
    // The weighted sum is not normalised here and can be shorter than its parts where the corner
    // normals differ.
    shading = Qx3DPoint(cell.normals[0].x, cell.normals[0].y, cell.normals[0].z) * w[0] +
              Qx3DPoint(cell.normals[1].x, cell.normals[1].y, cell.normals[1].z) * w[1] +
              Qx3DPoint(cell.normals[2].x, cell.normals[2].y, cell.normals[2].z) * w[2];
    return true;
}

} // namespace

bool QxSDivSurfaceRayPrimitive::intersect(const QxRay& ray, QxRayHit& hit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = ray;
    QxSDivSubdividedTriangle cell;
    if (!readTriangle(cell)) {
        return false;
    }
    QxElementTextures textures;
    double w[3];
    if (!sdivCrossing(*this, cell, origin, direction, t, w, geometricNormal, shadingNormal,
                      textures)) {
        return false;
    }
    material = cell.material != nullptr ? cell.material : figure->getMaterial();
    sample.assign(copyRenderSample(material));
    sample.material = material;
    Qx3DPoint corners[3];
    sdivCorners(cell, corners);
    // Textures are applied before the cross materials, which therefore start from the textured
    // sample and normal. Their result is returned, so a ray that meets the triangle can still
    // report a miss.
    applySurfaceTextures(textures, shadingNormal, sample, corners, w);
    return applyCrossMaterials(sdivHead(*figure), material, origin + direction * t, origin,
                               direction, sample, shadingNormal);
}

bool QxSDivSurfaceRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                                  QxLightCrossing& crossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    QxSDivSubdividedTriangle cell;
    if (!readTriangle(cell)) {
        return false;
    }
    QxElementTextures textures;
    double w[3];
    // t counts in lengths of segment, so a t of 1 is the segment's end.
    if (!sdivCrossing(*this, cell, origin, segment, t, w, geometricNormal, shadingNormal,
                      textures)) {
        return false;
    }
    Qx3DPoint corners[3];
    sdivCorners(cell, corners);
    crossTexturedElementLight(sdivHead(*figure),
                              cell.material != nullptr ? cell.material : figure->getMaterial(),
                              textures, corners, w, shadingNormal, refractiveIndex, transmission,
                              origin + segment * t, origin, segment, lightDirection, lightColor,
                              atInfinity, quasiCaustics, quasiCausticsStrength);
    // True means the triangle was crossed, however much light gets through.
    return true;
}

QxRecordHeadSource QxSDivSurfaceRayPrimitive::recordHead() const {
    return sdivHead(*figure);
}
