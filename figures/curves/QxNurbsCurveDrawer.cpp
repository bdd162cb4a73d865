/*
 * Draws a NURBS curve figure in immediate-mode OpenGL, one numbered part per call. drawPart checks
 * the part number, then either hands the last part to drawKnotPoints or draws one control polygon
 * edge and, where a curve span has the same number, that span. Span points come from the polyline
 * cached in the figure, so the figure must have rebuilt it after an edit. Lighting is switched off
 * before lines and points are drawn and switched on again before returning, on both paths.
 */
#include "figures/curves/QxNurbsCurveDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsCurve.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr std::uint32_t creaseColour = 0x00FF00;
// Arrow heads keep their size on screen as this fraction of the visible half-size.
constexpr double arrowFraction = 0.025;
// The two factors give a barb of length about 1 (0.5 * 0.5 + 0.866 * 0.866) at 30 degrees to the
// edge, so s is the length of a barb.
constexpr double barbSide = 0.5;
constexpr double barbBack = 0.866;
constexpr float knotPointSize = 4.0f;

// A weight near zero has no finite Cartesian position, so the origin stands in and the division is
// avoided.
Qx3DPoint cartesianPoint(const Qx4DPoint& p) {
    if (std::fabs(p.w) < geometricTolerance)
        return {0, 0, 0};
    return p.to3DPoint();
}

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

// Four barbs from e back along the direction of the edge.
void drawArrowHead(const Qx3DPoint& e, const Qx3DPoint& direction, double s) {
    double ax = 0.0;
    double ay = 0.0;
    // Without angles the barbs cannot be turned. The test comes before glBegin, so leaving here
    // keeps no primitive open.
    if (!directionToRotationAnglesXY(direction.normalized(), ax, ay))
        return;
    Qx3DTMatrix r;
    makeRotationMatrix(r, ax, ay, 0.0);
    const Qx3DPoint barbs[4] = {{barbSide * s, 0.0, -barbBack * s},
                                {-barbSide * s, 0.0, -barbBack * s},
                                {0.0, barbSide * s, -barbBack * s},
                                {0.0, -barbSide * s, -barbBack * s}};
    glBegin(GL_LINES);
    for (const Qx3DPoint& b : barbs) {
        vertex(e);
        vertex(e + b.transformed(r));
    }
    glEnd();
}

} // namespace

QxNurbsCurveDrawer::QxNurbsCurveDrawer(int pickMode, QxNurbsCurveFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

int QxNurbsCurveDrawer::getPartCount() const {
    const auto* curveFigure = static_cast<const QxNurbsCurveFigure*>(figure);
    const QxNurbsCurve* curve = curveFigure->getCurve();
    if (curve == nullptr)
        return 0;
    const int n = static_cast<int>(curve->getControlPointCount());
    if (n == 0)
        return 0;
    // Five points closed give 5 edges, the last from point 4 to point 0, plus the knot point part:
    // 6. Open, they give 4 edges plus that part: 5.
    return curve->isClosed() ? n + 1 : n;
}

void QxNurbsCurveDrawer::drawHighlight(int part, bool wireframe, QxGLEngine& engine) {
    int load = 1;
    drawPart(load, part, wireframe, true, false, engine);
}

void QxNurbsCurveDrawer::drawKnotPoints(const QxNurbsCurveFigure& curveFigure, bool polygonShown,
                                        bool selected, std::uint32_t materialColour,
                                        QxGLEngine& engine) const {
    const QxNurbsCurve& curve = *curveFigure.getCurve();
    const int p = curve.getDegree();
    const int c = curveFigure.getPartCount();
    const std::vector<double>& knot = curve.getKnotVector();
    const std::vector<bool>& parts = curveFigure.partSelection;
    const std::vector<bool>& creases = curveFigure.creaseParts;
    const bool showSelection = engine.isDrawSelection();

    // The size is set before glBegin because OpenGL takes no point size change inside a primitive;
    // colour changes are allowed there.
    const float savedSize = engine.getPointSize();
    engine.setPointSize(knotPointSize);
    glBegin(GL_POINTS);
    for (int i = 0; i < c; ++i) {
        Qx3DPoint q;
        // Part i lies at knot p + i, the numbering selectPart uses too. A knot that cannot be
        // evaluated is skipped.
        if (!curve.getPosition3D(knot[static_cast<std::size_t>(p + i)], q))
            continue;
        // Selection wins over crease, and crease over the plain colours. Both lists are checked
        // for length because they may be shorter than c.
        const auto bit = static_cast<std::size_t>(i);
        if (showSelection && bit < parts.size() && parts[bit])
            engine.setColor(engine.getPartSelectionColor());
        else if (static_cast<int>(creases.size()) >= c && creases[bit])
            engine.setColor(creaseColour);
        else if (polygonShown || !selected)
            engine.setColor(materialColour);
        else
            engine.setColor(engine.getSelectionColor());
        vertex(q);
    }
    glEnd();
    // drawPart returns straight after this call, so the lighting it switched off is restored here.
    glEnable(GL_LIGHTING);
    engine.setPointSize(savedSize);
}

void QxNurbsCurveDrawer::drawPart(int& load, int part, bool, bool selected, bool secondPass,
                                  QxGLEngine& engine) {
    if (secondPass)
        return;
    const auto& curveFigure = *static_cast<const QxNurbsCurveFigure*>(figure);
    const QxNurbsCurve* curve = curveFigure.getCurve();
    if (curve == nullptr || curve->isEmpty())
        return;
    const int n = static_cast<int>(curve->getControlPointCount());
    const bool closed = curve->isClosed();
    const int last = closed ? n : n - 1;
    if (part < 0 || part > last)
        return;

    const QxMaterial* material = curveFigure.getMaterial();
    const std::uint32_t materialColour =
        material != nullptr ? material->getDiffuse() : engine.getFigureFrameColor();
    const bool direction = engine.isDrawFigureDirection();
    const bool polygonShown =
        curveFigure.showControlPolygon || curveFigure.interactiveEdit || direction;
    engine.setColor(materialColour);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    if (part == last) {
        drawKnotPoints(curveFigure, polygonShown, selected, materialColour, engine);
        return;
    }

    if (polygonShown) {
        if (selected)
            engine.setColor(engine.getSelectionColor());
        else if (curveFigure.showCurve)
            engine.setColor(engine.getFigureFrameColor());
        else
            engine.setColor(materialColour);
        const std::vector<Qx4DPoint>& cps = curve->getControlPoints();
        const Qx3DPoint a = cartesianPoint(cps[static_cast<std::size_t>(part)]);
        // The modulo serves the closing edge: for part n - 1 the end is point 0.
        const Qx3DPoint b = cartesianPoint(cps[static_cast<std::size_t>((part + 1) % n)]);
        glBegin(GL_LINES);
        vertex(a);
        vertex(b);
        glEnd();
        const Qx3DPoint edge = b - a;
        const bool degenerate =
            std::fabs(edge.x) < 1e-7 && std::fabs(edge.y) < 1e-7 && std::fabs(edge.z) < 1e-7;
        if (direction && !degenerate) {
            const QxCamera* camera = engine.getCamera();
            const double s = arrowFraction * (camera != nullptr ? camera->halfSize : 1.0);
            drawArrowHead(b, edge, s);
        }
    }

    const int p = curve->getDegree();
    // An open cubic with 11 knots has 11 - 6 - 1 = 4 spans. Parts numbered past the spans draw
    // only their edge.
    const int spans = static_cast<int>(curve->getKnotCount()) - 2 * p - 1;
    const float* points = curveFigure.getDrawPoints();
    if (curveFigure.showCurve && part < spans && points != nullptr) {
        // While the polygon is shown its edge carries the selection colour, so the curve keeps the
        // material colour.
        engine.setColor(polygonShown || !selected ? materialColour : engine.getSelectionColor());
        // Points per span as the cached polyline was made.
        const int D = (static_cast<int>(curveFigure.drawPoints.size() / 3) - 1) / spans;
        // With 123 cached floats and 4 spans, D = (41 - 1) / 4 = 10 and part 2 draws points 20 to
        // 30. Point 30 also starts part 3, so the strips join.
        glBegin(GL_LINE_STRIP);
        for (int k = part * D; k <= part * D + D; ++k)
            glVertex3fv(points + static_cast<std::size_t>(k) * 3);
        glEnd();
        load = (D + 1) * 3;
    }
    glEnable(GL_LIGHTING);
}
