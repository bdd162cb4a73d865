#pragma once
// The part figure dialog's OK keeps expansion factors away from zero: a
// factor strictly between 0 and ±0.0001 becomes ±0.0001; exactly 0 stays.

inline double limitPartExpansion(double factor) {
    if (factor > 0.0 && factor < 0.0001)
        return 0.0001;
    if (factor < 0.0 && factor > -0.0001)
        return -0.0001;
    return factor;
}
