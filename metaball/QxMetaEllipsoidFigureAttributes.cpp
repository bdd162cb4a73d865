/*
 * Passes the ellipsoid kind's own edit routine as a function pointer to the shared dialog
 * launcher, whose result is returned unchanged.
 */
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaEllipsoidPropertyForm.h"

bool QxMetaEllipsoidFigure::editAttributes(const std::vector<QxMetaEllipsoidFigure*>& figures,
                                           QxCompoundUndoRecord& record,
                                           QxDocumentServices& document) {
    return editWithInstalledMetaDialog(&editMetaEllipsoidAttributes, figures, record, document);
}
