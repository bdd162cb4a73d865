#pragma once
// "平面の追加" (dialog 258): a rectangle divided into a grid of equal cells,
// turned about its own centre.

#include "commands/QxAddFigureForm.h"
#include "commands/solids/QxPlaneGeometry.h"

class QxAddPlaneForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        width = 1158, length = 1160,
        acrossCount = 1189, downCount = 1186,
    };

    QxAddPlaneForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxPlaneValues planeValues() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
