#pragma once
// The lights reaching a point, as the four parallel lists the shading takes:
// vectors towards the lights, unit directions, colours and at-infinity flags.
// Lists are per-thread scratch: cleared and refilled, never shrunk, so a warm
// thread gathers without allocating.

#include "geometry/Qx3DPoint.h"
#include "render/primitives/QxRayPrimitive.h"

#include <cstdint>
#include <vector>

struct QxLightList {
    std::vector<Qx3DPoint> vectors;
    std::vector<Qx3DPoint> directions;
    std::vector<QxLightColor> colors;
    std::vector<std::uint8_t> atInfinity;

    void clear() {
        vectors.clear();
        directions.clear();
        colors.clear();
        atInfinity.clear();
    }
    std::size_t size() const { return vectors.size(); }
    // Adds the entry when some channel of color exceeds 5e-5; true if added.
    bool add(const Qx3DPoint& vector, const Qx3DPoint& direction, const double color[3],
             bool infinite) {
        if (!(color[0] > 5e-5 || color[1] > 5e-5 || color[2] > 5e-5)) {
            return false;
        }
        vectors.push_back(vector);
        directions.push_back(direction);
        colors.push_back({static_cast<float>(color[0]), static_cast<float>(color[1]),
                          static_cast<float>(color[2])});
        atInfinity.push_back(infinite ? 1 : 0);
        return true;
    }
    // Multiplies the colours of the entries from `first` on by factor.
    void scaleFrom(std::size_t first, double factor) {
        for (std::size_t i = first; i < colors.size(); ++i) {
            for (float& c : colors[i]) {
                c = static_cast<float>(c * factor);
            }
        }
    }
    QxShadeLights view() const { return {vectors, directions, colors, atInfinity}; }
};
