#pragma once
// "正多面体の追加" (dialog 420): one of the five regular polyhedra fitted into a
// box; the undo name follows the kind.

#include "commands/QxAddFigureForm.h"
#include "commands/solids/QxRegularPolyhedronGeometry.h"

class QxAddRegularPolyhedronForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        sizeX = 1158, sizeY = 1160, sizeZ = 1162,
        kind = 1386,
    };

    QxAddRegularPolyhedronForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxRegularPolyhedronValues polyhedronValues() const;
    std::u16string undoName() const override;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
