/*
 * Turns the node's hook calls into work on a joint figure and its shape. The refresh calls look
 * the shape up first and do nothing for a figure of another type or without a joint shape.
 * Creation and deletion are a plain new and delete, so the caller holds the figure in between.
 */
#include "figures/groups/QxJointFigureHookImpl.h"

#include "figures/groups/QxJointFigure.h"

namespace {

// Only joint figures carry a joint shape; other figures of the list are left
// alone.
QxJointShape* jointShapeOf(QxModelFigure& figure) {
    if (figure.getType() != kFigureJoint)
        return nullptr;
    // A figure with no shape yields null here too.
    return dynamic_cast<QxJointShape*>(figure.getShape());
}

} // namespace

QxModelFigure* QxJointFigureHookImpl::createJointFigure(QxGroupNode& node) {
    return new QxJointFigure(node);
}

void QxJointFigureHookImpl::deleteJointFigure(QxModelFigure* figure) {
    delete figure;
}

void QxJointFigureHookImpl::updateShapeFromNode(QxModelFigure& figure, QxGroupNode& node) {
    if (QxJointShape* shape = jointShapeOf(figure))
        shape->updateJointShapeFromNode(node);
}

void QxJointFigureHookImpl::reloadParameters(QxModelFigure& figure) {
    if (QxJointShape* shape = jointShapeOf(figure))
        shape->reloadParameters();
}

void QxJointFigureHookImpl::reloadFrame(QxModelFigure& figure) {
    if (QxJointShape* shape = jointShapeOf(figure))
        shape->reloadReferencePoints();
}

void QxJointFigureHookImpl::setPoseTime(QxModelFigure& figure, double time) {
    if (QxJointShape* shape = jointShapeOf(figure))
        shape->poseValue = time;
}

void installJointFigureHook() {
    // Static because the setter keeps only the address; a second call installs the same object.
    static QxJointFigureHookImpl hook;
    setJointFigureHook(&hook);
}
