/*
 * Instantiates the figure templates for the box kind, at a point where its element, drawer and
 * undo record are complete types.
 */
#include "metaball/QxMetaBoxFigure.h"

#include "metaball/QxMetaBlockFigureImpl.h"
#include "metaball/QxMetaBoxDrawer.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxUndoRecord.h"

template class QxMetaKindFigure<QxMetaBoxFigure, QxMetaBoxElement, QxMetaBoxDrawer>;
template class QxMetaPlacedKindFigure<QxMetaBoxFigure, QxMetaBoxElement, QxMetaBoxDrawer,
                                      QxMetaBoxUndoRecord>;
template class QxMetaBlockFigure<QxMetaBoxFigure, QxMetaBoxElement, QxMetaBoxDrawer,
                                 QxMetaBoxUndoRecord>;

QxMetaBoxFigure::QxMetaBoxFigure() = default;

// The base starts out empty and copyFrom does the copying, so the base's copy constructor is not
// involved.
QxMetaBoxFigure::QxMetaBoxFigure(const QxMetaBoxFigure& other) : QxMetaBlockFigure() {
    copyFrom(other);
}

QxMetaBoxFigure::~QxMetaBoxFigure() = default;
