#pragma once
// Draws a joint figure: one line symbol per joint kind in the joint colour,
// slightly in front of the model (or in front of everything with the
// "JointThisSide" option), and the bone lines to the child joints.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class QxJointFigure;
class QxJointShape;

class QxJointDrawer : public QxFigureDrawer {
public:
    QxJointDrawer(int pickMode, QxJointFigure* owner);

    // Nothing in the second pass; the part and wireframe flags are not used.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    // The symbol's extent (a move-path joint: its path shifted by the
    // position, without the frame's rotation).
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Where the bone lines to the child joints start: the joint's current
    // moving point (P for a rotate joint and for a move-path joint without a
    // path).
    static Qx3DPoint getBoneStartPoint(const QxJointShape& shape);
    // Every line the drawer draws for the shape, as pairs of end points in
    // world coordinates: the symbol (symbol size s), the bone lines and, when
    // showDirections is set, the raw direction vectors.
    static void collectLines(const QxJointShape& shape, double s, bool showDirections,
                             std::vector<Qx3DPoint>& lines);
    // The point of a move-path joint's path at its current value, in world
    // coordinates; false without a path.
    static bool getPathPoint(const QxJointShape& shape, Qx3DPoint& out);
};
