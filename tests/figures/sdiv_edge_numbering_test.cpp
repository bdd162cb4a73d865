// The subdivision steps' half-edge numbering: every half-edge gets its list
// position in its work word and every twin number is the twin's position,
// whatever the list's order against the records' addresses, whatever the
// work words held before, and for a twin link that is not returned.
#include "figures/sdiv/QxSDivEdgeNumbering.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <vector>

namespace {

constexpr std::size_t kEdges = 61; // prime: 7 * i mod kEdges visits every record

struct EdgeNumberingCase {
    const char* name;
    std::size_t (*order)(std::size_t i); // list position i holds record order(i)
};

void PrintTo(const EdgeNumberingCase& c, std::ostream* os) {
    *os << c.name;
}

class SDivEdgeNumbering : public testing::TestWithParam<EdgeNumberingCase> {};

TEST_P(SDivEdgeNumbering, NumbersTwinsAndCreases) {
    const auto block = std::make_unique<QxSDivEdge[]>(kEdges);
    // Records 2k and 2k + 1 are twins, below 50; record 50 names 51 as its
    // twin without being named back, 52 names 3 (which is 2's twin); the
    // rest have none. Every third one is creased; the work words hold
    // numbers that look valid.
    for (std::size_t k = 0; k + 1 < 50; k += 2) {
        block[k].twin = &block[k + 1];
        block[k + 1].twin = &block[k];
    }
    block[50].twin = &block[51];
    block[52].twin = &block[3];
    for (std::size_t k = 0; k < kEdges; ++k) {
        block[k].crease = k % 3 == 0;
        block[k].mark = static_cast<std::int32_t>((k * 5) % kEdges);
    }
    const EdgeNumberingCase& c = GetParam();
    std::vector<QxMeshEdge*> list;
    for (std::size_t i = 0; i < kEdges; ++i) {
        list.push_back(&block[c.order(i)]);
    }
    for (std::size_t i = 0; i < kEdges; ++i) {
        list[i]->listPrev = i > 0 ? list[i - 1] : nullptr;
        list[i]->listNext = i + 1 < kEdges ? list[i + 1] : nullptr;
    }

    QxUninitialisedVector<QxMeshEdge*> edges;
    QxUninitialisedVector<std::int32_t> twin;
    QxUninitialisedVector<unsigned char> crease;
    numberSDivEdges(list.front(), kEdges, edges, twin, crease);
    ASSERT_EQ(edges.size(), kEdges);
    ASSERT_EQ(twin.size(), kEdges);
    ASSERT_EQ(crease.size(), kEdges);
    for (std::size_t i = 0; i < kEdges; ++i) {
        const auto* e = static_cast<const QxSDivEdge*>(list[i]);
        ASSERT_EQ(edges[i], list[i]) << "position " << i;
        EXPECT_EQ(e->mark, static_cast<std::int32_t>(i)) << "position " << i;
        EXPECT_EQ(twin[i], e->twin ? e->twin->mark : -1) << "position " << i;
        EXPECT_EQ(crease[i] != 0, e->crease) << "position " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, SDivEdgeNumbering,
    testing::Values(EdgeNumberingCase{"AddressOrder", [](std::size_t i) { return i; }},
                    EdgeNumberingCase{"Reversed", [](std::size_t i) { return kEdges - 1 - i; }},
                    EdgeNumberingCase{"Scattered", [](std::size_t i) { return (7 * i) % kEdges; }}),
    [](const testing::TestParamInfo<EdgeNumberingCase>& info) { return info.param.name; });

} // namespace
