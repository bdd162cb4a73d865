/*
 * Keeps the move dialog's numbers consistent and turns them into calls on the handler. moveAmount
 * holds the total move since the selection started and coordinates the resulting position, both in
 * user coordinates; values is what the fields hold and shown what they held after the last update.
 * apply and resetMove change these together and pass the total, converted to world, to
 * moveSelectionBy, which replaces the earlier move instead of adding to it. The handler reports
 * drags back through setMoveAndPosition. Settings pass from one form to the next through a static
 * Remembered.
 */
#include "operations/QxMoveControlPointsForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxControlPointFalloff.h"
#include "operations/QxMoveControlPointsHandler.h"

#include <cmath>

QxMoveControlPointsForm::Remembered& QxMoveControlPointsForm::remembered() {
    static Remembered values;
    return values;
}

QxMoveControlPointsForm::QxMoveControlPointsForm(QxMoveControlPointsHandler& handler, bool animatedOperation)
    : QxControlPointToolForm(handler, animatedOperation, true) {
    const Remembered& r = remembered();
    radius = r.radius;
    axisLength = r.axisLength;
    radialProfile = r.radialProfile;
    axialProfile = r.axialProfile;
    deformationMode = r.deformationMode;
    showCoordinates = r.showCoordinates;
    moveToPoint = r.moveToPoint;
    compact = r.compact;
    hideGuide = r.hideGuide;
}

QxMoveControlPointsForm::~QxMoveControlPointsForm() {
    Remembered& r = remembered();
    r.radius = radius;
    r.axisLength = axisLength;
    r.radialProfile = radialProfile;
    r.axialProfile = axialProfile;
    r.deformationMode = deformationMode;
    r.showCoordinates = showCoordinates;
    r.moveToPoint = moveToPoint;
    r.compact = compact;
    r.hideGuide = hideGuide;
}

std::u16string QxMoveControlPointsForm::caption() const {
    return animated ? u"制御点の移動（アニメーション）" : u"制御点の移動";
}

void QxMoveControlPointsForm::showValues() { writeFields(); }

void QxMoveControlPointsForm::redraw() { handler_.views().redraw(true); }

// The move is converted as a vector and the position as a point, so the origin of the user
// coordinates affects just the position. Clearing lastDelta means that pressing apply without an
// edit after a drag adds zero and leaves the total as it is.
void QxMoveControlPointsForm::setMoveAndPosition(const Qx3DPoint& move, const Qx3DPoint& position) {
    const CMy3DViewDoc& document = handler_.document();
    const Qx3DPoint m = document.worldToUcsVector(move);
    const Qx3DPoint p = document.worldToUcs(position);
    moveAmount[0] = static_cast<float>(m.x);
    moveAmount[1] = static_cast<float>(m.y);
    moveAmount[2] = static_cast<float>(m.z);
    coordinates[0] = p.x;
    coordinates[1] = p.y;
    coordinates[2] = p.z;
    for (int k = 0; k < 3; ++k) {
        values[k] = showCoordinates ? static_cast<float>(coordinates[k]) : moveAmount[k];
        shown[k] = values[k];
        lastDelta[k] = 0.0f;
    }
    resetEnabled = !(move == Qx3DPoint(0, 0, 0));
    showValues();
}

void QxMoveControlPointsForm::updateButtons() {
    const std::size_t n = handler_.selection().size();
    deselectEnabled = n > 0;
    modeButtonsEnabled = n > 0;
    gatherEnabled = n > 1;
    // A refreshed selection starts without a move to take back; setMoveAndPosition turns this on
    // again once it reports a nonzero move.
    resetEnabled = false;
    pathButtonsEnabled = animated && handler_.selectionHasPaths();
    showValues();
}

bool QxMoveControlPointsForm::hasMove() const {
    for (float v : moveAmount)
        if (std::abs(v) > 5e-6f)
            return true;
    return false;
}

void QxMoveControlPointsForm::enableMoveFields(bool enabled) {
    moveFieldsEnabled = enabled;
    showValues();
}

void QxMoveControlPointsForm::zeroValues() {
    for (float& v : values)
        v = 0.0f;
}

// A radius within 5e-5 of zero counts as no region, so the points then move plainly even in mode
// 1.
bool QxMoveControlPointsForm::usesFalloff() const {
    return deformationMode == 1 && std::abs(radius) > 5e-5f;
}

QxControlPointFalloff QxMoveControlPointsForm::makeFalloff() const {
    return QxControlPointFalloff(radius, axisLength, radialProfile, axialProfile);
}

void QxMoveControlPointsForm::switchDeformationMode(int newMode) {
    // This clears the fields but not moveAmount. commitAndClearSelection asks hasMove, which reads
    // moveAmount, so the pending move is still recognised and committed. The selection is copied
    // first because the commit empties it and the redraw needs the old indices.
    zeroValues();
    const std::vector<int> previous = handler_.selection();
    handler_.commitAndClearSelection();
    updateButtons();
    deformationMode = newMode;
    showValues();
    if (newMode == 1)
        handler_.redrawControlPoints(previous);
    if (handler_.isGuideShown()) {
        handler_.updateDirectionGuide();
        redraw();
    }
}

void QxMoveControlPointsForm::choosePointMove() { switchDeformationMode(0); }

void QxMoveControlPointsForm::chooseGlobalDeformation() { switchDeformationMode(1); }

void QxMoveControlPointsForm::deselect() {
    zeroValues();
    const std::vector<int> previous = handler_.selection();
    handler_.commitAndClearSelection();
    handler_.redrawControlPoints(previous);
    deselectEnabled = false;
    modeButtonsEnabled = false;
    gatherEnabled = false;
    resetEnabled = false;
    showValues();
    // The selection is empty by now, so updateDirectionGuide takes the guide off the view.
    if (handler_.isGuideShown()) {
        handler_.updateDirectionGuide();
        redraw();
    }
}

void QxMoveControlPointsForm::switchToPlane() { handler_.setMode(QxMoveControlPointsHandler::planeMode); }

void QxMoveControlPointsForm::switchToLine() { handler_.setMode(QxMoveControlPointsHandler::lineMode); }

void QxMoveControlPointsForm::switchToScale() { handler_.setMode(QxMoveControlPointsHandler::scaleMode); }

void QxMoveControlPointsForm::gather() { handler_.gather(); }

void QxMoveControlPointsForm::apply() {
    if (!readFields())
        return;
    // An edited field sets a new step; an unedited press repeats the last one. With shown 5 and 8
    // typed, lastDelta becomes 3 and the value 8; pressing again without typing gives 11.
    bool changed = false;
    for (int k = 0; k < 3; ++k)
        if (std::abs(shown[k] - values[k]) > 5e-5f)
            changed = true;
    if (changed) {
        for (int k = 0; k < 3; ++k) {
            lastDelta[k] = values[k] - shown[k];
            shown[k] = values[k];
        }
    } else {
        for (int k = 0; k < 3; ++k) {
            shown[k] = shown[k] + lastDelta[k];
            values[k] = shown[k];
        }
    }
    // Whichever quantity is displayed, the other follows by the same difference. Showing
    // coordinates, a change from 10 to 12 with a move of 1 gives a move of 3; showing the move,
    // the coordinates shift by the new move minus the old.
    for (int k = 0; k < 3; ++k) {
        if (showCoordinates) {
            moveAmount[k] += static_cast<float>(values[k] - coordinates[k]);
            coordinates[k] = values[k];
        } else {
            coordinates[k] += values[k] - moveAmount[k];
            moveAmount[k] = values[k];
        }
    }
    const Qx3DPoint world = handler_.document().ucsToWorldVector(
        Qx3DPoint(moveAmount[0], moveAmount[1], moveAmount[2]));
    handler_.moveSelectionBy(world, moveToPoint);
    resetEnabled = moveAmount[0] != 0.0f || moveAmount[1] != 0.0f || moveAmount[2] != 0.0f;
    showValues();
    // With moveToPoint set, moveSelectionBy has already redrawn. Otherwise the redraw waits until
    // the guide stands at the new position.
    if (!moveToPoint) {
        handler_.updateDirectionGuide();
        redraw();
    }
}

void QxMoveControlPointsForm::toggleShowCoordinates() {
    if (!readFields())
        return;
    // The fields are refilled from the stored totals in the newly chosen meaning, so numbers typed
    // but not applied are dropped.
    for (int k = 0; k < 3; ++k) {
        values[k] = showCoordinates ? static_cast<float>(coordinates[k]) : moveAmount[k];
        shown[k] = values[k];
        lastDelta[k] = 0.0f;
    }
    showValues();
}

void QxMoveControlPointsForm::resetMove() {
    // Taking the total move off the position gives the starting point: 12 with a move of 3 returns
    // to 9. The zero move passed to the handler then undoes the pending record.
    for (int k = 0; k < 3; ++k) {
        coordinates[k] -= moveAmount[k];
        moveAmount[k] = 0.0f;
        values[k] = showCoordinates ? static_cast<float>(coordinates[k]) : 0.0f;
        shown[k] = values[k];
        lastDelta[k] = 0.0f;
    }
    handler_.moveSelectionBy(Qx3DPoint(0, 0, 0), moveToPoint);
    resetEnabled = false;
    showValues();
    if (!moveToPoint) {
        handler_.updateDirectionGuide();
        redraw();
    }
}

void QxMoveControlPointsForm::toggleRangeSpecification() {
    readFields();
    handler_.views().showInteractionHelp();
}

void QxMoveControlPointsForm::toggleMoveToPoint() {
    readFields();
    handler_.views().showInteractionHelp();
    // The guide hides while a destination is picked, and comes back after.
    handler_.updateDirectionGuide();
    redraw();
}

void QxMoveControlPointsForm::toggleHideGuide() {
    readFields();
    handler_.guide().visible = !hideGuide;
    redraw();
}

void QxMoveControlPointsForm::resetAnimationPositions() {
    if (animated)
        handler_.resetAnimationPositions();
}

void QxMoveControlPointsForm::deletePaths() {
    if (animated)
        handler_.deleteAnimationPaths();
}

void QxMoveControlPointsForm::writeAnimationFile() {
    if (animated)
        handler_.writeAnimationFile();
}

void QxMoveControlPointsForm::readAnimationFile() {
    if (animated)
        handler_.readAnimationFile();
}

void QxMoveControlPointsForm::profilesChanged() { readFields(); }

void QxMoveControlPointsForm::close() { handler_.views().resetToDefaultInteraction(); }
