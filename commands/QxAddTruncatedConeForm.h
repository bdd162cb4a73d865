#pragma once
// "円錐台の追加" (dialog 235): a truncated cone from an origin, three angles,
// two radii, a height, counts around, along the height and in the caps' rings,
// and the two caps.

#include "commands/QxAddFigureForm.h"
#include "commands/QxTruncatedConeGeometry.h"

class QxAddTruncatedConeForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1140, originY = 1141, originZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        topRadius = 1270, bottomRadius = 1148, height = 1121,
        around = 1111, along = 1582, rings = 1583,
        topCap = 1166, bottomCap = 1167,
        ringsLabel = 2174,
    };

    QxAddTruncatedConeForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxTruncatedConeShape shape() const;
    // A cap clicked: the ring count is editable while either cap is on.
    void fieldChanged(int id) override;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
