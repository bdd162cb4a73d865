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

// Numbering a list at once on all threads answers every lookup as entering
// it key by key does; a repeated key shows in the size, a null key is
// skipped; a table made too small falls back to entering one by one.
TEST(PointerIndexMap, NumberedListMatchesSingleInserts) {
    std::vector<int> storage(100000);
    std::vector<const void*> keys;
    for (std::size_t i = 0; i < storage.size(); i += 2)
        keys.push_back(&storage[i]);
    QxPointerIndexMap single(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        single.insert(keys[i], static_cast<std::int32_t>(i));
    QxPointerIndexMap numbered(keys.size());
    numbered.insertNumbered(keys.data(), keys.size());
    EXPECT_EQ(numbered.size(), keys.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < storage.size(); ++i)
        differing += numbered.find(&storage[i]) != single.find(&storage[i]) ? 1 : 0;
    EXPECT_EQ(differing, 0u);

    std::vector<const void*> repeated = keys;
    repeated[30000] = keys[10];
    repeated[40000] = nullptr;
    QxPointerIndexMap withRepeat(repeated.size());
    withRepeat.insertNumbered(repeated.data(), repeated.size());
    EXPECT_EQ(withRepeat.size(), repeated.size() - 2);
    const std::int32_t kept = withRepeat.find(keys[10]);
    EXPECT_TRUE(kept == 10 || kept == 30000) << kept;
    EXPECT_EQ(withRepeat.find(keys[30000]), -1);
    EXPECT_EQ(withRepeat.find(keys[20000]), 20000);

    QxPointerIndexMap tooSmall(4);
    tooSmall.insertNumbered(keys.data(), keys.size());
    EXPECT_EQ(tooSmall.size(), keys.size());
    EXPECT_EQ(tooSmall.find(keys.back()), static_cast<std::int32_t>(keys.size() - 1));
}

} // namespace
