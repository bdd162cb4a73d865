/*
 * Edits the attributes of a selection by passing editMetaBallAttributes to the shared routine that
 * runs it with the installed dialog.
 */
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBallPropertyForm.h"
#include "metaball/QxMetaKindPropertyForm.h"

bool QxMetaBallFigure::editAttributes(const std::vector<QxMetaBallFigure*>& figures,
                                      QxCompoundUndoRecord& record, QxDocumentServices& document) {
    return editWithInstalledMetaDialog(&editMetaBallAttributes, figures, record, document);
}
