#pragma once
// "角丸直方体の追加" (dialog 247): a box whose edges and corners are rounded by
// one radius, which OK lowers silently to half the smallest size.

#include "commands/QxAddFigureForm.h"
#include "commands/solids/QxRoundedBoxGeometry.h"

class QxAddRoundedBoxForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        sizeX = 1158, sizeY = 1160, sizeZ = 1162,
        radius = 1314,
        countX = 1186, countY = 1189, countZ = 1191,
        roundingCount = 1315,
    };

    QxAddRoundedBoxForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxRoundedBoxValues roundedBoxValues() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
