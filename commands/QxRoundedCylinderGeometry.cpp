/*
 * Sweeps a profile that is symmetric about z = 0 around the axis: two discs, a straight side and
 * two quarter-circle rims, sent to the sink segment by segment. The rounding has to be limited
 * before the build, since the disc radius and the half length of the side are what remains after
 * taking it off. A piece that has shrunk to the tolerance is left out, and its neighbours then
 * meet directly.
 */
#include "commands/QxRoundedCylinderGeometry.h"

#include "commands/QxProfileSweep.h"

#include <algorithm>

// R = 10 and H = 12 give a limit of 6: a larger rounding becomes 6, the discs keep a radius of 4
// and the straight side vanishes.
void limitRoundedCylinderRounding(QxRoundedCylinderShape& shape)
{
    double limit = static_cast<double>(shape.height) * 0.5;
    if (shape.radius < limit)
        limit = shape.radius;
    if (shape.rounding > limit)
        shape.rounding = static_cast<float>(limit);
}

std::uint64_t roundedCylinderFaceCount(const QxRoundedCylinderShape& shape, QxAddOutputType type)
{
    // Negative counts become 0 before the cast to unsigned. Both discs and both rims are counted
    // even if the build skips them; the default shape gives 12 · (2 + 1 + 8) = 132 faces or 264
    // triangles.
    const std::uint64_t n = static_cast<std::uint64_t>(std::max(shape.around, 0));
    const std::uint64_t rows = 2 * std::uint64_t{shape.rings} + shape.along +
                               2 * static_cast<std::uint64_t>(std::max(shape.roundingCount, 0));
    return saturatingProduct(saturatingProduct(n, rows), type == QxAddOutputType::subdivisionSurface ? 1 : 2);
}

void buildRoundedCylinder(const QxRoundedCylinderShape& shape, const Qx3DTMatrix& placement,
                          QxSolidFaceSink& sink)
{
    const double radius = shape.radius;
    const double rounding = shape.rounding;
    const double half = static_cast<double>(shape.height) * 0.5;
    const double discRadius = radius - rounding;
    const double sideHalf = half - rounding;
    const std::uint64_t rings = shape.rings;
    const std::uint64_t rows = shape.along;
    // With 0 rings or rows the reciprocal is infinite, but the loop that would use it then makes
    // no pass.
    const double perRing = 1.0 / static_cast<double>(rings);
    const double perRow = 1.0 / static_cast<double>(rows);
    const Qx3DPoint bottomCentre = placeLocalPoint(placement, 0.0, 0.0, -half);
    const Qx3DPoint topCentre = placeLocalPoint(placement, 0.0, 0.0, half);

    for (std::int64_t i = 0; i < shape.around; ++i) {
        // A segment's end angle comes from the same expression as the next one's start angle, so
        // neighbouring cells get identical corners. The last segment closes on the first at a full
        // turn against 0, equal up to rounding.
        const QxSweepSegment segment(placement, i, shape.around);

        if (discRadius > sweepPieceTolerance) {
            const Qx3DPoint bottomRim[2] = {segment.place(0, discRadius, -half), segment.place(1, discRadius, -half)};
            const Qx3DPoint topRim[2] = {segment.place(0, discRadius, half), segment.place(1, discRadius, half)};
            const auto b = [&](std::uint64_t j, int side) {
                // The centre is returned as placed, not interpolated, so that all segments share
                // exactly the same point.
                return j == rings ? bottomCentre : sweepRingPoint(bottomCentre, bottomRim[side], j, rings, perRing);
            };
            const auto t = [&](std::uint64_t j, int side) {
                return j == rings ? topCentre : sweepRingPoint(topCentre, topRim[side], j, rings, perRing);
            };
            for (std::uint64_t j = 0; j < rings; ++j) {
                if (j + 1 < rings)
                    sink.face(b(j, 0), b(j + 1, 0), b(j + 1, 1), b(j, 1));
                else
                    sink.face(b(j, 0), bottomCentre, b(j, 1));
                // Two triangles are sent for the innermost ring as well, where both inner corners
                // are the centre and one of the two has no area; this keeps the count at two per
                // ring.
                sink.triangle(b(j, 0), b(j + 1, 0), b(j, 1));
                sink.triangle(b(j, 1), b(j + 1, 0), b(j + 1, 1));

                // The top cell runs round the opposite way to the bottom one, so that both discs
                // face outwards under a placement that does not mirror.
                if (j + 1 < rings)
                    sink.face(t(j, 0), t(j, 1), t(j + 1, 1), t(j + 1, 0));
                else
                    sink.face(t(j, 0), t(j, 1), topCentre);
                sink.triangle(t(j, 0), t(j + 1, 1), t(j + 1, 0));
                sink.triangle(t(j, 0), t(j, 1), t(j + 1, 1));
            }
        }

        if (sideHalf > sweepPieceTolerance) {
            const Qx3DPoint start[2] = {segment.place(0, radius, -sideHalf), segment.place(1, radius, -sideHalf)};
            const Qx3DPoint end[2] = {segment.place(0, radius, sideHalf), segment.place(1, radius, sideHalf)};
            const auto s = [&](std::uint64_t m, int side) {
                return sweepRowPoint(start[side], end[side], m, rows, perRow);
            };
            for (std::uint64_t m = 0; m < rows; ++m) {
                sink.face(s(m, 0), s(m, 1), s(m + 1, 1), s(m + 1, 0));
                sink.triangle(s(m, 0), s(m, 1), s(m + 1, 1));
                sink.triangle(s(m, 0), s(m + 1, 1), s(m + 1, 0));
            }
        }

        if (rounding > sweepPieceTolerance && shape.roundingCount >= 1) {
            // φ runs from 0 at the disc's edge to a quarter turn at the side, and the bottom rim
            // is the top one with z negated. Halfway round the default rim, ρ = 7.5 + 2.5 · sin
            // 45° = 9.27 and z = 10 − 2.5 · (1 − cos 45°) = 9.27.
            const auto rimPoint = [&](std::int32_t k, int side, bool top) {
                const double phi = (k * quarterTurn) / shape.roundingCount;
                const double z = half - rounding * (1.0 - std::cos(phi));
                return segment.place(side, discRadius + rounding * std::sin(phi), top ? z : -z);
            };
            for (std::int32_t k = 0; k < shape.roundingCount; ++k) {
                const Qx3DPoint q00 = rimPoint(k, 0, false), q10 = rimPoint(k, 1, false);
                const Qx3DPoint q01 = rimPoint(k + 1, 0, false), q11 = rimPoint(k + 1, 1, false);
                sink.face(q00, q10, q11, q01);
                sink.triangle(q00, q10, q11);
                sink.triangle(q00, q11, q01);

                const Qx3DPoint e00 = rimPoint(k, 0, true), e10 = rimPoint(k, 1, true);
                const Qx3DPoint e01 = rimPoint(k + 1, 0, true), e11 = rimPoint(k + 1, 1, true);
                sink.face(e00, e01, e11, e10);
                sink.triangle(e00, e01, e10);
                sink.triangle(e10, e01, e11);
            }
        }
    }
}
