/*
 * Carries out one step's marks in a fixed order: clear if asked, add segments and points, then
 * redraw.
 */
#include "interaction/QxMeasureHandlerPieces.h"

#include "document/QxViewManagerServices.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxInteractionView.h"

void showMeasureMarks(QxViewManagerServices& views, const QxMeasureMarks& marks) {
    if (marks.clearFirst) {
        views.clearTemporaryFigures();
    }
    for (const Qx3DSegment& s : marks.segments) {
        views.addTemporarySegment(s.getStart(), s.getEnd(), measureMarkColour);
    }
    for (const Qx3DPoint& p : marks.points) {
        views.addTemporaryPoint(p, measureMarkColour);
    }
    if (!marks.changed) {
        return;
    }
    // Cleared figures must also vanish from the screen, hence the wider redraw; marks that were
    // merely added need just the temporary layer.
    if (marks.clearFirst) {
        views.redraw(false);
    } else {
        views.redrawTemporaryFigures();
    }
}

