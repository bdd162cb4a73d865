#pragma once
// The group node's way to its joint figures, filled with QxJointFigure and
// its shape. The application installs it once at start-up; tests install it
// in their fixtures.

#include "figures/groups/QxJointFigureHook.h"

class QxJointFigureHookImpl : public QxJointFigureHook {
public:
    QxModelFigure* createJointFigure(QxGroupNode& node) override;
    void deleteJointFigure(QxModelFigure* figure) override;
    void updateShapeFromNode(QxModelFigure& figure, QxGroupNode& node) override;
    void reloadParameters(QxModelFigure& figure) override;
    void reloadFrame(QxModelFigure& figure) override;
    void setPoseTime(QxModelFigure& figure, double time) override;
};

// Makes the process-wide joint-figure hook the one above.
void installJointFigureHook();
