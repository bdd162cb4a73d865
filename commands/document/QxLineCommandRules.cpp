/*
 * Combines the line rule with visible-figure counts; any one of the three face types is enough,
 * and without a visible line none is counted.
 */
#include "commands/document/QxLineCommandRules.h"

#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxPolylineCommands.h"
#include "figures/core/QxModelFigure.h"

bool onUpdateLinesAndFacesShown(const CMy3DViewDoc& document) {
    return onUpdateLinesShown(document) &&
           (visibleFigureCount(document, kFigureTriangle) != 0 ||
            visibleFigureCount(document, kFigureTriangleMesh) != 0 ||
            visibleFigureCount(document, kFigureNurbsSurface) != 0);
}
