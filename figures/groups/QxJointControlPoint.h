#pragma once
// A handle of a joint figure: the origin (index 0), the end of the axis (1)
// or the end of the reference direction (2), read from the figure's shape at
// the moment of the call.

#include "figures/core/QxControlPoint.h"

class QxJointFigure;

class QxJointControlPoint : public QxControlPoint {
public:
    QxJointControlPoint(int index, QxJointFigure* owner);

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    Qx3DPoint& getPosition(Qx3DPoint& out) const override;

private:
    QxJointFigure* joint;
};
