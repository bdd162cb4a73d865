/*
 * Gathers a rectangle's centre, size and cell counts from dialog fields and hands them to the
 * plane builders. Checking, counting and building re-read the fields through planeValues, so
 * validate stores the raised counts to keep the dialog in step with the mesh.
 */
#include "commands/solids/QxAddPlaneForm.h"

#include "figures/core/QxModelFigure.h"

QxAddPlaneForm::QxAddPlaneForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 258, u"平面の追加", u"平面の追加")
{
    addPlacedRectangleFields(width, length, acrossCount, downCount);
    open();
}

QxPlaneValues QxAddPlaneForm::planeValues() const
{
    QxPlaneValues v;
    // The centre travels with the values because the grid lays out its corners around it.
    v.centreX = static_cast<float>(value(centreX));
    v.centreY = static_cast<float>(value(centreY));
    v.centreZ = static_cast<float>(value(centreZ));
    v.width = static_cast<float>(value(width));
    v.length = static_cast<float>(value(length));
    v.acrossCount = static_cast<std::uint32_t>(value(acrossCount));
    v.downCount = static_cast<std::uint32_t>(value(downCount));
    return v;
}

void QxAddPlaneForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // A plane has no thickness, so size[2] is not used.
    setValue(width, size[0]);
    setValue(length, size[1]);
}

std::u16string QxAddPlaneForm::validate()
{
    QxPlaneValues v = planeValues();
    // Nothing is refused here: a count of 0 becomes 1, the same rule the builders apply
    // themselves.
    raisePlaneCounts(v);
    setValue(acrossCount, v.acrossCount);
    setValue(downCount, v.downCount);
    return {};
}

std::uint64_t QxAddPlaneForm::faceCount() const
{
    return planeFaceCount(planeValues(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddPlaneForm::build()
{
    return buildChosenOutput(planeValues(), makePlaneFaces, makePlaneTriangles);
}
