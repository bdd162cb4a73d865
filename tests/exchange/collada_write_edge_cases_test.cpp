// The Collada writer at its edges: texture rows numbered across the polylists
// of a control lattice, joints at rest only while the node table is taken,
// curves without a single sample, triangles with the Y-up option, textured
// and faceless meshes, flat and cached normals, surfaces with a span of equal
// knots or an empty tessellation, subdivision surfaces in bones, height-map
// normals and figures in a move-path joint flagged as bone.

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/core/QxControlPointBone.h"
#include "figures/materials/QxTexCoords.h"
#include "mesh/QxTriangleFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include "tests/document/document_test_support.h"
#include "tests/exchange/collada_write_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>

namespace {

// The numbers of a whitespace-separated text.
std::vector<double> colladaEdgeNumbers(const std::string& text) {
    // Parsing uses the classic locale, so "0.5" reads as one number even where the global locale
    // writes a decimal comma.
    std::vector<double> out;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    for (double value = 0.0; in >> value;)
        out.push_back(value);
    return out;
}

// Every third number of a `p` text from `offset` on.
std::vector<double> colladaEdgeColumn(const std::string& p, std::size_t offset, std::size_t stride) {
    // The distance between picks is `stride`, and it must not be zero or the loop would not
    // advance. In a `p` text with three indices per corner, offset 1 picks the normal rows and
    // offset 2 the texture rows: "0 0 4 2 1 5" with offset 2 and stride 3 gives 4, 5.
    const std::vector<double> all = colladaEdgeNumbers(p);
    std::vector<double> out;
    for (std::size_t i = offset; i < all.size(); i += stride)
        out.push_back(all[i]);
    return out;
}

// Both ends are included, so (6, 14) gives nine numbers. They are doubles so that the result
// compares directly with a column read from the file.
std::vector<double> colladaEdgeRange(int from, int to) {
    std::vector<double> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

// Row r takes the values 3r to 3r + 2. The checked access throws on a list that is too short
// instead of reading past its end.
Qx3DPoint colladaEdgeRow(const std::vector<double>& values, std::size_t row) {
    return {values.at(3 * row), values.at(3 * row + 1), values.at(3 * row + 2)};
}

// The tolerance applies to each coordinate by itself, not to the distance between the points.
void colladaEdgeExpectNear(const Qx3DPoint& got, const Qx3DPoint& expected, double tolerance = 1e-7) {
    EXPECT_NEAR(got.x, expected.x, tolerance);
    EXPECT_NEAR(got.y, expected.y, tolerance);
    EXPECT_NEAR(got.z, expected.z, tolerance);
}

// Shared by all the tests below: they fill the fixture's document through the add helpers, write
// it out and look at the parsed XML. The figure and node lists hold raw pointers, so a test that
// empties them in the middle must delete the entries itself.
class ColladaWriteEdgeCaseTest : public DocumentFixture {
protected:
    // Each call writes to the same path, so a second write in one test replaces the file of the
    // first. A failed write is recorded as a test failure, but parsing is still tried. The
    // `lattice` flag asks for the control mesh of subdivision surfaces in place of the refined
    // one.
    std::unique_ptr<ColladaTestFile> write(bool topZtoY = false, bool lattice = false) {
        QxColladaWriteOptions options;
        options.topZtoY = topZtoY;
        options.sdivByLattice = lattice;
        const std::string path = root.file("edges.dae");
        EXPECT_TRUE(colladaWriteDocument(*document, path, options));
        return colladaTestParse(path);
    }
    static std::string accessorCount(const TiXmlElement& root, const std::string& sourceId) {
        const TiXmlElement* source = colladaTestById(root, sourceId);
        return source != nullptr ? colladaTestAttr(colladaTestAll(*source, "accessor").at(0), "count") : "<none>";
    }
    // Only direct children of the node are searched. A nested joint has transforms with the same
    // sids, and a search through the whole subtree could return the child's value for the parent.
    static std::string transformText(const TiXmlElement& root, const std::string& nodeId, const std::string& sid) {
        const TiXmlElement* node = colladaTestById(root, nodeId);
        for (const TiXmlElement* e = node != nullptr ? node->FirstChildElement() : nullptr; e != nullptr;
             e = e->NextSiblingElement())
            if (colladaTestAttr(e, "sid") == sid)
                return colladaTestText(e);
        return "<none>";
    }
    // The link is made in both directions, from parent to child and back. Since a parent has to
    // exist before its child can be added, the group list always has parents ahead of their
    // children. The tests use kind 1 for a sliding joint, 2 for a turning one, 3 for a scaling one
    // and 5 for a move path.
    QxGroupNode* addNode(const std::u16string& name, int kind, QxGroupNode* parent = nullptr) {
        auto* node = new QxGroupNode(name, kind);
        if (parent != nullptr) {
            parent->addChild(node);
            node->setParent(parent);
        }
        document->getGroupList().push_back(node);
        return node;
    }
    // A member entry of one full weight per vertex for `figure` in `bone`.
    static void bindFully(QxGroupNode& bone, QxModelFigure* figure, int vertices) {
        auto entry = std::make_unique<QxMemberEntry>();
        entry->boneData = std::make_unique<QxBoneData>();
        for (int v = 0; v < vertices; ++v) {
            // There is one record per vertex, in vertex order, so `vertices` must match the number
            // of points of the figure's shape. The record keeps the address of the bone, which
            // therefore has to outlive it.
            auto record = std::make_unique<QxControlPointBone>();
            record->resize(1);
            record->setBone(0, &bone, 1.0);
            entry->boneData->push_back(std::move(record));
        }
        // The membership is stored on both sides: the bone holds the entry with the weights, and
        // the figure points back at its bone.
        bone.addMemberEntry(figure, std::move(entry));
        figure->setGroup(&bone);
    }
    // Triangle i has the corners c0[i], c1[i] and c2[i], so the three lists need equal lengths.
    // The shape is handed to the figure, and the figure goes into the document's list as a raw
    // pointer. The returned pointer is for further setup by the test.
    QxTriangleMeshFigure* addMesh(const std::vector<Qx3DPoint>& points, const std::vector<std::int32_t>& c0,
                                  const std::vector<std::int32_t>& c1, const std::vector<std::int32_t>& c2) {
        auto shape = std::make_unique<QxTriangleMeshShape>();
        std::vector<bool> accepted;
        EXPECT_TRUE(shape->build(accepted, points, c0, c1, c2));
        auto* figure = new QxTriangleMeshFigure();
        figure->setMaterial(document->getMaterialList().front());
        figure->setShape(shape.release());
        document->getFigureList().push_back(figure);
        return figure;
    }
};

// Every control face textured, faces of two materials: the texture index of
// each corner counts on from one polylist to the next, and the rows of the
// map hold the corners' own coordinates in that order.
TEST_F(ColladaWriteEdgeCaseTest, LatticeTextureRowsCountOnAcrossPolylists) {
    // The bits of the index choose the signs: bit 0 for x, bit 1 for y and bit 2 for z. Corner 5
    // is binary 101 and so lies at (1, -1, 1).
    std::vector<Qx3DPoint> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
    // The faces are listed as z = -1, z = 1, y = -1, y = 1, x = -1 and x = 1, each wound
    // counterclockwise as seen from outside the cube.
    const std::vector<std::vector<std::int32_t>> quads{{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                       {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    QxTexture* texture = colladaTestAddTexture(*document, u"T");
    auto* red = new QxMaterial(u"赤");
    // The new material goes to the back of the list, so `front()` further down still returns the
    // default one.
    document->getMaterialList().push_back(red);
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    std::vector<QxSDivFaceTexCoords> textures;
    std::vector<QxSDivFaceMaterial> materials(quads.size());
    for (std::size_t f = 0; f < quads.size(); ++f) {
        // Each face has seven texture slots, of which only the standard one is filled. The others
        // stay null.
        QxSDivFaceTexCoords sets = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
        auto coords = std::make_unique<QxTexCoords>(4);
        // The bytes copied are those of the pointer, not of the texture it points to: `identifier`
        // carries the address as a plain value.
        std::memcpy(&coords->identifier, &texture, sizeof(texture));
        for (int k = 0; k < 4; ++k) {
            // u names the face and v the corner, so every map row tells where it came from.
            // Multiples of 1/8 are exact in float and survive the trip through text, which is why
            // the rows can be compared for equality below.
            coords->getU()[k] = static_cast<float>(f);
            coords->getV()[k] = 0.125f * static_cast<float>(k);
        }
        sets[static_cast<std::size_t>(kTextureStandard)] = std::move(coords);
        textures.push_back(std::move(sets));
    }
    // Faces 1, 2 and 5 red: the groups are faces (0, 3, 4) and (1, 2, 5).
    for (const std::size_t f : {1u, 2u, 5u})
        materials[f].material = red;
    ASSERT_TRUE(mesh->build(corners, quads, std::vector<std::int32_t>(quads.size(), 4), std::move(textures), materials));
    mesh->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure();
    // The surface has a subdivision level, yet the lattice option should make the writer use the
    // six control faces. The 24 map rows checked below are 6 faces of 4 corners, not those of a
    // refined mesh.
    figure->level = 1;
    figure->setShape(mesh.release());
    figure->setMaterial(document->getMaterialList().front());
    document->getFigureList().push_back(figure);

    const auto file = write(false, true);
    const TiXmlElement& dae = file->root();
    const auto polylists = colladaTestAll(dae, "polylist");
    ASSERT_EQ(polylists.size(), 2u);
    // Faces without a material of their own fall under the figure's material. The symbol joins the
    // material and texture names, and the red material's name is expected in the file as "R".
    EXPECT_EQ(colladaTestAttr(polylists[0], "material"), "Default_T");
    EXPECT_EQ(colladaTestAttr(polylists[1], "material"), "R_T");
    for (const TiXmlElement* polylist : polylists) {
        const auto inputs = colladaTestAll(*polylist, "input");
        ASSERT_EQ(inputs.size(), 3u);
        EXPECT_EQ(colladaTestAttr(inputs[2], "semantic"), "TEXCOORD");
        EXPECT_EQ(colladaTestAttr(inputs[2], "offset"), "2");
    }
    // Three inputs mean three indices per corner, with the texture row last. Three quads use 12
    // rows, so the first polylist has 0 to 11 and the second must go on at 12 instead of starting
    // again at 0.
    EXPECT_EQ(colladaEdgeColumn(colladaTestText(polylists[0]->FirstChildElement("p")), 2, 3), colladaEdgeRange(0, 11));
    EXPECT_EQ(colladaEdgeColumn(colladaTestText(polylists[1]->FirstChildElement("p")), 2, 3), colladaEdgeRange(12, 23));
    EXPECT_EQ(accessorCount(dae, "geometry1-map1"), "24");
    // Row r holds (face, corner / 8) of the r-th corner written.
    const std::vector<double> map = colladaEdgeNumbers(colladaTestText(colladaTestById(dae, "geometry1-map1-array")));
    ASSERT_EQ(map.size(), 48u);
    // Faces in the order of writing, group by group. Row 13, for example, is corner 1 of the
    // fourth face written, which is face 1, so it must hold (1, 0.125).
    const int faceOrder[] = {0, 3, 4, 1, 2, 5};
    for (std::size_t r = 0; r < 24; ++r) {
        EXPECT_EQ(map[2 * r], faceOrder[r / 4]) << r;
        EXPECT_EQ(map[2 * r + 1], 0.125 * static_cast<double>(r % 4)) << r;
    }
}

// The rest matrices are taken with a scale joint at 1 and every other joint
// at 0: the children's rest origins are where they sit in that posture, not
// where the current pose or a zero scale puts them. Afterwards every joint
// and frame is back as it was.
TEST_F(ColladaWriteEdgeCaseTest, RestMatricesTakenWithScaleOneAndTheFormerPoseBackAfterwards) {
    QxGroupNode* scale = addNode(u"Scale", 3);
    QxGroupNode* scaled = addNode(u"Scaled", 2, scale);
    // The child stands away from its joint's origin, so a change of the joint's parameter moves it
    // and a wrong posture shows up in the coordinates.
    scaled->position = Qx3DPoint(2, 0, 0);
    QxGroupNode* turn = addNode(u"Turn", 2);
    QxGroupNode* turned = addNode(u"Turned", 2, turn);
    turned->position = Qx3DPoint(2, 0, 0);
    QxGroupNode* slide = addNode(u"Slide", 1);
    QxGroupNode* slid = addNode(u"Slid", 2, slide);
    slid->position = Qx3DPoint(0, 0, 1);
    for (QxGroupNode* node : document->getGroupList())
        node->updateTransforms();
    // The joints are first put at their rest values, 1 for the scale and 0 for the others, and
    // only then at the current pose. The children are thus carried from a known posture to the
    // posed one.
    const double rest[] = {1.0}, zero[] = {0.0};
    scale->applyPoseAndReframe(rest);
    turn->applyPoseAndReframe(zero);
    slide->applyPoseAndReframe(zero);
    const double three[] = {3.0}, half[] = {0.5}, two[] = {2.0};
    scale->applyPoseAndReframe(three);
    turn->applyPoseAndReframe(half);
    slide->applyPoseAndReframe(two);
    // These checks make sure that the pose has really moved the children: 2 scaled by 3 gives x =
    // 6, a turn by 0.5 lifts y to 2 sin 0.5, and the slide adds 2 to x. Otherwise the rest origins
    // expected below would equal the current ones and prove nothing.
    ASSERT_NEAR(scaled->position.x, 6.0, 1e-9);
    ASSERT_NEAR(turned->position.y, 2.0 * std::sin(0.5), 1e-9);
    ASSERT_NEAR(slid->position.x, 2.0, 1e-9);

    // The state is copied by value before the write, one entry per node in list order, so that
    // index i below means the same node before and after.
    std::vector<std::vector<double>> valuesBefore;
    std::vector<Qx3DPoint> positionsBefore, axesBefore;
    for (const QxGroupNode* node : document->getGroupList()) {
        valuesBefore.push_back(node->values);
        positionsBefore.push_back(node->position);
        axesBefore.push_back(node->axis);
    }

    const auto file = write();
    const TiXmlElement& dae = file->root();
    struct Case {
        const char* node;
        Qx3DPoint origin;
        double orientZ;
    };
    for (const Case& c : {Case{"Scaled", {2, 0, 0}, 0.0}, Case{"Turned", {2, 0, 0}, 0.0}, Case{"Slid", {0, 0, 1}, 0.0}}) {
        SCOPED_TRACE(c.node);
        // A missing transform yields no numbers, so the size check stops the test before any
        // element is read.
        const std::vector<double> origin = colladaEdgeNumbers(transformText(dae, c.node, "jointOrigin"));
        ASSERT_EQ(origin.size(), 3u);
        colladaEdgeExpectNear(Qx3DPoint(origin[0], origin[1], origin[2]), c.origin, 1e-7);
        // A rotation is written as three axis components and then an angle, so index 3 is the
        // angle. For "Turned" it would not be zero if the current turn of its parent had leaked
        // into the rest matrix.
        const std::vector<double> orient = colladaEdgeNumbers(transformText(dae, c.node, "jointOrientZ"));
        ASSERT_EQ(orient.size(), 4u);
        EXPECT_NEAR(orient[3], c.orientZ, 1e-6);
    }
    // The joints themselves carry their current parameters.
    EXPECT_EQ(transformText(dae, "Scale", "scale"), "3 1 1");
    // The parameter is in radians and the file holds degrees: 0.5 * 180 / pi = 28.6478898.
    EXPECT_EQ(transformText(dae, "Turn", "rotateZ"), "0 0 1 28.6478898");
    EXPECT_EQ(transformText(dae, "Slide", "translate"), "2 0 0");

    // The writer has to move the joints to take the rest matrices, so this comparison shows
    // whether it puts them back. Parameters must match exactly, while positions and axes may carry
    // rounding from being moved and returned.
    const std::vector<QxGroupNode*>& nodes = document->getGroupList();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i]->values, valuesBefore[i]);
        colladaEdgeExpectNear(nodes[i]->position, positionsBefore[i], 1e-9);
        colladaEdgeExpectNear(nodes[i]->axis, axesBefore[i], 1e-9);
    }
}

// A curve whose weights are all zero has no point anywhere: its geometry
// still exists, with an empty position array and no line.
TEST_F(ColladaWriteEdgeCaseTest, CurveWithoutAnEvaluableSampleWritesEmptyLines) {
    // The fourth component is the weight. With all weights at zero the rational denominator
    // vanishes for every parameter, so no sample can be divided out to a point.
    std::vector<Qx4DPoint> control{{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}, {3, 1, 0, 0}};
    auto* figure = new QxNurbsCurveFigure(new QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, control, false),
                                          document->getMaterialList().front());
    figure->drawPrecision = 10;
    document->getFigureList().push_back(figure);
    // An ordinary segment follows, to show that the empty curve keeps its geometry number and does
    // not stop the figures after it from being written.
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));

    const auto file = write();
    const TiXmlElement& dae = file->root();
    const TiXmlElement* array = colladaTestById(dae, "geometry1-position-array");
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(colladaTestAttr(array, "count"), "0");
    EXPECT_EQ(colladaTestText(array), "");
    EXPECT_EQ(accessorCount(dae, "geometry1-position"), "0");
    // The `lines` element itself must still be there, with a count of zero and an empty `p`.
    const auto lines = colladaTestAll(*colladaTestById(dae, "geometry1"), "lines");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(colladaTestAttr(lines[0], "count"), "0");
    EXPECT_EQ(colladaTestText(lines[0]->FirstChildElement("p")), "");
    // The segment after it is the second geometry.
    EXPECT_EQ(colladaTestText(colladaTestById(dae, "geometry2-position-array")), "0 0 0 1 0 0");
}

// A triangle figure with and without the Y-up option: corners (x, z, -y)
// and the normal (0, 0, 1) written as (0, 1, -0), three times.
TEST_F(ColladaWriteEdgeCaseTest, TriangleFigureWithAndWithoutYUp) {
    document->getFigureList().push_back(new QxTriangleFigure(
        Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)), document->getMaterialList().front()));
    struct Case {
        bool topZtoY;
        const char* positions;
        const char* normals;
    };
    // The texts are compared character by character, so the sign of zero counts: the corner (1, 0,
    // 0) becomes (1, 0, -0) when y is negated, and is expected as "1 0 -0".
    for (const Case& c : {Case{false, "0 0 0 1 0 0 0 1 0", "0 0 1 0 0 1 0 0 1"},
                          Case{true, "0 0 -0 1 0 -0 0 0 -1", "0 1 -0 0 1 -0 0 1 -0"}}) {
        SCOPED_TRACE(c.topZtoY);
        const auto file = write(c.topZtoY);
        const TiXmlElement& dae = file->root();
        EXPECT_EQ(colladaTestText(colladaTestById(dae, "geometry1-position-array")), c.positions);
        EXPECT_EQ(colladaTestText(colladaTestById(dae, "geometry1-normal-array")), c.normals);
        const auto triangles = colladaTestAll(dae, "triangles");
        ASSERT_EQ(triangles.size(), 1u);
        // Each corner has a pair of indices, position and then normal. The normal is repeated for
        // each corner, so both run 0, 1, 2, and the option must not change them.
        EXPECT_EQ(colladaTestText(triangles[0]->FirstChildElement("p")), "0 0 1 1 2 2");
    }
}

// Five triangles, 0 and 2 mapped with one texture, 1, 3 and 4 with another:
// two textured groups whose corners use the rows 0-5 and 6-14, each row
// holding its own triangle's coordinates, and the normal rows of their own
// triangles.
TEST_F(ColladaWriteEdgeCaseTest, TexturedMeshGroupsNumberTheirRowsInGroupOrder) {
    // A strip of the triangles (0, 1, 2), (2, 1, 3), (2, 3, 4), (4, 3, 5) and (4, 5, 6), read
    // column by column from the three index lists.
    QxTriangleMeshFigure* figure =
        addMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}, {3, 0, 0}}, {0, 2, 2, 4, 4},
                {1, 1, 3, 3, 5}, {2, 3, 4, 5, 6});
    // The texture coordinates are set by triangle index, so the build must have kept all five
    // triangles.
    ASSERT_EQ(figure->getMesh()->getFaceCount(), 5);
    QxTexture* first = colladaTestAddTexture(*document, u"A");
    QxTexture* second = colladaTestAddTexture(*document, u"B");
    for (int t = 0; t < 5; ++t) {
        auto c = std::make_unique<QxTriangleTexCoords>();
        // The two textures are interleaved along the mesh, so that the order of the groups differs
        // from the order of the triangles. As in the lattice test, u names the triangle and v its
        // corner, here in exact quarters.
        c->texture = t == 0 || t == 2 ? first : second;
        for (int k = 0; k < 3; ++k) {
            c->u[k] = static_cast<float>(t);
            c->v[k] = 0.25f * static_cast<float>(k);
        }
        figure->setTriangleTextureCoords(std::move(c), t, kTextureStandard);
    }
    const auto file = write();
    const TiXmlElement& dae = file->root();
    const auto groups = colladaTestAll(dae, "triangles");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(colladaTestAttr(groups[0], "material"), "Default_A");
    EXPECT_EQ(colladaTestAttr(groups[0], "count"), "2");
    EXPECT_EQ(colladaTestAttr(groups[1], "material"), "Default_B");
    EXPECT_EQ(colladaTestAttr(groups[1], "count"), "3");
    const std::string p0 = colladaTestText(groups[0]->FirstChildElement("p"));
    const std::string p1 = colladaTestText(groups[1]->FirstChildElement("p"));
    // Texture rows are numbered in the order of writing: two triangles use 6 rows, so the second
    // group starts at 6.
    EXPECT_EQ(colladaEdgeColumn(p0, 2, 3), colladaEdgeRange(0, 5));
    EXPECT_EQ(colladaEdgeColumn(p1, 2, 3), colladaEdgeRange(6, 14));
    // Normal rows keep the mesh's own numbering, 3t + k for corner k of triangle t. The first
    // group holds triangles 0 and 2 and therefore jumps from row 2 to row 6, while its texture
    // rows run on without a gap.
    EXPECT_EQ(colladaEdgeColumn(p0, 1, 3), (std::vector<double>{0, 1, 2, 6, 7, 8}));
    EXPECT_EQ(colladaEdgeColumn(p1, 1, 3), (std::vector<double>{3, 4, 5, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(accessorCount(dae, "geometry1-map1"), "15");
    const std::vector<double> map = colladaEdgeNumbers(colladaTestText(colladaTestById(dae, "geometry1-map1-array")));
    ASSERT_EQ(map.size(), 30u);
    // The triangles in the order of writing. Row 7 is corner 1 of the third one, triangle 1, and
    // so must hold (1, 0.25).
    const int triangleOfRow[] = {0, 2, 1, 3, 4};
    for (std::size_t r = 0; r < 15; ++r) {
        EXPECT_EQ(map[2 * r], triangleOfRow[r / 3]) << r;
        EXPECT_EQ(map[2 * r + 1], 0.25 * static_cast<double>(r % 3)) << r;
    }
}

// A mesh shape without faces keeps its geometry but writes no `triangles`
// and binds no material.
TEST_F(ColladaWriteEdgeCaseTest, MeshWithoutFacesWritesNoTrianglesAndNoSymbols) {
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(document->getMaterialList().front());
    // The shape is used as constructed, without a call to `build`, so it has neither points nor
    // faces.
    figure->setShape(new QxTriangleMeshShape());
    document->getFigureList().push_back(figure);
    const auto file = write();
    const TiXmlElement& dae = file->root();
    const TiXmlElement* geometry = colladaTestById(dae, "geometry1");
    ASSERT_NE(geometry, nullptr);
    EXPECT_TRUE(colladaTestAll(*geometry, "triangles").empty());
    EXPECT_EQ(accessorCount(dae, "geometry1-position"), "0");
    EXPECT_EQ(accessorCount(dae, "geometry1-normal"), "0");
    EXPECT_NE(colladaTestById(dae, "geometry1-vertex"), nullptr);
    const auto instances = colladaTestAll(dae, "instance_geometry");
    ASSERT_EQ(instances.size(), 1u);
    // The node still refers to the geometry. With no group of triangles there is no symbol to
    // bind, so the instance has to be without materials.
    EXPECT_EQ(colladaTestAttr(instances[0], "url"), "#geometry1");
    EXPECT_TRUE(colladaTestAll(*instances[0], "instance_material").empty());
}

// A folded pair of triangles: without cached normals every corner row is its
// face's flat normal; with cached smooth normals the rows are the cache's.
TEST_F(ColladaWriteEdgeCaseTest, MeshNormalsFlatWithoutCacheAndCachedOtherwise) {
    // The triangles are (0, 1, 2) and (2, 1, 3), which share the edge between points 1 and 2. A
    // smoothing angle of 180 degrees lets the normals blend across that edge however sharp the
    // fold is.
    QxTriangleMeshFigure* figure = addMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}}, {0, 2}, {1, 1}, {2, 3});
    figure->smoothingAngle = 180.0f;
    const Qx3DPoint flat0(0, 0, 1);
    // The cross product is (1, -1, 0) x (1, 0, 1) = (-1, -1, 1). Normalized, its dot product with
    // (0, 0, 1) is about 0.577, so the fold is clear enough to tell flat normals from smooth ones.
    const Qx3DPoint flat1 = Qx3DPoint::cross(Qx3DPoint(1, 0, 0) - Qx3DPoint(0, 1, 0),
                                             Qx3DPoint(1, 1, 1) - Qx3DPoint(0, 1, 0)).normalized();
    ASSERT_LT(Qx3DPoint::dot(flat0, flat1), 0.9);

    // The cache has to be empty before the first write, as the writer is expected to prefer cached
    // normals where they exist.
    figure->freeNormals();
    const auto flat = write();
    const std::vector<double> rows =
        colladaEdgeNumbers(colladaTestText(colladaTestById(flat->root(), "geometry1-normal-array")));
    ASSERT_EQ(rows.size(), 18u);
    for (std::size_t r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        colladaEdgeExpectNear(colladaEdgeRow(rows, r), r < 3 ? flat0 : flat1);
    }

    figure->updateNormals();
    // The count is in floats, not in normals: 2 triangles, 3 corners each, 3 components each.
    ASSERT_EQ(figure->getNormalCount(), 18u);
    const float* cached = figure->getNormals();
    const auto smooth = write();
    const std::vector<double> smoothRows =
        colladaEdgeNumbers(colladaTestText(colladaTestById(smooth->root(), "geometry1-normal-array")));
    ASSERT_EQ(smoothRows.size(), 18u);
    // Without this check the test would also pass if the cache held nothing but the flat normals,
    // and then it could not tell which source the writer used.
    bool differsFromFlat = false;
    for (std::size_t i = 0; i < 18; ++i) {
        EXPECT_NEAR(smoothRows[i], cached[i], 1e-7) << i;
        differsFromFlat = differsFromFlat || std::fabs(smoothRows[i] - rows[i]) > 1e-3;
    }
    EXPECT_TRUE(differsFromFlat);
}

// A cubic surface with a span of equal knots in u writes the two real parts
// only, each with the points of its own parameter range; a trimmed surface
// whose tessellation is empty writes no geometry and uses no number.
TEST_F(ColladaWriteEdgeCaseTest, SurfacesSkipEqualKnotSpansAndEmptyTessellations) {
    // u runs fastest, six points to a row and four rows. The heights 1, 1.25 and 1.5 take turns,
    // so the surface is not flat and a point evaluated at a wrong parameter is noticed.
    std::vector<Qx4DPoint> grid;
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 6; ++u)
            grid.emplace_back(u, v, 1.0 + 0.25 * ((u + v) % 3), 1);
    // Each knot list has points + degree + 1 entries: 6 + 3 + 1 = 10 in u and 4 + 3 + 1 = 8 in v.
    // The doubled 0.5 splits u into 0 to 0.5, an empty span, and 0.5 to 1.
    auto* shape = new QxNurbsSurface({0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 6, 4, grid, 3,
                                     3, false, false);
    auto* surface = new QxNurbsSurfaceFigure();
    surface->setShape(shape);
    surface->setMaterial(document->getMaterialList().front());
    surface->drawPrecision = 4;
    surface->update();
    document->getFigureList().push_back(surface);

    const auto file = write();
    const TiXmlElement& dae = file->root();
    // A precision of 4 gives 4 x 4 quads and 5 x 5 points per part, so two parts make 50 points
    // and 32 quads. A third part for the empty span would raise these to 75 and 48.
    EXPECT_EQ(accessorCount(dae, "geometry1-position"), "50");
    EXPECT_EQ(accessorCount(dae, "geometry1-normal"), "50");
    const auto polylists = colladaTestAll(dae, "polylist");
    ASSERT_EQ(polylists.size(), 1u);
    EXPECT_EQ(colladaTestAttr(polylists[0], "count"), "32");
    const std::vector<double> positions =
        colladaEdgeNumbers(colladaTestText(colladaTestById(dae, "geometry1-position-array")));
    ASSERT_EQ(positions.size(), 150u);
    // Part p, grid row r, column c is point 25p + 5r + c at u = 0.5 (p + c / 4), v = r / 4.
    for (std::size_t part = 0; part < 2; ++part)
        for (std::size_t r = 0; r < 5; ++r)
            for (std::size_t c = 0; c < 5; ++c) {
                // The expected point comes from the shape itself. Part 1, row 2, column 3 is point
                // 25 + 10 + 3 = 38, taken at u = 0.5 * 1.75 = 0.875 and v = 0.5.
                Qx3DPoint expected;
                ASSERT_TRUE(shape->getPosition3D(0.5 * (static_cast<double>(part) + static_cast<double>(c) / 4.0),
                                                 static_cast<double>(r) / 4.0, expected));
                SCOPED_TRACE(testing::Message() << part << " " << r << " " << c);
                colladaEdgeExpectNear(colladaEdgeRow(positions, 25 * part + 5 * r + c), expected, 1e-5);
            }

    // Trimmed away entirely: a trim loop outside the parameter square.
    document->getFigureList().clear();
    delete surface;
    auto* trimmed = new QxNurbsSurfaceFigure();
    trimmed->setShape(new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}},
                                         1, 1, false, false));
    trimmed->setMaterial(document->getMaterialList().front());
    // The loop is a closed unit square from (5, 5) to (6, 6), its first point repeated at the end.
    // The surface's parameters run from 0 to 1, so no part of the surface lies inside it.
    trimmed->addTrimCurve(nullptr, new QxBSplineCurve(std::vector<double>{0, 0, 1, 2, 3, 4, 4},
                                                      std::vector<Qx3DVector>{{5, 5, 1}, {6, 5, 1}, {6, 6, 1}, {5, 6, 1}, {5, 5, 1}},
                                                      1, false));
    trimmed->update();
    trimmed->tessellate();
    // The premise of this half of the test: if the tessellation still had triangles, the numbering
    // checked below would mean nothing.
    ASSERT_EQ(trimmed->getTriangleCount(), 0);
    document->getFigureList().push_back(trimmed);
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));
    const auto cut = write();
    const auto geometries = colladaTestAll(cut->root(), "geometry");
    // Only the segment is left, and it must be "geometry1". The skipped surface takes no number,
    // unlike the curve without samples, which keeps one for its empty geometry.
    ASSERT_EQ(geometries.size(), 1u);
    EXPECT_EQ(colladaTestAttr(geometries[0], "id"), "geometry1");
    EXPECT_EQ(colladaTestText(colladaTestById(cut->root(), "geometry1-position-array")), "0 0 0 1 0 0");
}

// A level-2 subdivision surface in a rotate joint at (3, 0, 0): refined and
// in the joint's frame when the joint is no bone; as its control mesh in
// document coordinates, skinned, when it is a bone.
TEST_F(ColladaWriteEdgeCaseTest, SubdivisionSurfaceInABoneIsItsControlMesh) {
    struct Case {
        bool bone;
        const char* faces;
        std::size_t positions;
        double lowestX;
        std::size_t controllers;
    };
    // Two refinements of one quad give 4 * 4 = 16 faces and 5 * 5 = 25 points, and x shifts by -3
    // in the frame of a joint at x = 3. The control mesh is the single quad with its 4 corners,
    // left where it is in the document.
    for (const Case& c : {Case{false, "16", 25, -3.0, 0}, Case{true, "1", 4, 0.0, 1}}) {
        SCOPED_TRACE(c.bone);
        // Both cases share one document, so each starts by removing what the former left. The
        // figures go first, because they point at the joints deleted after them.
        for (QxModelFigure* figure : document->getFigureList())
            delete figure;
        document->getFigureList().clear();
        for (QxGroupNode* node : document->getGroupList())
            delete node;
        document->getGroupList().clear();
        QxGroupNode* joint = addNode(u"Joint", 2);
        joint->position = Qx3DPoint(3, 0, 0);
        joint->isBone = c.bone;
        joint->updateTransforms();
        QxSDivSurfaceFigure* figure = colladaTestAddQuadSurface(*document, 2);
        // The weights belong to the four control points, whatever the level of refinement, which
        // is why the skinned form can only be the control mesh.
        bindFully(*joint, figure, 4);

        const auto file = write();
        const TiXmlElement& dae = file->root();
        const auto polylists = colladaTestAll(dae, "polylist");
        ASSERT_EQ(polylists.size(), 1u);
        EXPECT_EQ(colladaTestAttr(polylists[0], "count"), c.faces);
        const std::vector<double> positions =
            colladaEdgeNumbers(colladaTestText(colladaTestById(dae, "geometry1-position-array")));
        ASSERT_EQ(positions.size(), 3 * c.positions);
        for (std::size_t i = 0; i < positions.size(); i += 3) {
            // Just the unit-wide range in x is checked, as this is enough to tell the joint's
            // frame, -3 to -2, from document coordinates, 0 to 1.
            EXPECT_GE(positions[i], c.lowestX - 1e-9) << i;
            EXPECT_LE(positions[i], c.lowestX + 1.0 + 1e-9) << i;
        }
        EXPECT_EQ(colladaTestAll(dae, "controller").size(), c.controllers);
        if (c.bone) {
            EXPECT_EQ(colladaTestText(colladaTestById(dae, "geometry1-position-array")), "0 0 5 1 0 5 1 1 5 0 1 5");
            EXPECT_EQ(colladaTestAttr(colladaTestAll(dae, "vertex_weights").at(0), "count"), "4");
        }
    }
}

// A 3 x 3 height map: 9 positions, 4 quads of the grid, a corner's normal
// from its one cross product, an edge point's from two, the centre's from four.
TEST_F(ColladaWriteEdgeCaseTest, HeightMapGridNormalsFromTheirNeighbours) {
    auto* field = new QxHeightFieldFigure();
    auto heights = std::make_unique<QxHeightField>();
    // Three rows of three heights, uneven enough for the cross products at a point to differ, so
    // that leaving one out changes the normal.
    ASSERT_TRUE(heights->setData({{0, 1, 2}, {0.5f, 3, 1}, {2, 0, 1.5f}}));
    field->setShape(heights.release());
    field->setMaterial(document->getMaterialList().front());
    document->getFigureList().push_back(field);

    const auto file = write();
    const TiXmlElement& dae = file->root();
    const std::vector<double> points =
        colladaEdgeNumbers(colladaTestText(colladaTestById(dae, "geometry1-position-array")));
    const std::vector<double> normals =
        colladaEdgeNumbers(colladaTestText(colladaTestById(dae, "geometry1-normal-array")));
    ASSERT_EQ(points.size(), 27u);
    ASSERT_EQ(normals.size(), 27u);
    const auto polylists = colladaTestAll(dae, "polylist");
    ASSERT_EQ(polylists.size(), 1u);
    EXPECT_EQ(colladaTestAttr(polylists[0], "count"), "4");
    EXPECT_EQ(colladaTestText(polylists[0]->FirstChildElement("vcount")), "4 4 4 4");
    // Position and normal share one index per grid point, so each number stands twice. The first
    // quad is 0, 1, 4, 3: along row 0 and then back along row 1.
    EXPECT_EQ(colladaTestText(polylists[0]->FirstChildElement("p")),
              "0 0 1 1 4 4 3 3 1 1 2 2 5 5 4 4 3 3 4 4 7 7 6 6 4 4 5 5 8 8 7 7");

    // The points are read back from the file, so the expected normals follow from the written
    // positions and do not depend on the spacing or placement of the grid.
    const auto q = [&](int r, int c) { return colladaEdgeRow(points, static_cast<std::size_t>(3 * r + c)); };
    // The cross product of the edges from (r, c) to its two neighbours, in the order given.
    // Swapping the neighbours would turn the result round.
    const auto cross = [&](int r, int c, int r1, int c1, int r2, int c2) {
        return Qx3DPoint::cross(q(r1, c1) - q(r, c), q(r2, c2) - q(r, c));
    };
    struct Case {
        int r, c;
        Qx3DPoint sum;
    };
    // The neighbours go round in one direction, so that all products point to the same side. The
    // products are summed at their full length and normalized only in the comparison, which gives
    // larger products more weight.
    const Case cases[] = {
        {0, 0, cross(0, 0, 0, 1, 1, 0)},                          // right, next row
        {0, 2, cross(0, 2, 1, 2, 0, 1)},                          // next row, left
        {2, 0, cross(2, 0, 1, 0, 2, 1)},                          // previous row, right
        {2, 2, cross(2, 2, 2, 1, 1, 2)},                          // left, previous row
        {0, 1, cross(0, 1, 0, 2, 1, 1) + cross(0, 1, 1, 1, 0, 0)}, // an edge point
        {1, 1,
         cross(1, 1, 1, 0, 0, 1) + cross(1, 1, 0, 1, 1, 2) + cross(1, 1, 1, 2, 2, 1) + cross(1, 1, 2, 1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.c);
        colladaEdgeExpectNear(colladaEdgeRow(normals, static_cast<std::size_t>(3 * c.r + c.c)), c.sum.normalized(),
                              1e-6);
    }
}

// A move-path joint is no bone whatever its flag: its mesh is ordinary
// geometry instanced in its node, with no controller; the same mesh in a
// rotate joint flagged as bone becomes a skin.
TEST_F(ColladaWriteEdgeCaseTest, MovePathJointFlaggedAsBoneHoldsOrdinaryGeometry) {
    // A straight path of degree 1 from the origin to (4, 0, 0). Only the move-path case sets it on
    // its joint.
    const std::vector<Qx4DPoint> line{{0, 0, 0, 1}, {4, 0, 0, 1}};
    struct Case {
        int kind;
        bool skinned;
    };
    for (const Case& c : {Case{5, false}, Case{2, true}}) {
        SCOPED_TRACE(c.kind);
        for (QxModelFigure* figure : document->getFigureList())
            delete figure;
        document->getFigureList().clear();
        for (QxGroupNode* node : document->getGroupList())
            delete node;
        document->getGroupList().clear();
        QxGroupNode* joint = addNode(u"Joint", c.kind);
        if (c.kind == 5)
            joint->setMovePath(QxNurbsCurve({0, 0, 1, 1}, 1, line, false));
        // The flag is set in both cases, so the kind of the joint is all that can decide between a
        // skin and ordinary geometry.
        joint->isBone = true;
        QxTriangleMeshFigure* mesh = addMesh({{0, 0, 2}, {1, 0, 2}, {0, 1, 2}}, {0}, {1}, {2});
        bindFully(*joint, mesh, 3);

        const auto file = write();
        const TiXmlElement& dae = file->root();
        // The controller library must be absent from the top level altogether when there is no
        // skin, not just empty.
        EXPECT_EQ(colladaTestTopLevel(dae).find("library_controllers") != std::string::npos, c.skinned);
        EXPECT_EQ(colladaTestAll(dae, "instance_controller").size(), c.skinned ? 1u : 0u);
        const TiXmlElement* node = colladaTestById(dae, "Joint");
        ASSERT_NE(node, nullptr);
        const auto instances = colladaTestAll(*node, "instance_geometry");
        if (c.skinned) {
            EXPECT_TRUE(instances.empty());
            // The checks below are about ordinary geometry, which the skinned case does not have.
            continue;
        }
        ASSERT_EQ(instances.size(), 1u);
        EXPECT_EQ(colladaTestAttr(instances[0], "url"), "#geometry1");
        // Counted over the whole document this time: together with the one found inside the
        // joint's node, it shows that the mesh is not instanced a second time elsewhere.
        EXPECT_EQ(colladaTestAll(dae, "instance_geometry").size(), 1u);
        // Without a texture the symbol is the bare material name, with no suffix as in
        // "Default_T".
        EXPECT_EQ(colladaTestAttr(colladaTestAll(*instances[0], "instance_material").at(0), "symbol"), "Default");
    }
}

} // namespace
