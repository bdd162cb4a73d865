#include "geometry/QxPointerIndexMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

TEST(PointerIndexMap, FindsEveryEntryAcrossGrowth) {
    // Sized for 4, filled with 5000: the table grows several times.
    std::vector<std::unique_ptr<int>> records;
    QxPointerIndexMap numbers(4);
    for (int i = 0; i < 5000; ++i) {
        records.push_back(std::make_unique<int>(i));
        numbers.insert(records.back().get(), i);
    }
    EXPECT_EQ(numbers.size(), 5000u);
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(numbers.find(records[static_cast<std::size_t>(i)].get()), i);
    const int outside = 0;
    EXPECT_EQ(numbers.find(&outside), -1);
    EXPECT_EQ(numbers.find(nullptr), -1);
}

TEST(PointerIndexMap, FirstValueOfAKeyStaysAndNullIsIgnored) {
    int a = 0;
    int b = 0;
    QxPointerIndexMap numbers(2);
    numbers.insert(&a, 7);
    numbers.insert(&a, 9);
    numbers.insert(nullptr, 3);
    numbers.insert(&b, 0);
    EXPECT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers.find(&a), 7);
    EXPECT_EQ(numbers.find(&b), 0);
}

} // namespace
