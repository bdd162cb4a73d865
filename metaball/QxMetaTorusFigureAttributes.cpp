/*
 * Hands the attribute edit of torus figures to editWithInstalledMetaDialog(), with
 * editMetaTorusAttributes() as the routine to run.
 */
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaTorusPropertyForm.h"

bool QxMetaTorusFigure::editAttributes(const std::vector<QxMetaTorusFigure*>& figures,
                                       QxCompoundUndoRecord& record, QxDocumentServices& document) {
    return editWithInstalledMetaDialog(&editMetaTorusAttributes, figures, record, document);
}
