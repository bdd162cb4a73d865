/*
 * Collects a truncated cone's radii, height, counts and caps, and builds the solid from them. The
 * fields are registered before open(), and shape() turns them into the one description that both
 * faceCount() and build() use, so the count belongs to the solid that is made.
 */
#include "commands/QxAddTruncatedConeForm.h"

#include "commands/QxSolidFaceSink.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddTruncatedConeForm::QxAddTruncatedConeForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddCappedRoundForm(document, views, 235, u"円錐台の追加")
{
    addField(topRadius, QxAddFieldKind::real, 5.0, 1e-6);
    addField(bottomRadius, QxAddFieldKind::real, 10.0, 1e-6);
    addHeightCountsAndCaps();
    // The ring count opens editable whatever the caps; only a cap click
    // updates it.
    open();
}

// Radii and height are narrowed to float here, whatever precision the fields hold.
QxTruncatedConeShape QxAddTruncatedConeForm::shape() const
{
    QxTruncatedConeShape s;
    s.topRadius = static_cast<float>(value(topRadius));
    s.bottomRadius = static_cast<float>(value(bottomRadius));
    s.height = static_cast<float>(value(height));
    readCountsAndCaps(s);
    return s;
}

void QxAddTruncatedConeForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                                  const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // The bottom disc fits the narrower side and the top gets half its radius: a 30 by 20 by 40
    // box gives bottom 10, top 5 and height 40.
    const float bottom = static_cast<float>(std::min(size[0], size[1]) / 2);
    setValue(bottomRadius, bottom);
    setValue(topRadius, bottom / 2.0);
    setValue(height, size[2]);
}

std::u16string QxAddTruncatedConeForm::validate()
{
    // Too small a count is refused with a text, and the field keeps what was typed.
    if (value(around) < 3)
        return u"分割数は、３以上の値を指定して下さい。";
    return {};
}

std::uint64_t QxAddTruncatedConeForm::faceCount() const
{
    return truncatedConeFaceCount(shape(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddTruncatedConeForm::build()
{
    QxSolidFaceSink sink(outputType);
    buildTruncatedCone(shape(), placementMatrix(), sink);
    return figureFrom(sink);
}
