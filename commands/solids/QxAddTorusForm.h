#pragma once
// "トーラスの追加" (dialog 193): a ring torus from an inner and an outer
// distance. The dialog remembers the ratio inner / outer, not the inner value.

#include "commands/QxAddFigureForm.h"
#include "commands/solids/QxTorusGeometry.h"

class QxAddTorusForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        ringCount = 1153, tubeCount = 1155,
        inner = 1169, outer = 1147,
        // No control: the remembered ratio inner / outer.
        ratio = -1169,
    };

    QxAddTorusForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxTorusValues torusValues() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
