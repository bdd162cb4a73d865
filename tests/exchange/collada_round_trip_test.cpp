// The Collada writer's files read back by our own reader: a cube and a
// segment arrive with their triangles and ends at the coordinates written,
// whether the file was written Z-up, or turned to Y-up and read with the
// reader's Y-to-Z option (the reader follows its option, not the file's axis).
#include "tests/document/document_test_support.h"
#include "tests/exchange/collada_read_test_support.h"
#include "tests/exchange/collada_write_test_support.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using ColladaRoundTripCorner = std::tuple<long, long, long>;

ColladaRoundTripCorner colladaRoundTripKey(const Qx3DPoint& p) {
    return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}

std::vector<ColladaRoundTripCorner> colladaRoundTripCorners(const std::vector<Qx3DPoint>& points) {
    std::vector<ColladaRoundTripCorner> out;
    for (const Qx3DPoint& p : points)
        out.push_back(colladaRoundTripKey(p));
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

class ColladaRoundTripTest : public DocumentFixture {};

TEST_F(ColladaRoundTripTest, OurReaderReadsTheWrittenCubeAndSegmentWithEitherAxis) {
    QxTriangleMeshFigure* cube = colladaTestAddCube(*document, Qx3DPoint(3, 0, 1));
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3));
    std::vector<Qx3DPoint> written;
    cube->getVertices(written);
    const auto expectedCorners = colladaRoundTripCorners(written);
    ASSERT_EQ(expectedCorners.size(), 8u);

    for (const bool topZtoY : {false, true}) {
        SCOPED_TRACE(topZtoY ? "Y-up file" : "Z-up file");
        QxColladaWriteOptions options;
        options.topZtoY = topZtoY;
        ColladaReadRun run;
        run.options.dae.inputTopYtoZ = topZtoY;
        ASSERT_TRUE(colladaWriteDocument(*document, run.folder.file("round.dae"), options));
        ASSERT_TRUE(run.readFile("round.dae"));
        EXPECT_TRUE(run.messages.empty());

        const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
        ASSERT_EQ(meshes.size(), 1u);
        EXPECT_EQ(meshes[0]->getTriangleCount(), 12);
        EXPECT_EQ(colladaRoundTripCorners(run.points(meshes[0])), expectedCorners);

        const auto segments = run.figuresOf<QxLineSegmentFigure>();
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(colladaRoundTripCorners(run.points(segments[0])),
                  colladaRoundTripCorners({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3)}));
    }
}

TEST_F(ColladaRoundTripTest, AChainOfAThousandJointsReadsBackAsOneChain) {
    constexpr int jointCount = 1000;
    QxGroupNode* parent = nullptr;
    for (int i = 0; i < jointCount; ++i) {
        auto* joint = new QxGroupNode(u"j" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), 2);
        joint->position = Qx3DPoint(i, 0, 0);
        if (parent != nullptr) {
            parent->addChild(joint);
            joint->setParent(parent);
        }
        document->getGroupList().push_back(joint);
        parent = joint;
    }
    ColladaReadRun run;
    ASSERT_TRUE(colladaWriteDocument(*document, run.folder.file("chain.dae"), QxColladaWriteOptions{}));
    ASSERT_TRUE(run.readFile("chain.dae"));
    EXPECT_TRUE(run.messages.empty());
    ASSERT_EQ(run.batch.groups.size(), static_cast<std::size_t>(jointCount));
    EXPECT_EQ(run.batch.groups[0]->getParent(), nullptr);
    for (std::size_t i = 1; i < run.batch.groups.size(); ++i)
        ASSERT_EQ(run.batch.groups[i]->getParent(), run.batch.groups[i - 1].get()) << i;
}

} // namespace
