#pragma once
// The attribute dialog of ellipsoid metaballs ("楕球メタボールの属性") without
// its controls: the shown semi-axes (radius x 0.454202018947407) and the shown
// roundness exponents (exponent - 2) besides the shared values.

#include "metaball/QxMetaKindPropertyForm.h"

class QxMetaEllipsoidFigure;

class QxMetaEllipsoidPropertyForm : public QxMetaKindPropertyForm {
public:
    // Fills the form from the first figure (at least one, each with an
    // element) and computes the varies flags over all of them.
    void fill(const std::vector<QxMetaEllipsoidFigure*>& figures, const QxUserCoordinates& ucs);

    // (|2 x shown radius|) per axis.
    void warpSize(float& x, float& y, float& z) const override;

    // Applies the confirmed form to one figure whose element is out of the
    // field; varying values keep the figure's own.
    void applyTo(QxMetaEllipsoidFigure& figure, const QxUserCoordinates& ucs) const;

    float radius[3] = {0.0f, 0.0f, 0.0f};   // shown semi-axes (edits 1144, 1149, 1154)
    float exponent[3] = {0.0f, 0.0f, 0.0f}; // shown exponents (edits 1156, 1157, 1159)
    bool radiusVaries[3] = {false, false, false};
    bool exponentVaries[3] = {false, false, false};
};

using QxMetaEllipsoidPropertyDialog = QxMetaKindDialog<QxMetaEllipsoidPropertyForm>;

// The attribute edit of ellipsoid figures (see runMetaKindAttributeEdit): one
// QxMetaEllipsoidUndoRecord per figure.
bool editMetaEllipsoidAttributes(const std::vector<QxMetaEllipsoidFigure*>& figures,
                                 QxCompoundUndoRecord& record, QxDocumentServices& document,
                                 QxMetaEllipsoidPropertyDialog& dialog,
                                 const QxUserCoordinates& ucs);
