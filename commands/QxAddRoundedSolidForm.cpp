/*
 * Registers the fields shared by the rounded solids and sizes them from the cursor's box. The
 * constructor does not call open(); the derived constructors do so, when their own overrides are
 * in force.
 */
#include "commands/QxAddRoundedSolidForm.h"

#include <algorithm>

QxAddRoundedSolidForm::QxAddRoundedSolidForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                                             std::u16string caption, QxAddFieldKind sizeKind)
    : QxAddFigureForm(document, views, dialogId, caption, caption)
{
    addZeroRealFields({originX, originY, originZ, angleX, angleY, angleZ});
    addField(radius, sizeKind, 10.0, 1e-6);
    addField(height, sizeKind, 20.0, 1e-6);
    addField(rounding, sizeKind, 2.5, 1e-6);
    addField(around, QxAddFieldKind::nonNegativeInteger, 12, 3);
    addField(roundingCount, QxAddFieldKind::nonNegativeInteger, 4, 1);
    addField(along, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(rings, QxAddFieldKind::nonNegativeInteger, 1, 1);
}

void QxAddRoundedSolidForm::placeInCursorBox(const double centre[3], const double angles[3], const double size[3])
{
    // The qualified name bypasses virtual dispatch. The derived overrides call this method, so a
    // virtual call would recurse without end.
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // Narrowed to float as in readShape, so the field holds the value the shape will use. A 30 by
    // 20 by 40 box gives R = 10 and H = 40.
    setValue(radius, static_cast<float>(std::min(size[0] * 0.5, size[1] * 0.5)));
    setValue(height, static_cast<float>(size[2]));
}
