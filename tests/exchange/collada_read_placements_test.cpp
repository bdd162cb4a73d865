// Collada nodes placed more than once and meshes bound through skins: a node
// of the visual scene placed again through <instance_node> (as pycollada
// writes it) and a skin whose joints are named by their sids (as several
// exporters write them) arrive as figures; a skin that still cannot be made
// is named after the read.

#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/exchange/collada_read_test_support.h"
#include "tests/exchange/python_peer.h"

namespace {

// The tests read scenes in which geometry is reached indirectly, and check both the positions and
// the groups the figures end up in. One input is written by a Python script run as a separate
// process, which saves a file into the run's folder for the reader to open; the others are built
// as text. In the placement tests, a point's x tells which placement a mesh belongs to, and the
// chain of parent groups is then compared with it. The skin test varies only the joint's name and
// follows what arrives and what is recorded as skipped.
const char* const pycolladaPlacedTwiceScript = R"(import sys
import numpy
import collada
from collada import source, geometry, material, scene
dae = collada.Collada()
effect = material.Effect("effect0", [], "phong", diffuse=(1, 0, 0, 1))
mat = material.Material("material0", "paint", effect)
dae.effects.append(effect)
dae.materials.append(mat)
positions = source.FloatSource("tri-positions", numpy.array([0, 0, 0, 1, 0, 0, 0, 1, 0], dtype=float), ("X", "Y", "Z"))
geom = geometry.Geometry(dae, "tri", "tri", [positions])
inputs = source.InputList()
inputs.addInput(0, "VERTEX", "#tri-positions")
geom.primitives.append(geom.createTriangleSet(numpy.array([0, 1, 2]), inputs, "paintref"))
dae.geometries.append(geom)
original = scene.Node("original", children=[scene.GeometryNode(geom, [scene.MaterialNode("paintref", mat, inputs=[])])])
copy = scene.Node("copy", children=[scene.NodeNode(original)], transforms=[scene.TranslateTransform(5, 0, 0)])
top = scene.Scene("top", [original, copy])
dae.scenes.append(top)
dae.scene = top
dae.write(sys.argv[1])
)";

const QxGroupNode* colladaPlacedGroup(const ColladaReadRun&, const QxModelFigure* figure) {
    return figure->getGroup();
}

// A skin over a triangle bound to one joint; `jointName` is what its
// Name_array says, the joint node has the id "Armature_Bone" and the sid
// "Bone".
std::string colladaSkinScene(const std::string& jointName) {
    // The skin is as plain as it can be: one joint, an identity inverse bind matrix and one weight
    // of 1. Each of the three vertices has one influence, given as the pair "0 0", joint 0 with
    // weight 0 of the list. The skeleton refers to the joint node by id, so whether the skin can
    // be bound depends only on how jointName is matched.
    return colladaTestDocument(
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                            "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" "
                            "source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>") +
        "</library_geometries><library_controllers><controller id=\"skin\"><skin source=\"#g\">"
        "<source id=\"skin-j\"><Name_array id=\"skin-ja\" count=\"1\">" + jointName +
        "</Name_array><technique_common><accessor source=\"#skin-ja\" count=\"1\" stride=\"1\"><param "
        "name=\"JOINT\" type=\"name\"/></accessor></technique_common></source><source id=\"skin-m\">"
        "<float_array id=\"skin-ma\" count=\"16\">1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</float_array>"
        "<technique_common><accessor source=\"#skin-ma\" count=\"1\" stride=\"16\"><param "
        "type=\"float4x4\"/></accessor></technique_common></source>" +
        colladaTestSource("skin-w", "WEIGHT", {1}) +
        "<joints><input semantic=\"JOINT\" source=\"#skin-j\"/><input semantic=\"INV_BIND_MATRIX\" "
        "source=\"#skin-m\"/></joints><vertex_weights count=\"3\"><input semantic=\"JOINT\" "
        "source=\"#skin-j\" offset=\"0\"/><input semantic=\"WEIGHT\" source=\"#skin-w\" offset=\"1\"/>"
        "<vcount>1 1 1</vcount><v>0 0 0 0 0 0</v></vertex_weights></skin></controller>"
        "</library_controllers><library_visual_scenes><visual_scene id=\"s\"><node id=\"Armature\">"
        "<node id=\"Armature_Bone\" sid=\"Bone\" type=\"JOINT\"/></node><node id=\"Mesh\">"
        "<instance_controller url=\"#skin\"><skeleton>#Armature_Bone</skeleton></instance_controller>"
        "</node></visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene>");
}

} // namespace

TEST(ColladaReadPlacementsTest, ASceneNodePlacedAgainArrivesTwice) {
    ColladaReadRun run;
    bool written = false;
    const std::string output =
        runPeerPythonScript(run.folder, pycolladaPlacedTwiceScript, run.folder.file("placed.dae"), written);
    // The script's output is added to the message, since a Python error would otherwise be
    // invisible and the read below would only report a missing file.
    ASSERT_TRUE(written) << output;
    ASSERT_TRUE(run.readFile("placed.dae"));
    const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(run.points(meshes[0])[1], Qx3DPoint(1, 0, 0));
    // The node "copy" shifts by 5 along x, so point 1 of the triangle, (1, 0, 0) in the first
    // placement, must be at (6, 0, 0) in the second. This also fixes the order: the original comes
    // before its copy.
    EXPECT_EQ(run.points(meshes[1])[1], Qx3DPoint(6, 0, 0));
    // The second placement is a group under "copy".
    const QxGroupNode* second = colladaPlacedGroup(run, meshes[1]);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->name, u"original");
    ASSERT_NE(second->getParent(), nullptr);
    EXPECT_EQ(second->getParent()->name, u"copy");
    // A placement that could not be resolved would be noted here even if the mesh count happened
    // to fit.
    EXPECT_TRUE(run.batch.skipped.empty());
}

TEST(ColladaReadPlacementsTest, ALibraryNodePlacedTwiceKeepsEachPlacementsChildren) {
    // The geometry hangs on the inner node C, not on L itself, so placing L has to bring its
    // children along each time. If the two placements shared one C, one of the meshes would have
    // the wrong ancestors.
    const std::string library =
        "<library_nodes><node id=\"L\" name=\"L\"><node id=\"C\" name=\"C\"><instance_geometry url=\"#g\"/>"
        "</node></node></library_nodes>";
    const std::string document = colladaTestDocument(
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                            "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" "
                            "source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>") +
        "</library_geometries>" + library +
        "<library_visual_scenes><visual_scene id=\"s\"><node id=\"P\" name=\"P\"><instance_node url=\"#L\"/>"
        "</node><node id=\"Q\" name=\"Q\"><translate>5 0 0</translate><instance_node url=\"#L\"/></node>"
        "</visual_scene></library_visual_scenes>");
    ColladaReadRun run;
    ASSERT_TRUE(run.read(document));
    const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 2u);
    for (const QxTriangleMeshFigure* mesh : meshes) {
        // The mesh's own group stands for C, its parent for L and the next one up for the placing
        // node, so each step is checked for null before it is followed.
        const QxGroupNode* c = colladaPlacedGroup(run, mesh);
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->getParent(), nullptr);
        ASSERT_NE(c->getParent()->getParent(), nullptr);
        // Each copy of C under its own copy of L, under P or Q by its place.
        const bool moved = run.points(const_cast<QxTriangleMeshFigure*>(mesh))[0].x == 5;
        EXPECT_EQ(c->getParent()->getParent()->name, moved ? u"Q" : u"P");
    }
}

TEST(ColladaReadPlacementsTest, SkinnedMeshesArriveWithTheirJoints) {
    struct Case {
        const char* what;
        const char* jointName;
        std::size_t meshes;
        std::uint64_t skipped;
    };
    // The joint node has the id "Armature_Bone" and the sid "Bone", and a skin may name it by
    // either. "Nothing" matches neither, so that skin cannot be made.
    const Case cases[] = {
        {"joints named by id", "Armature_Bone", 1, 0},
        {"joints named by sid", "Bone", 1, 0},
        {"joints naming no node", "Nothing", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColladaReadRun run;
        // The read succeeds in all three cases; a skin that cannot be bound costs only its own
        // mesh.
        ASSERT_TRUE(run.read(colladaSkinScene(c.jointName)));
        EXPECT_EQ(run.figuresOf<QxTriangleMeshFigure>().size(), c.meshes);
        // The joint comes from the node tree rather than from the skin, so it arrives even when
        // the skin is left out.
        EXPECT_EQ(run.figuresOf<QxJointFigure>().size(), 1u);
        // Skipped content is recorded under its element name, which lets a caller tell the user
        // what is absent from the scene.
        EXPECT_EQ(run.batch.skipped.count("instance_controller"), c.skipped);
    }
}
