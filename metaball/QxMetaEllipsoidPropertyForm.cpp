/*
 * Converts ellipsoid values between the figures and the dialog's float fields. Filling scales each
 * radius by surfaceRatio and takes 2 off each exponent; applying reverses both and falls back to a
 * figure's own value where the selection disagreed. The edit function supplies a fresh form to the
 * routine the metaball kinds share.
 */
#include "metaball/QxMetaEllipsoidPropertyForm.h"

#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaEllipsoidUndoRecord.h"

#include <algorithm>
#include <cmath>

void QxMetaEllipsoidPropertyForm::fill(const std::vector<QxMetaEllipsoidFigure*>& figures,
                                       const QxUserCoordinates& ucs) {
    // A false result ends the fill here, before front() is called on the selection.
    if (!fillPlacedKind(figures, ucs))
        return;
    const QxMetaEllipsoidFigure& first = *figures.front();
    for (int axis = 0; axis < 3; ++axis) {
        const std::vector<double> radii = metaValuesOf(
            figures, [axis](const QxMetaEllipsoidFigure& f) { return f.getRadius(axis); });
        radius[axis] = float(radii.front() * surfaceRatio);
        radiusVaries[axis] = metaValuesVary(radii);
        const std::uint32_t firstExponent = first.getElement()->getExponent(axis);
        // The unsigned exponent becomes float before the subtraction, so a stored 1 shows as -1
        // instead of wrapping round; a stored 5 shows as 3.
        exponent[axis] = float(firstExponent) - 2.0f;
        // Exponents are whole numbers and are compared exactly, whereas the radii above may differ
        // by a tolerance.
        exponentVaries[axis] =
            std::any_of(figures.begin(), figures.end(), [&](const QxMetaEllipsoidFigure* f) {
                return f->getElement()->getExponent(axis) != firstExponent;
            });
    }
}

// A negative shown radius still gives a positive extent: -3 yields 6.
void QxMetaEllipsoidPropertyForm::warpSize(float& x, float& y, float& z) const {
    x = std::fabs(2.0f * radius[0]);
    y = std::fabs(2.0f * radius[1]);
    z = std::fabs(2.0f * radius[2]);
}

void QxMetaEllipsoidPropertyForm::applyTo(QxMetaEllipsoidFigure& figure,
                                          const QxUserCoordinates& ucs) const {
    // A mixed selection or a null material leaves the figure with the material it has.
    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    const Qx3DPoint c = appliedCentre(figure.getCentre(), ucs);
    const Qx3DPoint a = appliedAngles(metaFigureAngles(figure), ucs);
    QxMetaEllipsoidElement& element = *figure.getElement();
    double radii[3];
    double exponents[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double own = figure.getRadius(axis);
        // The comparison is made in float because the form holds floats. A radius of 10 shows as
        // about 4.54202; dividing that rounded number back would no longer give exactly 10.
        const double shownOwn = own * surfaceRatio;
        // A radius shown as it was stays exactly as it was.
        radii[axis] = radiusVaries[axis] || float(shownOwn) == radius[axis]
                          ? own
                          : double(radius[axis]) / surfaceRatio;
        // A shown 3 becomes 5. A shown 2.7 becomes 4.7, which setShapeParameters truncates to 4.
        exponents[axis] =
            exponentVaries[axis] ? double(element.getExponent(axis)) : double(exponent[axis]) + 2.0;
    }
    figure.setShapeParameters(radii, exponents, a.x, a.y, a.z, c);

    applyElementValues(figure, element);
}

bool editMetaEllipsoidAttributes(const std::vector<QxMetaEllipsoidFigure*>& figures,
                                 QxCompoundUndoRecord& record, QxDocumentServices& document,
                                 QxMetaEllipsoidPropertyDialog& dialog,
                                 const QxUserCoordinates& ucs) {
    QxMetaEllipsoidPropertyForm form;
    return editMetaKindAttributes<QxMetaEllipsoidUndoRecord>(form, figures, record, document,
                                                             dialog, ucs);
}
