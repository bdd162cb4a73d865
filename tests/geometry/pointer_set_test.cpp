/*
 * Checks that a pointer set gives the same answers while it stores its members in an array and
 * after it has switched to a tree.
 */
#include "geometry/QxPointerSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PointerSet, MembersAreFoundBeforeAndAfterTheSwitchToATree) {
    QxPointerSet set;
    std::vector<int> objects(400);
    EXPECT_FALSE(set.contains(nullptr));
    EXPECT_TRUE(set.insert(nullptr)); // null is a value like any other
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_TRUE(set.contains(nullptr));
    // Null already counts as a member, so 298 more make 299, the last size that still uses the
    // array.
    for (int i = 0; i < 298; ++i) {
        EXPECT_TRUE(set.insert(&objects[i]));
        EXPECT_FALSE(set.insert(&objects[i]));
    }
    EXPECT_TRUE(set.usesArray());
    EXPECT_EQ(set.size(), 299u);
    EXPECT_TRUE(set.insert(&objects[298])); // the 300th member switches
    EXPECT_FALSE(set.usesArray());
    EXPECT_FALSE(set.insert(&objects[298]));
    EXPECT_FALSE(set.insert(nullptr));
    EXPECT_TRUE(set.contains(nullptr));
    for (int i = 0; i < 299; ++i) {
        EXPECT_TRUE(set.contains(&objects[i])) << i;
    }
    EXPECT_FALSE(set.contains(&objects[299]));
    for (int i = 299; i < 400; ++i) {
        EXPECT_TRUE(set.insert(&objects[i]));
    }
    // All 400 objects plus null; the refused repeats add nothing.
    EXPECT_EQ(set.size(), 401u);
    EXPECT_TRUE(set.contains(&objects[399]));
}

} // namespace
