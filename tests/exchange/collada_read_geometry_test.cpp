// Collada geometries: primitive groups read by their inputs' offsets, the
// index-count checks, and their figures (meshes, surfaces, line segments).

#include "tests/exchange/collada_read_test_support.h"

#include "document/QxSDivConversion.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "exchange/collada/QxColladaParsers.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <tinyxml.h>

namespace {

// Each test builds a small Collada document as text, reads it through a ColladaReadRun and checks
// the figures that arrive in its batch. The helpers in the unnamed namespace write the input
// elements and the document around them, so that a test only spells out its primitive group and
// positions. The first test also hands the same text to the geometry parser directly, because the
// figures do not show the texture-coordinate indices as read. Where a test reads twice with one
// run, the second read has to replace the figures of the first. This quadrilateral gives the valid
// position indices 0 to 3.
const std::vector<double> colladaGeometryQuad = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};

// Splices the extra normal source in just before the <vertices> element, so the geometry text must
// contain "<vertices"; without it find returns npos and insert throws. The source is present
// whether or not a group names it, and leaving out uv passes an empty list on.
std::string colladaGeometryDocument(const std::string& groups, const std::vector<double>& positions,
                                    const std::vector<double>& uv = {}) {
    std::string geometry = colladaTestGeometry(positions, groups, uv);
    // A normal source the groups may name as "#g-n".
    geometry.insert(geometry.find("<vertices"), colladaTestSource("g-n", "X Y Z", {0, 0, 1, 0, 0, 1, 0, 0, 1}));
    return colladaTestDocument("<library_geometries>" + geometry + "</library_geometries>" +
                               colladaTestScene(""));
}

// A null offset leaves the attribute out altogether, which is a different input from offset="0".
// The offset is text rather than a number so that a test can also write a bad value such as "-1".
std::string colladaGeometryInput(const char* semantic, const char* source, const char* offset) {
    return std::string("<input semantic=\"") + semantic + "\" source=\"" + source + "\"" +
           (offset ? std::string(" offset=\"") + offset + "\"" : "") + "/>";
}

// The corner positions of mesh face 0.
std::vector<Qx3DPoint> colladaGeometryFace(const QxTriangleMeshFigure& figure, int face = 0) {
    // Goes through the mesh's triangle rather than the file's index list, so the positions are
    // those the reader stored, in corner order. The vector gets its three elements first because
    // getVertex writes into an existing one.
    Qx3DTriangle t;
    figure.getMesh()->getTriangle(face, t);
    std::vector<Qx3DPoint> out(3);
    for (int k = 0; k < 3; ++k)
        t.getVertex(out[static_cast<std::size_t>(k)], k);
    return out;
}

} // namespace

// The number of values per corner is the largest offset plus one, not the number of inputs. With
// offsets 0, 1 and 2, "0 3 0 2 1 0 3 2 0" splits into threes: corner 1 is "2 1 0", so position 2,
// which is (1, 1, 0), and texture coordinate 1. With normals sharing offset 0 the step is one, and
// "0 1 2" gives corner 1 position 1.
TEST(ColladaReadGeometryTest, TrianglesReadTheirIndicesByOffset) {
    struct Case {
        const char* what;
        std::string inputs;
        const char* p;
        Qx3DPoint corner1;
        // Texture-coordinate index of corner 1 as read (-1: none).
        int texcoord1;
    };
    const std::string v0 = colladaGeometryInput("VERTEX", "#g-v", "0");
    // Corner 1 is the one compared because a wrong step shows there, while corner 0 starts at the
    // first value whatever the step is. In the colour case "1 9 2 9 3 9" has to be read in pairs,
    // giving position 2 for corner 1; read singly, it would give 9, which lies outside the four
    // positions.
    const Case cases[] = {
        {"vertex, normal", v0 + colladaGeometryInput("NORMAL", "#g-n", "1"), "0 0 1 1 2 2", {1, 0, 0}, -1},
        {"shared offsets", v0 + colladaGeometryInput("NORMAL", "#g-n", "0"), "0 1 2", {1, 0, 0}, -1},
        {"vertex, texcoord, normal",
         v0 + colladaGeometryInput("TEXCOORD", "#g-uv", "1") + colladaGeometryInput("NORMAL", "#g-n", "2"),
         "0 3 0 2 1 0 3 2 0", {1, 1, 0}, 1},
        {"input without offset", colladaGeometryInput("VERTEX", "#g-v", nullptr), "0 2 3", {1, 1, 0}, -1},
        {"a colour input widens the vertex",
         v0 + colladaGeometryInput("COLOR", "#g-c", "1"), "1 9 2 9 3 9", {1, 1, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColladaReadRun run;
        const std::string group = "<triangles material=\"m\" count=\"1\">" + c.inputs + "<p>" + c.p +
                                  "</p></triangles>";
        ASSERT_TRUE(run.read(colladaGeometryDocument(group, colladaGeometryQuad, {0, 0, 0.5, 0, 1, 0, 1, 1})));
        const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
        ASSERT_EQ(meshes.size(), 1u);
        ASSERT_EQ(meshes[0]->getTriangleCount(), 1);
        EXPECT_EQ(colladaGeometryFace(*meshes[0])[1], c.corner1);

        // The records as read: the texture coordinate from its own offset.
        TiXmlDocument document;
        // The document and texture coordinates are the same as in the read above, so both halves
        // of the test look at one input. The four uv pairs make the texture-coordinate indices 0
        // to 3 valid.
        const std::string text = colladaGeometryDocument(group, colladaGeometryQuad, {0, 0, 0.5, 0, 1, 0, 1, 1});
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        QxColladaParseContext context;
        // Calling the parser alone fills the context with records that still hold indices, before
        // any figure is made from them.
        parseColladaGeometries(document.RootElement()->FirstChildElement("library_geometries"), context);
        const QxColladaTriangles& triangles = context.geometries.at(0)->triangles.at(0);
        // The outer index of cornerTexcoord is the corner and the inner one the triangle. Without
        // a texture-coordinate input the list stays empty rather than being filled with a marker;
        // with one, the single triangle gives it a single entry.
        if (c.texcoord1 < 0) {
            EXPECT_TRUE(triangles.cornerTexcoord[1].empty());
        } else {
            ASSERT_EQ(triangles.cornerTexcoord[1].size(), 1u);
            EXPECT_EQ(triangles.cornerTexcoord[1][0], c.texcoord1);
        }
    }
}

// A group whose counts contradict each other fails the whole read, unlike an index that merely
// points outside the positions, which only drops its own face.
TEST(ColladaReadGeometryTest, IndexCountsThatDoNotFitFailTheImport) {
    const std::string v0 = colladaGeometryInput("VERTEX", "#g-v", "0");
    const std::string n1 = colladaGeometryInput("NORMAL", "#g-n", "1");
    // Several cases agree in one respect so that only the intended check can catch them. The
    // vcount "-3 6" adds up to 3, just as many as the indices given, so the sum alone would pass.
    // "3 3" fits its six indices but not the count of 3. The second case needs (4 + 4) × 2 = 16
    // values and holds a single "0" followed by blanks. The last count is 2^62, and three times
    // that no longer fits a signed 64-bit integer, so it must be caught before such a product is
    // relied on.
    const std::string cases[] = {
        "<triangles material=\"m\" count=\"1\">" + v0 + n1 + "<p>0 1 2</p></triangles>",
        "<polylist material=\"m\" count=\"2\">" + v0 + n1 + "<vcount>4 4</vcount><p>" +
            std::string(14 * 2, ' ').replace(0, 1, "0") + "</p></polylist>",
        "<polylist material=\"m\" count=\"2\">" + v0 + "<vcount>-3 6</vcount><p>0 1 2</p></polylist>",
        "<polylist material=\"m\" count=\"3\">" + v0 + "<vcount>3 3</vcount><p>0 1 2 0 2 3</p></polylist>",
        "<lines material=\"m\" count=\"2\">" + v0 + "<p>0 1 1</p></lines>",
        "<triangles material=\"m\" count=\"-1\">" + v0 + "<p>0 1 2</p></triangles>",
        "<triangles material=\"m\" count=\"1\">" + colladaGeometryInput("VERTEX", "#g-v", "-1") +
            "<p>0 1 2</p></triangles>",
        "<triangles material=\"m\" count=\"4611686018427387904\">" + v0 + "<p>0 1 2</p></triangles>",
    };
    for (const std::string& group : cases) {
        SCOPED_TRACE(group);
        ColladaReadRun run;
        // No uv list is passed, as the outcome must depend on the group alone. The failure also
        // has to leave a message, which the next check asks for.
        EXPECT_FALSE(run.read(colladaGeometryDocument(group, colladaGeometryQuad)));
        EXPECT_TRUE(run.failedWithMessage());
    }
}

TEST(ColladaReadGeometryTest, PolylistsBecomeSurfacesOrMeshes) {
    // Two inputs make two values per corner, so the 14 values are 7 corners: the quadrilateral 0 1
    // 2 3 and the triangle 0 1 4. Every second value is the normal index 0.
    const std::string group = "<polylist material=\"m\" count=\"2\">" +
                              colladaGeometryInput("VERTEX", "#g-v", "0") +
                              colladaGeometryInput("NORMAL", "#g-n", "1") +
                              "<vcount>4 3</vcount><p>0 0 1 0 2 0 3 0 0 0 1 0 4 0</p></polylist>";
    const std::vector<double> positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0.5, -1, 0};
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaGeometryDocument(group, positions)));
    auto surfaces = run.figuresOf<QxSDivSurfaceFigure>();
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->controlMesh()->faceCount, 2);

    // The option stays set in the run for the next read. The same two polygons then arrive as one
    // triangle mesh: the quadrilateral gives two triangles and the triangle one, three in all, and
    // no surface may be left over from the first read.
    run.options.dae.inputPolygonsByTMesh = true;
    ASSERT_TRUE(run.read(colladaGeometryDocument(group, positions)));
    auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->getTriangleCount(), 3);
    EXPECT_TRUE(run.figuresOf<QxSDivSurfaceFigure>().empty());
}

TEST(ColladaReadGeometryTest, OutsideIndicesAndShortPolygonsAreLeftOut) {
    const std::string v0 = colladaGeometryInput("VERTEX", "#g-v", "0");
    ColladaReadRun run;
    // Positions run from 0 to 3, so the triangle "0 1 4" is dropped and "0 2 3" stays. In the
    // polylist, the two-cornered polygon and the one with index -1 are dropped and the
    // quadrilateral stays. A dropped polygon still has to use up its indices: if "0 1" were not
    // stepped over, the quadrilateral would start at the wrong value.
    ASSERT_TRUE(run.read(colladaGeometryDocument(
        "<triangles material=\"m\" count=\"2\">" + v0 + "<p>0 1 4 0 2 3</p></triangles>"
        "<polylist material=\"m\" count=\"3\">" + v0 +
            "<vcount>2 4 3</vcount><p>0 1 0 1 2 3 0 1 -1</p></polylist>",
        colladaGeometryQuad)));
    const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(meshes[0]->getTriangleCount(), 1);
    const auto surfaces = run.figuresOf<QxSDivSurfaceFigure>();
    ASSERT_EQ(surfaces.size(), 1u);
    EXPECT_EQ(surfaces[0]->controlMesh()->faceCount, 1);
}

TEST(ColladaReadGeometryTest, SceneMeshesMergeEqualPositions) {
    // Positions 3 and 4 repeat 1 and 2: the two triangles share an edge.
    const std::vector<double> positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaGeometryDocument(
        "<triangles material=\"m\" count=\"2\">" + colladaGeometryInput("VERTEX", "#g-v", "0") +
            "<p>0 1 2 4 3 5</p></triangles>",
        positions)));
    const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    // Six positions go in and (1, 0, 0) and (0, 1, 0) each occur twice, which leaves four
    // vertices. Without merging, the count would be 6 and the triangles would not be joined along
    // their common edge.
    EXPECT_EQ(meshes[0]->getMesh()->getVertexCount(), 4);
}

TEST(ColladaReadGeometryTest, LinesBecomeSegmentsAndEmptyGroupsNothing) {
    ColladaReadRun run;
    // The triangles group has a count of 0 and the polygons group has neither inputs nor indices.
    // Both have to be accepted, since the read as a whole must succeed.
    ASSERT_TRUE(run.read(colladaGeometryDocument(
        "<lines material=\"m\" count=\"2\">" + colladaGeometryInput("VERTEX", "#g-v", "0") +
            "<p>0 1 1 2</p></lines><triangles material=\"m\" count=\"0\"/>"
            "<polygons material=\"m\" count=\"1\"/>",
        colladaGeometryQuad)));
    const auto segments = run.figuresOf<QxLineSegmentFigure>();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(run.points(segments[1]), (std::vector<Qx3DPoint>{{1, 0, 0}, {1, 1, 0}}));
    // Counts figures of every kind, so an empty mesh made from one of the two empty groups would
    // show up here.
    EXPECT_EQ(run.batch.figures.size(), 2u);
}

TEST(ColladaReadGeometryTest, TheNodeMatrixAndTheAxisOptionPlacePoints) {
    const std::string group = "<triangles material=\"m\" count=\"1\">" +
                              colladaGeometryInput("VERTEX", "#g-v", "0") + "<p>0 1 2</p></triangles>";
    // The last translate has two numbers instead of three and must have no effect. Taken as (1, 2,
    // 0), it would move the point before scaling and end at (-7, 4, 6) instead of (-3, 2, 6).
    const std::string document = colladaTestDocument(
        "<library_geometries>" + colladaTestGeometry({1, 2, 3, 0, 0, 0, 0, 5, 0}, group) +
        "</library_geometries>" +
        colladaTestScene("<translate>1 0 0</translate><rotate>0 0 1 90</rotate><scale>2 2 2</scale>"
                         "<translate>1 2</translate>"));
    struct Case {
        bool topYtoZ;
        Qx3DPoint first;
    };
    // translate × rotate × scale: (1, 2, 3) → (2, 4, 6) → (-4, 2, 6) → (-3, 2, 6).
    for (const Case& c : {Case{false, {-3, 2, 6}}, Case{true, {-3, -6, 2}}}) {
        ColladaReadRun run;
        // The axis option acts after the node's matrix and maps (x, y, z) to (x, -z, y), which
        // takes (-3, 2, 6) to (-3, -6, 2).
        run.options.dae.inputTopYtoZ = c.topYtoZ;
        ASSERT_TRUE(run.read(document));
        const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
        ASSERT_EQ(meshes.size(), 1u);
        const Qx3DPoint p = colladaGeometryFace(*meshes[0])[0];
        // Compared with a tolerance because a rotation by 90 degrees goes through floating-point
        // sine and cosine and need not give exact whole numbers.
        EXPECT_NEAR(p.x, c.first.x, 1e-9);
        EXPECT_NEAR(p.y, c.first.y, 1e-9);
        EXPECT_NEAR(p.z, c.first.z, 1e-9);
    }
}

TEST(ColladaReadGeometryTest, TwoGeometriesWithOneIdKeepTheFirstForTheId) {
    const std::string group = "<triangles material=\"m\" count=\"1\">" +
                              colladaGeometryInput("VERTEX", "#g-v", "0") + "<p>0 1 2</p></triangles>";
    // The two geometries differ only in height, z = 0 and z = 7, so the z of any point tells which
    // of them the scene's reference reached.
    const std::string document = colladaTestDocument(
        "<library_geometries>" + colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0}, group) +
        colladaTestGeometry({0, 0, 7, 1, 0, 7, 0, 1, 7}, group) + "</library_geometries>" +
        colladaTestScene(""));
    ColladaReadRun run;
    ASSERT_TRUE(run.read(document));
    // The second geometry must neither replace the first nor arrive as a figure of its own.
    ASSERT_EQ(run.batch.figures.size(), 1u);
    EXPECT_EQ(run.points(run.batch.figures[0].get()).front().z, 0.0);
}

// The two ways of reading polygons must give the same triangles. A bent quadrilateral makes this
// strict, because splitting it along the other diagonal gives a different shape.
TEST(ColladaReadGeometryTest, PolylistMeshesAreTheConvertedSurfaces) {
    // Planar and bent quadrilaterals, a triangle and a pentagon.
    const std::string group = "<polylist material=\"m\" count=\"4\">" +
                              colladaGeometryInput("VERTEX", "#g-v", "0") +
                              "<vcount>4 4 3 5</vcount><p>0 1 4 3 1 2 5 4 3 4 6 2 7 8 9 5</p></polylist>";
    const std::vector<double> positions = {0, 0, 0, 1, 0, 0, 2, 0, 0.5, 0, 1, 0, 1, 1, 0.25,
                                           2, 1, 0, 0, 2, 0, 3, 0, 0,   4, 1, 0, 3, 2, 0};
    // Flattens the mesh into one list, three points per triangle in mesh order, so comparing two
    // lists also compares the order of the triangles and the corner each one starts at.
    const auto cornersOf = [](const QxTriangleMeshFigure& figure) {
        std::vector<Qx3DPoint> out;
        for (int t = 0; t < figure.getTriangleCount(); ++t)
            for (const Qx3DPoint& p : colladaGeometryFace(figure, t))
                out.push_back(p);
        return out;
    };
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaGeometryDocument(group, positions)));
    const auto surfaces = run.figuresOf<QxSDivSurfaceFigure>();
    ASSERT_EQ(surfaces.size(), 1u);
    const std::unique_ptr<QxTriangleMeshFigure> converted = makeMeshFigureFromFigure(*surfaces[0], true);
    // The expected corners and vertex count are taken from the surface before the run is used
    // again, since the next read replaces its figures.
    const std::vector<Qx3DPoint> expected = cornersOf(*converted);
    const int expectedVertices = converted->getMesh()->getVertexCount();

    run.options.dae.inputPolygonsByTMesh = true;
    ASSERT_TRUE(run.read(colladaGeometryDocument(group, positions)));
    const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
    ASSERT_EQ(meshes.size(), 1u);
    // A polygon with n corners gives n - 2 triangles: 2 + 2 + 1 + 3 = 8.
    EXPECT_EQ(meshes[0]->getTriangleCount(), 8);
    EXPECT_EQ(meshes[0]->getMesh()->getVertexCount(), expectedVertices);
    EXPECT_EQ(cornersOf(*meshes[0]), expected);
}
