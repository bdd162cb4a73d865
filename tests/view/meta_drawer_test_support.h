#pragma once
// Helpers of the metaball figures' drawer tests: a figure of one kind in a
// material of one colour, the pictures its drawer makes in a 64-pixel frame of
// 20 units, pixel counts over the lines, circles and boxes of such a picture,
// and four views drawing while the figure changes under the drawing lock.

#include "figures/core/QxDrawer.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaBlockElement.h"
#include "metaball/QxMetaWarp.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace metaDraw {

// 64 pixels span 20 units: 3.2 pixels per unit, centre at pixel 32.
constexpr double pixelsPerUnit = 3.2;

// A metaball figure holding `element`, in a material of `colour`.
template <class Figure>
struct DrawnFigure {
    template <class Element>
    DrawnFigure(std::u16string name, std::uint32_t colour, Element* element)
        : material(std::move(name)) {
        material.setDiffuse(colour);
        figure.setShape(element);
        figure.setMaterial(&material);
    }
    QxMaterial material;
    Figure figure;
};

// A block element (box or pyramid) of sizes w x h x d at the origin, corner 0:
// the shown sizes are the stored ones.
template <class Element>
Element* blockElement(double w, double h, double d) {
    return new Element(QxMetaBlockShape{{Qx3DPoint(0, 0, 0), {0, 0, 0}, 1.0, 1.0}, {w, h, d}, 0.0},
                       {0, 0, 0}, nullptr);
}

// A warp over a region of size sx x sy x sz with one of its parameters
// (expand, move, twist, ...) set to `value`.
inline std::unique_ptr<QxMetaWarp> warpWith(QxMetaWarp::Triple QxMetaWarp::*parameter,
                                            QxMetaWarp::Triple value, float sx, float sy,
                                            float sz) {
    auto warp = std::make_unique<QxMetaWarp>();
    (*warp).*parameter = value;
    warp->setSize(sx, sy, sz);
    return warp;
}

// Where a pixel counts: its centre's offset in pixels from the picture's
// centre, y up.
using Where = std::function<bool(double x, double y)>;

// The pixels of `colour` where `where` holds (everywhere without it).
inline int pixelsOf(const QImage& image, std::uint32_t colour, const Where& where = {}) {
    return countPixels(image, [&](double x, double y, QRgb p) {
        return (!where || where(x, y)) && hasColour(p, colour);
    });
}
// The lit pixels where `where` holds (everywhere without it).
inline int litPixels(const QImage& image, const Where& where = {}) {
    return countPixels(image,
                       [&](double x, double y, QRgb p) { return (!where || where(x, y)) && qGray(p) > 0; });
}
// The lit pixels of another colour than `colour`.
inline int litPixelsNotOf(const QImage& image, std::uint32_t colour) {
    return countPixels(image,
                       [&](double, double, QRgb p) { return qGray(p) > 0 && !hasColour(p, colour); });
}

// The pixels of `colour` on the line from the centre along +x (+y) that ends
// at `end`, the centre's own pixels left out.
inline int alongPlusX(const QImage& image, double end, std::uint32_t colour) {
    return pixelsOf(image, colour,
                    [&](double x, double y) { return x > 1.0 && x < end && std::abs(y) < 1.0; });
}
inline int alongPlusY(const QImage& image, double end, std::uint32_t colour) {
    return pixelsOf(image, colour,
                    [&](double x, double y) { return y > 1.0 && y < end && std::abs(x) < 1.0; });
}
// The pixels of `colour` within a pixel of the circle of `radius` around the
// centre.
inline int onCircle(const QImage& image, double radius, std::uint32_t colour) {
    return pixelsOf(image, colour,
                    [&](double x, double y) { return std::abs(std::hypot(x, y) - radius) < 1.0; });
}
// The outline of the rectangle of half sizes hx, hy in `colour`: more than
// `alongX` pixels on each side at y = +-hy and more than `alongY` on each side
// at x = +-hx, two pixels short of the corners.
inline void expectRectangleSides(const QImage& image, std::uint32_t colour, double hx, double hy,
                                 int alongX, int alongY) {
    for (double side : {-1.0, 1.0}) {
        EXPECT_GT(pixelsOf(image, colour,
                           [&](double x, double y) {
                               return std::abs(y - side * hy) < 1.0 && std::abs(x) < hx - 2.0;
                           }),
                  alongX)
            << side;
        EXPECT_GT(pixelsOf(image, colour,
                           [&](double x, double y) {
                               return std::abs(x - side * hx) < 1.0 && std::abs(y) < hy - 2.0;
                           }),
                  alongY)
            << side;
    }
}

// The lit pixels more than a pixel outside the box of half sizes hx, hy.
inline int litOutsideBox(const QImage& image, double hx, double hy) {
    return litPixels(image, [&](double x, double y) {
        return std::abs(x) > hx + 1.0 || std::abs(y) > hy + 1.0;
    });
}
// The lit pixels more than a pixel outside the circle of `radius`.
inline int litOutsideCircle(const QImage& image, double radius) {
    return litPixels(image, [&](double x, double y) { return std::hypot(x, y) > radius + 1.0; });
}
// The lit pixels well inside the circle of `radius` and off the two axes.
inline int litInsideOffTheAxes(const QImage& image, double radius) {
    return litPixels(image, [&](double x, double y) {
        return std::hypot(x, y) < radius - 1.5 && std::abs(x) > 1.0 && std::abs(y) > 1.0;
    });
}

// The first pass of `figure`'s drawer in the cleared `view`; the drawing
// leaves lighting on.
template <class Figure>
QImage firstPass(QxGLTestContext& gl, Figure& figure, QxRecordingGLEngine& engine,
                 void (*view)() = clearedSquareView) {
    view();
    figure.getDrawer()->draw(false, false, false, engine);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    return gl.readPixels();
}

// The second pass of the drawer's first part draws nothing.
inline void expectNothingInTheSecondPass(QxGLTestContext& gl, QxDrawer* drawer,
                                         QxRecordingGLEngine& engine,
                                         void (*view)() = clearedSquareView) {
    view();
    int load = 1;
    drawer->drawPart(load, 0, false, false, true, engine);
    EXPECT_EQ(litPixels(gl.readPixels()), 0) << "the second pass drew";
}

// The two-pass draw is the first pass alone.
inline void expectTwoPassIsTheFirstPass(QxGLTestContext& gl, QxDrawer* drawer,
                                        QxRecordingGLEngine& engine) {
    clearedSquareView();
    drawer->drawTwoPass(0, false, engine);
    const QImage twoPass = gl.readPixels();
    clearedSquareView();
    drawer->draw(false, false, false, engine);
    EXPECT_EQ(twoPass, gl.readPixels());
}

// The highlight draws at least `atLeast` pixels in the selection colour and
// none in the figure's `colour`.
inline void expectHighlightInTheSelectionColour(QxGLTestContext& gl, QxDrawer* drawer,
                                                QxRecordingGLEngine& engine, std::uint32_t colour,
                                                int atLeast) {
    engine.selectionColor = packRgb(250, 250, 0);
    clearedSquareView();
    drawer->drawHighlight(0, false, engine);
    const QImage image = gl.readPixels();
    EXPECT_GT(pixelsOf(image, engine.selectionColor), atLeast);
    EXPECT_EQ(pixelsOf(image, colour), 0);
}

// Four view threads each draw 25 times under the shared drawing lock, a
// millisecond apart, while this thread makes 12 changes under the exclusive
// lock; every thread has ended when it returns.
inline void drawInFourViewsWhileChanging(
    const std::function<void(int view, int n, QxRecordingGLEngine& engine)>& draw,
    const std::function<void()>& change) {
    std::shared_mutex drawingLock;
    std::vector<std::thread> views;
    for (int v = 0; v < 4; ++v) {
        views.emplace_back([&, v] {
            QxRecordingGLEngine engine;
            for (int n = 0; n < 25; ++n) {
                {
                    std::shared_lock lock(drawingLock);
                    draw(v, n, engine);
                }
                // Let the changes in between the views' paints.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    for (int step = 0; step < 12; ++step) {
        {
            std::unique_lock lock(drawingLock);
            change();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (std::thread& t : views)
        t.join();
}

} // namespace metaDraw
