#include "view/QxAxisIndicator.h"

#include "figures/core/QxGLEngine.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometricQueries.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double degreesToRadians = 0.0174532925199433;
// Window depth of everything the indicator draws: in front of the scene.
constexpr double indicatorDepth = 0.001;

// x' = x cos t - y sin t, y' = y cos t + x sin t.
void turn(double& x, double& y, double t) {
    const double c = std::cos(t), s = std::sin(t);
    const double nx = x * c - y * s;
    const double ny = y * c + x * s;
    x = nx;
    y = ny;
}

struct Candidate {
    float a1, a2, a3;
    // Screen directions (across, up) of the pair's first and second axis.
    double first[2], second[2];
};

constexpr double R[2] = {1, 0}, L[2] = {-1, 0}, U[2] = {0, 1}, D[2] = {0, -1};

// Views along Z for pairs of X and Y half-axes (X first).
constexpr Candidate alongZ[8] = {
    {0, -90, -90, {R[0], R[1]}, {U[0], U[1]}}, {0, 90, 90, {L[0], L[1]}, {U[0], U[1]}},
    {0, 90, -90, {R[0], R[1]}, {D[0], D[1]}},  {0, -90, 90, {L[0], L[1]}, {D[0], D[1]}},
    {0, 90, 0, {U[0], U[1]}, {R[0], R[1]}},    {0, -90, 0, {D[0], D[1]}, {R[0], R[1]}},
    {180, -90, 0, {U[0], U[1]}, {L[0], L[1]}}, {-90, 90, 90, {D[0], D[1]}, {L[0], L[1]}},
};
// Views along X for pairs of Y and Z half-axes (Y first).
constexpr Candidate alongX[8] = {
    {0, 0, 0, {R[0], R[1]}, {U[0], U[1]}},     {0, 0, 180, {L[0], L[1]}, {U[0], U[1]}},
    {180, 0, 180, {R[0], R[1]}, {D[0], D[1]}}, {180, 0, 0, {L[0], L[1]}, {D[0], D[1]}},
    {90, 0, 180, {U[0], U[1]}, {R[0], R[1]}},  {90, 0, 0, {D[0], D[1]}, {R[0], R[1]}},
    {-90, 0, 0, {U[0], U[1]}, {L[0], L[1]}},   {-90, 0, 180, {D[0], D[1]}, {L[0], L[1]}},
};
// Views along Y for pairs of X and Z half-axes (X first).
constexpr Candidate alongY[8] = {
    {90, 0, 90, {U[0], U[1]}, {R[0], R[1]}},  {-90, 0, -90, {U[0], U[1]}, {L[0], L[1]}},
    {90, 0, -90, {D[0], D[1]}, {R[0], R[1]}}, {-90, 0, 90, {D[0], D[1]}, {L[0], L[1]}},
    {0, 0, -90, {R[0], R[1]}, {U[0], U[1]}},  {180, 0, 90, {R[0], R[1]}, {D[0], D[1]}},
    {0, 0, 90, {L[0], L[1]}, {U[0], U[1]}},   {-180, 0, -90, {L[0], L[1]}, {D[0], D[1]}},
};

// A half-axis: world axis index and sign.
struct HalfAxis {
    int axis;
    double sign;
    std::uint8_t bit;
};

constexpr HalfAxis px{0, 1, QxAxisIndicator::plusX}, mx{0, -1, QxAxisIndicator::minusX},
    py{1, 1, QxAxisIndicator::plusY}, my{1, -1, QxAxisIndicator::minusY},
    pz{2, 1, QxAxisIndicator::plusZ}, mz{2, -1, QxAxisIndicator::minusZ};

// The triangles between half-axes of different axes, in their tie-breaking order.
constexpr HalfAxis trianglePairs[12][2] = {
    {mx, mz}, {my, mz}, {px, mz}, {py, mz}, {mx, pz}, {my, pz},
    {px, pz}, {py, pz}, {mx, my}, {px, my}, {mx, py}, {px, py},
};

Qx3DPoint unproject(double x, double y, const double modelview[16], const double projection[16],
                    const int viewport[4]) {
    double p[3] = {0, 0, 0};
    gluUnProject(x, y, indicatorDepth, modelview, projection, viewport, &p[0], &p[1], &p[2]);
    return {p[0], p[1], p[2]};
}

void vertex(const Qx3DPoint& p) {
    glVertex3d(p.x, p.y, p.z);
}

void line(const Qx3DPoint& a, const Qx3DPoint& b) {
    glBegin(GL_LINES);
    vertex(a);
    vertex(b);
    glEnd();
}

void setStipple(bool on) {
    if (on) {
        glLineStipple(1, 0x2222);
        glEnable(GL_LINE_STIPPLE);
    } else {
        glDisable(GL_LINE_STIPPLE);
    }
}

} // namespace

double QxAxisIndicator::getIndicatorSize(int width, int height) {
    return std::max(std::min(width, height) / 25.0, 12.0);
}

void QxAxisIndicator::getRotatedAxis(int axis, double viewAngle1, double viewAngle2,
                                     double viewAngle3, double out[3]) {
    double d = axis == 0 ? 1.0 : 0.0;
    double a = axis == 1 ? 1.0 : 0.0;
    double u = axis == 2 ? 1.0 : 0.0;
    turn(d, a, -viewAngle3 * degreesToRadians);
    turn(u, d, -viewAngle2 * degreesToRadians);
    turn(a, u, -viewAngle1 * degreesToRadians);
    out[0] = d;
    out[1] = a;
    out[2] = u;
}

void QxAxisIndicator::draw(const double modelview[16], const double projection[16],
                           const int viewport[4]) {
    const QxCamera* camera = engine.getCamera();
    const double a1 = camera ? camera->viewAngle1 : 0.0;
    const double a2 = camera ? camera->viewAngle2 : 0.0;
    const double a3 = camera ? camera->viewAngle3 : 0.0;
    const double s = getIndicatorSize(viewport[2], viewport[3]);
    const int whole = static_cast<int>(s);
    const int x = viewport[0] + viewport[2] - whole - 9;
    const int y = viewport[1] + whole + 13;
    const Qx3DPoint origin = unproject(x, y, modelview, projection, viewport);
    const unsigned int glyphs = engine.getFontListBase();

    for (int j = 0; j < 3; ++j) {
        double v[3];
        getRotatedAxis(j, a1, a2, a3, v);
        engine.setColor(axisColors[j]);
        const bool away = v[0] < -0.00001;
        setStipple(away);
        const Qx3DPoint end =
            unproject(x + static_cast<int>(s * v[1]), y + static_cast<int>(s * v[2]), modelview,
                      projection, viewport);
        line(origin, end);

        const Qx3DPoint label =
            unproject(x - static_cast<int>(-1.2 * s * v[1]) - 5,
                      y - static_cast<int>(-1.2 * s * v[2]) - 5, modelview, projection, viewport);
        glRasterPos3d(label.x, label.y, label.z);
        glCallList(glyphs + 120 + j);

        setStipple(!away);
        if (showNegativeAxes) {
            engine.setColor(axisColors[j + 3]);
            line(origin, origin - (end - origin));
        }
    }
    setStipple(false);
}

std::uint8_t QxAxisIndicator::hitTest(int mouseX, int mouseY, float& a1, float& a2,
                                      float& a3) const {
    const QxCamera* camera = engine.getCamera();
    if (camera == nullptr) {
        return 0;
    }
    // The triad as draw puts it on the screen: the same origin (client pixels,
    // y downwards) and the same screen directions, whatever the projection of
    // the scene.
    const int w = camera->viewportWidth, h = camera->viewportHeight;
    const double s = getIndicatorSize(w, h);
    const int whole = static_cast<int>(s);
    const double ox = w - whole - 9;
    const double oy = h - (whole + 13);
    double v[3][3];
    for (int j = 0; j < 3; ++j) {
        getRotatedAxis(j, camera->viewAngle1, camera->viewAngle2, camera->viewAngle3, v[j]);
    }

    // Distance to the six half-axes, each reaching to its label, in the order
    // +X, -X, +Y, ...
    const Qx3DPoint mouse(mouseX, mouseY, 0);
    const Qx3DPoint origin(ox, oy, 0);
    double best = std::numeric_limits<double>::infinity();
    std::uint8_t bestBit = 0;
    for (int j = 0; j < 3; ++j) {
        for (int sign = 0; sign < 2; ++sign) {
            const double k = sign == 0 ? 1.2 * s : -1.2 * s;
            const Qx3DSegment segment(origin, {ox + k * v[j][1], oy - k * v[j][2], 0});
            Qx3DPoint foot;
            if (!projectPointOntoSegment(mouse, foot, segment) ||
                !isPointOnSegment(segment, foot)) {
                continue;
            }
            const double d = (foot - mouse).length();
            if (d < best) {
                best = d;
                bestBit = static_cast<std::uint8_t>(1 << (2 * j + sign));
            }
        }
    }
    if (best < 3.0) {
        return bestBit;
    }

    // The triangles between every two half-axes of different axes, as drawn
    // (half-axes of length s); where several cover the mouse the one nearest
    // the viewer wins, the earlier one on equal depth. A triangle seen edge-on
    // covers nothing.
    const double mx = mouseX - ox, my = oy - mouseY; // right and up from the origin
    double nearest = -std::numeric_limits<double>::infinity();
    int hit = -1;
    for (int t = 0; t < 12; ++t) {
        const HalfAxis& a = trianglePairs[t][0];
        const HalfAxis& b = trianglePairs[t][1];
        const double* va = v[a.axis];
        const double* vb = v[b.axis];
        const double ax = s * a.sign * va[1], ay = s * a.sign * va[2];
        const double bx = s * b.sign * vb[1], by = s * b.sign * vb[2];
        const double det = ax * by - ay * bx;
        if (std::fabs(det) < 1e-6 * s * s) {
            continue;
        }
        // mouse = p a + q b
        const double p = (mx * by - my * bx) / det;
        const double q = (ax * my - ay * mx) / det;
        if (p < 0.0 || q < 0.0 || p + q > 1.0) {
            continue;
        }
        const double depth = p * a.sign * va[0] + q * b.sign * vb[0];
        if (depth > nearest) {
            nearest = depth;
            hit = t;
        }
    }
    if (hit < 0) {
        return 0;
    }

    // The view along the third axis that keeps the pair's current screen
    // directions best.
    const HalfAxis& first = trianglePairs[hit][0].axis < trianglePairs[hit][1].axis
                                ? trianglePairs[hit][0]
                                : trianglePairs[hit][1];
    const HalfAxis& second =
        &first == &trianglePairs[hit][0] ? trianglePairs[hit][1] : trianglePairs[hit][0];
    const Candidate* candidates = first.axis == 0 ? (second.axis == 1 ? alongZ : alongY) : alongX;
    const double* f = v[first.axis];
    const double* g = v[second.axis];
    double bestScore = -std::numeric_limits<double>::infinity();
    const Candidate* winner = &candidates[0];
    for (int c = 0; c < 8; ++c) {
        const Candidate& k = candidates[c];
        const double score =
            f[1] * k.first[0] + f[2] * k.first[1] + g[1] * k.second[0] + g[2] * k.second[1];
        if (score > bestScore) {
            bestScore = score;
            winner = &k;
        }
    }
    a1 = winner->a1;
    a2 = winner->a2;
    a3 = winner->a3;
    return static_cast<std::uint8_t>(first.bit | second.bit);
}
