#include "geometry/QxPivotedElimination.h"

#include "geometry/QxMatrixTileKernel.h"
#include "geometry/QxGeometryConstants.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Column ranges up to this width are eliminated one column at a time.
constexpr int leafWidth = 8;
// Wider ranges split off a left part of at most this many columns.
constexpr int panelWidth = 32;

class Elimination {
public:
    Elimination(double* a, int n, std::vector<int>& perm, const std::vector<double>& scale)
        : a_(a), n_(n), perm_(perm), scale_(scale) {
        if (n > leafWidth) {
            // The widest update: panelWidth pivots over the columns right of
            // the first panel, in blocks of at most widthBlock.
            const int width = std::min(matrix_tiles::widthBlock,
                                       (n + matrix_tiles::tileCols - 1) / matrix_tiles::tileCols *
                                           matrix_tiles::tileCols);
            panel_.reserve(static_cast<std::size_t>(panelWidth) * width);
        }
    }

    // Eliminates columns k0 .. k1 - 1 below their diagonal. On entry those
    // columns hold every update of the pivots before k0; columns from k1 on
    // are left alone.
    bool columns(int k0, int k1) {
        const int width = k1 - k0;
        if (width <= leafWidth) {
            return leaf(k0, k1);
        }
        const int mid = k0 + (width > 2 * panelWidth ? panelWidth : width / 2);
        if (!columns(k0, mid)) {
            return false;
        }
        upperRows(k0, mid, k1);
        matrix_tiles::multiplyAccumulate<matrix_tiles::Accumulate::subtract>(
            [&](int i) { return row(mid + i) + mid; },
            [&](int i) { return static_cast<const double*>(row(mid + i) + k0); },
            [&](int k) { return static_cast<const double*>(row(k0 + k) + mid); }, n_ - mid,
            k1 - mid, mid - k0, panel_);
        return columns(mid, k1);
    }

private:
    double* row(int position) const {
        return a_ + static_cast<std::size_t>(perm_[position]) * static_cast<std::size_t>(n_);
    }

    // Plain elimination of columns k0 .. k1 - 1, updating only those columns.
    bool leaf(int k0, int k1) {
        for (int k = k0; k < k1; ++k) {
            int best = k;
            double bestValue = -1.0;
            for (int p = k; p < n_; ++p) {
                const int r = perm_[p];
                const double value =
                    std::fabs(a_[static_cast<std::size_t>(r) * n_ + k]) * scale_[r];
                if (value > bestValue) {
                    bestValue = value;
                    best = p;
                }
            }
            if (best != k) {
                std::swap(perm_[k], perm_[best]);
            }
            const double* pivotRow = row(k);
            const double h = pivotRow[k];
            if (std::fabs(h) < geometricTolerance) {
                return false;
            }
            const double inverse = 1.0 / h;
            for (int q = k + 1; q < n_; ++q) {
                double* target = row(q);
                const double m = target[k] * inverse;
                target[k] = m;
                for (int j = k + 1; j < k1; ++j) {
                    target[j] -= m * pivotRow[j];
                }
            }
        }
        return true;
    }

    // The pivot rows k0 .. mid - 1 at columns mid .. k1 - 1 take the updates
    // of the pivots k0 .. mid - 1 above them (rows of U).
    void upperRows(int k0, int mid, int k1) {
        for (int p = k0 + 1; p < mid; ++p) {
            double* target = row(p);
            for (int k = k0; k < p; ++k) {
                const double m = target[k];
                const double* pivotRow = row(k);
#pragma GCC ivdep
                for (int j = mid; j < k1; ++j) {
                    target[j] -= m * pivotRow[j];
                }
            }
        }
    }

    double* a_;
    int n_;
    std::vector<int>& perm_;
    const std::vector<double>& scale_;
    std::vector<double> panel_; // packing scratch of the tiled updates
};

} // namespace

bool eliminateWithScaledPivots(double* a, int n, std::vector<int>& perm,
                               const std::vector<double>& scale) {
    return Elimination(a, n, perm, scale).columns(0, n);
}
