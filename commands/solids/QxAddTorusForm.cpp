/*
 * Builds a torus from an inner and an outer distance and two counts. The ratio field carries the
 * inner distance from one opening to the next: validate updates it from the entered distances, and
 * the constructor multiplies it by the outer distance to get the inner one.
 */
#include "commands/solids/QxAddTorusForm.h"

#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddTorusForm::QxAddTorusForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 193, u"トーラスの追加", u"トーラスの追加")
{
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    addField(ringCount, QxAddFieldKind::nonNegativeInteger, 12.0, 3.0);
    addField(tubeCount, QxAddFieldKind::nonNegativeInteger, 12.0, 3.0);
    addField(inner, QxAddFieldKind::real, 7.5, 0.000001);
    addField(outer, QxAddFieldKind::nonNegativeReal, 15.0, 0.000001);
    addField(ratio, QxAddFieldKind::real, 0.5);
    // Must run before the inner value is derived, so that an outer distance or ratio filled in
    // while opening is the one used; 15 with a ratio of 0.5 gives 7.5.
    open();
    // The inner value always follows from the outer one and the ratio.
    setValue(inner, static_cast<float>(static_cast<float>(value(outer)) * static_cast<float>(value(ratio))));
}

QxTorusValues QxAddTorusForm::torusValues() const
{
    QxTorusValues v;
    v.inner = static_cast<float>(value(inner));
    v.outer = static_cast<float>(value(outer));
    v.ringCount = static_cast<std::uint32_t>(value(ringCount));
    v.tubeCount = static_cast<std::uint32_t>(value(tubeCount));
    return v;
}

void QxAddTorusForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // Only the outer distance comes from the box; the inner one is left to the ratio.
    setValue(outer, std::min(size[0], size[1]) * 0.5);
}

std::u16string QxAddTorusForm::validate()
{
    for (const int id : {ringCount, tubeCount}) {
        const double count = value(id);
        // Counts out of range are refused, not corrected, and before the ratio is touched, so a
        // refused entry leaves the remembered ratio as it was.
        if (count < torusMinimumCount || count > torusMaximumCount)
            return u"3 から 360 までの数値を入力してください。";
    }
    const QxTorusValues v = torusValues();
    // A stored ratio of 0.25 with an outer distance of 20 would open with an inner distance of 5.
    setValue(ratio, rememberedTorusRatio(v.inner, v.outer, static_cast<float>(value(ratio))));
    return {};
}

std::uint64_t QxAddTorusForm::faceCount() const
{
    return torusFaceCount(torusValues(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddTorusForm::build()
{
    return buildChosenOutput(torusValues(), makeTorusFaces, makeTorusTriangles);
}
