/*
 * Converts between the influence radii a torus figure stores and the visible radii the dialog
 * shows, and applies the confirmed form. fill() reads the visible radii of the selected figures,
 * and applyTo() turns the form's radii back for one figure at a time. editMetaTorusAttributes()
 * passes the form to the shared edit routine, naming the undo record kind as template argument.
 */
#include "metaball/QxMetaTorusPropertyForm.h"

#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaTorusUndoRecord.h"

#include <cmath>

void QxMetaTorusPropertyForm::visibleRadii(double outerRadius, double innerRadius,
                                           double& shownOuter, double& shownInner) {
    const double ring = (outerRadius + innerRadius) * 0.5;
    const double tube = (outerRadius - innerRadius) * 0.5;
    shownOuter = ring + surfaceRatio * tube;
    shownInner = ring - surfaceRatio * tube;
}

// Inverse of visibleRadii(): the ring is the same in both, and only the tube is divided by the
// ratio. Influence radii 3 and 1 show as about 2.454 and 1.546 and come back as ring 2 and tube 1.
void QxMetaTorusPropertyForm::radiiFromVisible(double shownOuter, double shownInner,
                                               double& outerRadius, double& innerRadius) {
    const double ring = (shownOuter + shownInner) * 0.5;
    const double tube = (shownOuter - shownInner) / (2.0 * surfaceRatio);
    outerRadius = ring + tube;
    innerRadius = ring - tube;
}

void QxMetaTorusPropertyForm::fill(const std::vector<QxMetaTorusFigure*>& figures,
                                   const QxUserCoordinates& ucs) {
    if (!fillPlacedKind(figures, ucs))
        return;
    std::vector<double> shownOuter, shownInner;
    for (const QxMetaTorusFigure* f : figures) {
        double o = 0.0, i = 0.0;
        visibleRadii(f->getOuterRadius(), f->getInnerRadius(), o, i);
        shownOuter.push_back(o);
        shownInner.push_back(i);
    }
    // The form takes the first figure's radii in float, while the varies flags come from the
    // double values of all figures.
    outer = float(shownOuter.front());
    inner = float(shownInner.front());
    outerVaries = metaValuesVary(shownOuter);
    innerVaries = metaValuesVary(shownInner);
}

void QxMetaTorusPropertyForm::warpSize(float& x, float& y, float& z) const {
    x = std::fabs(2.0f * outer);
    y = x;
    z = std::fabs(2.0f * (outer - inner));
}

// The comparison is negated because a NaN makes inner <= outer false; testing inner > outer would
// let it pass.
std::u16string QxMetaTorusPropertyForm::check() {
    // Also refuses radii that are not numbers.
    if (!(inner <= outer))
        return u"外半径は、内半径より大きな値を指定してください。";
    return {};
}

void QxMetaTorusPropertyForm::applyTo(QxMetaTorusFigure& figure,
                                      const QxUserCoordinates& ucs) const {
    double ownOuter = 0.0, ownInner = 0.0;
    visibleRadii(figure.getOuterRadius(), figure.getInnerRadius(), ownOuter, ownInner);

    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    const Qx3DPoint c = appliedCentre(figure.getCentre(), ucs);
    const Qx3DPoint a = appliedAngles(metaFigureAngles(figure), ucs);
    const double o = outerVaries ? ownOuter : metaShownOrOwn(outer, ownOuter);
    const double i = innerVaries ? ownInner : metaShownOrOwn(inner, ownInner);
    // Each influence radius depends on both visible ones, so editing one moves both. Raising the
    // shown outer radius from 2.454 to 3.454 beside 1.546 gives ring 2.5 and tube about 2.1, hence
    // radii of about 4.6 and 0.4.
    double outerRadius = figure.getOuterRadius();
    double innerRadius = figure.getInnerRadius();
    // Radii shown as they were stay exactly as they were.
    if (o != ownOuter || i != ownInner)
        radiiFromVisible(o, i, outerRadius, innerRadius);
    figure.setShapeParameters(outerRadius, innerRadius, a.x, a.y, a.z, c);

    QxMetaTorusElement& element = *figure.getElement();
    applyElementValues(figure, element);
}

bool editMetaTorusAttributes(const std::vector<QxMetaTorusFigure*>& figures,
                             QxCompoundUndoRecord& record, QxDocumentServices& document,
                             QxMetaTorusPropertyDialog& dialog, const QxUserCoordinates& ucs) {
    QxMetaTorusPropertyForm form;
    return editMetaKindAttributes<QxMetaTorusUndoRecord>(form, figures, record, document, dialog,
                                                         ucs);
}
