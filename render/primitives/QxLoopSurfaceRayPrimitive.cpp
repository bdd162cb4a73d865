/*
 * Traces one small flat triangle out of the triangular point grid that a subdivided control
 * triangle was evaluated to. A primitive is little more than a patch and microIndex: getCorners
 * turns these into positions, normals and control triangle weights, and the box, the plane and
 * both ray tests start from it. Camera and light rays share hitMicroTriangle, which also rejects
 * texture holes, then part ways for texturing and material plug-ins. Corners are worked out afresh
 * on each call, so the patch's grid must stay alive and unchanged while its primitives are in use.
 */
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "subdivision/QxLoopSurfacePatch.h"

#include <algorithm>
#include <cmath>

namespace {

// One source for recordHead and for the plug-in calls of both ray paths, so they agree on figure
// and box.
QxRecordHeadSource loopHead(const QxLoopSurfacePatch& patch) {
    return {*patch.figure, QxRecordBox::worldRenderBox};
}

// Looked up by the control face, so all small triangles of a patch share one material; the
// figure's own serves when the face has none.
QxMaterial* loopControlMaterial(const QxLoopSurfacePatch& patch) {
    QxMaterial* partial = patch.figure->getTrianglePartialMaterial(patch.faceIndex);
    return partial != nullptr ? partial : patch.figure->getMaterial();
}

} // namespace

// Row a of the grid holds 2a + 1 triangles, so the rows before it hold a * a and the root of the
// index gives the row. Even b takes one point of row a and two of row a + 1, odd b the reverse.
// Index 7: a = 2, b = 3, c = 1, odd, so the points are (2,1), (3,2) and (2,2).
void QxLoopSurfaceRayPrimitive::getCorners(Corner corners[3]) const {
    const int n = patch->gridSize;
    // The small addend keeps a perfect square in its own row should the root come out a hair low.
    // It cannot lift the index before a square: m * m - 1 has a root about 1 / (2m) short of m,
    // above 1e-5 for any int index.
    const int a = static_cast<int>(std::floor(std::sqrt(double(microIndex)) + 1e-6));
    const int b = microIndex - a * a;
    const int c = b / 2;
    const int places[2][3][2] = {{{a, c}, {a + 1, c}, {a + 1, c + 1}},
                                 {{a, c}, {a + 1, c + 1}, {a, c + 1}}};
    const auto& place = places[b & 1];
    const float span = static_cast<float>(n - 1);
    for (int k = 0; k < 3; ++k) {
        const int r = place[k][0];
        const int col = place[k][1];
        const std::size_t i = QxLoopSurfacePatch::index(r, col);
        Corner& out = corners[k];
        out.position = {patch->position[0][i], patch->position[1][i], patch->position[2][i]};
        out.normal = {patch->normal[0][i], patch->normal[1][i], patch->normal[2][i]};
        // Point (0,0) is control corner 0, (n-1,0) corner 1 and (n-1,n-1) corner 2. With n = 5,
        // point (3,1) gets 1/4, 2/4 and 1/4.
        out.weights[0] = static_cast<float>(n - 1 - r) / span;
        out.weights[1] = static_cast<float>(r - col) / span;
        // Taken as the remainder, so that the three add up to one despite rounding.
        out.weights[2] = 1.0f - out.weights[0] - out.weights[1];
    }
}

void QxLoopSurfaceRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ,
                                               double& minX, double& minY, double& minZ) const {
    Corner c[3];
    getCorners(c);
    maxX = std::max({c[0].position.x, c[1].position.x, c[2].position.x});
    maxY = std::max({c[0].position.y, c[1].position.y, c[2].position.y});
    maxZ = std::max({c[0].position.z, c[1].position.z, c[2].position.z});
    minX = std::min({c[0].position.x, c[1].position.x, c[2].position.x});
    minY = std::min({c[0].position.y, c[1].position.y, c[2].position.y});
    minZ = std::min({c[0].position.z, c[1].position.z, c[2].position.z});
}

bool QxLoopSurfaceRayPrimitive::getPlane(double vertices[9], double plane[4]) const {
    Corner c[3];
    getCorners(c);
    for (int i = 0; i < 3; ++i) {
        vertices[3 * i] = c[i].position.x;
        vertices[3 * i + 1] = c[i].position.y;
        vertices[3 * i + 2] = c[i].position.z;
    }
    // Not normalised: its length is twice the triangle's area, and plane[3] carries the same
    // scale. Divide by that length before reading distances from the plane.
    const Qx3DPoint n =
        Qx3DPoint::cross(c[2].position - c[1].position, c[0].position - c[2].position);
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    plane[3] = -(n.x * c[0].position.x + n.y * c[0].position.y + n.z * c[0].position.z);
    return true;
}

QxMaterial* QxLoopSurfaceRayPrimitive::getMaterial() const {
    return loopControlMaterial(*patch);
}

// c holds the hit's weights on the control triangle, not on the small one; with null only the
// corners' coordinates are filled in.
void QxLoopSurfaceRayPrimitive::getTextures(const Corner corners[3], const double* c,
                                            QxElementTextures& textures) const {
    textures.viewBumpGreyDivisor = 768.0;
    textures.bumpDeterminantThreshold = 5e-6;
    textures.packedTexelValue = true;
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        const QxTriangleTexCoords* entry =
            patch->figure->getTriangleTextureCoords(kind, patch->faceIndex);
        QxElementTexture& out = textures.kinds[kind];
        if (entry == nullptr || entry->texture == nullptr) {
            // Kinds without a texture are cleared explicitly; the corner and hit fields stay unset
            // for them.
            out.texture = nullptr;
            continue;
        }
        out.texture = entry->texture;
        // The corners' coordinates from their control weights; the hit's
        // from its own, so the texture lies as on the control triangle.
        for (int k = 0; k < 3; ++k) {
            const float* w = corners[k].weights;
            out.s[k] = entry->u[0] * w[0] + entry->u[1] * w[1] + entry->u[2] * w[2];
            out.t[k] = entry->v[0] * w[0] + entry->v[1] * w[1] + entry->v[2] * w[2];
        }
        if (c != nullptr) {
            out.hitPointKnown = true;
            out.hitS =
                static_cast<float>(entry->u[0] * c[0] + entry->u[1] * c[1] + entry->u[2] * c[2]);
            out.hitT =
                static_cast<float>(entry->v[0] * c[0] + entry->v[1] * c[1] + entry->v[2] * c[2]);
        }
    }
}

void QxLoopSurfaceRayPrimitive::applyTextures(const Corner corners[3], const double c[3],
                                              Qx3DPoint& shadingNormal,
                                              QxSurfaceSample& sample) const {
    QxElementTextures textures;
    getTextures(corners, c, textures);
    if (!textures.any())
        return;
    const Qx3DPoint points[3] = {corners[0].position, corners[1].position, corners[2].position};
    applySurfaceTextures(textures, shadingNormal, sample, points, c);
}

void QxLoopSurfaceRayPrimitive::applyShadowTextures(const Corner corners[3], const double c[3],
                                                    float filter[3], double& opacity,
                                                    Qx3DPoint& shadingNormal) const {
    QxElementTextures textures;
    getTextures(corners, c, textures);
    if (!textures.any())
        return;
    const Qx3DPoint points[3] = {corners[0].position, corners[1].position, corners[2].position};
    applyLightTextures(textures, filter, opacity, shadingNormal, points, c);
}

bool QxLoopSurfaceRayPrimitive::hitsCorners(const Qx3DPoint points[3], const Qx3DPoint& origin,
                                            const Qx3DPoint& direction, double& t, double w[3],
                                            Qx3DPoint& normal) {
    return intersectRayTriangleWeights(points, origin, direction, 5e-6, t, w, normal);
}

// The outputs count only when this returns true: c is already written when a texture hole turns
// the hit down.
bool QxLoopSurfaceRayPrimitive::hitMicroTriangle(const Corner corners[3], const Qx3DPoint& origin,
                                                 const Qx3DPoint& direction, double& t, double w[3],
                                                 Qx3DPoint& normal, double c[3]) const {
    const Qx3DPoint points[3] = {corners[0].position, corners[1].position, corners[2].position};
    if (!hitsCorners(points, origin, direction, t, w, normal))
        return false;
    // Carries the hit from the small triangle to the control triangle by blending the corners'
    // weights. With n = 3 and index 0 the corners weigh (1,0,0), (.5,.5,0) and (.5,0,.5); w =
    // (.5,.25,.25) then gives c = (.75,.125,.125).
    for (int j = 0; j < 3; ++j)
        c[j] = w[0] * corners[0].weights[j] + w[1] * corners[1].weights[j] +
               w[2] * corners[2].weights[j];
    QxElementTextures textures;
    getTextures(corners, c, textures);
    return !isTextureHole(textures, c);
}

// The order matters: the sample starts as the material's values, the textures change it and the
// shading normal, and the plug-ins see the result. Their answer is the return value, so a ray that
// meets the triangle can still report no hit, with the fields of hit already written.
bool QxLoopSurfaceRayPrimitive::intersect(const QxRay& ray, QxRayHit& hit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = ray;
    Corner corners[3];
    getCorners(corners);
    double w[3];
    double c[3];
    if (!hitMicroTriangle(corners, origin, direction, t, w, geometricNormal, c))
        return false;
    // Interpolated, not renormalised.
    shadingNormal = corners[0].normal * w[0] + corners[1].normal * w[1] + corners[2].normal * w[2];
    material = getMaterial();
    sample.assign(copyRenderSample(material));
    sample.material = material;
    applyTextures(corners, c, shadingNormal, sample);
    return applyCrossMaterials(loopHead(*patch), material, origin + direction * t, origin,
                               direction, sample, shadingNormal);
}

// True means the triangle is crossed outside any texture hole; what the crossing does to the light
// is left to crossLightAt. t counts along segment, not lightDirection.
bool QxLoopSurfaceRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                                  QxLightCrossing& crossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    Corner corners[3];
    getCorners(corners);
    double w[3];
    double c[3];
    if (!hitMicroTriangle(corners, origin, segment, t, w, geometricNormal, c))
        return false;
    shadingNormal = corners[0].normal * w[0] + corners[1].normal * w[1] + corners[2].normal * w[2];
    QxMaterial* material = getMaterial();
    const QxSurfaceSample sample = copyRenderSample(material);
    // The textures work on this state's filter, opacity and normal, leaving the sample as the
    // material gave it and the crossing's shadingNormal as blended above.
    QxLightCrossState state = startLightCross(sample, shadingNormal);
    applyShadowTextures(corners, c, state.filter, state.opacity, state.shadingNormal);
    crossLightAt(loopHead(*patch), material, sample, state, query, crossing, origin + segment * t);
    return true;
}

// Appends to out, keeping what is there. Rows of 1, 3, 5, ... triangles add up to (gridSize - 1)
// squared, the numbering getCorners undoes: gridSize 5 gives indices 0 to 15. A gridSize of 1 adds
// nothing, which also keeps the span getCorners divides by from being zero.
void makeLoopSurfacePrimitives(std::vector<QxRayPrimitivePtr>& out, const QxLoopSurfacePatch& patch,
                               std::pmr::memory_resource* arena) {
    const int cells = (patch.gridSize - 1) * (patch.gridSize - 1);
    out.reserve(out.size() + static_cast<std::size_t>(std::max(cells, 0)));
    for (int k = 0; k < cells; ++k)
        out.push_back(makeRayPrimitive<QxLoopSurfaceRayPrimitive>(arena, patch, k));
}

QxRecordHeadSource QxLoopSurfaceRayPrimitive::recordHead() const {
    return loopHead(*patch);
}
