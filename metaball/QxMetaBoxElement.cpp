/*
 * Evaluates the field of a box with rounded edges and corners. update derives the shown half
 * extents and corner from the nominal ones, and evaluate measures a local point against them, so
 * update must run after any change of size or corner.
 */
#include "metaball/QxMetaBoxElement.h"

#include "geometry/QxTransforms.h"
#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaFalloff.h"
#include "metaball/QxMetaLocalFrame.h"

namespace {

// The kernel shared by every box element.
constinit const QxMetaCubicFalloff boxFalloff;

} // namespace

QxMetaBoxElement::QxMetaBoxElement(const QxMetaBlockShape& shape, QxMetaColour8 colour,
                                   QxModelFigure* ownerFigure)
    : QxMetaBlockElement("box metaball element", boxFalloff, shape, colour, ownerFigure) {
    // Needed here because a base constructor cannot dispatch to this class's update.
    update();
}

QxMetaBoxElement::QxMetaBoxElement(const QxMetaBoxElement& other) : QxMetaBlockElement(other) {
    group = nullptr; // a copy starts without a group
    update();
}

QxMetaBoxElement& QxMetaBoxElement::operator=(const QxMetaBoxElement& other) {
    // Without this test, assigning an element to itself would clear its group.
    if (this != &other) {
        QxMetaBlockElement::operator=(other);
        group = nullptr;
        update();
    }
    return *this;
}

void QxMetaBoxElement::update() {
    QxMetaBlockElement::update();
    surfaceCorner = metaSurfaceRatio * corner;
    // A hard box (corner 0) has no band: faces answer through the inner-box test.
    inverseSurfaceCorner = surfaceCorner != 0.0 ? 1.0 / surfaceCorner : 0.0;
    // For size 10 and corner 2: 5 + (0.908 - 2) = 3.908.
    for (int i = 0; i < 3; ++i)
        surfaceHalf[i] = 0.5 * size[i] + (surfaceCorner - corner);
}

void QxMetaBoxElement::getShapeBox(double box[6], const Qx3DTMatrix& m) const {
    metaCornerBox(box, m * localToWorld(), 0.5 * size[0], 0.5 * size[1], 0.5 * size[2]);
}

double QxMetaBoxElement::evaluate(double wx, double wy, double wz) const {
    float q[3];
    toLocal(wx, wy, wz, q[0], q[1], q[2]);

    double s = 1.0;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        // d is the depth inside the lower shown face, then the upper one. If both exceed
        // surfaceCorner, the point lies in the inner range of this axis and costs nothing. With
        // the values 3.908 and 0.908, q = 3.908 gives d = 0, e = 1 and s = 0, exactly on the shown
        // face.
        double d = q[i] + surfaceHalf[i];
        if (d > surfaceCorner) {
            d = surfaceHalf[i] - q[i];
            if (d > surfaceCorner)
                continue;
        }
        const double e = 1.0 - d * inverseSurfaceCorner;
        s -= e * e * e;
        inside = false;
    }
    if (inside)
        return weight;
    // The inverse is 0 here, so e is 1 at whatever distance and s cannot tell near from far.
    if (surfaceCorner == 0.0) {
        // A hard box: on or beyond a face is outside, consistently.
        return 0.0;
    }
    if (s < fieldCutoff)
        return 0.0;
    return softValue(s);
}
