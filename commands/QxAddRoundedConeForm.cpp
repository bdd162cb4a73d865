/*
 * Fits a rounded cone to the cursor's box, corrects typed sizes on OK and builds the solid.
 * Counting, correcting and building all start from shape(), which reads the fields afresh, so
 * corrections take effect only once they are written back to the fields.
 */
#include "commands/QxAddRoundedConeForm.h"

#include "figures/core/QxModelFigure.h"

QxAddRoundedConeForm::QxAddRoundedConeForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddRoundedSolidForm(document, views, 357, u"角丸円錐の追加", QxAddFieldKind::nonNegativeReal)
{
    open();
}

void QxAddRoundedConeForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                                const double size[3])
{
    placeInCursorBox(centre, angles, size);
    // Read after the box has set R and H, because the rounding is limited for those sizes.
    QxRoundedConeShape limited = shape();
    limitRoundedConeRounding(limited);
    setValue(rounding, limited.rounding);
    // Uses the new height: H = 20 moves the origin by -10 along the placed z axis.
    moveCentreAlongPlacedZ(-value(height) / 2.0);
}

std::u16string QxAddRoundedConeForm::validate()
{
    QxRoundedConeShape s = shape();
    // Minimums come first, so that the rounding is limited against the raised sizes. The values
    // are corrected silently and OK is not refused.
    raiseRoundedConeSizesToMinimums(s);
    limitRoundedConeRounding(s);
    setValue(radius, s.radius);
    setValue(height, s.height);
    setValue(rounding, s.rounding);
    return {};
}

std::uint64_t QxAddRoundedConeForm::faceCount() const
{
    return roundedConeFaceCount(shape(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddRoundedConeForm::build()
{
    QxSolidFaceSink sink(outputType);
    buildRoundedCone(shape(), placementMatrix(), sink);
    return figureFrom(sink);
}
