/*
 * Computes where a joint's marker lies in world space from the joint's frame and parameter values,
 * and draws it as a cube or a point. Drawing and the bounding box both start from getPosition,
 * which leads through ikMarkerPosition to ikMarkerPositionFor with the node's own values. The
 * least-squares solver also calls ikMarkerPositionFor with trial values and repeats some of its
 * formulas in ownMarker, so the two have to change together.
 */
#include "operations/QxIkJointMarker.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointMatrices.h"
#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"

#include <GL/gl.h>

namespace {

// The joint frame's columns (a, r × a, r) applied to a local point.
Qx3DPoint ikMarkerFrameToWorld(const QxGroupNode& node, const Qx3DPoint& local) {
    const Qx3DPoint& a = node.unitAxis;
    const Qx3DPoint& r = node.unitReferenceDirection;
    const Qx3DPoint c = Qx3DPoint::cross(r, a);
    // Local x runs along the axis, y along r × a and z along the reference direction.
    // ikWorldToJoint lists its rows in the same order, and the two must agree.
    return a * local.x + c * local.y + r * local.z;
}

} // namespace

Qx3DPoint ikMarkerPosition(const QxGroupNode& node, int end) {
    return ikMarkerPositionFor(node, end, node.values);
}

Qx3DPoint ikMarkerPositionFor(const QxGroupNode& node, int end, std::span<const double> v) {
    const Qx3DPoint& p = node.position;
    if (end == 0)
        return p;
    const double p0 = v.empty() ? 0.0 : v[0];
    switch (node.getKind()) {
    case 1:
        // At parameter 0 the marker sits on the axis tip. With axis (2, 0, 0) a parameter of 0.5
        // puts it 3 units from the joint.
        return p + node.axis * (1.0 + p0);
    case 2: {
        Qx3DTMatrix m;
        if (!makeAxisRotationMatrix(m, p0, node.referenceDirection))
            return p + node.axis;
        return p + rotateDirection(m, node.axis);
    }
    case 3:
        return p + node.axis * p0;
    case 4: {
        const double p1 = v.size() > 1 ? v[1] : 0.0;
        Qx3DTMatrix rz;
        Qx3DTMatrix rx;
        makeRotationMatrix(rz, 0.0, 0.0, p0);
        makeRotationMatrix(rx, p1, 0.0, 0.0);
        // The turn by p0 about z acts first, then the turn by p1 about x. At p0 = 0 the direction
        // stays on x, so p1 has no effect there.
        const Qx3DPoint local = rotateDirection(rx * rz, Qx3DPoint(1, 0, 0));
        return p + ikMarkerFrameToWorld(node, local) * node.axis.length();
    }
    case 5: {
        if (!node.movePath)
            return p;
        double t0 = 0.0;
        double t1 = 0.0;
        if (!node.movePath->getParameterRange(t0, t1))
            return p;
        Qx3DPoint local;
        // p0 is a fraction of the curve's range: over 2 to 6, a value of 0.25 gives curve
        // parameter 3.
        node.movePath->getPosition3D(t0 + (t1 - t0) * p0, local);
        return p + ikMarkerFrameToWorld(node, local);
    }
    case 6: {
        const double p1 = v.size() > 1 ? v[1] : 0.0;
        const double p2 = v.size() > 2 ? v[2] : 0.0;
        return p + ikMarkerFrameToWorld(node, Qx3DPoint(p0, p1, p2));
    }
    default:
        return p + node.axis;
    }
}

unsigned QxIkJointMarker::colorFor(unsigned handleColor, unsigned selectedColor) const {
    // Selection wins over pinning, so a selected marker of a pinned joint is not grey.
    if (selected_)
        return selectedColor;
    if (node_->ikLocked)
        return lockedColor;
    return handleColor;
}

void QxIkJointMarker::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    glDisable(GL_LIGHTING);
    engine.setColor(
        colorFor(engine.getControlPointColor(), engine.getSelectedControlPointColor()));
    const Qx3DPoint p = getPosition();
    const double depthNear = engine.getDepthNear();
    const double depthFar = engine.getDepthFar();
    // Squeezes the marker into the front sliver of the depth range, so that figures drawn with the
    // full range do not cover it. The range read above is put back at the end.
    glDepthRange(0.0, static_cast<double>(0.00008f));
    if (getApplicationOptions().controlPointCube) {
        const QxCamera* camera = engine.getCamera();
        const float h = static_cast<float>(0.025 * (camera != nullptr ? camera->halfSize : 1.0));
        const float x = static_cast<float>(p.x);
        const float y = static_cast<float>(p.y);
        const float z = static_cast<float>(p.z);
        // Five vertex pairs make four faces around the x axis. The last pair repeats the first to
        // close the ring, and the quads below add the two x ends.
        static constexpr float strip[10][3] = {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1},
                                               {-1, 1, 1},   {1, 1, 1},   {-1, 1, -1}, {1, 1, -1},
                                               {-1, -1, -1}, {1, -1, -1}};
        glBegin(GL_QUAD_STRIP);
        for (const auto& s : strip)
            glVertex3f(x + s[0] * h, y + s[1] * h, z + s[2] * h);
        glEnd();
        glBegin(GL_QUADS);
        for (const float sx : {-1.0f, 1.0f}) {
            glVertex3f(x + sx * h, y - h, z - h);
            glVertex3f(x + sx * h, y + h, z - h);
            glVertex3f(x + sx * h, y + h, z + h);
            glVertex3f(x + sx * h, y - h, z + h);
        }
        glEnd();
    } else {
        glBegin(GL_POINTS);
        glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
        glEnd();
    }
    glDepthRange(depthNear, depthFar);
    glEnable(GL_LIGHTING);
}

void QxIkJointMarker::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                     double& minY, double& minZ) const {
    const Qx3DPoint p = getPosition();
    // The box is the marker point alone, without the extent of the drawn cube.
    maxX = minX = p.x;
    maxY = minY = p.y;
    maxZ = minZ = p.z;
}
