// The NURBS surface drawer against GL: which pass draws shading and lines,
// face wireframe, crease colours, the trimmed surface as one part with its
// trim lines, and the picking draw that must not write the material.
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsSurfaceDrawer.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const std::uint32_t nurbsSurfaceGreen = 0x00FF00;
const std::uint32_t materialColour = 0x3080E0;

using NurbsSurfaceSegment = glFeedback::Segment;
// Lines and polygons GL produced, in window coordinates.
using NurbsSurfaceFeedback = glFeedback::LinesAndPolygons;

// Looking down -z at [-1, 1]^2, one white light from the viewer.
void setUpView() {
    glEnable(GL_LIGHT0);
    glEnable(GL_DEPTH_TEST);
    clearedOrthographicView(-1, 1, -1, 1, -2, 2);
}

// A flat bicubic patch over [-0.8, 0.8]^2 at z = 0, 5 x 4 control points
// (two spans in u, one in v).
QxNurbsSurface flatPatch() {
    const std::vector<double> ku{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    const std::vector<double> kv{0, 0, 0, 0, 1, 1, 1, 1};
    const double gu[5] = {0, 1.0 / 6, 0.5, 5.0 / 6, 1}; // Greville abscissae
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 5; ++i)
            grid.emplace_back(-0.8 + 1.6 * gu[i], -0.8 + 1.6 * j / 3.0, 0.0, 1.0);
    return QxNurbsSurface(ku, kv, 5, 4, grid, 3, 3, false, false);
}

struct SurfaceRig {
    explicit SurfaceRig(float opacity = 1.0f) {
        material.setDiffuse(materialColour);
        material.setAmbient(materialColour);
        material.setOpacity(opacity);
        figure.setMaterial(&material);
        figure.drawPrecision = 4;
        figure.setShape(new QxNurbsSurface(flatPatch()));
    }
    QxNurbsSurfaceDrawer& drawer() {
        return *static_cast<QxNurbsSurfaceDrawer*>(figure.getDrawerForMode(0, 0));
    }
    // Every part of one pass, as the engine draws them.
    NurbsSurfaceFeedback pass(bool secondPass, bool faceWireframe = false, bool selected = false) {
        return NurbsSurfaceFeedback::of([&] {
            for (int p = 0; p < drawer().getPartCount(); ++p) {
                int load = 1;
                drawer().drawPart(load, p, faceWireframe, selected, secondPass, engine);
            }
        });
    }

    QxMaterial material{u"surface"};
    QxNurbsSurfaceFigure figure;
    QxRecordingGLEngine engine;
};

int nurbsSurfaceCountColour(const QImage& image, std::uint32_t rgb) {
    return countPixels(image, [rgb](double, double, QRgb p) { return hasColour(p, rgb, 1); });
}

int countLit(const QImage& image) {
    return countPixels(image, [](double, double, QRgb p) {
        return qRed(p) + qGreen(p) + qBlue(p) > 60 && !hasColour(p, nurbsSurfaceGreen, 1);
    });
}

TEST(NurbsSurfaceDraw, PassesFollowTheOpacity) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    setUpView();
    struct Case {
        float opacity;
        bool facesInFirst, facesInSecond, linesInSecond;
    };
    const Case cases[] = {{1.0f, true, false, false}, {0.5f, false, true, false}};
    for (const Case& c : cases) {
        SurfaceRig rig(c.opacity);
        ASSERT_EQ(rig.drawer().getPartCount(), 4 * 3);
        const NurbsSurfaceFeedback first = rig.pass(false);
        const NurbsSurfaceFeedback second = rig.pass(true);
        EXPECT_EQ(first.polygons > 0, c.facesInFirst) << c.opacity;
        EXPECT_EQ(second.polygons > 0, c.facesInSecond) << c.opacity;
        EXPECT_FALSE(first.segments.empty()) << c.opacity;
        EXPECT_TRUE(second.segments.empty()) << c.opacity;
        if (c.opacity == 1.0f) {
            EXPECT_TRUE(second.empty());
        }
        // The one-call draw agrees with the part-by-part draw.
        const NurbsSurfaceFeedback all =
            NurbsSurfaceFeedback::of([&] { rig.drawer().draw(false, false, true, rig.engine); });
        EXPECT_EQ(all.polygons, second.polygons);
    }

    // In pixels: the translucent surface's lines in pass 0 (its boundary
    // lines are creases: nurbsSurfaceGreen), its shading only in pass 1.
    SurfaceRig rig(0.5f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    int load = 1;
    for (int p = 0; p < rig.drawer().getPartCount(); ++p)
        rig.drawer().drawPart(load, p, false, false, false, rig.engine);
    QImage image = gl.readPixels();
    EXPECT_GT(nurbsSurfaceCountColour(image, nurbsSurfaceGreen), 0);
    EXPECT_EQ(countLit(image) - nurbsSurfaceCountColour(image, materialColour), 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (int p = 0; p < rig.drawer().getPartCount(); ++p)
        rig.drawer().drawPart(load, p, false, false, true, rig.engine);
    image = gl.readPixels();
    EXPECT_EQ(nurbsSurfaceCountColour(image, nurbsSurfaceGreen), 0);
    EXPECT_GT(countLit(image), 100 * 100 / 4);
    EXPECT_FLOAT_EQ(rig.engine.opacity, 0.5f);
}

TEST(NurbsSurfaceDraw, FaceWireframeDrawsIsoLinesWithoutShading) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    setUpView();
    SurfaceRig rig;
    const NurbsSurfaceFeedback f = rig.pass(false, true);
    EXPECT_EQ(f.polygons, 0);
    // Per patch row and column: 3 knot lines in u (0, 0.5, 1) and 2 in v,
    // each of 4 segments per span: (3 * 1 + 2 * 2) * 4 segments.
    EXPECT_EQ(f.segments.size(), 28u);
    // The boundary lines are creases; the inner u line (u = 0.5) is not.
    EXPECT_EQ(f.segmentsOf(nurbsSurfaceGreen), 24);
    EXPECT_EQ(f.segmentsOf(materialColour), 4);

    // A selected part takes the part-selection colour while selection
    // states are shown.
    ASSERT_TRUE(rig.figure.selectPart(1, true));
    EXPECT_EQ(rig.pass(false, true).segmentsOf(rig.engine.getPartSelectionColor()), 4);
    rig.engine.drawSelection = false;
    EXPECT_EQ(rig.pass(false, true).segmentsOf(rig.engine.getPartSelectionColor()), 0);
}

TEST(NurbsSurfaceDraw, TrimmedSurfaceIsOnePartDrawnWithItsTrimLines) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    setUpView();
    SurfaceRig rig;
    // A parameter-space square [0.25, 0.75]^2 (degree 1, closed polygon).
    std::vector<Qx3DVector> square{
        {0.25, 0.25, 1}, {0.75, 0.25, 1}, {0.75, 0.75, 1}, {0.25, 0.75, 1}, {0.25, 0.25, 1}};
    rig.figure.addTrimCurve(nullptr, new QxBSplineCurve({0, 0, 1, 2, 3, 4, 4}, square, 1, false));
    rig.figure.update();
    ASSERT_EQ(rig.drawer().getPartCount(), 1);
    ASSERT_GT(rig.figure.meshValueCount, 0);
    const NurbsSurfaceFeedback first = rig.pass(false);
    EXPECT_GT(first.polygons, 0);
    const int points = static_cast<int>(rig.figure.trimLinePoints.size() / 3);
    EXPECT_EQ(static_cast<int>(first.segments.size()), points - 1);
    // Trim lines in the material colour, on the square's border (window
    // coordinates: x = 50 + 50 * (-0.8 + 1.6 s), s = 0.25 or 0.75 gives 30 or 70).
    EXPECT_EQ(first.segmentsOf(materialColour), static_cast<int>(first.segments.size()));
    const auto onBorder = [](const std::array<float, 2>& p) {
        const auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
        return near(p[0], 30) || near(p[0], 70) || near(p[1], 30) || near(p[1], 70);
    };
    for (const NurbsSurfaceSegment& s : first.segments)
        EXPECT_TRUE(onBorder(s.a) && onBorder(s.b));
    // Selected: the trim lines take the selection colour; no shading in
    // face wireframe; nothing in the second pass of an opaque surface.
    EXPECT_EQ(rig.pass(false, false, true).segmentsOf(rig.engine.getSelectionColor()),
              static_cast<int>(first.segments.size()));
    EXPECT_EQ(rig.pass(false, true).polygons, 0);
    EXPECT_TRUE(rig.pass(true).empty());
}

TEST(NurbsSurfaceDraw, PickingLeavesTheMaterialAndItsKeysAlone) {
    QxGLTestContext gl(100, 100);
    ASSERT_TRUE(gl.isValid());
    setUpView();
    SurfaceRig rig(0.5f);
    // An animated transparency: any write of the opacity would add a key.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(std::make_unique<QxBSplineCurve>(
        std::vector<double>{0, 0, 1, 1}, std::vector<Qx3DVector>{{0.0, 0.5, 1.0}, {1.0, 0.5, 1.0}},
        1, false));
    ASSERT_TRUE(rig.material.setParameterAnimationCurves(std::move(curves), {1.0f}, {0.0f},
                                                         materialTransparency));
    const QxBSplineCurve before = *rig.material.getParameterCurve(materialTransparency, 0);

    const NurbsSurfaceFeedback picked = NurbsSurfaceFeedback::of([&] {
        for (int p = 0; p < rig.drawer().getPartCount(); ++p)
            rig.drawer().drawTwoPass(p, false, rig.engine);
    });
    // Shaded as opaque, with opacity 1 handed to the engine.
    EXPECT_GT(picked.polygons, 0);
    EXPECT_FLOAT_EQ(rig.engine.opacity, 1.0f);
    EXPECT_FLOAT_EQ(rig.material.getOpacity(), 0.5f);
    const QxBSplineCurve* after = rig.material.getParameterCurve(materialTransparency, 0);
    ASSERT_NE(after, nullptr);
    ASSERT_EQ(after->getControlPointCount(), before.getControlPointCount());
    for (std::size_t k = 0; k < before.getControlPointCount(); ++k) {
        const Qx3DVector& a = after->getControlPoints()[k];
        const Qx3DVector& b = before.getControlPoints()[k];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << k;
    }
    EXPECT_EQ(after->getKnotVector(), before.getKnotVector());
}

} // namespace
