/*
 * Reads the size, counts and base switch of a pyramid from dialog fields and builds it
 * flat-shaded. Opening has two outcomes, told apart by placedByCursor_: after a cursor placement
 * the angles are left alone and the origin is lowered to the base, otherwise the constructor sets
 * the three angles to 0.
 */
#include "commands/solids/QxAddPyramidForm.h"

#include "figures/core/QxModelFigure.h"

QxAddPyramidForm::QxAddPyramidForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 191, u"四角錘の追加", u"四角錐の追加")
{
    for (const int id : {originX, originY, originZ, angleX, angleY, angleZ, width, depth, height})
        addField(id, QxAddFieldKind::real, id == width || id == depth || id == height ? 10.0 : 0.0);
    addField(verticalCount, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
    addField(baseCount, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
    addField(base, QxAddFieldKind::check, 1.0);
    open();
    // The test comes after open() because a cursor placement made during it sets the flag, and the
    // angles of that placement must survive.
    if (!placedByCursor_) {
        for (const int id : {angleX, angleY, angleZ})
            setValue(id, 0.0);
    }
}

QxPyramidValues QxAddPyramidForm::pyramidValues() const
{
    QxPyramidValues v;
    v.width = static_cast<float>(value(width));
    v.depth = static_cast<float>(value(depth));
    v.height = static_cast<float>(value(height));
    v.verticalCount = static_cast<std::uint32_t>(value(verticalCount));
    v.baseCount = static_cast<std::uint32_t>(value(baseCount));
    v.base = checked(base);
    return v;
}

void QxAddPyramidForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    placedByCursor_ = true;
    setValue(width, size[0]);
    setValue(depth, size[1]);
    // Must precede the shift below, which reads the height back from its field: a height of 10
    // moves the origin down by 5.
    setValue(height, size[2]);
    // The base's middle: the box centre moved down half the height along the
    // box's own z axis.
    moveCentreAlongPlacedZ(-value(height) / 2);
}

std::uint64_t QxAddPyramidForm::faceCount() const
{
    return pyramidFaceCount(pyramidValues(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddPyramidForm::build()
{
    // Flat: smooth drawing off, no shading normals.
    return buildChosenOutput(pyramidValues(), makePyramidFaces, makePyramidTriangles, {false, false, -1.0});
}
