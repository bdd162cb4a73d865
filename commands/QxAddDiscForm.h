#pragma once
// "円盤の追加" (dialog 244): a flat disc from a centre, three angles, a radius
// and counts around and in rings.

#include "commands/QxAddFigureForm.h"
#include "commands/QxDiscGeometry.h"

class QxAddDiscForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        radius = 1143, around = 1111, rings = 1115,
    };

    QxAddDiscForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxDiscShape shape() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
