/*
 * Carries the sizes of cones or cylinders between figures and dialog. fill shows the first
 * figure's values, narrowed from double to float, and flags those that differ across the
 * selection. After check has limited the rounding radius, applyTo turns shown values back into
 * stored radius, height and corner, one figure at a time. Because of the narrowing, applyTo
 * compares before it writes: an untouched field must not replace the figure's more precise number.
 */
#pragma once
// Member definitions of QxMetaConeCylinderPropertyForm and the attribute edit
// both kinds run; included only by the cone's and the cylinder's form .cpp.

#include "metaball/QxMetaConeCylinderPropertyForm.h"
#include "metaball/QxMetaWarp.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace meta_cone_cylinder_form {

// A figure's values as the dialog shows them.
struct Shown {
    double rounding;
    double radius;
    double height;
};

template <class Figure> Shown shownOf(const Figure& f) {
    return {f.getRoundingRadius(), f.getVisibleRadius(), f.getVisibleHeight()};
}

// A shown value keeps the figure's own when it varies or was left as shown.
inline bool keepsOwn(bool varies, float shown, double own) {
    // The own value is narrowed just as fill narrowed it. The double 0.1 differs from 0.1f, but
    // float(0.1) equals it, so the untouched double is kept.
    return varies || float(own) == shown;
}

} // namespace meta_cone_cylinder_form

template <class Figure>
void QxMetaConeCylinderPropertyForm<Figure>::fill(const std::vector<Figure*>& figures,
                                                  const QxUserCoordinates& ucs) {
    // Runs before the empty check; everything after that check needs a first figure.
    fillShared(metaFiguresOf(figures));
    if (figures.empty())
        return;
    std::vector<Qx3DPoint> centres;
    std::vector<Qx3DPoint> degrees;
    for (const Figure* f : figures) {
        const auto& e = *f->getElement();
        centres.push_back(e.getCentrePoint());
        degrees.push_back(Qx3DPoint(e.getAngleX(), e.getAngleY(), e.getAngleZ()));
    }
    fillPlacement(centres, degrees, ucs);
    fillWeightAndSoftness(
        metaValuesOf(figures, [](const Figure& f) { return f.getElement()->getWeight(); }),
        metaValuesOf(figures, [](const Figure& f) { return f.getElement()->getSoftness(); }));

    const auto first = meta_cone_cylinder_form::shownOf(*figures.front());
    roundingRadius = float(first.rounding);
    visibleRadius = float(first.radius);
    visibleHeight = float(first.height);
    roundingRadiusVaries = metaValuesVary(
        metaValuesOf(figures, [](const Figure& f) { return f.getRoundingRadius(); }));
    visibleRadiusVaries =
        metaValuesVary(metaValuesOf(figures, [](const Figure& f) { return f.getVisibleRadius(); }));
    visibleHeightVaries =
        metaValuesVary(metaValuesOf(figures, [](const Figure& f) { return f.getVisibleHeight(); }));
}

template <class Figure>
void QxMetaConeCylinderPropertyForm<Figure>::warpSize(float& x, float& y, float& z) const {
    x = std::fabs(2.0f * visibleRadius);
    y = x;
    z = std::fabs(visibleHeight);
}

template <class Figure> std::u16string QxMetaConeCylinderPropertyForm<Figure>::check() {
    // Rounding 5 with visible radius 3 and visible height 8 becomes min(5, 3, 4) = 3.
    roundingRadius = std::min({roundingRadius, visibleRadius, visibleHeight / 2.0f});
    return {};
}

template <class Figure>
void QxMetaConeCylinderPropertyForm<Figure>::applyTo(Figure& figure,
                                                     const QxUserCoordinates& ucs) const {
    using meta_cone_cylinder_form::keepsOwn;
    constexpr double ratio = QxMetaKindPropertyForm::surfaceRatio;
    auto& element = *figure.getElement();
    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    const Qx3DPoint centrePoint = appliedCentre(figure.getCentre(), ucs);
    const Qx3DPoint degrees =
        appliedAngles(Qx3DPoint(figure.getAngleX(), figure.getAngleY(), figure.getAngleZ()), ucs);

    // Read before setShapeParameters overwrites the sizes these values are computed from.
    const auto own = meta_cone_cylinder_form::shownOf(figure);
    const bool keepRounding = keepsOwn(roundingRadiusVaries, roundingRadius, own.rounding);
    const bool keepRadius = keepsOwn(visibleRadiusVaries, visibleRadius, own.radius);
    const bool keepHeight = keepsOwn(visibleHeightVaries, visibleHeight, own.height);
    const double rounding = keepRounding ? own.rounding : double(roundingRadius);
    const double corner = keepRounding ? figure.getCorner() : rounding / ratio;
    const double shownRadius = keepRadius ? own.radius : double(visibleRadius);
    const double shownHeight = keepHeight ? own.height : double(visibleHeight);
    // The stored radius depends on the corner as well, so the figure's own is reused only if both
    // shown values were kept. With ratio 0.4542, visible radius 8.9084 and rounding changed to
    // 0.4542, corner is 1 and radius 8.9084 - 0.4542 + 1 = 9.4542.
    const double radius =
        keepRounding && keepRadius ? figure.getRadius() : shownRadius - rounding + corner;
    // The rounding counts twice here, once for each end of the height.
    const double height = keepRounding && keepHeight ? figure.getHeight()
                                                     : shownHeight - 2.0 * rounding + 2.0 * corner;
    figure.setShapeParameters(centrePoint, radius, height, corner, degrees.x, degrees.y, degrees.z);

    if (!weightVaries)
        element.setWeight(metaShownOrOwn(weight, element.getWeight()));
    if (!softnessVaries) {
        // Stored softness 0.4..1 is shown as 0..1, so 0.7 shows as 0.5. If the shown number is
        // unchanged, the stored one is not rewritten.
        const double ownShown = (element.getSoftness() - 0.4) / 0.6;
        if (float(ownShown) != softness)
            element.setSoftness(storedSoftness());
    }
    // Each figure gets its own copy, since the form keeps its warp for the next figure; a form
    // without a warp removes the figure's.
    if (!keepWarp)
        figure.setWarp(warp ? std::make_unique<QxMetaWarp>(*warp) : nullptr);
    if (!materialVaries)
        setMetaElementColour(element, colour);
}
