#pragma once
// "円柱の追加" (dialog 190): a cylinder from an origin, three angles, a radius,
// a height, counts around (3 to 360), along the height and in the caps' rings,
// and the two caps.

#include "commands/QxAddFigureForm.h"
#include "commands/QxCylinderGeometry.h"

class QxAddCylinderForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1140, originY = 1141, originZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        radius = 1143, height = 1121,
        around = 1111, along = 1582, rings = 1583,
        topCap = 1166, bottomCap = 1167,
        ringsLabel = 2174,
    };
    // The range the dialog's reading of the count around accepts.
    static constexpr int aroundMinimum = 3;
    static constexpr int aroundMaximum = 360;

    QxAddCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxCylinderShape shape() const;
    void fieldChanged(int id) override;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;

private:
    void updateCapControls();
};
