#pragma once
// "四角錘の追加" (dialog 191, undo name "四角錐の追加"): a right pyramid over a
// rectangular base. Its angles open at 0 unless the 3D cursor gives them.

#include "commands/QxAddFigureForm.h"
#include "commands/solids/QxPyramidGeometry.h"

class QxAddPyramidForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1140, originY = 1141, originZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        width = 1158, depth = 1160, height = 1121,
        verticalCount = 1582, baseCount = 2175,
        base = 1167,
    };

    QxAddPyramidForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxPyramidValues pyramidValues() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;

private:
    bool placedByCursor_ = false;
};
