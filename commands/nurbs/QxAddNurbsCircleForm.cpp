/*
 * Turns the dialog's radius and placement into a closed rational cubic curve. makeCurve scales the
 * shared circle row and places its points in the world; build wraps that curve in a figure
 * together with the material and the typed centre.
 */
#include "commands/nurbs/QxAddNurbsCircleForm.h"

#include "nurbs/QxNurbsPrimitiveNets.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>

// The fields are added before open(). Calling open() in this constructor's body lets virtual calls
// reach this class's overrides, which they would not do from a base constructor.
QxAddNurbsCircleForm::QxAddNurbsCircleForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddNurbsPlacedForm(document, views, 301, u"円（曲線）の追加", u"円（曲線）の追加") {
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    addField(radius, QxAddFieldKind::nonNegativeReal, 10.0, 0.000001);
    open();
}

void QxAddNurbsCircleForm::applyCursorValues(const double centre[3], const double angles[3], const double size[3]) {
    QxAddNurbsPlacedForm::applyCursorValues(centre, angles, size);
    // The largest circle that fits the cursor box in x and y: sizes 8 and 6 give radius 3.
    setValue(radius, std::min(size[0] / 2, size[1] / 2));
}

std::unique_ptr<QxNurbsCurve> QxAddNurbsCircleForm::makeCurve() const {
    const Qx3DTMatrix m = placementMatrix();
    const double r = static_cast<float>(value(radius));
    std::vector<Qx4DPoint> points;
    // Only x and y are scaled by the radius; the weights pass unchanged, because scaling a
    // rational curve evenly does not alter them.
    for (const QxNurbsRowEntry& e : nurbsCircleRow())
        points.push_back(placeWeightedPoint(m, r * e.x, r * e.y, 0.0, e.w));
    return std::make_unique<QxNurbsCurve>(nurbsClosedCubicKnots(), 3, std::move(points), true, true, 0.1);
}

std::unique_ptr<QxModelFigure> QxAddNurbsCircleForm::build() {
    std::unique_ptr<QxNurbsCurve> curve = makeCurve();
    auto figure = std::make_unique<QxNurbsCurveFigure>();
    // release() gives up ownership here, so the figure has to take the curve over.
    figure->setShape(curve.release());
    figure->setMaterial(material);
    // The centre as typed, in the user coordinate system.
    figure->hasCentre = true;
    figure->centre = Qx3DPoint(value(centreX), value(centreY), value(centreZ));
    return figure;
}
