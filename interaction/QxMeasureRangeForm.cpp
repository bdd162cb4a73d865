#include "interaction/QxMeasureRangeForm.h"

#include "interaction/QxMeasurementText.h"

#include <cmath>

void QxMeasureRangeForm::setBox(const double box[6]) {
    for (int i = 0; i < 3; ++i) {
        double high = box[i];
        double low = box[i + 3];
        if (std::fabs(high - low) * 0.5 < 1e-6) {
            high = low = (high + low) * 0.5;
        }
        maximum[i] = high;
        minimum[i] = low;
        width[i] = high - low;
    }
}

std::u16string QxMeasureRangeForm::clipboardText() const {
    return joinNumbers({minimum[0], minimum[1], minimum[2], maximum[0], maximum[1], maximum[2]},
                       10) +
           u"\n";
}
