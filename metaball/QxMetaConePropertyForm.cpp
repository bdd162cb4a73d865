#include "metaball/QxMetaConePropertyForm.h"

#include "metaball/QxMetaConeCylinderPropertyFormImpl.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaConeUndoRecord.h"

template class QxMetaConeCylinderPropertyForm<QxMetaConeFigure>;

namespace {

QxMetaConePropertyDialog* metaConePropertyFormInstalledDialog = nullptr;

} // namespace

void setMetaConePropertyDialog(QxMetaConePropertyDialog* dialog) {
    metaConePropertyFormInstalledDialog = dialog;
}

QxMetaConePropertyDialog* getMetaConePropertyDialog() {
    return metaConePropertyFormInstalledDialog;
}

bool editMetaConeAttributes(const std::vector<QxMetaConeFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            QxMetaConePropertyDialog& dialog, const QxUserCoordinates& ucs) {
    QxMetaConePropertyForm form;
    return editMetaKindAttributes<QxMetaConeUndoRecord>(form, figures, record, document, dialog,
                                                        ucs);
}

bool QxMetaConeFigure::editAttributes(const std::vector<QxMetaConeFigure*>& figures,
                                      QxCompoundUndoRecord& record, QxDocumentServices& document) {
    QxMetaConePropertyDialog* dialog = getMetaConePropertyDialog();
    if (dialog == nullptr)
        return false;
    return editMetaConeAttributes(figures, record, document, *dialog, getMetaKindUserCoordinates());
}
