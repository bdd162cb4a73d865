// pycollada (Debian's python3-collada, under the system's Python) as an
// independent Collada writer: a file with triangles and a polylist whose
// VERTEX, NORMAL and TEXCOORD inputs sit at distinct offsets, a phong
// material, a node with translate and rotate, a camera and a point light
// imports as the reader's rules say.

#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/exchange/collada_read_test_support.h"
#include "tests/exchange/python_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Runs a Python script that has pycollada write a scene, reads the resulting file through
// ColladaReadRun and compares the batch with values worked out from the script. The one geometry
// holds the same square twice, as a triangle set and as a one-face polylist, so two kinds of
// figure are checked against one list of corners. The script takes the output path as its first
// argument, and the file must be written before the read. The expected numbers in the test follow
// from the script's numbers, so the two change together.
const char* const pycolladaSceneScript = R"(import sys
import numpy
import collada
from collada import source, geometry, material, scene, camera, light
dae = collada.Collada()
effect = material.Effect("effect0", [], "phong", diffuse=(0.5, 0.25, 1.0, 1.0))
mat = material.Material("material0", "paint", effect)
dae.effects.append(effect)
dae.materials.append(mat)
positions = source.FloatSource("square-positions", numpy.array([0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0], dtype=float), ("X", "Y", "Z"))
normals = source.FloatSource("square-normals", numpy.array([0, 0, 1], dtype=float), ("X", "Y", "Z"))
uvs = source.FloatSource("square-uvs", numpy.array([0, 0, 1, 0, 1, 1, 0, 1], dtype=float), ("S", "T"))
geom = geometry.Geometry(dae, "square", "square", [positions, normals, uvs])
inputs = source.InputList()
inputs.addInput(0, "VERTEX", "#square-positions")
inputs.addInput(1, "NORMAL", "#square-normals")
inputs.addInput(2, "TEXCOORD", "#square-uvs", set="0")
geom.primitives.append(geom.createTriangleSet(numpy.array([0, 0, 0, 1, 0, 1, 2, 0, 2, 0, 0, 0, 2, 0, 2, 3, 0, 3]), inputs, "paintref"))
geom.primitives.append(geom.createPolylist(numpy.array([0, 0, 0, 1, 0, 1, 2, 0, 2, 3, 0, 3]), numpy.array([4]), inputs, "paintref"))
dae.geometries.append(geom)
square = scene.Node("square-node", children=[scene.GeometryNode(geom, [scene.MaterialNode("paintref", mat, inputs=[])])],
                    transforms=[scene.TranslateTransform(10, 0, 0), scene.RotateTransform(0, 0, 1, 90)])
cam = camera.PerspectiveCamera("camera0", 0.1, 100.0, xfov=45.0)
dae.cameras.append(cam)
eye = scene.Node("eye", children=[scene.CameraNode(cam)], transforms=[scene.TranslateTransform(0, -10, 0)])
lamp = light.PointLight("lamp0", (1.0, 0.5, 0.25))
dae.lights.append(lamp)
lampNode = scene.Node("lamp", children=[scene.LightNode(lamp)], transforms=[scene.TranslateTransform(0, 0, 5)])
top = scene.Scene("top", [square, eye, lampNode])
dae.scenes.append(top)
dae.scene = top
dae.write(sys.argv[1])
)";

// The square's corners turned 90 degrees about z, then moved by (10, 0, 0).
std::vector<std::pair<long, long>> pycolladaCorners(const std::vector<Qx3DPoint>& points) {
    std::vector<std::pair<long, long>> out;
    for (const Qx3DPoint& p : points) {
        EXPECT_NEAR(p.z, 0.0, 1e-9);
        // Whole millionths make the coordinates comparable with ==. The 90 degree turn leaves
        // errors near 1e-16, which the rounding removes.
        out.emplace_back(std::lround(p.x * 1e6), std::lround(p.y * 1e6));
    }
    // Sorting makes the vertex order irrelevant. Duplicates stay in the list, so a corner stored
    // twice fails the comparison.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ColladaPycolladaPeerTest, APycolladaSceneImportsAsTheReaderBuildsIt) {
    ColladaReadRun run;
    bool written = false;
    const std::string output = runPeerPythonScript(run.folder, pycolladaSceneScript, run.folder.file("py.dae"), written);
    // Stops here if the script wrote no file, since everything below needs it. The script's output
    // goes into the failure text.
    ASSERT_TRUE(written) << output;
    ASSERT_TRUE(run.readFile("py.dae"));
    EXPECT_TRUE(run.messages.empty());

    // The rotation acts on a point first and the translation second, although the node lists the
    // translation first: (1, 1, 0) turns to (-1, 1, 0) and moves to (9, 1, 0). The values are in
    // millionths and in sorted order, as pycolladaCorners returns them.
    const std::vector<std::pair<long, long>> corners{
        {9000000, 0}, {9000000, 1000000}, {10000000, 0}, {10000000, 1000000}};
    const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u) << "the triangles";
    // The script's 18 indices are three per corner (position, normal, texture coordinate), so six
    // corners and two triangles. Only four points are expected, so the two corners on the shared
    // diagonal must come out once each.
    EXPECT_EQ(meshes[0]->getTriangleCount(), 2);
    EXPECT_EQ(pycolladaCorners(run.points(meshes[0])), corners);
    const auto surfaces = run.figuresOf<QxSDivSurfaceFigure>();
    ASSERT_EQ(surfaces.size(), 1u) << "the polylist's quad";
    EXPECT_EQ(pycolladaCorners(run.points(surfaces[0])), corners);

    ASSERT_EQ(run.batch.materials.size(), 1u);
    // Red sits in the low byte and fractions are cut off: 0.5 * 255 = 127.5 gives 7f, 0.25 * 255 =
    // 63.75 gives 3f, and the blue 1.0 gives the leading ff.
    EXPECT_EQ(run.batch.materials[0]->getDiffuse(), 0xff3f7fu) << "(0.5, 0.25, 1) as bytes";
    // Compares addresses: the figure must point at the material the batch holds, not at an equal
    // one.
    EXPECT_EQ(meshes[0]->getMaterial(), run.batch.materials[0].get());

    const auto lights = run.figuresOf<QxLightFigure>();
    ASSERT_EQ(lights.size(), 1u);
    const auto* lamp = static_cast<const QxLight*>(lights[0]->getShape());
    EXPECT_EQ(lamp->kind, kLightPoint);
    EXPECT_EQ(lamp->colour, 0x3f7fffu) << "(1, 0.5, 0.25) as bytes";
    EXPECT_EQ(lamp->position, Qx3DPoint(0, 0, 5));

    ASSERT_EQ(run.batch.eyePositions.size(), 1u);
    EXPECT_TRUE(run.batch.eyePositions[0]->perspective);
    EXPECT_DOUBLE_EQ(run.batch.eyePositions[0]->perspectiveAngle, 22.5) << "half the 45 degree xfov";

    std::vector<std::u16string> groups;
    for (const auto& g : run.batch.groups)
        groups.push_back(g->name);
    // Sorted so that the order in which groups are built does not matter. Each of the script's
    // three nodes gives a group, while the scene "top" gives none.
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::u16string>{u"eye", u"lamp", u"square-node"}));
}

} // namespace
