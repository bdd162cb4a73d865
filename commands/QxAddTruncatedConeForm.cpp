#include "commands/QxAddTruncatedConeForm.h"

#include "commands/QxRoundFormCounts.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddTruncatedConeForm::QxAddTruncatedConeForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 235, u"円錐台の追加", u"円錐台の追加")
{
    for (const int id : {originX, originY, originZ, angleX, angleY, angleZ})
        addField(id, QxAddFieldKind::real, 0.0);
    addField(topRadius, QxAddFieldKind::real, 5.0, 1e-6);
    addField(bottomRadius, QxAddFieldKind::real, 10.0, 1e-6);
    addField(height, QxAddFieldKind::real, 10.0);
    addField(around, QxAddFieldKind::nonNegativeInteger, 12, 3);
    addField(along, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(rings, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(topCap, QxAddFieldKind::check, 1);
    addField(bottomCap, QxAddFieldKind::check, 1);
    // The ring count opens editable whatever the caps; only a cap click
    // updates it.
    open();
}

QxTruncatedConeShape QxAddTruncatedConeForm::shape() const
{
    QxTruncatedConeShape s;
    s.topRadius = static_cast<float>(value(topRadius));
    s.bottomRadius = static_cast<float>(value(bottomRadius));
    s.height = static_cast<float>(value(height));
    s.around = unsignedCountValue(value(around));
    s.along = unsignedCountValue(value(along));
    s.rings = unsignedCountValue(value(rings));
    s.topCap = checked(topCap);
    s.bottomCap = checked(bottomCap);
    return s;
}

void QxAddTruncatedConeForm::fieldChanged(int id)
{
    if (id == topCap || id == bottomCap)
        setEnabled(rings, checked(topCap) || checked(bottomCap));
}

void QxAddTruncatedConeForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                                  const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    const float bottom = static_cast<float>(std::min(size[0], size[1]) / 2);
    setValue(bottomRadius, bottom);
    setValue(topRadius, bottom / 2.0);
    setValue(height, size[2]);
}

std::u16string QxAddTruncatedConeForm::validate()
{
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
    if (sink.wantsSubdivision())
        return makeSubdivisionFigure(sink.faces, material);
    return makeTriangleMeshFigure(sink.triangles, material);
}
