/*
 * Reuses the grid between neighbouring pixels by moving their shared edge across.
 */
#include "render/engine/QxSampleGrid.h"

#include <algorithm>

void QxSampleGrid::carryRightEdge() {
    for (int b = 1; b < n - 1; ++b) {
        flags[index(0, b)] = flags[index(n - 1, b)];
        samples[index(0, b)] = samples[index(n - 1, b)];
    }
    // Must follow the copy, since this also zeroes column n - 1.
    for (int b = 0; b < n; ++b) {
        for (int a = 1; a < n; ++a)
            flags[index(a, b)] = 0;
    }
}
