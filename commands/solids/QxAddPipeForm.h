#pragma once
// "パイプの追加" (dialog 236): a thick-walled tube with optional ring caps.

#include "commands/QxAddFigureForm.h"
#include "commands/solids/QxPipeGeometry.h"

class QxAddPipeForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1140, originY = 1141, originZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        outerRadius = 1147, innerRadius = 1169, height = 1121,
        aroundCount = 1111, verticalCount = 1582,
        radialCount = 1583, // with label 2174, enabled while a cap is made
        top = 1166, bottom = 1167,
    };

    QxAddPipeForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxPipeValues pipeValues() const;
    void fieldChanged(int id) override;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;

private:
    void updateRadialCount();
};
