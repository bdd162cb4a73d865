#pragma once
// The common frame of the rounded cylinder's and cone's forms: both number
// their fields alike (origin, angles, R, H, the rounding radius and the
// counts around, across the rounding, along the side and in the rings) and
// read them into shapes of the same members.

#include "commands/QxAddFigureForm.h"
#include "commands/QxRoundFormCounts.h"

class QxAddRoundedSolidForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1140, originY = 1141, originZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        radius = 1143, height = 1121, rounding = 1314,
        around = 1111, roundingCount = 1315, along = 1582, rings = 1583,
    };

protected:
    // R, H and the rounding are fields of `sizeKind`.
    QxAddRoundedSolidForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                          std::u16string caption, QxAddFieldKind sizeKind);

    template <class Shape> Shape readShape() const
    {
        Shape s;
        s.radius = static_cast<float>(value(radius));
        s.height = static_cast<float>(value(height));
        s.rounding = static_cast<float>(value(rounding));
        s.around = signedCountValue(value(around));
        s.roundingCount = signedCountValue(value(roundingCount));
        s.along = unsignedCountValue(value(along));
        s.rings = unsignedCountValue(value(rings));
        return s;
    }

    // The cursor's placement, R the smaller half of its x and y sizes and H
    // its z size.
    void placeInCursorBox(const double centre[3], const double angles[3], const double size[3]);
};
