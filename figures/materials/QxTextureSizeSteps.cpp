/*
 * Clamps before stepping, so a side out of range still gives a valid step: 5000 down becomes 4096,
 * then 2048.
 */
#include "figures/materials/QxTextureSizeSteps.h"

#include <algorithm>

int clampTextureSide(int value) {
    return std::clamp(value, minimumTextureSide, maximumTextureSide);
}

int stepTextureSide(int value, bool up) {
    const long long side = clampTextureSide(value);
    if (up) {
        const long long doubled = side * 2;
        return doubled > 4094 ? maximumTextureSide : int(doubled);
    }
    return std::max(minimumTextureSide, int(side / 2));
}
