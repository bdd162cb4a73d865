// The drawing arrays that many surface figures share in one block, and a
// figure's tessellation into arrays it is handed.

#include "figures/curves/QxSurfaceMeshArrays.h"
#include "geometry/QxLargeBlockCache.h"
#include "tests/figures/nurbs_surface_test_shapes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace surface_test;

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

bool sameFloats(const float* a, const float* b, int count) {
    return count == 0 || (a != nullptr && b != nullptr &&
                          std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(float)) == 0);
}

} // namespace

// Each list's arrays: present where the count is not zero, on cache lines, in
// order without overlap (each keeps the pattern written into it), and the
// block given back only when its last array goes, whichever order they go in.
TEST(SurfaceMeshArrays, ArraysOfOneBlock) {
    struct Case {
        std::vector<std::size_t> counts;
        std::vector<std::size_t> dropOrder;
    };
    const std::size_t big = kMiB / 4 + 3; // floats: just over 1 MiB
    const std::vector<Case> cases = {
        {{big, big, big, big}, {0, 1, 2, 3}},
        {{big, 0, big, 1, big, 17, big}, {6, 5, 4, 3, 2, 1, 0}},
        {{5 * big, 15, 16, 17}, {2, 0, 3, 1}},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const Case& test = cases[c];
        std::vector<QxMeshArray> arrays = makeSharedMeshArrays(test.counts);
        ASSERT_EQ(arrays.size(), test.counts.size());
        const float* end = nullptr;
        for (std::size_t i = 0; i < arrays.size(); ++i) {
            if (test.counts[i] == 0) {
                EXPECT_EQ(arrays[i], nullptr);
                continue;
            }
            ASSERT_NE(arrays[i], nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arrays[i].get()) % 64, 0u);
            EXPECT_TRUE(end == nullptr || arrays[i].get() >= end);
            end = arrays[i].get() + test.counts[i];
            for (std::size_t k = 0; k < test.counts[i]; ++k)
                arrays[i][k] = static_cast<float>(i + 1);
        }
        for (std::size_t i = 0; i < arrays.size(); ++i)
            for (std::size_t k = 0; k < test.counts[i]; ++k)
                ASSERT_EQ(arrays[i][k], static_cast<float>(i + 1)) << i << ' ' << k;
        qx_large_blocks::releaseKept();
        for (std::size_t n = 0; n < test.dropOrder.size(); ++n) {
            EXPECT_EQ(qx_large_blocks::keptBytesNow(), 0u) << "given back with arrays left";
            arrays[test.dropOrder[n]].reset();
        }
        EXPECT_GE(qx_large_blocks::keptBytesNow(), 4 * kMiB);
        qx_large_blocks::releaseKept();
    }
}

// Arrays too small together for a large block, and counts no block can hold,
// are left to the heap: no arrays.
TEST(SurfaceMeshArrays, NoBlockForSmallOrImpossibleLists) {
    const std::size_t huge = ~std::size_t{0} / 4;
    const std::vector<std::vector<std::size_t>> cases = {
        {},           {0, 0},
        {1000, 2000}, {kMiB / 4, kMiB / 4, kMiB / 4 - 64},
        {huge, huge}, {1, ~std::size_t{0}}};
    for (std::size_t c = 0; c < cases.size(); ++c)
        EXPECT_TRUE(makeSharedMeshArrays(cases[c]).empty()) << c;
}

// A figure handed arrays of its grid's size keeps them and fills them as its
// own tessellation fills the heap's; arrays of another size, a trimmed
// figure, or a figure that already holds arrays of the size leave them.
TEST(SurfaceMeshArrays, FigureTessellatesIntoHandedArrays) {
    struct Case {
        int precision;
        bool trimmed;
        bool tessellatedBefore;
        int countOffset; // added to the grid's floats
        bool taken;
    };
    const std::vector<Case> cases = {
        {12, false, false, 0, true},   {3, false, false, 0, true},  {12, false, false, 3, false},
        {12, false, false, -3, false}, {12, true, false, 0, false}, {12, false, true, 0, false},
    };
    const QxNurbsSurface surface = bentSurface(6, 5);
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const Case& test = cases[c];
        QxNurbsSurfaceFigure own;
        QxNurbsSurfaceFigure handed;
        for (QxNurbsSurfaceFigure* f : {&own, &handed}) {
            f->drawPrecision = test.precision;
            f->showSurface = f == &own || test.tessellatedBefore;
            if (test.trimmed)
                f->addTrimCurve(nullptr,
                                new QxBSplineCurve(tess_test::rectangle(0.25, 0.25, 0.75, 0.75)));
            f->setShape(new QxNurbsSurface(surface));
        }
        handed.showSurface = true;
        const std::size_t values = test.trimmed ? 0 : handed.untrimmedMeshValues();
        EXPECT_EQ(values, test.trimmed ? 0u : static_cast<std::size_t>(own.meshValueCount));
        const std::size_t count = (test.trimmed ? 13 * 13 * 6 * 3 : values) +
                                  static_cast<std::size_t>(static_cast<long>(test.countOffset));
        std::vector<QxMeshArray> arrays =
            makeSharedMeshArrays(std::vector<std::size_t>{count, count, 4 * kMiB / sizeof(float)});
        ASSERT_EQ(arrays.size(), 3u);
        const float* vertices = arrays[0].get();
        const float* normals = arrays[1].get();
        handed.tessellate(std::move(arrays[0]), std::move(arrays[1]), count);
        EXPECT_EQ(handed.meshVertices.get() == vertices, test.taken);
        EXPECT_EQ(handed.meshNormals.get() == normals, test.taken);
        ASSERT_EQ(handed.meshValueCount, own.meshValueCount);
        EXPECT_EQ(handed.gridRowLength, own.gridRowLength);
        EXPECT_TRUE(
            sameFloats(handed.meshVertices.get(), own.meshVertices.get(), own.meshValueCount));
        EXPECT_TRUE(
            sameFloats(handed.meshNormals.get(), own.meshNormals.get(), own.meshValueCount));
        // A new precision gives the shares back for arrays of the heap.
        handed.drawPrecision = test.precision + 1;
        own.drawPrecision = test.precision + 1;
        handed.tessellate();
        own.tessellate();
        EXPECT_TRUE(
            sameFloats(handed.meshVertices.get(), own.meshVertices.get(), own.meshValueCount));
    }
}
