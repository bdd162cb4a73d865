#include "geometry/QxExactOrientation.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Adds b to the expansion e (components of increasing magnitude that do not
// overlap, zeros allowed); the result keeps that form and one more component.
// Two-sum per component, so no rounding is lost.
std::size_t growExpansion(double* e, std::size_t length, double b) {
    double q = b;
    for (std::size_t i = 0; i < length; ++i) {
        const double sum = q + e[i];
        const double bVirtual = sum - q;
        const double aVirtual = sum - bVirtual;
        const double error = (q - aVirtual) + (e[i] - bVirtual);
        e[i] = error;
        q = sum;
    }
    e[length] = q;
    return length + 1;
}

int signOf(double v) {
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

} // namespace

// The determinant expanded into six products, each split into its rounded
// value and exact error by a fused multiply-add, summed without rounding.
int orientation2DExpanded(const Qx2DVector& a, const Qx2DVector& b, const Qx2DVector& c) {
    const std::array<std::array<double, 2>, 6> products = {{
        {b.x, c.y},
        {-b.x, a.y},
        {-a.x, c.y},
        {-b.y, c.x},
        {b.y, a.x},
        {a.y, c.x},
    }};
    std::array<double, 12> expansion{};
    std::size_t length = 0;
    for (const auto& [x, y] : products) {
        const double p = x * y;
        const double error = std::fma(x, y, -p);
        length = growExpansion(expansion.data(), length, error);
        length = growExpansion(expansion.data(), length, p);
    }
    // The most significant non-zero component carries the sign.
    for (std::size_t i = length; i-- > 0;) {
        if (expansion[i] != 0.0) {
            return signOf(expansion[i]);
        }
    }
    return 0;
}

