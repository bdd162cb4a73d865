/*
 * Tests rays against flat text and fills in the hit. The constructor turns the shape's size,
 * alignment and placement into a corner and two edge vectors, and every later test works from
 * those three. intersect solves for the point in the rectangle's plane, rejects it outside the
 * rectangle, then asks the glyph mask, and only then writes normals, material and emission.
 */
#include "render/primitives/QxTextRayPrimitive.h"

#include "figures/basic/QxGlyphTexture.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/materials/QxMaterial.h"
#include "render/primitives/QxSurfaceSample.h"

namespace {

// 1/255 at float precision; a byte of 255 times this rounds to exactly 1 as a float.
constexpr double textColorScale = 0.003921568859368563;

// The extent along one axis of length `size` for an alignment (0 start,
// 1 centre, 2 end; anything else as 0).
void alignedRange(std::uint8_t alignment, double size, double& from, double& to) {
    // For size 4, alignment 1 gives -2 to 2, 2 gives -4 to 0 and the rest 0 to 4.
    switch (alignment) {
    case 1:
        from = -size / 2;
        to = size / 2;
        break;
    case 2:
        from = -size;
        to = 0.0;
        break;
    default:
        from = 0.0;
        to = size;
        break;
    }
}

// Text lies in the z = 0 plane of its placement, so the matrix's third column drops out.
Qx3DPoint placeTextPoint(const double m[3][4], double x, double y) {
    return {m[0][0] * x + m[0][1] * y + m[0][3], m[1][0] * x + m[1][1] * y + m[1][3],
            m[2][0] * x + m[2][1] * y + m[2][3]};
}

// The determinant of the columns a, b, c.
double textDeterminant(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    return Qx3DPoint::dot(a, Qx3DPoint::cross(b, c));
}

} // namespace

QxTextRayPrimitive::QxTextRayPrimitive(QxTextFigure& figure_) : figure(&figure_) {
    const QxTextShape& text = *figure->getTextShape();
    double x0 = 0.0;
    double x1 = 0.0;
    double y0 = 0.0;
    double y1 = 0.0;
    alignedRange(text.horizontalAlign, text.width, x0, x1);
    alignedRange(text.verticalAlign, text.height, y0, y1);
    corner = placeTextPoint(text.placement, x0, y0);
    edgeU = placeTextPoint(text.placement, x1, y0) - corner;
    edgeV = placeTextPoint(text.placement, x0, y1) - corner;
}

// Asks the shape at each call, whereas the rectangle stays as the constructor computed it; a
// change to the text's size or placement needs a new primitive to keep the two together.
void QxTextRayPrimitive::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                        double& minY, double& minZ) const {
    figure->getTextShape()->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
}

QxMaterial* QxTextRayPrimitive::getMaterial() const {
    return figure->getMaterial();
}

bool QxTextRayPrimitive::intersectPlane(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                        double& t, double& s, double& w) const {
    // corner + s edgeU + w edgeV = origin + t direction, rearranged so that the unknowns s, w and
    // t multiply the columns edgeU, edgeV and -direction.
    const Qx3DPoint back = -direction;
    const double det = textDeterminant(edgeU, edgeV, back);
    if (det > -5e-7 && det < 5e-7) {
        return false;
    }
    const Qx3DPoint g = origin - corner;
    t = textDeterminant(edgeU, edgeV, g) / det;
    if (t < 0.0) {
        return false;
    }
    s = textDeterminant(g, edgeV, back) / det;
    w = textDeterminant(edgeU, g, back) / det;
    return true;
}

bool QxTextRayPrimitive::hitBox(double s, double w) const {
    const QxGlyphTexture* mask = figure->getTextObject();
    // Without a mask the text cannot be hit at all.
    if (mask == nullptr) {
        return false;
    }
    return mask->isOpaqueAt(figure->textureU * s, figure->textureV * w);
}

bool QxTextRayPrimitive::intersect(const QxRay& ray, QxRayHit& hit) const {
    auto& [t, shadingNormal, geometricNormal, sample, context, material] = hit;
    const auto& [origin, direction] = ray;
    double s = 0.0;
    double w = 0.0;
    if (!intersectPlane(origin, direction, t, s, w)) {
        return false;
    }
    // t may already be overwritten when this returns false, so callers may use the hit only on
    // true. The negated range test also rejects NaN coordinates.
    if (!(s >= 0.0 && s <= 1.0 && w >= 0.0 && w <= 1.0) || !hitBox(s, w)) {
        return false;
    }
    const Qx3DPoint n = Qx3DPoint::cross(edgeU, edgeV);
    const double length = n.length();
    geometricNormal = length < 1e-12 ? Qx3DPoint(0, 0, 0) : n * (1.0 / length);
    shadingNormal = geometricNormal;
    material = figure->getMaterial();
    sample = QxSurfaceSample();
    if (material != nullptr) {
        const std::uint32_t diffuse = material->getDiffuse();
        float emission[3];
        for (int k = 0; k < 3; ++k) {
            // The lowest byte becomes the first emission component: a diffuse of 0x0000FF gives
            // (1, 0, 0).
            emission[k] = static_cast<float>(((diffuse >> (8 * k)) & 0xFFu) * textColorScale);
        }
        sample.setEmissionColor(emission[0], emission[1], emission[2]);
    }
    sample.reflectance = 0.0;
    sample.opacity = 1.0;
    return true;
}
