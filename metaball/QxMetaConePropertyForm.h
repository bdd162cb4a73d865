#pragma once
// The attribute dialog of cone metaballs ("円錐メタボールの属性") without its
// controls: the shared kind values plus the shown rounding radius, visible
// radius and visible height, the OK-time limit of the rounding radius, and
// how a confirmed form changes one cone.

#include "metaball/QxMetaConeCylinderPropertyForm.h"

class QxMetaConeFigure;

class QxMetaConePropertyForm : public QxMetaConeCylinderPropertyForm<QxMetaConeFigure> {};

extern template class QxMetaConeCylinderPropertyForm<QxMetaConeFigure>;

using QxMetaConePropertyDialog = QxMetaKindDialog<QxMetaConePropertyForm>;

// The attribute edit over the cones: fill, run the dialog, and on OK one
// record per figure in the compound record (see runMetaKindAttributeEdit).
bool editMetaConeAttributes(const std::vector<QxMetaConeFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            QxMetaConePropertyDialog& dialog, const QxUserCoordinates& ucs);
