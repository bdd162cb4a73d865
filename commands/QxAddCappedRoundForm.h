#pragma once
// The common frame of the capped round solids' forms (cylinder, truncated
// cone, pipe): one numbering of their fields (the origin, the angles, the
// radii, the height, the counts around, along the height and in the caps'
// rings and the two caps), in one enumeration so that ids of both kinds mix
// in one list. The ring count is editable while either cap is made.

#include "commands/QxAddFigureForm.h"
#include "commands/QxRoundFormCounts.h"

class QxAddCappedRoundForm : public QxAddFigureForm {
public:
    enum : int {
        originX = 1140, originY = 1141, originZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        radius = 1143,                          // the cylinder's
        topRadius = 1270, bottomRadius = 1148,  // the truncated cone's
        outerRadius = 1147, innerRadius = 1169, // the pipe's
        height = 1121,
        around = 1111, along = 1582, rings = 1583,
        topCap = 1166, bottomCap = 1167,
        ringsLabel = 2174,
        // The pipe's names of the counts and caps.
        aroundCount = around, verticalCount = along, radialCount = rings,
        top = topCap, bottom = bottomCap,
    };

    // A cap clicked: the ring count follows the caps.
    void fieldChanged(int id) override;

protected:
    // Declares the origin and angle fields; the solid's radii follow, then
    // addHeightCountsAndCaps.
    QxAddCappedRoundForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                         std::u16string caption);

    void addHeightCountsAndCaps();
    void updateRingsEnabled();

    // The counts and caps into a shape with those members.
    template <class Shape> void readCountsAndCaps(Shape& shape) const
    {
        shape.around = unsignedCountValue(value(around));
        shape.along = unsignedCountValue(value(along));
        shape.rings = unsignedCountValue(value(rings));
        shape.topCap = checked(topCap);
        shape.bottomCap = checked(bottomCap);
    }
};
