#pragma once
// The adaptive refinement of a quad of colour samples that area lights and
// glossy blur share: a quad whose corner colours lie close together is their
// mean; any other is split into four by its edge midpoints and centre, each
// quarter refined again and the four results averaged.

#include "geometry/Qx3DPoint.h"

#include <algorithm>

// The largest spread, over the three channels, of the four corner colours.
inline double quadColourSpread(const double cornerColors[4][3]) {
    double spread = 0.0;
    for (int k = 0; k < 3; ++k) {
        double low = cornerColors[0][k], high = cornerColors[0][k];
        for (int c = 1; c < 4; ++c) {
            low = std::min(low, cornerColors[c][k]);
            high = std::max(high, cornerColors[c][k]);
        }
        spread = std::max(spread, high - low);
    }
    return spread;
}

// The mean of the four corner colours.
inline void quadColourMean(double color[3], const double cornerColors[4][3]) {
    for (int k = 0; k < 3; ++k) {
        color[k] = 0.25 * (cornerColors[0][k] + cornerColors[1][k] + cornerColors[2][k] +
                           cornerColors[3][k]);
    }
}

// The mean of the four quarters of a quad (corners 0 1 / 2 3) with its edge
// points fresh[0..3] (edges 01, 02, 13, 23) and centre fresh[4], whose colours
// are c[0..4]. refine(result, quarterColours, quarterCorners) refines one
// quarter.
template <class Refine>
void refineQuadQuarters(double color[3], const double cornerColors[4][3], const double c[5][3],
                        const Qx3DPoint corners[4], const Qx3DPoint& p01, const Qx3DPoint& p02,
                        const Qx3DPoint& p13, const Qx3DPoint& p23, const Qx3DPoint& centre,
                        Refine&& refine) {
    const double* quads[4][4] = {{cornerColors[0], c[0], c[1], c[4]},
                                 {c[0], cornerColors[1], c[4], c[2]},
                                 {c[1], c[4], cornerColors[2], c[3]},
                                 {c[4], c[2], c[3], cornerColors[3]}};
    const Qx3DPoint quadCorners[4][4] = {{corners[0], p01, p02, centre},
                                         {p01, corners[1], centre, p13},
                                         {p02, centre, corners[2], p23},
                                         {centre, p13, p23, corners[3]}};
    color[0] = color[1] = color[2] = 0.0;
    for (int q = 0; q < 4; ++q) {
        double sub[4][3];
        for (int j = 0; j < 4; ++j) {
            std::copy(quads[q][j], quads[q][j] + 3, sub[j]);
        }
        double result[3];
        refine(result, sub, quadCorners[q]);
        for (int k = 0; k < 3; ++k) {
            color[k] += 0.25 * result[k];
        }
    }
}
