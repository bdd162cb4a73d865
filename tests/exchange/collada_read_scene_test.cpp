// Collada scenes: the node tree into groups and joints, library nodes
// (expanded or as parts), cameras, lights, animations with their clips,
// skins, and the failure and stop paths.

#include "tests/exchange/collada_read_test_support.h"

#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/core/QxMemberEntry.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "nurbs/QxBSplineCurve.h"

#include <cmath>

namespace {

// One triangle with corners (0, 0, 0), (1, 0, 0) and (0, 1, 0), which the tests instance as #g.
// Several expected points below are these corners after a transform, so changing them changes
// those numbers.
const std::string colladaSceneTriangle =
    "<library_geometries>" +
    colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                        "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" "
                        "source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>") +
    "</library_geometries>";

// The libraries are placed between the geometry and the visual scene, and nodes become the direct
// children of scene s. Both strings are inserted as they are, so they must be well-formed by
// themselves.
std::string colladaSceneOf(const std::string& nodes, const std::string& libraries = "") {
    return colladaTestDocument(colladaSceneTriangle + libraries +
                               "<library_visual_scenes><visual_scene id=\"s\">" + nodes +
                               "</visual_scene></library_visual_scenes>");
}

// An animation of `target` over the keys (time, value).
std::string colladaSceneAnimation(const std::string& id, const std::string& target,
                                  const std::vector<std::pair<double, double>>& keys,
                                  const std::string& interpolation = "") {
    std::vector<double> times, values;
    for (const auto& [t, v] : keys) {
        times.push_back(t);
        values.push_back(v);
    }
    // The animation element is left open here, since an interpolation source may still follow. The
    // sampler is built in a string of its own because its extra input has to go inside it, while
    // the source it names goes before it.
    std::string a = "<animation id=\"" + id + "\">" + colladaTestSource(id + "-in", "TIME", times) +
                    colladaTestSource(id + "-out", "ANGLE", values);
    std::string sampler = "<sampler id=\"" + id + "-s\"><input semantic=\"INPUT\" source=\"#" + id +
                          "-in\"/><input semantic=\"OUTPUT\" source=\"#" + id + "-out\"/>";
    // Without an interpolation name the sampler gets no INTERPOLATION input, which leaves the
    // choice to the reader. Otherwise the name is repeated once per key: two keys with STEP give
    // "STEP STEP" and a count of 2.
    if (!interpolation.empty()) {
        std::string names;
        for (std::size_t k = 0; k < keys.size(); ++k)
            names += (k == 0 ? "" : " ") + interpolation;
        a += "<source id=\"" + id + "-i\"><Name_array count=\"" + std::to_string(keys.size()) + "\">" +
             names + "</Name_array><technique_common><accessor count=\"" + std::to_string(keys.size()) +
             "\" stride=\"1\"><param name=\"INTERPOLATION\" type=\"name\"/></accessor>"
             "</technique_common></source>";
        sampler += "<input semantic=\"INTERPOLATION\" source=\"#" + id + "-i\"/>";
    }
    return a + sampler + "</sampler><channel source=\"#" + id + "-s\" target=\"" + target +
           "\"/></animation>";
}

// Returns the first group of that name in batch order, or null if there is none. Names need not be
// unique: a library node expanded twice gives two groups with the same name.
QxGroupNode* colladaSceneGroup(const ColladaReadRun& run, const std::u16string& name) {
    for (const auto& g : run.batch.groups)
        if (g->name == name)
            return g.get();
    return nullptr;
}

} // namespace

TEST(ColladaReadSceneTest, NodesBecomeGroupsAsTheTree) {
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaSceneOf(
        "<node id=\"A\"><node id=\"A1\"><instance_geometry url=\"#g\"/></node></node>"
        "<node id=\"B\" name=\"Bee\"><node id=\"B1\"/></node>")));
    // The four are A, A1, B and B1; B1 counts although it holds nothing. A group takes the node's
    // name where there is one, as with Bee, and its id otherwise.
    ASSERT_EQ(run.batch.groups.size(), 4u);
    QxGroupNode* a = colladaSceneGroup(run, u"A");
    QxGroupNode* bee = colladaSceneGroup(run, u"Bee");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(bee, nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(colladaSceneGroup(run, u"A1")->getParent(), a);
    EXPECT_EQ(colladaSceneGroup(run, u"B1")->getParent(), bee);
    // at(0) throws on an empty list, so a read without figures fails this test rather than reading
    // out of range.
    EXPECT_TRUE(colladaSceneGroup(run, u"A1")->isMember(run.batch.figures.at(0).get()));
    for (const auto& g : run.batch.groups)
        EXPECT_EQ(g->getKind(), 0);
}

TEST(ColladaReadSceneTest, JointNodesBecomeFreeJointsWithTheirFrameAndAngles) {
    const std::string transforms = "<translate>1 0 0</translate><rotate sid=\"rotateZ\">0 0 1 90</rotate>"
                                   "<scale>2 2 2</scale><instance_geometry url=\"#g\"/>";
    struct Case {
        const char* type;
        int kind;
    };
    // The type is compared with case: JOINT gives a joint, which is kind 6, while joint gives a
    // plain group of kind 0, just as NODE does.
    for (const Case& c : {Case{"JOINT", 6}, Case{"joint", 0}, Case{"NODE", 0}}) {
        SCOPED_TRACE(c.type);
        ColladaReadRun run;
        ASSERT_TRUE(run.read(colladaSceneOf(std::string("<node id=\"J\" type=\"") + c.type + "\">" +
                                            transforms + "</node>")));
        QxGroupNode* group = colladaSceneGroup(run, u"J");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getKind(), c.kind);
        // The figure uses all three transforms either way: (1, 0, 0) → (2, 0, 0) → (0, 2, 0) → (1, 2, 0).
        const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
        ASSERT_EQ(meshes.size(), 1u);
        EXPECT_EQ(run.points(meshes[0])[1], Qx3DPoint(1, 2, 0));
        // A joint takes its position from the translate and its sixth value from the rotate about
        // z, with 90 degrees turned into radians. It also brings a joint figure of its own, which
        // is why the mesh count above filters by type.
        if (c.kind == 6) {
            EXPECT_EQ(group->position, Qx3DPoint(1, 0, 0));
            ASSERT_EQ(group->values.size(), 6u);
            EXPECT_NEAR(group->values[5], M_PI / 2, 1e-12);
            EXPECT_EQ(run.figuresOf<QxJointFigure>().size(), 1u);
        }
    }
}

TEST(ColladaReadSceneTest, LibraryNodesExpandOrBecomeParts) {
    const std::string library = "<library_nodes><node id=\"L\" name=\"Lib\"><instance_geometry url=\"#g\"/>"
                                "</node></library_nodes>";
    const std::string nodes = "<node id=\"P\"><translate>5 0 0</translate><instance_node url=\"#L\"/></node>"
                              "<node id=\"Q\"><instance_node url=\"#L\"/></node>";
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaSceneOf(nodes, library)));
    EXPECT_TRUE(run.batch.parts.empty());
    ASSERT_EQ(run.figuresOf<QxTriangleMeshFigure>().size(), 2u);
    // P, Q and one copy of Lib under each make four groups. The lookup by name below finds the
    // first copy, the one under P.
    EXPECT_EQ(run.batch.groups.size(), 4u);
    EXPECT_EQ(colladaSceneGroup(run, u"Lib")->getParent(), colladaSceneGroup(run, u"P"));

    // The same run reads the same text again with only this option changed. The counts that follow
    // describe the second read alone: the two meshes of the first are gone from the scene.
    run.options.dae.inputMakeBlock = true;
    ASSERT_TRUE(run.read(colladaSceneOf(nodes, library)));
    // The library node is now stored once, as a part holding the triangle, and the two instances
    // become part figures that place it. No mesh is left directly in the scene.
    ASSERT_EQ(run.batch.parts.size(), 1u);
    EXPECT_EQ(run.batch.parts[0]->name, u"Lib");
    EXPECT_EQ(run.batch.parts[0]->figures.size(), 1u);
    EXPECT_EQ(run.figuresOf<QxPartFigure>().size(), 2u);
    EXPECT_TRUE(run.figuresOf<QxTriangleMeshFigure>().empty());
}

TEST(ColladaReadSceneTest, InstanceCyclesAndEmptyBlocksAreCut) {
    // A node instancing itself, and two instancing each other.
    const std::string library =
        "<library_nodes><node id=\"S\"><instance_geometry url=\"#g\"/><instance_node url=\"#S\"/></node>"
        "<node id=\"X\"><instance_node url=\"#Y\"/></node><node id=\"Y\"><instance_node url=\"#X\"/>"
        "<instance_geometry url=\"#g\"/></node><node id=\"E\"/><node id=\"F\"><instance_node url=\"#E\"/>"
        "</node></library_nodes>";
    const std::string nodes = "<node id=\"top\"><instance_node url=\"#S\"/><instance_node url=\"#X\"/>"
                              "<instance_node url=\"#F\"/></node>";
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaSceneOf(nodes, library)));
    // S gives one mesh and its reference to itself is dropped. X leads to Y, which gives the
    // second mesh, and the way back to X is dropped. F and E add none.
    EXPECT_EQ(run.figuresOf<QxTriangleMeshFigure>().size(), 2u);

    run.options.dae.inputMakeBlock = true;
    ASSERT_TRUE(run.read(colladaSceneOf(nodes, library)));
    // S and Y hold figures; X's only reference would close the cycle X, Y,
    // so X ends empty; E is empty and F with it.
    EXPECT_EQ(run.batch.parts.size(), 2u);
    // Each reference inside a part must point to a part that the batch still lists, or it would
    // dangle once empty parts are removed. It must also not point to the part that holds it.
    for (const auto& part : run.batch.parts) {
        for (QxModelFigure* f : part->figures) {
            auto* reference = dynamic_cast<QxPartReference*>(f->getShape());
            // Figures such as the triangle mesh have another kind of shape and refer to no part.
            if (reference == nullptr)
                continue;
            bool listed = false;
            for (const auto& other : run.batch.parts)
                listed = listed || other.get() == reference->getPart();
            EXPECT_TRUE(listed);
            EXPECT_NE(reference->getPart(), part.get());
        }
    }
}

TEST(ColladaReadSceneTest, ExponentialInstancingFailsInsteadOfGrowing) {
    std::string library = "<library_nodes><node id=\"N0\"><instance_geometry url=\"#g\"/></node>";
    // Each node instances the one before it twice, so the work doubles per step while the text
    // grows by one short line. N40 would expand to 2 to the power of 40 triangles, about 1.1
    // million million, so the read has to refuse instead of trying.
    for (int i = 1; i <= 40; ++i)
        library += "<node id=\"N" + std::to_string(i) + "\"><instance_node url=\"#N" +
                   std::to_string(i - 1) + "\"/><instance_node url=\"#N" + std::to_string(i - 1) +
                   "\"/></node>";
    library += "</library_nodes>";
    ColladaReadRun run;
    EXPECT_FALSE(run.read(colladaSceneOf("<node id=\"top\"><instance_node url=\"#N40\"/></node>", library)));
    // Refused by the read's budget before anything is built.
    EXPECT_TRUE(run.refusedByBudget());
    EXPECT_TRUE(run.batch.figures.empty());
    EXPECT_TRUE(run.batch.groups.empty());
}

TEST(ColladaReadSceneTest, CamerasBecomeEyePositions) {
    struct Case {
        const char* what;
        std::string optics;
        double angle;
    };
    // The stored angle is half the field of view. When both angles are given, yfov wins: 40 gives
    // 20, not the 30 that xfov 60 would give. With yfov 45 and an aspect ratio, the result is 22.5
    // and the ratio does not enter it.
    const Case cases[] = {
        {"xfov", "<xfov>60</xfov>", 30},
        {"both", "<yfov>40</yfov><xfov>60</xfov>", 20},
        {"yfov and aspect", "<yfov>45</yfov><aspect_ratio>1.5</aspect_ratio>", 22.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColladaReadRun run;
        const std::string cameras = "<library_cameras><camera id=\"c\" name=\"Cam\"><optics><technique_common>"
                                    "<perspective>" + c.optics + "<znear>0.1</znear><zfar>100</zfar>"
                                    "</perspective></technique_common></optics></camera></library_cameras>";
        ASSERT_TRUE(run.read(colladaSceneOf("<node id=\"v\"><instance_camera url=\"#c\"/></node>", cameras)));
        ASSERT_EQ(run.batch.eyePositions.size(), 1u);
        const QxViewpoint& eye = *run.batch.eyePositions[0];
        // The name comes from the camera and not from the node v that instances it.
        EXPECT_EQ(eye.name, u"Cam");
        EXPECT_TRUE(eye.perspective);
        EXPECT_DOUBLE_EQ(eye.perspectiveAngle, c.angle);
        // The node has no transform, so this is the plain Collada view down the negative z axis,
        // which the eye position expresses as -90 and 0 degrees.
        EXPECT_NEAR(eye.viewAngle2, -90.0, 1e-9);
        EXPECT_NEAR(eye.viewAngle3, 0.0, 1e-9);
    }
}

TEST(ColladaReadSceneTest, AnUndefinedLightIsSkippedByName) {
    // The geometry and the defined light beside it are read; the undefined
    // light is named as an undefined camera is.
    const std::string lights = "<library_lights><light id=\"p\"><technique_common><point><color>1 1 1</color>"
                               "</point></technique_common></light></library_lights>";
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaSceneOf("<node id=\"v\"><instance_light url=\"#none\"/>"
                                        "<instance_light url=\"#p\"/><instance_geometry url=\"#g\"/></node>",
                                        lights)));
    // A skipped element is not an error: the read succeeds and adds no message, and the skip is
    // recorded in the batch instead.
    EXPECT_TRUE(run.messages.empty());
    int lightFigures = 0, meshes = 0;
    for (const auto& figure : run.batch.figures) {
        lightFigures += dynamic_cast<const QxLightFigure*>(figure.get()) != nullptr ? 1 : 0;
        // Whatever is not a light counts as a mesh here, so an unexpected figure of another kind
        // would also break the count of one.
        meshes += dynamic_cast<const QxLightFigure*>(figure.get()) == nullptr ? 1 : 0;
    }
    EXPECT_EQ(lightFigures, 1);
    EXPECT_EQ(meshes, 1);
    // Skips are counted by element name together with the reason, and the reason quotes the
    // reference as written, with its #. Changing that wording breaks this lookup.
    EXPECT_EQ(run.batch.skipped.count("instance_light", "light #none not defined"), 1u);
    EXPECT_NE(run.batch.skipped.message().find(u"instance_light"), std::u16string::npos);
}

TEST(ColladaReadSceneTest, AnUndefinedCameraIsSkippedByName) {
    const std::string cameras = "<library_cameras><camera id=\"c\" name=\"Cam\"><optics><technique_common>"
                                "<perspective><xfov>60</xfov><znear>0.1</znear><zfar>100</zfar>"
                                "</perspective></technique_common></optics></camera></library_cameras>";
    ColladaReadRun run;
    // The undefined camera comes first on purpose of order: the read must carry on past it to
    // reach the defined one in the same node.
    ASSERT_TRUE(run.read(colladaSceneOf(
        "<node id=\"v\"><instance_camera url=\"#none\"/><instance_camera url=\"#c\"/></node>", cameras)));
    EXPECT_TRUE(run.messages.empty());
    ASSERT_EQ(run.batch.eyePositions.size(), 1u);
    EXPECT_EQ(run.batch.eyePositions[0]->name, u"Cam");
    EXPECT_EQ(run.batch.skipped.count("instance_camera", "camera #none not defined"), 1u);
}

TEST(ColladaReadSceneTest, LightsBecomeLightFigures) {
    const std::string lights =
        "<library_lights>"
        "<light id=\"p\"><technique_common><point><color>1 0.5 1.5</color>"
        "<quadratic_attenuation>0.25</quadratic_attenuation></point></technique_common>"
        "<technique profile=\"X\"><intensity>2</intensity></technique></light>"
        "<light id=\"d\"><technique_common><directional><color>1 1 1</color></directional>"
        "</technique_common></light>"
        "<light id=\"a\"><technique_common><ambient><color>1 1 1</color></ambient></technique_common></light>"
        "<light id=\"s\"><technique_common><spot><color>1 1 1</color></spot></technique_common></light>"
        "</library_lights>";
    const std::string nodes = "<node id=\"n1\"><translate>0 0 3</translate><instance_light url=\"#p\"/></node>"
                              "<node id=\"n2\"><rotate>1 0 0 90</rotate><instance_light url=\"#d\"/>"
                              "<instance_light url=\"#a\"/><instance_light url=\"#s\"/></node>";
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaSceneOf(nodes, lights)));
    // The lights come in the order of their instances: p, then d, then s. The indices below depend
    // on that.
    const auto figures = run.figuresOf<QxLightFigure>();
    ASSERT_EQ(figures.size(), 3u); // the ambient light is skipped
    const auto* point = static_cast<const QxLight*>(figures[0]->getShape());
    EXPECT_EQ(point->kind, kLightPoint);
    // Colour parts are limited to 1 and scaled to 255, with the fraction cut off: 1 gives ff, 0.5
    // gives 127.5 and so 7f, and 1.5 gives ff.
    EXPECT_EQ(point->colour, 0xff7fffu);
    EXPECT_EQ(point->position, Qx3DPoint(0, 0, 3));
    // The power is the intensity from the profile's own technique element, not from the common one
    // that holds the colour.
    EXPECT_DOUBLE_EQ(point->power, 2.0);
    EXPECT_DOUBLE_EQ(point->attenuation[2], 0.25);
    const auto* directional = static_cast<const QxLight*>(figures[1]->getShape());
    EXPECT_EQ(directional->kind, kLightParallel);
    // A Collada directional light shines down the negative z axis. The node's turn of 90 degrees
    // about x takes (0, 0, -1) to (0, 1, 0).
    EXPECT_NEAR(directional->direction.x, 0.0, 1e-9);
    EXPECT_NEAR(directional->direction.y, 1.0, 1e-9);
    EXPECT_NEAR(directional->direction.z, 0.0, 1e-9);
    const auto* spot = static_cast<const QxLight*>(figures[2]->getShape());
    // A spot light is read as a point light, and its colour is expected as 0 although the document
    // gives 1 1 1.
    EXPECT_EQ(spot->kind, kLightPoint);
    EXPECT_EQ(spot->colour, 0u);
}

TEST(ColladaReadSceneTest, AnimationsBecomeJointCurves) {
    // Two good animations come first, then four that must drive nothing. The last of these targets
    // L, a library node that the scene does not instance, and it must not make the read fail.
    const std::string animations =
        "<library_animations>" + colladaSceneAnimation("rz", "J/rotateZ.ANGLE", {{0, 0}, {1, 90}}) +
        colladaSceneAnimation("tx", "K/translate.X", {{0, 0}, {2, 4}}) +
        colladaSceneAnimation("one", "J/rotateX.ANGLE", {{0, 1}}) +
        colladaSceneAnimation("same", "J/rotateX.ANGLE", {{0, 1}, {0, 2}}) +
        colladaSceneAnimation("step", "J/rotateY.ANGLE", {{0, 1}, {1, 2}}, "STEP") +
        colladaSceneAnimation("lib", "L/rotateX.ANGLE", {{0, 1}, {1, 2}}) + "</library_animations>";
    const std::string nodes = "<node id=\"J\"><rotate sid=\"rotateZ\">0 0 1 0</rotate></node>"
                              "<node id=\"K\"><translate sid=\"translate\">0 0 0</translate></node>";
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaSceneOf(nodes, animations + "<library_nodes><node id=\"L\"/></library_nodes>")));
    QxGroupNode* j = colladaSceneGroup(run, u"J");
    ASSERT_NE(j, nullptr);
    // J is not marked as a joint in the document; having an animation is enough to make it one.
    // The same holds for K below.
    ASSERT_EQ(j->getKind(), 6);
    const QxBSplineCurve* curve = nullptr;
    float max = 0, min = 0;
    // Parameters 0 to 2 are the moves along x, y and z, and 3 to 5 the turns about them, so
    // rotateZ is 5 and translate.X is 0.
    ASSERT_TRUE(j->getAnimationCurve(5, curve, max, min));
    // In a curve's control points x is the time as a share of the whole span, from 0 to 1, and y
    // is the value, with angles in radians. The max and min beside the curve are in degrees.
    const auto& points = curve->getControlPoints();
    EXPECT_NEAR(points.front().x, 0.0, 1e-12);
    EXPECT_NEAR(points.back().y, M_PI / 2, 1e-7);
    // Both animations share the span 0 … 2 s: rotateZ ends at 0.5 and stays.
    Qx3DVector at;
    ASSERT_TRUE(curve->getPosition(0.5, at));
    // The curve returns a weighted point, so x has to be divided by z before it is compared. The
    // key at 1 s in a span of 2 s lies at 0.5.
    EXPECT_NEAR(at.x / at.z, 0.5, 1e-6);
    EXPECT_NEAR(points.back().x, 1.0, 1e-12);
    EXPECT_FLOAT_EQ(max, 90.0f);
    EXPECT_FLOAT_EQ(min, 0.0f);
    // The malformed animations (one key, equal times, STEP without tangents)
    // drive nothing: parameters 3 and 4 keep their default curves.
    QxBSplineCurve defaults;
    ASSERT_TRUE(j->makeDefaultAnimationCurve(defaults, 3));
    ASSERT_TRUE(j->getAnimationCurve(3, curve, max, min));
    // The counts must agree before the loop, which indexes both curves by the count of the default
    // one.
    ASSERT_EQ(curve->getControlPointCount(), defaults.getControlPointCount());
    for (std::size_t i = 0; i < defaults.getControlPointCount(); ++i)
        EXPECT_EQ(curve->getControlPoints()[i].y, defaults.getControlPoints()[i].y);
    QxGroupNode* k = colladaSceneGroup(run, u"K");
    ASSERT_EQ(k->getKind(), 6);
    ASSERT_TRUE(k->getAnimationCurve(0, curve, max, min));
    // A move keeps the document's units, with no conversion as for angles: the last key of tx is
    // 4, and so is the last control point.
    EXPECT_NEAR(curve->getControlPoints().back().y, 4.0, 1e-12);
}

TEST(ColladaReadSceneTest, ClipsChooseTheAnimations) {
    const std::string animations =
        "<library_animations>" + colladaSceneAnimation("a1", "J/rotateZ.ANGLE", {{0, 0}, {1, 90}}) +
        colladaSceneAnimation("a2", "K/rotateZ.ANGLE", {{0, 0}, {1, 45}}) + "</library_animations>"
        "<library_animation_clips><animation_clip id=\"first\"><instance_animation url=\"#a1\"/>"
        "</animation_clip><animation_clip><instance_animation url=\"#a2\"/></animation_clip>"
        "<animation_clip id=\"second\" start=\"0\" end=\"1\"><instance_animation url=\"#missing\"/>"
        "<instance_animation url=\"#a2\"/></animation_clip></library_animation_clips>";
    // The nodes hold no rotate element. The channel's target alone decides that a turn about z is
    // animated.
    const std::string nodes = "<node id=\"J\"/><node id=\"K\"/>";
    struct Case {
        int answer;
        bool withWindow;
        int animatedJoint; // 0 J, 1 K
    };
    // The answer is an index into the clips on offer, not into the clips of the file. The third
    // case gives answer 1 but attaches no session, so J being animated shows that the first clip
    // is taken when nobody can be asked.
    for (const Case& c : {Case{1, true, 1}, Case{0, true, 0}, Case{1, false, 0}}) {
        ColladaReadRun run;
        ColladaTestSession session(c.answer);
        if (c.withWindow)
            run.session = &session;
        ASSERT_TRUE(run.read(colladaSceneOf(nodes, animations)));
        if (c.withWindow) {
            ASSERT_EQ(session.asked.size(), 1u);
            // The user is asked once. The middle clip has no id and is not offered, so answer 1
            // means the third clip in the file. That clip also names a missing animation, which is
            // passed over in favour of a2.
            EXPECT_EQ(session.asked[0], (std::vector<std::u16string>{u"first", u"second"}));
        }
        EXPECT_EQ(colladaSceneGroup(run, u"J")->getKind(), c.animatedJoint == 0 ? 6 : 0);
        EXPECT_EQ(colladaSceneGroup(run, u"K")->getKind(), c.animatedJoint == 1 ? 6 : 0);
    }
}

TEST(ColladaReadSceneTest, SkinsPlaceVerticesAndWeightThem) {
    // Writes a source of count matrices, 16 numbers each, row by row. The count is the caller's
    // promise: values must really hold 16 times count numbers.
    const auto matrix = [](const char* id, int count, const std::string& values) {
        return std::string("<source id=\"") + id + "\"><float_array count=\"" + std::to_string(16 * count) +
               "\">" + values + "</float_array><technique_common><accessor count=\"" +
               std::to_string(count) + "\" stride=\"16\"><param type=\"float4x4\"/></accessor>"
               "</technique_common></source>";
    };
    const std::string identity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";
    // Both joints sit at x = 2; their inverse bind matrices undo that.
    const std::string inverse = "1 0 0 -2 0 1 0 0 0 0 1 0 0 0 0 1";
    const std::string controllers =
        "<library_controllers><controller id=\"k\"><skin source=\"#g\">"
        "<bind_shape_matrix>1 0 0 0 0 1 0 0 0 0 1 5 0 0 0 1</bind_shape_matrix>"
        "<source id=\"k-j\"><Name_array count=\"2\">A B</Name_array><technique_common>"
        "<accessor count=\"2\" stride=\"1\"><param name=\"JOINT\" type=\"name\"/></accessor>"
        "</technique_common></source>" +
        matrix("k-m", 2, inverse + " " + inverse) + colladaTestSource("k-w", "WEIGHT", {0.5, 0.0, 1.0}) +
        "<joints><input semantic=\"JOINT\" source=\"#k-j\"/><input semantic=\"INV_BIND_MATRIX\" "
        "source=\"#k-m\"/></joints><vertex_weights count=\"3\"><input semantic=\"JOINT\" source=\"#k-j\" "
        "offset=\"0\"/><input semantic=\"WEIGHT\" source=\"#k-w\" offset=\"1\"/><vcount>2 2 1</vcount>"
        "<v>0 0 1 0 0 2 1 1 1 2</v></vertex_weights></skin></controller></library_controllers>";
    // B has no transform of its own and so stands where A does, at x = 2. This is why one inverse
    // matrix can be used for both joints.
    const std::string nodes = "<node id=\"A\" type=\"JOINT\"><translate>2 0 0</translate>"
                              "<node id=\"B\" type=\"JOINT\"/></node>"
                              "<node id=\"M\"><instance_controller url=\"#k\"/></node>";
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaSceneOf(nodes, controllers)));
    const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    // The bind pose keeps bind_shape × p: z moved by 5.
    EXPECT_EQ(run.points(meshes[0])[1], Qx3DPoint(1, 0, 5));
    QxGroupNode* a = colladaSceneGroup(run, u"A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isBone);
    QxMemberEntry* entry = nullptr;
    // The skin's data hangs on A's entry for the mesh, even for vertices that B moves: one record
    // per vertex and one matrix per joint.
    ASSERT_TRUE(a->findMemberEntry(entry, meshes[0]));
    ASSERT_NE(entry->boneData, nullptr);
    ASSERT_EQ(entry->boneData->size(), 3u);
    EXPECT_EQ(entry->jointMatrices.size(), 2u);
    // Vertex 0: two influences of 0.5; vertex 1: the 0 weight is not stored.
    EXPECT_EQ((*entry->boneData)[0]->getCount(), 2u);
    EXPECT_EQ((*entry->boneData)[1]->getCount(), 1u);
    QxGroupNode* joint = nullptr;
    double weight = 0;
    ASSERT_TRUE((*entry->boneData)[2]->getBone(0, joint, weight));
    EXPECT_EQ(joint, colladaSceneGroup(run, u"B"));
    EXPECT_DOUBLE_EQ(weight, 1.0);

    // A weight list that does not fit its counts fails the import.
    std::string broken = controllers;
    // The length 22 is that of the searched text, so both must change together. If the text is not
    // found, replace throws instead of leaving the document intact. Two counts now stand against
    // three vertices.
    broken.replace(broken.find("<vcount>2 2 1</vcount>"), 22, "<vcount>2 2</vcount>");
    EXPECT_FALSE(run.read(colladaSceneOf(nodes, broken)));
    EXPECT_TRUE(run.failedWithMessage());
    (void)identity;
}

TEST(ColladaReadSceneTest, BadDocumentsFailAndAStopFailsQuietly) {
    // A root name in the wrong case, a document that ends early and a long run of opening
    // brackets. Each must fail with a message and leave no figures behind.
    const std::string cases[] = {
        "<?xml version=\"1.0\"?><collada></collada>",
        "<COLLADA><library_geometries>",
        std::string(200000, '<'),
    };
    for (const std::string& text : cases) {
        ColladaReadRun run;
        EXPECT_FALSE(run.read(text));
        EXPECT_TRUE(run.failedWithMessage());
        EXPECT_TRUE(run.batch.figures.empty());
    }
    std::string deep = "<COLLADA>";
    // A reader that recursed once per level without a limit could run out of stack on 100000
    // nested nodes, which would end the whole test program. The read has to fail with a message
    // instead.
    for (int i = 0; i < 100000; ++i)
        deep += "<node>";
    ColladaReadRun deepRun;
    EXPECT_FALSE(deepRun.read(deep));
    EXPECT_TRUE(deepRun.failedWithMessage());

    ColladaReadRun stopped;
    // The stop is set before reading starts. A stop makes the read return false as an error does,
    // but without a message, which is how the two are told apart.
    stopped.stop = true;
    EXPECT_FALSE(stopped.read(colladaSceneOf("<node id=\"A\"><instance_geometry url=\"#g\"/></node>")));
    EXPECT_TRUE(stopped.messages.empty());
}

// Posing the read joints at the animation position moves the scene figures
// below them, the part figures placing blocks among them; a block's own
// figures belong to no group, so they keep the block's coordinates.
TEST(ColladaReadSceneTest, PosedJointsLeaveTheFiguresInsideBlocksInPlace) {
    // The keys run from 90 degrees down to 0, while the rotate element says 0. The value of 90
    // degrees found after the read can therefore only come from the first key.
    const std::string animations =
        "<library_animations>" + colladaSceneAnimation("rz", "J/rotateZ.ANGLE", {{0, 90}, {1, 0}}) +
        "</library_animations>";
    const std::string library = "<library_nodes><node id=\"L\" name=\"Lib\"><instance_geometry url=\"#g\"/>"
                                "</node></library_nodes>";
    const std::string nodes = "<node id=\"J\"><rotate sid=\"rotateZ\">0 0 1 0</rotate>"
                              "<instance_node url=\"#L\"/></node>";
    ColladaReadRun run;
    run.options.dae.inputMakeBlock = true;
    ASSERT_TRUE(run.read(colladaSceneOf(nodes, animations + library)));
    QxGroupNode* j = colladaSceneGroup(run, u"J");
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(j->isAnimated());
    ASSERT_EQ(j->values.size(), 6u);
    EXPECT_NEAR(j->values[5], M_PI / 2, 1e-6);
    ASSERT_EQ(run.figuresOf<QxPartFigure>().size(), 1u);
    // The joint holds the figure that places the block, so turning the joint moves the block as a
    // whole. Moving the figures inside as well would apply the turn twice.
    EXPECT_TRUE(j->isMember(run.figuresOf<QxPartFigure>()[0]));
    ASSERT_EQ(run.batch.parts.size(), 1u);
    ASSERT_EQ(run.batch.parts[0]->figures.size(), 1u);
    QxModelFigure* inside = run.batch.parts[0]->figures[0];
    EXPECT_EQ(inside->getGroup(), nullptr);
    std::vector<Qx3DPoint> points;
    inside->getVertices(points);
    // These are the triangle's corners as written. Had the joint's 90 degrees reached them, (1, 0,
    // 0) would have become (0, 1, 0).
    EXPECT_EQ(points, (std::vector<Qx3DPoint>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
}
