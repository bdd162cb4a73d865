/*
 * Answers view and shadow rays for one triangle of a NURBS surface's tessellation. Both kinds of
 * ray share one crossing test, which fetches the triangle, intersects it, works out the texture
 * placement and rejects hits in texture holes. The corner weights from that test then drive both
 * the interpolated normal and the texture lookups. A view ray goes on to fill a shading sample
 * from the material, its textures and its plugins, while a shadow ray changes the light's
 * transmission instead.
 */
#include "render/primitives/QxNurbsSurfaceRayPrimitive.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "geometry/QxMaxMinBox.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxSurfaceTextures.h"
#include "render/primitives/QxTexturedLightCross.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"

#include <algorithm>

namespace {

// Shared by both ray paths and recordHead, so that a material plugin is given the same figure and
// kind of box in each.
QxRecordHeadSource surfaceHead(const QxNurbsSurfaceFigure& figure) {
    return {figure, QxRecordBox::worldRenderBox};
}

// The hit of the tessellation triangle with the holes; the interpolated normal.
bool surfaceCrossing(const QxNurbsSurfaceRayPrimitive& primitive, const Qx3DPoint& origin,
                     const Qx3DPoint& direction, double& t, double w[3], Qx3DPoint corners[3],
                     Qx3DPoint& geometric, Qx3DPoint& shading, QxElementTextures& textures) {
    Qx3DPoint normals[3];
    // The triangle is fetched first because the tessellation may no longer have this index;
    // corners is valid only after that succeeds.
    if (!primitive.getFigure().getTriangle(primitive.getTriangleIndex(), corners, normals) ||
        !intersectRayTriangleWeights(corners, origin, direction, 5e-5, t, w, geometric)) {
        return false;
    }
    primitive.getTextures(textures);
    // A hole is found only after the intersection, so t, w and geometric may already be
    // overwritten when false is returned. Callers must not use them then.
    if (textures.any() && isTextureHole(textures, w)) {
        return false;
    }
    // w[i] belongs to corner i. The blend is not brought to unit length here: perpendicular unit
    // normals weighted 0.5 and 0.5 give a length of about 0.71.
    shading = normals[0] * w[0] + normals[1] * w[1] + normals[2] * w[2];
    return true;
}

} // namespace

void QxNurbsSurfaceRayPrimitive::getTextures(QxElementTextures& textures) const {
    textures.viewBumpGreyDivisor = 768.0;
    textures.bumpDeterminantThreshold = 5e-5;
    bool any = false;
    for (const auto& binding : figure->textures) {
        any = any || (binding && binding->texture != nullptr);
    }
    // Without textures the parameter lookup is skipped and textures.kinds stays as the caller
    // passed it, so a fresh object is expected.
    if (!any) {
        return;
    }
    float a[3];
    float b[3];
    if (figure->isTrimmed()) {
        figure->getTessellatedTriangleTexCoords(triangle, a, b);
    } else {
        float u[2];
        float v[2];
        bool even = true;
        figure->getTriangleTexCoords(triangle, u, v, even);
        // Two triangles share a cell, split along the diagonal from (u1, v0) to (u0, v1). For u 0
        // to 0.5 and v 0 to 0.25 the even one has (0, 0), (0.5, 0), (0, 0.25) and the odd one
        // (0.5, 0), (0.5, 0.25), (0, 0.25). The order must be that of getTriangle's corners,
        // because the hit's weights are applied to both.
        if (even) {
            a[0] = u[0];
            b[0] = v[0];
            a[1] = u[1];
            b[1] = v[0];
            a[2] = u[0];
            b[2] = v[1];
        } else {
            a[0] = u[1];
            b[0] = v[0];
            a[1] = u[1];
            b[1] = v[1];
            a[2] = u[0];
            b[2] = v[1];
        }
    }
    for (int kind = 0; kind < 7; ++kind) {
        const QxTextureBinding* binding = figure->textures[static_cast<std::size_t>(kind)].get();
        QxElementTexture& entry = textures.kinds[kind];
        if (binding == nullptr || binding->texture == nullptr) {
            entry.texture = nullptr;
            continue;
        }
        entry.texture = binding->texture;
        for (int k = 0; k < 3; ++k) {
            // The placement is linear plus an offset, so weighting these placed corners gives the
            // same point as placing the weighted parameters. Repeat 3 and offset 0.5 take a corner
            // at 0.5 to 2.0.
            entry.s[k] = static_cast<float>(binding->offsetU + binding->repeatU * a[k]);
            entry.t[k] = static_cast<float>(binding->offsetV + binding->repeatV * b[k]);
        }
    }
}

QxMaterial* QxNurbsSurfaceRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

void QxNurbsSurfaceRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                double& minX, double& minY, double& minZ) const {
    Qx3DPoint c[3];
    Qx3DPoint n[3];
    if (!figure->getTriangle(triangle, c, n)) {
        // A vanished triangle gets an empty box at the origin; intersect rejects it anyway.
        maxX = maxY = maxZ = minX = minY = minZ = 0.0;
        return;
    }
    triangleOutBox(c, maxX, maxY, maxZ, minX, minY, minZ);
}

bool QxNurbsSurfaceRayPrimitive::getPlane(double vertices[9], double plane[4]) const {
    Qx3DPoint c[3];
    Qx3DPoint n[3];
    if (!figure->getTriangle(triangle, c, n)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        vertices[3 * i] = c[i].x;
        vertices[3 * i + 1] = c[i].y;
        vertices[3 * i + 2] = c[i].z;
    }
    // Not normalised. Corners (0, 0, 2), (1, 0, 2), (0, 1, 2) give the normal (0, 0, 1) and
    // plane[3] = -2, so that normal . x + plane[3] is 0 on the plane.
    const Qx3DPoint normal = Qx3DPoint::cross(c[1] - c[0], c[2] - c[0]);
    plane[0] = normal.x;
    plane[1] = normal.y;
    plane[2] = normal.z;
    plane[3] = -Qx3DPoint::dot(normal, c[0]);
    return true;
}

bool QxNurbsSurfaceRayPrimitive::intersect(const QxRay& ray, QxRayHit& hit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = ray;
    QxElementTextures textures;
    Qx3DPoint corners[3];
    double w[3];
    if (!surfaceCrossing(*this, origin, direction, t, w, corners, geometricNormal, shadingNormal,
                         textures)) {
        return false;
    }
    material = figure->getMaterial();
    // The material's values come first, since the textures overwrite only the parts they cover and
    // the plugins then work on the textured sample.
    sample.assign(copyRenderSample(material));
    sample.material = material;
    if (textures.any()) {
        applySurfaceTextures(textures, shadingNormal, sample, corners, w);
    }
    // The plugins have the last word: their result decides whether the hit counts.
    return applyCrossMaterials(surfaceHead(*figure), material, origin + direction * t, origin,
                               direction, sample, shadingNormal);
}

bool QxNurbsSurfaceRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                                   QxLightCrossing& crossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = crossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    QxElementTextures textures;
    Qx3DPoint corners[3];
    double w[3];
    // The whole segment serves as direction, so t is a fraction of it and the hit lies at origin +
    // segment * t.
    if (!surfaceCrossing(*this, origin, segment, t, w, corners, geometricNormal, shadingNormal,
                         textures)) {
        return false;
    }
    crossTexturedElementLight(surfaceHead(*figure), figure->getMaterial(), textures, corners, w,
                              shadingNormal, refractiveIndex, transmission, origin + segment * t,
                              origin, segment, lightDirection, lightColor, atInfinity,
                              quasiCaustics, quasiCausticsStrength);
    // A crossing is reported however much light is left; the loss itself is in transmission.
    return true;
}

QxRecordHeadSource QxNurbsSurfaceRayPrimitive::recordHead() const {
    return surfaceHead(*figure);
}
