#pragma once
// The sheen lobe of the cloth and the table that normalises it.
//
// The lobe around a unit normal N with gloss width m is
//   D(x) = exp(-(x^2 / (1 - x^2)) / m^2), x = H.N, and 0 for x <= 0 or x > 0.9999.
// Row r (0..20) of the table belongs to m = 0.1 + 0.045 r, column c (0..100)
// to the cosine c/100 between a direction k and the normal; the entry is the
// hemisphere integral around k of D(w) (w.k). The table is computed once, when
// the library is loaded, and only read afterwards.

#include <array>

namespace cloth {

inline constexpr int clothTableRows = 21;
inline constexpr int clothTableColumns = 101;

double clothSheenLobe(double cosine, double glossWidth);

// The integral for one gloss width and one cosine, by the fixed midpoint
// rule (50 polar and 100 azimuthal steps).
double clothSheenIntegral(double glossWidth, double cosine);

// The two rows that a gloss width interpolates between, and the weight of the
// second one.
struct QxClothRowPair {
    int row = 0;
    float weight = 0.0f;
};

QxClothRowPair clothRowPair(float glossWidth);

class QxClothSheenTable {
public:
    // The table computed at load time.
    static const QxClothSheenTable& instance();

    static QxClothSheenTable compute();

    float entry(int row, int column) const { return values_[row * clothTableColumns + column]; }

    // T* of a cosine, limited to 0 .. 0.99999 (NaN reads 0), bilinear in the
    // row pair and the column.
    float lookup(const QxClothRowPair& rows, float cosine) const;

    // T*(1): column 100 of the row pair.
    float lookupAtOne(const QxClothRowPair& rows) const;

private:
    std::array<float, clothTableRows * clothTableColumns> values_{};
};

} // namespace cloth
