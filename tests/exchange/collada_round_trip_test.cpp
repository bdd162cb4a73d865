// The Collada writer's files read back by our own reader: a cube and a
// segment arrive with their triangles and ends at the coordinates written,
// whether the file was written Z-up, or turned to Y-up and read with the
// reader's Y-to-Z option (the reader follows its option, not the file's axis);
// the scene assimp is proven on comes back figure by figure, group by group,
// with the bone's curve and the skin's weights.
#include "tests/document/document_test_support.h"
#include "tests/exchange/collada_peer_scene.h"
#include "tests/exchange/collada_read_test_support.h"
#include "tests/exchange/collada_write_test_support.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using ColladaRoundTripCorner = std::tuple<long, long, long>;

// Scales each coordinate by 1000 and rounds it to the nearest integer, so points can be sorted and
// compared exactly despite small floating-point differences: 2.9999996 and 3.0 both give 3000.
// Points closer together than about a thousandth can share a key, so test geometry needs corners
// spaced wider than that.
ColladaRoundTripCorner colladaRoundTripKey(const Qx3DPoint& p) {
    return {std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
}

// Reduces a vertex list to its set of distinct corners. Order and repetition are lost on purpose:
// a cube stored with 8 shared vertices and one that repeats each corner per face give the same
// result, so the comparison does not depend on how the reader shares vertices.
std::vector<ColladaRoundTripCorner> colladaRoundTripCorners(const std::vector<Qx3DPoint>& points) {
    std::vector<ColladaRoundTripCorner> out;
    for (const Qx3DPoint& p : points)
        out.push_back(colladaRoundTripKey(p));
    std::sort(out.begin(), out.end());
    // std::unique drops only adjacent equals, so the sort above has to come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

class ColladaRoundTripTest : public DocumentFixture {};

// The expected corners are taken from the figure in the document before any file is written, and
// both passes compare against that one list. The same flag drives the writer's option and the
// reader's, so the two turns cancel and the coordinates must match unchanged.
TEST_F(ColladaRoundTripTest, OurReaderReadsTheWrittenCubeAndSegmentWithEitherAxis) {
    QxTriangleMeshFigure* cube = colladaTestAddCube(*document, Qx3DPoint(3, 0, 1));
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3));
    std::vector<Qx3DPoint> written;
    cube->getVertices(written);
    const auto expectedCorners = colladaRoundTripCorners(written);
    // Checks the expectation itself: with fewer than 8 keys, corners would have merged in rounding
    // and the comparison below would prove less.
    ASSERT_EQ(expectedCorners.size(), 8u);

    for (const bool topZtoY : {false, true}) {
        SCOPED_TRACE(topZtoY ? "Y-up file" : "Z-up file");
        QxColladaWriteOptions options;
        options.topZtoY = topZtoY;
        // A new run for each pass gives it its own folder, batch and message list, so nothing read
        // in the first pass can satisfy the second.
        ColladaReadRun run;
        run.options.dae.inputTopYtoZ = topZtoY;
        ASSERT_TRUE(colladaWriteDocument(*document, run.folder.file("round.dae"), options));
        ASSERT_TRUE(run.readFile("round.dae"));
        // A read can return true and still leave messages, so their absence is checked separately.
        EXPECT_TRUE(run.messages.empty());

        const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
        ASSERT_EQ(meshes.size(), 1u);
        // Six faces of two triangles each. The corner set alone would not show a lost triangle,
        // because its corners also belong to neighbouring ones.
        EXPECT_EQ(meshes[0]->getTriangleCount(), 12);
        EXPECT_EQ(colladaRoundTripCorners(run.points(meshes[0])), expectedCorners);

        const auto segments = run.figuresOf<QxLineSegmentFigure>();
        ASSERT_EQ(segments.size(), 1u);
        // Both sides are sorted, so the segment may come back with its ends swapped.
        EXPECT_EQ(colladaRoundTripCorners(run.points(segments[0])),
                  colladaRoundTripCorners({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3)}));
    }
}

// Builds a single line of nested joints, each the only child of the one before, and checks that
// the reader restores every parent link at that depth.
TEST_F(ColladaRoundTripTest, AChainOfAThousandJointsReadsBackAsOneChain) {
    constexpr int jointCount = 1000;
    QxGroupNode* parent = nullptr;
    for (int i = 0; i < jointCount; ++i) {
        // The last digit of the index names the joint, so names repeat: joints 0, 10 and 20 are
        // all "j0". Links therefore have to survive without unique names.
        auto* joint = new QxGroupNode(u"j" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)), 2);
        joint->position = Qx3DPoint(i, 0, 0);
        if (parent != nullptr) {
            // The link is set from both ends, the parent's child list and the child's parent
            // pointer.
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
    // Must hold before groups[0] is used, and also shows that no extra group was added around the
    // chain.
    ASSERT_EQ(run.batch.groups.size(), static_cast<std::size_t>(jointCount));
    EXPECT_EQ(run.batch.groups[0]->getParent(), nullptr);
    // Relies on the batch listing a parent directly before its child: group 1 must point to group
    // 0, group 2 to group 1. ASSERT stops at the first broken link instead of reporting each later
    // one.
    for (std::size_t i = 1; i < run.batch.groups.size(); ++i)
        ASSERT_EQ(run.batch.groups[i]->getParent(), run.batch.groups[i - 1].get()) << i;
}

TEST_F(ColladaRoundTripTest, ThePeerSceneReadsBackWithEitherOption) {
    colladaPeerBuildScene(*document);
    QxTriangleMeshFigure* cube = colladaPeerFindCube(*document);
    ASSERT_NE(cube, nullptr);
    std::vector<Qx3DPoint> cubeCorners;
    cube->getVertices(cubeCorners);
    // Unlike colladaRoundTripCorners, this keeps exact values and duplicates, so the vertex count
    // must survive too and corners can be paired by index after both lists are sorted alike.
    std::sort(cubeCorners.begin(), cubeCorners.end(),
              [](const Qx3DPoint& a, const Qx3DPoint& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
    const std::uint32_t cubeDiffuse = cube->getMaterial()->getDiffuse();

    for (const bool topZtoY : {false, true}) {
        for (const bool lattice : {false, true}) {
            SCOPED_TRACE(std::string("TopZtoY ") + (topZtoY ? "on" : "off") + ", lattice " + (lattice ? "on" : "off"));
            QxColladaWriteOptions options;
            options.topZtoY = topZtoY;
            options.sdivByLattice = lattice;
            ColladaReadRun run;
            run.options.dae.inputTopYtoZ = topZtoY;
            ASSERT_TRUE(colladaWriteDocument(*document, run.folder.file("peer.dae"), options));
            // Parsed separately from the reader under test, so the number of node elements
            // expected below comes from the file itself and follows whatever the options made the
            // writer emit.
            const auto file = colladaTestParse(run.folder.file("peer.dae"));
            ASSERT_TRUE(run.readFile("peer.dae"));

            // The cube at its corners, with its colour and its texture.
            QxTriangleMeshFigure* readCube = nullptr;
            // Meshes are recognised by triangle count, 12 for the cube and 1 for the skinned
            // triangle further down, since the batch may hold others.
            for (QxTriangleMeshFigure* mesh : run.figuresOf<QxTriangleMeshFigure>())
                if (mesh->getTriangleCount() == 12)
                    readCube = mesh;
            ASSERT_NE(readCube, nullptr);
            std::vector<Qx3DPoint> corners = run.points(readCube);
            std::sort(corners.begin(), corners.end(), [](const Qx3DPoint& a, const Qx3DPoint& b) {
                return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
            });
            ASSERT_EQ(corners.size(), cubeCorners.size());
            for (std::size_t i = 0; i < corners.size(); ++i)
                EXPECT_LT((corners[i] - cubeCorners[i]).length(), 1e-6) << i;
            ASSERT_NE(readCube->getMaterial(), nullptr);
            EXPECT_EQ(readCube->getMaterial()->getDiffuse(), cubeDiffuse);
            ASSERT_NE(readCube->getTexture(0), nullptr);
            EXPECT_EQ(readCube->getTexture(0)->name, u"Texture");

            // The closed polyline: one segment per line.
            EXPECT_EQ(run.figuresOf<QxLineSegmentFigure>().size(), 3u);
            // The quad: a one-face subdivision surface from the lattice.
            const auto surfaces = run.figuresOf<QxSDivSurfaceFigure>();
            // Only the lattice passes make a claim about subdivision surfaces.
            if (lattice) {
                ASSERT_EQ(surfaces.size(), 1u);
                EXPECT_EQ(surfaces[0]->controlMesh()->faceCount, 1);
            }

            // One group per node element, a kind-6 joint for each joint.
            EXPECT_EQ(run.batch.groups.size(), colladaTestAll(file->root(), "node").size());
            QxGroupNode* arm = nullptr;
            for (const auto& group : run.batch.groups) {
                if (group->name == u"Arm" || group->name == u"Free") {
                    EXPECT_EQ(group->getKind(), 6);
                }
                if (group->name == u"Arm")
                    arm = group.get();
            }
            ASSERT_NE(arm, nullptr);
            const QxBSplineCurve* curve = nullptr;
            float max = 0, min = 0;
            ASSERT_TRUE(arm->getAnimationCurve(5, curve, max, min));
            const auto& points = curve->getControlPoints();
            // Control points are homogeneous, with z as the weight, so x and y are divided by it
            // before comparing: (2, pi, 2) stands for (1, pi/2). The curve must start at (0, 0)
            // and end at (1, pi/2).
            EXPECT_NEAR(points.front().x / points.front().z, 0.0, 1e-9);
            EXPECT_NEAR(points.front().y / points.front().z, 0.0, 1e-7);
            EXPECT_NEAR(points.back().x / points.back().z, 1.0, 1e-9);
            EXPECT_NEAR(points.back().y / points.back().z, std::numbers::pi / 2, 1e-7);

            // The skinned triangle: three weights of 1 on "Arm".
            QxTriangleMeshFigure* skinned = nullptr;
            for (QxTriangleMeshFigure* mesh : run.figuresOf<QxTriangleMeshFigure>())
                if (mesh->getTriangleCount() == 1)
                    skinned = mesh;
            ASSERT_NE(skinned, nullptr);
            QxMemberEntry* entry = nullptr;
            ASSERT_TRUE(arm->findMemberEntry(entry, skinned));
            ASSERT_NE(entry->boneData, nullptr);
            // One record for each vertex of the triangle.
            ASSERT_EQ(entry->boneData->size(), 3u);
            for (const auto& record : *entry->boneData) {
                ASSERT_EQ(record->getCount(), 1u);
                QxGroupNode* joint = nullptr;
                double weight = 0;
                ASSERT_TRUE(record->getBone(0, joint, weight));
                EXPECT_EQ(joint, arm);
                EXPECT_DOUBLE_EQ(weight, 1.0);
            }
        }
    }
}

// Collada separates the entries of a name list by white space, so a joint called "Left arm" could
// be read as two. The test skins one triangle to such a bone and follows the name and the weights
// through the file.
TEST_F(ColladaRoundTripTest, ABoneNamedWithABlankReadsBackAsOneJoint) {
    auto* bone = new QxGroupNode(u"Left arm", 2);
    bone->isBone = true;
    document->getGroupList().push_back(bone);
    auto shape = std::make_unique<QxTriangleMeshShape>();
    shape->addTriangle(Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)), 1e-5);
    shape->buildTopology();
    auto* skinned = new QxTriangleMeshFigure();
    // Needs the fixture's document to hold at least one material, as front() on an empty list is
    // undefined.
    skinned->setMaterial(document->getMaterialList().front());
    skinned->setShape(shape.release());
    document->getFigureList().push_back(skinned);
    auto entry = std::make_unique<QxMemberEntry>();
    entry->boneData = std::make_unique<QxBoneData>();
    for (int i = 0; i < 3; ++i) {
        auto record = std::make_unique<QxControlPointBone>();
        // Makes slot 0 exist before setBone fills it.
        record->resize(1);
        record->setBone(0, bone, 1.0);
        entry->boneData->push_back(std::move(record));
    }
    // The entry is moved into the bone and must not be used afterwards; setGroup then records the
    // same membership on the figure's side.
    bone->addMemberEntry(skinned, std::move(entry));
    skinned->setGroup(bone);

    ColladaReadRun run;
    ASSERT_TRUE(colladaWriteDocument(*document, run.folder.file("blank.dae"), QxColladaWriteOptions{}));
    ASSERT_TRUE(run.readFile("blank.dae"));
    // One joint of the bone's name (beside the node collecting the skin).
    QxGroupNode* found = nullptr;
    int named = 0;
    for (const auto& group : run.batch.groups) {
        // rfind with position 0 is a prefix test. It would match "Left arm", "Left_arm" or a bare
        // "Left", so a count of exactly one shows the name arrived once, whatever its spelling.
        if (group->name.rfind(u"Left", 0) == 0) {
            ++named;
            found = group.get();
        }
    }
    EXPECT_EQ(named, 1);
    ASSERT_NE(found, nullptr);
    QxGroupNode& joint = *found;
    // The blank comes back as an underscore, so the name is not restored to its original form.
    EXPECT_EQ(joint.name, u"Left_arm");
    const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    QxMemberEntry* read = nullptr;
    ASSERT_TRUE(joint.findMemberEntry(read, meshes[0]));
    ASSERT_NE(read->boneData, nullptr);
    ASSERT_EQ(read->boneData->size(), 3u);
    for (const auto& record : *read->boneData) {
        QxGroupNode* to = nullptr;
        double weight = 0;
        ASSERT_EQ(record->getCount(), 1u);
        ASSERT_TRUE(record->getBone(0, to, weight));
        // Compares pointers, not names: the weights must refer to the very group found above.
        EXPECT_EQ(to, &joint);
        EXPECT_DOUBLE_EQ(weight, 1.0);
    }
}

} // namespace
