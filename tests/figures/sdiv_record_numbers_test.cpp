// Numbers of records found from their addresses: a list that lies close
// together gets a flat table, a spread one a hash table; either answers
// every listed record with its position and every other record, even its
// neighbour in memory, with -1. A null or repeated record is refused.
#include "figures/sdiv/QxSDivRecordNumbers.h"
#include "geometry/QxMeshTopology.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <ostream>
#include <vector>

namespace {

struct RecordNumbersCase {
    const char* name;
    std::size_t stride; // the list takes every stride-th record of a block
    std::size_t count;
    bool reversed;      // listed from the last record back
    bool flat;          // a flat table is expected
};

void PrintTo(const RecordNumbersCase& c, std::ostream* os) {
    *os << c.name;
}

class SDivRecordNumbers : public testing::TestWithParam<RecordNumbersCase> {};

TEST_P(SDivRecordNumbers, ListedRecordsOnly) {
    const RecordNumbersCase& c = GetParam();
    const std::size_t blockSize = c.stride * c.count + 1;
    const auto block = std::make_unique<QxMeshEdge[]>(blockSize);
    std::vector<const QxMeshEdge*> list;
    for (std::size_t i = 0; i < c.count; ++i)
        list.push_back(&block[(c.reversed ? c.count - 1 - i : i) * c.stride]);

    QxSDivRecordNumbers<QxMeshEdge> numbers;
    ASSERT_TRUE(numbers.number(list.data(), list.size()));
    EXPECT_EQ(numbers.flat(), c.flat);
    for (std::size_t i = 0; i < list.size(); ++i)
        ASSERT_EQ(numbers.find(list[i]), static_cast<std::int32_t>(i)) << "record " << i;
    // The records between the listed ones and after the last, another
    // record and null.
    for (std::size_t k = 0; k < blockSize; ++k)
        if (k % c.stride != 0 || k == blockSize - 1) {
            ASSERT_EQ(numbers.find(&block[k]), -1) << "record " << k;
        }
    const QxMeshEdge elsewhere;
    EXPECT_EQ(numbers.find(&elsewhere), -1);
    EXPECT_EQ(numbers.find(nullptr), -1);

    // A record listed twice, or a null one, leaves the numbers unusable.
    std::vector<const QxMeshEdge*> repeated = list;
    repeated.push_back(list[list.size() / 2]);
    EXPECT_FALSE(numbers.number(repeated.data(), repeated.size()));
    std::vector<const QxMeshEdge*> withNull = list;
    withNull[list.size() / 3] = nullptr;
    EXPECT_FALSE(numbers.number(withNull.data(), withNull.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SDivRecordNumbers,
    testing::Values(RecordNumbersCase{"Packed", 1, 20000, false, true},
                    RecordNumbersCase{"PackedBackwards", 1, 20000, true, true},
                    RecordNumbersCase{"EveryOther", 2, 20000, false, true},
                    RecordNumbersCase{"EveryThirdFewRecords", 3, 40, false, true},
                    RecordNumbersCase{"SpreadOverTheSpan", 9, 20000, false, false},
                    RecordNumbersCase{"SpreadBackwards", 9, 20000, true, false}),
    [](const testing::TestParamInfo<RecordNumbersCase>& info) { return std::string(info.param.name); });

} // namespace
