/*
 * Turns the fields into a cylinder shape, which the count and the build both take afresh from
 * shape(), so a corrected value has to be stored in the fields to take effect. The geometry is
 * written into a sink made for the chosen output type, and the figure comes from that sink.
 */
#include "commands/QxAddCylinderForm.h"

#include "commands/QxSolidFaceSink.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddCylinderForm::QxAddCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddCappedRoundForm(document, views, 190, u"円柱の追加")
{
    addField(radius, QxAddFieldKind::real, 10.0, 1e-6);
    addHeightCountsAndCaps();
    open();
    // Needs the cap and ring fields, so it follows addHeightCountsAndCaps().
    updateRingsEnabled();
}

QxCylinderShape QxAddCylinderForm::shape() const
{
    QxCylinderShape s;
    s.radius = static_cast<float>(value(radius));
    s.height = static_cast<float>(value(height));
    readCountsAndCaps(s);
    return s;
}

void QxAddCylinderForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    setValue(radius, std::min(size[0], size[1]) / 2);
    setValue(height, size[2]);
}

std::u16string QxAddCylinderForm::validate()
{
    // Corrects instead of refusing: the minimums are applied to a copy, the counts along and in
    // rings are written back, and the empty result reports no error.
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
    return figureFrom(sink);
}
