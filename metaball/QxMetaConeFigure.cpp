/*
 * Instantiates the figure templates for the cone, where element, drawer and undo record are
 * complete types, and defines the constructors and destructor.
 */
#include "metaball/QxMetaConeFigure.h"

#include "metaball/QxMetaConeCylinderFigureImpl.h"
#include "metaball/QxMetaConeDrawer.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeUndoRecord.h"

template class QxMetaKindFigure<QxMetaConeFigure, QxMetaConeElement, QxMetaConeDrawer>;
template class QxMetaPlacedKindFigure<QxMetaConeFigure, QxMetaConeElement, QxMetaConeDrawer,
                                      QxMetaConeUndoRecord>;
template class QxMetaConeCylinderFigure<QxMetaConeFigure, QxMetaConeElement, QxMetaConeDrawer,
                                        QxMetaConeUndoRecord>;

QxMetaConeFigure::QxMetaConeFigure() = default;

QxMetaConeFigure::QxMetaConeFigure(const QxMetaConeFigure& other) : QxMetaConeCylinderFigure() {
    // The base starts out default-constructed, so whatever the copy is to share with the other
    // figure has to come through copyFrom.
    copyFrom(other);
}

QxMetaConeFigure::~QxMetaConeFigure() = default;
