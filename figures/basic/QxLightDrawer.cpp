/*
 * Draws a light as OpenGL lines. drawPart takes the settings from the figure's QxLight, sizes the
 * cross and arrowhead from the camera, and gets a frame along the light's direction from
 * lightFrame. section places outline points in that frame, loop joins them into a closed line, and
 * generatorEnds picks the points that the side lines of a beam or cone run to. Lighting and
 * texturing are turned off first, so the lines show the plain colour set through the engine.
 */
#include "figures/basic/QxLightDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "figures/basic/QxLightFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxDegreeTables.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

// Marker sizes are a fixed fraction of the view's half size, so they keep
// their size on screen.
constexpr double markerFraction = 0.025;
constexpr double halfPi = 1.570796326794895;
constexpr int circlePoints = 12;
constexpr int circleStepDegrees = 30;

void lightDrawerVertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

void line(const Qx3DPoint& a, const Qx3DPoint& b) {
    lightDrawerVertex(a);
    lightDrawerVertex(b);
}

// The light's frame: rx along the direction, ry and rz across it.
struct Frame {
    Qx3DPoint rx, ry, rz;
};

// The rotation that carries +x onto the direction is applied to the three unit axes. A zero
// direction cannot be normalized, so a fixed quarter turn is used for it.
Frame lightFrame(const Qx3DPoint& direction) {
    Qx3DTMatrix r;
    double ay = 0.0;
    double az = 0.0;
    if (direction == Qx3DPoint(0.0, 0.0, 0.0))
        makeRotationMatrix(r, 0.0, -halfPi, 0.0);
    else {
        directionToRotationAngles(direction.normalized(), ay, az);
        makeRotationMatrix(r, 0.0, ay, az);
    }
    return {Qx3DPoint(1, 0, 0).transformed(r), Qx3DPoint(0, 1, 0).transformed(r),
            Qx3DPoint(0, 0, 1).transformed(r)};
}

// Cross-section points around centre: the square corners (-,-), (+,-), (+,+),
// (-,+) of half width h, or the twelve circle points of radius h.
std::vector<Qx3DPoint> section(const Qx3DPoint& centre, const Frame& f, double h, bool square) {
    std::vector<Qx3DPoint> points;
    if (square) {
        static constexpr int signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& s : signs)
            points.push_back(centre + f.ry * (s[0] * h) + f.rz * (s[1] * h));
        return points;
    }
    const auto& cosines = cosDegreeTable();
    const auto& sines = sinDegreeTable();
    for (int k = 0; k < circlePoints; ++k) {
        // k = 3 gives 90 degrees, cosine 0 and sine 1, so that point lies h along rz from the
        // centre.
        const auto degree = static_cast<std::size_t>(k * circleStepDegrees);
        points.push_back(centre + f.ry * (cosines[degree] * h) + f.rz * (sines[degree] * h));
    }
    return points;
}

void loop(const std::vector<Qx3DPoint>& points) {
    glBegin(GL_LINE_LOOP);
    for (const Qx3DPoint& p : points)
        lightDrawerVertex(p);
    glEnd();
}

// The section points a generator line runs to: every corner of a square,
// the points at 0, 90, 180 and 270 degrees of a circle.
std::vector<Qx3DPoint> generatorEnds(const std::vector<Qx3DPoint>& points) {
    // The number of points alone tells the two shapes apart. A circle's points are 30 degrees
    // apart, so three indices make a quarter turn; a change of circlePoints must change these
    // indices too.
    if (points.size() == 4)
        return points;
    return {points[0], points[3], points[6], points[9]};
}

} // namespace

QxLightDrawer::QxLightDrawer(int pickMode, QxLightFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

void QxLightDrawer::drawPart(int&, int, bool, bool selected, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    const QxLight& light = static_cast<QxLightFigure*>(figure)->getLight();
    engine.setColor(selected ? engine.getSelectionColor() : light.colour);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    const QxCamera* camera = engine.getCamera();
    // A half size of 40 gives s = 1; without a camera s is 0.025.
    const double s = markerFraction * (camera != nullptr ? camera->halfSize : 1.0);
    const Qx3DPoint& p = light.position;
    const Qx3DPoint& d = light.direction;
    const Qx3DPoint t = p + d;

    glBegin(GL_LINES);
    line(p + Qx3DPoint(s, 0, 0), p - Qx3DPoint(s, 0, 0));
    line(p + Qx3DPoint(0, s, 0), p - Qx3DPoint(0, s, 0));
    line(p + Qx3DPoint(0, 0, s), p - Qx3DPoint(0, 0, s));
    glEnd();

    if (light.kind != kLightPoint) {
        glBegin(GL_LINES);
        line(p, t);
        glEnd();

        const Frame f = lightFrame(d);
        if (light.kind == kLightArea) {
            // The size is the full side here but the half width or radius for a beam: size 2 draws
            // an area square of side 2 and a square beam of side 4.
            loop(section(p, f, 0.5 * light.size, true));
        } else if (light.kind == kLightBeam) {
            const auto start = section(p, f, light.size, light.squareLight);
            const auto end = section(t, f, light.size, light.squareLight);
            loop(start);
            loop(end);
            const auto a = generatorEnds(start);
            const auto b = generatorEnds(end);
            glBegin(GL_LINES);
            for (std::size_t k = 0; k < a.size(); ++k)
                line(a[k], b[k]);
            glEnd();
        } else if (light.kind == kLightSpot) {
            // The rim of a round cone lies at the direction's length from the position: with an
            // extent of 30 degrees and length 2, the base centre is 1.732 along the axis and the
            // radius is 1.
            const double a = light.spotExtent;
            const auto base =
                section(p + d * std::cos(a), f, std::sin(a) * d.length(), light.squareLight);
            loop(base);
            glBegin(GL_LINES);
            for (const Qx3DPoint& q : generatorEnds(base))
                line(p, q);
            glEnd();
        }

        // 0.866 and 0.5 are the cosine and sine of 30 degrees, so each barb has length s.
        const Qx3DPoint back = f.rx * (-0.866 * s);
        const Qx3DPoint sideY = f.ry * (0.5 * s);
        const Qx3DPoint sideZ = f.rz * (0.5 * s);
        glBegin(GL_LINES);
        line(t, t + back + sideY);
        line(t, t + back - sideY);
        line(t, t + back + sideZ);
        line(t, t + back - sideZ);
        glEnd();
    }
    glEnable(GL_LIGHTING);
}
