#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaBoxPropertyForm.h"

bool QxMetaBoxFigure::editAttributes(const std::vector<QxMetaBoxFigure*>& figures,
                                     QxCompoundUndoRecord& record, QxDocumentServices& document) {
    QxMetaBoxPropertyDialog* dialog = getMetaBoxPropertyDialog();
    if (dialog == nullptr)
        return false;
    return editMetaBoxAttributes(figures, record, document, *dialog, getMetaKindUserCoordinates());
}
