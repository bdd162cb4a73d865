/*
 * Passes box attribute edits to the installed dialog, which keeps the form's header out of the
 * figure's main source.
 */
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaBoxPropertyForm.h"

bool QxMetaBoxFigure::editAttributes(const std::vector<QxMetaBoxFigure*>& figures,
                                     QxCompoundUndoRecord& record, QxDocumentServices& document) {
    return editWithInstalledMetaDialog(&editMetaBoxAttributes, figures, record, document);
}
