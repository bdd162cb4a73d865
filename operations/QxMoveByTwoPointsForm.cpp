/*
 * Keeps two points in the user system and, when the operation ends, moves the figures by the
 * difference between them. The public fields reference and second are what the user sees and
 * types; refreshFields fills them from the points, and pressOk turns them back into points.
 * execute then converts to world coordinates and applies a single motion, with a turn that aligns
 * the normals if asked. confirmed starts true, and pressCancel is what clears it.
 */
#include "operations/QxMoveByTwoPointsForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "operations/QxFigureMotionSet.h"
#include "operations/QxMoveRotateUndoRecord.h"

#include <algorithm>
#include <iterator>
#include <memory>

// The static outlives each form: the constructor reads the choice from it and the destructor
// writes it back.
int& QxMoveByTwoPointsForm::keptDisplayMode() {
    static int mode = Destination;
    return mode;
}

QxMoveByTwoPointsForm::QxMoveByTwoPointsForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : displayMode(keptDisplayMode()), document_(document), views_(views) {}

QxMoveByTwoPointsForm::~QxMoveByTwoPointsForm() { keptDisplayMode() = displayMode; }

void QxMoveByTwoPointsForm::setFirstPoint(const Qx3DPoint& world) {
    firstPoint = document_.worldToUcs(world);
    // The second point follows the first, so the amount is zero until a second point is set.
    secondPoint = firstPoint;
    refreshFields();
}

void QxMoveByTwoPointsForm::setSecondPoint(const Qx3DPoint& world) {
    secondPoint = document_.worldToUcs(world);
    refreshFields();
}

Qx3DPoint QxMoveByTwoPointsForm::getFirstPoint() const { return document_.ucsToWorld(firstPoint); }

Qx3DPoint QxMoveByTwoPointsForm::getSecondPoint() const {
    return document_.ucsToWorld(secondPoint);
}

void QxMoveByTwoPointsForm::refreshFields() {
    reference = firstPoint;
    // With points (10, 0, 0) and (30, 5, 0), the second group shows (30, 5, 0) as destination or
    // (20, 5, 0) as amount.
    second = displayMode == Destination ? secondPoint : secondPoint - firstPoint;
    // These copies let pressOk tell a typed value from one that was filled in.
    shownReference_ = reference;
    shownSecond_ = second;
    if (valuesChanged)
        valuesChanged();
}

void QxMoveByTwoPointsForm::toggleNextPoint() {
    nextIsFirst = !nextIsFirst;
    if (focusField)
        focusField(nextIsFirst ? referenceIds[0] : secondIds[0]);
}

void QxMoveByTwoPointsForm::setDisplayMode(int mode) {
    // Any value other than Amount counts as Destination.
    displayMode = mode == Amount ? Amount : Destination;
    refreshFields();
}

std::u16string QxMoveByTwoPointsForm::secondGroupTitle() const {
    return displayMode == Destination ? u"基準点の移動先" : u"基準点の移動量";
}

// Focus on a control outside both groups leaves the next point unchanged.
void QxMoveByTwoPointsForm::fieldFocused(int controlId) {
    if (std::ranges::find(referenceIds, controlId) != std::end(referenceIds))
        nextIsFirst = true;
    else if (std::ranges::find(secondIds, controlId) != std::end(secondIds))
        nextIsFirst = false;
}

void QxMoveByTwoPointsForm::end() {
    if (endOperation)
        endOperation();
}

std::u16string QxMoveByTwoPointsForm::pressOk() {
    const auto exactlyEqual = [](const Qx3DPoint& a, const Qx3DPoint& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    };
    // The comparison is exact, so even a tiny movement is accepted. A refusal returns before any
    // point is stored and the operation goes on.
    if ((displayMode == Destination && exactlyEqual(second, reference)) ||
        (displayMode == Amount && exactlyEqual(second, Qx3DPoint(0, 0, 0))))
        return u"第1点と第2点には違う点を指定して下さい。";
    // A typed point lies on no surface: its normal reverts to +Z.
    if (QxMotionMath::differs(reference, shownReference_, 5e-05))
        firstNormal = {0, 0, 1};
    if (QxMotionMath::differs(second, shownSecond_, 5e-05))
        secondNormal = {0, 0, 1};
    firstPoint = reference;
    // An amount is added to the reference: (10, 0, 0) plus (20, 5, 0) gives the destination (30,
    // 5, 0).
    secondPoint = displayMode == Destination ? second : reference + second;
    confirmed = true;
    // Points and confirmed must be final by now, because ending the operation is what leads to the
    // move.
    end();
    return {};
}

void QxMoveByTwoPointsForm::pressCancel() {
    confirmed = false;
    end();
}

void QxMoveByTwoPointsForm::execute(const std::vector<int>& figureIndices) {
    if (!confirmed)
        return;
    {
        QxDrawingLock lock(&views_);
        Qx3DPoint angles{0, 0, 0};
        if (alignNormals) {
            // The first normal is turned against the second, so the surfaces meet face to face.
            // With normals (0, 0, 1) and (1, 0, 0), facing is (-1, 0, 0) and the turn is 90
            // degrees about (0, -1, 0).
            const Qx3DPoint facing = -secondNormal;
            const Qx3DPoint axis = Qx3DPoint::cross(firstNormal, facing);
            double angle = 0;
            if (!(axis == Qx3DPoint(0, 0, 0)) && angleBetween(firstNormal, facing, angle))
                axisAngleToRotationAngles(axis, angle, angles.x, angles.y, angles.z);
        }
        document_.invalidateMetaballField();
        const Qx3DPoint p1 = getFirstPoint();
        const Qx3DPoint d = getSecondPoint() - p1;

        // Read from the right: p1 goes to the origin, the turn happens there, and the result is
        // carried to p1 + d. The reference point therefore lands exactly on the destination.
        const Qx3DTMatrix m = alignNormals ? translationMatrix(p1 + d) *
                                                 QxMotionMath::rotationAbout(angles, {0, 0, 0}) *
                                                 translationMatrix(-p1)
                                           : translationMatrix(d);
        QxMotionMath::applyOnceAsEntry(
            document_, u"図形の移動（2点で指定）", figureIndices, m,
            [&](QxModelFigure& figure, int index, QxMoveRotateUndoRecord& motions) {
                figure.beginChange();
                if (alignNormals) {
                    // Turn before moving, since the pivot p1 is where the reference point lies
                    // before the move. The record takes both motions in the same order.
                    figure.rotate(angles.x, angles.y, angles.z, p1);
                    motions.addRotation(index, angles, p1);
                }
                figure.move(d);
                figure.endChange();
                motions.addMove(index, d);
            });
    }
    views_.redraw(false);
}
