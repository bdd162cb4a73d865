// The copy commands when their result would not fit: a result past the
// limits of one read is refused before any copy is made, and a heap that
// runs out while copying leaves the document and its history as they were,
// with "メモリが不足しています。" said.

#include "operations/QxCopyAlongPath.h"
#include "operations/QxCopyOutput.h"
#include "operations/QxCopyToVertices.h"
#include "operations/QxFigureReproduce.h"

#include "document/QxUndoHistory.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/document/document_test_support.h"
#include "tests/support/allocation_probe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class CopyOutOfMemoryTest : public DocumentFixture {
protected:
    int add(QxModelFigure* figure, bool selected) {
        document->addFigure(figure);
        figure->select(selected);
        return static_cast<int>(document->getFigureList().size()) - 1;
    }
    // A strip of `count` triangles along x.
    int addStrip(int count, bool selected) {
        auto* mesh = new QxTriangleMesh;
        for (int i = 0; i < count; ++i)
            mesh->addTriangle(Qx3DTriangle({double(i), 0, 0}, {i + 1.0, 0, 0}, {double(i), 1, 0}),
                              1e-7);
        mesh->buildTopology();
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(mesh);
        return add(figure, selected);
    }
    std::size_t figureCount() const { return document->getFigureList().size(); }
    int historyCount() const { return document->undoHistory().count(); }
};

struct CopyCommandCase {
    const char* name;
    // Runs the command on the document whose figure 0 is the source and
    // figure 1 a selected 200-triangle strip (the destination).
    std::function<void(CMy3DViewDoc&)> run;
    // Set-up before the heap is limited.
    std::function<void(CMy3DViewDoc&)> prepare = [](CMy3DViewDoc&) {};
};

class CopyCommandOutOfMemoryTest : public CopyOutOfMemoryTest,
                                   public ::testing::WithParamInterface<CopyCommandCase> {};

// The heap gives out after 64 KB: each command stops part-way through its
// copies, and nothing of them stays.
TEST_P(CopyCommandOutOfMemoryTest, TheDocumentAndHistoryStayAsTheyWere) {
    ASSERT_TRUE(LargestAllocationProbe::available());
    add(new QxPointFigure({0, 0, 0}), false);
    const int strip = addStrip(200, true);
    (void)strip;
    GetParam().prepare(*document);
    const std::vector<QxModelFigure*> before = document->getFigureList();
    const int history = historyCount();
    std::uint64_t refused = 0;
    {
        const AllocationLimit limit(64 * 1024);
        EXPECT_NO_THROW(GetParam().run(*document));
        refused = limit.refused();
    }
    EXPECT_GT(refused, 0u) << "the limit was reached";
    EXPECT_EQ(document->getFigureList(), before);
    EXPECT_EQ(historyCount(), history);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], u"メモリが不足しています。");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CopyCommandOutOfMemoryTest,
    ::testing::Values(
        CopyCommandCase{"CopyToVertices",
                        [](CMy3DViewDoc& d) {
                            copyToVertices(d, {0}, {0, 0, 1}, QxVertexCopyBase::bottom);
                        }},
        CopyCommandCase{"Reproduce",
                        [](CMy3DViewDoc& d) {
                            QxFigureReproduceValues values;
                            values.count = 5000;
                            values.move = {1, 0, 0};
                            reproduceFigures(d, {d.getFigureList()[0]}, values, {0, 0, 0});
                        }},
        CopyCommandCase{"CopyAlongPath",
                        [](CMy3DViewDoc& d) {
                            QxCopyAlongPathSettings settings;
                            settings.copyCount = 5000;
                            copyAlongPaths(d, {0}, settings);
                        },
                        [](CMy3DViewDoc& d) {
                            d.getFigureList()[1]->select(false);
                            d.addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {9, 0, 0})));
                            d.getFigureList().back()->select(true);
                        }}),
    [](const ::testing::TestParamInfo<CopyCommandCase>& info) { return info.param.name; });

// 1000 triangles copied 60000 times would be 6 × 10^7 triangles: refused
// before a copy is made (the heap limit shows none was tried).
TEST_F(CopyOutOfMemoryTest, AReproductionPastTheTriangleLimitIsRefusedBeforeCopying) {
    ASSERT_TRUE(LargestAllocationProbe::available());
    const int source = addStrip(1000, true);
    const std::size_t figures = figureCount();
    QxFigureReproduceValues values;
    values.count = 60000;
    values.move = {1, 0, 0};
    {
        const AllocationLimit limit(16 * 1024 * 1024);
        EXPECT_NO_THROW(
            reproduceFigures(*document, {document->getFigureList()[source]}, values, {0, 0, 0}));
    }
    EXPECT_EQ(figureCount(), figures);
    EXPECT_EQ(historyCount(), 0);
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], copyOutputLimitMessage());
    EXPECT_EQ(prompts.errors[0],
              u"複製の結果が大きすぎます。作れるのは三角形 50000000 個、図形 200000 個までです。");
}

} // namespace
