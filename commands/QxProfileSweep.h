#pragma once
// The profile sweep of the rounded solids: a profile in the half-plane
// (ρ ≥ 0, z) made of discs, straight pieces and arcs is swept around the z axis
// in n equal segments, segment by segment; every piece becomes a band of cells
// whose corners are placed points or points interpolated between them.

#include "commands/QxCircularConventions.h"
#include "commands/QxSolidFaceSink.h"

#include <cmath>
#include <cstdint>

// One segment of the sweep, from θ0 to θ1, with their cosines and sines.
class QxSweepSegment {
public:
    QxSweepSegment(const Qx3DTMatrix& placement, std::int64_t i, std::int64_t n)
        : placement_(placement)
    {
        const double theta0 = static_cast<double>(i) * fullTurn / static_cast<double>(n);
        const double theta1 = static_cast<double>(i + 1) * fullTurn / static_cast<double>(n);
        cos_[0] = std::cos(theta0);
        sin_[0] = std::sin(theta0);
        cos_[1] = std::cos(theta1);
        sin_[1] = std::sin(theta1);
    }

    // The profile point (ρ, z) swept to θ0 (side 0) or θ1 (side 1) and placed.
    Qx3DPoint place(int side, double rho, double z) const
    {
        return placeLocalPoint(placement_, rho * cos_[side], rho * sin_[side], z);
    }

private:
    const Qx3DTMatrix& placement_;
    double cos_[2];
    double sin_[2];
};

// Ring point j of a disc divided into `rings` rings: from the placed rim point
// (j = 0) to the placed centre (j = rings).
inline Qx3DPoint sweepRingPoint(const Qx3DPoint& centre, const Qx3DPoint& rim, std::uint64_t j,
                                std::uint64_t rings, double reciprocal)
{
    return (centre * static_cast<double>(j) + rim * static_cast<double>(rings - j)) * reciprocal;
}

// Row point m of a straight piece divided into `rows` rows, from its placed
// start (m = 0) to its placed end (m = rows).
inline Qx3DPoint sweepRowPoint(const Qx3DPoint& start, const Qx3DPoint& end, std::uint64_t m,
                               std::uint64_t rows, double reciprocal)
{
    return (end * static_cast<double>(m) + start * static_cast<double>(rows - m)) * reciprocal;
}
