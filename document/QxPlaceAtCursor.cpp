/*
 * Works in two passes over the same list: the first grows one box around the figures, the second
 * moves them by the single matrix made from that box and the cursor's centre, angles and size.
 */
#include "document/QxPlaceAtCursor.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"

#include <algorithm>

void placeFiguresAt3DCursor(const std::vector<QxModelFigure*>& figures,
                            const QxViewManagerServices& views, int fitting) {
    // The extremes start inverted so that the first figure replaces them: an x range of 2 to 5
    // turns them into 5 and 2.
    double boxMax[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    double boxMin[3] = {9999999999.0, 9999999999.0, 9999999999.0};
    bool any = false;
    for (const QxModelFigure* figure : figures) {
        if (figure == nullptr)
            continue;
        double mx[3];
        double mn[3];
        figure->getBoundingBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
        for (int i = 0; i < 3; ++i) {
            boxMax[i] = std::max(boxMax[i], mx[i]);
            boxMin[i] = std::min(boxMin[i], mn[i]);
        }
        any = true;
    }
    // An empty or all-null list leaves the box inverted, which must not reach the matrix.
    if (!any)
        return;
    double centre[3];
    double angles[3];
    double size[3];
    views.get3DCursor(centre, angles, size);
    const Qx3DTMatrix fit =
        CMy3DViewDoc::makePasteFitMatrix(boxMax, boxMin, centre, angles, size, fitting);
    for (QxModelFigure* figure : figures) {
        if (figure == nullptr)
            continue;
        // Members skipped here were still counted in the box above.
        const QxGroupNode* node = figure->getGroup();
        // Members of bone joints follow their bones; the joint figures
        // themselves move with the rest.
        if (figure->getType() != kFigureJoint && node != nullptr && node->isBoneJoint())
            continue;
        figure->transform(fit);
    }
}
