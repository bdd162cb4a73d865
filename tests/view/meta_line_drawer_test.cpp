// The segment metaball figure's wire drawer: the frame around the visible
// caps against GL pixels (first pass only, no axis lines), the frame's sides
// touching both visible end spheres, the cube around a contained end sphere,
// the warped frame and the drawer's boxes.

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLineDrawer.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "tests/view/meta_drawer_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Pixels counted in scene units from the image centre.
int metaLineDrawerCountUnits(const QImage& image, const std::function<bool(double, double, QRgb)>& predicate) {
    return countPixels(image, predicate, metaDraw::pixelsPerUnit);
}
const std::uint32_t lineColour = packRgb(220, 120, 30);

struct DrawnLine : metaDraw::DrawnFigure<QxMetaLineFigure> {
    DrawnLine(const Qx3DPoint& a, const Qx3DPoint& b, double ra, double rb)
        : DrawnFigure(u"line", lineColour,
                      new QxMetaLineElement({a, b, ra, rb}, {0, 0, 0}, nullptr)) {}
};

double distanceToLine(const Qx3DPoint& p, const Qx3DPoint& a, const Qx3DPoint& b) {
    const Qx3DPoint d = (b - a).normalized();
    const Qx3DPoint w = p - a;
    const double along = w.x * d.x + w.y * d.y + w.z * d.z;
    return (w - d * along).length();
}

TEST(MetaLineDrawerTest, CapsuleFrameSpansTheVisibleCapsInTheMaterialColour) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    // Visible radius 3 on a segment from x = -5 to 5: the frame seen along z
    // is the rectangle |x| <= 8, |y| <= 3.
    DrawnLine line(Qx3DPoint(-5, 0, 0), Qx3DPoint(5, 0, 0), 3.0 / metaSurfaceRatio,
                   3.0 / metaSurfaceRatio);
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, line.figure, engine);
    const double px = 1.0 / metaDraw::pixelsPerUnit;
    const auto lit = [](QRgb p) { return qGray(p) > 0; };
    // Long sides at y = +-3 and short sides at x = +-8.
    EXPECT_GT(metaLineDrawerCountUnits(image,
                         [&](double x, double y, QRgb p) {
                             return std::abs(std::abs(y) - 3.0) < px && std::abs(x) < 7.5 &&
                                    hasColour(p, lineColour);
                         }),
              80);
    EXPECT_GT(metaLineDrawerCountUnits(image,
                         [&](double x, double y, QRgb p) {
                             return std::abs(std::abs(x) - 8.0) < px && std::abs(y) < 2.5 &&
                                    hasColour(p, lineColour);
                         }),
              20);
    EXPECT_EQ(metaLineDrawerCountUnits(image,
                         [&](double x, double y, QRgb p) {
                             return (std::abs(x) > 8.0 + 1.5 * px ||
                                     std::abs(y) > 3.0 + 1.5 * px) &&
                                    lit(p);
                         }),
              0);
    EXPECT_EQ(metaLineDrawerCountUnits(image,
                         [&](double x, double y, QRgb p) {
                             return std::abs(x) < 8.0 - 1.5 * px && std::abs(y) < 3.0 - 1.5 * px &&
                                    lit(p);
                         }),
              0);

    // Nothing in the second pass, and the highlight uses the selection colour.
    clearedSquareView();
    line.figure.getDrawer()->draw(false, false, true, engine);
    EXPECT_EQ(metaDraw::litPixels(gl.readPixels()), 0);
    metaDraw::expectHighlightInTheSelectionColour(gl, line.figure.getDrawer(), engine, lineColour, 80);
}

TEST(MetaLineDrawerTest, AWarpedFrameDrawsNoAxisLines) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    DrawnLine line(Qx3DPoint(-4, 0, 0), Qx3DPoint(4, 0, 0), 2.0 / metaSurfaceRatio,
                   2.0 / metaSurfaceRatio);
    line.figure.setWarp(metaDraw::warpWith(&QxMetaWarp::expand, {1.0f, 1.5f, 1.0f}, 1, 1, 1));
    QxRecordingGLEngine engine;
    const QImage image = metaDraw::firstPass(gl, line.figure, engine);
    EXPECT_GT(metaDraw::pixelsOf(image, lineColour), 60);
    // Every lit pixel has the material colour: no axis lines for a segment.
    EXPECT_EQ(metaDraw::litPixelsNotOf(image, lineColour), 0);
}

TEST(MetaLineDrawerTest, FrameSidesTouchBothVisibleEndSpheres) {
    struct Case {
        Qx3DPoint start, end;
        double rs, re;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 2.0, 5.0},
        {{1, 2, 3}, {4, -2, 8}, 3.0, 1.5},
        {{0, 0, 0}, {0, 0, 6}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        DrawnLine line(c.start, c.end, c.rs, c.re);
        const double vs = QxMetaLineElement::visibleRadius(c.rs, c.re);
        const double ve = QxMetaLineElement::visibleRadius(c.re, c.rs);
        QxMetaLineDrawer::Frame frame;
        QxMetaLineDrawer::computeFrame(line.figure, frame);
        ASSERT_EQ(frame.loopCount, 4);
        ASSERT_EQ(frame.joinCount, 2);
        const Qx3DPoint n = (c.end - c.start).normalized();
        for (int k = 0; k < 4; ++k) {
            const Qx3DPoint& a = frame.joins[k][0];
            const Qx3DPoint& b = frame.joins[k][1];
            // The caps lie in the planes through start - vs n and end + ve n.
            const Qx3DPoint da = a - (c.start - n * vs);
            const Qx3DPoint db = b - (c.end + n * ve);
            EXPECT_NEAR(da.x * n.x + da.y * n.y + da.z * n.z, 0.0, 1e-9);
            EXPECT_NEAR(db.x * n.x + db.y * n.y + db.z * n.z, 0.0, 1e-9);
            // Each side runs through the middle of a face of the frame, so the
            // line through a face middle touches both spheres.
            const int next = (k + 1) % 4;
            const Qx3DPoint ma = (frame.joins[k][0] + frame.joins[next][0]) * 0.5;
            const Qx3DPoint mb = (frame.joins[k][1] + frame.joins[next][1]) * 0.5;
            EXPECT_NEAR(distanceToLine(c.start, ma, mb), vs, 1e-9);
            EXPECT_NEAR(distanceToLine(c.end, ma, mb), ve, 1e-9);
        }
    }
}

TEST(MetaLineDrawerTest, AContainedEndSphereIsFramedByItsCube) {
    // Radii 5 and 1 on a segment of length 2: the start's visible sphere
    // (radius 5 - 0.545797981052593) holds the end's.
    for (bool reversed : {false, true}) {
        const Qx3DPoint a(0, 0, 0);
        const Qx3DPoint b(2, 0, 0);
        DrawnLine line(reversed ? b : a, reversed ? a : b, reversed ? 1.0 : 5.0,
                       reversed ? 5.0 : 1.0);
        QxMetaLineDrawer::Frame frame;
        QxMetaLineDrawer::computeFrame(line.figure, frame);
        const double r = 5.0 - 0.545797981052593;
        for (int k = 0; k < 4; ++k) {
            for (const Qx3DPoint& p : {frame.startLoop[k], frame.endLoop[k]}) {
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
                EXPECT_NEAR(std::abs(p.x), r, 1e-9) << reversed;
                EXPECT_NEAR(std::abs(p.y), r, 1e-9);
                EXPECT_NEAR(std::abs(p.z), r, 1e-9);
            }
        }
    }
    // A degenerate segment gives a finite frame too.
    DrawnLine point(Qx3DPoint(1, 1, 1), Qx3DPoint(1, 1, 1), 2.0, 3.0);
    QxMetaLineDrawer::Frame frame;
    QxMetaLineDrawer::computeFrame(point.figure, frame);
    for (const Qx3DPoint& p : frame.endLoop)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(MetaLineDrawerTest, BoxesShrinkAboutTheMidpointAndFollowATranslation) {
    DrawnLine line(Qx3DPoint(0, 0, 0), Qx3DPoint(6, 2, 0), 2.0, 1.0);
    QxDrawer* drawer = line.figure.getDrawer();
    double box[6];
    drawer->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // Field box x from -2 to 7, midpoint 3.
    EXPECT_NEAR(box[0], 3.0 + 4.0 * metaSurfaceRatio, 1e-6);
    EXPECT_NEAR(box[3], 3.0 - 5.0 * metaSurfaceRatio, 1e-6);
    EXPECT_NEAR(box[2], 2.0 * metaSurfaceRatio, 1e-6);

    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 10, -3, 4);
    double moved[6];
    drawer->getTransformedBoundingBox(moved[0], moved[1], moved[2], moved[3], moved[4], moved[5],
                                      shift);
    const double d[3] = {10, -3, 4};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(moved[k], box[k] + d[k % 3], 1e-5) << k;
}

} // namespace
