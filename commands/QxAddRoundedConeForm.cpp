#include "commands/QxAddRoundedConeForm.h"

#include "commands/QxRoundFormCounts.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxTransforms.h"

#include <algorithm>

namespace {

constexpr double roundedConePerDegree = 0.0174532925199433;

} // namespace

QxAddRoundedConeForm::QxAddRoundedConeForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 357, u"角丸円錐の追加", u"角丸円錐の追加")
{
    for (const int id : {originX, originY, originZ, angleX, angleY, angleZ})
        addField(id, QxAddFieldKind::real, 0.0);
    addField(radius, QxAddFieldKind::nonNegativeReal, 10.0, 1e-6);
    addField(height, QxAddFieldKind::nonNegativeReal, 20.0, 1e-6);
    addField(rounding, QxAddFieldKind::nonNegativeReal, 2.5, 1e-6);
    addField(around, QxAddFieldKind::nonNegativeInteger, 12, 3);
    addField(roundingCount, QxAddFieldKind::nonNegativeInteger, 4, 1);
    addField(along, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(rings, QxAddFieldKind::nonNegativeInteger, 1, 1);
    open();
}

QxRoundedConeShape QxAddRoundedConeForm::shape() const
{
    QxRoundedConeShape s;
    s.radius = static_cast<float>(value(radius));
    s.height = static_cast<float>(value(height));
    s.rounding = static_cast<float>(value(rounding));
    s.around = signedCountValue(value(around));
    s.roundingCount = signedCountValue(value(roundingCount));
    s.along = unsignedCountValue(value(along));
    s.rings = unsignedCountValue(value(rings));
    return s;
}

void QxAddRoundedConeForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                                const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    const float r = static_cast<float>(std::min(size[0] * 0.5, size[1] * 0.5));
    const float h = static_cast<float>(size[2]);
    setValue(radius, r);
    setValue(height, h);
    QxRoundedConeShape limited = shape();
    limitRoundedConeRounding(limited);
    setValue(rounding, limited.rounding);

    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, value(angleX) * roundedConePerDegree, value(angleY) * roundedConePerDegree,
                       value(angleZ) * roundedConePerDegree);
    const double down[4] = {0.0, 0.0, -h / 2.0, 1.0};
    const auto offset = transformHomogeneousPoint(rotation, down);
    const int ids[3] = {originX, originY, originZ};
    for (int axis = 0; axis < 3; ++axis)
        setValue(ids[axis], static_cast<float>(value(ids[axis])) + static_cast<float>(offset[static_cast<std::size_t>(axis)]));
}

std::u16string QxAddRoundedConeForm::validate()
{
    QxRoundedConeShape s = shape();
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
    if (sink.wantsSubdivision())
        return makeSubdivisionFigure(sink.faces, material);
    return makeTriangleMeshFigure(sink.triangles, material);
}
