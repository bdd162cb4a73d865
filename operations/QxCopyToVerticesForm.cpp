/*
 * Carries the window's values to the copy callback and, through one static Kept, on to the next
 * window.
 */
#include "operations/QxCopyToVerticesForm.h"

#include <algorithm>

QxCopyToVerticesForm::Kept& QxCopyToVerticesForm::kept() {
    static Kept values;
    return values;
}

// windowClosing stores base unchecked, so it is clamped to the enum's range here.
QxCopyToVerticesForm::QxCopyToVerticesForm()
    : direction(kept().direction), base(std::clamp(kept().base, 0, 2)) {}

void QxCopyToVerticesForm::pressFromCursor() {
    if (cursorZAxis)
        direction = QxFormCoordinates::toFloats(cursorZAxis());
}

bool QxCopyToVerticesForm::pressOk(std::u16string& message) {
    // The placement would read a zero vector as pointing down and turn the copies over.
    if (QxFormCoordinates::toPoint(direction).length() < 5e-05)
        direction = {0, 0, 1};
    if (!copy || !copy(QxFormCoordinates::toPoint(direction),
                       static_cast<QxVertexCopyBase>(std::clamp(base, 0, 2)))) {
        message = u"複製先の図形を選択して下さい。";
        return false;
    }
    if (endOperation)
        endOperation();
    return true;
}

void QxCopyToVerticesForm::pressCancel() {
    if (endOperation)
        endOperation();
}

void QxCopyToVerticesForm::windowClosing() {
    kept().direction = direction;
    kept().base = base;
}
