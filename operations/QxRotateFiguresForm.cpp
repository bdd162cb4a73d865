#include "operations/QxRotateFiguresForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "operations/QxMoveRotateUndoRecord.h"

#include <memory>

namespace {
constexpr double rotateFormDegree = 0.0174532925199433;
constexpr double rotateFormToDegrees = 57.29577951308230155;
constexpr double rotateFormStep = 5e-05;
} // namespace

bool& QxRotateFiguresForm::keptCompact() {
    static bool compactKept = true;
    return compactKept;
}

QxRotateFiguresForm::QxRotateFiguresForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : compact(keptCompact()), document_(document), views_(views), figures_(document) {}

QxRotateFiguresForm::~QxRotateFiguresForm() { keptCompact() = compact; }

void QxRotateFiguresForm::showValues() {
    if (valuesChanged)
        valuesChanged();
}

void QxRotateFiguresForm::setFigures(const std::vector<int>& indices) {
    figures_.setFigures(indices);
    figuresCentre_ = figures_.centreInUcs();
    centre = QxMotionMath::cleaned(figuresCentre_, 1e-8);
    showValues();
}

void QxRotateFiguresForm::beginFiguresChange() { figures_.beginChange(); }

void QxRotateFiguresForm::endFiguresChange() { figures_.endChange(); }

void QxRotateFiguresForm::applyRotation(const Qx3DPoint& a) {
    if (!QxMotionMath::differs(a, appliedRotation_, rotateFormStep))
        return;
    rotationRadians_ = a;
    rotationDegrees = QxMotionMath::cleaned(a * rotateFormToDegrees, 1e-6);
    showValues();
    figures_.turnInUcs(appliedRotation_, appliedCentre_, a, centre);
    appliedRotation_ = a;
    appliedCentre_ = centre;
}

void QxRotateFiguresForm::apply() {
    {
        QxDrawingLock lock(&views_);
        rotationRadians_ = rotationDegrees * rotateFormDegree;
        Qx3DPoint target = rotationRadians_;
        if (!QxMotionMath::differs(rotationRadians_, lastApply_, rotateFormStep)) {
            lastApply_ = lastApply_ + applyStep_;
            target = lastApply_;
        } else {
            lastApply_ = rotationRadians_;
            applyStep_ = rotationRadians_;
        }
        beginFiguresChange();
        applyRotation(target);
        endFiguresChange();
        document_.setModified();
    }
    if (centreMoved)
        centreMoved();
    views_.redraw(false);
}

void QxRotateFiguresForm::zero() {
    rotationDegrees = {0, 0, 0};
    showValues();
    lastApply_.x = 0.1;
    apply();
}

void QxRotateFiguresForm::rotateByDrag(const Qx3DPoint& radians) {
    applyRotation(radians);
    lastApply_ = radians;
    applyStep_ = radians;
}

void QxRotateFiguresForm::setSpecifyCentre(bool on) {
    if (!on) {
        endSpecifyingCentre();
        return;
    }
    specifyCentre = true;
    if (QxMotionMath::differs(rotationRadians_, {0, 0, 0}, rotateFormStep)) {
        {
            QxDrawingLock lock(&views_);
            beginFiguresChange();
            applyRotation({0, 0, 0});
            endFiguresChange();
        }
        lastApply_ = {0, 0, 0};
        applyStep_ = {0, 0, 0};
        views_.redraw(false);
    }
    pickingCentre_ = true;
    if (helpChanged)
        helpChanged();
    showValues();
}

void QxRotateFiguresForm::endSpecifyingCentre() {
    specifyCentre = false;
    pickingCentre_ = false;
    if (helpChanged)
        helpChanged();
    showValues();
    if (centreMoved)
        centreMoved();
}

void QxRotateFiguresForm::useFiguresCentre() {
    centre = QxMotionMath::cleaned(figuresCentre_, 1e-8);
    endSpecifyingCentre();
}

void QxRotateFiguresForm::pickCentre(const Qx3DPoint& world) {
    centre = document_.worldToUcs(world);
    showValues();
    if (centreMoved)
        centreMoved();
    views_.redraw(false);
}

void QxRotateFiguresForm::pressClose() {
    if (endOperation)
        endOperation();
}

void QxRotateFiguresForm::commit() {
    const Qx3DPoint typed = rotationDegrees * rotateFormDegree;
    if (QxMotionMath::differs(typed, appliedRotation_, rotateFormStep) ||
        QxMotionMath::differs(centre, appliedCentre_, rotateFormStep)) {
        QxDrawingLock lock(&views_);
        beginFiguresChange();
        applyRotation(typed);
        endFiguresChange();
    }
    if (appliedRotation_.x == 0.0 && appliedRotation_.y == 0.0 && appliedRotation_.z == 0.0)
        return;

    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = u"図形の回転";
    auto motions = std::make_unique<QxMoveRotateUndoRecord>(document_);
    const Qx3DTMatrix back = QxMotionMath::toWorld(
        document_, QxMotionMath::inverseRotationAbout(rotationRadians_, centre));
    const Qx3DPoint worldAngles = QxMotionMath::worldAngles(document_, rotationRadians_);
    const Qx3DPoint worldCentre = document_.ucsToWorld(centre);
    for (std::size_t i = 0; i < figures_.size(); ++i)
        if (!figures_.isPartList(i))
            motions->addRotation(figures_.figureIndex(i), worldAngles, worldCentre);
    std::unique_ptr<QxMoveControlPointsUndoRecord> points = figures_.partListRecord(back);
    entry->addRecord(motions.release());
    if (points)
        entry->addRecord(points.release());
    document_.addUndoRecord(entry.release());
    document_.setModified();
    document_.setSceneChanged();
}

std::u16string QxRotateFiguresForm::helpText() const {
    if (pickingCentre_)
        return u"左クリック：図形の回転中心を指定します。";
    return u"左ドラッグ：図形を回転させます。右クリック：回転を0にリセットします。";
}
