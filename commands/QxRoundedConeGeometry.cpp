/*
 * Works out the cone's profile once (base disc, rim arc, slanted side, tip cap) and sweeps it
 * segment by segment into the sink, which keeps either faces or triangles. The sizes have to be
 * raised to their minimum first and the rounding limited second, because the limit divides by the
 * height and the profile by both sizes. The face count reads the same division counts as the
 * build, so a change to the rows of one belongs in the other too.
 */
#include "commands/QxRoundedConeGeometry.h"

#include "commands/QxProfileSweep.h"

#include <algorithm>
#include <cmath>

namespace {

inline constexpr float smallestConeSize = 1e-6f;

// The cone's profile quantities, from the single-precision values.
struct QxConeProfile {
    double baseRadius;   // Rc, of the flat part of the base
    double capCentre;    // zc, height of the tip cap's centre
    double halfApex;     // δ
    double rimTurn;      // T, the base rim arc's angle
    double capTurn;      // A, the tip cap's angle

    explicit QxConeProfile(const QxRoundedConeShape& shape)
    {
        const long double r = shape.radius;
        const long double h = shape.height;
        const long double rounding = shape.rounding;
        // The sum, the slant, the quotient and the angle are each narrowed to float on the way, so
        // the last digits of every placed point depend on these casts.
        const float squares = static_cast<float>(r * r + h * h);
        const long double slant = static_cast<float>(std::sqrt(static_cast<long double>(squares)));
        const float quotient = static_cast<float>(r / h);
        halfApex = static_cast<float>(std::atan(static_cast<long double>(quotient)));
        // Moving the base and the slant inwards by r leaves a similar triangle of height H − cut.
        // Its base corner is the rim arc's centre, at height r, and its apex is the cap's centre.
        // With R = 10, H = 20 and r = 2.5 the slant is 22.36, cut 8.09, baseRadius 5.95 and
        // capCentre 14.41.
        const long double cut = rounding * (slant / r + 1.0L);
        baseRadius = static_cast<double>(r * (h - cut) / h);
        capCentre = static_cast<double>(h - cut + rounding);
        // The rim arc turns from straight down to the slant's normal, which rises δ above the
        // horizontal; the cap goes on from there to straight up. Together they make half a turn:
        // 116.57° and 63.43° for R = 10 and H = 20.
        rimTurn = halfApex + quarterTurn;
        capTurn = quarterTurn - halfApex;
    }
};

}  // namespace

// The formula reduces to R · (L − R) / H: 10 and 20 give 10 · 12.36 / 20 = 6.18.
float roundedConeRoundingLimit(float radius, float height)
{
    const long double r = radius;
    const long double h = height;
    const long double slant = std::sqrt(h * h + r * r);
    return static_cast<float>(h - (h * h + r * r - slant * r) / h);
}

void raiseRoundedConeSizesToMinimums(QxRoundedConeShape& shape)
{
    shape.radius = std::max(shape.radius, smallestConeSize);
    shape.height = std::max(shape.height, smallestConeSize);
}

void limitRoundedConeRounding(QxRoundedConeShape& shape)
{
    const float limit = roundedConeRoundingLimit(shape.radius, shape.height);
    if (limit <= shape.rounding)
        shape.rounding = limit;
}

std::uint64_t roundedConeFaceCount(const QxRoundedConeShape& shape, QxAddOutputType type)
{
    // Negative counts become 0 before the cast, which would turn them into huge numbers. Pieces
    // the build leaves out for their size are still counted, so the result is an upper bound: 12 ·
    // (1 + 1 + 8) = 120 faces for the default shape.
    const std::uint64_t n = static_cast<std::uint64_t>(std::max(shape.around, 0));
    const std::uint64_t rows = std::uint64_t{shape.rings} + shape.along +
                               2 * static_cast<std::uint64_t>(std::max(shape.roundingCount, 0));
    return saturatingProduct(saturatingProduct(n, rows), type == QxAddOutputType::subdivisionSurface ? 1 : 2);
}

void buildRoundedCone(const QxRoundedConeShape& shape, const Qx3DTMatrix& placement, QxSolidFaceSink& sink)
{
    const QxConeProfile profile(shape);
    const double rounding = shape.rounding;
    const double rc = profile.baseRadius;
    const double zc = profile.capCentre;
    const std::uint64_t rings = shape.rings;
    const std::uint64_t rows = shape.along;
    const double perRow = 1.0 / static_cast<double>(rows);
    const double perRing = 1.0 / static_cast<double>(rings);
    const Qx3DPoint centre = placeLocalPoint(placement, 0.0, 0.0, 0.0);
    // Both arcs divide by roundingCount, so a count below 1 has to switch them off too.
    const bool rounded = rounding > sweepPieceTolerance && shape.roundingCount >= 1;

    for (std::int64_t i = 0; i < shape.around; ++i) {
        const QxSweepSegment segment(placement, i, shape.around);

        // At the rounding limit the flat radius comes out close to zero, and the disc is left out.
        if (rc > sweepPieceTolerance) {
            const Qx3DPoint rim[2] = {segment.place(0, rc, 0.0), segment.place(1, rc, 0.0)};
            const auto b = [&](std::uint64_t j, int side) {
                return j == rings ? centre : sweepRingPoint(centre, rim[side], j, rings, perRing);
            };
            for (std::uint64_t j = 0; j < rings; ++j) {
                if (j + 1 < rings)
                    sink.face(b(j, 0), b(j + 1, 0), b(j + 1, 1), b(j, 1));
                else
                    sink.face(b(j, 0), centre, b(j, 1));
                sink.triangle(b(j, 0), b(j + 1, 0), b(j + 1, 1));
                sink.triangle(b(j, 0), b(j + 1, 1), b(j, 1));
            }
        }

        if (rounded) {
            const auto f = [&](std::int32_t k, int side) {
                const double psi = (k * profile.rimTurn) / shape.roundingCount;
                return segment.place(side, rc + rounding * std::sin(psi), rounding * (1.0 - std::cos(psi)));
            };
            for (std::int32_t k = 0; k < shape.roundingCount; ++k) {
                const Qx3DPoint f00 = f(k, 0), f10 = f(k, 1), f11 = f(k + 1, 1), f01 = f(k + 1, 0);
                sink.face(f00, f10, f11, f01);
                sink.triangle(f00, f10, f01);
                sink.triangle(f01, f10, f11);
            }
        }

        if (zc > sweepPieceTolerance) {
            // The side starts where the rim arc ends and stops where the cap begins. For the
            // default shape that is from (8.19, 3.62) to (2.24, 15.53), both on the sharp cone's
            // slant.
            const double footRadius = rc + rounding * std::sin(profile.rimTurn);
            const double footHeight = rounding * (1.0 - std::cos(profile.rimTurn));
            const double topRadius = rounding * std::cos(profile.halfApex);
            const double topHeight = zc + rounding * std::sin(profile.halfApex);
            const Qx3DPoint start[2] = {segment.place(0, footRadius, footHeight),
                                        segment.place(1, footRadius, footHeight)};
            const Qx3DPoint end[2] = {segment.place(0, topRadius, topHeight), segment.place(1, topRadius, topHeight)};
            const auto s = [&](std::uint64_t m, int side) {
                return sweepRowPoint(start[side], end[side], m, rows, perRow);
            };
            for (std::uint64_t m = 0; m < rows; ++m) {
                const Qx3DPoint s00 = s(m, 0), s10 = s(m, 1), s11 = s(m + 1, 1), s01 = s(m + 1, 0);
                sink.face(s00, s10, s11, s01);
                sink.triangle(s00, s10, s01);
                sink.triangle(s10, s11, s01);
            }
        }

        if (rounded) {
            const auto g = [&](std::int32_t k, int side) {
                const double chi = profile.halfApex + (k * profile.capTurn) / shape.roundingCount;
                return segment.place(side, rounding * std::cos(chi), zc + rounding * std::sin(chi));
            };
            for (std::int32_t k = 0; k < shape.roundingCount; ++k) {
                // The last row ends at the pole, where the radius is practically zero and both
                // sides meet, so it closes with one triangle instead of a four-cornered cell.
                const Qx3DPoint g00 = g(k, 0), g10 = g(k, 1), g01 = g(k + 1, 0);
                if (k + 1 < shape.roundingCount) {
                    const Qx3DPoint g11 = g(k + 1, 1);
                    sink.face(g00, g10, g11, g01);
                    sink.triangle(g00, g10, g01);
                    sink.triangle(g01, g10, g11);
                } else {
                    sink.face(g00, g10, g01);
                    sink.triangle(g00, g10, g01);
                }
            }
        }
    }
}
