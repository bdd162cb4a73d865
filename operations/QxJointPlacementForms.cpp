/*
 * Turns clicked points or typed values into a joint's position, axis and reference direction. Each
 * form keeps its values as floats, writes them to the node when a placement is made, and reports
 * changes through valuesChanged. Ending runs through endOperation, and the flags set before that
 * call decide what becomes of the joint. The aim functions split joint kinds in two: 1, 3 and 4
 * take the user's direction as their axis, while 2 takes it as its reference direction.
 */
#include "operations/QxJointPlacementForms.h"

#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"

namespace {

bool aimsAlongAxis(int kind) { return kind == 1 || kind == 3 || kind == 4; }

QxPlacementFloats placementFloats(const Qx3DPoint& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}

void redrawJointFigure(QxViewManagerServices& views, QxGroupNode& node) {
    if (node.jointFigure != nullptr)
        if (QxDrawer* drawer = node.jointFigure->getDrawer())
            views.redrawFigures({drawer});
}

// The reference vector of an axis-aimed joint: perpendicular to d in the
// plane of d and `reference`, as long as d.
Qx3DPoint referenceAcross(const Qx3DPoint& d, const Qx3DPoint& reference) {
    // The double cross product removes from the reference its part along d. With d = (0, 0, 2) and
    // reference = (1, 0, 1), g is (0, -2, 0) and d x g is (4, 0, 0), which setLength brings to (2,
    // 0, 0). Parallel or zero vectors give a zero g and no plane to work in, hence the fixed -X.
    const Qx3DPoint g = Qx3DPoint::cross(reference, d);
    Qx3DPoint r = g == Qx3DPoint(0, 0, 0) ? Qx3DPoint(-1, 0, 0) : Qx3DPoint::cross(d, g);
    r.setLength(d.length());
    return r;
}

// The axis vector of a rotate joint turning about d: perpendicular to d in
// the plane of d and `axis`, as long as d; `fallback` when they are parallel.
Qx3DPoint axisAcross(const Qx3DPoint& d, const Qx3DPoint& axis, const Qx3DPoint& fallback) {
    // Same idea with the roles changed: d = (2, 0, 0) and axis = (1, 0, 1) give g = (0, -2, 0),
    // then g x d = (0, 0, 4), shortened to (0, 0, 2).
    const Qx3DPoint g = Qx3DPoint::cross(d, axis);
    Qx3DPoint a = g == Qx3DPoint(0, 0, 0) ? fallback : Qx3DPoint::cross(g, d);
    a.setLength(d.length());
    return a;
}

} // namespace

void aimPlacedJoint(QxGroupNode& node, const Qx3DPoint& d, const Qx3DPoint& keptAxis,
                    const Qx3DPoint& keptReference) {
    const int kind = node.getKind();
    if (aimsAlongAxis(kind)) {
        const Qx3DPoint r = referenceAcross(d, keptReference);
        node.setJointAxis(d);
        node.setJointReferenceDirection(r);
    } else if (kind == 2) {
        // When the kept axis is parallel to d, the fallback is Z x d, which lies level and at
        // right angles to d.
        const Qx3DPoint a = axisAcross(d, keptAxis, Qx3DPoint::cross(Qx3DPoint(0, 0, 1), d));
        node.setJointAxis(a);
        node.setJointReferenceDirection(d);
    }
}

void aimCommittedJoint(QxGroupNode& node, const Qx3DPoint& d) {
    const int kind = node.getKind();
    if (aimsAlongAxis(kind)) {
        // Worked out from the node's current reference direction, so it has to come before the two
        // setters below.
        const Qx3DPoint r = referenceAcross(d, node.referenceDirection);
        node.setJointAxis(d);
        node.setJointReferenceDirection(r * 0.5);
    } else if (kind == 2) {
        const Qx3DPoint a = axisAcross(d, node.axis, Qx3DPoint(-1, 0, 0));
        node.setJointAxis(a);
        node.setJointReferenceDirection(d);
    }
}

// ---- 441 and 703 ----

void QxJointPositionForm::pressOk() { end(true); }

void QxJointPositionForm::pressCancel() { end(false); }

void QxJointPositionForm::end(bool accept) {
    // Must be set before the callback, because endPlacement reads it to choose between committing
    // the joint and undoing it.
    accepted = accept;
    if (endOperation)
        endOperation();
}

// ---- 441 ----

QxSetJointAxisForm::QxSetJointAxisForm(QxViewManagerServices& views, QxGroupNode& node)
    : QxJointPositionForm(views, node), keptAxis(node.axis), keptReference(node.referenceDirection) {
    position = placementFloats(node.position);
    const int kind = node.getKind();
    // The one direction shown is the vector the user aims: the axis for kinds 1, 3 and 4, the
    // reference direction for kind 2. Other kinds leave it at zero.
    if (aimsAlongAxis(kind))
        direction = placementFloats(node.axis);
    else if (kind == 2)
        direction = placementFloats(node.referenceDirection);
}

void QxSetJointAxisForm::addPoint(const Qx3DPoint& q) {
    if (!firstPending) {
        first = placementFloats(q);
        firstPending = true;
        return;
    }
    firstPending = false;
    // The second click already counts as acceptance, so an operation that ends without either
    // button still commits the joint. Only pressCancel takes this back.
    accepted = true;
    const int kind = node_.getKind();
    const Qx3DPoint f = firstPoint();
    if (aimsAlongAxis(kind)) {
        position = placementFloats(f);
        direction = placementFloats(q - f);
    } else if (kind == 2) {
        // Kind 2 stands midway between the clicks, the others on the first one. Clicks at (0, 0,
        // 0) and (4, 0, 0) give kind 2 position (2, 0, 0) and direction (2, 0, 0), but kind 1
        // position (0, 0, 0) and direction (4, 0, 0).
        const Qx3DPoint middle = (f + q) * 0.5;
        position = placementFloats(middle);
        direction = placementFloats(q - middle);
    }
    // Read back from the floats, so the node gets exactly the values the window shows.
    node_.position = positionValue();
    node_.updateJointFigure();
    aimPlacedJoint(node_, directionValue(), keptAxis, keptReference);
    redrawJointFigure(views_, node_);
    if (valuesChanged)
        valuesChanged();
}

// ---- 703 ----

QxSetFreeMoveRotateJointParamForm::QxSetFreeMoveRotateJointParamForm(QxViewManagerServices& views,
                                                                     QxGroupNode& node)
    : QxJointPositionForm(views, node), position(placementFloats(node.position)) {}

void QxSetFreeMoveRotateJointParamForm::apply() {
    accepted = true;
    node_.position = positionValue();
    node_.updateJointFigure();
    node_.setJointAxis(Qx3DPoint(1, 0, 0));
    node_.setJointReferenceDirection(Qx3DPoint(0, 0, 1));
    redrawJointFigure(views_, node_);
}

void QxSetFreeMoveRotateJointParamForm::placeAt(const Qx3DPoint& p) {
    // Set first, because apply takes the joint's position from this field and not from p.
    position = placementFloats(p);
    if (valuesChanged)
        valuesChanged();
    apply();
}

// ---- 473 ----

void QxSetMovePathJointParamForm::enableOk() {
    okEnabled = true;
    curveChosen = true;
    if (valuesChanged)
        valuesChanged();
}

void QxSetMovePathJointParamForm::pressOk() { end(); }

void QxSetMovePathJointParamForm::pressCancel() {
    // Clearing the flag is what sets Cancel apart from the close box: closeWindow leaves an
    // already chosen curve in force.
    curveChosen = false;
    end();
}

void QxSetMovePathJointParamForm::closeWindow() { end(); }

void QxSetMovePathJointParamForm::end() {
    if (endOperation)
        endOperation();
}
