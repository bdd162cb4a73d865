#pragma once
// "平面（曲面で表現）の追加" (dialog 493): a flat w × h rectangle in the plane
// z = 0 of its own frame, placed by the centre and the angles, as one open
// non-rational surface whose control points are an evenly spaced grid of
// nx × ny divisions (degrees min(n, 3)). The history calls it "平面の追加".
// A division count below 1 is taken as 1; more control points than the
// add dialogs' limit are refused with its text.

#include "commands/nurbs/QxAddNurbsPlacedForm.h"

#include <memory>

class QxNurbsSurface;

class QxAddNurbsPlaneForm : public QxAddNurbsPlacedForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        width = 1158, length = 1160,
        countX = 1189, countY = 1186,
    };

    QxAddNurbsPlaneForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    // The surface OK would add, placed in the world.
    std::unique_ptr<QxNurbsSurface> makeSurface() const;

protected:
    void applyCursorValues(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    // The control points, counted against the limit of the add dialogs.
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
