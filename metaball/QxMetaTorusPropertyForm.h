#pragma once
// The attribute dialog of torus metaballs ("トーラスメタボールの属性") without
// its controls. It shows the visible radii: with the influence radii o and i,
// Rr = (o + i) / 2 and t = (o - i) / 2, the visible outer radius is
// Rr + 0.454202018947407 t and the visible inner radius Rr - 0.454202018947407 t.

#include "metaball/QxMetaKindPropertyForm.h"

class QxMetaTorusFigure;

class QxMetaTorusPropertyForm : public QxMetaKindPropertyForm {
public:
    // Fills the form from the first figure (at least one, each with an
    // element) and computes the varies flags over all of them.
    void fill(const std::vector<QxMetaTorusFigure*>& figures, const QxUserCoordinates& ucs);

    // (|2 outer|, |2 outer|, |2 (outer - inner)|) of the shown radii.
    void warpSize(float& x, float& y, float& z) const override;

    // Applies the confirmed form to one figure whose element is out of the
    // field; a varying radius takes the figure's own visible radius.
    void applyTo(QxMetaTorusFigure& figure, const QxUserCoordinates& ucs) const;

    // The visible radii of influence radii (outer, inner) and back.
    static void visibleRadii(double outer, double inner, double& shownOuter, double& shownInner);
    static void radiiFromVisible(double shownOuter, double shownInner, double& outer,
                                 double& inner);

    float outer = 0.0f; // visible outer radius (edit 1452)
    float inner = 0.0f; // visible inner radius (edit 1451)
    bool outerVaries = false;
    bool innerVaries = false;

protected:
    // Refuses an inner radius above the outer one; equal radii are accepted.
    std::u16string check() override;
};

using QxMetaTorusPropertyDialog = QxMetaKindDialog<QxMetaTorusPropertyForm>;

// The attribute edit of torus figures (see runMetaKindAttributeEdit): one
// QxMetaTorusUndoRecord per figure.
bool editMetaTorusAttributes(const std::vector<QxMetaTorusFigure*>& figures,
                             QxCompoundUndoRecord& record, QxDocumentServices& document,
                             QxMetaTorusPropertyDialog& dialog, const QxUserCoordinates& ucs);
