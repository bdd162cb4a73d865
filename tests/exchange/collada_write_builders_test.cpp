// The element builders of the Collada writer: ids, names, number texts,
// sources, mesh primitives, the frame transforms and animation channels.

#include "exchange/collada/QxColladaWriteAnimation.h"
#include "exchange/collada/QxColladaWriteMaterials.h"
#include "exchange/collada/QxColladaWriteMesh.h"
#include "exchange/collada/QxColladaWriteSources.h"
#include "exchange/collada/QxColladaWriteText.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// The first descendant element named `name` (depth first), or null.
const TiXmlElement* colladaBuilderFind(const TiXmlElement& from, const std::string& name) {
    // Each child is tested before its own descendants are searched, and its whole subtree before
    // the next sibling. The starting element is never compared itself, so a search for its own
    // name finds only nested elements.
    for (const TiXmlElement* child = from.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (child->ValueStr() == name)
            return child;
        if (const TiXmlElement* deeper = colladaBuilderFind(*child, name))
            return deeper;
    }
    return nullptr;
}

// A null element and an element without text both give "", so a chained lookup that finds nothing
// ends in a failed comparison instead of a crash. An expected "" therefore cannot tell a missing
// element from an empty one.
std::string colladaBuilderText(const TiXmlElement* element) {
    return element != nullptr && element->GetText() != nullptr ? element->GetText() : "";
}

std::string colladaBuilderAttr(const TiXmlElement* element, const char* name) {
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? value : "<none>";
}

// Only direct children are counted, unlike the recursive search above, so elements nested deeper
// do not enter the number.
int colladaBuilderCount(const TiXmlElement& parent, const std::string& name) {
    int count = 0;
    for (const TiXmlElement* child = parent.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        count += child->ValueStr() == name ? 1 : 0;
    return count;
}

} // namespace

TEST(ColladaWriteBuilders, IdsAndNodeNamesAreMadeUnique) {
    ColladaIdSet ids;
    std::vector<std::string> got;
    // A taken id gets underscores until it is free: the third "cube" finds "cube" and "cube_" in
    // the set and becomes "cube__". An empty request never stays empty; the first gives "_" and
    // the second "__".
    for (const char* request : {"cube", "cube", "cube", "", ""}) {
        std::string id = request;
        colladaMakeUniqueId(ids, id);
        got.push_back(id);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"cube", "cube_", "cube__", "_", "__"}));

    ColladaNodeNameSet names;
    std::vector<std::u16string> nodes;
    // Node names get a counter instead of underscores. Generated names are reserved too: the
    // second "Group" took "Group_1", so the later literal request "Group_1" has to become
    // "Group_1_1".
    for (const char16_t* request : {u"Group", u"Group", u"Group", u"Group_1"}) {
        std::u16string name = request;
        colladaMakeUniqueNodeName(names, name);
        nodes.push_back(name);
    }
    EXPECT_EQ(nodes, (std::vector<std::u16string>{u"Group", u"Group_1", u"Group_2", u"Group_1_1"}));
}

TEST(ColladaWriteBuilders, MaterialNamesAndEntries) {
    struct Case {
        const char16_t* name;
        const char16_t* expected;
    };
    // Colour characters and the word for material are replaced inside a longer name, and
    // characters without a translation stay, as in the second case. The default name is replaced
    // only when it is the whole name, so the same word followed by 2 is left alone.
    for (const Case& c : {Case{u"デフォルト", u"Default"}, Case{u"赤い材質", u"RいMaterial"},
                          Case{u"赤255緑0青12", u"R255G0B12"}, Case{u"デフォルト2", u"デフォルト2"}}) {
        std::u16string name = c.name;
        colladaTranslateMaterialName(name);
        EXPECT_EQ(name, c.expected);
    }
    QxMaterial material(u"デフォルト");
    QxTexture texture;
    texture.name = u"テクスチャ1";
    ColladaMaterialRegistry registry;
    ColladaIdSet issued;
    // The plain entry is added first and takes index 0. The textured pair takes index 1, its name
    // joined from the two translated names, and registering the same pair again adds nothing.
    colladaAppendMaterialEntry(material, nullptr, registry, issued);
    colladaRegisterMaterialTexture(material, &texture, registry, issued);
    colladaRegisterMaterialTexture(material, &texture, registry, issued);
    EXPECT_EQ(registry.names, (std::vector<std::string>{"Default", "Default_Texture1"}));
    EXPECT_EQ(colladaFindMaterialTexture(registry, &material, &texture), 1u);
    // A texture that was never registered gives index 0, which here is the material's plain entry.
    QxTexture other;
    EXPECT_EQ(colladaFindMaterialTexture(registry, &material, &other), 0u);

    // Names become ids: blanks, slashes and control characters are replaced.
    EXPECT_EQ(colladaIdSafeName(u"Left arm/../x\\y\tz"), u"Left_arm_.._x_y_z");
}

TEST(ColladaWriteBuilders, NumberAndColourTexts) {
    // Numbers carry up to nine significant digits without trailing zeros, and the sign of minus
    // zero is kept. A float widened to double shows its rounding: 0.1f is about 0.10000000149 and
    // is written as 0.100000001.
    EXPECT_EQ(colladaDoublesToText({1.0 / 3.0, 1e-10, 1.23456789e9, 2.0, -0.0, static_cast<double>(0.1f)}),
              "0.333333333 1e-10 1.23456789e+09 2 -0 0.100000001");
    EXPECT_EQ(colladaDoublesToText({}), "");
    EXPECT_EQ(colladaIndicesToText({4, 7, 9}), "4 7 9");
    // Red sits in the lowest byte, so 0x0000FF is pure red, and the fourth number is 1 in each
    // case. Channels are divided by 255 and cut to three significant digits: 128 / 255 = 0.50196
    // becomes 0.502.
    EXPECT_EQ(colladaColorText(0xFFFFFF), "1 1 1 1");
    EXPECT_EQ(colladaColorText(0x0000FF), "1 0 0 1");
    EXPECT_EQ(colladaColorText(128), "0.502 0 0 1");
    EXPECT_EQ(colladaColorText(1), "0.00392 0 0 1");
}

TEST(ColladaWriteBuilders, SourcesHoldArrayAccessorAndParams) {
    TiXmlElement mesh("mesh");
    // The rows are bare pointers, so the number of parameter names decides how many values are
    // read from each. The 99 lies past the three named ones and must not reach the array.
    const double row0[] = {1, 2, 3, 99}, row1[] = {4, 5, 6};
    colladaAddFloatSource(mesh, "cube-position", {"X", "Y", "Z"}, {row0, row1});
    const TiXmlElement* array = colladaBuilderFind(mesh, "float_array");
    EXPECT_EQ(colladaBuilderAttr(array, "id"), "cube-position-array");
    EXPECT_EQ(colladaBuilderAttr(array, "count"), "6");
    EXPECT_EQ(colladaBuilderText(array), "1 2 3 4 5 6");
    const TiXmlElement* accessor = colladaBuilderFind(mesh, "accessor");
    EXPECT_EQ(colladaBuilderAttr(accessor, "source"), "#cube-position-array");
    // The accessor counts rows while the float array counts single values: 2 rows with stride 3
    // make 6 values.
    EXPECT_EQ(colladaBuilderAttr(accessor, "count"), "2");
    EXPECT_EQ(colladaBuilderAttr(accessor, "stride"), "3");
    std::string params;
    for (const TiXmlElement* p = accessor->FirstChildElement("param"); p != nullptr; p = p->NextSiblingElement("param"))
        params += colladaBuilderAttr(p, "name") + colladaBuilderAttr(p, "type") + ";";
    EXPECT_EQ(params, "Xfloat;Yfloat;Zfloat;");

    TiXmlElement skin("skin");
    // The accessor counts whole matrices of 16 values, so 35 values give 35 / 16 = 2, while the
    // array's own count remains 35.
    colladaAddMatrixSource(skin, "m", std::vector<double>(35, 0.5));
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(skin, "float_array"), "count"), "35");
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(skin, "accessor"), "count"), "2");
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(skin, "param"), "type"), "float4x4");

    TiXmlElement animation("animation");
    colladaAddNameSource(animation, "a", "INTERPOLATION", {"BEZIER", "BEZIER", "BEZIER"});
    EXPECT_EQ(colladaBuilderText(colladaBuilderFind(animation, "Name_array")), "BEZIER BEZIER BEZIER");
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(animation, "Name_array"), "count"), "3");
}

TEST(ColladaWriteBuilders, TrianglesRepeatEachCornerOncePerInput) {
    const std::vector<Qx3DPoint> points(10, Qx3DPoint(0, 0, 0));
    // Each list holds one corner position for all triangles: entry i of c0, c1 and c2 together
    // forms triangle i. Here that is the single triangle 4, 7, 9, which is why ten points are
    // needed.
    const ColladaCornerList c0{4}, c1{7}, c2{9};
    struct Case {
        bool textured;
        const char* p;
        int inputs;
    };
    // All inputs share one index, so a corner is repeated once per input: vertex, normal and
    // texture give "4 4 4", and without texture pairs "4 4" remains.
    for (const Case& c : {Case{true, "4 4 4 7 7 7 9 9 9", 3}, Case{false, "4 4 7 7 9 9", 2}}) {
        TiXmlElement mesh("mesh");
        const ColladaTexturePairs texture = c.textured ? ColladaTexturePairs(10, {0.5f, 0.25f}) : ColladaTexturePairs();
        colladaWriteTriangles(points, mesh, {"g", nullptr}, {}, {&c0, &c1, &c2}, "Default", texture);
        const TiXmlElement* triangles = colladaBuilderFind(mesh, "triangles");
        ASSERT_NE(triangles, nullptr);
        EXPECT_EQ(colladaBuilderText(triangles->FirstChildElement("p")), c.p);
        EXPECT_EQ(colladaBuilderCount(*triangles, "input"), c.inputs);
        EXPECT_EQ(colladaBuilderCount(mesh, "source"), c.textured ? 3 : 2);
        // An empty normal list still writes its source, with count 0.
        const TiXmlElement* normal = mesh.FirstChildElement("source")->NextSiblingElement("source");
        EXPECT_EQ(colladaBuilderAttr(normal, "id"), "g-normal");
        EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(*normal, "float_array"), "count"), "0");
    }
}

TEST(ColladaWriteBuilders, QuadPolylistAndLines) {
    const std::vector<Qx3DPoint> points(8, Qx3DPoint(1, 2, 3));
    // Quad i takes entry i of each list, so the lists read downwards: 0 1 2 3, then 4 5 6 7. With
    // a vertex and a normal input each index appears twice in the text.
    const ColladaCornerList a{0, 4}, b{1, 5}, c{2, 6}, d{3, 7};
    TiXmlElement mesh("mesh");
    colladaWriteQuadPolylist(points, mesh, {"q", nullptr}, points, {&a, &b, &c, &d}, "M", {});
    const TiXmlElement* polylist = colladaBuilderFind(mesh, "polylist");
    EXPECT_EQ(colladaBuilderAttr(polylist, "count"), "2");
    EXPECT_EQ(colladaBuilderText(colladaBuilderFind(*polylist, "vcount")), "4 4");
    EXPECT_EQ(colladaBuilderText(colladaBuilderFind(*polylist, "p")), "0 0 1 1 2 2 3 3 4 4 5 5 6 6 7 7");

    TiXmlElement lines("mesh");
    // The id the writer would pick is already taken, so it must issue "l-vertex_", and the input
    // of the lines has to refer to that changed id.
    ColladaIdSet issued{"l-vertex"};
    colladaWriteLines(points, lines, {"l", &issued}, {0, 1}, {1, 2}, "M");
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(lines, "vertices"), "id"), "l-vertex_");
    EXPECT_EQ(colladaBuilderText(colladaBuilderFind(lines, "p")), "0 1 1 2");
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(lines, "lines"), "count"), "2");
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(*colladaBuilderFind(lines, "lines"), "input"), "source"),
              "#l-vertex_");
}

TEST(ColladaWriteBuilders, FrameTransformsSwapThenApplyTheNodeMatrix) {
    QxGroupNode group(u"g", 0);
    QxGroupNode bone(u"b", 2);
    bone.isBone = true;
    // The matrix is stored row by row with the translation in the fourth column: it doubles z and
    // then moves by (10, 20, 30).
    const double shift[16] = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 2, 30, 0, 0, 0, 1};
    std::vector<QxGroupNode*> nodes{&group, &bone};
    std::vector<const double*> matrices{shift, shift};
    struct Case {
        const QxGroupNode* node;
        bool topZtoY;
        Qx3DPoint point, normal;
    };
    // The axis swap turns (x, y, z) into (x, z, -y). The group's matrix gives (1 + 10, 2 + 20, 3 *
    // 2 + 30) for the point, while the normal skips the translation and is not scaled back to unit
    // length. For the bone the matrix has no effect and only the swap shows.
    const Case cases[] = {
        {nullptr, false, {1, 2, 3}, {0, 0, 1}},
        {nullptr, true, {1, 3, -2}, {0, 1, -0.0}},
        {&group, false, {11, 22, 36}, {0, 0, 2}},
        {&bone, true, {1, 3, -2}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Qx3DPoint> points{{1, 2, 3}}, normals{{0, 0, 1}};
        const ColladaPointFrame frame{c.node, &nodes, &matrices, c.topZtoY};
        colladaTransformPoints(points, frame);
        colladaTransformNormals(normals, frame);
        EXPECT_EQ(points[0].x, c.point.x);
        EXPECT_EQ(points[0].y, c.point.y);
        EXPECT_EQ(points[0].z, c.point.z);
        EXPECT_EQ(normals[0].z, c.normal.z);
        EXPECT_EQ(normals[0].y, c.normal.y);
    }
    // Minus zero compares equal to zero, so the loop above cannot see the sign; the number text
    // can.
    std::vector<Qx3DPoint> normal{{0, 0, 1}};
    colladaTransformNormals(normal, {nullptr, &nodes, &matrices, true});
    EXPECT_EQ(colladaDoublesToText({normal[0].x, normal[0].y, normal[0].z}), "0 1 -0");
    // A node outside the list or with a null matrix keeps the points.
    std::vector<const double*> none{nullptr, nullptr};
    std::vector<Qx3DPoint> kept{{1, 2, 3}};
    colladaTransformPoints(kept, {&group, &nodes, &none, false});
    EXPECT_EQ(kept[0].z, 3.0);
}

TEST(ColladaWriteBuilders, AnimationChannelMirrorsTheEndTangents) {
    // One cubic piece whose control points hold time in x and value in y: keys at (0, 0) and (3,
    // 0), with handles at (1, 2) and (2, 2).
    ColladaCurvePieces pieces;
    pieces.emplace_back(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
                        std::vector<Qx3DVector>{{0, 0, 1}, {1, 2, 1}, {2, 2, 1}, {3, 0, 1}}, 3, false);
    TiXmlElement animation("animation");
    colladaAddAnimationChannel(animation, "hip", "Y", "translate", "", "Y", pieces);
    EXPECT_EQ(colladaBuilderAttr(&animation, "id"), "hip_translateY");
    std::vector<std::string> texts;
    for (const TiXmlElement* s = animation.FirstChildElement("source"); s != nullptr; s = s->NextSiblingElement("source"))
        texts.push_back(colladaBuilderText(s->FirstChildElement()));
    // The texts are times, values, in-tangents, out-tangents and interpolation. The outer tangents
    // have no neighbouring piece and are mirrored through their key: (1, 2) about (0, 0) gives
    // (-1, -2), and (2, 2) about (3, 0) gives (4, -2).
    EXPECT_EQ(texts, (std::vector<std::string>{"0 3", "0 0", "-1 -2 2 2", "1 2 4 -2", "BEZIER BEZIER"}));
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(animation, "channel"), "target"), "hip/translate.Y");
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(animation, "channel"), "source"), "#hip_translateY-sampler");
    EXPECT_EQ(colladaBuilderCount(*colladaBuilderFind(animation, "sampler"), "input"), 5);

    ColladaCurvePieces angle;
    angle.emplace_back(std::vector<double>{0, 0, 1, 1}, std::vector<Qx3DVector>{{0, 0, 1}, {1, 3.141592653589793 / 2, 1}},
                       1, false);
    // Only the values are converted, from a quarter turn in radians to 90; the times in x must
    // stay 0 and 1.
    colladaCurveValuesToDegrees(angle);
    TiXmlElement rotation("animation");
    colladaAddAnimationChannel(rotation, "Arm", "ANGLE", "rotate", "Z", "Z", angle);
    const TiXmlElement* output = rotation.FirstChildElement("source")->NextSiblingElement("source");
    EXPECT_EQ(colladaBuilderText(output->FirstChildElement()), "0 90");
    EXPECT_EQ(colladaBuilderText(rotation.FirstChildElement("source")->FirstChildElement()), "0 1");
    EXPECT_EQ(colladaBuilderAttr(colladaBuilderFind(rotation, "channel"), "target"), "Arm/rotateZ.ANGLE");
}
