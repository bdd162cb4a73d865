#pragma once
// The attribute dialog of cylinder metaballs ("円柱メタボールの属性") without its
// controls: the shared kind values plus the shown corner (rounding radius),
// visible radius and visible height and the two end caps, the OK-time limit
// of the shown corner, and how a confirmed form changes one cylinder.

#include "metaball/QxMetaConeCylinderPropertyForm.h"

class QxMetaCylinderFigure;

class QxMetaCylinderPropertyForm : public QxMetaConeCylinderPropertyForm<QxMetaCylinderFigure> {
public:
    // The shared values, then the caps and their varies flags.
    void fill(const std::vector<QxMetaCylinderFigure*>& figures, const QxUserCoordinates& ucs);
    // The shared values, then the caps (a varying cap keeps the figure's).
    void applyTo(QxMetaCylinderFigure& figure, const QxUserCoordinates& ucs) const;

    bool capTop = true;    // "上面"
    bool capBottom = true; // "下面"
    bool capTopVaries = false;
    bool capBottomVaries = false;
};

extern template class QxMetaConeCylinderPropertyForm<QxMetaCylinderFigure>;

using QxMetaCylinderPropertyDialog = QxMetaKindDialog<QxMetaCylinderPropertyForm>;

// The attribute edit over the cylinders: fill, run the dialog, and on OK one
// record per figure in the compound record (see runMetaKindAttributeEdit).
bool editMetaCylinderAttributes(const std::vector<QxMetaCylinderFigure*>& figures,
                                QxCompoundUndoRecord& record, QxDocumentServices& document,
                                QxMetaCylinderPropertyDialog& dialog, const QxUserCoordinates& ucs);
