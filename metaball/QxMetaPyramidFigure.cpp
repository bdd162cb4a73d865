/*
 * Emits the template code that the header declares extern for the pyramid, here where its element,
 * drawer and undo record types are complete.
 */
#include "metaball/QxMetaPyramidFigure.h"

#include "metaball/QxMetaBlockFigureImpl.h"
#include "metaball/QxMetaPyramidDrawer.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidUndoRecord.h"

template class QxMetaKindFigure<QxMetaPyramidFigure, QxMetaPyramidElement, QxMetaPyramidDrawer>;
template class QxMetaPlacedKindFigure<QxMetaPyramidFigure, QxMetaPyramidElement,
                                      QxMetaPyramidDrawer, QxMetaPyramidUndoRecord>;
template class QxMetaBlockFigure<QxMetaPyramidFigure, QxMetaPyramidElement, QxMetaPyramidDrawer,
                                 QxMetaPyramidUndoRecord>;

QxMetaPyramidFigure::QxMetaPyramidFigure() = default;

// The base is default-constructed on purpose: copyFrom does all the copying, so a new field must
// be handled there.
QxMetaPyramidFigure::QxMetaPyramidFigure(const QxMetaPyramidFigure& other) : QxMetaBlockFigure() {
    copyFrom(other);
}

QxMetaPyramidFigure::~QxMetaPyramidFigure() = default;
