#pragma once
// The attribute dialog of cone metaballs ("円錐メタボールの属性") without its
// controls: the shared kind values plus the shown rounding radius, visible
// radius and visible height, the OK-time limit of the rounding radius, and
// how a confirmed form changes one cone.

#include "metaball/QxMetaKindPropertyForm.h"

class QxMetaConeFigure;

class QxMetaConePropertyForm : public QxMetaKindPropertyForm {
public:
    // Fills the form from the first figure (at least one, each with an
    // element) and computes the varies flags over all of them.
    void fill(const std::vector<QxMetaConeFigure*>& figures, const QxUserCoordinates& ucs);
    // (|2 x visible radius|, the same, |visible height|).
    void warpSize(float& x, float& y, float& z) const override;
    // Applies the form to one figure, its element being out of the field.
    // Values that vary, and shown values left as they were, keep the
    // figure's own.
    void applyTo(QxMetaConeFigure& figure, const QxUserCoordinates& ucs) const;

    float roundingRadius = 0.0f;
    float visibleHeight = 0.0f;
    float visibleRadius = 0.0f;
    bool roundingRadiusVaries = false;
    bool visibleHeightVaries = false;
    bool visibleRadiusVaries = false;

protected:
    // Limits the rounding radius to the visible radius and half the visible
    // height; never refuses.
    std::u16string check() override;
};

using QxMetaConePropertyDialog = QxMetaKindDialog<QxMetaConePropertyForm>;

// The dialog QxMetaConeFigure::editAttributes runs; the application installs
// it (null: no dialog, the edit does nothing).
void setMetaConePropertyDialog(QxMetaConePropertyDialog* dialog);
QxMetaConePropertyDialog* getMetaConePropertyDialog();

// The attribute edit over the cones: fill, run the dialog, and on OK one
// record per figure in the compound record (see runMetaKindAttributeEdit).
bool editMetaConeAttributes(const std::vector<QxMetaConeFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            QxMetaConePropertyDialog& dialog, const QxUserCoordinates& ucs);
