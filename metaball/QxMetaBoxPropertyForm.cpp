#include "metaball/QxMetaBoxPropertyForm.h"

#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaBoxUndoRecord.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaPyramidUndoRecord.h"

#include <cmath>

namespace {

QxMetaBoxPropertyDialog* installedDialog = nullptr;

Qx3DPoint anglesOf(const auto& figure) {
    return Qx3DPoint(figure.getAngleX(), figure.getAngleY(), figure.getAngleZ());
}

} // namespace

template <class Figure>
void QxMetaBoxPropertyForm::fillBlock(const std::vector<Figure*>& figures,
                                      const QxUserCoordinates& ucs) {
    fillShared(metaFiguresOf(figures));
    if (figures.empty())
        return;
    std::vector<Qx3DPoint> centres, degrees;
    for (const Figure* f : figures) {
        centres.push_back(f->getCentre());
        degrees.push_back(anglesOf(*f));
    }
    fillPlacement(centres, degrees, ucs);
    fillWeightAndSoftness(
        metaValuesOf(figures, [](const Figure& f) { return f.getElement()->getWeight(); }),
        metaValuesOf(figures, [](const Figure& f) { return f.getElement()->getSoftness(); }));
    for (int axis = 0; axis < 3; ++axis) {
        const std::vector<double> shown =
            metaValuesOf(figures, [axis](const Figure& f) { return f.getShownSize(axis); });
        width[axis] = float(shown.front());
        widthVaries[axis] = metaValuesVary(shown);
    }
    const std::vector<double> corners =
        metaValuesOf(figures, [](const Figure& f) { return f.getCorner(); });
    corner = float(corners.front() * surfaceRatio);
    cornerVaries = metaValuesVary(corners);
}

template <class Figure>
void QxMetaBoxPropertyForm::applyBlock(Figure& figure, const QxUserCoordinates& ucs) const {
    // The figure's own shown values, before anything changes.
    const double ownCorner = figure.getCorner();
    const double ownShownCorner = surfaceRatio * ownCorner;
    double ownShown[3];
    for (int axis = 0; axis < 3; ++axis)
        ownShown[axis] = figure.getShownSize(axis);

    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    const Qx3DPoint c = appliedCentre(figure.getCentre(), ucs);
    const Qx3DPoint a = appliedAngles(anglesOf(figure), ucs);

    const double shownCorner =
        cornerVaries ? ownShownCorner : metaShownOrOwn(corner, ownShownCorner);
    const double newCorner = shownCorner == ownShownCorner ? ownCorner : shownCorner / surfaceRatio;
    double size[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double shown =
            widthVaries[axis] ? ownShown[axis] : metaShownOrOwn(width[axis], ownShown[axis]);
        size[axis] = shown == ownShown[axis] && newCorner == ownCorner
                         ? figure.getSize(axis)
                         : shown - 2.0 * shownCorner + 2.0 * newCorner;
    }
    figure.setBlockParameters(size[0], size[1], size[2], newCorner, a.x, a.y, a.z, c);

    auto& element = *figure.getElement();
    if (!weightVaries)
        element.setWeight(metaShownOrOwn(weight, element.getWeight()));
    if (!softnessVaries)
        element.setSoftness(storedSoftness());
    if (!keepWarp)
        figure.setWarp(warp ? std::make_unique<QxMetaWarp>(*warp) : nullptr);
    if (!materialVaries)
        setMetaElementColour(element, colour);
}

void QxMetaBoxPropertyForm::fill(const std::vector<QxMetaBoxFigure*>& figures,
                                 const QxUserCoordinates& ucs) {
    fillBlock(figures, ucs);
}

void QxMetaBoxPropertyForm::fill(const std::vector<QxMetaPyramidFigure*>& figures,
                                 const QxUserCoordinates& ucs) {
    fillBlock(figures, ucs);
}

void QxMetaBoxPropertyForm::applyTo(QxMetaBoxFigure& figure, const QxUserCoordinates& ucs) const {
    applyBlock(figure, ucs);
}

void QxMetaBoxPropertyForm::applyTo(QxMetaPyramidFigure& figure,
                                    const QxUserCoordinates& ucs) const {
    applyBlock(figure, ucs);
}

void QxMetaBoxPropertyForm::warpSize(float& x, float& y, float& z) const {
    x = std::fabs(width[0]);
    y = std::fabs(width[1]);
    z = std::fabs(width[2]);
}

std::u16string QxMetaBoxPropertyForm::check() {
    // Against the form's own widths: the first figure's where they vary.
    corner = std::min(corner, 0.5f * std::min({width[0], width[1], width[2]}));
    return {};
}

void setMetaBoxPropertyDialog(QxMetaBoxPropertyDialog* dialog) {
    installedDialog = dialog;
}

QxMetaBoxPropertyDialog* getMetaBoxPropertyDialog() {
    return installedDialog;
}

bool editMetaBoxAttributes(const std::vector<QxMetaBoxFigure*>& figures,
                           QxCompoundUndoRecord& record, QxDocumentServices& document,
                           QxMetaBoxPropertyDialog& dialog, const QxUserCoordinates& ucs) {
    QxMetaBoxPropertyForm form(false);
    return editMetaKindAttributes<QxMetaBoxUndoRecord>(form, figures, record, document, dialog,
                                                       ucs);
}

bool editMetaPyramidAttributes(const std::vector<QxMetaPyramidFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document,
                               QxMetaBoxPropertyDialog& dialog, const QxUserCoordinates& ucs) {
    QxMetaBoxPropertyForm form(true);
    return editMetaKindAttributes<QxMetaPyramidUndoRecord>(form, figures, record, document, dialog,
                                                           ucs);
}
