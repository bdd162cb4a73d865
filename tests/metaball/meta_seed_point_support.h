#pragma once
// What every element with a fixed seed point must keep: the seed point stays
// where it first was, however many points getCentre draws from the shared
// sequence in between.

#include "figures/metafield/QxMetaElement.h"

#include <gtest/gtest.h>

inline void expectMetaSeedPointStays(const QxMetaElement& e, const double first[3]) {
    for (int i = 0; i < 3; ++i) {
        double x = 0, y = 0, z = 0;
        ASSERT_TRUE(e.getCentre(x, y, z));
        ASSERT_TRUE(e.getSeedPoint(x, y, z));
        EXPECT_EQ(x, first[0]);
        EXPECT_EQ(y, first[1]);
        EXPECT_EQ(z, first[2]);
    }
}
