#include "commands/document/QxLineCommandRules.h"

#include "commands/document/QxCommandEnableRules.h"
#include "figures/core/QxModelFigure.h"

bool onUpdateLinesShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, kFigureLineSegment) != 0 ||
           visibleFigureCount(document, kFigurePolyline) != 0 ||
           visibleFigureCount(document, kFigureNurbsCurve) != 0 ||
           visibleFigureCount(document, kFigureArc) != 0;
}

bool onUpdateLinesAndFacesShown(const CMy3DViewDoc& document) {
    return onUpdateLinesShown(document) &&
           (visibleFigureCount(document, kFigureTriangle) != 0 ||
            visibleFigureCount(document, kFigureTriangleMesh) != 0 ||
            visibleFigureCount(document, kFigureNurbsSurface) != 0);
}
