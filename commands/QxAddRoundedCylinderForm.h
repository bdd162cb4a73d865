#pragma once
// "角丸円柱の追加" (dialog 356): a cylinder with rims rounded by one radius,
// from an origin (its centre), three angles, R, H, the rounding radius and the
// counts around, across the rims, along the side and in the discs' rings.

#include "commands/QxAddRoundedSolidForm.h"
#include "commands/QxRoundedCylinderGeometry.h"

class QxAddRoundedCylinderForm : public QxAddRoundedSolidForm {
public:
    QxAddRoundedCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxRoundedCylinderShape shape() const { return readShape<QxRoundedCylinderShape>(); }

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
