/*
 * Turns a joint's shape into line segments and draws them with OpenGL. drawPart sets colour and
 * depth range, has collectLines gather the segments for the joint's kind, and emits them as point
 * pairs. Bones to child joints begin at getBoneStartPoint, which follows the shape's values just
 * as the joint's own marks do. getBoundingBox has no camera to go by, so marks scaled to the view
 * are not counted in it.
 */
#include "figures/groups/QxJointDrawer.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointShape.h"
#include "geometry/QxCamera.h"
#include "geometry/QxDegreeTables.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double jointDepthStep = static_cast<double>(0.00008f);

Qx3DPoint column(const Qx3DTMatrix& m, int k) {
    return {m(0, k), m(1, k), m(2, k)};
}

// The rotation part of the joint frame: columns a, c = r x a, r.
Qx3DTMatrix frameRotation(const QxJointShape& s) {
    Qx3DTMatrix f;
    setIdentityMatrix(f);
    const Qx3DPoint c = s.getUnitCrossAxis();
    const Qx3DPoint* columns[3] = {&s.unitAxis, &c, &s.unitReferenceDirection};
    for (int k = 0; k < 3; ++k) {
        f(0, k) = columns[k]->x;
        f(1, k) = columns[k]->y;
        f(2, k) = columns[k]->z;
    }
    return f;
}

double value(const QxJointShape& s, std::size_t i) {
    return i < s.values.size() ? s.values[i] : 0.0;
}

// Free rotate: G = F * Rx(val1) * Rz(val0).
Qx3DTMatrix freeRotation(const QxJointShape& s) {
    // The product acts from right to left: the turn by value 0 first, then the tilt by value 1,
    // then the joint frame. Rotations do not commute, so the factors cannot change places.
    Qx3DTMatrix tilt;
    Qx3DTMatrix turn;
    makeRotationMatrix(tilt, value(s, 1), 0.0, 0.0);
    makeRotationMatrix(turn, 0.0, 0.0, value(s, 0));
    return frameRotation(s) * tilt * turn;
}

// Free move-rotate: G = B * Rz(val5) * Ry(val4) * Rx(val3), B turning the
// world axes onto the joint's.
Qx3DTMatrix freeMoveRotation(const QxJointShape& s, double l) {
    double ax = 0.0;
    double ay = 0.0;
    double az = 0.0;
    getFrameRotationAngles(s.unitAxis * l, s.unitReferenceDirection * l, ax, ay, az);
    Qx3DTMatrix b;
    makeRotationMatrix(b, ax, ay, az);
    Qx3DTMatrix g;
    makeRotationMatrix(g, value(s, 3), value(s, 4), value(s, 5));
    return b * g;
}

Qx3DPoint freeMovePoint(const QxJointShape& s) {
    const Qx3DPoint c = s.getUnitCrossAxis();
    return s.position + s.unitAxis * value(s, 0) + c * value(s, 1) +
           s.unitReferenceDirection * value(s, 2);
}

// D turned by val0 about R (D itself when R is degenerate).
Qx3DPoint turnedAxis(const QxJointShape& s) {
    Qx3DTMatrix m;
    if (!makeAxisRotationMatrix(m, value(s, 0), s.referenceDirection))
        return s.axis;
    // The matrix may carry a shift in its last column. axis is a direction, not a point, so only
    // the turning part may act on it.
    Qx3DTMatrix noShift = m;
    noShift(0, 3) = noShift(1, 3) = noShift(2, 3) = 0.0;
    return s.axis.transformed(noShift);
}

void addLine(std::vector<Qx3DPoint>& lines, const Qx3DPoint& a, const Qx3DPoint& b) {
    lines.push_back(a);
    lines.push_back(b);
}

// A closed loop of 12 points: centre + rho * (cos t * u + sin t * v).
void addLoop(std::vector<Qx3DPoint>& lines, const Qx3DPoint& centre, double rho,
             const Qx3DPoint& cosAxis, const Qx3DPoint& sinAxis) {
    const auto& sine = sinDegreeTable();
    const auto& cosine = cosDegreeTable();
    const auto at = [&](int degree) {
        return centre + cosAxis * (rho * cosine[degree]) + sinAxis * (rho * sine[degree]);
    };
    // Steps of 30 degrees give 12 segments. The remainder maps the last end, 360, back to 0, which
    // closes the loop on its first point.
    for (int d = 0; d < 360; d += 30)
        addLine(lines, at(d), at((d + 30) % 360));
}

void addArrowhead(std::vector<Qx3DPoint>& lines, const QxJointShape& sh, const Qx3DPoint& e,
                  double s) {
    // 0.866 and 0.5 are about the cosine and sine of 30 degrees, so each barb is about s long: for
    // s = 2 it goes back 1.732 and sideways 1.
    const Qx3DPoint back = e - sh.unitAxis * (0.866 * s);
    const Qx3DPoint c = sh.getUnitCrossAxis() * (0.5 * s);
    const Qx3DPoint r = sh.unitReferenceDirection * (0.5 * s);
    addLine(lines, e, back + c);
    addLine(lines, e, back - c);
    addLine(lines, e, back + r);
    addLine(lines, e, back - r);
}

} // namespace

QxJointDrawer::QxJointDrawer(int pickMode, QxJointFigure* owner)
    : QxFigureDrawer(pickMode, owner) {}

bool QxJointDrawer::getPathPoint(const QxJointShape& s, Qx3DPoint& out) {
    if (!s.movePath)
        return false;
    double t0 = 0.0;
    double t1 = 0.0;
    if (!s.movePath->getParameterRange(t0, t1))
        return false;
    // The divisor is just above 1, so a value of exactly 1 stays at the end of the path instead of
    // jumping to its start. With a range of 0 to 4, value 0.5 gives 2, 1 gives 4 and 1.25 gives
    // about 1.
    const double t = t0 + std::fmod(value(s, 0), 1.000000001) * (t1 - t0);
    Qx3DPoint local;
    if (!s.movePath->getPosition3D(t, local))
        return false;
    const Qx3DPoint c = s.getUnitCrossAxis();
    // The path is given in the joint's own frame, so its x, y and z run along the axis, the cross
    // axis and the reference direction. out is written only on success.
    out = s.position + s.unitAxis * local.x + c * local.y + s.unitReferenceDirection * local.z;
    return true;
}

Qx3DPoint QxJointDrawer::getBoneStartPoint(const QxJointShape& s) {
    switch (s.kind) {
    case 1:
    case 3:
        // axis keeps its full length here, so the value is a fraction of it: 0.5 lands halfway to
        // the tip.
        return s.position + s.axis * value(s, 0);
    case 4:
        return s.position + column(freeRotation(s), 0) * s.axis.length();
    case 5: {
        Qx3DPoint w;
        return getPathPoint(s, w) ? w : s.position;
    }
    case 6:
        return freeMovePoint(s);
    default:
        return s.position;
    }
}

// Appends two points per segment and does not clear lines first. s is the base size of the marks,
// while the axis and the reference direction are drawn at their own lengths.
void QxJointDrawer::collectLines(const QxJointShape& sh, double s, bool showDirections,
                                 std::vector<Qx3DPoint>& lines) {
    if (sh.kind == 0)
        return;
    const Qx3DPoint& p = sh.position;
    const Qx3DPoint& d = sh.axis;
    const Qx3DPoint& r = sh.referenceDirection;
    const Qx3DPoint c = sh.getUnitCrossAxis();
    switch (sh.kind) {
    case 1:
    case 3: {
        addLine(lines, p, p + d);
        addArrowhead(lines, sh, p + d, s);
        const Qx3DPoint q = p + d * value(sh, 0);
        addLine(lines, q + c * (0.5 * s), q - c * (0.5 * s));
        addLine(lines, q + sh.unitReferenceDirection * (0.5 * s),
                q - sh.unitReferenceDirection * (0.5 * s));
        break;
    }
    case 2:
        addLine(lines, p - r, p + r);
        addLine(lines, p, p + turnedAxis(sh));
        addLoop(lines, p, 0.5 * s, sh.unitAxis, c);
        break;
    case 4: {
        const Qx3DTMatrix g = freeRotation(sh);
        const Qx3DPoint gx = column(g, 0);
        const Qx3DPoint gy = column(g, 1);
        const Qx3DPoint gz = column(g, 2);
        addLine(lines, p, p + gx * d.length());
        const double rho = 0.5 * s;
        addLoop(lines, p, rho, gx, gy);
        addLoop(lines, p, rho, gy, gz);
        addLoop(lines, p, rho, gz, gx);
        break;
    }
    case 5: {
        Qx3DPoint w;
        // This leaves only the switch, so bones and direction lines are still added below for a
        // joint without a usable path.
        if (!getPathPoint(sh, w))
            break;
        // The test is i + 1 < size because size - 1 would wrap around on an empty list. pathY and
        // pathZ are read with the same index and must be at least as long as pathX.
        for (std::size_t i = 0; i + 1 < sh.pathX.size(); ++i) {
            const auto world = [&](std::size_t k) {
                return p + sh.unitAxis * static_cast<double>(sh.pathX[k]) +
                       c * static_cast<double>(sh.pathY[k]) +
                       sh.unitReferenceDirection * static_cast<double>(sh.pathZ[k]);
            };
            addLine(lines, world(i), world(i + 1));
        }
        addLine(lines, w - Qx3DPoint(s, 0, 0), w + Qx3DPoint(s, 0, 0));
        addLine(lines, w - Qx3DPoint(0, s, 0), w + Qx3DPoint(0, s, 0));
        addLine(lines, w - Qx3DPoint(0, 0, s), w + Qx3DPoint(0, 0, s));
        break;
    }
    case 6: {
        const double l = 3.0 * s;
        const Qx3DPoint q = freeMovePoint(sh);
        const Qx3DTMatrix g = freeMoveRotation(sh, l);
        for (int k = 0; k < 3; ++k)
            addLine(lines, q, q + column(g, k) * (2.0 / 3.0 * l));
        addLine(lines, p, q);
        addLine(lines, p, p + sh.unitAxis * l);
        addLine(lines, p, p + c * l);
        addLine(lines, p, p + sh.unitReferenceDirection * l);
        break;
    }
    default:
        break;
    }

    if (const QxGroupNode* node = sh.getOwner()) {
        if (const std::vector<QxGroupNode*>* children = node->getChildren()) {
            const Qx3DPoint start = getBoneStartPoint(sh);
            for (const QxGroupNode* child : *children)
                if (child != nullptr && child->getKind() != 0)
                    addLine(lines, start, child->position);
        }
    }

    // Adds only what the switch has not drawn: kind 2 already has a line through p along r, and
    // kinds 1 and 3 have one along d.
    if (showDirections) {
        if (sh.kind != 2)
            addLine(lines, p, p + r);
        if (sh.kind == 2 || sh.kind == 4 || sh.kind == 5)
            addLine(lines, p, p + d);
    }
}

void QxJointDrawer::drawPart(int&, int, bool, bool selected, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    const auto* joint = static_cast<const QxJointFigure*>(figure);
    const QxJointShape* shape = joint->getJointShape();
    if (shape == nullptr || shape->kind == 0)
        return;
    const QxApplicationOptions& options = getApplicationOptions();
    engine.setColor(selected ? engine.getSelectionColor() : options.jointColor);
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    // A range from 0 to the tiny step puts the joint in front of nearly everything. Otherwise the
    // engine's range moves nearer by the step, so a joint wins over a surface at its own depth: 0
    // to 1 becomes 0 to about 0.99992, as OpenGL clamps at 0.
    if (options.jointThisSide)
        glDepthRange(0.0, jointDepthStep);
    else
        glDepthRange(depthNear - jointDepthStep, depthFar - jointDepthStep);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    const QxCamera* camera = engine.getCamera();
    const double s = 0.025 * (camera != nullptr ? camera->halfSize : 1.0);
    std::vector<Qx3DPoint> lines;
    collectLines(*shape, s, joint->isShowingDirections(), lines);
    glBegin(GL_LINES);
    for (const Qx3DPoint& q : lines)
        glVertex3d(q.x, q.y, q.z);
    glEnd();

    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    // The depth range is global OpenGL state, so it goes back to the engine's values for whatever
    // is drawn next.
    glDepthRange(depthNear, depthFar);
}

void QxJointDrawer::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    const auto* joint = static_cast<const QxJointFigure*>(figure);
    const QxJointShape* sh = joint->getJointShape();
    if (sh == nullptr)
        return;
    const Qx3DPoint& p = sh->position;
    // Three maxima, then three minima, all starting at the position, so a kind without a case
    // gives a box of one point. Without a shape the outputs are left untouched.
    double box[6] = {p.x, p.y, p.z, p.x, p.y, p.z};
    switch (sh->kind) {
    case 1:
        growBox(box, p + sh->axis);
        break;
    case 2:
        // The box restarts at p - r, one end of the reference line. Growing it to p + r then takes
        // in p as well.
        box[0] = box[3] = p.x - sh->referenceDirection.x;
        box[1] = box[4] = p.y - sh->referenceDirection.y;
        box[2] = box[5] = p.z - sh->referenceDirection.z;
        growBox(box, p + sh->referenceDirection);
        growBox(box, p + turnedAxis(*sh));
        break;
    case 3:
        growBox(box, p + sh->axis * value(*sh, 0));
        break;
    case 4:
        growBox(box, p + column(freeRotation(*sh), 0) * sh->axis.length());
        break;
    case 5:
        if (sh->movePath) {
            sh->movePath->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
            for (int k = 0; k < 3; ++k) {
                const double shift = k == 0 ? p.x : (k == 1 ? p.y : p.z);
                box[k] += shift;
                box[k + 3] += shift;
            }
        }
        break;
    case 6:
        growBox(box, p + sh->axis + sh->referenceDirection);
        break;
    default:
        break;
    }
    copyBox(box, maxX, maxY, maxZ, minX, minY, minZ);
}
