/*
 * Moves and turns figures live while values change, then leaves a single history entry for the
 * total motion. Typed values pass through the repeat rule into liveMove and liveRotation, which
 * the derived form supplies. The applied values describe what the figures carry now, and each new
 * turn starts from them. Changes to the figures run between beginFiguresChange and
 * endFiguresChange, either here or in the caller.
 */
#include "operations/QxRigidMotionForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveRotateUndoRecord.h"

#include <cmath>

// The step is the whole typed value, not the difference: with last at 10, typing 25 applies 25,
// and passing 25 again gives 50. One changed component replaces all six steps. A repeat is
// recognised only when the typed values match the last total, so the fields have to show that
// total. The result refers to last itself and changes with it.
const std::array<double, 6>& QxApplyRepeat::next(const std::array<double, 6>& typed,
                                                 double limit) {
    bool changed = false;
    for (std::size_t k = 0; k < typed.size(); ++k)
        changed = changed || std::abs(typed[k] - last[k]) > limit;
    if (changed) {
        last = typed;
        step = typed;
    } else {
        for (std::size_t k = 0; k < last.size(); ++k)
            last[k] += step[k];
    }
    return last;
}

// Sets last and step alike, so after a drag to x = 3 an unchanged apply gives 6. The rotation
// components keep their values.
void QxApplyRepeat::setMove(const Qx3DPoint& move) {
    last[0] = step[0] = move.x;
    last[1] = step[1] = move.y;
    last[2] = step[2] = move.z;
}

void QxApplyRepeat::setRotation(const Qx3DPoint& radians) {
    last[3] = step[3] = radians.x;
    last[4] = step[4] = radians.y;
    last[5] = step[5] = radians.z;
}

QxRigidMotionForm::QxRigidMotionForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : document_(document), views_(views), figures_(document) {}

QxRigidMotionForm::~QxRigidMotionForm() = default;

// The window pointer is captured by reference and tested at each call, so this may run before the
// window is opened. The pointer has to outlive the hook.
void QxRigidMotionForm::connectOperation(std::function<void()> centreFollower,
                                         const std::unique_ptr<QxOptionWindow>& window) {
    QxViewManagerServices& views = views_;
    endOperation = [&views] { views.resetToDefaultInteraction(); };
    centreMoved = std::move(centreFollower);
    valuesChanged = [&window] {
        if (window)
            window->showFormValues();
    };
    helpChanged = [&views] { views.showInteractionHelp(); };
}

// valuesChanged stays set, so a turn made during the commit can still refresh the window.
void QxRigidMotionForm::disconnectLiveHooks() {
    centreMoved = nullptr;
    helpChanged = nullptr;
}

void QxRigidMotionForm::showValues() {
    if (valuesChanged)
        valuesChanged();
}

void QxRigidMotionForm::notifyHelp() {
    if (helpChanged)
        helpChanged();
}

void QxRigidMotionForm::takeFigures(const std::vector<int>& indices) {
    figures_.setFigures(indices);
    figuresCentre_ = figures_.centreInUcs();
}

void QxRigidMotionForm::beginFiguresChange() { figures_.beginChange(); }

void QxRigidMotionForm::endFiguresChange() { figures_.endChange(); }

bool QxRigidMotionForm::turn(const Qx3DPoint& radians, const Qx3DPoint& centre) {
    // The limit is in radians here, about 0.0029 degrees.
    if (!QxMotionMath::differs(radians, appliedRotation_, step))
        return false;
    rotationRadians_ = radians;
    // The cleaned degrees are for display only; the figures turn by the radians as given.
    showRotationDegrees(QxMotionMath::cleaned(radians * toDegrees, 1e-6));
    showValues();
    // Needs the old rotation and centre as well as the new ones, so the applied pair is updated
    // only afterwards.
    figures_.turnInUcs(appliedRotation_, appliedCentre_, radians, centre);
    appliedRotation_ = radians;
    appliedCentre_ = centre;
    return true;
}

void QxRigidMotionForm::applyTyped(const Qx3DPoint& move, const Qx3DPoint& radians) {
    {
        // The lock covers both the move and the turn and ends with this block, before the redraw
        // that shows them together.
        QxDrawingLock lock(&views_);
        rotationRadians_ = radians;
        const std::array<double, 6>& target =
            repeat_.next({move.x, move.y, move.z, radians.x, radians.y, radians.z}, step);
        beginFiguresChange();
        liveMove({target[0], target[1], target[2]});
        liveRotation({target[3], target[4], target[5]});
        endFiguresChange();
        document_.setModified();
    }
    if (centreMoved)
        centreMoved();
    views_.redraw(false);
}

// Takes the total rotation, not the increment since the last mouse move. The caller brackets the
// change.
void QxRigidMotionForm::rotateByDragAngles(const Qx3DPoint& radians) {
    liveRotation(radians);
    repeat_.setRotation(radians);
}

void QxRigidMotionForm::startSpecifyingCentre() {
    if (QxMotionMath::differs(rotationRadians_, {0, 0, 0}, step)) {
        {
            QxDrawingLock lock(&views_);
            beginFiguresChange();
            liveRotation({0, 0, 0});
            endFiguresChange();
        }
        // Without this, the repeat rule would still compare and add the rotation that was just
        // taken back.
        repeat_.setRotation({0, 0, 0});
        views_.redraw(false);
    }
    specifyCentre = true;
    pickingCentre_ = true;
    notifyHelp();
    showValues();
}

void QxRigidMotionForm::endSpecifyingCentre() {
    specifyCentre = false;
    pickingCentre_ = false;
    notifyHelp();
    showValues();
    if (centreMoved)
        centreMoved();
}

void QxRigidMotionForm::pickCentre(const Qx3DPoint& world) {
    // The picked point is in world coordinates, while the centre field holds user-system ones.
    setCentreField(document_.worldToUcs(world));
    showValues();
    if (centreMoved)
        centreMoved();
    views_.redraw(false);
}

void QxRigidMotionForm::pressClose() {
    if (endOperation)
        endOperation();
}

void QxRigidMotionForm::commitEntry(const std::u16string& name, const Qx3DPoint& typedMove,
                                    const Qx3DPoint& typedRadians, bool withMove) {
    if (QxMotionMath::differs(typedMove, appliedMove_, step) ||
        QxMotionMath::differs(typedRadians, appliedRotation_, step) ||
        QxMotionMath::differs(centreField(), appliedCentre_, step)) {
        QxDrawingLock lock(&views_);
        beginFiguresChange();
        liveMove(typedMove);
        liveRotation(typedRadians);
        endFiguresChange();
    }
    // Compared exactly, without the step: turning from 0.3 back to 0.00001 leaves the figures
    // slightly rotated, and that still needs a history entry.
    const auto exactlyZero = [](const Qx3DPoint& p) {
        return p.x == 0.0 && p.y == 0.0 && p.z == 0.0;
    };
    if (exactlyZero(appliedMove_) && exactlyZero(appliedRotation_))
        return;

    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = name;
    auto motions = std::make_unique<QxMoveRotateUndoRecord>(document_);
    const Qx3DPoint centre = centreField();
    Qx3DTMatrix back = QxMotionMath::inverseRotationAbout(rotationRadians_, centre);
    if (withMove)
        back = translationMatrix(-appliedMove_) * back;
    // Converted only after the inverse is complete, since both of its factors are in the user
    // system.
    back = QxMotionMath::toWorld(document_, back);
    // The move converts as a vector, without the origin of the user system; the centre below
    // converts as a point.
    const Qx3DPoint worldMove = document_.ucsToWorldVector(appliedMove_);
    const Qx3DPoint worldAngles = QxMotionMath::worldAngles(document_, rotationRadians_);
    const Qx3DPoint worldCentre = document_.ucsToWorld(centre);
    for (std::size_t i = 0; i < figures_.size(); ++i) {
        // Part lists are left out here because partListRecord covers them with the inverse matrix.
        if (figures_.isPartList(i))
            continue;
        if (withMove)
            motions->addMove(figures_.figureIndex(i), worldMove);
        motions->addRotation(figures_.figureIndex(i), worldAngles, worldCentre);
    }
    std::unique_ptr<QxMoveControlPointsUndoRecord> points = figures_.partListRecord(back);
    // Ownership passes to the entry, and the entry itself then passes to the document.
    entry->addRecord(motions.release());
    if (points)
        entry->addRecord(points.release());
    document_.addUndoRecord(entry.release());
    document_.setModified();
    document_.setSceneChanged();
}
