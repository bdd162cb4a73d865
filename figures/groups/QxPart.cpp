/*
 * Owns a part's figures and caches the box around them. Replacing the list recomputes the box,
 * while code that edits the list directly has to call updateBoundingBox itself.
 */
#include "figures/groups/QxPart.h"

#include "figures/core/QxModelFigure.h"
#include "figures/core/QxObjectLifetime.h"

#include <algorithm>

QxPart::~QxPart() {
    notifyObjectDeleted(this);
    for (QxModelFigure* f : figures)
        delete f;
}

void QxPart::setFigures(const std::vector<QxModelFigure*>& list, bool deleteOld) {
    if (deleteOld) {
        // Figures present in both lists survive, since the new list still refers to them.
        for (QxModelFigure* f : figures)
            if (std::find(list.begin(), list.end(), f) == list.end())
                delete f;
    }
    figures = list;
    updateBoundingBox();
}

void QxPart::updateBoundingBox() {
    if (figures.empty()) {
        std::fill(std::begin(box), std::end(box), 0.0);
        return;
    }
    // Start inverted so that the first figure's box replaces both ends.
    for (int k = 0; k < 3; ++k) {
        box[k] = -1e16;
        box[k + 3] = 1e16;
    }
    for (const QxModelFigure* f : figures) {
        double b[6];
        f->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int k = 0; k < 3; ++k) {
            box[k] = std::max(box[k], b[k]);
            box[k + 3] = std::min(box[k + 3], b[k + 3]);
        }
    }
}
