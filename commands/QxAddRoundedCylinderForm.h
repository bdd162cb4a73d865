#pragma once
// "角丸円柱の追加" (dialog 356): a cylinder with rims rounded by one radius,
// from an origin (its centre), three angles, R, H, the rounding radius and the
// counts around, across the rims, along the side and in the discs' rings.

#include "commands/QxAddFigureForm.h"
#include "commands/QxRoundedCylinderGeometry.h"

class QxAddRoundedCylinderForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1140, originY = 1141, originZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        radius = 1143, height = 1121, rounding = 1314,
        around = 1111, roundingCount = 1315, along = 1582, rings = 1583,
    };

    QxAddRoundedCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxRoundedCylinderShape shape() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
