/*
 * Builds a cylinder sector by sector around its axis and reports a face count for it. Within a
 * sector the side wall comes first, because its lowest and highest corners become the rim points
 * from which the cap rings are interpolated. The sink receives the surface in two forms, as
 * polygons through face and as triangles through triangle. Both the count and the builder treat 0
 * along or 0 rings as 1, so they also accept a shape that was not raised beforehand.
 */
#include "commands/QxCylinderGeometry.h"

#include "commands/QxCircularConventions.h"

#include <algorithm>
#include <cmath>

void raiseCylinderCountsToMinimums(QxCylinderShape& shape)
{
    shape.along = std::max<std::uint32_t>(shape.along, 1);
    shape.rings = std::max<std::uint32_t>(shape.rings, 1);
}

std::uint64_t cylinderFaceCount(const QxCylinderShape& shape, QxAddOutputType type)
{
    const std::uint64_t caps = (shape.topCap ? 1u : 0u) + (shape.bottomCap ? 1u : 0u);
    const std::uint64_t rings = std::max<std::uint32_t>(shape.rings, 1);
    // One sector has a side face per level and, for a cap, one face per ring. With 12 around, 1
    // along, 1 ring and both caps that is 3 per sector, 36 faces as a subdivision surface.
    const std::uint64_t perSector = std::uint64_t{std::max<std::uint32_t>(shape.along, 1)} + caps * rings;
    const std::uint64_t faces = saturatingProduct(shape.around, perSector);
    return type == QxAddOutputType::subdivisionSurface ? faces : saturatingProduct(faces, 2);
}

void buildCylinder(const QxCylinderShape& shape, const Qx3DTMatrix& placement, QxSolidFaceSink& sink)
{
    const double radius = shape.radius;
    const double height = shape.height;
    const double half = height / 2.0;
    const std::uint64_t n = shape.around;
    const std::uint32_t m = std::max<std::uint32_t>(shape.along, 1);
    const double step = height / m;
    const std::uint32_t rings = std::max<std::uint32_t>(shape.rings, 1);
    const double k = rings;
    const double perRing = 1.0 / k;
    const Qx3DPoint topCentre = placeLocalPoint(placement, 0.0, 0.0, half);
    const Qx3DPoint bottomCentre = placeLocalPoint(placement, 0.0, 0.0, -half);

    for (std::uint64_t i = 0; i < n; ++i) {
        double cosine[2];
        double sine[2];
        for (int a = 0; a < 2; ++a) {
            // Neighbouring sectors ask for the angle of their common edge with the same number, so
            // both compute identical corners there.
            const double theta = divisionAngle(i + static_cast<std::uint64_t>(a), n);
            cosine[a] = std::cos(theta);
            sine[a] = std::sin(theta);
        }
        const auto corner = [&](int a, double z) {
            return placeLocalPoint(placement, radius * cosine[a], radius * sine[a], z);
        };
        Qx3DPoint bottomRim[2];
        Qx3DPoint topRim[2];
        for (std::uint32_t j = 0; j < m; ++j) {
            const double lower = j * step - half;
            const double upper = lower + step;
            const Qx3DPoint p00 = corner(0, lower), p10 = corner(1, lower);
            const Qx3DPoint p11 = corner(1, upper), p01 = corner(0, upper);
            // With a single level both this and the next condition hold, so both rims are set
            // whatever m is.
            if (j == 0) {
                bottomRim[0] = p00;
                bottomRim[1] = p10;
            }
            if (j + 1 == m) {
                topRim[0] = p01;
                topRim[1] = p11;
            }
            sink.face(p00, p10, p11, p01);
            sink.triangle(p00, p10, p01);
            sink.triangle(p10, p11, p01);
        }
        const auto topRing = [&](int a, std::uint32_t r) {
            return interpolateStep(topCentre, topRim[a], r, k, perRing);
        };
        const auto bottomRing = [&](int a, std::uint32_t r) {
            return interpolateStep(bottomCentre, bottomRim[a], r, k, perRing);
        };
        if (shape.topCap) {
            sink.face(topCentre, topRing(0, 1), topRing(1, 1));
            for (std::uint32_t r = 1; r < rings; ++r)
                sink.face(topRing(1, r), topRing(0, r), topRing(0, r + 1), topRing(1, r + 1));
            // Ring 0 is the centre for both edges, so the innermost piece is one triangle; a
            // second would have no area. Three rings thus give 1 + 2 + 2 = 5 triangles.
            for (std::uint32_t r = 0; r < rings; ++r) {
                sink.triangle(topRing(1, r), topRing(0, r + 1), topRing(1, r + 1));
                if (r >= 1)
                    sink.triangle(topRing(1, r), topRing(0, r), topRing(0, r + 1));
            }
        }
        if (shape.bottomCap) {
            // The two edges are swapped against the top cap, so that the bottom faces the opposite
            // way.
            sink.face(bottomCentre, bottomRing(1, 1), bottomRing(0, 1));
            for (std::uint32_t r = 1; r < rings; ++r)
                sink.face(bottomRing(1, r), bottomRing(1, r + 1), bottomRing(0, r + 1), bottomRing(0, r));
            for (std::uint32_t r = 0; r < rings; ++r) {
                sink.triangle(bottomRing(1, r), bottomRing(1, r + 1), bottomRing(0, r + 1));
                if (r >= 1)
                    sink.triangle(bottomRing(1, r), bottomRing(0, r + 1), bottomRing(0, r));
            }
        }
    }
}
