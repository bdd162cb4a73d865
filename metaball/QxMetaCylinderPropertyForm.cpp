#include "metaball/QxMetaCylinderPropertyForm.h"

#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaCylinderUndoRecord.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double ratio = QxMetaKindPropertyForm::surfaceRatio;

QxMetaCylinderPropertyDialog* installedDialog = nullptr;

// A figure's values as the dialog shows them.
struct Shown {
    double rounding;
    double radius;
    double height;
};

Shown shownOf(const QxMetaCylinderFigure& f) {
    return {f.getRoundingRadius(), f.getVisibleRadius(), f.getVisibleHeight()};
}

// A shown value keeps the figure's own when it varies or was left as shown.
bool keepsOwn(bool varies, float shown, double own) {
    return varies || float(own) == shown;
}

} // namespace

void QxMetaCylinderPropertyForm::fill(const std::vector<QxMetaCylinderFigure*>& figures,
                                      const QxUserCoordinates& ucs) {
    fillShared(metaFiguresOf(figures));
    if (figures.empty())
        return;
    std::vector<Qx3DPoint> centres;
    std::vector<Qx3DPoint> degrees;
    for (const QxMetaCylinderFigure* f : figures) {
        const QxMetaCylinderElement& e = *f->getElement();
        centres.push_back(e.getCentrePoint());
        degrees.push_back(Qx3DPoint(e.getAngleX(), e.getAngleY(), e.getAngleZ()));
    }
    fillPlacement(centres, degrees, ucs);
    fillWeightAndSoftness(
        metaValuesOf(figures,
                     [](const QxMetaCylinderFigure& f) { return f.getElement()->getWeight(); }),
        metaValuesOf(figures,
                     [](const QxMetaCylinderFigure& f) { return f.getElement()->getSoftness(); }));

    const Shown first = shownOf(*figures.front());
    roundingRadius = float(first.rounding);
    visibleRadius = float(first.radius);
    visibleHeight = float(first.height);
    roundingRadiusVaries = metaValuesVary(
        metaValuesOf(figures, [](const QxMetaCylinderFigure& f) { return f.getRoundingRadius(); }));
    visibleRadiusVaries = metaValuesVary(
        metaValuesOf(figures, [](const QxMetaCylinderFigure& f) { return f.getVisibleRadius(); }));
    visibleHeightVaries = metaValuesVary(
        metaValuesOf(figures, [](const QxMetaCylinderFigure& f) { return f.getVisibleHeight(); }));
    const QxMetaCylinderElement& e = *figures.front()->getElement();
    capTop = e.hasCapTop();
    capBottom = e.hasCapBottom();
    capTopVaries = std::any_of(figures.begin(), figures.end(), [&](const QxMetaCylinderFigure* f) {
        return f->getElement()->hasCapTop() != capTop;
    });
    capBottomVaries =
        std::any_of(figures.begin(), figures.end(), [&](const QxMetaCylinderFigure* f) {
            return f->getElement()->hasCapBottom() != capBottom;
        });
}

void QxMetaCylinderPropertyForm::warpSize(float& x, float& y, float& z) const {
    x = std::fabs(2.0f * visibleRadius);
    y = x;
    z = std::fabs(visibleHeight);
}

std::u16string QxMetaCylinderPropertyForm::check() {
    roundingRadius = std::min({roundingRadius, visibleRadius, visibleHeight / 2.0f});
    return {};
}

void QxMetaCylinderPropertyForm::applyTo(QxMetaCylinderFigure& figure,
                                         const QxUserCoordinates& ucs) const {
    QxMetaCylinderElement& element = *figure.getElement();
    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    const Qx3DPoint centrePoint = appliedCentre(figure.getCentre(), ucs);
    const Qx3DPoint degrees =
        appliedAngles(Qx3DPoint(figure.getAngleX(), figure.getAngleY(), figure.getAngleZ()), ucs);

    const Shown own = shownOf(figure);
    const bool keepRounding = keepsOwn(roundingRadiusVaries, roundingRadius, own.rounding);
    const bool keepRadius = keepsOwn(visibleRadiusVaries, visibleRadius, own.radius);
    const bool keepHeight = keepsOwn(visibleHeightVaries, visibleHeight, own.height);
    const double rounding = keepRounding ? own.rounding : double(roundingRadius);
    const double corner = keepRounding ? figure.getCorner() : rounding / ratio;
    const double shownRadius = keepRadius ? own.radius : double(visibleRadius);
    const double shownHeight = keepHeight ? own.height : double(visibleHeight);
    const double radius =
        keepRounding && keepRadius ? figure.getRadius() : shownRadius - rounding + corner;
    const double height = keepRounding && keepHeight ? figure.getHeight()
                                                     : shownHeight - 2.0 * rounding + 2.0 * corner;
    figure.setShapeParameters(centrePoint, radius, height, corner, degrees.x, degrees.y, degrees.z);

    if (!weightVaries)
        element.setWeight(metaShownOrOwn(weight, element.getWeight()));
    if (!softnessVaries) {
        const double ownShown = (element.getSoftness() - 0.4) / 0.6;
        if (float(ownShown) != softness)
            element.setSoftness(storedSoftness());
    }
    element.setCaps(capTopVaries ? element.hasCapTop() : capTop,
                    capBottomVaries ? element.hasCapBottom() : capBottom);
    if (!keepWarp)
        figure.setWarp(warp ? std::make_unique<QxMetaWarp>(*warp) : nullptr);
    if (!materialVaries)
        setMetaElementColour(element, colour);
}

void setMetaCylinderPropertyDialog(QxMetaCylinderPropertyDialog* dialog) {
    installedDialog = dialog;
}

QxMetaCylinderPropertyDialog* getMetaCylinderPropertyDialog() {
    return installedDialog;
}

bool editMetaCylinderAttributes(const std::vector<QxMetaCylinderFigure*>& figures,
                                QxCompoundUndoRecord& record, QxDocumentServices& document,
                                QxMetaCylinderPropertyDialog& dialog,
                                const QxUserCoordinates& ucs) {
    if (figures.empty() ||
        std::any_of(figures.begin(), figures.end(),
                    [](const QxMetaCylinderFigure* f) { return f == nullptr || !f->getElement(); }))
        return false;
    QxMetaCylinderPropertyForm form;
    form.fill(figures, ucs);
    return runMetaKindAttributeEdit(
        form, std::vector<QxMetaFigure*>(figures.begin(), figures.end()), record, document,
        [&] { return dialog.run(form, document); },
        [](QxMetaFigure& f) {
            return new QxMetaCylinderUndoRecord(static_cast<QxMetaCylinderFigure&>(f));
        },
        [&](QxMetaFigure& f) { form.applyTo(static_cast<QxMetaCylinderFigure&>(f), ucs); });
}

bool QxMetaCylinderFigure::editAttributes(const std::vector<QxMetaCylinderFigure*>& figures,
                                          QxCompoundUndoRecord& record,
                                          QxDocumentServices& document) {
    QxMetaCylinderPropertyDialog* dialog = getMetaCylinderPropertyDialog();
    if (dialog == nullptr)
        return false;
    return editMetaCylinderAttributes(figures, record, document, *dialog,
                                      getMetaKindUserCoordinates());
}
