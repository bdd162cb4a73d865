/*
 * Keeps one state of a curve metaball's attributes and exchanges it with the figure's on each
 * swap, so the same code serves undo and redo.
 */
#include "metaball/QxMetaCurveUndoRecord.h"

#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"

#include <utility>

QxMetaCurveUndoRecord::QxMetaCurveUndoRecord(QxMetaCurveFigure& owner)
    : QxMetaUndoRecord(owner), drawCurve(owner.isDrawCurve()),
      drawControlPolygon(owner.isDrawControlPolygon()), divisions(owner.getDivisions()),
      figure(&owner) {
    if (const QxMetaCurveElement* current = owner.getElement())
        element = std::make_unique<QxMetaCurveElement>(*current);
}

// Defined here, where the element type is complete, because the unique_ptr member has to delete
// it.
QxMetaCurveUndoRecord::~QxMetaCurveUndoRecord() = default;

void QxMetaCurveUndoRecord::getName(std::u16string& out) const {
    out = u"曲線メタボールの属性の変更";
}

void QxMetaCurveUndoRecord::swapShape() {
    QxMetaCurveFigure& f = *figure;
    QxMetaCurveElement* current = f.getElement();
    if (element) {
        // The figure's element object stays and only its contents change; the figure must still
        // have a shape if the record stores one.
        auto outgoing = std::make_unique<QxMetaCurveElement>(*current);
        *current = *element; // rebuilds the approximation
        element = std::move(outgoing);
    }

    const bool oldCurve = f.isDrawCurve();
    const bool oldPolygon = f.isDrawControlPolygon();
    const int oldDivisions = f.getDivisions();
    f.setDrawCurve(drawCurve);
    f.setDrawControlPolygon(drawControlPolygon);
    f.setDivisions(divisions);
    drawCurve = oldCurve;
    drawControlPolygon = oldPolygon;
    divisions = oldDivisions;

    // Needs the swapped divisions in place, since they set the drawing steps per span.
    f.updateDrawPoints();
    f.updateCornerBreakPoints();
}
