/*
 * Captures a block figure's attributes for undo and writes them back through setBlockParameters.
 */
#pragma once
// Member definitions of QxMetaBlockValues, for the kinds' record files.

#include "metaball/QxMetaBlockUndoRecord.h"

template <class Figure> QxMetaBlockValues<Figure> QxMetaBlockValues<Figure>::of(const Figure& f) {
    // The element's values take precedence; the figure's own copies serve only when it has no
    // element.
    if (const auto* e = f.getElement())
        return {{QxMetaTurnedValues::of(*e),
                 {e->getSize(0), e->getSize(1), e->getSize(2)},
                 e->getCorner()}};
    return {{QxMetaTurnedValues::ofFigure(f),
             {f.getSize(0), f.getSize(1), f.getSize(2)},
             f.getCorner()}};
}

template <class Figure> void QxMetaBlockValues<Figure>::applyTo(Figure& f) const {
    const double* angle = placed.angle;
    f.setBlockParameters(size[0], size[1], size[2], corner, angle[0], angle[1], angle[2],
                         placed.centre);
    // Weight and softness go to the element alone, so the figure must have one here.
    placed.applyWeightAndSoftness(*f.getElement());
}
