// An imported rig (an animated chain of joints with a skin over it and a
// figure on one joint) posed at another animation time in one pass gives
// what posing its joints one by one gives.

#include "tests/exchange/collada_read_test_support.h"

#include "figures/groups/QxAnimationPoseBatch.h"
#include "figures/groups/QxGroupNode.h"

#include <algorithm>

namespace {

// Four joints along x, each turning about z or y, with a skin of ten
// vertices over the chain and the same strip as a figure on the third joint.
std::string colladaPoseRigDocument() {
    // The strip has two vertices per unit of x, because v / 2 is an integer division: v = 0 and 1
    // lie at x = 0, v = 8 and 9 at x = 4.
    std::vector<double> strip;
    std::string corners;
    for (int v = 0; v < 10; ++v) {
        strip.insert(strip.end(), {v / 2 * 1.0, v % 2 == 0 ? -0.3 : 0.3, 0.1 * v});
        if (v >= 2) {
            // From the third vertex on, each vertex closes a triangle with the two before it. The
            // last two corners swap with the parity of v to keep one winding: v = 2 gives 0 2 1, v
            // = 3 gives 1 2 3. Ten vertices so make the 8 triangles stated in the count
            // attributes.
            const int a = v - 2, b = v - 1;
            corners += " " + std::to_string(a) + " " + std::to_string(v % 2 == 0 ? v : b) + " " +
                       std::to_string(v % 2 == 0 ? b : v);
        }
    }
    const std::string geometry =
        "<library_geometries>" +
        colladaTestGeometry(strip, "<triangles material=\"m\" count=\"8\"><input semantic=\"VERTEX\" source=\"#g-v\" "
                                   "offset=\"0\"/><p>" + corners.substr(1) + "</p></triangles>") +
        colladaTestGeometry(strip, "<triangles material=\"m\" count=\"8\"><input semantic=\"VERTEX\" source=\"#h-v\" "
                                   "offset=\"0\"/><p>" + corners.substr(1) + "</p></triangles>", {}, "h") +
        "</library_geometries>";
    const char* names[4] = {"A", "B", "C", "D"};
    const char* axes[4] = {"0 0 1", "0 0 1", "0 1 0", "0 0 1"};
    const char* targets[4] = {"rotateZ", "rotateZ", "rotateY", "rotateZ"};
    const double rest[4] = {0, 5, 0, -10};
    const double last[4] = {40, -30, 25, 50};
    std::string nodes, closing, animations;
    for (int j = 0; j < 4; ++j) {
        // The node stays open and its end tag goes to closing, so each joint nests in the one
        // before it: A holds B, B holds C, C holds D. Unturned, they sit at x = 0, 1, 2 and 3.
        nodes += std::string("<node id=\"") + names[j] + "\" type=\"JOINT\"><translate>" +
                 (j == 0 ? "0 0 0" : "1 0 0") + "</translate><rotate sid=\"" + targets[j] + "\">" + axes[j] +
                 " " + std::to_string(rest[j]) + "</rotate>" + (j == 2 ? "<instance_geometry url=\"#h\"/>" : "");
        closing += "</node>";
        const std::string id = std::string("an") + names[j];
        std::string times = colladaTestSource(id + "-in", "TIME", {0.0, 0.5, 1.0});
        // The first key repeats the angle of the rotate element. The middle key is a third of the
        // last, which keeps the three keys off a straight line: A has 0, 13.33 and 40, where
        // halfway would be 20.
        std::string values = colladaTestSource(id + "-out", "ANGLE", {rest[j], last[j] / 3, last[j]});
        animations += "<animation id=\"" + id + "\">" + times + values + "<sampler id=\"" + id +
                      "-s\"><input semantic=\"INPUT\" source=\"#" + id + "-in\"/><input semantic=\"OUTPUT\" "
                      "source=\"#" + id + "-out\"/></sampler><channel source=\"#" + id + "-s\" target=\"" +
                      names[j] + "/" + targets[j] + ".ANGLE\"/></animation>";
    }
    std::string inverseBind;
    // Row by row, a move by -j along x, which undoes the joint's place in the straight chain. The
    // resting turns of B (5 degrees) and D (-10 degrees) are not part of it.
    for (int j = 0; j < 4; ++j)
        inverseBind += std::string(j == 0 ? "" : " ") + "1 0 0 " + std::to_string(-j) + " 0 1 0 0 0 0 1 0 0 0 0 1";
    std::string counts, influences;
    for (int v = 0; v < 10; ++v) {
        // Vertices 0 to 5 are shared by two neighbouring joints, with weights 0.6 and 0.4: v = 2
        // gets B and C. From v = 6 both indices are capped at 3, so D alone holds the vertex,
        // through weight index 2, which is 1.0. A joint is thus not listed twice for one vertex.
        const int first = std::min(v / 2, 3), second = std::min(v / 2 + 1, 3);
        if (first == second) {
            counts += " 1";
            influences += " " + std::to_string(first) + " 2";
        } else {
            counts += " 2";
            influences += " " + std::to_string(first) + " 0 " + std::to_string(second) + " 1";
        }
    }
    const std::string controller =
        "<library_controllers><controller id=\"k\"><skin source=\"#g\">"
        "<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bind_shape_matrix>"
        "<source id=\"k-j\"><Name_array count=\"4\">A B C D</Name_array><technique_common>"
        "<accessor count=\"4\" stride=\"1\"><param name=\"JOINT\" type=\"name\"/></accessor>"
        "</technique_common></source><source id=\"k-m\"><float_array count=\"64\">" + inverseBind +
        "</float_array><technique_common><accessor count=\"4\" stride=\"16\"><param type=\"float4x4\"/>"
        "</accessor></technique_common></source>" + colladaTestSource("k-w", "WEIGHT", {0.6, 0.4, 1.0}) +
        "<joints><input semantic=\"JOINT\" source=\"#k-j\"/><input semantic=\"INV_BIND_MATRIX\" "
        "source=\"#k-m\"/></joints><vertex_weights count=\"10\"><input semantic=\"JOINT\" source=\"#k-j\" "
        "offset=\"0\"/><input semantic=\"WEIGHT\" source=\"#k-w\" offset=\"1\"/><vcount>" + counts.substr(1) +
        "</vcount><v>" + influences.substr(1) + "</v></vertex_weights></skin></controller></library_controllers>";
    // The skinned node M stands beside the chain, not in it, so its figure can follow the joints
    // through the skin weights but not as a child of a joint.
    return colladaTestDocument(geometry + "<library_animations>" + animations + "</library_animations>" +
                               controller + "<library_visual_scenes><visual_scene id=\"s\">" + nodes +
                               closing + "<node id=\"M\"><instance_controller url=\"#k\"/></node>"
                               "</visual_scene></library_visual_scenes>"
                               "<scene><instance_visual_scene url=\"#s\"/></scene>");
}

// The pointers are borrowed from the run's batch, in batch order, and are good only while the run
// keeps its groups.
std::vector<QxGroupNode*> colladaPoseGroups(const ColladaReadRun& run) {
    std::vector<QxGroupNode*> groups;
    for (const auto& group : run.batch.groups)
        groups.push_back(group.get());
    return groups;
}

} // namespace

TEST(ColladaReadPoseTest, ImportedRigPosesInOnePassAsJointByJoint) {
    const std::string document = colladaPoseRigDocument();
    // Posing changes the groups in place, so each way of posing needs its own read of the same
    // document.
    ColladaReadRun oneByOne;
    ColladaReadRun onePass;
    ASSERT_TRUE(oneByOne.read(document));
    ASSERT_TRUE(onePass.read(document));
    const auto meshes = onePass.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 2u);
    // The points are copied before posing, as the later check for movement compares against them.
    std::vector<std::vector<Qx3DPoint>> imported;
    for (QxTriangleMeshFigure* mesh : meshes)
        imported.push_back(onePass.points(mesh));

    applyAnimationToJointsOneByOne(colladaPoseGroups(oneByOne), 0.8f);
    // The import's rig is one the single pass takes.
    EXPECT_TRUE(applyAnimationToJoints(colladaPoseGroups(onePass), 0.8f));

    ASSERT_EQ(oneByOne.batch.groups.size(), onePass.batch.groups.size());
    for (std::size_t i = 0; i < onePass.batch.groups.size(); ++i) {
        const QxGroupNode& e = *oneByOne.batch.groups[i];
        const QxGroupNode& a = *onePass.batch.groups[i];
        // Frames and joint values must be exactly equal, with no tolerance. A change in the order
        // of arithmetic in one of the two ways of posing can therefore fail here.
        for (const auto member : {&QxGroupNode::position, &QxGroupNode::unitAxis, &QxGroupNode::unitReferenceDirection}) {
            EXPECT_EQ((e.*member).x, (a.*member).x) << i;
            EXPECT_EQ((e.*member).y, (a.*member).y) << i;
            EXPECT_EQ((e.*member).z, (a.*member).z) << i;
        }
        EXPECT_EQ(e.values, a.values) << i;
    }
    const auto expectedMeshes = oneByOne.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(expectedMeshes.size(), meshes.size());
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const std::vector<Qx3DPoint> expected = oneByOne.points(expectedMeshes[m]);
        const std::vector<Qx3DPoint> actual = onePass.points(meshes[m]);
        ASSERT_EQ(expected.size(), actual.size());
        bool moved = false;
        for (std::size_t p = 0; p < actual.size(); ++p) {
            // Points may differ by rounding, up to 1e-9, unlike the frames above. The movement
            // check uses the much coarser 1e-3, so rounding cannot pass for movement.
            EXPECT_TRUE(expected[p].equals(actual[p], 1e-9)) << "mesh " << m << " point " << p;
            moved = moved || !actual[p].equals(imported[m][p], 1e-3);
        }
        // The new time really moves both figures.
        EXPECT_TRUE(moved) << "mesh " << m;
    }
}
