/*
 * Answers view-ray and light-ray tests for one flat triangle whose geometry, texture and material
 * stay in the figure. Both tests go through findCrossing, which yields the distance t and the
 * weights u and v, and which drops points where the texture is cut out. They then look the texel
 * up again with the same weights, work its colour and alpha into the result and hand over to the
 * cross-material or light-crossing helpers. No state is kept between calls, so a change to the
 * figure shows in the next test.
 */
#include "render/primitives/QxTriangleRayPrimitive.h"

#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxRayTriangle.h"
#include "mesh/QxTriangleFigure.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPrimitiveSupport.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTexel.h"

namespace {

const QxTexture* mappedTexture(const QxTriangleFigure& figure,
                               const QxTriangleTexCoords*& mapping) {
    // Written even when null is returned. A non-null texture therefore guarantees a non-null
    // mapping, which is what lets callers dereference it after testing the texture alone.
    mapping = figure.getTextureMapping();
    return mapping != nullptr ? mapping->texture : nullptr;
}

// The texel of the figure's texture under weights u (P1), v (P2) and
// w = 1 - u - v (P3).
QxTexel lookUp(const QxTexture& texture, const QxTriangleTexCoords& mapping, double u,
                     double v) {
    const double w = 1.0 - u - v;
    // The sum is rounded to single precision before it is widened again. At P1 (u = 1, v = 0, so w
    // = 0) it gives mapping.u[0].
    const double s = static_cast<float>(mapping.u[0] * u + mapping.u[1] * v + mapping.u[2] * w);
    const double t = static_cast<float>(mapping.v[0] * u + mapping.v[1] * v + mapping.v[2] * w);
    return sampleTexel(texture, s, t, true);
}

// The texture step: false when the texel is the key colour (nothing changes);
// otherwise the scaled colour.
bool texelColor(const QxTexture& texture, const QxTexel& texel, float color[3]) {
    // color stays unwritten on this path, so a caller may read it only after true or must have
    // filled it beforehand.
    if (isKeyColourTexel(texture, texel)) {
        return false;
    }
    scaledTexelColour(texture, texel, color);
    return true;
}

} // namespace

// Moves the figure's own triangle, so everything else that reads this figure sees the move too.
bool QxTriangleRayPrimitive::transform(const Qx3DTMatrix& m) {
    return figure->getTriangle().transform(m);
}

void QxTriangleRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                            double& minY, double& minZ) const {
    figure->getTriangle().getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}

QxMaterial* QxTriangleRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

bool QxTriangleRayPrimitive::getPlane(double vertices[9], double plane[4]) const {
    const Qx3DTriangle& triangle = figure->getTriangle();
    const Qx3DPoint* corners[3] = {&triangle.getVertex0(), &triangle.getVertex1(),
                                   &triangle.getVertex2()};
    for (int i = 0; i < 3; ++i) {
        vertices[3 * i] = corners[i]->x;
        vertices[3 * i + 1] = corners[i]->y;
        vertices[3 * i + 2] = corners[i]->z;
    }
    const Qx3DPoint n = triangle.getNormal();
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    // Makes the plane equation zero at P1: with normal (0, 0, 1) and P1 = (0, 0, 2), d is -2.
    plane[3] = -Qx3DPoint::dot(n, *corners[0]);
    return true;
}

QxRayShape QxTriangleRayPrimitive::getRayShape() const {
    const Qx3DTriangle& triangle = figure->getTriangle();
    QxRayShape shape;
    shape.kind = QxRayShape::Kind::triangle;
    // This order has to stay in step with the corner order in findCrossing, or the weights would
    // belong to other corners.
    shape.points[0] = triangle.getVertex2();
    shape.points[1] = triangle.getVertex0();
    shape.points[2] = triangle.getVertex1();
    return shape;
}

bool QxTriangleRayPrimitive::isTextureOpaqueAt(double u, double v) const {
    const QxTriangleTexCoords* mapping = nullptr;
    const QxTexture* texture = mappedTexture(*figure, mapping);
    if (texture == nullptr || !texture->hasTransparency()) {
        return true;
    }
    return lookUp(*texture, *mapping, u, v).alpha != 0;
}

bool QxTriangleRayPrimitive::findCrossing(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                          double& t, double& u, double& v) const {
    const Qx3DTriangle& triangle = figure->getTriangle();
    // P3 is passed first so that u and v come out as the weights of P1 and P2, as lookUp expects.
    if (!intersectRayTriangle(triangle.getVertex2(), triangle.getVertex0(), triangle.getVertex1(),
                              direction, origin, t, u, v)) {
        return false;
    }
    // Each weight has a tolerance, their sum none.
    if (u < -5e-5 || u > 1.00005 || v < -5e-5 || v > 1.00005 || u + v > 1.0) {
        // u = 1.00004 with v = 0 ends here because the sum exceeds 1, while the same u with v =
        // -0.000045 passes.
        return false;
    }
    return isTextureOpaqueAt(u, v);
}

bool QxTriangleRayPrimitive::intersect(const QxRay& viewRay, QxRayHit& hit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = viewRay;
    double u = 0.0;
    double v = 0.0;
    if (!findCrossing(origin, direction, t, u, v)) {
        return false;
    }
    // Both faces alike: the normal is not turned towards the ray.
    geometricNormal = figure->getTriangle().getNormal().normalized();
    shadingNormal = geometricNormal;
    material = figure->getMaterial();
    sample = copyRenderSample(material);

    const QxTriangleTexCoords* mapping = nullptr;
    if (const QxTexture* texture = mappedTexture(*figure, mapping)) {
        const QxTexel texel = lookUp(*texture, *mapping, u, v);
        float color[3];
        if (texelColor(*texture, texel, color)) {
            for (int c = 0; c < 3; ++c) {
                sample.ambient[c] = sample.diffuse[c] = color[c];
            }
            // A texel of alpha 51 leaves a fifth of the material's opacity. A key-colour texel
            // skips this along with the colours.
            sample.opacity = sample.opacity * texel.alpha / 255.0;
        }
    }
    const Qx3DPoint hitPoint = origin + direction * t;
    // A false result turns the crossing into a miss; a flat triangle has no second crossing to
    // try.
    return applyCrossMaterials(*figure, material, hitPoint, origin, direction, sample,
                               shadingNormal);
}

bool QxTriangleRayPrimitive::intersectLightRay(const QxLightRayQuery& query,
                                               QxLightCrossing& lightCrossing) const {
    auto& [transmission, t, shadingNormal, geometricNormal, refractiveIndex] = lightCrossing;
    const auto& [origin, segment, lightDirection, lightColor, atInfinity, quasiCaustics,
                 quasiCausticsStrength] = query;
    double u = 0.0;
    double v = 0.0;
    if (!findCrossing(origin, segment, t, u, v)) {
        return false;
    }
    QxMaterial* material = figure->getMaterial();
    const QxSurfaceSample sample = copyRenderSample(material);
    refractiveIndex = sample.refractiveIndex;
    geometricNormal = figure->getTriangle().getNormal().normalized();
    // Has to precede the texture step, which overwrites state.filter.
    QxLightCrossState state = startLightCross(sample, geometricNormal);

    const QxTriangleTexCoords* mapping = nullptr;
    if (const QxTexture* texture = mappedTexture(*figure, mapping)) {
        const QxTexel texel = lookUp(*texture, *mapping, u, v);
        // texelColor must stay the left operand: it also fills state.filter, which is needed for
        // texels of alpha 255 that skip the scaling below.
        if (texelColor(*texture, texel, state.filter) && texel.alpha != 255) {
            for (int c = 0; c < 3; ++c) {
                transmission[c] *= texel.alpha / 255.0;
            }
        }
    }
    const Qx3DPoint crossing = origin + segment * t;
    // Comes last because it takes the filter, transmission, t and refractive index set above.
    crossLightAt(*figure, material, sample, state, query, lightCrossing, crossing);
    return true;
}

bool QxTriangleRayPrimitive::stopsLightAtEveryCrossing() const {
    return materialStopsCrossingLight(figure->getMaterial());
}

QxRecordHeadSource QxTriangleRayPrimitive::recordHead() const {
    return *figure;
}
