/*
 * Makes a flat disc either as subdivision faces or as a triangle mesh, depending on outputType.
 * validate() corrects the counts in the fields, and faceCount() and build() then read them again
 * through shape().
 */
#include "commands/QxAddDiscForm.h"

#include "commands/QxRoundFormCounts.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

QxAddDiscForm::QxAddDiscForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 244, u"円盤の追加", u"円盤の追加")
{
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    addField(radius, QxAddFieldKind::real, 10.0, 1e-6);
    addField(around, QxAddFieldKind::nonNegativeInteger, 20, 3);
    addField(rings, QxAddFieldKind::nonNegativeInteger, 1, 1);
    open();
}

// Lengths are narrowed to float here, so the geometry works from float precision. The shape
// carries the centre as well as the radius and counts.
QxDiscShape QxAddDiscForm::shape() const
{
    QxDiscShape s;
    s.centreX = static_cast<float>(value(centreX));
    s.centreY = static_cast<float>(value(centreY));
    s.centreZ = static_cast<float>(value(centreZ));
    s.radius = static_cast<float>(value(radius));
    s.around = signedCountValue(value(around));
    s.rings = signedCountValue(value(rings));
    return s;
}

void QxAddDiscForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3])
{
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // Half the smaller of the x and y extents, so the disc stays within both: 30 by 20 gives 10.
    setValue(radius, static_cast<float>(0.5 * std::min(size[0], size[1])));
}

std::u16string QxAddDiscForm::validate()
{
    QxDiscShape s = shape();
    raiseDiscCountsToMinimums(s);
    // The raised counts exist only in the local copy until they are stored here; without this the
    // build would use the old ones.
    setValue(around, s.around);
    setValue(rings, s.rings);
    return {};
}

std::uint64_t QxAddDiscForm::faceCount() const
{
    return discFaceCount(shape(), outputType);
}

std::unique_ptr<QxModelFigure> QxAddDiscForm::build()
{
    const QxDiscShape s = shape();
    if (outputType == QxAddOutputType::subdivisionSurface)
        return makeSubdivisionFigure(buildDiscSubdivisionFaces(s, placementMatrix()), material);
    // Reached only for a triangle mesh, so the finish has no effect on a subdivision surface.
    QxTriangleMeshFinish finish;
    finish.smoothDrawing = false;
    return makeTriangleMeshFigure(buildDiscTriangles(s, placementMatrix()), material, finish);
}
