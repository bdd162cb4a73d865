#include "metaball/QxMetaBoxPropertyForm.h"
#include "metaball/QxMetaPyramidFigure.h"

bool QxMetaPyramidFigure::editAttributes(const std::vector<QxMetaPyramidFigure*>& figures,
                                         QxCompoundUndoRecord& record,
                                         QxDocumentServices& document) {
    QxMetaBoxPropertyDialog* dialog = getMetaBoxPropertyDialog();
    if (dialog == nullptr)
        return false;
    return editMetaPyramidAttributes(figures, record, document, *dialog,
                                     getMetaKindUserCoordinates());
}
