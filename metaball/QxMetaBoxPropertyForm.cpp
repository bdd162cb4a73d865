/*
 * Converts between the nominal sizes stored in box and pyramid figures and the shown sizes a user
 * edits. fillBlock loads the first figure's shown values and flags those that differ across the
 * selection; applyBlock turns the confirmed values back into nominal ones for each figure. Both
 * kinds share these templates, and the two edit functions differ only in the form's pyramid flag
 * and the undo record type.
 */
#include "metaball/QxMetaBoxPropertyForm.h"

#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaBoxUndoRecord.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaPyramidUndoRecord.h"

#include <cmath>

template <class Figure>
void QxMetaBoxPropertyForm::fillBlock(const std::vector<Figure*>& figures,
                                      const QxUserCoordinates& ucs) {
    // On failure the widths, corner and their flags stay as they were.
    if (!fillPlacedKind(figures, ucs))
        return;
    for (int axis = 0; axis < 3; ++axis) {
        const std::vector<double> shown =
            metaValuesOf(figures, [axis](const Figure& f) { return f.getShownSize(axis); });
        width[axis] = float(shown.front());
        widthVaries[axis] = metaValuesVary(shown);
    }
    const std::vector<double> corners =
        metaValuesOf(figures, [](const Figure& f) { return f.getCorner(); });
    corner = float(corners.front() * surfaceRatio);
    cornerVaries = metaValuesVary(corners);
}

template <class Figure>
void QxMetaBoxPropertyForm::applyBlock(Figure& figure, const QxUserCoordinates& ucs) const {
    // The figure's own shown values, before anything changes.
    const double ownCorner = figure.getCorner();
    const double ownShownCorner = surfaceRatio * ownCorner;
    double ownShown[3];
    for (int axis = 0; axis < 3; ++axis)
        ownShown[axis] = figure.getShownSize(axis);

    // With mixed materials, or none chosen, each figure keeps its own.
    if (!materialVaries && material != nullptr)
        figure.setMaterial(material);

    const Qx3DPoint c = appliedCentre(figure.getCentre(), ucs);
    const Qx3DPoint a = appliedAngles(metaFigureAngles(figure), ucs);

    const double shownCorner =
        cornerVaries ? ownShownCorner : metaShownOrOwn(corner, ownShownCorner);
    // An unchanged corner keeps its stored value exactly, instead of picking up rounding from a
    // multiplication and division by surfaceRatio.
    const double newCorner = shownCorner == ownShownCorner ? ownCorner : shownCorner / surfaceRatio;
    double size[3];
    for (int axis = 0; axis < 3; ++axis) {
        const double shown =
            widthVaries[axis] ? ownShown[axis] : metaShownOrOwn(width[axis], ownShown[axis]);
        // A new corner forces a new nominal size even when the shown width stays. Shown width
        // 7.817 with the corner going from 2 to 1 gives 7.817 - 0.908 + 2 = 8.908, which again
        // shows as 7.817. If neither changed, the stored size is reused without rounding.
        size[axis] = shown == ownShown[axis] && newCorner == ownCorner
                         ? figure.getSize(axis)
                         : shown - 2.0 * shownCorner + 2.0 * newCorner;
    }
    figure.setBlockParameters(size[0], size[1], size[2], newCorner, a.x, a.y, a.z, c);

    // Follows setBlockParameters, and needs the figure to have an element.
    auto& element = *figure.getElement();
    applyElementValues(figure, element);
}

void QxMetaBoxPropertyForm::fill(const std::vector<QxMetaBoxFigure*>& figures,
                                 const QxUserCoordinates& ucs) {
    fillBlock(figures, ucs);
}

void QxMetaBoxPropertyForm::fill(const std::vector<QxMetaPyramidFigure*>& figures,
                                 const QxUserCoordinates& ucs) {
    fillBlock(figures, ucs);
}

void QxMetaBoxPropertyForm::applyTo(QxMetaBoxFigure& figure, const QxUserCoordinates& ucs) const {
    applyBlock(figure, ucs);
}

void QxMetaBoxPropertyForm::applyTo(QxMetaPyramidFigure& figure,
                                    const QxUserCoordinates& ucs) const {
    applyBlock(figure, ucs);
}

void QxMetaBoxPropertyForm::warpSize(float& x, float& y, float& z) const {
    // A negative width still gives the warp a positive extent.
    x = std::fabs(width[0]);
    y = std::fabs(width[1]);
    z = std::fabs(width[2]);
}

// Shown corner and shown widths are compared directly, with no conversion to nominal values:
// widths 6, 8 and 10 lower a corner of 4 to 3.
std::u16string QxMetaBoxPropertyForm::check() {
    // Against the form's own widths: the first figure's where they vary.
    corner = std::min(corner, 0.5f * std::min({width[0], width[1], width[2]}));
    return {};
}

bool editMetaBoxAttributes(const std::vector<QxMetaBoxFigure*>& figures,
                           QxCompoundUndoRecord& record, QxDocumentServices& document,
                           QxMetaBoxPropertyDialog& dialog, const QxUserCoordinates& ucs) {
    QxMetaBoxPropertyForm form(false);
    return editMetaKindAttributes<QxMetaBoxUndoRecord>(form, figures, record, document, dialog,
                                                       ucs);
}

bool editMetaPyramidAttributes(const std::vector<QxMetaPyramidFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document,
                               QxMetaBoxPropertyDialog& dialog, const QxUserCoordinates& ucs) {
    QxMetaBoxPropertyForm form(true);
    return editMetaKindAttributes<QxMetaPyramidUndoRecord>(form, figures, record, document, dialog,
                                                           ucs);
}
