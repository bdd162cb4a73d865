#pragma once
// Member definitions of QxMetaBlockUndoRecord, for the kinds' record files.

#include "metaball/QxMetaBlockUndoRecord.h"

template <class Figure, class Element>
QxMetaBlockUndoRecord<Figure, Element>::QxMetaBlockUndoRecord(Figure& owner)
    : QxMetaUndoRecord(owner), figure(&owner) {
    if (const Element* e = owner.getElement()) {
        values = valuesOf(*e);
        return;
    }
    values.centre = owner.getCentre();
    for (int i = 0; i < 3; ++i)
        values.size[i] = owner.getSize(i);
    values.corner = owner.getCorner();
    values.angle[0] = owner.getAngleX();
    values.angle[1] = owner.getAngleY();
    values.angle[2] = owner.getAngleZ();
}

template <class Figure, class Element>
typename QxMetaBlockUndoRecord<Figure, Element>::Values
QxMetaBlockUndoRecord<Figure, Element>::valuesOf(const Element& e) {
    Values v;
    v.centre = e.getCentrePoint();
    for (int i = 0; i < 3; ++i)
        v.size[i] = e.getSize(i);
    v.corner = e.getCorner();
    v.angle[0] = e.getAngleX();
    v.angle[1] = e.getAngleY();
    v.angle[2] = e.getAngleZ();
    v.weight = e.getWeight();
    v.softness = e.getSoftness();
    return v;
}

template <class Figure, class Element> void QxMetaBlockUndoRecord<Figure, Element>::swapShape() {
    Element* e = figure->getElement();
    const Values kept = valuesOf(*e);
    const Values& v = values;
    figure->setBlockParameters(v.size[0], v.size[1], v.size[2], v.corner, v.angle[0], v.angle[1],
                               v.angle[2], v.centre);
    e->setWeight(v.weight);
    e->setSoftness(v.softness);
    values = kept;
}
