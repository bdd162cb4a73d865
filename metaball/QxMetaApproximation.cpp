#include "metaball/QxMetaApproximation.h"

#include <algorithm>

float spinMetaApproximation(float value, int delta) {
    if (!(value >= 1.0f)) // also leaves a value that is not a number alone
        return value;
    return std::clamp(value - static_cast<float>(delta), 1.0f, 10.0f);
}
