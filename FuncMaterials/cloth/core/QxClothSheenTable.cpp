/*
 * Evaluates the sheen lobe, integrates it over the hemisphere for a grid of gloss widths and
 * cosines, and interpolates in that grid. A caller turns its gloss width into a row pair with
 * clothRowPair and passes the pair to lookup or lookupAtOne. The table is a namespace-scope
 * constant filled during static initialisation, so initialisers in other source files must not
 * rely on instance().
 */
#include "FuncMaterials/cloth/core/QxClothSheenTable.h"

#include <cmath>

namespace cloth {

namespace {

constexpr double clothTablePi = 3.14159265358979;
constexpr float clothRowStep = 0.045f;
constexpr float clothRowStepInverse = static_cast<float>(1.0 / 0.045);
constexpr float clothColumnStep = 0.01f;
constexpr float clothMaximumCosine = 0.99999f;

// Computed while the library loads: the brdf only reads it.
const QxClothSheenTable clothTableAtLoad = QxClothSheenTable::compute();

} // namespace

double clothSheenLobe(double cosine, double glossWidth) {
    // At 0.9999 the exponent is already about -5000 for a width of 1, so the cut loses nothing and
    // keeps 1 - c2 away from 0. NaN gives 0 too.
    if (!(cosine > 0.0) || cosine > 0.9999) {
        return 0.0;
    }
    const double c2 = cosine * cosine;
    return std::exp(-(c2 / (1.0 - c2)) / (glossWidth * glossWidth));
}

double clothSheenIntegral(double glossWidth, double cosine) {
    // N = z; k = (s, 0, c); t2 = (-c, 0, s) and t1 = y complete the frame.
    // Only w.N is needed: c cos(theta) + s sin(theta) cos(phi).
    const double sine = std::sqrt(std::max(0.0, 1.0 - cosine * cosine));
    // 50 steps of pi/100 cover the polar angle from 0 to pi/2, and 100 steps of 2 pi/100 the full
    // circle.
    const double dTheta = clothTablePi / 100.0;
    const double dPhi = 2.0 * clothTablePi / 100.0;
    std::array<double, 100> cosPhi{};
    for (int j = 0; j < 100; ++j) {
        cosPhi[j] = std::cos((j + 0.5) * dPhi);
    }
    double sum = 0.0;
    for (int i = 0; i < 50; ++i) {
        const double theta = (i + 0.5) * dTheta;
        // The solid angle of one sample: the sine is averaged over the two edges of the ring, not
        // taken at its middle.
        const double weight =
            0.5 * (std::sin(i * dTheta) + std::sin((i + 1) * dTheta)) * dTheta * dPhi;
        const double cosTheta = std::cos(theta);
        const double sinTheta = std::sin(theta);
        double ring = 0.0;
        for (int j = 0; j < 100; ++j) {
            const double x = cosine * cosTheta + sine * sinTheta * cosPhi[j];
            ring += clothSheenLobe(x, glossWidth);
        }
        sum += ring * cosTheta * weight;
    }
    return sum;
}

// A width of 0.3 lies 0.2 above the first row; 0.2 / 0.045 = 4.44 gives row 4 with weight 0.44.
// Widths under 0.1 and NaN give row 0 with weight 0.
QxClothRowPair clothRowPair(float glossWidth) {
    float a = glossWidth - 0.1f;
    if (!(a > 0.0f)) {
        a = 0.0f;
    }
    // 0.8999 / 0.045 is just under 20, so the row stays at 19 or less and row + 1 still exists.
    if (a > 0.8999f) {
        a = 0.8999f;
    }
    QxClothRowPair rows;
    rows.row = static_cast<int>(std::floor(a / clothRowStep));
    if (rows.row > clothTableRows - 2) {
        rows.row = clothTableRows - 2;
    }
    rows.weight = (a - static_cast<float>(rows.row) * clothRowStep) * clothRowStepInverse;
    return rows;
}

const QxClothSheenTable& QxClothSheenTable::instance() {
    return clothTableAtLoad;
}

QxClothSheenTable QxClothSheenTable::compute() {
    QxClothSheenTable table;
    for (int r = 0; r < clothTableRows; ++r) {
        // These steps must match the ones clothRowPair and lookup divide by, or lookups would
        // blend the wrong entries.
        const double m = 0.1 + 0.045 * r;
        for (int c = 0; c < clothTableColumns; ++c) {
            table.values_[r * clothTableColumns + c] =
                static_cast<float>(clothSheenIntegral(m, c / 100.0));
        }
    }
    return table;
}

float QxClothSheenTable::lookup(const QxClothRowPair& rows, float cosine) const {
    float u = cosine;
    if (!(u > 0.0f)) {
        u = 0.0f;
    }
    if (u > clothMaximumCosine) {
        u = clothMaximumCosine;
    }
    int v = static_cast<int>(std::floor(u / clothColumnStep));
    if (v > clothTableColumns - 2) {
        v = clothTableColumns - 2;
    }
    // A cosine of 0.255 falls in column 25 with t = 0.5, halfway to column 26.
    const float t = (u - static_cast<float>(v) * clothColumnStep) * 100.0f;
    const int g = rows.row;
    const float a = entry(g, v) + (entry(g, v + 1) - entry(g, v)) * t;
    const float b = entry(g + 1, v) + (entry(g + 1, v + 1) - entry(g + 1, v)) * t;
    return a + (b - a) * rows.weight;
}

float QxClothSheenTable::lookupAtOne(const QxClothRowPair& rows) const {
    const int g = rows.row;
    // Read directly, because lookup stops just short of the last column.
    const int last = clothTableColumns - 1;
    return entry(g, last) + (entry(g + 1, last) - entry(g, last)) * rows.weight;
}

} // namespace cloth
