/*
 * Holds the placement, softness and warp of an element placed by a centre and three angles, and
 * converts world points to its local frame. transform() and setWarp() end in the derived kind's
 * update(), which refills worldToLocal; place() leaves that call to its caller.
 */
#include "metaball/QxMetaTurnedElement.h"

#include "metaball/QxMetaElementValues.h"
#include "metaball/QxMetaWarp.h"

QxMetaTurnedElement::QxMetaTurnedElement(const char* kind, const QxMetaFalloff& kernel,
                                         const QxMetaTurnedValues& placed, QxMetaColour8 colour,
                                         QxModelFigure* ownerFigure)
    : QxMetaBoundedElement(kernel, placed.weight, colour, ownerFigure) {
    requireFiniteMetaValues(kind, {placed.weight, placed.softness});
    // Only stores the values: update() is pure virtual at this level, so the derived constructor
    // has to run it.
    place(placed.angle[0], placed.angle[1], placed.angle[2], placed.centre);
    setMetaSoftness(placed.softness, softness, softnessComplement);
}

void QxMetaTurnedElement::place(double angleX, double angleY, double angleZ,
                                const Qx3DPoint& centrePoint) {
    angle[0] = angleX;
    angle[1] = angleY;
    angle[2] = angleZ;
    centre = centrePoint;
}

bool QxMetaTurnedElement::transform(const Qx3DTMatrix& m) {
    centre = centre.transformed(m);
    update();
    return true;
}

void QxMetaTurnedElement::setWarp(const QxMetaWarp* value) {
    warp = value;
    update();
}

// No update() follows, so a kind must not cache values that depend on softness; the torus reads it
// afresh in evaluate().
bool QxMetaTurnedElement::setSoftness(double value) {
    return setMetaSoftness(value, softness, softnessComplement);
}

void QxMetaTurnedElement::toLocal(double wx, double wy, double wz, float& lx, float& ly,
                                  float& lz) const {
    const double* t = worldToLocal;
    lx = static_cast<float>(t[0] * wx + t[1] * wy + t[2] * wz + t[3]);
    ly = static_cast<float>(t[4] * wx + t[5] * wy + t[6] * wz + t[7]);
    lz = static_cast<float>(t[8] * wx + t[9] * wy + t[10] * wz + t[11]);
    // Undone last because the warp acts on local coordinates, not world ones.
    if (warp != nullptr)
        warp->inverse(lx, ly, lz);
}
