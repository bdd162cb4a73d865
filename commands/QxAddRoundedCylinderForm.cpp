/*
 * Fits a rounded cylinder to the cursor's box, limits its rounding on OK and builds the solid. The
 * fields are the only state: shape() reads them again for each count, check and build.
 */
#include "commands/QxAddRoundedCylinderForm.h"

#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddRoundedCylinderForm::QxAddRoundedCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddRoundedSolidForm(document, views, 356, u"角丸円柱の追加", QxAddFieldKind::real)
{
    open();
}

void QxAddRoundedCylinderForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                                    const double size[3])
{
    placeInCursorBox(centre, angles, size);
    // Half the smaller of R and H: a 20 by 30 by 8 box gives R = 10 and H = 8, so the rounding
    // becomes 4.
    setValue(rounding, static_cast<float>(std::min(value(radius) * 0.5, value(height) * 0.5)));
}

std::u16string QxAddRoundedCylinderForm::validate()
{
    QxRoundedCylinderShape s = shape();
    limitRoundedCylinderRounding(s);
    // Only the rounding is written back; radius and height stay as typed.
    setValue(rounding, s.rounding);
    return {};
}

std::uint64_t QxAddRoundedCylinderForm::faceCount() const
{
    return roundedCylinderFaceCount(shape(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddRoundedCylinderForm::build()
{
    QxSolidFaceSink sink(outputType);
    buildRoundedCylinder(shape(), placementMatrix(), sink);
    return figureFrom(sink);
}
