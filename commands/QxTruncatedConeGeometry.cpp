/*
 * Builds the side and the optional caps of a truncated cone sector by sector. The rim corners of a
 * sector are placed first; levels and rings are then interpolated between placed points, so the
 * matrix is applied to the rims and centres alone. The count and the build follow the same loops:
 * a change to the cells of one has to be made in the other.
 */
#include "commands/QxTruncatedConeGeometry.h"

#include "commands/QxCircularConventions.h"

#include <cmath>

std::uint64_t truncatedConeFaceCount(const QxTruncatedConeShape& shape, QxAddOutputType type)
{
    // Rings count once for each cap that is switched on. The default shape gives 12 · (1 + 2 · 1)
    // = 36 faces, or 72 triangles.
    const std::uint64_t caps = (shape.topCap ? 1u : 0u) + (shape.bottomCap ? 1u : 0u);
    const std::uint64_t perSector = std::uint64_t{shape.along} + caps * shape.rings;
    const std::uint64_t faces = saturatingProduct(shape.around, perSector);
    return type == QxAddOutputType::subdivisionSurface ? faces : saturatingProduct(faces, 2);
}

void buildTruncatedCone(const QxTruncatedConeShape& shape, const Qx3DTMatrix& placement,
                        QxSolidFaceSink& sink)
{
    const double bottomRadius = shape.bottomRadius;
    const double topRadius = shape.topRadius;
    const double half = static_cast<double>(shape.height) / 2.0;
    const std::uint64_t n = shape.around;
    const double m = shape.along;
    const double k = shape.rings;
    // A count of 0 makes the reciprocal infinite, but the loops over that count then make no pass
    // and it goes unused.
    const double perLevel = 1.0 / m;
    const double perRing = 1.0 / k;
    const Qx3DPoint bottomCentre = placeLocalPoint(placement, 0.0, 0.0, -half);
    const Qx3DPoint topCentre = placeLocalPoint(placement, 0.0, 0.0, half);

    for (std::uint64_t i = 0; i < n; ++i) {
        Qx3DPoint bottomRim[2];
        Qx3DPoint topRim[2];
        for (int a = 0; a < 2; ++a) {
            // The second edge of sector i is asked for with the same arguments as the first edge
            // of sector i + 1, so the two sectors agree on their common corners.
            const double theta = divisionAngle(i + static_cast<std::uint64_t>(a), n);
            const double c = std::cos(theta);
            const double s = std::sin(theta);
            bottomRim[a] = placeLocalPoint(placement, bottomRadius * c, bottomRadius * s, -half);
            topRim[a] = placeLocalPoint(placement, topRadius * c, topRadius * s, half);
        }
        const auto level = [&](int a, std::uint32_t j) {
            return interpolateStep(bottomRim[a], topRim[a], j, m, perLevel);
        };
        const auto topRing = [&](int a, std::uint32_t r) {
            return interpolateStep(topRim[a], topCentre, r, k, perRing);
        };
        const auto bottomRing = [&](int a, std::uint32_t r) {
            return interpolateStep(bottomRim[a], bottomCentre, r, k, perRing);
        };

        for (std::uint32_t j = 0; j < shape.along; ++j) {
            const Qx3DPoint p00 = level(0, j), p10 = level(1, j);
            const Qx3DPoint p11 = level(1, j + 1), p01 = level(0, j + 1);
            sink.face(p00, p10, p11, p01);
            sink.triangle(p00, p10, p01);
            sink.triangle(p10, p11, p01);
        }
        if (shape.topCap) {
            for (std::uint32_t r = 0; r < shape.rings; ++r) {
                const Qx3DPoint q00 = topRing(0, r), q10 = topRing(1, r);
                const Qx3DPoint q01 = topRing(0, r + 1), q11 = topRing(1, r + 1);
                // The innermost face ends in the placed centre itself and has three corners, since
                // the two inner ones would coincide.
                if (r + 1 < shape.rings)
                    sink.face(q00, q10, q11, q01);
                else
                    sink.face(q00, q10, topCentre);
                sink.triangle(q00, q10, q01);
                sink.triangle(q10, q11, q01);
            }
        }
        if (shape.bottomCap) {
            for (std::uint32_t r = 0; r < shape.rings; ++r) {
                const Qx3DPoint d00 = bottomRing(0, r), d10 = bottomRing(1, r);
                const Qx3DPoint d01 = bottomRing(0, r + 1), d11 = bottomRing(1, r + 1);
                // The bottom cell starts from the second edge, the reverse of the top cap, so that
                // it faces down and away from the solid.
                if (r + 1 < shape.rings)
                    sink.face(d10, d00, d01, d11);
                else
                    sink.face(d10, d00, bottomCentre);
                sink.triangle(d10, d00, d11);
                sink.triangle(d00, d01, d11);
            }
        }
    }
}
