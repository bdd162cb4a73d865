// The height-map drawer against what GL makes of it: feedback for its lines
// and faces per pass, and lit pixels for its normals.
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldDrawer.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

using HeightMapSegment = glFeedback::Segment;
// Lines and polygons of a drawing in window coordinates; the orthographic box
// of +-10 on the viewport maps world x, y to window (x + 10) w / 20.
using HeightMapFeedback = glFeedback::LinesAndPolygons;

// The packed colour holds red in its low byte. Dividing by 256 where GL may scale by 255 moves a
// channel by at most 0.004, well inside the 0.01 allowed: 0x80 gives 0.5 against 0.502.
bool heightMapSameColour(const std::array<float, 3>& a, std::uint32_t c) {
    const float b[3] = {float(c & 0xFF) / 256.0f, float((c >> 8) & 0xFF) / 256.0f,
                        float((c >> 16) & 0xFF) / 256.0f};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(a[std::size_t(k)] - b[k]) > 0.01f)
            return false;
    }
    return true;
}

// A map of rows x columns over x, y from -8 (cell size 16 / (n - 1)) with heights h(r, c).
struct MapFixture {
    // Needs at least two rows and two columns, because the cell size divides by one less than each
    // count. A 4 x 11 map gets cells of 1.6 by 5.33 and still spans -8 to 8 both ways.
    MapFixture(std::uint32_t rows, std::uint32_t columns,
               const std::function<float(std::uint32_t, std::uint32_t)>& h) {
        auto* grid = new QxHeightField;
        QxHeightRows data(rows, std::vector<float>(columns));
        for (std::uint32_t r = 0; r < rows; ++r)
            for (std::uint32_t c = 0; c < columns; ++c)
                data[r][c] = h(r, c);
        grid->setData(std::move(data));
        grid->setSize(16.0f / float(columns - 1), 16.0f / float(rows - 1));
        grid->origin = Qx3DPoint(-8.0, -8.0, 0.0);
        // The origin is written straight into its field, so the transform is brought up to date
        // afterwards. The slope test repeats this pair of steps when it moves the map.
        grid->updateTransform();
        figure.setShape(grid);
        material.setDiffuse(0x808080);
        figure.setMaterial(&material);
    }
    // The cast is unchecked: it relies on the figure handing out a height-field drawer for the
    // shape set in the constructor.
    QxHeightFieldDrawer& drawer() { return *static_cast<QxHeightFieldDrawer*>(figure.getDrawer()); }

    // Every part of one pass, as the engine draws it.
    void drawPass(bool wireframe, bool selected, bool secondPass) {
        for (int p = 0; p < drawer().getPartCount(); ++p) {
            // drawPart writes to load through a reference, so each part starts again from 1.
            int load = 1;
            drawer().drawPart(load, p, wireframe, selected, secondPass, engine);
        }
    }

    // Declared before the figure, which keeps a pointer to it, and therefore destroyed after it.
    QxMaterial material{u"m"};
    QxHeightFieldFigure figure;
    QxRecordingGLEngine engine;
};

TEST(HeightMapDrawTest, OutlineOnlyMapIsOnePartOfBoxEdges) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    squareView();
    MapFixture fx(3, 4, [](auto r, auto c) { return float(r + c); });
    fx.figure.drawType = 1;
    // Three rows would make two surface strips and so two parts; with drawType 1 a single part
    // remains, for the box alone.
    ASSERT_EQ(fx.drawer().getPartCount(), 1);
    for (const bool selected : {false, true}) {
        const HeightMapFeedback first =
            HeightMapFeedback::of([&] { fx.drawPass(false, selected, false); });
        EXPECT_EQ(first.segments.size(), 12u);
        EXPECT_EQ(first.polygons, 0);
        for (const HeightMapSegment& s : first.segments)
            EXPECT_TRUE(
                heightMapSameColour(s.colour, selected ? fx.engine.selectionColor : 0x808080))
                << s.colour[0] << " " << s.colour[1] << " " << s.colour[2] << " " << selected;
        // The box belongs to the first pass only. If the second pass drew it too, a full frame
        // would hold 24 lines.
        const HeightMapFeedback second =
            HeightMapFeedback::of([&] { fx.drawPass(false, selected, true); });
        EXPECT_TRUE(second.segments.empty());
        EXPECT_EQ(second.polygons, 0);
    }
    // Starting from 1 makes the 0 below prove that drawPart wrote the value: 4 columns / 5 rounds
    // down to 0.
    int load = 1;
    fx.drawer().drawPart(load, 0, false, false, false, fx.engine);
    EXPECT_EQ(load, 0); // columns / 5
}

TEST(HeightMapDrawTest, SurfacePassFollowsTheOpacity) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    squareView();
    MapFixture fx(4, 11, [](auto r, auto c) { return float(r * c) * 0.1f; });
    // One part for each strip between neighbouring rows, so 4 rows give 3.
    ASSERT_EQ(fx.drawer().getPartCount(), 3);
    struct Case {
        float opacity;
        bool smooth, secondPass;
        bool faces;
    } cases[] = {
        {1.0f, false, false, true},  {1.0f, false, true, false}, {1.0f, true, false, true},
        {0.5f, false, false, false}, {0.5f, false, true, true},  {0.5f, true, true, true},
    };
    // The figure and material are shared by the cases, so each case sets both opacity and
    // smoothness. The last one leaves the map at opacity 0.5, which the load and wireframe checks
    // after the loop build on.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.opacity << " " << k.smooth << " " << k.secondPass);
        fx.material.setOpacity(k.opacity);
        fx.figure.smooth = k.smooth;
        const HeightMapFeedback f =
            HeightMapFeedback::of([&] { fx.drawPass(false, false, k.secondPass); });
        // 3 strips of 10 cells; a quad may come back as one or two polygons.
        if (k.faces) {
            EXPECT_GE(f.polygons, 30);
            EXPECT_LE(f.polygons, 60);
        } else {
            EXPECT_EQ(f.polygons, 0);
        }
        EXPECT_TRUE(f.segments.empty());
    }
    // The map is still translucent here, so the second pass is the one that draws its faces and
    // reports a load.
    int load = 1;
    fx.drawer().drawPart(load, 0, false, false, true, fx.engine);
    EXPECT_EQ(load, 2); // 11 / 5

    // Wireframe: the lines of a translucent map come in whichever pass is drawn.
    for (const bool secondPass : {false, true}) {
        const HeightMapFeedback wire =
            HeightMapFeedback::of([&] { fx.drawPass(true, false, secondPass); });
        EXPECT_EQ(wire.polygons, 0);
        // Per strip: two rows of 10 segments and 11 rungs.
        EXPECT_EQ(wire.segments.size(), 3u * (2u * 10u + 11u));
    }
}

TEST(HeightMapDrawTest, SelectedMapAddsItsBoxOnPartZeroAndPicksWithoutState) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    squareView();
    MapFixture fx(3, 3, [](auto, auto) { return 0.0f; });
    const HeightMapFeedback f = HeightMapFeedback::of([&] { fx.drawPass(false, true, false); });
    // Two parts are drawn but the box comes once, with all 12 edges even though the flat map gives
    // it no height. The faces are 2 strips of 2 cells, hence at least 4 polygons.
    EXPECT_EQ(f.segments.size(), 12u);
    EXPECT_GE(f.polygons, 4);

    const HeightMapFeedback highlight = HeightMapFeedback::of([&] {
        fx.drawer().drawHighlight(0, false, fx.engine);
        fx.drawer().drawHighlight(1, false, fx.engine);
    });
    EXPECT_EQ(highlight.segments.size(), 12u);
    EXPECT_EQ(highlight.polygons, 0);

    // The counters run on from the earlier drawing, so their sum is taken just before picking. An
    // equal sum afterwards means that picking set neither colour, while still drawing the box and
    // the faces.
    const int setters = fx.engine.count("setColor") + fx.engine.count("setDiffuseColor");
    const HeightMapFeedback pick = HeightMapFeedback::of([&] {
        fx.drawer().drawTwoPass(0, false, fx.engine);
        fx.drawer().drawTwoPass(1, false, fx.engine);
    });
    EXPECT_EQ(pick.segments.size(), 12u);
    EXPECT_GE(pick.polygons, 4);
    EXPECT_EQ(fx.engine.count("setColor") + fx.engine.count("setDiffuseColor"), setters);
}

TEST(HeightMapDrawTest, TexturedMapBindsTheShownKindOnWhite) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    squareView();
    MapFixture fx(3, 3, [](auto, auto) { return 0.0f; });
    QxTexture texture;
    auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
    mapping->texture = &texture;
    fx.figure.setMapping(0, std::move(mapping));
    // Called for its effect on what the drawer shows; the returned drawer is not needed. With 0 as
    // second argument the mapping stays unused, with 1 it is drawn.
    fx.figure.getDrawerForMode(0, 0);
    fx.drawPass(false, false, false);
    EXPECT_EQ(fx.engine.count("bindTexture"), 0);
    fx.figure.getDrawerForMode(0, 1);
    fx.drawPass(false, false, false);
    // One bind for each of the two strips; the count was still 0 after the untextured drawing.
    EXPECT_EQ(fx.engine.count("bindTexture"), 2);
    EXPECT_EQ(fx.engine.boundTexture, &texture);
    // White replaces the material's 0x808080, so that lighting does not tint the texture.
    EXPECT_EQ(fx.engine.diffuseColor, 0xFFFFFFu);
    EXPECT_EQ(fx.engine.ambientColor, 0xFFFFFFu);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

// Lit from straight above, the red level of a face is its diffuse 0.5 times
// the cosine of its tilt: a wrong or unnormalised normal shows at once.
TEST(HeightMapDrawTest, SmoothAndFlatNormalsLightASlopeAlike) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    squareView();
    glEnable(GL_DEPTH_TEST);
    const GLfloat direction[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    const GLfloat one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // A fourth component of 0 makes the light directional. GL transforms it by the modelview
    // matrix current at this call, so it is set after squareView.
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, one);
    glLightfv(GL_LIGHT0, GL_AMBIENT, none);
    glLightfv(GL_LIGHT0, GL_SPECULAR, none);
    // GL's default global ambient is 0.2 and would brighten every face. With this and the light's
    // own ambient and specular at zero, only the diffuse term is left to measure.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, none);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);

    // Slopes of dh/dx per unit along x; the map spans x from -8 in 8 cells.
    for (const double slope : {0.0, 0.5, -0.25}) {
        for (const bool smooth : {false, true}) {
            SCOPED_TRACE(testing::Message() << slope << (smooth ? " smooth" : " flat"));
            // Columns lie 16 / 8 = 2 units apart, so a step of slope * 2 per column gives the
            // wanted slope. For 0.5 the heights run from 0 to 8, and the origin at -4 centres them
            // on z = 0.
            MapFixture fx(5, 9, [slope](auto, auto c) { return float(slope * 2.0 * c); });
            fx.figure.smooth = smooth;
            fx.figure.getHeightField()->origin.z = -4.0;
            fx.figure.getHeightField()->updateTransform();
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            fx.drawPass(false, false, false);
            glFinish();
            const QImage image = gl.readPixels();
            // Slope 0 gives 127.5 and slope 0.5 gives 114.0. A normal (-0.5, 0, 1) left
            // unnormalised would give 127.5 on the latter, far outside the tolerance of 4.
            const double expected = 255.0 * 0.5 / std::sqrt(1.0 + slope * slope);
            EXPECT_NEAR(qRed(image.pixel(32, 32)), expected, 4.0);
            // A second place near x = -6, in the first column of cells, so that normals towards
            // the border are checked as well as those in the middle.
            EXPECT_NEAR(qRed(image.pixel(12, 40)), expected, 4.0)
                << qGreen(image.pixel(12, 40)) << " " << qBlue(image.pixel(12, 40));
        }
    }
}

} // namespace
