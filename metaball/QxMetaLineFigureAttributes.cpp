#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaLinePropertyForm.h"

bool QxMetaLineFigure::editAttributes(const std::vector<QxMetaLineFigure*>& figures,
                                      QxCompoundUndoRecord& record, QxDocumentServices& document) {
    QxMetaLinePropertyDialog* dialog = getMetaLinePropertyDialog();
    if (dialog == nullptr)
        return false;
    return editMetaLineAttributes(figures, record, document, *dialog, getMetaKindUserCoordinates());
}
