/*
 * Turns the values of three add dialogs into polyline figures. A constructor registers its fields
 * and then calls open(), and applyCursorPlacement overwrites sizes with those of the cursor's box.
 * The shared build() gives the placement matrix to a sink, lets the derived generate() fill it and
 * wraps the result in a figure. generate() and faceCount() read the same fields, so the count
 * tested before OK matches the shape that is built.
 */
#include "commands/QxAddPolylineForms.h"

#include "commands/QxPolylineShapes.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"

#include <algorithm>

namespace {

constexpr double polylineDegreesToRadians = 0.0174532925199433;
constexpr double minimumPolylineLength = 0.000001;

} // namespace

QxAddPolylineShapeForm::QxAddPolylineShapeForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                                     std::u16string caption)
    : QxAddFigureForm(document, views, dialogId, caption, caption, false) {}

std::unique_ptr<QxModelFigure> QxAddPolylineShapeForm::build() {
    // The sink holds the placement, so generate() works purely in the shape's own frame.
    QxPolylineSink sink(placementMatrix());
    generate(sink);
    auto figure = std::make_unique<QxPolylineFigure>();
    // The inner release takes the finished point list out of the sink; the outer one gives up
    // ownership of the raw pointer, which passes to the figure.
    figure->setShape(sink.release().release());
    figure->setMaterial(material);
    return figure;
}

// ---- Star ----

QxAddStarForm::QxAddStarForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddPolylineShapeForm(document, views, 353, u"星の追加") {
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    addField(outerRadius, QxAddFieldKind::nonNegativeReal, 10.0, minimumPolylineLength);
    // The 0.0 does not last: applyInnerRadiusRule replaces it as soon as the form is open.
    addField(innerRadius, QxAddFieldKind::nonNegativeReal, 0.0, minimumPolylineLength);
    addField(points, QxAddFieldKind::nonNegativeInteger, 5.0, 3.0);
    // Called here and not in a base constructor, because virtual calls made during construction
    // reach only the overrides of the class whose constructor is running.
    open();
    // Every opening, the cursor's size or not.
    applyInnerRadiusRule();
}

// Sets the inner radius to a ratio, chosen by the point count, of the outer radius. Below 3 points
// the field keeps its value.
void QxAddStarForm::applyInnerRadiusRule() {
    if (intValue(points) >= 3)
        setValue(innerRadius, starInnerRadiusRatio(intValue(points)) * value(outerRadius));
}

void QxAddStarForm::applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) {
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    // The star must fit the narrower side: a 30 by 20 box gives an outer radius of 10. The inner
    // radius is left to the rule.
    setValue(outerRadius, std::min(size[0] * 0.5, size[1] * 0.5));
}

bool QxAddStarForm::recomputeInnerRadius(std::u16string& refusal) {
    refusal.clear();
    if (value(outerRadius) <= 0.0) {
        refusal = u"外径は、0より大きな値を指定して下さい。";
        return false;
    }
    const int n = intValue(points);
    if (n < 3) {
        refusal = u"分割数は、3以上の値を指定して下さい。";
        return false;
    }
    // False with an empty refusal means nothing to do, as opposed to the two errors above, which
    // carry a text.
    if (n <= 4)
        return false;
    applyInnerRadiusRule();
    return true;
}

std::u16string QxAddStarForm::validate() {
    // Corrects the count instead of refusing; the inner radius stays as it is.
    if (intValue(points) < 3)
        setValue(points, 3);
    return {};
}

std::uint64_t QxAddStarForm::faceCount() const {
    // Each point gives two segments, so 5 points count 10. The clamp keeps a negative count from
    // turning into a huge unsigned number.
    return 2 * static_cast<std::uint64_t>(std::max(intValue(points), 0));
}

void QxAddStarForm::generate(QxPolylineSink& sink) {
    generateStar(value(outerRadius), value(innerRadius), intValue(points), sink);
}

// ---- Spiral ----

QxAddSpiralForm::QxAddSpiralForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddPolylineShapeForm(document, views, 256, u"螺旋の追加") {
    addZeroRealFields({centreX, centreY, centreZ, angleX, angleY, angleZ});
    const QxSpiralValues defaults;
    addField(radius, QxAddFieldKind::nonNegativeReal, defaults.radius, minimumPolylineLength);
    addField(height, QxAddFieldKind::nonNegativeReal, defaults.height, minimumPolylineLength);
    addField(totalAngle, QxAddFieldKind::nonNegativeReal, defaults.totalAngle, minimumPolylineLength);
    addField(angleStep, QxAddFieldKind::nonNegativeReal, defaults.angleStep, minimumPolylineLength);
    open();
}

// Narrows the fields to float in one place, so that counting and generating start from identical
// values.
QxSpiralValues QxAddSpiralForm::spiralValues() const {
    QxSpiralValues v;
    v.radius = static_cast<float>(value(radius));
    v.height = static_cast<float>(value(height));
    v.totalAngle = static_cast<float>(value(totalAngle));
    v.angleStep = static_cast<float>(value(angleStep));
    return v;
}

void QxAddSpiralForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                           const double size[3]) {
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    setValue(radius, std::min(size[0] * 0.5, size[1] * 0.5));
    setValue(height, size[2]);
    Qx3DTMatrix rotation;
    makeRotationMatrix(rotation, angles[0] * polylineDegreesToRadians, angles[1] * polylineDegreesToRadians,
                       angles[2] * polylineDegreesToRadians);
    // The helix starts at its base, so the centre goes down half the box height along the rotated
    // z axis. With no rotation, a height of 20 and a centre z of 5, the base lies at z = -5.
    const Qx3DPoint down = placePoint(rotation, Qx3DPoint(0.0, 0.0, -size[2] * 0.5));
    setValue(centreX, centre[0] + down.x);
    setValue(centreY, centre[1] + down.y);
    setValue(centreZ, centre[2] + down.z);
}

std::uint64_t QxAddSpiralForm::faceCount() const {
    const double segments = spiralSegmentCount(spiralValues());
    // Written as a negated comparison so that NaN also lands in the refusing branch. It also keeps
    // values too large for the integer type away from the cast below.
    if (!(segments <= static_cast<double>(maximumGeneratedFaces)))
        return maximumGeneratedFaces + 1;
    return static_cast<std::uint64_t>(segments);
}

void QxAddSpiralForm::generate(QxPolylineSink& sink) {
    generateSpiral(spiralValues(), sink);
}

// ---- Rectangle ----

QxAddRectangleForm::QxAddRectangleForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : QxAddPolylineShapeForm(document, views, 296, u"長方形の追加") {
    addPlacedRectangleFields(width, length, acrossCount, downCount);
    open();
}

void QxAddRectangleForm::applyCursorPlacement(const double centre[3], const double angles[3],
                                              const double size[3]) {
    QxAddFigureForm::applyCursorPlacement(centre, angles, size);
    setValue(width, size[0]);
    setValue(length, size[1]);
}

std::uint64_t QxAddRectangleForm::faceCount() const {
    // Negative piece counts are taken as 0 before the unsigned cast.
    const auto pieces = [this](int id) { return static_cast<std::uint64_t>(std::max(intValue(id), 0)); };
    // Opposite edges share a count: 3 across and 2 down give 2 * (3 + 2) = 10 segments.
    return 2 * (pieces(acrossCount) + pieces(downCount));
}

void QxAddRectangleForm::generate(QxPolylineSink& sink) {
    generateRectangle(value(width), value(length), intValue(acrossCount), intValue(downCount), sink);
}
