/*
 * Connects cone figures to the shared attribute edit: editAttributes passes editMetaConeAttributes
 * to the installed-dialog helper, and that function supplies the form and the undo record type.
 */
#include "metaball/QxMetaConePropertyForm.h"

#include "metaball/QxMetaConeCylinderPropertyFormImpl.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaConeUndoRecord.h"

template class QxMetaConeCylinderPropertyForm<QxMetaConeFigure>;

bool editMetaConeAttributes(const std::vector<QxMetaConeFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            QxMetaConePropertyDialog& dialog, const QxUserCoordinates& ucs) {
    // A fresh form for each edit, so no values or varies flags remain from an earlier selection.
    QxMetaConePropertyForm form;
    return editMetaKindAttributes<QxMetaConeUndoRecord>(form, figures, record, document, dialog,
                                                        ucs);
}

bool QxMetaConeFigure::editAttributes(const std::vector<QxMetaConeFigure*>& figures,
                                      QxCompoundUndoRecord& record, QxDocumentServices& document) {
    return editWithInstalledMetaDialog(&editMetaConeAttributes, figures, record, document);
}
