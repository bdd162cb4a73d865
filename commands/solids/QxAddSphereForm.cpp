/*
 * Reads a radius, two counts and a division type from dialog fields and builds a sphere. The
 * division type steers both sides: showsHorizontalCount and fieldLabel adapt the dialog to it,
 * while sphereValues passes it on to the check, the face count and the builders. Here validate
 * changes no field, it only accepts or refuses.
 */
#include "commands/solids/QxAddSphereForm.h"

#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddSphereForm::QxAddSphereForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 188, u"球の追加", u"球の追加")
{
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    addField(radius, QxAddFieldKind::nonNegativeReal, 10.0, 0.000001);
    addField(verticalCount, QxAddFieldKind::nonNegativeInteger, 12.0, 1.0);
    addField(horizontalCount, QxAddFieldKind::nonNegativeInteger, 12.0, 1.0);
    addField(divisionType, QxAddFieldKind::choice, 0.0);
    open();
}

QxSphereValues QxAddSphereForm::sphereValues() const
{
    QxSphereValues v;
    v.radius = static_cast<float>(value(radius));
    v.verticalCount = static_cast<std::uint32_t>(value(verticalCount));
    v.horizontalCount = static_cast<std::uint32_t>(value(horizontalCount));
    // Only types 0 to 2 can reach the geometry: a choice of 5 is taken as 2.
    v.division = static_cast<QxSphereDivision>(std::clamp(intValue(divisionType), 0, 2));
    return v;
}

bool QxAddSphereForm::showsHorizontalCount() const
{
    // The other types show a single count, though sphereValues still copies the horizontal one.
    return intValue(divisionType) == 0;
}

std::u16string QxAddSphereForm::fieldLabel(int id) const
{
    // With the second count hidden, the label drops the word for vertical. Any other id yields an
    // empty string.
    if (id == verticalLabel)
        return showsHorizontalCount() ? u"縦の分割数：" : u"分割数：";
    return {};
}

void QxAddSphereForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // The largest sphere that fits the box: sizes 20, 12 and 30 give a radius of 6.
    setValue(radius, std::min({size[0], size[1], size[2]}) * 0.5);
}

std::u16string QxAddSphereForm::validate()
{
    const char16_t* refusal = checkSphereCounts(sphereValues());
    return refusal ? std::u16string(refusal) : std::u16string();
}

std::uint64_t QxAddSphereForm::faceCount() const
{
    return sphereFaceCount(sphereValues(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddSphereForm::build()
{
    return buildChosenOutput(sphereValues(), makeSphereFaces, makeSphereTriangles);
}
