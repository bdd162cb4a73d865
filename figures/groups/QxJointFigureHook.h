#pragma once
// The node's only way to its joint figure (type 17) and that figure's joint
// shape. The joint figure kind installs one hook at start-up; until then, and
// in tests without one, joints simply have no figure.

class QxGroupNode;
class QxModelFigure;

class QxJointFigureHook {
public:
    virtual ~QxJointFigureHook() = default;

    // A new joint figure showing the node (the caller lists it in the document).
    virtual QxModelFigure* createJointFigure(QxGroupNode& node) = 0;
    virtual void deleteJointFigure(QxModelFigure* figure) = 0;
    // Copies the node's joint data into the figure's shape.
    virtual void updateShapeFromNode(QxModelFigure& figure, QxGroupNode& node) = 0;
    // Re-reads count, values and limits from the node.
    virtual void reloadParameters(QxModelFigure& figure) = 0;
    // Re-reads position and the two directions from the node.
    virtual void reloadFrame(QxModelFigure& figure) = 0;
    // The animation position the shape keeps.
    virtual void setPoseTime(QxModelFigure& figure, double time) = 0;
};

// The installed hook, or null. Not owned.
QxJointFigureHook* getJointFigureHook();
void setJointFigureHook(QxJointFigureHook* hook);
