/*
 * Implements a figure's handle that reads its coordinates through a pointer on every query, so it
 * follows the point without being updated. The part and highlight drawing do nothing here.
 */
#include "figures/QxControlPoint.h"

#include "figures/QxGroupNode.h"
#include "figures/QxModelFigure.h"

QxControlPoint::QxControlPoint(int pointIndex, Qx3DPoint* positionSource,
                               QxModelFigure* ownerFigure, int pickMode)
    : QxDrawer(pickMode), owner(ownerFigure), index(pointIndex), position(positionSource) {
    // With no owner, or an owner outside a group, the lookup is skipped and memberEntry keeps its
    // initial state.
    if (owner)
        if (QxGroupNode* node = owner->getGroup())
            node->findMemberEntry(memberEntry, owner);
}

void QxControlPoint::drawPart(int&, int, bool, bool, bool, QxGLEngine&) {}

void QxControlPoint::drawHighlight(int, bool, QxGLEngine&) {}

void QxControlPoint::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                    double& minY, double& minZ) const {
    // A single point has no extent, so both limits coincide. position is dereferenced unchecked: a
    // subclass that passes null must override this and getPosition.
    maxX = minX = position->x;
    maxY = minY = position->y;
    maxZ = minZ = position->z;
}

Qx3DPoint& QxControlPoint::getPosition(Qx3DPoint& out) const {
    out.set(position->x, position->y, position->z);
    return out;
}
