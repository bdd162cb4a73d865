/*
 * Generates the base templates' code for the cylinder kind once, where its element, drawer and
 * undo record are complete types; the header's extern declarations keep other units from
 * generating it again.
 */
#include "metaball/QxMetaCylinderFigure.h"

#include "metaball/QxMetaConeCylinderFigureImpl.h"
#include "metaball/QxMetaCylinderDrawer.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderUndoRecord.h"

template class QxMetaKindFigure<QxMetaCylinderFigure, QxMetaCylinderElement, QxMetaCylinderDrawer>;
template class QxMetaPlacedKindFigure<QxMetaCylinderFigure, QxMetaCylinderElement,
                                      QxMetaCylinderDrawer, QxMetaCylinderUndoRecord>;
template class QxMetaConeCylinderFigure<QxMetaCylinderFigure, QxMetaCylinderElement,
                                        QxMetaCylinderDrawer, QxMetaCylinderUndoRecord>;

QxMetaCylinderFigure::QxMetaCylinderFigure() = default;

// The base starts out default-constructed, so all that the copy takes over comes through copyFrom.
QxMetaCylinderFigure::QxMetaCylinderFigure(const QxMetaCylinderFigure& other)
    : QxMetaConeCylinderFigure() {
    copyFrom(other);
}

QxMetaCylinderFigure::~QxMetaCylinderFigure() = default;
