/*
 * Takes an ellipsoid figure's shape values as a snapshot and writes such a snapshot back through
 * setShapeParameters. Reading works with or without an element, but writing needs one, because
 * applyTo dereferences it unchecked.
 */
#include "metaball/QxMetaEllipsoidUndoRecord.h"

#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"

QxMetaEllipsoidValues QxMetaEllipsoidValues::of(const QxMetaEllipsoidFigure& figure) {
    const QxMetaEllipsoidElement* element = figure.getElement();
    // The figure keeps no exponents, so without an element they stay at the defaults of the value
    // struct.
    if (element == nullptr)
        return {{QxMetaTurnedValues::ofFigure(figure),
                 {figure.getRadius(0), figure.getRadius(1), figure.getRadius(2)}}};
    const QxMetaEllipsoidElement& e = *element;
    // The element is preferred because the figure's copies may be ahead of it during a deferred
    // drag.
    return {{QxMetaTurnedValues::of(e),
             {e.getRadius(0), e.getRadius(1), e.getRadius(2)},
             {e.getExponent(0), e.getExponent(1), e.getExponent(2)}}};
}

void QxMetaEllipsoidValues::applyTo(QxMetaEllipsoidFigure& figure) const {
    const double* angle = placed.angle;
    // Whole exponents widen exactly, so 4 becomes 4.0 and survives the later truncation.
    const double exponents[3] = {double(exponent[0]), double(exponent[1]), double(exponent[2])};
    figure.setShapeParameters(radius, exponents, angle[0], angle[1], angle[2], placed.centre);
    placed.applyWeightAndSoftness(*figure.getElement());
}

QxMetaEllipsoidUndoRecord::QxMetaEllipsoidUndoRecord(QxMetaEllipsoidFigure& owner)
    : QxMetaKindUndoRecord(owner) {}

QxMetaEllipsoidUndoRecord::~QxMetaEllipsoidUndoRecord() = default;

void QxMetaEllipsoidUndoRecord::getName(std::u16string& out) const {
    out = u"楕球メタボールの属性の変更";
}
