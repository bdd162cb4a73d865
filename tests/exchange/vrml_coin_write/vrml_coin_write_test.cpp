// Coin3D, an independent VRML 1.0 reader, reads the files of our VRML
// writer: for each figure kind the triangles, line segments and points it
// finds agree in count and position with what the document holds (turned
// to Y-up), a mesh's per-triangle materials arrive per face, and lights
// arrive with their on/off state.

#include "exchange/vrml/QxVrmlExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSDivConversion.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxViewpoint.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "tests/document/document_test_support.h"

#include <Inventor/SbColor.h>
#include <Inventor/SbMatrix.h>
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoPrimitiveVertex.h>
#include <Inventor/actions/SoCallbackAction.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoMaterialBinding.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoShape.h>

#include <fcntl.h>

#include <fstream>
#include <functional>

namespace {

// Exports documents with writeVrmlFile, reads the bytes back with Coin and compares the result
// with figures worked out from the document. The fixture's add methods put one figure into the
// document and return what Coin should find; exportScene then gives the file's bytes, and coinRead
// gathers triangles, colours, segments and points in this struct through callbacks that receive it
// as user data. The mesh with its own materials has to be added first, because the surface and
// line methods take the front of the material list. Lights produce no primitives, so they are
// found by searching the scene graph instead.
struct CoinShapes {
    std::vector<std::array<Qx3DPoint, 3>> triangles;
    // Grows in step with triangles: entry i is the colour of triangle i.
    std::vector<std::uint32_t> triangleDiffuse; // packed, per triangle
    int segments = 0;
    int points = 0;
    // Tells a failed read from a scene without shapes, as both leave the counts at zero.
    bool read = false;
};

// Coin gives a vertex in its shape's own coordinates. The model matrix holds the transforms in
// force at that moment, so the point must be converted inside the callback.
Qx3DPoint coinWorldPoint(SoCallbackAction* action, const SoPrimitiveVertex* v) {
    SbVec3f world;
    action->getModelMatrix().multVecMatrix(v->getPoint(), world);
    return {world[0], world[1], world[2]};
}

void coinTriangle(void* data, SoCallbackAction* action, const SoPrimitiveVertex* a,
                  const SoPrimitiveVertex* b, const SoPrimitiveVertex* c) {
    auto& shapes = *static_cast<CoinShapes*>(data);
    shapes.triangles.push_back({coinWorldPoint(action, a), coinWorldPoint(action, b), coinWorldPoint(action, c)});
    SbColor ambient, diffuse, specular, emission;
    float shininess = 0.0f, transparency = 0.0f;
    // The first corner's material index stands for the whole triangle, which is enough while
    // materials are bound per face and the three corners share one index.
    action->getMaterial(ambient, diffuse, specular, emission, shininess, transparency, a->getMaterialIndex());
    // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 gives 127.5 + 0.5 = 128,
    // and 1.0 gives 255.
    const auto byte = [](float f) { return static_cast<std::uint32_t>(f * 255.0f + 0.5f); };
    // Red goes in the lowest byte, as in the document's colours: (1, 0, 0) becomes 0x0000FF and
    // (0, 0, 1) becomes 0xFF0000.
    shapes.triangleDiffuse.push_back(byte(diffuse[0]) | byte(diffuse[1]) << 8 | byte(diffuse[2]) << 16);
}

void coinSegment(void* data, SoCallbackAction*, const SoPrimitiveVertex*, const SoPrimitiveVertex*) {
    ++static_cast<CoinShapes*>(data)->segments;
}

void coinPoint(void* data, SoCallbackAction*, const SoPrimitiveVertex*) {
    ++static_cast<CoinShapes*>(data)->points;
}

CoinShapes coinRead(const std::string& bytes) {
    SoDB::init();
    CoinShapes shapes;
    SoInput input;
    // Coin reads straight from this memory, so bytes has to stay valid until readAll is done.
    input.setBuffer(bytes.data(), bytes.size());
    SoSeparator* root = SoDB::readAll(&input);
    if (root == nullptr)
        return shapes;
    // The root arrives with a reference count of zero, and apply's own ref and unref would delete
    // it without this one.
    root->ref();
    SoCallbackAction action;
    action.addTriangleCallback(SoShape::getClassTypeId(), coinTriangle, &shapes);
    action.addLineSegmentCallback(SoShape::getClassTypeId(), coinSegment, &shapes);
    action.addPointCallback(SoShape::getClassTypeId(), coinPoint, &shapes);
    action.apply(root);
    root->unref();
    shapes.read = true;
    return shapes;
}

// The document's side of a case: what Coin should find, in document
// coordinates.
struct VrmlCoinExpected {
    int triangles = 0;
    int segments = 0;
    int points = 0;
    // In document coordinates, before the turn to Y-up; the test does the turning when it
    // compares.
    std::vector<Qx3DPoint> vertices;     // every triangle corner is one of these
    std::vector<std::uint32_t> diffuse; // per triangle, when not empty
};

class VrmlCoinWriteTest : public DocumentFixture {
protected:
    QxMaterial* materialOf(std::uint32_t diffuse) {
        // The last letter comes from the list's size: "ma" for an empty list, then "mb", "mc".
        // Names stay distinct because the list grows and the test doesn't clear it between cases.
        auto* m = new QxMaterial(u"m" + std::u16string(1, static_cast<char16_t>(u'a' + document->getMaterialList().size())));
        m->setDiffuse(diffuse);
        document->getMaterialList().push_back(m);
        return m;
    }

    std::string exportScene() {
        const std::string path = root.file("scene.wrl");
        {
            // The same path serves every case, so O_TRUNC is needed: a shorter scene would
            // otherwise keep the tail of a longer one before it. The inner block ends the output's
            // life before the file is read.
            QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644));
            QxExportOutput out(fd.get());
            writeVrmlFile(*document, out, path);
            EXPECT_TRUE(out.flush());
        }
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    VrmlCoinExpected addMeshWithOwnMaterials() {
        std::vector<Qx3DPoint> points{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}};
        // The vectors hold the first, second and third corners, so the triangles read downwards:
        // (0,1,2), (0,2,3) and (0,1,4).
        std::vector<std::int32_t> c0{0, 0, 0}, c1{1, 2, 1}, c2{2, 3, 4};
        auto shape = std::make_unique<QxTriangleMeshShape>();
        std::vector<bool> accepted;
        EXPECT_TRUE(shape->build(accepted, points, c0, c1, c2));
        auto* figure = new QxTriangleMeshFigure();
        QxMaterial* base = materialOf(0x00FF00);
        figure->setMaterial(base);
        figure->setShape(shape.release());
        // Triangles 0 and 2 get their own materials; triangle 1 is left out on purpose of the
        // expected list below, where it shows the base colour. The result is red, green, blue in
        // triangle order.
        figure->setPartialMaterial(0, materialOf(0x0000FF));
        figure->setPartialMaterial(2, materialOf(0xFF0000));
        document->getFigureList().push_back(figure);
        return {3, 0, 0, points, {0x0000FF, 0x00FF00, 0xFF0000}};
    }

    VrmlCoinExpected addSDivSurface() {
        const std::vector<Qx3DPoint> cube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                          {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
        // Each side of the cube runs counterclockwise seen from outside. The bottom, for one, goes
        // 0, 3, 2, 1 and so faces down.
        const std::vector<std::vector<std::int32_t>> faces{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                           {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
        auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
        std::vector<std::int32_t> counts(faces.size(), 4);
        std::vector<QxSDivFaceTexCoords> textures(faces.size());
        std::vector<QxSDivFaceMaterial> materials(faces.size());
        EXPECT_TRUE(mesh->build(cube, faces, counts, std::move(textures), materials));
        mesh->rebuildArrays();
        auto* figure = new QxSDivSurfaceFigure();
        figure->level = 1;
        figure->setShape(mesh.release());
        // Needs a material already in the list, since front() of an empty list is undefined;
        // addMeshWithOwnMaterials supplies it.
        figure->setMaterial(document->getMaterialList().front());
        document->getFigureList().push_back(figure);
        // What the writer writes: the lattice refined once per level.
        std::unique_ptr<QxSDivSurfaceFigure> refined = cloneDetached(*figure);
        VrmlCoinExpected expected;
        // The corners to match are those of the refined copy, not the eight corners of the cube.
        refined->controlMesh()->getVertexPositions(expected.vertices);
        std::vector<std::vector<std::int32_t>> lists;
        std::vector<std::int32_t> corners;
        std::vector<QxSDivFaceTexCoords> t;
        std::vector<QxSDivFaceMaterial> m;
        refined->controlMesh()->copyTopologyAndData(lists, corners, t, m);
        // A face of c corners splits into c - 2 triangles: a quad gives 2, a pentagon 3.
        for (const std::int32_t c : corners)
            expected.triangles += c - 2;
        return expected;
    }

    VrmlCoinExpected addNurbsSurface() {
        auto* figure = new QxNurbsSurfaceFigure();
        // Two control points per direction with knots 0 0 1 1 and weights of 1 make a bilinear
        // patch. It is twisted, not flat: the fourth corner has z = 1, where a plane through the
        // other three would have 0.5.
        figure->setShape(new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2,
                                            {{0, 0, 0, 1}, {2, 0, 0.5, 1}, {0, 3, 0, 1}, {2, 3, 1, 1}}, 1, 1,
                                            false, false));
        figure->drawPrecision = 4;
        figure->setMaterial(document->getMaterialList().front());
        document->getFigureList().push_back(figure);
        VrmlCoinExpected expected;
        // A draw precision of 4 gives 4 by 4 cells of two triangles each, 32 in all.
        expected.triangles = 2 * 4 * 4;
        for (int j = 0; j <= 4; ++j)
            for (int i = 0; i <= 4; ++i) {
                Qx3DPoint p;
                // The 25 grid points come from the surface itself at steps of a quarter, so the
                // written vertices are checked against the geometry and not against the writer's
                // own mesh.
                EXPECT_TRUE(figure->getSurface()->getPosition3D(i / 4.0, j / 4.0, p));
                expected.vertices.push_back(p);
            }
        return expected;
    }

    VrmlCoinExpected addLines() {
        auto* list = new QxPointListShape();
        EXPECT_TRUE(list->setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}}));
        auto* polyline = new QxPolylineFigure();
        polyline->setShape(list);
        polyline->setMaterial(document->getMaterialList().front());
        document->getFigureList().push_back(polyline);
        // Four points of an open line make three segments. Segments are checked by number, so no
        // vertices are listed.
        return {0, 3, 0, {}, {}};
    }

    VrmlCoinExpected addPart() {
        // A part with nothing in it should give a file that Coin can read and that holds no
        // triangles, segments or points.
        document->getFigureList().push_back(new QxPartFigure());
        return {};
    }
};

TEST_F(VrmlCoinWriteTest, CoinReadsEveryFigureKindAsTheDocumentHoldsIt) {
    struct Case {
        const char* kind;
        std::function<VrmlCoinExpected()> add;
    };
    // The order matters: the first case creates the materials that the surface and line cases take
    // from the front of the list.
    const std::vector<Case> cases{
        {"mesh with own materials", [this] { return addMeshWithOwnMaterials(); }},
        {"subdivision surface", [this] { return addSDivSurface(); }},
        {"NURBS surface", [this] { return addNurbsSurface(); }},
        {"lines", [this] { return addLines(); }},
        {"part", [this] { return addPart(); }},
    };
    for (const Case& c : cases) {
        // The list holds plain pointers, and clearing it would not free the figures. Materials are
        // kept for the next case.
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        document->getFigureList().clear();
        document->exchangeOptions.wrl.outputTopZtoY = true;
        const VrmlCoinExpected expected = c.add();
        const CoinShapes coin = coinRead(exportScene());
        ASSERT_TRUE(coin.read) << c.kind;
        EXPECT_EQ(static_cast<int>(coin.triangles.size()), expected.triangles) << c.kind;
        EXPECT_EQ(coin.segments, expected.segments) << c.kind;
        EXPECT_EQ(coin.points, expected.points) << c.kind;
        // Every corner Coin finds is a document vertex turned to Y-up.
        for (const auto& triangle : coin.triangles)
            for (const Qx3DPoint& corner : triangle) {
                // Document point (x, y, z) arrives as (y, z, x): (0, 0, 1) becomes (0, 1, 0), so
                // up stays up, and (1, 0, 0) becomes (0, 0, 1). The tolerance allows for Coin's
                // single precision.
                const bool known = std::any_of(expected.vertices.begin(), expected.vertices.end(), [&](const Qx3DPoint& p) {
                    return std::fabs(p.y - corner.x) < 1e-5 && std::fabs(p.z - corner.y) < 1e-5 &&
                           std::fabs(p.x - corner.z) < 1e-5;
                });
                EXPECT_TRUE(known) << c.kind << ": " << corner.x << " " << corner.y << " " << corner.z;
            }
        if (!expected.diffuse.empty()) {
            // Compares the whole list, so the order of the triangles must survive the export as
            // well as their colours.
            EXPECT_EQ(coin.triangleDiffuse, expected.diffuse) << c.kind;
        }
    }
}

// Light nodes of one kind found in the file, and how many are switched on.
template <typename Light> std::pair<int, int> coinLights(const std::string& bytes) {
    SoDB::init();
    SoInput input;
    input.setBuffer(bytes.data(), bytes.size());
    SoSeparator* root = SoDB::readAll(&input);
    if (root == nullptr)
        return {-1, -1};
    root->ref();
    SoSearchAction search;
    search.setType(Light::getClassTypeId());
    // The search stops at the first match by default; ALL is needed to count.
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    int on = 0;
    const SoPathList& paths = search.getPaths();
    // A path runs from the root to the node found, so its tail is the light itself.
    for (int i = 0; i < paths.getLength(); ++i)
        on += static_cast<Light*>(paths[i]->getTail())->on.getValue() ? 1 : 0;
    const std::pair<int, int> result{paths.getLength(), on};
    root->unref();
    return result;
}

int coinNodeCount(const std::string& bytes, SoType type) {
    SoDB::init();
    SoInput input;
    input.setBuffer(bytes.data(), bytes.size());
    SoSeparator* root = SoDB::readAll(&input);
    if (root == nullptr)
        return -1;
    root->ref();
    SoSearchAction search;
    search.setType(type);
    search.setInterest(SoSearchAction::ALL);
    search.apply(root);
    // Taken before the unref below, which frees the scene.
    const int count = search.getPaths().getLength();
    root->unref();
    return count;
}

// An eye position is written as a Viewpoint, which VRML 1.0 does not define:
// the node declares its fields, so Coin passes it and reads the rest.
TEST_F(VrmlCoinWriteTest, CoinReadsLightsAndThePerFaceBinding) {
    document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"正面"));
    document->getFigureList().push_back(new QxLightFigure(Qx3DPoint(1, 2, 3), 0xFFFFFF, 1.0, kLightPoint));
    auto* spot = new QxLightFigure(Qx3DPoint(0, 0, 5), 0x00FFFF, 0.5, kLightSpot);
    spot->getLight().spotAttenuationStartRatio = 0.5;
    // A hidden light should still be written, but switched off: one spot light found, none of them
    // on.
    spot->setVisible(false);
    document->getFigureList().push_back(spot);
    document->getFigureList().push_back(new QxLightFigure(Qx3DPoint(0, 0, 0), 0xFFFFFF, 1.0, kLightParallel));
    addMeshWithOwnMaterials();
    const std::string bytes = exportScene();
    // Makes sure that the Viewpoint is in the file; otherwise the checks below would not show that
    // Coin gets past it.
    ASSERT_NE(bytes.find("Viewpoint {"), std::string::npos);
    EXPECT_EQ(coinLights<SoPointLight>(bytes), std::make_pair(1, 1));
    EXPECT_EQ(coinLights<SoSpotLight>(bytes), std::make_pair(1, 0));
    EXPECT_EQ(coinLights<SoDirectionalLight>(bytes), std::make_pair(1, 1));
    // The scene has one mesh with materials of its own, so one binding is expected.
    EXPECT_EQ(coinNodeCount(bytes, SoMaterialBinding::getClassTypeId()), 1);
    EXPECT_EQ(coinRead(bytes).triangles.size(), 3u);
}

} // namespace
