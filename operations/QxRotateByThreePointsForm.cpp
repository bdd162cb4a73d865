/*
 * Holds the centre, axis and angle of a rotation in the user system, and turns the figures once
 * when the operation ends. pressOk checks the values and pressCancel clears accepted; both then
 * call endOperation. commit reads that flag, which starts as true, so an end without either button
 * also commits.
 */
#include "operations/QxRotateByThreePointsForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxRotationAngles.h"
#include "operations/QxFigureMotionSet.h"
#include "operations/QxMoveRotateUndoRecord.h"

#include <cmath>
#include <memory>

namespace {
constexpr double threePointsTolerance = 5e-05;
} // namespace

QxRotateByThreePointsForm::QxRotateByThreePointsForm(CMy3DViewDoc& document,
                                                     QxViewManagerServices& views)
    : document_(document), views_(views) {}

void QxRotateByThreePointsForm::setCentre(const Qx3DPoint& world) {
    centre = document_.worldToUcs(world);
}

void QxRotateByThreePointsForm::setAxis(const Qx3DPoint& worldVector) {
    // Converted as a vector, so the origin of the user system has no effect on the axis.
    axis = document_.worldToUcsVector(worldVector);
}

Qx3DPoint QxRotateByThreePointsForm::getCentre() const { return document_.ucsToWorld(centre); }

Qx3DPoint QxRotateByThreePointsForm::getAxis() const { return document_.ucsToWorldVector(axis); }

std::u16string QxRotateByThreePointsForm::pressOk() {
    // Refused only when all three components are tiny: (0, 0, 0.001) passes, and the length need
    // not be 1.
    if (std::abs(axis.x) < threePointsTolerance && std::abs(axis.y) < threePointsTolerance &&
        std::abs(axis.z) < threePointsTolerance)
        return u"回転軸には、長さが0より大きいベクトルを指定して下さい。";
    if (std::abs(angle) < threePointsTolerance)
        return u"回転角度には、0でない値を指定して下さい。";
    // Set before endOperation, because ending the operation leads to commit, which reads it.
    accepted = true;
    if (endOperation)
        endOperation();
    return {};
}

void QxRotateByThreePointsForm::pressCancel() {
    accepted = false;
    if (endOperation)
        endOperation();
}

void QxRotateByThreePointsForm::commit(const std::vector<int>& figureIndices) {
    if (!accepted)
        return;
    {
        QxDrawingLock lock(&views_);
        document_.invalidateMetaballField();
        const double radians = angle * 0.0174532925199433;
        const Qx3DPoint worldAxis = getAxis();
        const Qx3DPoint pivot = getCentre();
        Qx3DPoint angles{0, 0, 0};
        // The figures and the history take three rotation angles, not an axis and an angle. The
        // same angles and pivot also build the matrix, so all three describe one rotation.
        axisAngleToRotationAngles(worldAxis, radians, angles.x, angles.y, angles.z);
        const Qx3DTMatrix m = QxMotionMath::rotationAbout(angles, pivot);

        QxMotionMath::applyOnceAsEntry(
            document_, u"図形の回転（3点で指定）", figureIndices, m,
            [&](QxModelFigure& figure, int index, QxMoveRotateUndoRecord& motions) {
                figure.beginChange();
                figure.rotate(angles.x, angles.y, angles.z, pivot);
                figure.endChange();
                motions.addRotation(index, angles, pivot);
            });
    }
    views_.redraw(false);
}
