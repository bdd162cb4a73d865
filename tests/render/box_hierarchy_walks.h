#pragma once
// The primitives a box hierarchy's three walks hand out for one ray, for the
// hierarchy tests: the nearest-hit walk's, the occlusion search's (told to
// go on every time) and the ordered walk's, by scene index with how often.

#include "render/accel/QxPrimitiveBoxHierarchy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

struct BoxHierarchyHandouts {
    std::map<std::int32_t, int> walked, searched, ordered;
};

// Walks the ray every way; each walk must hand out a primitive at most once.
inline BoxHierarchyHandouts walkEveryWay(const QxPrimitiveBoxHierarchy& hierarchy,
                                         const Qx3DPoint& origin, const Qx3DPoint& direction,
                                         double bound) {
    BoxHierarchyHandouts out;
    hierarchy.walk(origin, direction, bound, [&](std::int32_t index) { ++out.walked[index]; });
    EXPECT_FALSE(hierarchy.search(origin, direction, bound, [&](std::int32_t index) {
        ++out.searched[index];
        return false;
    }));
    std::vector<QxTriangleBvh::OrderedHit> pending;
    EXPECT_TRUE(hierarchy.walkInOrder(origin, direction, bound, pending, [&](std::int32_t index) {
        ++out.ordered[index];
        return true;
    }));
    for (const auto* handed : {&out.walked, &out.searched, &out.ordered})
        for (const auto& [index, times] : *handed)
            EXPECT_EQ(times, 1) << index;
    return out;
}

// Every walk handed out the primitive.
inline void expectHandedByEvery(const BoxHierarchyHandouts& handed, std::int32_t index) {
    EXPECT_EQ(handed.walked.count(index), 1u) << index;
    EXPECT_EQ(handed.searched.count(index), 1u) << index;
    EXPECT_EQ(handed.ordered.count(index), 1u) << index;
}
