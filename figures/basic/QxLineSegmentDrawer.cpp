/*
 * Draws a segment as unlit, untextured GL lines in one colour chosen up front. drawPart reads the
 * ends and radius from the figure at each call, so an edit shows at the next drawing with nothing
 * to refresh here. The camera's half size sets the arrowhead length and the tube threshold, while
 * the tube itself has the figure's radius in model units. The helper functions set no colour or GL
 * state and rely on what drawPart has set before them.
 */
#include "figures/basic/QxLineSegmentDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxCamera.h"
#include "geometry/QxDegreeTables.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

namespace {
// The smallest radius that counts as one. It takes over from the camera's threshold once halfSize
// drops below 0.01, since 0.005 * 0.01 = 5e-05.
constexpr double visibleRadius = 5e-05;
constexpr int circlePoints = 24; // one every 15 degrees
// Cosine and sine of 30 degrees: each barb leaves the tip at that angle to the line and is as long
// as the length passed in.
constexpr double arrowBack = 0.866;
constexpr double arrowSide = 0.5;

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

void drawArrowhead(const Qx3DPoint& start, const Qx3DPoint& end, double length) {
    double ax = 0.0, ay = 0.0;
    directionToRotationAnglesXY(end - start, ax, ay);
    Qx3DTMatrix r;
    makeRotationMatrix(r, ax, ay, 0.0);
    // The matrix columns are the rotated axes. The z column lies along the segment, so x and y
    // give the two planes that hold the barbs.
    const Qx3DPoint rx(r(0, 0), r(1, 0), r(2, 0));
    const Qx3DPoint ry(r(0, 1), r(1, 1), r(2, 1));
    const Qx3DPoint rz(r(0, 2), r(1, 2), r(2, 2));
    const Qx3DPoint back = rz * (-arrowBack);
    glBegin(GL_LINES);
    for (const Qx3DPoint& side : {rx, rx * -1.0, ry, ry * -1.0}) {
        vertex(end);
        vertex(end + (back + side * arrowSide) * length);
    }
    glEnd();
}

void drawTube(const Qx3DPoint& start, const Qx3DPoint& end, double radius) {
    const Qx3DPoint d = end - start;
    if (d.length() < 1e-12)
        return;
    // Two vectors across the segment span the circles. A segment parallel to z has a zero cross
    // product with z, so x is used instead; without that, setLength would have no direction to
    // scale.
    Qx3DPoint p1 = Qx3DPoint::cross(d, Qx3DPoint(0, 0, 1));
    if (p1.length() < 1e-12)
        p1 = Qx3DPoint::cross(d, Qx3DPoint(1, 0, 0));
    Qx3DPoint p2 = Qx3DPoint::cross(d, p1);
    p1.setLength(radius);
    p2.setLength(radius);

    const auto& sines = sinDegreeTable();
    const auto& cosines = cosDegreeTable();
    float ring[2][circlePoints][3];
    const Qx3DPoint centres[2] = {start, end};
    for (int c = 0; c < 2; ++c) {
        for (int k = 0; k < circlePoints; ++k) {
            // The tables are indexed by whole degrees: k = 0..23 gives 0..345, and the line loop
            // closes the circle without a repeated point.
            const auto degree = static_cast<std::size_t>(15 * k);
            const Qx3DPoint q = centres[c] + p2 * sines[degree] + p1 * cosines[degree];
            ring[c][k][0] = static_cast<float>(q.x);
            ring[c][k][1] = static_cast<float>(q.y);
            ring[c][k][2] = static_cast<float>(q.z);
        }
        glBegin(GL_LINE_LOOP);
        for (const auto& v : ring[c])
            glVertex3fv(v);
        glEnd();
    }
    glBegin(GL_LINES);
    // Steps of 6 join the rings at 0, 90, 180 and 270 degrees.
    for (int k = 0; k < circlePoints; k += circlePoints / 4) {
        glVertex3fv(ring[0][k]);
        glVertex3fv(ring[1][k]);
    }
    glEnd();
}
} // namespace

QxLineSegmentDrawer::QxLineSegmentDrawer(int pickMode, QxLineSegmentFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

void QxLineSegmentDrawer::setFigure(QxLineSegmentFigure* owner) {
    figure = owner;
}

void QxLineSegmentDrawer::drawPart(int&, int, bool, bool selected, bool secondPass,
                                   QxGLEngine& engine) {
    if (secondPass)
        return;
    const auto& segmentFigure = *static_cast<const QxLineSegmentFigure*>(figure);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    if (selected) {
        engine.setColor(engine.getSelectionColor());
    } else {
        const QxMaterial* m = segmentFigure.getMaterial();
        // A segment without a material still needs a colour, so it takes the engine's frame
        // colour.
        engine.setColor(m ? m->getDiffuse() : engine.getFigureFrameColor());
    }

    const Qx3DPoint& start = segmentFigure.getSegment().getStart();
    const Qx3DPoint& end = segmentFigure.getSegment().getEnd();
    glBegin(GL_LINES);
    vertex(start);
    vertex(end);
    glEnd();

    const double radius = segmentFigure.getRadius();
    const bool direction = engine.isDrawFigureDirection();
    if (radius > visibleRadius || direction) {
        const QxCamera* camera = engine.getCamera();
        // With halfSize 100 the arrowhead is 2.5 long and the tube appears above radius 0.5.
        // Without a camera the fractions apply to 1.
        const double scale = camera != nullptr ? camera->halfSize : 1.0;
        if (direction)
            drawArrowhead(start, end, arrowFraction * scale);
        if (radius > visibleRadius && radius > tubeFraction * scale)
            drawTube(start, end, radius);
    }
    glEnable(GL_LIGHTING);
}
