// A small OBJ file is read without taking the memory of a large one: the
// reader's file buffer is no larger than the file (down to a small floor).

#include "tests/exchange/obj_test_support.h"
#include "tests/support/allocation_probe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ObjSmallFileMemory, HundredFaceFileTakesNoLargeBuffer) {
    ASSERT_TRUE(LargestAllocationProbe::available());
    std::string text;
    for (int y = 0; y <= 5; ++y)
        for (int x = 0; x <= 10; ++x)
            text += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) {
            const int a = y * 11 + x + 1;
            text += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " +
                    std::to_string(a + 12) + "\n";
            text += "f " + std::to_string(a) + " " + std::to_string(a + 12) + " " +
                    std::to_string(a + 11) + "\n";
        }
    ObjReadRun run;
    run.write("small.obj", text);
    std::size_t largest = 0;
    bool read = false;
    {
        LargestAllocationProbe probe;
        read = run.read("small.obj");
        largest = probe.largest();
    }
    ASSERT_TRUE(read);
    ASSERT_EQ(run.batch.figures.size(), 1u);
    EXPECT_LE(largest, std::size_t{256} << 10);
}

} // namespace
