/*
 * Captures a ball figure's values for its undo record and writes them back. Reading prefers the
 * element's values, while writing goes through the figure's setters for centre and radius so that
 * figure and element stay in step.
 */
#include "metaball/QxMetaBallUndoRecord.h"

#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"

QxMetaBallValues QxMetaBallValues::of(const QxMetaBallFigure& figure) {
    const QxMetaBallElement* element = figure.getElement();
    // Without an element, only the figure's own centre and radius can be saved.
    if (element == nullptr)
        return {{figure.getCentre(), figure.getRadius()}};
    return {element->getShapeValues()};
}

void QxMetaBallValues::applyTo(QxMetaBallFigure& figure) const {
    QxMetaBallElement* element = figure.getElement();
    figure.setCentre(centre);
    figure.setRadius(radius);
    element->setWeight(weight);
    element->updateSimpleFlag();
    element->setSoftness(softness);
    element->updateSimpleFlag();
}

QxMetaBallUndoRecord::QxMetaBallUndoRecord(QxMetaBallFigure& owner) : QxMetaKindUndoRecord(owner) {}

QxMetaBallUndoRecord::~QxMetaBallUndoRecord() = default;

void QxMetaBallUndoRecord::getName(std::u16string& out) const {
    out = u"メタボールの属性の変更";
}
