/*
 * Reads a torus figure's values for its undo record and writes them back through
 * setShapeParameters().
 */
#include "metaball/QxMetaTorusUndoRecord.h"

#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"

QxMetaTorusValues QxMetaTorusValues::of(const QxMetaTorusFigure& figure) {
    // An existing element is preferred, since the figure's copies can run ahead of it during a
    // deferred drag; without one the copies serve.
    const QxMetaTorusElement* element = figure.getElement();
    if (element == nullptr)
        return {{QxMetaTurnedValues::ofFigure(figure), figure.getOuterRadius(),
                 figure.getInnerRadius()}};
    return {
        {QxMetaTurnedValues::of(*element), element->getOuterRadius(), element->getInnerRadius()}};
}

void QxMetaTorusValues::applyTo(QxMetaTorusFigure& figure) const {
    const double* angle = placed.angle;
    figure.setShapeParameters(outerRadius, innerRadius, angle[0], angle[1], angle[2],
                              placed.centre);
    // setShapeParameters() carries neither weight nor softness, so these go to the element
    // directly, which must exist here.
    placed.applyWeightAndSoftness(*figure.getElement());
}

QxMetaTorusUndoRecord::QxMetaTorusUndoRecord(QxMetaTorusFigure& owner)
    : QxMetaKindUndoRecord(owner) {}

QxMetaTorusUndoRecord::~QxMetaTorusUndoRecord() = default;

void QxMetaTorusUndoRecord::getName(std::u16string& out) const {
    out = u"トーラスメタボールの属性の変更";
}
