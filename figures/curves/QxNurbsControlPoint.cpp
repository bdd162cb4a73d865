#include "figures/curves/QxNurbsControlPoint.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxGLEngine.h"
#include "figures/groups/QxMemberEntry.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxCamera.h"
#include "geometry/QxGeometryConstants.h"

#include <GL/gl.h>

#include <cmath>

QxNurbsControlPoint::QxNurbsControlPoint(int pointIndex, QxModelFigure* ownerFigure,
                                         const Qx4DPoint* source)
    : QxControlPoint(pointIndex, nullptr, ownerFigure, 0), controlPoint(source) {}

Qx3DPoint& QxNurbsControlPoint::getPosition(Qx3DPoint& out) const {
    if (controlPoint == nullptr || std::fabs(controlPoint->w) < geometricTolerance) {
        out.set(0, 0, 0);
        return out;
    }
    out = controlPoint->to3DPoint();
    return out;
}

void QxNurbsControlPoint::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                         double& minY, double& minZ) const {
    Qx3DPoint p;
    getPosition(p);
    maxX = minX = p.x;
    maxY = minY = p.y;
    maxZ = minZ = p.z;
}

// The plain handle drawing, with the position computed from the weighted point
// (the base class draws a stored Cartesian point, which this handle lacks).
void QxNurbsControlPoint::drawPart(int&, int, bool, bool, bool secondPass, QxGLEngine& engine) {
    if (secondPass)
        return;
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    const QxApplicationOptions& options = getApplicationOptions();
    bool animated = false;
    if (!selected && owner != nullptr && owner->getGroup() != nullptr && memberEntry != nullptr) {
        const QxControlPointPaths* paths = memberEntry->controlPointPaths.get();
        animated = paths != nullptr && index >= 0 &&
                   static_cast<std::size_t>(index) < paths->size() &&
                   (*paths)[static_cast<std::size_t>(index)] != nullptr;
    }
    if (selected)
        engine.setColor(engine.getSelectedControlPointColor());
    else if (animated)
        engine.setColor(options.controlPointAnimationColor);
    else
        engine.setColor(engine.getControlPointColor());

    const QxCamera* camera = engine.getCamera();
    const double scale = camera != nullptr ? camera->halfSize : 1.0;
    Qx3DPoint p;
    getPosition(p);
    drawHandleAt(engine, p, 0.025 * scale);
    glEnable(GL_LIGHTING);
}
