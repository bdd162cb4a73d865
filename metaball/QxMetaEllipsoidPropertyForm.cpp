#include "metaball/QxMetaEllipsoidPropertyForm.h"

#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaEllipsoidUndoRecord.h"

#include <algorithm>
#include <cmath>

namespace {

QxMetaEllipsoidPropertyDialog* installedDialog = nullptr;

Qx3DPoint anglesOf(const QxMetaEllipsoidFigure& f) {
    return Qx3DPoint(f.getAngleX(), f.getAngleY(), f.getAngleZ());
}

} // namespace

void QxMetaEllipsoidPropertyForm::fill(const std::vector<QxMetaEllipsoidFigure*>& figures,
                                       const QxUserCoordinates& ucs) {
    fillShared(metaFiguresOf(figures));
    if (figures.empty())
        return;
    std::vector<Qx3DPoint> centres, degrees;
    for (const QxMetaEllipsoidFigure* f : figures) {
        centres.push_back(f->getCentre());
        degrees.push_back(anglesOf(*f));
    }
    fillPlacement(centres, degrees, ucs);
    fillWeightAndSoftness(
        metaValuesOf(figures,
                     [](const QxMetaEllipsoidFigure& f) { return f.getElement()->getWeight(); }),
        metaValuesOf(figures,
                     [](const QxMetaEllipsoidFigure& f) { return f.getElement()->getSoftness(); }));
    const QxMetaEllipsoidFigure& first = *figures.front();
    for (int axis = 0; axis < 3; ++axis) {
        const std::vector<double> radii = metaValuesOf(
            figures, [axis](const QxMetaEllipsoidFigure& f) { return f.getRadius(axis); });
        radius[axis] = float(radii.front() * surfaceRatio);
        radiusVaries[axis] = metaValuesVary(radii);
        const std::uint32_t firstExponent = first.getElement()->getExponent(axis);
        exponent[axis] = float(firstExponent) - 2.0f;
        exponentVaries[axis] =
            std::any_of(figures.begin(), figures.end(), [&](const QxMetaEllipsoidFigure* f) {
                return f->getElement()->getExponent(axis) != firstExponent;
            });
    }
}

void QxMetaEllipsoidPropertyForm::warpSize(float& x, float& y, float& z) const {
    x = std::fabs(2.0f * radius[0]);
    y = std::fabs(2.0f * radius[1]);
    z = std::fabs(2.0f * radius[2]);
}

void QxMetaEllipsoidPropertyForm::applyTo(QxMetaEllipsoidFigure& figure,
                                          const QxUserCoordinates& ucs) const {
    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    const Qx3DPoint c = appliedCentre(figure.getCentre(), ucs);
    const Qx3DPoint a = appliedAngles(anglesOf(figure), ucs);
    QxMetaEllipsoidElement& element = *figure.getElement();
    double radii[3];
    double exponents[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double own = figure.getRadius(axis);
        const double shownOwn = own * surfaceRatio;
        // A radius shown as it was stays exactly as it was.
        radii[axis] = radiusVaries[axis] || float(shownOwn) == radius[axis]
                          ? own
                          : double(radius[axis]) / surfaceRatio;
        exponents[axis] =
            exponentVaries[axis] ? double(element.getExponent(axis)) : double(exponent[axis]) + 2.0;
    }
    figure.setShapeParameters(radii, exponents, a.x, a.y, a.z, c);

    if (!weightVaries)
        element.setWeight(metaShownOrOwn(weight, element.getWeight()));
    if (!softnessVaries)
        element.setSoftness(storedSoftness());
    if (!keepWarp)
        figure.setWarp(warp ? std::make_unique<QxMetaWarp>(*warp) : nullptr);
    if (!materialVaries)
        setMetaElementColour(element, colour);
}

void setMetaEllipsoidPropertyDialog(QxMetaEllipsoidPropertyDialog* dialog) {
    installedDialog = dialog;
}

QxMetaEllipsoidPropertyDialog* getMetaEllipsoidPropertyDialog() {
    return installedDialog;
}

bool editMetaEllipsoidAttributes(const std::vector<QxMetaEllipsoidFigure*>& figures,
                                 QxCompoundUndoRecord& record, QxDocumentServices& document,
                                 QxMetaEllipsoidPropertyDialog& dialog,
                                 const QxUserCoordinates& ucs) {
    QxMetaEllipsoidPropertyForm form;
    return editMetaKindAttributes<QxMetaEllipsoidUndoRecord>(form, figures, record, document,
                                                             dialog, ucs);
}
