#pragma once
// A metaball surface as its polygon count and its corners as a set to a
// thousandth: a field built again adds its elements in another order, so
// its cells, polygons and sums come in another order too.

#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "metaball/QxMetaballDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

struct MetaSurfaceCorners {
    std::size_t polygons = 0;
    std::vector<std::array<long, 3>> corners;
};

inline MetaSurfaceCorners metaSurfaceCornersOf(const QxMetaSurface& field) {
    MetaSurfaceCorners s;
    const std::vector<const QxMetaPolygon*> polygons = field.collectPolygons();
    s.polygons = polygons.size();
    const auto rounded = [](float v) { return std::lround(v * 1000.0f); };
    for (const QxMetaPolygon* polygon : polygons)
        for (int n = 0; n < polygon->getCount(); ++n) {
            const QxMetaVertex* v = polygon->getVertex(n);
            s.corners.push_back({rounded(v->x), rounded(v->y), rounded(v->z)});
        }
    std::sort(s.corners.begin(), s.corners.end());
    s.corners.erase(std::unique(s.corners.begin(), s.corners.end()), s.corners.end());
    return s;
}

// The document's field brought up to date, checked current and drawn whole.
inline MetaSurfaceCorners updatedMetaSurfaceCornersOf(QxMetaballDocument& meta) {
    meta.updateMetaSurface();
    EXPECT_TRUE(meta.isFieldCurrent());
    if (meta.getMetaSurface() == nullptr) {
        ADD_FAILURE() << "no field";
        return {};
    }
    const MetaSurfaceCorners s = metaSurfaceCornersOf(*meta.getMetaSurface());
    EXPECT_NE(meta.getMetaSurfaceDrawer(), nullptr);
    if (meta.getMetaSurfaceDrawer() != nullptr) {
        EXPECT_EQ(meta.getMetaSurfaceDrawer()->getPolygons().size(), s.polygons);
    }
    return s;
}
