#pragma once
// The attribute dialog of segment metaballs ("線分メタボールの属性") without
// its controls. The shared centre fields hold the start point; the form adds
// the end point and the visible radii at both ends (see
// QxMetaLineElement::visibleRadius). The dialog has no angles.

#include "metaball/QxMetaKindPropertyForm.h"

class QxMetaLineFigure;

class QxMetaLinePropertyForm : public QxMetaKindPropertyForm {
public:
    // Fills the form from the first figure (at least one, each with an
    // element) and computes the varies flags over all of them.
    void fill(const std::vector<QxMetaLineFigure*>& figures, const QxUserCoordinates& ucs);

    // The extents per axis of the box of the two visible end spheres, from
    // the form's start, end and radii.
    void warpSize(float& x, float& y, float& z) const override;

    // Applies the confirmed form to one figure whose element is out of the
    // field. A varying radius takes the figure's own visible radius, so a
    // figure keeps its radii when both vary.
    void applyTo(QxMetaLineFigure& figure, const QxUserCoordinates& ucs) const;

    // The start point is the shared centre[] (edits 1140-1142).
    float end[3] = {0.0f, 0.0f, 0.0f}; // user coordinates
    float radius[2] = {0.0f, 0.0f};    // visible radius at the start and at the end
    bool endVaries[3] = {false, false, false};
    bool radiusVaries[2] = {false, false}; // spread of the stored radii
};

using QxMetaLinePropertyDialog = QxMetaKindDialog<QxMetaLinePropertyForm>;

// The attribute edit of segment figures (see runMetaKindAttributeEdit): one
// QxMetaLineUndoRecord per figure.
bool editMetaLineAttributes(const std::vector<QxMetaLineFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices& document,
                            QxMetaLinePropertyDialog& dialog, const QxUserCoordinates& ucs);
