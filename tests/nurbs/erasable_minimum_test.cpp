/*
 * Drives an erasable list and a plain vector through the same random erases, value changes and
 * resizes, and compares the two after each round. The vector with its linear scan is the
 * reference, so an index has to mean the same entry in both throughout.
 */
#include "nurbs/QxErasableMinimum.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr double erasableMinimumInfinity = std::numeric_limits<double>::infinity();

// The leftmost smallest entry of a plain vector (size for an empty one).
std::size_t leftmostMinimum(const std::vector<double>& values) {
    std::size_t best = values.size();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The size stands for nothing found yet, so the first entry is taken even when it is
        // infinite. The strict comparison keeps the leftmost of equal entries: {2, 1, 1} gives 1.
        if (best == values.size() || values[i] < values[best]) {
            best = i;
        }
    }
    return best;
}

void expectSame(const QxErasableMinimum& list, const std::vector<double>& values) {
    ASSERT_EQ(list.size(), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(list[i], values[i]) << "entry " << i;
    }
    if (!values.empty()) {
        EXPECT_EQ(list.leftmostMinimum(), leftmostMinimum(values));
    }
}

TEST(ErasableMinimum, FollowsAPlainVectorThroughErasesSetsAndResizes) {
    // Few distinct values and infinities, so that ties are common.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> pick(0, 6);
    auto value = [&] {
        const int k = pick(rng);
        return k == 6 ? erasableMinimumInfinity : 0.5 * k;
    };
    for (std::size_t start : {1u, 2u, 7u, 64u, 100u}) {
        SCOPED_TRACE(start);
        std::vector<double> values;
        for (std::size_t i = 0; i < start; ++i) {
            values.push_back(value());
        }
        QxErasableMinimum list(values);
        expectSame(list, values);
        bool resized = false;
        while (!values.empty()) {
            std::uniform_int_distribution<std::size_t> at(0, values.size() - 1);
            const std::size_t erased = at(rng);
            values.erase(values.begin() + static_cast<std::ptrdiff_t>(erased));
            list.erase(erased);
            if (!values.empty()) {
                for (int k = 0; k < 3; ++k) {
                    const std::size_t i =
                        std::uniform_int_distribution<std::size_t>(0, values.size() - 1)(rng);
                    values[i] = value();
                    list.set(i, values[i]);
                }
            }
            // Happens once per start size: 7 drops to 3, shrinks to 2 and grows to 5. Without the
            // flag the size would come back to 3 again and again and the loop would not end. Start
            // sizes 1 and 2 are left out because the shrink would empty the list or go below zero.
            if (!resized && values.size() == start / 2 && start > 2) {
                resized = true;
                values.resize(values.size() - 1);
                values.resize(values.size() + 3, erasableMinimumInfinity);
                list.resize(list.size() - 1, erasableMinimumInfinity);
                list.resize(list.size() + 3, erasableMinimumInfinity);
            }
            expectSame(list, values);
        }
        EXPECT_EQ(list.leftmostMinimum(), 0u);
    }
}

} // namespace
