#pragma once
// The attribute dialog of box metaballs ("直方体メタボールの属性") and of
// pyramid metaballs ("四角錐メタボールの属性"), which share it, without its
// controls. It shows the shown block (each width less 2 x 0.545797981052593 x
// corner, corner x 0.454202018947407) in the user coordinate system.

#include "metaball/QxMetaKindPropertyForm.h"

class QxMetaBoxFigure;
class QxMetaPyramidFigure;

class QxMetaBoxPropertyForm : public QxMetaKindPropertyForm {
public:
    // pyramid selects the pyramid's caption and the "高さ：" label.
    explicit QxMetaBoxPropertyForm(bool pyramid = false) : pyramid(pyramid) {}

    // Fills the form from the first figure (at least one, each with an
    // element) and computes the varies flags over all of them.
    void fill(const std::vector<QxMetaBoxFigure*>& figures, const QxUserCoordinates& ucs);
    void fill(const std::vector<QxMetaPyramidFigure*>& figures, const QxUserCoordinates& ucs);

    // The absolute shown widths.
    void warpSize(float& x, float& y, float& z) const override;

    // Applies the confirmed form to one figure whose element is out of the
    // field. A given corner keeps the figure's shown widths where they vary;
    // given widths keep its corner where that varies.
    void applyTo(QxMetaBoxFigure& figure, const QxUserCoordinates& ucs) const;
    void applyTo(QxMetaPyramidFigure& figure, const QxUserCoordinates& ucs) const;

    const bool pyramid;
    float width[3] = {0.0f, 0.0f, 0.0f}; // shown widths (pyramid: bottom width, height, height)
    float corner = 0.0f;                 // shown corner
    bool widthVaries[3] = {false, false, false};
    bool cornerVaries = false;

protected:
    // The shown corner is lowered to half the smallest shown width.
    std::u16string check() override;

private:
    template <class Figure>
    void fillBlock(const std::vector<Figure*>& figures, const QxUserCoordinates& ucs);
    template <class Figure> void applyBlock(Figure& figure, const QxUserCoordinates& ucs) const;
};

using QxMetaBoxPropertyDialog = QxMetaKindDialog<QxMetaBoxPropertyForm>;

// The attribute edits of box and pyramid figures (see
// runMetaKindAttributeEdit): one QxMetaBoxUndoRecord / QxMetaPyramidUndoRecord
// per figure.
bool editMetaBoxAttributes(const std::vector<QxMetaBoxFigure*>& figures,
                           QxCompoundUndoRecord& record, QxDocumentServices& document,
                           QxMetaBoxPropertyDialog& dialog, const QxUserCoordinates& ucs);
bool editMetaPyramidAttributes(const std::vector<QxMetaPyramidFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document,
                               QxMetaBoxPropertyDialog& dialog, const QxUserCoordinates& ucs);
