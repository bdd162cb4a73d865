// The metaball surface drawer against GL: the filled silhouette of a
// polygonized ball, outlines only in wire mode, nothing for picking, the
// triangles-quadrilaterals-rest order, and views drawing while the field
// changes under the drawing lock.

#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaSurfaceDrawer.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/meta_drawer_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double ratio = 0.454202018947407;

// A ball of visible radius 6 in a field of cell size 0.5.
struct BallField {
    BallField() : surface(20.0, 20.0, 20.0, -20.0, -20.0, -20.0), ball(0.0, 0.0, 0.0, 6.0 / ratio) {
        ball.setColour(200.0f, 40.0f, 20.0f);
        EXPECT_TRUE(surface.setVoxelSize(0.5, 0.5, 0.5));
        EXPECT_TRUE(surface.addElement(&ball, nullptr, false));
        surface.polygonize();
        drawer.refresh(surface);
    }
    QxMetaSurface surface;
    MetaTestBall ball;
    QxMetaSurfaceDrawer drawer;
};

int countImagePixels(const QImage& image, const std::function<bool(int, int, QRgb)>& predicate) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += predicate(x, y, image.pixel(x, y)) ? 1 : 0;
        }
    }
    return n;
}

// Polygon and line tokens GL's feedback mode reports for a drawing.
struct MetaSurfaceFeedback {
    int polygons = 0;
    int lines = 0;
    std::vector<std::array<float, 2>> lineStarts;

    explicit MetaSurfaceFeedback(const std::function<void()>& draw) {
        for (const glFeedback::Primitive& p : glFeedback::capture(draw, GL_2D, 1 << 20)) {
            if (p.isPolygon()) {
                ++polygons;
            } else if (p.isLine()) {
                ++lines;
                lineStarts.push_back({p.vertices[0].x, p.vertices[0].y});
            }
        }
    }
};

TEST(MetaSurfaceDrawerTest, FillsTheBallsSilhouetteInItsColour) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    BallField field;
    ASSERT_GT(field.drawer.getPartCount(), 0);
    double box[6];
    field.drawer.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(box[a], 6.0, 0.05);
        EXPECT_NEAR(box[a + 3], -6.0, 0.05);
    }

    squareView();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Only the global ambient light: each pixel shows the material's ambient colour.
    glEnable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, white);
    QxRecordingGLEngine engine;
    field.drawer.draw(false, false, false, engine);
    const QImage image = gl.readPixels();
    glDisable(GL_DEPTH_TEST);

    // 64 pixels span 20 units: the silhouette has a radius of 19.2 pixels.
    const auto radius = [](int x, int y) { return std::hypot(x + 0.5 - 32.0, y + 0.5 - 32.0); };
    const auto isBall = [](QRgb p) {
        return std::abs(qRed(p) - 200) <= 4 && std::abs(qGreen(p) - 40) <= 4 &&
               std::abs(qBlue(p) - 20) <= 4;
    };
    EXPECT_EQ(
        countImagePixels(image, [&](int x, int y, QRgb p) { return radius(x, y) < 18.0 && !isBall(p); }),
        0);
    EXPECT_EQ(countImagePixels(
                  image, [&](int x, int y, QRgb p) { return radius(x, y) > 20.5 && qGray(p) > 0; }),
              0);
    EXPECT_EQ(engine.specularColor, 0xFFFFFFU);
    EXPECT_EQ(engine.shininess, 20.0f);
    // Red in the low byte of the packed colour.
    EXPECT_EQ(engine.diffuseColor, 200U | (40U << 8) | (20U << 16));

    // The second pass and the picking draws add nothing.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    field.drawer.draw(false, false, true, engine);
    field.drawer.draw(true, false, true, engine);
    field.drawer.drawTwoPass(0, false, engine);
    field.drawer.drawTwoPass(0, true, engine);
    field.drawer.drawHighlight(0, false, engine);
    int load = 1;
    field.drawer.drawPart(load, 0, false, false, true, engine);
    field.drawer.drawPart(load, field.drawer.getPartCount(), false, false, false, engine);
    EXPECT_EQ(countImagePixels(gl.readPixels(), [](int, int, QRgb p) { return qGray(p) > 0; }), 0);
    glDisable(GL_LIGHTING);
}

TEST(MetaSurfaceDrawerTest, WireModeDrawsOnlyOutlinesFromTheLastVertex) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    BallField field;
    squareView();
    QxRecordingGLEngine engine;
    const auto& polygons = field.drawer.getPolygons();
    int edges = 0;
    for (const QxMetaPolygon* polygon : polygons) {
        edges += polygon->getCount();
    }

    const MetaSurfaceFeedback wire([&] { field.drawer.draw(true, false, false, engine); });
    EXPECT_EQ(wire.polygons, 0);
    EXPECT_EQ(wire.lines, edges);
    EXPECT_GT(engine.count("setColor"), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)); // restored after the lines
    // The first loop starts at the first polygon's last vertex (window
    // coordinates: 10 pixels per unit around the centre).
    const QxMetaVertex& last = *polygons[0]->getVertex(polygons[0]->getCount() - 1);
    ASSERT_FALSE(wire.lineStarts.empty());
    EXPECT_NEAR(wire.lineStarts[0][0], 100.0f + 10.0f * last.x, 0.01f);
    EXPECT_NEAR(wire.lineStarts[0][1], 100.0f + 10.0f * last.y, 0.01f);

    const MetaSurfaceFeedback part([&] {
        int load = 1;
        field.drawer.drawPart(load, 0, true, false, false, engine);
    });
    EXPECT_EQ(part.polygons, 0);
    EXPECT_EQ(part.lines, polygons[0]->getCount());

    // Filled: no lines, and every polygon appears (back faces are not culled).
    const MetaSurfaceFeedback solid([&] { field.drawer.draw(false, false, false, engine); });
    EXPECT_EQ(solid.lines, 0);
    EXPECT_GE(solid.polygons, static_cast<int>(polygons.size()));
    const MetaSurfaceFeedback plainOutline([&] { field.drawer.drawPlainPart(0, true); });
    EXPECT_EQ(plainOutline.lines, polygons[0]->getCount());
    glDisable(GL_LIGHTING);
}

// A polygon ring of n vertices, each vertex coloured (index, 0, 0).
void addPolygon(std::vector<std::unique_ptr<QxMetaPolygon>>& owned, int n, float index) {
    std::vector<QxMetaVertex*> refs;
    for (int v = 0; v < n; ++v) {
        auto* vertex = new QxMetaVertex(); // released by the polygon
        vertex->red = index;
        vertex->x = static_cast<float>(std::cos(v * 6.283185307 / n));
        vertex->y = static_cast<float>(std::sin(v * 6.283185307 / n));
        vertex->normalZ = 1.0f;
        refs.push_back(vertex);
    }
    owned.push_back(std::make_unique<QxMetaPolygon>(refs.data(), n));
}

// Records the diffuse colour given before every vertex.
class SequenceEngine : public QxRecordingGLEngine {
public:
    void setDiffuseColor(std::uint32_t rgb) override {
        sequence.push_back(rgb);
        QxRecordingGLEngine::setDiffuseColor(rgb);
    }
    std::vector<std::uint32_t> sequence;
};

TEST(MetaSurfaceDrawerTest, TrianglesGoBeforeQuadrilateralsBeforeTheRest) {
    std::vector<std::unique_ptr<QxMetaPolygon>> owned;
    const int counts[] = {5, 3, 4, 3, 6, 4, 12};
    for (int p = 0; p < 7; ++p) {
        addPolygon(owned, counts[p], static_cast<float>(p));
    }
    std::vector<const QxMetaPolygon*> polygons;
    for (const auto& p : owned) {
        polygons.push_back(p.get());
    }
    QxMetaSurfaceDrawer drawer(polygons);
    EXPECT_EQ(drawer.getMode(), -1);
    EXPECT_EQ(drawer.getPartCount(), 7);
    EXPECT_EQ(drawer.getOrder(), (std::vector<std::uint32_t>{1, 3, 2, 5, 0, 4, 6}));
    EXPECT_EQ(drawer.getTriangleCount(), 2);
    EXPECT_EQ(drawer.getQuadrilateralCount(), 2);

    // Each polygon goes out once, whole, in that order (no context: GL ignores it).
    SequenceEngine engine;
    drawer.draw(false, false, false, engine);
    std::vector<std::uint32_t> expected;
    for (std::uint32_t p : drawer.getOrder()) {
        expected.insert(expected.end(), static_cast<std::size_t>(counts[p]), p);
    }
    EXPECT_EQ(engine.sequence, expected);

    QxMetaSurfaceDrawer empty;
    EXPECT_TRUE(empty.getOrder().empty());
    EXPECT_EQ(empty.getPartCount(), 0);
    empty.draw(false, false, false, engine);
    empty.draw(true, false, false, engine);
}

TEST(MetaSurfaceDrawerTest, FourViewsDrawWhileTheFieldChangesUnderTheLock) {
    BallField field;
    metaDraw::drawInFourViewsWhileChanging(
        [&](int v, int n, QxRecordingGLEngine& engine) {
            field.drawer.draw(v % 2 == 0, false, false, engine);
            int load = 1;
            field.drawer.drawPart(load, n, v % 2 != 0, false, false, engine);
        },
        [&] {
            EXPECT_TRUE(field.surface.removeElement(&field.ball, nullptr));
            field.ball.x += 0.3;
            EXPECT_TRUE(field.surface.addElement(&field.ball, nullptr, true));
            field.drawer.refresh(field.surface);
        });
    double box[6];
    field.drawer.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    EXPECT_NEAR(box[0], 6.0 + 3.6, 0.05);
    EXPECT_EQ(field.drawer.getPolygons(), field.surface.collectPolygons());
}

} // namespace
