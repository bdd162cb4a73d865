#pragma once
// "直方体の追加" (dialog 174): a box from a centre, three sizes, three angles
// and a number of divisions along each axis.

#include "commands/QxAddFigureForm.h"

// The box's faces in world coordinates: each side a grid of cells, sides in
// the order -z, +z, -x, +x, -y, +y. With `quads` a cell is one quadrilateral
// (into `faces`), otherwise two triangles (into `triangles`, three corners each).
void generateBoxFaces(const double size[3], const int divisions[3], const Qx3DTMatrix& placement, bool quads,
                      QxPlacedFaces& faces, std::vector<Qx3DPoint>& triangles);

class QxAddBoxForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        sizeX = 1158, sizeY = 1160, sizeZ = 1162,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        divisionsX = 1186, divisionsY = 1189, divisionsZ = 1191,
    };

    QxAddBoxForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
