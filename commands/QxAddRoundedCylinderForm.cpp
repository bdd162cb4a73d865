#include "commands/QxAddRoundedCylinderForm.h"

#include "commands/QxRoundFormCounts.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddRoundedCylinderForm::QxAddRoundedCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 356, u"角丸円柱の追加", u"角丸円柱の追加")
{
    for (const int id : {originX, originY, originZ, angleX, angleY, angleZ})
        addField(id, QxAddFieldKind::real, 0.0);
    addField(radius, QxAddFieldKind::real, 10.0, 1e-6);
    addField(height, QxAddFieldKind::real, 20.0, 1e-6);
    addField(rounding, QxAddFieldKind::real, 2.5, 1e-6);
    addField(around, QxAddFieldKind::nonNegativeInteger, 12, 3);
    addField(roundingCount, QxAddFieldKind::nonNegativeInteger, 4, 1);
    addField(along, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(rings, QxAddFieldKind::nonNegativeInteger, 1, 1);
    open();
}

QxRoundedCylinderShape QxAddRoundedCylinderForm::shape() const
{
    QxRoundedCylinderShape s;
    s.radius = static_cast<float>(value(radius));
    s.height = static_cast<float>(value(height));
    s.rounding = static_cast<float>(value(rounding));
    s.around = signedCountValue(value(around));
    s.roundingCount = signedCountValue(value(roundingCount));
    s.along = unsignedCountValue(value(along));
    s.rings = unsignedCountValue(value(rings));
    return s;
}

void QxAddRoundedCylinderForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                                    const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    const float r = static_cast<float>(std::min(size[0] * 0.5, size[1] * 0.5));
    const float h = static_cast<float>(size[2]);
    setValue(radius, r);
    setValue(height, h);
    setValue(rounding, static_cast<float>(std::min(r * 0.5, h * 0.5)));
}

std::u16string QxAddRoundedCylinderForm::validate()
{
    QxRoundedCylinderShape s = shape();
    limitRoundedCylinderRounding(s);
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
    if (sink.wantsSubdivision())
        return makeSubdivisionFigure(sink.faces, material);
    return makeTriangleMeshFigure(sink.triangles, material);
}
