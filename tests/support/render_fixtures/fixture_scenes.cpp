/*
 * Walks a latitude and longitude grid over the sphere and hands each triangle to the callback,
 * storing none.
 */
#include "tests/support/render_fixtures/fixture_scenes.h"

#include <cmath>
#include <numbers>

void forEachUnitSphereTriangle(int count, const QxFixtureTriangleVisit& visit) {
    // A count of 100 gives 7 rings and 100 / 14 = 7 segments, so 98 triangles; below 2, rings
    // would be 0 and divide the next line.
    const int rings = static_cast<int>(std::sqrt(count / 2.0));
    const int segments = count / (2 * rings);
    auto at = [&](int i, int j) {
        const double theta = std::numbers::pi * i / rings,
                     phi = 2 * std::numbers::pi * j / segments;
        return Qx3DPoint(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi),
                         std::cos(theta));
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            visit(i, j, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            visit(i, j, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}
