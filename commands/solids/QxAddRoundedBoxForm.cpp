/*
 * Turns three sizes, one rounding radius and the cell counts into a rounded box. Counting and
 * building re-read the fields through roundedBoxValues, so the radius limit reaches the shape only
 * because validate writes the lowered value back.
 */
#include "commands/solids/QxAddRoundedBoxForm.h"

#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddRoundedBoxForm::QxAddRoundedBoxForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 247, u"角丸直方体の追加", u"角丸直方体の追加")
{
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    for (const int id : {sizeX, sizeY, sizeZ})
        addField(id, QxAddFieldKind::nonNegativeReal, 20.0, 0.000001);
    addField(radius, QxAddFieldKind::nonNegativeReal, 2.5, 0.000001);
    for (const int id : {countX, countY, countZ})
        addField(id, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
    addField(roundingCount, QxAddFieldKind::nonNegativeInteger, 4.0, 1.0);
    open();
}

QxRoundedBoxValues QxAddRoundedBoxForm::roundedBoxValues() const
{
    QxRoundedBoxValues v;
    v.sizeX = static_cast<float>(value(sizeX));
    v.sizeY = static_cast<float>(value(sizeY));
    v.sizeZ = static_cast<float>(value(sizeZ));
    v.radius = static_cast<float>(value(radius));
    v.countX = intValue(countX);
    v.countY = intValue(countY);
    v.countZ = intValue(countZ);
    v.roundingCount = intValue(roundingCount);
    return v;
}

void QxAddRoundedBoxForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    setValue(sizeX, size[0]);
    setValue(sizeY, size[1]);
    setValue(sizeZ, size[2]);
    // An eighth of the smallest side is a quarter of the permitted maximum, so validate has
    // nothing to lower: sides of 20, 20 and 8 give 1 where 4 is allowed. The sizes are read back
    // from their fields, so they must be set first.
    setValue(radius, 0.125 * std::min({value(sizeX), value(sizeY), value(sizeZ)}));
}

std::u16string QxAddRoundedBoxForm::validate()
{
    // The lowered radius is the one shown, remembered and built.
    QxRoundedBoxValues v = roundedBoxValues();
    limitRoundedBoxRadius(v);
    // Sizes of 20, 20 and 4 with a radius of 2.5 leave 2 in the field. The value passes through
    // float, so the field can change slightly even when nothing was lowered.
    setValue(radius, v.radius);
    // An oversized radius is corrected, not refused.
    return {};
}

std::uint64_t QxAddRoundedBoxForm::faceCount() const
{
    return roundedBoxFaceCount(roundedBoxValues(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddRoundedBoxForm::build()
{
    return buildChosenOutput(roundedBoxValues(), makeRoundedBoxFaces, makeRoundedBoxTriangles);
}
