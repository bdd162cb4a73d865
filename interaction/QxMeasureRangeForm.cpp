/*
 * Gathers the bounding boxes of visible selected figures into one box and hands it to the form,
 * which derives minimum, maximum and width per axis. Boxes travel as six numbers, the maxima in 0
 * to 2 and the minima in 3 to 5.
 */
#include "interaction/QxMeasureRangeForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxGeometryConstants.h"
#include "interaction/QxMeasurementText.h"

#include <algorithm>

#include <cmath>

void QxMeasureRangeForm::setBox(const double box[6]) {
    for (int i = 0; i < 3; ++i) {
        double high = box[i];
        double low = box[i + 3];
        // A nearly flat axis collapses to its midpoint: 2.0000002 and 2 both become 2.0000001,
        // with width exactly 0.
        if (std::fabs(high - low) * 0.5 < 1e-6) {
            high = low = (high + low) * 0.5;
        }
        maximum[i] = high;
        minimum[i] = low;
        width[i] = high - low;
    }
}

std::u16string QxMeasureRangeForm::clipboardText() const {
    // Minima come first here, the reverse of the box order in setBox.
    return joinNumbers({minimum[0], minimum[1], minimum[2], maximum[0], maximum[1], maximum[2]},
                       10) +
           u"\n";
}

bool measureSelectedFigureRange(CMy3DViewDoc& document, QxMeasureRangeForm& form) {
    // Starts inside out, with maxima at the negative end and minima at the positive one, so the
    // first figure's bounds replace both.
    double box[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                     emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
    bool any = false;
    const Qx3DTMatrix& toUser = document.getWorldToUcsMatrix();
    for (const QxModelFigure* figure : document.getFigureList()) {
        double high[3];
        double low[3];
        if (!figure || !figure->isVisible() ||
            !figure->getSelectedTransformedBoundingBox(high, low, toUser)) {
            continue;
        }
        any = true;
        for (int i = 0; i < 3; ++i) {
            box[i] = std::max(box[i], high[i]);
            box[i + 3] = std::min(box[i + 3], low[i]);
        }
    }
    // Without a contributing figure the box is still inside out and must not reach the form.
    if (any) {
        form.setBox(box);
    }
    return any;
}
