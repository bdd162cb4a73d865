#include "operations/QxRotateByThreePointsForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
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
    axis = document_.worldToUcsVector(worldVector);
}

Qx3DPoint QxRotateByThreePointsForm::getCentre() const { return document_.ucsToWorld(centre); }

Qx3DPoint QxRotateByThreePointsForm::getAxis() const { return document_.ucsToWorldVector(axis); }

std::u16string QxRotateByThreePointsForm::pressOk() {
    if (std::abs(axis.x) < threePointsTolerance && std::abs(axis.y) < threePointsTolerance &&
        std::abs(axis.z) < threePointsTolerance)
        return u"回転軸には、長さが0より大きいベクトルを指定して下さい。";
    if (std::abs(angle) < threePointsTolerance)
        return u"回転角度には、0でない値を指定して下さい。";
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
        axisAngleToRotationAngles(worldAxis, radians, angles.x, angles.y, angles.z);
        const Qx3DTMatrix m = QxMotionMath::rotationAbout(angles, pivot);

        auto entry = std::make_unique<QxCompoundUndoRecord>();
        entry->name = u"図形の回転（3点で指定）";
        QxMoveRotateUndoRecord* motions = nullptr;
        QxMoveControlPointsUndoRecord* points = nullptr;
        std::vector<QxModelFigure*>& figures = document_.getFigureList();
        for (int index : figureIndices) {
            if (index < 0 || static_cast<std::size_t>(index) >= figures.size())
                continue;
            QxModelFigure* figure = figures[static_cast<std::size_t>(index)];
            if (figure->arePartsSelected()) {
                if (points == nullptr) {
                    points = new QxMoveControlPointsUndoRecord;
                    entry->addRecord(points);
                }
                QxMotionMath::transformSelectedPoints(*figure, m, *points);
                continue;
            }
            figure->beginChange();
            figure->rotate(angles.x, angles.y, angles.z, pivot);
            figure->endChange();
            if (motions == nullptr) {
                motions = new QxMoveRotateUndoRecord(document_);
                entry->addRecord(motions);
            }
            motions->addRotation(index, angles, pivot);
        }
        document_.addUndoRecord(entry.release());
        document_.setModified();
        document_.setSceneChanged();
        document_.updateMetaSurface();
    }
    views_.redraw(false);
}
