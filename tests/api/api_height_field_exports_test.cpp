// The height-field family: the made grid, heights as floats, sizes and
// spacing, angles in degrees, the byte rules and the refused grids.

#include "api/public/km_api.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Drives one height field per test through the C exports, from a freshly made grid to replaced
// heights, size, placement and drawing options. The field is made before the test body and
// released after it, and it is never added to the model. Replacing the heights also sets the
// grid's columns and rows, which the size then depends on. Refused calls are followed by a read
// that must still give the last accepted value, so the rows of the case tables build on one
// another.
class ApiHeightFieldExportsTest : public ::testing::Test {
protected:
    ApiTestDocument fixture;
    km_handle field = nullptr;
    void SetUp() override { field = km_model_makeHeightField(); }
    void TearDown() override { km_object_decrementRefCount(field); }
};

TEST_F(ApiHeightFieldExportsTest, MadeGridAndItsSize) {
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(km_figure_getType(field), 16);
    int32_t columns = 0, rows = 0;
    km_heightField_getDataSize(field, &columns, &rows);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(rows, 2);
    double sizeX = 0, sizeY = 0;
    km_heightField_getSize(field, &sizeX, &sizeY);
    EXPECT_EQ(sizeX, 1);
    EXPECT_EQ(sizeY, 1);
    EXPECT_NE(km_figure_getMaterial(field), nullptr) << "the first material";
}

TEST_F(ApiHeightFieldExportsTest, HeightsRoundTripAsFloats) {
    // Twelve values fit both 2 by 6 and 4 by 3, so the first call below is refused for its column
    // count and not for the amount of data. The ends 0.1 and 1/3 have no exact binary form and
    // show the rounding.
    const std::vector<double> twelve = {0.1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1.0 / 3};
    EXPECT_FALSE(km_heightField_setAllData(field, 2, 6, twelve.data())) << "two columns";
    EXPECT_FALSE(km_heightField_setAllData(field, 4, 3, nullptr));
    EXPECT_FALSE(km_heightField_setAllData(field, 0xFFFFFFFFu, 0xFFFFFFFFu, twelve.data()))
        << "a grid beyond what the field holds, refused before reading";
    ASSERT_TRUE(km_heightField_setAllData(field, 4, 3, twelve.data()));
    int32_t columns = 0, rows = 0;
    km_heightField_getDataSize(field, &columns, &rows);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 3);

    // Filled with -7, which is not among the heights, so an entry written by the refused call
    // would show.
    std::vector<double> out(12, -7);
    EXPECT_FALSE(km_heightField_getAllData_n(field, out.data(), 11));
    EXPECT_EQ(out[0], -7) << "a short capacity writes nothing";
    ASSERT_TRUE(km_heightField_getAllData_n(field, out.data(), 12));
    // The expected value is narrowed to float and widened again, which allows an exact comparison;
    // 0.1 itself would not be equal to what comes back.
    for (size_t i = 0; i < twelve.size(); ++i)
        EXPECT_EQ(out[i], static_cast<double>(static_cast<float>(twelve[i]))) << i;
    std::vector<double> plain(12, -7);
    km_heightField_getAllData(field, plain.data());
    EXPECT_EQ(plain, out);
}

TEST_F(ApiHeightFieldExportsTest, SizeSpacingAndAngles) {
    const std::vector<double> nine(9, 0.0);
    // Three points a side make two cells a side, and the size counts cells: 2 by 2, not 3 by 3.
    ASSERT_TRUE(km_heightField_setAllData(field, 3, 3, nine.data()));
    double sizeX = 0, sizeY = 0;
    km_heightField_getSize(field, &sizeX, &sizeY);
    EXPECT_EQ(sizeX, 2) << "spacing 1 over two cells";
    EXPECT_EQ(sizeY, 2);
    // The accepted 10 by 4 has to come first, because the two refused rows are checked against it.
    // A zero or negative side is refused, and the other side is then not taken either.
    struct Case {
        double x, y;
        bool accepted;
    } cases[] = {{10, 4, true}, {0, 4, false}, {10, -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(km_heightField_setSize(field, c.x, c.y) != 0, c.accepted) << c.x << " " << c.y;
        km_heightField_getSize(field, &sizeX, &sizeY);
        EXPECT_NEAR(sizeX, 10, 1e-5) << "kept after a refusal";
        EXPECT_NEAR(sizeY, 4, 1e-5);
    }
    km_heightField_setAngle(field, 90, 0, -45);
    double ax = 0, ay = 0, az = 0;
    km_heightField_getAngle(field, &ax, &ay, &az);
    EXPECT_NEAR(ax, 90, 1e-9);
    EXPECT_NEAR(az, -45, 1e-9);
    km_heightField_setOrigin(field, 1, 2, 3);
    double ox = 0, oy = 0, oz = 0;
    km_heightField_getOrigin(field, &ox, &oy, &oz);
    EXPECT_EQ(ox, 1);
    EXPECT_EQ(oz, 3);
    double minX, minY, minZ, maxX, maxY, maxZ;
    km_figure_getBoundingBox(field, &minX, &minY, &minZ, &maxX, &maxY, &maxZ);
    EXPECT_NEAR(minX, 1, 1e-6) << "the placement follows the origin";
}

TEST_F(ApiHeightFieldExportsTest, ByteRulesAndDrawTypes) {
    // Only the value 1 turns smoothing on; 2 and 0xFF turn it off although they are not zero. The
    // 1 before the 2 and before the 0 makes sure there is something to turn off.
    struct SmoothCase {
        km_bool value;
        bool on;
    } smoothCases[] = {{1, true}, {2, false}, {1, true}, {0, false}, {0xFF, false}};
    for (const SmoothCase& c : smoothCases) {
        km_heightField_setSmoothShading(field, c.value);
        EXPECT_EQ(km_heightField_isSmoothShading(field) != 0, c.on) << int(c.value);
    }
    // Type 1 is set first so that the refused 2 and -1 must leave a 1 behind. Type 0 comes last to
    // show that the value can still change.
    struct DrawCase {
        int32_t type;
        bool accepted;
        int32_t reads;
    } drawCases[] = {{1, true, 1}, {2, false, 1}, {-1, false, 1}, {0, true, 0}};
    for (const DrawCase& c : drawCases) {
        EXPECT_EQ(km_heightField_setDrawType(field, c.type) != 0, c.accepted) << c.type;
        EXPECT_EQ(km_heightField_getDrawType(field), c.reads) << c.type;
    }
}

TEST_F(ApiHeightFieldExportsTest, OtherFiguresAndHandlesFail) {
    km_handle segment = km_model_makeLineSegment();
    km_handle released = km_model_makeHeightField();
    km_object_decrementRefCount(released);
    const std::vector<double> nine(9, 1.0);
    // Three ways to be unusable: no handle, a live handle to another kind of figure, and a handle
    // already released.
    for (km_handle bad : {static_cast<km_handle>(nullptr), segment, released}) {
        EXPECT_FALSE(km_heightField_setAllData(bad, 3, 3, nine.data()));
        EXPECT_FALSE(km_heightField_setSize(bad, 1, 1));
        EXPECT_FALSE(km_heightField_getAllData_n(bad, nullptr, 0));
        // Starting from -3 shows whether the outputs were touched, as this export returns no
        // result to check.
        int32_t columns = -3, rows = -3;
        km_heightField_getDataSize(bad, &columns, &rows);
        EXPECT_EQ(columns, -3) << "nothing written";
        km_heightField_setSmoothShading(bad, 1);
        EXPECT_FALSE(km_heightField_isSmoothShading(bad));
    }
    // Only the segment is left to release here: the released field is done with, and the fixture's
    // own field goes in TearDown.
    km_object_decrementRefCount(segment);
}

} // namespace
