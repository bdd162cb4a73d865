/*
 * Converts a segment figure to a plain set of values and back, which is what the undo record
 * swaps.
 */
#include "metaball/QxMetaLineUndoRecord.h"

#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"

QxMetaLineValues QxMetaLineValues::of(const QxMetaLineFigure& figure) {
    const QxMetaLineElement* element = figure.getElement();
    // Without an element, weight and softness keep their defaults of 1. With one, its values win
    // over the figure's copy, which may be ahead during a drag.
    if (element == nullptr)
        return {
            {figure.getStart(), figure.getEnd(), figure.getStartRadius(), figure.getEndRadius()}};
    return {element->getShapeValues()};
}

// Needs a figure with an element.
void QxMetaLineValues::applyTo(QxMetaLineFigure& figure) const {
    QxMetaLineElement* element = figure.getElement();
    figure.setStart(start);
    figure.setEnd(end);
    figure.setStartRadius(radiusStart);
    figure.setEndRadius(radiusEnd);
    element->setWeight(weight);
    element->setSoftness(softness);
}

QxMetaLineUndoRecord::QxMetaLineUndoRecord(QxMetaLineFigure& owner) : QxMetaKindUndoRecord(owner) {}

QxMetaLineUndoRecord::~QxMetaLineUndoRecord() = default;

void QxMetaLineUndoRecord::getName(std::u16string& out) const {
    out = u"線分メタボールの属性の変更";
}
