/*
 * Builds and draws the wire frame of a segment metaball. computeFrame turns the figure's end
 * points and radii into visible radii, cap centres and corner points, and subdivides and warps the
 * edges when the figure has a warp; drawWire sends the result to OpenGL. The frame is computed
 * anew for each draw, with nothing cached. Narrowing the box instead reads the figure's element,
 * and leaves the box alone when there is none.
 */
#include "metaball/QxMetaLineDrawer.h"

#include "figures/core/QxGLEngine.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaLocalFrame.h"
#include "metaball/QxMetaWireDrawing.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double shortSegment = 5e-05;

// Each bound b becomes centre + (b - centre) * metaSurfaceRatio.
void shrinkAbout(const Qx3DPoint& centre, double& maxX, double& maxY, double& maxZ, double& minX,
                 double& minY, double& minZ) {
    const double c[3] = {centre.x, centre.y, centre.z};
    double* hi[3] = {&maxX, &maxY, &maxZ};
    double* lo[3] = {&minX, &minY, &minZ};
    // The centre need not be the middle of the box, so each side is scaled by its own distance
    // from it.
    for (int k = 0; k < 3; ++k) {
        *hi[k] = c[k] + (*hi[k] - c[k]) * metaSurfaceRatio;
        *lo[k] = c[k] + (*lo[k] - c[k]) * metaSurfaceRatio;
    }
}

Qx3DPoint lerp(const Qx3DPoint& a, const Qx3DPoint& b, double t) {
    return a + (b - a) * t;
}

} // namespace

QxMetaLineDrawer::QxMetaLineDrawer(int pickMode, QxMetaLineFigure* owner)
    : QxMetaWireDrawer(pickMode, owner) {}

const QxMetaLineFigure& QxMetaLineDrawer::line() const {
    return *static_cast<const QxMetaLineFigure*>(figure);
}

void QxMetaLineDrawer::computeFrame(const QxMetaLineFigure& f, Frame& out) {
    const double rs = f.getStartRadius();
    const double re = f.getEndRadius();
    double vs = QxMetaLineElement::visibleRadius(rs, re);
    double ve = QxMetaLineElement::visibleRadius(re, rs);
    const Qx3DPoint start = f.getStart();
    const Qx3DPoint end = f.getEnd();
    const Qx3DPoint axis = end - start;
    const double u = axis.length();
    // Below shortSegment the axis is too short to normalise, so the x axis stands in as the
    // direction.
    const Qx3DPoint n = u >= shortSegment ? axis * (1.0 / u) : Qx3DPoint(1, 0, 0);

    // The caps are the outer poles of the visible spheres, so they must be placed before vs and ve
    // are turned into cone radii below.
    Qx3DPoint startCap = start - n * vs;
    Qx3DPoint endCap = end + n * ve;
    if (u >= shortSegment) {
        const double dv = ve - vs;
        if (std::fabs(dv) >= u) {
            // One visible end sphere holds the other and no cone touches both:
            // frame the larger sphere alone.
            const Qx3DPoint centre = dv >= 0.0 ? end : start;
            const double r = dv >= 0.0 ? ve : vs;
            startCap = centre - n * r;
            endCap = centre + n * r;
            vs = r;
            ve = r;
        } else {
            // Radii, in the cap planes, of the cone touching both end spheres.
            const double factor = u / std::sqrt(u * u - dv * dv);
            // factor is 1 / cos and e the tangent of the cone's half angle, whose sine is dv / u.
            // For u = 10, vs = 2 and ve = 8, factor = 1.25 and e = 0.75, so the start radius
            // becomes 2.5 - 1.5 = 1 and the end radius 10 + 6 = 16.
            const double e = factor * dv / u;
            vs = factor * vs - vs * e;
            ve = factor * ve + ve * e;
        }
    }

    double ay = 0.0;
    double az = 0.0;
    directionToRotationAngles(n, ay, az);
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, 0.0, ay, az);
    const Qx3DPoint c = Qx3DPoint(0, 1, 0).transformed(rotation);
    const Qx3DPoint d = Qx3DPoint(0, 0, 1).transformed(rotation);
    // The signs go round the square, so neighbouring indexes share an edge; the line loop and the
    // (k + 1) % 4 step below depend on that order.
    const double signC[4] = {1, -1, -1, 1};
    const double signD[4] = {1, 1, -1, -1};
    Qx3DPoint sc[4];
    Qx3DPoint ec[4];
    for (int k = 0; k < 4; ++k) {
        sc[k] = startCap + c * (signC[k] * vs) + d * (signD[k] * vs);
        ec[k] = endCap + c * (signC[k] * ve) + d * (signD[k] * ve);
    }

    const QxMetaWarp* warp = f.getWarp();
    // Unwarped edges are straight, so the corners suffice. The other array slots are not filled,
    // and readers must stop at the counts.
    if (warp == nullptr) {
        out.loopCount = 4;
        out.joinCount = 2;
        for (int k = 0; k < 4; ++k) {
            out.startLoop[k] = sc[k];
            out.endLoop[k] = ec[k];
            out.joins[k][0] = sc[k];
            out.joins[k][1] = ec[k];
        }
        return;
    }

    // Warped about the frame's own middle, which lies (ve - vs) / 2 beyond the
    // segment's midpoint when the visible radii differ.
    const Qx3DPoint middle = (startCap + endCap) * 0.5;
    const auto warped = [&](const Qx3DPoint& p) {
        return middle + metaWarpForward(warp, p - middle);
    };
    out.loopCount = maxLoopPoints;
    out.joinCount = maxJoinPoints;
    for (int k = 0; k < 4; ++k) {
        const int next = (k + 1) % 4;
        // Each edge leaves out its last corner because the next edge starts with it, giving 4 * 5
        // = 20 loop points. The joins are open lines and include both ends, 11 points each.
        for (int i = 0; i < squareDivisions; ++i) {
            const double t = static_cast<double>(i) / squareDivisions;
            out.startLoop[k * squareDivisions + i] = warped(lerp(sc[k], sc[next], t));
            out.endLoop[k * squareDivisions + i] = warped(lerp(ec[k], ec[next], t));
        }
        for (int i = 0; i <= joinDivisions; ++i)
            out.joins[k][i] = warped(lerp(sc[k], ec[k], static_cast<double>(i) / joinDivisions));
    }
}

void QxMetaLineDrawer::drawWire(QxGLEngine&) const {
    Frame frame;
    computeFrame(line(), frame);
    for (const Qx3DPoint* loop : {frame.startLoop, frame.endLoop}) {
        glBegin(GL_LINE_LOOP);
        for (int i = 0; i < frame.loopCount; ++i)
            glVertex3d(loop[i].x, loop[i].y, loop[i].z);
        glEnd();
    }
    for (const auto& join : frame.joins) {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < frame.joinCount; ++i)
            glVertex3d(join[i].x, join[i].y, join[i].z);
        glEnd();
    }
}

void QxMetaLineDrawer::narrowToShown(double& maxX, double& maxY, double& maxZ, double& minX,
                                     double& minY, double& minZ, const Qx3DTMatrix* m) const {
    const QxMetaLineElement* element = line().getElement();
    if (element == nullptr)
        return;
    // The centre has to be in the same coordinates as the bounds, so it is mapped whenever a
    // matrix is given.
    const Qx3DPoint& mid = element->getMidpoint();
    shrinkAbout(m != nullptr ? mid.transformed(*m) : mid, maxX, maxY, maxZ, minX, minY, minZ);
}
