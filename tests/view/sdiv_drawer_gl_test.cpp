// The subdivision-surface drawer against GL: what each drawType shows, the
// selection and line colours, the face wireframe, which pass draws a
// translucent face, the control faces drawn as polygons at level 0, part
// selections, the mirror arrow, per-call texture binding and the bare picking
// geometry.
#include "figures/materials/QxMaterial.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxTransforms.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceDrawer.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

const std::uint32_t sdivDrawerGlMaterialColour = 0x3080E0;
const std::uint32_t faceColour = 0x20C040;
const std::uint32_t partColour = 0x00FFFF;

using SdivSegment = glFeedback::Segment;
// Lines and polygons GL produced, in window coordinates.
using SdivFeedback = glFeedback::LinesAndPolygons;

// An engine that shows part selections in its own colour.
class PartDisplayEngine : public QxRecordingGLEngine {
public:
    bool isPartDisplay() const override { return partDisplay; }
    std::uint32_t getPartSelectionColor() const override { return partColour; }
    bool partDisplay = false;
};

// Looking down -z at [-1, 1]^2, one white light from the viewer.
void sdivDrawerGlSetUpView() {
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    clearedOrthographicView(-1, 1, -1, 1, -2, 2);
}

void clearView() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A flat 2 x 2 grid of quads over [-0.8, 0.8]^2 at z = 0, facing +z. Face 0
// is the lower left quad; `ownMaterials` gives faces their partial material.
std::unique_ptr<QxSDivSurfaceMesh> flatGrid(const std::vector<QxSDivFaceMaterial>& ownMaterials) {
    std::vector<Qx3DPoint> positions;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            positions.emplace_back(-0.8 + 0.8 * i, -0.8 + 0.8 * j, 0.0);
    std::vector<std::vector<std::int32_t>> faces;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int v = 3 * j + i;
            faces.push_back({v, v + 1, v + 4, v + 3});
        }
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    EXPECT_TRUE(mesh->build(positions, faces, {4, 4, 4, 4}, {}, ownMaterials));
    return mesh;
}

// One regular pentagon of radius 0.8 about the origin, facing +z.
std::unique_ptr<QxSDivSurfaceMesh> pentagon() {
    std::vector<Qx3DPoint> positions;
    for (int k = 0; k < 5; ++k) {
        const double t = 2.0 * M_PI * k / 5.0 + M_PI / 2.0;
        positions.emplace_back(0.8 * std::cos(t), 0.8 * std::sin(t), 0.0);
    }
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    EXPECT_TRUE(mesh->build(positions, {{0, 1, 2, 3, 4}}, {5}, {}, {}));
    return mesh;
}

struct SdivDrawerGlSurfaceRig {
    explicit SdivDrawerGlSurfaceRig(int drawType, int level = 2,
                        std::unique_ptr<QxSDivSurfaceMesh> mesh = flatGrid({})) {
        material.setDiffuse(sdivDrawerGlMaterialColour);
        material.setAmbient(sdivDrawerGlMaterialColour);
        figure.setMaterial(&material);
        figure.drawType = drawType;
        figure.level = level;
        figure.setShape(mesh.release());
        figure.updateSubdivision();
    }
    QxSDivSurfaceDrawer& drawer() { return *static_cast<QxSDivSurfaceDrawer*>(figure.getDrawer()); }
    // Every part of one pass, as the engine draws them.
    void drawParts(bool secondPass, bool wireframe = false, bool selected = false) {
        for (int p = 0; p < drawer().getPartCount(); ++p) {
            int load = 1;
            drawer().drawPart(load, p, wireframe, selected, secondPass, engine);
        }
    }
    SdivFeedback pass(bool secondPass, bool wireframe = false, bool selected = false) {
        return SdivFeedback::of([&] { drawParts(secondPass, wireframe, selected); });
    }
    int controlFaces() const { return static_cast<int>(figure.controlMesh()->faces.size()); }

    QxMaterial material{u"surface"};
    QxSDivSurfaceFigure figure;
    PartDisplayEngine engine;
};

int sdivDrawerGlCountColour(const QImage& image, std::uint32_t rgb) {
    return countPixels(image, [rgb](double, double, QRgb p) { return hasColour(p, rgb, 1); });
}

int sdivDrawerGlCountLit(const QImage& image) {
    return countPixels(image,
                       [](double, double, QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 30; });
}

// Lit pixels whose colour is none of the given line colours.
int countShaded(const QImage& image, const std::vector<std::uint32_t>& lineColours) {
    return countPixels(image, [&](double, double, QRgb p) {
        if (qRed(p) + qGreen(p) + qBlue(p) <= 30)
            return false;
        for (std::uint32_t c : lineColours)
            if (hasColour(p, c, 1))
                return false;
        return true;
    });
}

TEST(SDivSurfaceDrawer, ControlPolygonOnlyInTheMaterialColour) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    SdivDrawerGlSurfaceRig rig(2);
    ASSERT_NE(rig.figure.subdivisionCache, nullptr);
    ASSERT_GT(rig.figure.subdivisionCache->faceCount(), rig.controlFaces());
    EXPECT_EQ(rig.drawer().getPartCount(), rig.controlFaces());

    const SdivFeedback first = rig.pass(false);
    EXPECT_EQ(first.polygons, 0);
    // One closed loop of four sides per control face, all in the material colour.
    EXPECT_EQ(first.segments.size(), 16u);
    EXPECT_EQ(first.segmentsOf(sdivDrawerGlMaterialColour), 16);
    EXPECT_TRUE(rig.pass(true).empty());

    rig.drawParts(false);
    const QImage image = gl.readPixels();
    EXPECT_GT(sdivDrawerGlCountColour(image, sdivDrawerGlMaterialColour), 100);
    EXPECT_EQ(sdivDrawerGlCountLit(image), sdivDrawerGlCountColour(image, sdivDrawerGlMaterialColour));

    // Picking: part p is control face p's loop alone.
    for (int p = 0; p < rig.controlFaces(); ++p) {
        const SdivFeedback picked =
            SdivFeedback::of([&] { rig.drawer().drawTwoPass(p, false, rig.engine); });
        EXPECT_EQ(picked.polygons, 0) << p;
        EXPECT_EQ(picked.segments.size(), 4u) << p;
    }
}

TEST(SDivSurfaceDrawer, SelectedSurfaceShowsThePolygonInTheSelectionColour) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    SdivDrawerGlSurfaceRig rig(5);
    const std::uint32_t selection = rig.engine.getSelectionColor();

    // Unselected, drawType 5 is the surface alone.
    const SdivFeedback plain = rig.pass(false);
    EXPECT_GT(plain.polygons, 0);
    EXPECT_TRUE(plain.segments.empty());

    const SdivFeedback selected = rig.pass(false, false, true);
    EXPECT_EQ(selected.polygons, plain.polygons);
    EXPECT_EQ(selected.segments.size(), 16u);
    EXPECT_EQ(selected.segmentsOf(selection), 16);

    rig.drawParts(false, false, true);
    const QImage image = gl.readPixels();
    EXPECT_GT(sdivDrawerGlCountColour(image, selection), 100);
    EXPECT_GT(countShaded(image, {selection}), 100 * 100 / 3);

    // The one-call draw agrees with the part-by-part draw.
    const SdivFeedback all =
        SdivFeedback::of([&] { rig.drawer().draw(false, true, false, rig.engine); });
    EXPECT_EQ(all.polygons, selected.polygons);
    EXPECT_EQ(all.segmentsOf(selection), 16);
}

TEST(SDivSurfaceDrawer, FaceWireframeDrawsOutlinesAndPolygonWithoutShading) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    SdivDrawerGlSurfaceRig rig(0, 2);
    const std::uint32_t frame = rig.engine.getFigureFrameColor();
    const QxSDivSurfaceCache& cache = *rig.figure.subdivisionCache;
    ASSERT_EQ(cache.pointsPerSide(), 3);
    ASSERT_EQ(cache.faceCount(), 16);

    const SdivFeedback f = rig.pass(false, true);
    EXPECT_EQ(f.polygons, 0);
    // Each of the 16 cache faces: two sides of a 3 x 3 grid, 4 segments.
    EXPECT_EQ(f.segmentsOf(sdivDrawerGlMaterialColour), 16 * 4);
    // The control polygon in the line colour, since outlines are drawn.
    EXPECT_EQ(f.segmentsOf(frame), 16);
    EXPECT_EQ(f.segments.size(), 16u * 4u + 16u);

    rig.drawParts(false, true);
    const QImage image = gl.readPixels();
    EXPECT_GT(sdivDrawerGlCountColour(image, sdivDrawerGlMaterialColour), 0);
    EXPECT_GT(sdivDrawerGlCountColour(image, frame), 0);
    EXPECT_EQ(countShaded(image, {sdivDrawerGlMaterialColour, frame}), 0);

    // Without the wireframe display the same figure is shaded.
    clearView();
    rig.drawParts(false, false);
    EXPECT_GT(countShaded(gl.readPixels(), {sdivDrawerGlMaterialColour, frame}), 100 * 100 / 3);
}

TEST(SDivSurfaceDrawer, TranslucentFaceOnlyInTheSecondPass) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    QxMaterial glass(u"glass");
    glass.setDiffuse(faceColour);
    glass.setAmbient(faceColour);
    glass.setOpacity(0.5f);
    SdivDrawerGlSurfaceRig rig(5, 2, flatGrid({{&glass, nullptr}, {}, {}, {}}));

    // Face 0 covers the lower left quarter of the view.
    const auto inFace0 = [](double x, double y) { return x < -5 && y < -5; };
    const auto outsideFace0 = [](double x, double y) { return x > 5 || y > 5; };
    const auto lit = [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) > 30; };

    const SdivFeedback first = rig.pass(false);
    const SdivFeedback second = rig.pass(true);
    EXPECT_GT(second.polygons, 0);
    EXPECT_EQ(first.polygons, 3 * second.polygons);
    EXPECT_FLOAT_EQ(rig.engine.opacity, 0.5f);

    rig.drawParts(false);
    EXPECT_FLOAT_EQ(rig.engine.opacity, 1.0f);
    QImage image = gl.readPixels();
    EXPECT_EQ(
        countPixels(image, [&](double x, double y, QRgb p) { return inFace0(x, y) && lit(p); }), 0);
    EXPECT_GT(countPixels(image,
                          [&](double x, double y, QRgb p) { return outsideFace0(x, y) && lit(p); }),
              1000);

    clearView();
    rig.drawParts(true);
    image = gl.readPixels();
    EXPECT_GT(
        countPixels(image, [&](double x, double y, QRgb p) { return inFace0(x, y) && lit(p); }),
        500);
    EXPECT_EQ(countPixels(image,
                          [&](double x, double y, QRgb p) { return outsideFace0(x, y) && lit(p); }),
              0);

    // The one-call draw splits the passes the same way.
    EXPECT_EQ(SdivFeedback::of([&] { rig.drawer().draw(false, false, true, rig.engine); }).polygons,
              second.polygons);
}

TEST(SDivSurfaceDrawer, LevelZeroWithoutMirrorDrawsTheControlFaces) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    SdivDrawerGlSurfaceRig rig(5, 0, pentagon());
    // The cache still splits the pentagon into five quads...
    ASSERT_EQ(rig.figure.subdivisionCache->faceCount(), 5);
    const SdivFeedback level0 = rig.pass(false);
    // ...but the face is drawn as the one pentagon (GL may fan it into three
    // triangles), not as five quads of two triangles each.
    EXPECT_GE(level0.polygons, 1);
    EXPECT_LE(level0.polygons, 3);
    rig.drawParts(false);
    EXPECT_GT(sdivDrawerGlCountLit(gl.readPixels()), 100 * 100 / 4);

    // With the mirror on, level 0 draws the split quads of the cache.
    rig.figure.mirror = true;
    rig.figure.mirrorPoint = Qx3DPoint(2.0, 0.0, 0.0);
    rig.figure.mirrorTarget = Qx3DPoint(3.0, 0.0, 0.0);
    ASSERT_TRUE(rig.figure.updateSubdivision());
    EXPECT_GE(rig.pass(false).polygons, 2 * 5);
}

TEST(SDivSurfaceDrawer, SelectedPartsAndFaceNormals) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    SdivDrawerGlSurfaceRig rig(5);
    ASSERT_TRUE(rig.figure.selectFace(2, true));

    // Without the engine's part display the selection is not shown.
    EXPECT_EQ(rig.pass(false).segmentsOf(partColour), 0);
    rig.engine.partDisplay = true;
    const SdivFeedback parts = rig.pass(false);
    EXPECT_EQ(parts.segmentsOf(partColour), 4);
    // The loop is pulled inwards: every end lies inside face 2 (upper left).
    for (const SdivSegment& s : parts.segments)
        for (const auto& p : {s.a, s.b}) {
            EXPECT_GT(p[0], 10.5f);
            EXPECT_LT(p[0], 49.5f);
            EXPECT_GT(p[1], 50.5f);
            EXPECT_LT(p[1], 89.5f);
        }

    // The face-normal display: the control polygon and one normal per face,
    // seen from aside so that the normals do not point at the viewer.
    rig.engine.partDisplay = false;
    rig.engine.drawFigureDirection = true;
    glMatrixMode(GL_MODELVIEW);
    glRotated(45.0, 1.0, 0.0, 0.0);
    const SdivFeedback normals = rig.pass(false);
    EXPECT_EQ(normals.segmentsOf(rig.engine.getFigureFrameColor()), 16);
    EXPECT_EQ(normals.segmentsOf(sdivDrawerGlMaterialColour), 4);
}

TEST(SDivSurfaceDrawer, MirrorArrowWithTheFirstPart) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    SdivDrawerGlSurfaceRig rig(2);
    rig.figure.mirror = true;
    rig.figure.mirrorPoint = Qx3DPoint(0.9, 0.0, 0.0);
    rig.figure.mirrorTarget = Qx3DPoint(0.9, 0.5, 0.0);
    ASSERT_TRUE(rig.figure.updateSubdivision());
    int load = 1;
    const SdivFeedback part0 =
        SdivFeedback::of([&] { rig.drawer().drawPart(load, 0, false, false, false, rig.engine); });
    const SdivFeedback part1 =
        SdivFeedback::of([&] { rig.drawer().drawPart(load, 1, false, false, false, rig.engine); });
    // The face loop, then the shaft and four strokes at each end.
    EXPECT_EQ(part1.segments.size(), 4u);
    EXPECT_EQ(part0.segments.size(), 4u + 1u + 8u);
    EXPECT_EQ(part0.segmentsOf(sdivDrawerGlMaterialColour), static_cast<int>(part0.segments.size()));
    bool shaft = false;
    for (const SdivSegment& s : part0.segments)
        shaft |= std::fabs(s.a[0] - 95.0f) < 1.0f && std::fabs(s.b[0] - 95.0f) < 1.0f &&
                 std::fabs(std::fabs(s.a[1] - s.b[1]) - 50.0f) < 1.0f;
    EXPECT_TRUE(shaft);
}

TEST(SDivSurfaceDrawer, TexturedFacesBindPerCall) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    QxTexture texture;
    std::uint64_t word = 0;
    {
        QxTexture* pointer = &texture;
        std::memcpy(&word, &pointer, sizeof(pointer));
    }
    auto mesh = flatGrid({});
    mesh->rebuildArrays();
    for (std::int32_t i = 0; i < 4; ++i) {
        QxSDivFaceTexCoords sets(new std::unique_ptr<QxTexCoords>[7]);
        sets[0] = std::make_unique<QxTexCoords>(4);
        sets[0]->identifier = word;
        ASSERT_TRUE(mesh->setFaceTexCoordSets(i, std::move(sets)));
    }
    SdivDrawerGlSurfaceRig rig(5, 1, std::move(mesh));
    rig.figure.getDrawerForMode(0, 1);
    ASSERT_TRUE(rig.drawer().isTextured());

    // One texture for every face: bound once per drawing call, and textures
    // are left off afterwards.
    rig.drawer().draw(false, false, false, rig.engine);
    EXPECT_EQ(rig.engine.count("bindTexture"), 1);
    EXPECT_EQ(rig.engine.boundTexture, &texture);
    rig.drawParts(false);
    EXPECT_EQ(rig.engine.count("bindTexture"), 1 + rig.drawer().getPartCount());
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));

    // Untextured drawing never binds.
    rig.figure.getDrawerForMode(0, 0);
    const int before = rig.engine.count("bindTexture");
    rig.drawer().draw(false, false, false, rig.engine);
    EXPECT_EQ(rig.engine.count("bindTexture"), before);
}

TEST(SDivSurfaceDrawer, EmptyCacheStillDrawsTheControlPolygon) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    sdivDrawerGlSetUpView();
    SdivDrawerGlSurfaceRig rig(0);
    // What a cache too large to build leaves behind.
    rig.figure.subdivisionCache->clear();
    rig.figure.subdivisionCache->rebuildFaceArray();
    ASSERT_EQ(rig.figure.subdivisionCache->faceCount(), 0);
    EXPECT_EQ(rig.drawer().getPartCount(), rig.controlFaces());
    const SdivFeedback f = rig.pass(false);
    EXPECT_EQ(f.polygons, 0);
    EXPECT_EQ(f.segmentsOf(rig.engine.getFigureFrameColor()), 16);
}

TEST(SDivSurfaceDrawer, BoundingBoxesComeFromTheFigure) {
    SdivDrawerGlSurfaceRig rig(0);
    double box[6];
    rig.drawer().getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    const double expected[6] = {0.8, 0.8, 0.0, -0.8, -0.8, 0.0};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], expected[k], 1e-12) << k;

    // Mirrored across x = 1 the box reaches x = 2.8.
    rig.figure.mirror = true;
    rig.figure.mirrorPoint = Qx3DPoint(1.0, 0.0, 0.0);
    rig.figure.mirrorTarget = Qx3DPoint(2.0, 0.0, 0.0);
    const Qx3DTMatrix shift = translationMatrix(Qx3DPoint(0.0, 0.0, 1.0));
    rig.drawer().getTransformedBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5], shift);
    const double moved[6] = {2.8, 0.8, 1.0, -0.8, -0.8, 1.0};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(box[k], moved[k], 1e-12) << k;
}

} // namespace
