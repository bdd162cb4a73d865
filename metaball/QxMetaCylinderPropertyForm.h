#pragma once
// The attribute dialog of cylinder metaballs ("円柱メタボールの属性") without its
// controls: the shared kind values plus the shown corner (rounding radius),
// visible radius and visible height and the two end caps, the OK-time limit
// of the shown corner, and how a confirmed form changes one cylinder.

#include "metaball/QxMetaKindPropertyForm.h"

class QxMetaCylinderFigure;

class QxMetaCylinderPropertyForm : public QxMetaKindPropertyForm {
public:
    // Fills the form from the first figure (at least one, each with an
    // element) and computes the varies flags over all of them.
    void fill(const std::vector<QxMetaCylinderFigure*>& figures, const QxUserCoordinates& ucs);
    // (|2 x visible radius|, the same, |visible height|).
    void warpSize(float& x, float& y, float& z) const override;
    // Applies the form to one figure, its element being out of the field.
    // Values that vary, and shown values left as they were, keep the
    // figure's own.
    void applyTo(QxMetaCylinderFigure& figure, const QxUserCoordinates& ucs) const;

    float roundingRadius = 0.0f;
    float visibleHeight = 0.0f;
    float visibleRadius = 0.0f;
    bool capTop = true;    // "上面"
    bool capBottom = true; // "下面"
    bool roundingRadiusVaries = false;
    bool visibleHeightVaries = false;
    bool visibleRadiusVaries = false;
    bool capTopVaries = false;
    bool capBottomVaries = false;

protected:
    // Limits the rounding radius to the visible radius and half the visible
    // height; never refuses.
    std::u16string check() override;
};

using QxMetaCylinderPropertyDialog = QxMetaKindDialog<QxMetaCylinderPropertyForm>;

// The dialog QxMetaCylinderFigure::editAttributes runs; the application installs
// it (null: no dialog, the edit does nothing).
void setMetaCylinderPropertyDialog(QxMetaCylinderPropertyDialog* dialog);
QxMetaCylinderPropertyDialog* getMetaCylinderPropertyDialog();

// The attribute edit over the cylinders: fill, run the dialog, and on OK one
// record per figure in the compound record (see runMetaKindAttributeEdit).
bool editMetaCylinderAttributes(const std::vector<QxMetaCylinderFigure*>& figures,
                                QxCompoundUndoRecord& record, QxDocumentServices& document,
                                QxMetaCylinderPropertyDialog& dialog, const QxUserCoordinates& ucs);
