/*
 * Draws a curve figure in numbered parts. Each part before the last draws one edge of the control
 * polygon, if shown, and one span of the curve from the figure's precomputed points; the last part
 * draws the break points. getPartCount sets the numbering and drawPart checks against it before
 * touching the element or any GL state. Lighting is off while drawing and is enabled again on both
 * ways out.
 */
#include "metaball/QxMetaCurveDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

// Four strokes back from the end of the edge, 30 degrees off it, in two
// perpendicular planes through the edge.
void drawArrowHead(const Qx3DPoint& start, const Qx3DPoint& end, double s) {
    double ax = 0.0;
    double ay = 0.0;
    // Without a usable direction, as for an edge of no length, no head is drawn.
    if (!directionToRotationAnglesXY(end - start, ax, ay))
        return;
    Qx3DTMatrix m;
    makeRotationMatrix(m, ax, ay, 0.0);
    // 0.5 and 0.866 are the sine and cosine of 30 degrees, so each stroke has length s; the
    // negative z points back along the edge.
    const Qx3DPoint tips[4] = {{0.5 * s, 0.0, -0.866 * s},
                               {-0.5 * s, 0.0, -0.866 * s},
                               {0.0, 0.5 * s, -0.866 * s},
                               {0.0, -0.5 * s, -0.866 * s}};
    glBegin(GL_LINES);
    for (const Qx3DPoint& t : tips) {
        vertex(end);
        vertex(end + t.transformed(m));
    }
    glEnd();
}

} // namespace

QxMetaCurveDrawer::QxMetaCurveDrawer(int pickMode, QxMetaCurveFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

const QxMetaCurveFigure& QxMetaCurveDrawer::curveFigure() const {
    // The downcast holds because the constructor accepts only a QxMetaCurveFigure as owner.
    return *static_cast<const QxMetaCurveFigure*>(figure);
}

int QxMetaCurveDrawer::getPartCount() const {
    const QxMetaCurveElement* element = curveFigure().getElement();
    if (element == nullptr || element->isEmpty())
        return 0;
    // Four control points give an open curve 3 edges plus the break-point part, 4 in all; closed,
    // the edge back to the start makes 5.
    return static_cast<int>(element->getControlPointCount()) + (element->isClosed() ? 1 : 0);
}

void QxMetaCurveDrawer::drawPart(int&, int part, bool, bool selected, bool secondPass,
                                 QxGLEngine& engine) {
    const int parts = getPartCount();
    if (secondPass || part < 0 || part >= parts)
        return;
    const QxMetaCurveFigure& f = curveFigure();
    // Not null here: without an element the part count is 0 and the check above has returned.
    const QxMetaCurveElement& curve = *f.getElement();
    const QxMaterial* material = f.getMaterial();
    const std::uint32_t materialColour =
        material ? material->getDiffuse() : engine.getFigureFrameColor();
    const std::uint32_t selectionColour = engine.getSelectionColor();
    const bool direction = engine.isDrawFigureDirection();
    const bool polygonShown = f.isDrawControlPolygon() || f.isEditing() || direction;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    if (part == parts - 1) {
        const std::vector<bool>& corners = f.getCornerBreakPoints();
        const std::vector<double>& knots = curve.getKnotVector();
        const int degree = curve.getDegree();
        GLfloat previousSize = 1.0f;
        // The point size is global GL state, so it is saved here and put back after drawing.
        glGetFloatv(GL_POINT_SIZE, &previousSize);
        glPointSize(breakPointSize);
        glBegin(GL_POINTS);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            // Break point i lies at knot degree + i: with degree 3 the first one is knot 3.
            // Entries beyond the knot vector, or without a position, are skipped.
            const std::size_t knot = static_cast<std::size_t>(degree) + i;
            Qx3DPoint p;
            if (knot >= knots.size() || !curve.getPosition3D(knots[knot], p))
                continue;
            // Corners keep their own colour even when selected; with the polygon shown, the
            // polygon carries the selection colour instead.
            engine.setColor(corners[i]                  ? cornerColour
                            : selected && !polygonShown ? selectionColour
                                                        : materialColour);
            vertex(p);
        }
        glEnd();
        glPointSize(previousSize);
        glEnable(GL_LIGHTING);
        return;
    }

    if (polygonShown) {
        const int count = static_cast<int>(curve.getControlPointCount());
        Qx3DPoint a;
        Qx3DPoint b;
        curve.getControlPoint3D(static_cast<unsigned>(part), a);
        // The modulo matters for a closed curve, whose last edge runs from the last control point
        // back to point 0.
        curve.getControlPoint3D(static_cast<unsigned>((part + 1) % count), b);
        engine.setColor(selected          ? selectionColour
                        : f.isDrawCurve() ? engine.getFigureFrameColor()
                                          : materialColour);
        glBegin(GL_LINES);
        vertex(a);
        vertex(b);
        glEnd();
        if (direction && !(a == b)) {
            const QxCamera* camera = engine.getCamera();
            // The head's size follows the camera's halfSize, so it keeps its proportion to the
            // view when zooming.
            drawArrowHead(a, b, arrowFraction * (camera != nullptr ? camera->halfSize : 1.0));
        }
    }

    // Eleven knots of degree 3 give 11 - 6 - 1 = 4 spans; parts from 4 on draw no curve.
    const int spans = static_cast<int>(curve.getKnotCount()) - 2 * curve.getDegree() - 1;
    const std::vector<float>& points = f.getDrawPoints();
    const int divisions = f.getDivisions();
    if (f.isDrawCurve() && part < spans && divisions > 0) {
        const int available = static_cast<int>(points.size() / 3);
        const int first = part * divisions;
        // Neighbouring spans share a point: with 10 divisions, part 2 draws points 20 to 30. The
        // limit keeps the index inside the array, and with no points last is -1 and nothing is
        // drawn.
        const int last = std::min(first + divisions, available - 1);
        if (first < last) {
            engine.setColor(selected && !polygonShown ? selectionColour : materialColour);
            glBegin(GL_LINE_STRIP);
            for (int i = first; i <= last; ++i)
                glVertex3fv(&points[static_cast<std::size_t>(i) * 3]);
            glEnd();
        }
    }
    glEnable(GL_LIGHTING);
}
