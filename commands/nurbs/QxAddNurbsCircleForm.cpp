#include "commands/nurbs/QxAddNurbsCircleForm.h"

#include "commands/nurbs/QxAddNurbsSolidForms.h" // readNurbsCursorPlacement
#include "nurbs/QxNurbsPrimitiveNets.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>

QxAddNurbsCircleForm::QxAddNurbsCircleForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 301, u"円（曲線）の追加", u"円（曲線）の追加", false) {
    for (const int id : {centreX, centreY, centreZ, angleX, angleY, angleZ})
        addField(id, QxAddFieldKind::real, 0.0);
    addField(radius, QxAddFieldKind::nonNegativeReal, 10.0, 0.000001);
    open();
}

void QxAddNurbsCircleForm::applyCursorPlacement(const double /*rounded*/[3], const double /*rounded*/[3],
                                                const double /*size*/[3]) {
    double centre[3];
    double angles[3];
    double size[3];
    readNurbsCursorPlacement(document(), views(), centre, angles, size);
    const int centreIds[3] = {centreX, centreY, centreZ};
    const int angleIds[3] = {angleX, angleY, angleZ};
    for (int axis = 0; axis < 3; ++axis) {
        setValue(centreIds[axis], centre[axis]);
        setValue(angleIds[axis], angles[axis]);
    }
    setValue(radius, std::min(size[0] / 2, size[1] / 2));
}

std::unique_ptr<QxNurbsCurve> QxAddNurbsCircleForm::makeCurve() const {
    const Qx3DTMatrix m = placementMatrix();
    const double r = static_cast<float>(value(radius));
    std::vector<Qx4DPoint> points;
    for (const QxNurbsRowEntry& e : nurbsCircleRow())
        points.push_back(placeWeightedPoint(m, r * e.x, r * e.y, 0.0, e.w));
    return std::make_unique<QxNurbsCurve>(nurbsClosedCubicKnots(), 3, std::move(points), true, true, 0.1);
}

std::unique_ptr<QxModelFigure> QxAddNurbsCircleForm::build() {
    std::unique_ptr<QxNurbsCurve> curve = makeCurve();
    auto figure = std::make_unique<QxNurbsCurveFigure>();
    figure->setShape(curve.release());
    figure->setMaterial(material);
    // The centre as typed, in the user coordinate system.
    figure->hasCentre = true;
    figure->centre = Qx3DPoint(value(centreX), value(centreY), value(centreZ));
    return figure;
}
