/*
 * Keeps the typed or dragged move, rotation and centre in step with what the figures carry while
 * the operation runs. Typed values and the zero buttons go through apply(), drags through
 * moveByDrag(). Both deal in totals, which setMove() and setRotation() compare with the values
 * applied so far. A newly picked centre is only flagged at first, and the next apply() or changed
 * rotation takes it as the pivot.
 */
#include "operations/QxMoveFiguresForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxApplicationOptions.h"

namespace {

QxFloat3 moveFormShown(const Qx3DPoint& p) {
    return QxFormCoordinates::toFloats(QxMotionMath::cleaned(p, 1e-6));
}

Qx3DPoint moveFormRadians(const QxFloat3& degrees) {
    constexpr double d = QxRigidMotionForm::degree;
    return {degrees[0] * d, degrees[1] * d, degrees[2] * d};
}

} // namespace

QxMoveFiguresForm::QxMoveFiguresForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxRigidMotionForm(document, views) {
    rightDragRotates = getApplicationOptions().rotateFiguresByRightDragWhileMoving;
}

void QxMoveFiguresForm::setFigures(const std::vector<int>& indices) {
    takeFigures(indices);
    centre = moveFormShown(figuresCentre_);
    showValues();
}

void QxMoveFiguresForm::showRotationDegrees(const Qx3DPoint& degrees) {
    rotationDegrees = QxFormCoordinates::toFloats(degrees);
}

void QxMoveFiguresForm::setCentreField(const Qx3DPoint& ucs) {
    centre = QxFormCoordinates::toFloats(ucs);
}

void QxMoveFiguresForm::setMove(const Qx3DPoint& m) {
    move = m;
    // The figures already carry appliedMove_, so they get only the difference: with 10 applied and
    // a new total of 15, figures and centre both shift by 5.
    const Qx3DPoint delta = m - appliedMove_;
    centre = moveFormShown(centrePoint() + delta);
    appliedCentre_ = centrePoint();
    showValues();
    appliedMove_ = m;
    figures_.move(document_.ucsToWorldVector(delta));
}

void QxMoveFiguresForm::setRotation(const Qx3DPoint& a) {
    // Angles within the tolerance return before the centre flag is looked at, so a picked centre
    // stays pending.
    if (!QxMotionMath::differs(a, appliedRotation_, step))
        return;
    if (centreEdited_) {
        centreEdited_ = false;
        appliedCentre_ = centrePoint();
    }
    turn(a, centrePoint());
}

void QxMoveFiguresForm::apply() {
    if (centreEdited_) {
        centreEdited_ = false;
        appliedCentre_ = centrePoint();
    }
    applyTyped(move, moveFormRadians(rotationDegrees));
}

void QxMoveFiguresForm::zeroMove() {
    move = {0, 0, 0};
    showValues();
    // Leaves the remembered x at 0.1, different from the zero just entered, before apply() deals
    // with the repeat step.
    repeat_.last[0] = 0.1;
    apply();
}

void QxMoveFiguresForm::zeroRotation() {
    rotationDegrees = {0, 0, 0};
    showValues();
    repeat_.last[3] = rotationDegrees[0] + 0.1;
    apply();
}

void QxMoveFiguresForm::beginMoveDrag() {
    dragStartMove_ = QxFormCoordinates::toFloats(appliedMove_);
}

void QxMoveFiguresForm::moveByDrag(const Qx3DPoint& worldMovement) {
    // The movement is counted from the press, so it is added to the move at the drag's start. From
    // 10, movements of 3 and then 5 give 13 and 15, not 18.
    const Qx3DPoint m = QxFormCoordinates::toPoint(dragStartMove_) +
                        document_.worldToUcsVector(worldMovement);
    setMove(m);
    repeat_.setMove(m);
}

void QxMoveFiguresForm::setSpecifyCentre(bool on) {
    if (!on) {
        endSpecifyingCentre();
        return;
    }
    startSpecifyingCentre();
    centreEdited_ = true;
}

void QxMoveFiguresForm::initialPosition() {
    centre = moveFormShown(figuresCentre_ + move);
    endSpecifyingCentre();
    views_.redraw(false);
}

void QxMoveFiguresForm::setRightDragRotates(bool on) {
    rightDragRotates = on;
    // Stored in the application options too, where the constructor of the next form picks it up.
    getApplicationOptions().rotateFiguresByRightDragWhileMoving = on;
    notifyHelp();
}

void QxMoveFiguresForm::commit() {
    commitEntry(u"図形の移動", move, moveFormRadians(rotationDegrees), true);
}

std::u16string QxMoveFiguresForm::helpText() const {
    if (specifyCentre)
        return u"左クリック：図形の回転中心を指定します。";
    if (!rightDragRotates)
        return u"左ドラッグ：図形を移動します。+Shift：図形を回転します。右ドラッグ：移動量を0に"
               u"戻します。";
    return u"左ドラッグ：図形を移動します。右ドラッグ：図形を回転します。";
}
