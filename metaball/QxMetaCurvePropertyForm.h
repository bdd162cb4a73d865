#pragma once
// The attribute dialog of curve metaballs ("曲線メタボールの属性", IDD 727)
// without its controls: the shared kind values (colour, material, weight,
// softness) plus the two draw flags and the visible radius. The curve kind
// has no centre, angles or warp.

#include "metaball/QxMetaKindPropertyForm.h"

#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMetaCurveFigure;

class QxMetaCurvePropertyForm : public QxMetaKindPropertyForm {
public:
    // The smallest visible radius OK accepts; smaller ones are raised to it.
    static constexpr float minimumVisibleRadius = 0.001f;

    // Fills the form from the first figure (at least one) and computes the
    // varies flags over all of them.
    void fill(const std::vector<QxMetaCurveFigure*>& figures);

    // Clicks on the check boxes "制御多角形" and "曲線" with their new state:
    // a varying pair stops varying, and when neither box is on the other
    // one is switched on again.
    void clickControlPolygon(bool checked);
    void clickCurve(bool checked);
    // An edit of the radius or weight field clears its varies flag.
    void editRadius(float value);
    void editWeight(float value);

    // The curve kind has no warp.
    void warpSize(float& x, float& y, float& z) const override;

    // Applies the form to one figure whose element is out of the field (the
    // caller brackets); varying values are kept.
    void applyTo(QxMetaCurveFigure& figure) const;

    bool drawControlPolygon = false;
    bool drawCurve = true;
    float radius = 0.0f; // visible radius
    bool drawFlagsVary = false;
    bool radiusVaries = false;

protected:
    // Raises a visible radius below the minimum to it; never refuses.
    std::u16string check() override;
};

using QxMetaCurvePropertyDialog = QxMetaKindDialog<QxMetaCurvePropertyForm>;

// The attribute edit: fills a form from the figures, runs the dialog and, on
// OK, under the drawing lock, gives each figure a QxMetaCurveUndoRecord in the
// compound record and applies the form.
bool editMetaCurveAttributes(const std::vector<QxMetaCurveFigure*>& figures,
                             QxCompoundUndoRecord& record, QxDocumentServices& document,
                             QxMetaCurvePropertyDialog& dialog);
