#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaEllipsoidPropertyForm.h"

bool QxMetaEllipsoidFigure::editAttributes(const std::vector<QxMetaEllipsoidFigure*>& figures,
                                           QxCompoundUndoRecord& record,
                                           QxDocumentServices& document) {
    QxMetaEllipsoidPropertyDialog* dialog = getMetaEllipsoidPropertyDialog();
    if (dialog == nullptr)
        return false;
    return editMetaEllipsoidAttributes(figures, record, document, *dialog,
                                       getMetaKindUserCoordinates());
}
