// The polyline drawer against GL: colours per segment (material, selection,
// part selection), the one-batch draw against per-segment drawPart counted in
// GL feedback mode, the direction arrows, the vertex dots with the point size
// restored, and nothing in the second pass.

#include "figures/core/QxApplicationOptions.h"
#include "figures/materials/QxMaterial.h"
#include "figures/basic/QxPolylineDrawer.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxCamera.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

const std::uint32_t polylineDrawLineColour = packRgb(40, 200, 90);

int countColour(const QImage& image, std::uint32_t rgb) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += hasColour(image.pixel(x, y), rgb) ? 1 : 0;
    return n;
}

struct Tokens {
    int lines = 0;
    int points = 0;
};

// Runs the drawing in feedback mode and counts the primitives GL produced.
Tokens feedback(const std::function<void()>& drawing) {
    Tokens t;
    for (const glFeedback::Primitive& p : glFeedback::capture(drawing, GL_3D)) {
        t.lines += p.isLine() ? 1 : 0;
        t.points += p.isPoint() ? 1 : 0;
    }
    return t;
}

struct DrawnPolyline {
    explicit DrawnPolyline(const std::vector<Qx3DPoint>& points) {
        material.setDiffuse(polylineDrawLineColour);
        QxPointListShape list;
        list.setPoints(points);
        figure = std::make_unique<QxPolylineFigure>(list, &material);
        figure->setDrawVertices(false);
    }
    QxMaterial material{u"polyline"};
    std::unique_ptr<QxPolylineFigure> figure;
};

} // namespace

TEST(PolylineDrawerTest, SegmentsTakeMaterialSelectionAndPartSelectionColours) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    DrawnPolyline p({{-8, -5, 0}, {8, -5, 0}, {8, 5, 0}});
    QxDrawer* drawer = p.figure->getDrawer();
    ASSERT_EQ(drawer->getPartCount(), 2);

    clearedSquareView();
    drawer->draw(false, false, false, engine);
    QImage image = gl.readPixels();
    EXPECT_GT(countColour(image, polylineDrawLineColour), 40);

    // The second segment selected as a part: drawn in the part-selection colour.
    p.figure->setSegmentSelected(1, true);
    clearedSquareView();
    drawer->draw(false, false, false, engine);
    image = gl.readPixels();
    const int partPixels = countColour(image, engine.getPartSelectionColor());
    EXPECT_GT(partPixels, 20);
    EXPECT_GT(countColour(image, polylineDrawLineColour), 20);

    // Without the selection display the part colour is not used.
    engine.drawSelection = false;
    clearedSquareView();
    drawer->draw(false, true, false, engine);
    image = gl.readPixels();
    EXPECT_EQ(countColour(image, engine.getPartSelectionColor()), 0);
    EXPECT_GT(countColour(image, engine.selectionColor), 40) << "selected figure";

    // Nothing in the second pass, whole or part.
    clearedSquareView();
    drawer->draw(false, false, true, engine);
    int load = 1;
    drawer->drawPart(load, 0, false, false, true, engine);
    EXPECT_EQ(countColour(gl.readPixels(), polylineDrawLineColour), 0);
}

TEST(PolylineDrawerTest, BatchAndPerSegmentDrawingEmitTheSameLines) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    QxCamera camera;
    camera.halfSize = 4.0;
    engine.camera = &camera;
    DrawnPolyline p({{-5, 0, 0}, {0, 0, 0}, {0, 5, 0}, {5, 5, 0}});
    QxDrawer* drawer = p.figure->getDrawer();
    clearedSquareView();

    struct Case {
        bool arrows;
        bool vertices;
        int lines;
        int points;
    };
    const Case cases[] = {{false, false, 3, 0}, {true, false, 15, 0}, {true, true, 15, 4}};
    for (const Case& c : cases) {
        engine.drawFigureDirection = c.arrows;
        p.figure->setDrawVertices(c.vertices);
        const Tokens whole = feedback([&] { drawer->draw(false, false, false, engine); });
        const Tokens parts = feedback([&] {
            for (int i = 0; i < drawer->getPartCount(); ++i) {
                int load = 1;
                drawer->drawPart(load, i, false, false, false, engine);
            }
        });
        EXPECT_EQ(whole.lines, c.lines);
        EXPECT_EQ(whole.points, c.points);
        EXPECT_EQ(parts.lines, c.lines);
        EXPECT_EQ(parts.points, c.points) << "dots once, after the last segment";
    }
}

TEST(PolylineDrawerTest, VertexDotsUseFivePixelsAndRestoreThePointSize) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    DrawnPolyline p({{-5, 0, 0}, {5, 0, 0}});
    p.figure->setDrawVertices(true);
    clearedSquareView();
    glPointSize(3.0f);
    p.figure->getDrawer()->draw(false, false, false, engine);
    GLfloat size = 0.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_FLOAT_EQ(size, 3.0f);
    // A 5-pixel dot covers the pixels around each end, off the line too.
    const QImage image = gl.readPixels();
    const int x = static_cast<int>(32 + 5 * 3.2);
    EXPECT_TRUE(hasColour(image.pixel(x, 30), polylineDrawLineColour));
    EXPECT_TRUE(hasColour(image.pixel(x, 33), polylineDrawLineColour));
}

TEST(PolylineDrawerTest, ArrowHeadsPointAlongEachSegment) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    QxRecordingGLEngine engine;
    QxCamera camera;
    camera.halfSize = 80.0; // s = 2 units
    engine.camera = &camera;
    engine.drawFigureDirection = true;
    DrawnPolyline p({{-8, 0, 0}, {8, 0, 0}});
    clearedSquareView();
    p.figure->getDrawer()->draw(false, false, false, engine);
    const QImage image = gl.readPixels();
    // Arrow lines end 0.866 s = 1.73 behind the tip, 0.5 s = 1 to the side: a
    // pixel above the segment near x = 7 is lit, one beyond the tip is not.
    int lit = 0;
    for (int y = 0; y < 64; ++y)
        lit += hasColour(image.pixel(static_cast<int>(32 + 6.5 * 3.2), y), polylineDrawLineColour) ? 1 : 0;
    EXPECT_GE(lit, 2) << "segment plus arrow wing";
    EXPECT_FALSE(hasColour(image.pixel(static_cast<int>(32 + 9 * 3.2), 31), polylineDrawLineColour));
}
