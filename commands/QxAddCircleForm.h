#pragma once
// "円の追加" (dialog 205): a regular polygon inscribed in a circle, as one
// closed polyline figure.

#include "commands/QxAddFigureForm.h"

class QxPointListShape;

// The n segments of the polygon about `centre` (local angle 0 first, counter-
// clockwise about local +z), taken to the world by U · T(c) · R · T(-c).
std::unique_ptr<QxPointListShape> makeCirclePolyline(const Qx3DTMatrix& ucsToWorld, const double centre[3],
                                                     const double angles[3], double radius, int segments);

class QxAddCircleForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        radius = 1143, segments = 1111,
        angleX = 1181, angleY = 1183, angleZ = 1184,
    };

    QxAddCircleForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
