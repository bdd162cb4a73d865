// The VRML node parser: record kinds, DEF and USE, transforms, the bodies
// that leave their brace to the enclosing group, and deep nesting.

#include "tests/exchange/vrml_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Parses short VRML texts and checks the resulting tree of records. Each test wraps its text in a
// VrmlTextContext and hands the context to parseVrmlText, which returns the file-level nodes. The
// returned list owns the nodes, while the context keeps the table of DEF names and the nesting
// count, which some tests read after the parse. Malformed texts are expected to throw.
TEST(VrmlNodeParserTest, Vrml97TransformHoldsAChildrenRecord) {
    VrmlTextContext t("Transform { translation 1 2 3 children [ Shape { geometry Box { size 4 2 1 } } ] } ");
    const auto nodes = parseVrmlText(t.context);
    ASSERT_EQ(nodes.size(), 1u);
    const QxVrmlNode& transform = *nodes[0];
    EXPECT_EQ(transform.type, vrmlTransform);
    // The translation stands in the last column of the matrix: x in row 0, z in row 2.
    EXPECT_DOUBLE_EQ(transform.matrix(0, 3), 1.0);
    EXPECT_DOUBLE_EQ(transform.matrix(2, 3), 3.0);
    // The children field becomes a record of its own, so the shape is found two levels below the
    // Transform and not directly in it.
    ASSERT_EQ(transform.children.size(), 1u);
    const QxVrmlNode& list = *transform.children[0];
    EXPECT_EQ(list.type, vrmlChildren);
    ASSERT_EQ(list.children.size(), 1u);
    // A cast to a reference throws when the node is of another kind, so a wrong record ends the
    // test instead of being read as a shape.
    const auto& shape = dynamic_cast<const QxVrmlShape&>(*list.children[0]);
    ASSERT_NE(shape.geometry, nullptr);
    const auto& box = dynamic_cast<const QxVrmlBox&>(*shape.geometry);
    EXPECT_EQ(box.width, 4.0f);
    EXPECT_EQ(box.depth, 1.0f);
}

TEST(VrmlNodeParserTest, ScaleOrientationTurnsTheScaleAxes) {
    struct Case {
        const char* orientation;
        double xx, yy;
    };
    // The scale is applied along turned axes. Without a turn the factor 2 stays on x; a quarter
    // turn about z carries it over to y, giving 1 and 2 on the diagonal.
    const Case cases[] = {{"0 0 1 0", 2.0, 1.0}, {"0 0 1 1.5708", 1.0, 2.0}};
    for (const Case& c : cases) {
        VrmlTextContext t(std::string("Transform { scale 2 1 1 scaleOrientation ") +
                          c.orientation + " } ");
        const auto nodes = parseVrmlText(t.context);
        ASSERT_EQ(nodes.size(), 1u);
        // 1.5708 only approximates a quarter turn, hence the wider tolerance here than for the
        // entries the turn does not touch.
        EXPECT_NEAR(nodes[0]->matrix(0, 0), c.xx, 1e-4) << c.orientation;
        EXPECT_NEAR(nodes[0]->matrix(1, 1), c.yy, 1e-4) << c.orientation;
        EXPECT_NEAR(nodes[0]->matrix(2, 2), 1.0, 1e-9);
        EXPECT_NEAR(nodes[0]->matrix(3, 3), 1.0, 1e-9);
    }
}

TEST(VrmlNodeParserTest, Vrml10SwitchKeepsNoChildren) {
    VrmlTextContext t("Switch { Cube { } Sphere { } } ");
    const auto nodes = parseVrmlText(t.context);
    ASSERT_EQ(nodes.size(), 1u);
    const auto& sw = dynamic_cast<const QxVrmlSwitch&>(*nodes[0]);
    // The Cube and the Sphere are neither kept in the Switch nor left over at file level, as the
    // single node shows. The text names no choice, and the value is then 1.
    EXPECT_TRUE(sw.children.empty());
    EXPECT_EQ(sw.whichChoice, 1);
}

TEST(VrmlNodeParserTest, MalformedBodiesRaiseTheSyntaxError) {
    // In order: a Translation without its field, a Texture2 followed by another node, a Separator
    // that is never closed, and NULL given as a material.
    const char* texts[] = {
        "Translation { } ",
        "Texture2 { wrapS REPEAT } Cube { } ",
        "Separator { Cube { } ",
        "Shape { appearance Appearance { material NULL } } ",
    };
    for (const char* text : texts) {
        VrmlTextContext t(text);
        // Caught by hand because the value inside the exception matters: EXPECT_THROW would accept
        // any QxException<int>.
        try {
            parseVrmlText(t.context);
            ADD_FAILURE() << "no error for " << text;
        } catch (const QxException<int>& e) {
            EXPECT_TRUE(isVrmlSyntaxError(e)) << text;
        }
    }
}

TEST(VrmlNodeParserTest, ShortMatrixLeavesItsBraceToTheGroup) {
    // The matrix has 15 numbers instead of 16. The last closing brace is then one too many at file
    // level, and it raises no error.
    VrmlTextContext t(
        "Separator { MatrixTransform { matrix 1 0 0 0 0 1 0 0 0 0 1 0 5 5 5 } Cube { } } ");
    const auto nodes = parseVrmlText(t.context);
    // The matrix's own brace closed the Separator; the Cube stands at file level.
    ASSERT_EQ(nodes.size(), 2u);
    ASSERT_EQ(nodes[0]->children.size(), 1u);
    const QxVrmlNode& matrix = *nodes[0]->children[0];
    EXPECT_EQ(matrix.type, vrmlMatrixRecord);
    // The three fives were not taken over: the record keeps a zero translation.
    EXPECT_DOUBLE_EQ(matrix.matrix(0, 3), 0.0);
    EXPECT_DOUBLE_EQ(matrix.matrix(0, 0), 1.0);
    EXPECT_EQ(nodes[1]->type, vrmlBox);
}

TEST(VrmlNodeParserTest, MatrixTransformIsTransposed) {
    // The text lists the translation 5 6 7 in the fourth group of numbers; in the stored matrix it
    // is the fourth column.
    VrmlTextContext t("MatrixTransform { matrix 1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 } ");
    const auto nodes = parseVrmlText(t.context);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_DOUBLE_EQ(nodes[0]->matrix(0, 3), 5.0);
    EXPECT_DOUBLE_EQ(nodes[0]->matrix(2, 3), 7.0);
}

TEST(VrmlNodeParserTest, TypedUseNeedsTheFieldsKind) {
    // A is defined twice and the later definition, a Coordinate3, wins. The material field cannot
    // take that kind, so it keeps a reference without a target instead of falling back to the
    // earlier Material.
    VrmlTextContext t("DEF A Material { diffuseColor 1 0 0 } DEF A Coordinate3 { point [ 0 0 0 ] } "
                      "Shape { appearance Appearance { material USE A } } ");
    const auto nodes = parseVrmlText(t.context);
    ASSERT_EQ(nodes.size(), 3u);
    const auto& shape = dynamic_cast<const QxVrmlShape&>(*nodes[2]);
    const auto& appearance = dynamic_cast<const QxVrmlAppearance&>(*shape.appearance);
    ASSERT_NE(appearance.material, nullptr);
    EXPECT_TRUE(appearance.material->isReference);
    EXPECT_EQ(appearance.material->target, nullptr);
    // The table holds plain pointers into the returned nodes, so they are good only while that
    // list lives.
    EXPECT_EQ(t.context.defTable.at("A"), nodes[1].get());
}

TEST(VrmlNodeParserTest, NodeLevelUseGivesAReference) {
    // The unknown name Nobody yields neither a node nor an error, which leaves two nodes from
    // three statements.
    VrmlTextContext t("DEF Box1 Cube { width 3 } USE Box1 USE Nobody ");
    const auto nodes = parseVrmlText(t.context);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[1]->type, vrmlReference);
    // Resolving leads to the defined node itself and not to a copy.
    EXPECT_EQ(resolveVrmlNode(nodes[1].get()), nodes[0].get());
}

TEST(VrmlNodeParserTest, MaterialListsAndFaceSetFields) {
    VrmlTextContext t("Material { diffuseColor [ 1 0 0, 0 0 1 ] transparency 0.5 } "
                      "IndexedFaceSet { coordIndex [ 0 1 2 -1 ] materialIndex [ 0 1 ] "
                      "normalIndex [ 0 0 0 -1 ] solid TRUE } ");
    const auto nodes = parseVrmlText(t.context);
    ASSERT_EQ(nodes.size(), 2u);
    const auto& material = dynamic_cast<const QxVrmlMaterial&>(*nodes[0]);
    // Colours are stored by channel: index 2 is the blue of every material in turn, 0 for the red
    // one and 1 for the blue one.
    EXPECT_EQ(material.diffuseColor[2], (std::vector<float>{0.0f, 1.0f}));
    // A single value stays a list of one and is not spread over the two colours.
    EXPECT_EQ(material.transparency, std::vector<float>{0.5f});
    const auto& faces = dynamic_cast<const QxVrmlIndexedFaceSet&>(*nodes[1]);
    ASSERT_NE(faces.materialIndex, nullptr);
    EXPECT_EQ(dynamic_cast<const QxVrmlMaterialIndex&>(*faces.materialIndex).indices,
              (std::vector<std::int32_t>{0, 1}));
    // solid comes after normalIndex in the text, so this also shows that the parser got past that
    // list in the right place.
    EXPECT_TRUE(faces.solid);
}

TEST(VrmlNodeParserTest, FileLevelProtoEndsTheWords) {
    // The Cube before the PROTO is kept, and the Sphere in the prototype's body does not turn up
    // as a node.
    VrmlTextContext t("Cube { } PROTO Thing [ field SFFloat a 1 ] { Sphere { } } ");
    const auto nodes = parseVrmlText(t.context);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]->type, vrmlBox);
}

TEST(VrmlNodeParserTest, DeepNestingRaisesTheSyntaxError) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "Separator { ";
    for (int i = 0; i < 2000; ++i)
        text += "} ";
    VrmlTextContext t(text);
    EXPECT_THROW(parseVrmlText(t.context), QxException<int>);
    // The count returns to zero although the parse was left by an exception from deep inside.
    EXPECT_EQ(t.context.nesting, 0);

    // The counterpart: 500 levels are within the limit and give one root.
    std::string fine;
    for (int i = 0; i < 500; ++i)
        fine += "Separator { ";
    for (int i = 0; i < 500; ++i)
        fine += "} ";
    VrmlTextContext ok(fine);
    EXPECT_EQ(parseVrmlText(ok.context).size(), 1u);
}

} // namespace
