/*
 * Makes a circle as a chain of straight segments and wraps it in a polyline figure. build() passes
 * the fields and the document's UCS matrix to makeCirclePolyline, which computes points around the
 * centre and places each one in the world. The result has no faces, so faceCount() reports the
 * number of segments instead.
 */
#include "commands/QxAddCircleForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double fullTurn = 6.28318530717959;
constexpr double addCircleFormDegreesToRadians = 0.0174532925199433;

} // namespace

std::unique_ptr<QxPointListShape> makeCirclePolyline(const Qx3DTMatrix& ucsToWorld, const double centre[3],
                                                     const double angles[3], double radius, int segments) {
    Qx3DTMatrix toCentre;
    makeTranslationMatrix(toCentre, centre[0], centre[1], centre[2]);
    Qx3DTMatrix fromCentre;
    makeTranslationMatrix(fromCentre, -centre[0], -centre[1], -centre[2]);
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, angles[0] * addCircleFormDegreesToRadians, angles[1] * addCircleFormDegreesToRadians,
                       angles[2] * addCircleFormDegreesToRadians);
    // The rightmost factor acts first. The points are generated around the centre, not around the
    // origin, so the centre is moved to the origin before the rotation and back after it;
    // otherwise the angles would swing the whole circle around the UCS origin.
    const Qx3DTMatrix placement = ucsToWorld * toCentre * rotation * fromCentre;
    auto point = [&](int i) {
        // With 4 segments and radius 10 the offsets from the centre are (10, 0), (0, 10), (-10,
        // 0), (0, -10). i = segments is a full turn, so the last segment ends where the first
        // begins, to within rounding.
        const double theta = i * fullTurn / segments;
        return placePoint(placement, {centre[0] + radius * std::cos(theta), centre[1] + radius * std::sin(theta),
                                      centre[2]});
    };
    auto shape = std::make_unique<QxPointListShape>();
    const std::uint8_t attribute = 0;
    for (int i = 0; i < segments; ++i)
        shape->addSegment(Qx3DSegment(point(i), point(i + 1)), &attribute);
    return shape;
}

QxAddCircleForm::QxAddCircleForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddFigureForm(document, views, 205, u"円の追加", u"円の追加", false) {
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    addField(radius, QxAddFieldKind::nonNegativeReal, 10.0, 1e-6);
    addField(segments, QxAddFieldKind::nonNegativeInteger, 20.0, 3.0);
    open();
}

void QxAddCircleForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) {
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // The largest circle that fits the cursor's x and y extents: 30 by 20 gives radius 10. The z
    // extent plays no part.
    setValue(radius, std::min(size[0], size[1]) / 2);
}

std::u16string QxAddCircleForm::validate() {
    if (value(radius) <= 0.0)
        return u"半径は0より大きな値を入力して下さい。";
    return {};
}

std::uint64_t QxAddCircleForm::faceCount() const {
    // Clamped first, because a negative count would become a huge unsigned number.
    return static_cast<std::uint64_t>(std::max(intValue(segments), 0));
}

std::unique_ptr<QxModelFigure> QxAddCircleForm::build() {
    const double centre[3] = {value(centreX), value(centreY), value(centreZ)};
    const double angles[3] = {value(angleX), value(angleY), value(angleZ)};
    auto figure = std::make_unique<QxPolylineFigure>();
    // release() gives up the unique_ptr's ownership, so the figure is responsible for the shape
    // from this call on.
    figure->setShape(
        makeCirclePolyline(document().getUcsToWorldMatrix(), centre, angles, value(radius), intValue(segments))
            .release());
    figure->setMaterial(material);
    return figure;
}
