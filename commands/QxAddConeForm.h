#pragma once
// "円錐の追加" (dialog 192): a right circular cone on its base, divided around
// the axis, along the side and, on the optional base face, in rings.

#include "commands/QxAddFigureForm.h"

struct QxConeShape {
    double radius = 10;
    double height = 20;
    int around = 12;    // n
    int alongSide = 1;  // m
    int rings = 1;      // k
    bool base = true;
};

// The cone's faces sector by sector (side cells, then base cells). With
// `subdivision` the cells are the subdivision road's quads and triangles
// (into `faces`), otherwise triangles (three corners each, into `triangles`).
void generateConeFaces(const QxConeShape& cone, const Qx3DTMatrix& placement, bool subdivision,
                       QxPlacedFaces& faces, std::vector<Qx3DPoint>& triangles);

class QxAddConeForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1140, originY = 1141, originZ = 1142,
        radius = 1143, height = 1121,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        around = 1111, alongSide = 1582, rings = 1583, base = 1167,
    };

    QxAddConeForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxConeShape shape() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
