/*
 * Keeps the shape, start value and end value of a new curve consistent while the user switches
 * shapes. Horizontal overwrites the end value with the start value, so a saved copy lets the other
 * two shapes bring it back. open() must come first to fill that copy, and accept() stores the
 * shape for the next form.
 */
#include "animation/QxAnimationCurveShapeForm.h"

QxAddAnimationCurveForm::QxAddAnimationCurveForm() : curveShape(lastCurveShape()) {}

int& QxAddAnimationCurveForm::lastCurveShape() {
    static int shape = 0;
    return shape;
}

void QxAddAnimationCurveForm::open() {
    savedEndValue = endValue;
    applyCurveShape();
}

void QxAddAnimationCurveForm::applyCurveShape() {
    switch (curveShape) {
    case 0:
        shapeLabel = u"水平";
        endValue = startValue;
        endEditable = false;
        break;
    case 1:
        shapeLabel = u"斜め";
        endValue = savedEndValue;
        endEditable = true;
        break;
    case 2:
        shapeLabel = u"滑らか";
        endValue = savedEndValue;
        endEditable = true;
        break;
    default:
        break;
    }
}

bool QxAddAnimationCurveForm::clickShape(int shape, std::optional<float> start,
                                         std::optional<float> end) {
    const int previous = curveShape;
    if (!start || !end) {
        return false;
    }
    curveShape = shape;
    startValue = *start;
    endValue = *end;
    // Leaving horizontal keeps the saved value, as the end only mirrored the start: with 5 saved
    // and start 2, clicking 1 shows 5 again.
    if (previous != 0) {
        savedEndValue = endValue;
    }
    applyCurveShape();
    return true;
}

bool QxAddAnimationCurveForm::accept(std::optional<float> start, std::optional<float> end) {
    if (!start || !end) {
        return false;
    }
    startValue = *start;
    endValue = *end;
    lastCurveShape() = curveShape;
    return true;
}
