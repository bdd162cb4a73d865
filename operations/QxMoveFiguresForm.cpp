#include "operations/QxMoveFiguresForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionView.h"
#include "operations/QxMoveRotateUndoRecord.h"

#include <cmath>
#include <memory>

namespace {

constexpr double moveFormDegree = 0.0174532925199433;
constexpr double moveFormToDegrees = 57.29577951308230;
constexpr double moveFormStep = 5e-05;
constexpr double moveFormShownZero = 1e-6;

QxFloat3 moveFormShown(const Qx3DPoint& p) {
    return QxFormCoordinates::toFloats(QxMotionMath::cleaned(p, moveFormShownZero));
}

Qx3DPoint moveFormRadians(const QxFloat3& degrees) {
    return {degrees[0] * moveFormDegree, degrees[1] * moveFormDegree,
            degrees[2] * moveFormDegree};
}

} // namespace

QxMoveFiguresForm::QxMoveFiguresForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : document_(document), views_(views), figures_(document) {
    rightDragRotates = getApplicationOptions().rotateFiguresByRightDragWhileMoving;
}

void QxMoveFiguresForm::showValues() {
    if (valuesChanged)
        valuesChanged();
}

void QxMoveFiguresForm::setFigures(const std::vector<int>& indices) {
    figures_.setFigures(indices);
    figuresCentre_ = figures_.centreInUcs();
    centre = moveFormShown(figuresCentre_);
    showValues();
}

void QxMoveFiguresForm::beginFiguresChange() { figures_.beginChange(); }

void QxMoveFiguresForm::endFiguresChange() { figures_.endChange(); }

void QxMoveFiguresForm::setMove(const Qx3DPoint& m) {
    move = m;
    const Qx3DPoint delta = m - appliedMove_;
    centre = moveFormShown(centrePoint() + delta);
    appliedCentre_ = centrePoint();
    showValues();
    appliedMove_ = m;
    figures_.move(document_.ucsToWorldVector(delta));
}

void QxMoveFiguresForm::setRotation(const Qx3DPoint& a) {
    if (!QxMotionMath::differs(a, appliedRotation_, moveFormStep))
        return;
    if (centreEdited_) {
        centreEdited_ = false;
        appliedCentre_ = centrePoint();
    }
    rotationRadians_ = a;
    rotationDegrees = moveFormShown(a * moveFormToDegrees);
    showValues();
    figures_.turnInUcs(appliedRotation_, appliedCentre_, a, centrePoint());
    appliedRotation_ = a;
    appliedCentre_ = centrePoint();
}

void QxMoveFiguresForm::apply() {
    if (centreEdited_) {
        centreEdited_ = false;
        appliedCentre_ = centrePoint();
    }
    applyValues();
}

void QxMoveFiguresForm::applyValues() {
    {
        QxDrawingLock lock(&views_);
        rotationRadians_ = moveFormRadians(rotationDegrees);
        const std::array<double, 6> values{move.x,           move.y,           move.z,
                                           rotationRadians_.x, rotationRadians_.y,
                                           rotationRadians_.z};
        bool changed = false;
        for (std::size_t k = 0; k < 6; ++k)
            changed = changed || std::abs(values[k] - lastApply_[k]) > moveFormStep;
        if (changed) {
            lastApply_ = values;
            applyStep_ = values;
        } else {
            for (std::size_t k = 0; k < 6; ++k)
                lastApply_[k] += applyStep_[k];
        }
        beginFiguresChange();
        setMove({lastApply_[0], lastApply_[1], lastApply_[2]});
        setRotation({lastApply_[3], lastApply_[4], lastApply_[5]});
        endFiguresChange();
        document_.setModified();
    }
    if (centreMoved)
        centreMoved();
    views_.redraw(false);
}

void QxMoveFiguresForm::zeroMove() {
    move = {0, 0, 0};
    showValues();
    lastApply_[0] = 0.1;
    apply();
}

void QxMoveFiguresForm::zeroRotation() {
    rotationDegrees = {0, 0, 0};
    showValues();
    lastApply_[3] = rotationDegrees[0] + 0.1;
    apply();
}

void QxMoveFiguresForm::beginMoveDrag() {
    dragStartMove_ = QxFormCoordinates::toFloats(appliedMove_);
}

void QxMoveFiguresForm::moveByDrag(QxInteractionView& view, int dx, int dy, int handle) {
    const int restriction = view.moveRestriction;
    if (handle != -1)
        view.moveRestriction = handle;
    Qx3DPoint vector{0, 0, 0};
    view.get3DVectorByMouseMove(vector, dx, dy, document_.ucsToWorld(figuresCentre_));
    view.moveRestriction = restriction;
    const Qx3DPoint m = QxFormCoordinates::toPoint(dragStartMove_) +
                        document_.worldToUcsVector(vector);
    setMove(m);
    lastApply_[0] = applyStep_[0] = m.x;
    lastApply_[1] = applyStep_[1] = m.y;
    lastApply_[2] = applyStep_[2] = m.z;
}

void QxMoveFiguresForm::rotateByDrag(const Qx3DPoint& radians) {
    setRotation(radians);
    lastApply_[3] = applyStep_[3] = radians.x;
    lastApply_[4] = applyStep_[4] = radians.y;
    lastApply_[5] = applyStep_[5] = radians.z;
}

void QxMoveFiguresForm::setSpecifyCentre(bool on) {
    if (!on) {
        endSpecifyingCentre();
        return;
    }
    if (QxMotionMath::differs(rotationRadians_, {0, 0, 0}, moveFormStep)) {
        {
            QxDrawingLock lock(&views_);
            beginFiguresChange();
            setRotation({0, 0, 0});
            endFiguresChange();
        }
        for (std::size_t k = 3; k < 6; ++k)
            lastApply_[k] = applyStep_[k] = 0.0;
        views_.redraw(false);
    }
    specifyCentre = true;
    centreEdited_ = true;
    pickingCentre_ = true;
    if (helpChanged)
        helpChanged();
    showValues();
}

void QxMoveFiguresForm::endSpecifyingCentre() {
    specifyCentre = false;
    pickingCentre_ = false;
    if (helpChanged)
        helpChanged();
    showValues();
    if (centreMoved)
        centreMoved();
}

void QxMoveFiguresForm::pickCentre(const Qx3DPoint& world) {
    centre = QxFormCoordinates::toFloats(document_.worldToUcs(world));
    showValues();
    if (centreMoved)
        centreMoved();
    views_.redraw(false);
}

void QxMoveFiguresForm::initialPosition() {
    centre = moveFormShown(figuresCentre_ + move);
    endSpecifyingCentre();
    views_.redraw(false);
}

void QxMoveFiguresForm::setRightDragRotates(bool on) {
    rightDragRotates = on;
    getApplicationOptions().rotateFiguresByRightDragWhileMoving = on;
    if (helpChanged)
        helpChanged();
}

void QxMoveFiguresForm::pressClose() {
    if (endOperation)
        endOperation();
}

void QxMoveFiguresForm::commit() {
    const Qx3DPoint typedRotation = moveFormRadians(rotationDegrees);
    if (QxMotionMath::differs(move, appliedMove_, moveFormStep) ||
        QxMotionMath::differs(typedRotation, appliedRotation_, moveFormStep) ||
        QxMotionMath::differs(centrePoint(), appliedCentre_, moveFormStep)) {
        QxDrawingLock lock(&views_);
        beginFiguresChange();
        setMove(move);
        setRotation(typedRotation);
        endFiguresChange();
    }
    const auto exactlyZero = [](const Qx3DPoint& p) {
        return p.x == 0.0 && p.y == 0.0 && p.z == 0.0;
    };
    if (exactlyZero(appliedMove_) && exactlyZero(appliedRotation_))
        return;

    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"図形の移動";
    auto motions = std::make_unique<QxMoveRotateUndoRecord>(document_);
    const Qx3DPoint c = centrePoint();
    const Qx3DTMatrix back = QxMotionMath::toWorld(
        document_, translationMatrix(-appliedMove_) *
                       QxMotionMath::inverseRotationAbout(rotationRadians_, c));
    const Qx3DPoint worldMove = document_.ucsToWorldVector(appliedMove_);
    const Qx3DPoint worldAngles = QxMotionMath::worldAngles(document_, rotationRadians_);
    const Qx3DPoint worldCentre = document_.ucsToWorld(c);
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        if (figures_.isPartList(i))
            continue;
        motions->addMove(figures_.figureIndex(i), worldMove);
        motions->addRotation(figures_.figureIndex(i), worldAngles, worldCentre);
    }
    std::unique_ptr<QxMoveControlPointsUndoRecord> points = figures_.partListRecord(back);
    entry->addRecord(motions.release());
    if (points)
        entry->addRecord(points.release());
    document_.addUndoRecord(entry.release());
    document_.setModified();
    document_.setSceneChanged();
}

std::u16string QxMoveFiguresForm::helpText() const {
    if (specifyCentre)
        return u"左クリック：図形の回転中心を指定します。";
    if (!rightDragRotates)
        return u"左ドラッグ：図形を移動します。+Shift：図形を回転します。右ドラッグ：移動量を0に"
               u"戻します。";
    return u"左ドラッグ：図形を移動します。右ドラッグ：図形を回転します。";
}
