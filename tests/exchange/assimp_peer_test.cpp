// The assimp peer itself: it reads a small ASCII STL and writes it back as
// binary STL, which it reads again with the same counts.

#include "tests/exchange/assimp_peer.h"
#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(AssimpPeerTest, ReadsAndWritesStl) {
    WqzTestFolder folder;
    const std::string ascii =
        writeExchangeFile(folder, "two.stl",
                          "solid two\n"
                          " facet normal 0 0 1\n  outer loop\n"
                          "   vertex 0 0 0\n   vertex 1 0 0\n   vertex 0 1 0\n"
                          "  endloop\n endfacet\n"
                          " facet normal 0 0 1\n  outer loop\n"
                          "   vertex 1 0 0\n   vertex 1 1 0\n   vertex 0 1 0\n"
                          "  endloop\n endfacet\n"
                          "endsolid two\n");
    const AssimpSceneCounts read = assimpReadCounts(ascii);
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.meshes, 1u);
    EXPECT_EQ(read.faces, 2u);

    const std::string binary = folder.file("two-binary.stl");
    ASSERT_EQ(assimpConvert(ascii, "stlb", binary), "");
    EXPECT_EQ(readExchangeFile(binary).size(), 84u + 2 * 50u);
    const AssimpSceneCounts again = assimpReadCounts(binary);
    ASSERT_TRUE(again.error.empty()) << again.error;
    EXPECT_EQ(again.faces, 2u);
}

} // namespace
