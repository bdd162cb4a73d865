// The extra-data exports of the model and of figures: blocks set, measured,
// read and removed, the checked reads, and blocks changed inside an undo
// command.

#include "api/public/km_api.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

class ApiExtraDataExportsTest : public ::testing::Test {
protected:
    ApiTestDocument fixture;
};

TEST_F(ApiExtraDataExportsTest, BlocksAreSetReplacedReadAndRemoved) {
    const std::uint8_t four[4] = {1, 2, 3, 4};
    ASSERT_TRUE(km_model_setExtraData(u"N", four, 4));
    EXPECT_EQ(km_model_getExtraDataSize(u"N"), 4);
    std::uint8_t buffer[8] = {};
    ASSERT_TRUE(km_model_getExtraData(u"N", buffer));
    EXPECT_EQ(std::memcmp(buffer, four, 4), 0);
    const std::uint8_t two[2] = {9, 8};
    ASSERT_TRUE(km_model_setExtraData(u"N", two, 2));
    EXPECT_EQ(km_model_getExtraDataSize(u"N"), 2);

    // Refused: a null name, a negative size, null data with a size, a null buffer.
    EXPECT_FALSE(km_model_setExtraData(nullptr, four, 4));
    EXPECT_FALSE(km_model_setExtraData(u"N", four, -1));
    EXPECT_FALSE(km_model_setExtraData(u"N", nullptr, 4));
    EXPECT_FALSE(km_model_getExtraData(u"N", nullptr));
    EXPECT_EQ(km_model_getExtraDataSize(u"N"), 2);

    // A short capacity writes nothing; enough writes the block.
    std::uint8_t small[3] = {7, 7, 7};
    ASSERT_TRUE(km_model_setExtraData(u"N", four, 4));
    EXPECT_FALSE(km_model_getExtraData_n(u"N", small, 3));
    EXPECT_EQ(small[0], 7);
    EXPECT_TRUE(km_model_getExtraData_n(u"N", buffer, 4));

    // A missing name beside other blocks reads true and copies nothing.
    std::uint8_t untouched[2] = {5, 5};
    EXPECT_TRUE(km_model_getExtraData(u"other", untouched));
    EXPECT_EQ(untouched[0], 5);
    EXPECT_EQ(km_model_getExtraDataSize(u"other"), 0);

    // Size 0 of the only block removes the store: a read is then false.
    ASSERT_TRUE(km_model_setExtraData(u"N", nullptr, 0));
    EXPECT_EQ(fixture.document.modelExtraData, nullptr);
    EXPECT_FALSE(km_model_getExtraData(u"N", buffer));
    EXPECT_TRUE(km_model_setExtraData(u"N", nullptr, 0)) << "removing from an empty owner";
    EXPECT_EQ(fixture.document.modelExtraData, nullptr);
    EXPECT_EQ(km_model_getUndoRedoCommandCount(), 0) << "nothing recorded outside a command";
}

TEST_F(ApiExtraDataExportsTest, ACommandRestoresAndReappliesItsBlocks) {
    km_handle point = km_model_makePoint();
    ASSERT_TRUE(km_model_addFigure(point));
    const std::uint8_t a[1] = {'A'};
    const std::uint8_t b[2] = {'B', 'B'};
    ASSERT_TRUE(km_model_beginUndoCommand(u"ブロック"));
    ASSERT_TRUE(km_model_setExtraData(u"N", a, 1));
    ASSERT_TRUE(km_model_setExtraData(u"N", b, 2));
    ASSERT_TRUE(km_figure_setExtraData(point, u"F", a, 1));
    ASSERT_TRUE(km_model_endUndoCommand());
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(km_model_setCurrentCommandPos(0));
        EXPECT_EQ(fixture.document.modelExtraData, nullptr) << "no N, no store";
        EXPECT_EQ(km_figure_getExtraDataSize(point, u"F"), 0);
        ASSERT_TRUE(km_model_setCurrentCommandPos(1));
        EXPECT_EQ(km_model_getExtraDataSize(u"N"), 2) << "B again";
        EXPECT_EQ(km_figure_getExtraDataSize(point, u"F"), 1);
    }
    std::uint8_t read[1] = {};
    EXPECT_TRUE(km_figure_getExtraData_n(point, u"F", read, 1));
    EXPECT_EQ(read[0], 'A');
    EXPECT_FALSE(km_figure_setExtraData(nullptr, u"F", a, 1));
    EXPECT_EQ(km_figure_getExtraDataSize(nullptr, u"F"), 0);
    km_object_decrementRefCount(point);
}

TEST_F(ApiExtraDataExportsTest, ABlockOfADeletedFigureIsNotRestored) {
    km_handle loose = km_model_makePoint();
    const std::uint8_t a[1] = {'A'};
    ASSERT_TRUE(km_model_beginUndoCommand(u"消える"));
    ASSERT_TRUE(km_figure_setExtraData(loose, u"F", a, 1));
    ASSERT_TRUE(km_model_endUndoCommand());
    km_object_decrementRefCount(loose);
    EXPECT_TRUE(km_model_setCurrentCommandPos(0)) << "the record skips the deleted figure (ASan)";
    EXPECT_TRUE(km_model_setCurrentCommandPos(1));
}

} // namespace
