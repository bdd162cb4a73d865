/*
 * Builds one of five polyhedra from three box sizes and a kind choice. Both undoName and build go
 * through polyhedronValues, so the name and the shape follow the same clamped kind.
 */
#include "commands/solids/QxAddRegularPolyhedronForm.h"

#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddRegularPolyhedronForm::QxAddRegularPolyhedronForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 420, u"正多面体の追加", u"正12面体の追加")
{
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    for (const int id : {sizeX, sizeY, sizeZ})
        addField(id, QxAddFieldKind::real, 20.0);
    addField(kind, QxAddFieldKind::choice, 3.0);
    open();
}

QxRegularPolyhedronValues QxAddRegularPolyhedronForm::polyhedronValues() const
{
    QxRegularPolyhedronValues v;
    v.sizeX = static_cast<float>(value(sizeX));
    v.sizeY = static_cast<float>(value(sizeY));
    v.sizeZ = static_cast<float>(value(sizeZ));
    // Keeps the cast inside the five kinds: a choice of -1 becomes 0 and one of 7 becomes 4.
    v.kind = static_cast<QxPolyhedronKind>(std::clamp(intValue(kind), 0, 4));
    return v;
}

std::u16string QxAddRegularPolyhedronForm::undoName() const
{
    return regularPolyhedronUndoName(polyhedronValues().kind);
}

void QxAddRegularPolyhedronForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                                      const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // Each side is copied as it is, not reduced to the smallest one, so the three sizes may
    // differ.
    setValue(sizeX, size[0]);
    setValue(sizeY, size[1]);
    setValue(sizeZ, size[2]);
}

// An upper bound for either output, not an exact count: the dodecahedron sets it with 12 pentagons
// of three triangles each.
std::uint64_t QxAddRegularPolyhedronForm::faceCount() const
{
    // At most 36 triangles.
    return 36;
}

std::unique_ptr<QxModelFigure> QxAddRegularPolyhedronForm::build()
{
    // Passes true for both switches that the pyramid sets to false, together with a smoothing
    // angle.
    return buildChosenOutput(polyhedronValues(), makeRegularPolyhedronFaces, makeRegularPolyhedronTriangles,
                             {true, true, regularPolyhedronSmoothingAngle});
}
