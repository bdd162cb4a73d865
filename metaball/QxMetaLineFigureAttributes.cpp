/*
 * Passes this kind's edit function to the shared helper that runs it with the installed dialog.
 */
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaLinePropertyForm.h"

bool QxMetaLineFigure::editAttributes(const std::vector<QxMetaLineFigure*>& figures,
                                      QxCompoundUndoRecord& record, QxDocumentServices& document) {
    return editWithInstalledMetaDialog(&editMetaLineAttributes, figures, record, document);
}
