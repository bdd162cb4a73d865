#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaTorusPropertyForm.h"

bool QxMetaTorusFigure::editAttributes(const std::vector<QxMetaTorusFigure*>& figures,
                                       QxCompoundUndoRecord& record, QxDocumentServices& document) {
    QxMetaTorusPropertyDialog* dialog = getMetaTorusPropertyDialog();
    if (dialog == nullptr)
        return false;
    return editMetaTorusAttributes(figures, record, document, *dialog,
                                   getMetaKindUserCoordinates());
}
