/*
 * Converts the attenuation start between a ratio and a whole percentage, dropping the fraction:
 * 0.257 gives 25, which returns as 0.25.
 */
#include "figures/basic/QxLightDetailDialogs.h"

#include <cmath>

unsigned lightStartPercent(double ratio) {
    const double percent = std::trunc(ratio * 100.0);
    // The negated test also sends NaN to 0.
    if (!(percent > 0.0))
        return 0;
    return percent >= 100.0 ? 100u : static_cast<unsigned>(percent);
}

double lightStartRatio(unsigned percent) {
    return static_cast<double>(percent) / 100.0;
}
