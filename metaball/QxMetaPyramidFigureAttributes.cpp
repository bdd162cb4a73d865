/*
 * Opens the pyramid attribute dialog by passing editMetaPyramidAttributes to the shared dialog
 * helper, and returns that helper's result unchanged.
 */
#include "metaball/QxMetaBoxPropertyForm.h"
#include "metaball/QxMetaPyramidFigure.h"

bool QxMetaPyramidFigure::editAttributes(const std::vector<QxMetaPyramidFigure*>& figures,
                                         QxCompoundUndoRecord& record,
                                         QxDocumentServices& document) {
    return editWithInstalledMetaDialog(&editMetaPyramidAttributes, figures, record, document);
}
