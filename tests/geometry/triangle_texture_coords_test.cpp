// Texture records carved from shared blocks behave like ones made with `new`:
// each starts value-initialised, keeps its values while its neighbours come
// and go, outlives the carver and is deleted on its own, on any thread and in
// any order beside plain records. Run under the address sanitizer, a block
// freed too early or never, or two records sharing memory, fails these tests.
#include "geometry/QxTriangleTextureCoords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using Record = QxTriangleTextureCoords;
using RecordList = std::vector<std::unique_ptr<Record>>;

QxTexture* textureMark(std::size_t i) {
    return reinterpret_cast<QxTexture*>((i + 1) * 16);
}

void fill(Record& r, std::size_t i) {
    for (int c = 0; c < 3; ++c) {
        r.u[c] = static_cast<float>(i) + 0.25f * static_cast<float>(c);
        r.v[c] = -static_cast<float>(i) - 0.5f * static_cast<float>(c);
    }
    r.texture = textureMark(i);
}

bool holds(const Record& r, std::size_t i) {
    Record expected;
    fill(expected, i);
    return std::equal(r.u, r.u + 3, expected.u) && std::equal(r.v, r.v + 3, expected.v) &&
           r.texture == expected.texture;
}

bool isDefault(const Record& r) {
    const Record zero;
    return std::equal(r.u, r.u + 3, zero.u) && std::equal(r.v, r.v + 3, zero.v) && r.texture == nullptr;
}

// `count` records, every `plainEvery`-th made with `new` (0: none), the others
// carved with the hint counting down from `hint`.
RecordList makeRecords(std::size_t count, std::size_t hint, std::size_t plainEvery) {
    RecordList list;
    QxTriangleTextureCoordsCarver carver;
    for (std::size_t i = 0; i < count; ++i) {
        std::unique_ptr<Record> r;
        if (plainEvery != 0 && i % plainEvery == 0)
            r = std::make_unique<Record>();
        else
            r.reset(carver.make(hint > i ? hint - i : 1));
        EXPECT_TRUE(isDefault(*r)) << i;
        fill(*r, i);
        list.push_back(std::move(r));
    }
    return list;
}

enum class Order { forward, backward, shuffled, otherThread };

struct CarverCase {
    std::size_t count;
    std::size_t hint;
    std::size_t plainEvery;
    Order order;
};

class TriangleTextureCoordsCarving : public testing::TestWithParam<CarverCase> {};

TEST_P(TriangleTextureCoordsCarving, RecordsKeepTheirValuesAndGoBackInAnyOrder) {
    const CarverCase c = GetParam();
    RecordList list = makeRecords(c.count, c.hint, c.plainEvery);
    for (std::size_t i = 0; i < list.size(); ++i)
        ASSERT_TRUE(holds(*list[i], i)) << i;
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (c.order == Order::backward)
        std::reverse(order.begin(), order.end());
    if (c.order == Order::shuffled)
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
    if (c.order == Order::otherThread) {
        // Half deleted here, the rest on another thread.
        for (std::size_t i = 0; i < list.size(); i += 2)
            list[i].reset();
        std::thread([&list] { list.clear(); }).join();
        return;
    }
    // Deleted one by one; every record still held keeps its values.
    for (std::size_t k = 0; k < order.size(); ++k) {
        list[order[k]].reset();
        if (k % 97 != 0)
            continue;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]) {
                ASSERT_TRUE(holds(*list[i], i)) << i << " after " << k;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriangleTextureCoordsCarving,
    testing::Values(CarverCase{1, 1, 0, Order::forward}, CarverCase{33, 33, 0, Order::backward},
                    CarverCase{5000, 5000, 0, Order::shuffled}, CarverCase{5000, 5000, 0, Order::otherThread},
                    CarverCase{3000, 1, 0, Order::shuffled}, CarverCase{3000, 100000, 0, Order::forward},
                    CarverCase{700, 700, 3, Order::shuffled}, CarverCase{700, 700, 2, Order::otherThread},
                    CarverCase{0, 0, 0, Order::forward}));

TEST(TriangleTextureCoordsRecords, CarvedRecordsOutliveTheCarverAndMoveBetweenLists) {
    RecordList kept;
    {
        RecordList made = makeRecords(100, 100, 0);
        // A few taken over by another list; the rest go with their list.
        for (std::size_t i = 10; i < 20; ++i)
            kept.push_back(std::move(made[i]));
    }
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_TRUE(holds(*kept[i], i + 10));
    // A copy is a record of its own.
    std::unique_ptr<Record> copy = std::make_unique<Record>(*kept[3]);
    kept.clear();
    EXPECT_TRUE(holds(*copy, 13));
}

} // namespace
