#include "commands/QxAddCylinderForm.h"

#include "commands/QxRoundFormCounts.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddCylinderForm::QxAddCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 190, u"円柱の追加", u"円柱の追加")
{
    for (const int id : {originX, originY, originZ, angleX, angleY, angleZ})
        addField(id, QxAddFieldKind::real, 0.0);
    addField(radius, QxAddFieldKind::real, 10.0, 1e-6);
    addField(height, QxAddFieldKind::real, 10.0);
    addField(around, QxAddFieldKind::nonNegativeInteger, 12, 3);
    addField(along, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(rings, QxAddFieldKind::nonNegativeInteger, 1, 1);
    addField(topCap, QxAddFieldKind::check, 1);
    addField(bottomCap, QxAddFieldKind::check, 1);
    open();
    updateCapControls();
}

QxCylinderShape QxAddCylinderForm::shape() const
{
    QxCylinderShape s;
    s.radius = static_cast<float>(value(radius));
    s.height = static_cast<float>(value(height));
    s.around = unsignedCountValue(value(around));
    s.along = unsignedCountValue(value(along));
    s.rings = unsignedCountValue(value(rings));
    s.topCap = checked(topCap);
    s.bottomCap = checked(bottomCap);
    return s;
}

void QxAddCylinderForm::fieldChanged(int id)
{
    if (id == topCap || id == bottomCap)
        updateCapControls();
}

void QxAddCylinderForm::updateCapControls()
{
    setEnabled(rings, checked(topCap) || checked(bottomCap));
}

void QxAddCylinderForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    setValue(radius, std::min(size[0], size[1]) / 2);
    setValue(height, size[2]);
}

std::u16string QxAddCylinderForm::validate()
{
    QxCylinderShape s = shape();
    raiseCylinderCountsToMinimums(s);
    setValue(along, s.along);
    setValue(rings, s.rings);
    return {};
}

std::uint64_t QxAddCylinderForm::faceCount() const
{
    return cylinderFaceCount(shape(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddCylinderForm::build()
{
    QxSolidFaceSink sink(outputType);
    buildCylinder(shape(), placementMatrix(), sink);
    if (sink.wantsSubdivision())
        return makeSubdivisionFigure(sink.faces, material);
    return makeTriangleMeshFigure(sink.triangles, material);
}
