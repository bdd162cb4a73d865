/*
 * Gives coordinate labels their axis colours, choosing them by the number in their object name.
 */
#include "app/dialogs/QxAxisLabelColours.h"

#include "app/controls/QxControlsHooks.h"

#include <QLabel>
#include <QPalette>

namespace {
constexpr int firstAxisLabelId = 1670;
constexpr int lastAxisLabelId = 1681;
} // namespace

void colorAxisLabel(QLabel* label, int axis) {
    // Works on a copy of the label's palette, so its other colours are kept.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, controlsAxisColor(axis));
    label->setPalette(palette);
}

void colorAxisLabels(QWidget* dialog) {
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        bool isNumber = false;
        const int id = label->objectName().toInt(&isNumber);
        if (isNumber && id >= firstAxisLabelId && id <= lastAxisLabelId) {
            // Ids run in X, Y, Z triples from 1670: for 1675 the offset 5 leaves remainder 2, the
            // Z axis.
            colorAxisLabel(label, (id - firstAxisLabelId) % 3);
        }
    }
}
