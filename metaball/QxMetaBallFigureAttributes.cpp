#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBallPropertyForm.h"

bool QxMetaBallFigure::editAttributes(const std::vector<QxMetaBallFigure*>& figures,
                                      QxCompoundUndoRecord& record, QxDocumentServices& document) {
    QxMetaBallPropertyDialog* dialog = getMetaBallPropertyDialog();
    if (dialog == nullptr)
        return false;
    return editMetaBallAttributes(figures, record, document, *dialog, getMetaBallUserCoordinates());
}
