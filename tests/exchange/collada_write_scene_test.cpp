// The Collada writer's geometry of the figure kinds, the node transforms of
// groups and joints, the joint animations and the skins.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/core/QxControlPointBone.h"
#include "geometry/QxArc.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaballDocument.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include "tests/document/document_test_support.h"
#include "tests/exchange/collada_write_test_support.h"

#include <algorithm>
#include <numbers>

namespace {

// Each test fills the fixture's document, calls write() and checks the parsed result. The figures
// are numbered in list order as geometry1, geometry2 and so on, so the order in which a test adds
// them decides which ids it must look up.
class ColladaWriteSceneTest : public DocumentFixture {
protected:
    // Exports the document as it stands now, so a test can change it and call again. The target
    // path is the same each time and a later call replaces the file, but the returned tree is
    // already in memory, so earlier results stay usable.
    std::unique_ptr<ColladaTestFile> write(bool topZtoY = false, bool lattice = false) {
        QxColladaWriteOptions options;
        options.topZtoY = topZtoY;
        options.sdivByLattice = lattice;
        // Read on each call, so a test changes the arc division by setting the member between two
        // writes.
        options.divAngle = divAngle;
        const std::string path = root.file("scene.dae");
        EXPECT_TRUE(colladaWriteDocument(*document, path, options));
        return colladaTestParse(path);
    }
    // The accessor count of a geometry's source.
    static std::string sourceRows(const TiXmlElement& root, const std::string& sourceId) {
        const TiXmlElement* source = colladaTestById(root, sourceId);
        return source != nullptr ? colladaTestAttr(colladaTestAll(*source, "accessor").at(0), "count") : "<none>";
    }
    // The texts of a node's transform elements, "sid=text;".
    static std::string transforms(const TiXmlElement& root, const std::string& nodeId) {
        // Only direct children are visited, so the transforms of nested nodes don't mix in. The
        // order of the elements is kept because Collada applies a node's transforms in document
        // order, and the expected strings check that order too.
        const TiXmlElement* node = colladaTestById(root, nodeId);
        std::string out;
        for (const TiXmlElement* e = node != nullptr ? node->FirstChildElement() : nullptr; e != nullptr;
             e = e->NextSiblingElement())
            if (e->ValueStr() != "node" && e->ValueStr() != "instance_geometry")
                out += colladaTestAttr(e, "sid") + "=" + colladaTestText(e) + ";";
        return out;
    }
    // The list holds raw pointers and clearing it doesn't delete them; tests that rebuild the
    // scene between writes delete the nodes themselves.
    QxGroupNode* addNode(const std::u16string& name, int kind) {
        auto* node = new QxGroupNode(name, kind);
        document->getGroupList().push_back(node);
        return node;
    }
    void animate(QxGroupNode& node, std::vector<std::unique_ptr<QxBSplineCurve>> curves) {
        // The count is taken before the move, because the vector no longer has a dependable size
        // once its curves have been handed over. Both float vectors must match the number of
        // curves.
        const std::size_t n = curves.size();
        node.setAnimationCurves(std::move(curves), std::vector<float>(n, 1.0f), std::vector<float>(n, 0.0f));
    }
    // Adds a one-triangle mesh whose vertices are bound to the bone. `influences` has one entry
    // per vertex, in vertex order, giving how many bone records that vertex gets: {1, 0, 1} leaves
    // the middle vertex unbound.
    QxTriangleMeshFigure* addSkinned(QxGroupNode& bone, const std::vector<int>& influences) {
        auto shape = std::make_unique<QxTriangleMeshShape>();
        shape->addTriangle(Qx3DTriangle(Qx3DPoint(0, 0, 2), Qx3DPoint(1, 0, 2), Qx3DPoint(0, 1, 2)), 1e-5);
        shape->buildTopology();
        auto* figure = new QxTriangleMeshFigure();
        figure->setMaterial(document->getMaterialList().front());
        figure->setShape(shape.release());
        document->getFigureList().push_back(figure);
        auto entry = std::make_unique<QxMemberEntry>();
        entry->boneData = std::make_unique<QxBoneData>();
        for (const int n : influences) {
            auto record = std::make_unique<QxControlPointBone>();
            // A count of zero still adds an empty record. Leaving it out would shift the records
            // of the following vertices, since a record belongs to a vertex by its position.
            record->resize(static_cast<std::uint32_t>(n));
            for (int k = 0; k < n; ++k)
                record->setBone(static_cast<std::uint32_t>(k), &bone, 1.0);
            entry->boneData->push_back(std::move(record));
        }
        // The link is made in both directions: the bone gets the entry with the weights, and the
        // figure gets the bone as its group.
        bone.addMemberEntry(figure, std::move(entry));
        figure->setGroup(&bone);
        return figure;
    }
    // Degrees per arc step. At 10 a half circle takes 18 steps and 19 points; at 180 it takes one
    // step and 2 points.
    int divAngle = 10;
};

TEST_F(ColladaWriteSceneTest, LineFiguresSampleCurvesArcsAndClosedPolylines) {
    // The point and the light come first on purpose of the numbering check: if either used up a
    // number, the first curve would no longer be geometry1.
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(0, 0, 0)));
    document->getFigureList().push_back(new QxLightFigure(Qx3DPoint(0, 0, 1), 0xFFFFFF, 1.0, 2));
    // Cubic curves of one and two spans, division 10.
    const auto addCurve = [&](std::vector<double> knots, int points) {
        // The control points zigzag between y = 0 and y = 1 with weight 1. A cubic needs four more
        // knots than points, hence 8 knots for 4 points and 9 for 5.
        std::vector<Qx4DPoint> control;
        for (int i = 0; i < points; ++i)
            control.emplace_back(i, i % 2, 0, 1);
        auto* figure = new QxNurbsCurveFigure(new QxNurbsCurve(std::move(knots), 3, std::move(control), false),
                                              document->getMaterialList().front());
        figure->drawPrecision = 10;
        document->getFigureList().push_back(figure);
    };
    // One knot span at precision 10 gives 10 segments and 11 points. The next curve has an
    // interior knot at 1, so two spans give 20 segments and 21 points, the shared point being
    // written once.
    addCurve({0, 0, 0, 0, 1, 1, 1, 1}, 4);
    addCurve({0, 0, 0, 0, 1, 2, 2, 2, 2}, 5);
    const auto addArc = [&](double angle) {
        document->getFigureList().push_back(new QxArcFigure(
            QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0), angle), document->getMaterialList().front()));
    };
    addArc(std::numbers::pi);
    // An arc of angle zero still gets its two end points, both at the start (1, 0, 0), and keeps
    // its number, so the polyline after it is geometry5.
    addArc(0.0);
    colladaTestAddClosedPolyline(*document, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});

    const auto file = write();
    const TiXmlElement& dae = file->root();
    // Points and lights write no geometry and use up no number.
    EXPECT_EQ(sourceRows(dae, "geometry1-position"), "11");
    EXPECT_EQ(colladaTestAttr(colladaTestAll(*colladaTestById(dae, "geometry1"), "lines").at(0), "count"), "10");
    EXPECT_EQ(sourceRows(dae, "geometry2-position"), "21");
    EXPECT_EQ(sourceRows(dae, "geometry3-position"), "19");
    EXPECT_EQ(colladaTestText(colladaTestById(dae, "geometry4-position-array")), "1 0 0 1 0 0");
    // The closing segment goes back to index 0 instead of repeating the first point, so three
    // points give three index pairs.
    EXPECT_EQ(colladaTestText(colladaTestAll(*colladaTestById(dae, "geometry5"), "p").at(0)), "0 1 1 2 2 0");

    divAngle = 180;
    const auto coarse = write();
    EXPECT_EQ(sourceRows(coarse->root(), "geometry3-position"), "2");
}

TEST_F(ColladaWriteSceneTest, TriangleMeshNormalRowsFollowTheirTriangles) {
    // Two triangles (0, 1, 2), (2, 1, 3) of two materials.
    auto shape = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    // The three index lists hold the first, second and third corners of all triangles, not one
    // triangle each: {0, 2}, {1, 1}, {2, 3} reads downwards as (0, 1, 2) and (2, 1, 3).
    ASSERT_TRUE(shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 2}, {1, 1}, {2, 3}));
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(document->getMaterialList().front());
    figure->setShape(shape.release());
    document->getFigureList().push_back(figure);
    const auto one = write();
    const auto triangles = colladaTestAll(one->root(), "triangles");
    ASSERT_EQ(triangles.size(), 1u);
    // The indices alternate between position and normal. Positions are shared, so 1 and 2 occur
    // twice, while the normals count up from 0 to 5, one row for each triangle corner.
    EXPECT_EQ(colladaTestText(triangles[0]->FirstChildElement("p")), "0 0 1 1 2 2 2 3 1 4 3 5");
    EXPECT_EQ(sourceRows(one->root(), "geometry1-position"), "4");
    EXPECT_EQ(sourceRows(one->root(), "geometry1-normal"), "6");
    EXPECT_EQ(colladaTestText(colladaTestById(one->root(), "geometry1-normal-array")), "0 0 1 0 0 1 0 0 1 0 0 1 0 0 1 0 0 1");

    auto* red = new QxMaterial(u"赤");
    document->getMaterialList().push_back(red);
    // Only triangle 1 changes material, which splits the mesh into two groups over the same
    // sources.
    figure->setPartialMaterial(1, red);
    const auto two = write();
    const auto groups = colladaTestAll(two->root(), "triangles");
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(colladaTestAttr(groups[1], "material"), "R");
    // The normal index stays three times the triangle number plus the corner, also in a group of
    // its own: triangle 1 starts at 3, not at 0.
    EXPECT_EQ(colladaTestText(groups[1]->FirstChildElement("p")), "2 3 1 4 3 5");
}

TEST_F(ColladaWriteSceneTest, SubdivisionSurfacesRefinedOrAsLatticeAndHeightMaps) {
    // A single quad at level 2 is split into four twice, giving 16 faces. With the lattice option
    // the control quad itself is written, giving 1.
    colladaTestAddQuadSurface(*document, 2);
    auto* field = new QxHeightFieldFigure();
    auto grid = std::make_unique<QxHeightField>();
    // Three rows of three heights make 9 points and 2 × 2 = 4 quads. The lattice option must leave
    // these counts alone, so both cases check them.
    ASSERT_TRUE(grid->setData({{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}));
    field->setShape(grid.release());
    field->setMaterial(document->getMaterialList().front());
    document->getFigureList().push_back(field);
    struct Case {
        bool lattice;
        const char* faces;
    };
    for (const Case& c : {Case{false, "16"}, Case{true, "1"}}) {
        const auto file = write(false, c.lattice);
        const auto polylists = colladaTestAll(*colladaTestById(file->root(), "geometry1"), "polylist");
        ASSERT_EQ(polylists.size(), 1u);
        EXPECT_EQ(colladaTestAttr(polylists[0], "count"), c.faces);
        EXPECT_EQ(sourceRows(file->root(), "geometry2-position"), "9");
        EXPECT_EQ(colladaTestAttr(colladaTestAll(*colladaTestById(file->root(), "geometry2"), "polylist").at(0), "count"),
                  "4");
    }
}

// A cube's control lattice plus one vertex no face uses: one polylist of six
// quads with one material, two in the order the materials first occur.
TEST_F(ColladaWriteSceneTest, LatticePolylistsPerMaterialWithVertexNormals) {
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 is (1, -1, 1). The
    // quads below are wound so that their normals point outwards, on which the normal check at the
    // end depends.
    std::vector<Qx3DPoint> corners;
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
    corners.emplace_back(5, 5, 5);
    const std::vector<std::vector<std::int32_t>> quads{{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                       {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    auto* red = new QxMaterial(u"赤");
    document->getMaterialList().push_back(red);
    struct Case {
        std::vector<int> redFaces;
        std::vector<std::string> polylists; // "material:count"
    };
    // Red faces {1, 2, 5} leave face 0 to the default material, which therefore comes first with
    // faces 0, 3 and 4. With {0, 3} face 0 is red, so R leads with 2 and the default follows with
    // 4.
    const Case cases[] = {{{}, {"Default:6"}}, {{1, 2, 5}, {"Default:3", "R:3"}}, {{0, 3}, {"R:2", "Default:4"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.polylists.front());
        auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
        std::vector<QxSDivFaceTexCoords> textures(quads.size());
        // One entry per face. Faces whose entry isn't set to red below come out under the figure's
        // own material.
        std::vector<QxSDivFaceMaterial> materials(quads.size());
        for (const int f : c.redFaces)
            materials[static_cast<std::size_t>(f)].material = red;
        ASSERT_TRUE(mesh->build(corners, quads, std::vector<std::int32_t>(quads.size(), 4), std::move(textures),
                                materials));
        mesh->rebuildArrays();
        auto* figure = new QxSDivSurfaceFigure();
        // Refined at level 2 the cube would have 6 × 16 = 96 faces; the expected total of 6 shows
        // that the lattice was written in spite of the level.
        figure->level = 2;
        figure->setShape(mesh.release());
        figure->setMaterial(document->getMaterialList().front());
        document->getFigureList().push_back(figure);

        const auto file = write(false, true);
        const TiXmlElement& dae = file->root();
        std::vector<std::string> got;
        std::size_t indices = 0;
        for (const TiXmlElement* polylist : colladaTestAll(dae, "polylist")) {
            got.push_back(colladaTestAttr(polylist, "material") + ":" + colladaTestAttr(polylist, "count"));
            int inputs = 0;
            for (const TiXmlElement* e = polylist->FirstChildElement("input"); e != nullptr;
                 e = e->NextSiblingElement("input"))
                ++inputs;
            EXPECT_EQ(inputs, 2);
            const std::string p = colladaTestText(polylist->FirstChildElement("p"));
            // Numbers are counted as spaces plus one, which relies on single spaces between them.
            // Over all polylists that makes 6 faces × 4 corners × 2 inputs = 48.
            indices += static_cast<std::size_t>(std::count(p.begin(), p.end(), ' ')) + 1;
        }
        EXPECT_EQ(got, c.polylists);
        EXPECT_EQ(indices, 48u);
        // No face has a texture, so there must be no map source, in line with the two inputs per
        // polylist.
        EXPECT_EQ(colladaTestById(dae, "geometry1-map1"), nullptr);
        if (c.redFaces.empty()) {
            EXPECT_EQ(colladaTestText(colladaTestAll(dae, "vcount").at(0)), "4 4 4 4 4 4");
        }
        // Material symbols bound on the instance, in polylist order.
        std::vector<std::string> bound;
        for (const TiXmlElement* m : colladaTestAll(dae, "instance_material"))
            bound.push_back(colladaTestAttr(m, "symbol") + ":");
        // The sizes must agree before the loop below indexes both vectors. The colon added to each
        // symbol makes the prefix test match the whole name, so "R:" fits "R:3" but not a longer
        // name starting with R.
        ASSERT_EQ(bound.size(), got.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].rfind(bound[i], 0), 0u);
        // Corner normals point out of the cube; the unused vertex gets zero.
        const std::string normals = colladaTestText(colladaTestById(dae, "geometry1-normal-array"));
        std::vector<double> n;
        for (std::size_t at = 0; at < normals.size();) {
            std::size_t used = 0;
            // stod reports how many characters it used, and one more skips the separator. After
            // the last number `at` lies one past the size, which ends the loop.
            n.push_back(std::stod(normals.substr(at), &used));
            at += used + 1;
        }
        // Nine vertices of three components: the unused one keeps its row, so that normal rows and
        // position rows share their numbering.
        ASSERT_EQ(n.size(), 27u);
        for (std::size_t v = 0; v < 8; ++v) {
            const Qx3DPoint normal(n[3 * v], n[3 * v + 1], n[3 * v + 2]);
            // Three faces at right angles meet at each corner, so their evenly weighted normal is
            // (±1, ±1, ±1) scaled to length one, the same direction as the corner seen from the
            // cube's centre.
            EXPECT_NEAR(Qx3DPoint::dot(normal, corners[v].normalized()), 1.0, 1e-6) << v;
        }
        EXPECT_EQ(n[24], 0.0);
        EXPECT_EQ(n[25], 0.0);
        EXPECT_EQ(n[26], 0.0);
        // The list is emptied before the figure is deleted, so the document never holds a dangling
        // pointer, and the next case's figure becomes geometry1 again. The red material stays in
        // the document for all cases.
        document->getFigureList().clear();
        delete figure;
    }
}

TEST_F(ColladaWriteSceneTest, UntrimmedSurfaceIsAGridOfQuadsPerPart) {
    // The control points lie on the unit grid with the inner four raised to z = 1. Clamped knots
    // make the surface pass through the four outer corners.
    std::vector<Qx4DPoint> grid;
    for (int v = 0; v < 4; ++v)
        for (int u = 0; u < 4; ++u)
            grid.emplace_back(u, v, (u == 1 || u == 2) && (v == 1 || v == 2) ? 1.0 : 0.0, 1);
    auto* surface = new QxNurbsSurfaceFigure();
    surface->setShape(new QxNurbsSurface({0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}, 4, 4, grid, 3, 3,
                                         false, false));
    surface->setMaterial(document->getMaterialList().front());
    // One span in each direction cut into 4 gives 5 × 5 = 25 points and 4 × 4 = 16 quads.
    surface->drawPrecision = 4;
    surface->update();
    QxTexture* texture = colladaTestAddTexture(*document, u"t");
    surface->setTextureBinding(kTextureStandard, texture, 0.0f, 0.0f, 1.0f, 1.0f);
    document->getFigureList().push_back(surface);

    const auto file = write();
    const TiXmlElement& dae = file->root();
    EXPECT_EQ(sourceRows(dae, "geometry1-position"), "25");
    EXPECT_EQ(sourceRows(dae, "geometry1-normal"), "25");
    const auto polylists = colladaTestAll(dae, "polylist");
    ASSERT_EQ(polylists.size(), 1u);
    EXPECT_EQ(colladaTestAttr(polylists[0], "count"), "16");
    // The symbol joins the names of material and texture, since the two together decide how the
    // polylist looks.
    EXPECT_EQ(colladaTestAttr(polylists[0], "material"), "Default_t");
    // The grid's corner points carry the corners of the texture.
    const std::string map = colladaTestText(colladaTestById(dae, "geometry1-map1-array"));
    std::vector<double> values;
    for (std::size_t at = 0; at < map.size();) {
        std::size_t used = 0;
        values.push_back(std::stod(map.substr(at), &used));
        at += used + 1;
    }
    ASSERT_EQ(values.size(), 50u);
    // Rows of five points with u running fastest: points 0 and 4 are the ends of the first row, 20
    // and 24 those of the last.
    const auto pair = [&](std::size_t i) { return std::make_pair(values[2 * i], values[2 * i + 1]); };
    EXPECT_EQ(pair(0), std::make_pair(0.0, 0.0));
    EXPECT_EQ(pair(4), std::make_pair(1.0, 0.0));
    EXPECT_EQ(pair(20), std::make_pair(0.0, 1.0));
    EXPECT_EQ(pair(24), std::make_pair(1.0, 1.0));
}

TEST_F(ColladaWriteSceneTest, MetaballShapeFollowsTheFiguresWithFieldNormals) {
    // An ordinary figure goes first, so the test can see that the metaball geometry comes after
    // the figures, both in the library and among the instances.
    colladaTestAddSegment(*document, Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0));
    document->metaballs().setVoxelSizeValue(1.0f);
    // The three coordinates differ in size and sign, so a swapped axis or a wrong sign in the
    // topZtoY case moves the expected centre and fails the normal check.
    const Qx3DPoint centre(0.5, 0.25, -0.75);
    QxMetaBallElement ball({centre, 8.0}, {200, 100, 50}, nullptr);
    document->metaballs().changeMetaSurface(&ball, 1, nullptr, nullptr);
    ASSERT_TRUE(document->hasMetaElements());
    for (const bool topZtoY : {false, true}) {
        SCOPED_TRACE(topZtoY);
        const auto file = write(topZtoY);
        const TiXmlElement& dae = file->root();
        const auto geometries = colladaTestAll(dae, "geometry");
        ASSERT_EQ(geometries.size(), 2u);
        EXPECT_EQ(colladaTestAttr(geometries[1], "id"), "meta_shape");
        EXPECT_EQ(colladaTestAttr(colladaTestAll(*geometries[1], "triangles").at(0), "material"), "Default");
        const auto instances = colladaTestAll(*colladaTestById(dae, "geometries"), "instance_geometry");
        ASSERT_EQ(instances.size(), 2u);
        EXPECT_EQ(colladaTestAttr(instances[1], "url"), "#meta_shape");
        // Each normal lies along the ball's radius at its position.
        const auto numbers = [](const std::string& text) {
            std::vector<double> out;
            for (std::size_t at = 0; at < text.size();) {
                std::size_t used = 0;
                out.push_back(std::stod(text.substr(at), &used));
                at += used + 1;
            }
            return out;
        };
        const std::vector<double> p = numbers(colladaTestText(colladaTestById(dae, "meta_shape-position-array")));
        const std::vector<double> n = numbers(colladaTestText(colladaTestById(dae, "meta_shape-normal-array")));
        ASSERT_EQ(p.size(), n.size());
        ASSERT_GT(p.size(), 30u);
        // Turning the top from Z to Y maps (x, y, z) to (x, z, -y), here (0.5, 0.25, -0.75) to
        // (0.5, -0.75, -0.25). The positions in the file are already turned, so the centre must be
        // turned as well.
        const Qx3DPoint c = topZtoY ? Qx3DPoint(centre.x, centre.z, -centre.y) : centre;
        for (std::size_t i = 0; i + 2 < p.size(); i += 3) {
            const Qx3DPoint radial = (Qx3DPoint(p[i], p[i + 1], p[i + 2]) - c).normalized();
            const Qx3DPoint normal(n[i], n[i + 1], n[i + 2]);
            EXPECT_NEAR(normal.length(), 1.0, 1e-6);
            // The absolute value accepts normals pointing either way along the radius. The bound
            // 0.9 allows a deviation of about 25 degrees.
            EXPECT_GT(std::fabs(radial.x * normal.x + radial.y * normal.y + radial.z * normal.z), 0.9);
        }
    }
}

TEST_F(ColladaWriteSceneTest, NodeTransformsOfGroupsAndJoints) {
    struct Case {
        int kind;
        Qx3DPoint position;
        std::vector<double> values;
        bool topZtoY;
        bool curve;
        const char* expected;
    };
    // Angles are held in radians and written in degrees. For kind 4 the first value, 0.5, becomes
    // rotateY 28.6478898 and the second, 0.25, becomes rotateZ 14.3239449, with Z written first.
    // With topZtoY a group gets a rotation of -90 about X, while a joint has its origin turned,
    // (1, 2, 3) to (1, 3, -2), and the -90 put into jointOrientX.
    const Case cases[] = {
        {0, {0, 0, 0}, {}, false, false, ""},
        {0, {0, 0, 0}, {}, true, false, "rotateX=1 0 0 -90;"},
        {2, {0, 0, 0}, {0}, false, false,
         "jointOrigin=0 0 0;jointOrientZ=0 0 1 0;jointOrientY=0 1 0 0;jointOrientX=1 0 0 0;"},
        {2, {1, 2, 3}, {0}, true, false,
         "jointOrigin=1 3 -2;jointOrientZ=0 0 1 0;jointOrientY=0 1 0 0;jointOrientX=1 0 0 -90;"},
        {2, {0, 0, 0}, {0}, false, true,
         "jointOrigin=0 0 0;jointOrientZ=0 0 1 0;jointOrientY=0 1 0 0;jointOrientX=1 0 0 0;rotateZ=0 0 1 0;"},
        {4, {0, 0, 0}, {0.5, 0.25}, false, false,
         "jointOrigin=0 0 0;jointOrientZ=0 0 1 0;jointOrientY=0 1 0 0;jointOrientX=1 0 0 0;"
         "rotateZ=0 0 1 14.3239449;rotateY=0 1 0 28.6478898;"},
        {1, {0, 0, 0}, {0.5}, false, false,
         "jointOrigin=0 0 0;jointOrientZ=0 0 1 0;jointOrientY=0 1 0 0;jointOrientX=1 0 0 0;translate=0.5 0 0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        document->getGroupList().clear();
        // The node lives on the stack, so it must leave the document's list before this round
        // ends; the list is cleared right after the write for that reason.
        QxGroupNode node(u"N", c.kind);
        node.position = c.position;
        if (c.kind == 1)
            node.setJointAxis(Qx3DPoint(2, 0, 0));
        if (!c.values.empty())
            node.values = c.values;
        if (c.curve) {
            std::vector<std::unique_ptr<QxBSplineCurve>> curves;
            curves.push_back(colladaTestCurve(0.0, 0.0));
            animate(node, std::move(curves));
        }
        document->getGroupList().push_back(&node);
        const auto file = write(c.topZtoY);
        document->getGroupList().clear();
        // For the animated case the rotateZ text is replaced just below, so the comparison covers
        // the elements before it but not the angle's value.
        std::string got = transforms(file->root(), "N");
        // The exact zero of an animated start can come out as a tiny value.
        if (c.curve)
            got = got.substr(0, got.rfind("rotateZ=")) + "rotateZ=0 0 1 0;";
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(ColladaWriteSceneTest, JointAnimationsByKind) {
    QxGroupNode* move = addNode(u"Move", 1);
    // The axis has length 2 and only an x component. The curve from 0 to 1 therefore comes out as
    // "0 2", and only translateX is animated.
    move->setJointAxis(Qx3DPoint(2, 0, 0));
    std::vector<std::unique_ptr<QxBSplineCurve>> moveCurves;
    moveCurves.push_back(colladaTestCurve(0.0, 1.0));
    animate(*move, std::move(moveCurves));
    QxGroupNode* scale = addNode(u"Scale", 3);
    std::vector<std::unique_ptr<QxBSplineCurve>> scaleCurves;
    // The curve stays at 1 throughout. The joint is expected to have no animation, only the static
    // scale element on its node.
    scaleCurves.push_back(colladaTestCurve(1.0, 1.0));
    animate(*scale, std::move(scaleCurves));
    QxGroupNode* free = addNode(u"Free", 4);
    std::vector<std::unique_ptr<QxBSplineCurve>> freeCurves;
    // Two curves drive this joint, yet three rotations are expected, as the combined turn is
    // written as angles about Z, Y and X.
    freeCurves.push_back(colladaTestCurve(0.0, 0.5));
    freeCurves.push_back(colladaTestCurve(0.0, 1.0));
    animate(*free, std::move(freeCurves));
    // A curve with a double interior knot is cut once there.
    QxGroupNode* arm = addNode(u"Arm", 2);
    std::vector<std::unique_ptr<QxBSplineCurve>> armCurves;
    armCurves.push_back(std::make_unique<QxBSplineCurve>(
        std::vector<double>{0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1},
        std::vector<Qx3DVector>{{0, 0, 1}, {0.2, 0, 1}, {0.4, 1, 1}, {0.6, 1, 1}, {0.8, 0, 1}, {1, 0, 1}}, 3, false));
    animate(*arm, std::move(armCurves));

    const auto file = write();
    std::vector<std::string> ids;
    for (const TiXmlElement* animation : colladaTestAll(file->root(), "animation"))
        ids.push_back(colladaTestAttr(animation, "id"));
    // Animations follow the order of the group list, and within a joint the order Z, Y, X.
    EXPECT_EQ(ids, (std::vector<std::string>{"Move_translateX", "Free_rotateZ", "Free_rotateY", "Free_rotateX",
                                             "Arm_rotateZ"}));
    EXPECT_EQ(colladaTestText(colladaTestById(file->root(), "Move_translateX-output-array")), "0 2");
    EXPECT_NE(transforms(file->root(), "Scale").find("scale=1 1 1;"), std::string::npos);
    EXPECT_EQ(colladaTestAttr(colladaTestById(file->root(), "Arm_rotateZ-input"), "id"), "Arm_rotateZ-input");
    // Three key times: the two ends and the cut at 0.5. The double knot counts as one cut,
    // otherwise there would be four.
    EXPECT_EQ(sourceRows(file->root(), "Arm_rotateZ-input"), "3");
}

// A move-path joint around a square: translations only without the
// orientation flag; with it the sampled heading turns once round without
// falling back by a full turn where it passes ±180°.
TEST_F(ColladaWriteSceneTest, MovePathAnimationsAndAContinuousHeading) {
    // Degree 1 through five points, the last equal to the first, so the path runs along four
    // straight edges with sharp corners at 0.25, 0.5 and 0.75.
    const std::vector<Qx4DPoint> square{{1, 0, 0, 1}, {0, 1, 0, 1}, {-1, 0, 0, 1}, {0, -1, 0, 1}, {1, 0, 0, 1}};
    const QxNurbsCurve path({0, 0, 0.25, 0.5, 0.75, 1, 1}, 1, square, false);
    const auto outputs = [](const TiXmlElement& root, const std::string& id) {
        std::vector<double> out;
        const std::string text = colladaTestText(colladaTestById(root, id + "-output-array"));
        for (std::size_t at = 0; at < text.size();) {
            std::size_t used = 0;
            out.push_back(std::stod(text.substr(at), &used));
            at += used + 1;
        }
        return out;
    };
    for (const bool oriented : {false, true}) {
        SCOPED_TRACE(oriented);
        // Clearing the list alone would leak the node of the previous round, and leaving it in
        // would put a second joint named Path into the file.
        for (QxGroupNode* node : document->getGroupList())
            delete node;
        document->getGroupList().clear();
        QxGroupNode* node = addNode(u"Path", 5);
        node->setMovePath(path);
        node->orientAlongPath = oriented;
        std::vector<std::unique_ptr<QxBSplineCurve>> curves;
        // A straight line from (0, 0) to (1, 1), so the joint travels the whole path once at an
        // even rate of the path's parameter.
        curves.push_back(std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 1, 1},
                                                          std::vector<Qx3DVector>{{0, 0, 1}, {1, 1, 1}}, 1, false));
        animate(*node, std::move(curves));

        const auto file = write();
        std::vector<std::string> ids;
        for (const TiXmlElement* animation : colladaTestAll(file->root(), "animation"))
            ids.push_back(colladaTestAttr(animation, "id"));
        std::vector<std::string> expected{"Path_translateX", "Path_translateY", "Path_translateZ"};
        if (oriented)
            expected.insert(expected.end(), {"Path_rotateZ", "Path_rotateY", "Path_rotateX"});
        EXPECT_EQ(ids, expected);
        // Without the orientation flag there is no Path_rotateZ output to read.
        if (!oriented)
            continue;
        const std::vector<double> heading = outputs(file->root(), "Path_rotateZ");
        ASSERT_GE(heading.size(), 2u);
        for (std::size_t i = 1; i < heading.size(); ++i)
            EXPECT_LT(std::fabs(heading[i] - heading[i - 1]), 162.0) << i;
        // Three corners of 90 degrees separate the first edge from the last, 270 in all. Kept
        // within ±180, the heading would jump by 270 at one corner, breaking the limit of 162
        // above, and end only 90 away from its start.
        EXPECT_GT(std::fabs(heading.back() - heading.front()), 200.0);
    }
}

TEST_F(ColladaWriteSceneTest, SkinsNameTheirJointsBindPosesAndWeights) {
    QxGroupNode* bone = addNode(u"Bone", 2);
    bone->isBone = true;
    addSkinned(*bone, {1, 1, 1});
    // The second vertex has no influence. Its vcount is 0 and it adds nothing to the index list,
    // which shrinks from three pairs to two.
    addSkinned(*bone, {1, 0, 1});
    // A move-path joint is no bone: its figure is ordinary geometry.
    QxGroupNode* path = addNode(u"Path", 5);
    // The flag is set here as well, so it's the kind that keeps this joint from being treated as a
    // bone.
    path->isBone = true;
    addSkinned(*path, {1, 1, 1});

    const auto file = write();
    const TiXmlElement& dae = file->root();
    const auto controllers = colladaTestAll(dae, "controller");
    ASSERT_EQ(controllers.size(), 2u);
    EXPECT_EQ(colladaTestAttr(controllers[0], "name"), "skinCluster1");
    EXPECT_EQ(colladaTestAttr(controllers[1], "name"), "skinCluster2");
    EXPECT_EQ(colladaTestAttr(controllers[0], "id"), "geometry1-skin");
    EXPECT_EQ(colladaTestText(colladaTestById(dae, "geometry1-skin-joints-array")), "Bone");
    // One joint, so one 4 × 4 matrix of 16 numbers.
    EXPECT_EQ(colladaTestAttr(colladaTestById(dae, "geometry1-skin-bind_poses-array"), "count"), "16");
    EXPECT_EQ(colladaTestText(colladaTestById(dae, "geometry1-skin-weights-array")), "1 1 1");
    EXPECT_EQ(colladaTestText(colladaTestAll(*controllers[0], "vcount").at(0)), "1 1 1");
    // Pairs of joint and weight index: joint 0 with weights 0, 1 and 2. Equal weights are not
    // merged, so each influence has its own row.
    EXPECT_EQ(colladaTestText(colladaTestAll(*controllers[0], "v").at(0)), "0 0 0 1 0 2");
    EXPECT_EQ(colladaTestText(colladaTestAll(*controllers[1], "vcount").at(0)), "1 0 1");
    EXPECT_EQ(colladaTestText(colladaTestAll(*controllers[1], "v").at(0)), "0 0 0 1");
    const auto skeletons = colladaTestAll(dae, "skeleton");
    // One skeleton reference for each skinned figure, although both name the same joint.
    ASSERT_EQ(skeletons.size(), 2u);
    EXPECT_EQ(colladaTestText(skeletons[0]), "Bone");
    // The move-path joint's figure is instanced in its node.
    EXPECT_EQ(colladaTestAttr(colladaTestAll(*colladaTestById(dae, "Path"), "instance_geometry").at(0), "url"),
              "#geometry3");
}

} // namespace
