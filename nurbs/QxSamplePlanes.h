#pragma once
// Surface samples as six planes of doubles: sample i's position is
// (x[i], y[i], z[i]) and its normal (nx[i], ny[i], nz[i]). Runs of samples
// in a plane are contiguous, so they convert and store four at a time.

struct QxSamplePlanes {
    double* x = nullptr;
    double* y = nullptr;
    double* z = nullptr;
    double* nx = nullptr;
    double* ny = nullptr;
    double* nz = nullptr;
};
