/*
 * Carries attribute values between curve metaball figures and a dialog. Filling takes the draw
 * flags and visible radius from the first figure and marks what differs between figures; an edit
 * or click here clears the mark, and applying writes back only unmarked values. The edit function
 * at the end joins these steps.
 */
#include "metaball/QxMetaCurvePropertyForm.h"

#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaCurveUndoRecord.h"

#include <algorithm>

void QxMetaCurvePropertyForm::fill(const std::vector<QxMetaCurveFigure*>& figures) {
    fillShared(metaFiguresOf(figures));
    if (figures.empty())
        return;
    const QxMetaCurveFigure& first = *figures.front();
    drawControlPolygon = first.isDrawControlPolygon();
    drawCurve = first.isDrawCurve();
    // One flag covers both switches, so a difference in either marks the pair, and applyTo then
    // leaves both alone.
    drawFlagsVary = std::any_of(figures.begin(), figures.end(), [&](const QxMetaCurveFigure* f) {
        return f->isDrawCurve() != first.isDrawCurve() ||
               f->isDrawControlPolygon() != first.isDrawControlPolygon();
    });
    const auto element = [](const QxMetaCurveFigure& f) { return *f.getElement(); };
    const std::vector<double> radii =
        metaValuesOf(figures, [&](const QxMetaCurveFigure& f) { return element(f).getRadius(); });
    // Stored radius times surfaceRatio is the visible radius; applyTo divides by the same factor.
    // With a ratio of 0.5, for example, a stored 4 shows as 2.
    radius = float(radii.front() * surfaceRatio);
    radiusVaries = metaValuesVary(radii);
    fillWeightAndSoftness(
        metaValuesOf(figures, [&](const QxMetaCurveFigure& f) { return element(f).getWeight(); }),
        metaValuesOf(figures,
                     [&](const QxMetaCurveFigure& f) { return element(f).getSoftness(); }));
}

void QxMetaCurvePropertyForm::clickControlPolygon(bool checked) {
    drawFlagsVary = false;
    drawControlPolygon = checked;
    // Switching off the last active box switches the other on, so a click cannot leave both off.
    if (!drawControlPolygon && !drawCurve)
        drawCurve = true;
}

void QxMetaCurvePropertyForm::clickCurve(bool checked) {
    drawFlagsVary = false;
    drawCurve = checked;
    if (!drawControlPolygon && !drawCurve)
        drawControlPolygon = true;
}

void QxMetaCurvePropertyForm::editRadius(float value) {
    radius = value;
    radiusVaries = false;
}

void QxMetaCurvePropertyForm::editWeight(float value) {
    weight = value;
    weightVaries = false;
}

void QxMetaCurvePropertyForm::warpSize(float& x, float& y, float& z) const {
    x = y = z = 0.0f;
}

std::u16string QxMetaCurvePropertyForm::check() {
    // The negated test also catches NaN, which a plain less-than would let through.
    if (!(radius >= minimumVisibleRadius))
        radius = minimumVisibleRadius;
    return {};
}

void QxMetaCurvePropertyForm::applyTo(QxMetaCurveFigure& figure) const {
    QxMetaCurveElement* element = figure.getElement();
    if (element == nullptr)
        return;
    if (!materialVaries)
        figure.setMaterial(material);
    if (!drawFlagsVary) {
        figure.setDrawControlPolygon(drawControlPolygon);
        figure.setDrawCurve(drawCurve);
    }
    // When the radii vary this is skipped, so each figure keeps its stored double, not rounded
    // through the float field.
    if (!radiusVaries)
        element->setRadius(double(radius) / surfaceRatio);
    if (!weightVaries)
        element->setWeight(double(weight));
    if (!softnessVaries)
        element->setSoftness(storedSoftness());
    // Comes after the setters so that the approximation is rebuilt from the element's final
    // values.
    element->rebuildApproximation();
    figure.updateDrawPoints();
    figure.updateCornerBreakPoints();
}

bool editMetaCurveAttributes(const std::vector<QxMetaCurveFigure*>& figures,
                             QxCompoundUndoRecord& record, QxDocumentServices& document,
                             QxMetaCurvePropertyDialog& dialog) {
    QxMetaCurvePropertyForm form;
    // Checked before filling because fill dereferences each element; a single figure without a
    // shape rejects the whole edit.
    for (const QxMetaCurveFigure* f : figures)
        if (f == nullptr || f->getElement() == nullptr)
            return false;
    form.fill(figures);
    return runMetaKindAttributeEdit(
        form, std::vector<QxMetaFigure*>(figures.begin(), figures.end()), record, document,
        [&] { return dialog.run(form, document); },
        [](QxMetaFigure& f) -> QxUndoRecord* {
            return new QxMetaCurveUndoRecord(static_cast<QxMetaCurveFigure&>(f));
        },
        [&](QxMetaFigure& f) { form.applyTo(static_cast<QxMetaCurveFigure&>(f)); });
}
