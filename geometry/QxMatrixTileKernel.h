#pragma once
// Register-tiled multiply-accumulate shared by the dense product and the LU
// trailing update: C += A * B or C -= A * B on a small tile of C, where B has
// been packed into a contiguous panel of tileCols columns. Every element of C
// takes its terms one at a time in ascending k, exactly as the plain triple
// loop would, so tiling changes the memory order only, never the result.

#include <algorithm>
#include <cstring>
#include <vector>

namespace matrix_tiles {

constexpr int tileRows = 4;
constexpr int tileCols = 4;

enum class Accumulate { add, subtract };

// Copies B(k, j0 .. j0 + width - 1) for k = 0 .. depth - 1 into `panel` as
// depth rows of tileCols doubles, padding past width with zeros. rowOf(k) gives
// the start of B's row k.
template <typename RowOf>
void packPanel(double* panel, RowOf rowOf, int depth, int j0, int width) {
    for (int k = 0; k < depth; ++k) {
        const double* row = rowOf(k) + j0;
        double* out = panel + k * tileCols;
        for (int j = 0; j < width; ++j) {
            out[j] = row[j];
        }
        for (int j = width; j < tileCols; ++j) {
            out[j] = 0.0;
        }
    }
}

// Two doubles handled as one SSE register; arithmetic on it is element-wise,
// with the same rounding as on single doubles.
using DoublePair = double __attribute__((vector_size(16)));

inline DoublePair loadPair(const double* p) {
    DoublePair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void storePair(double* p, DoublePair v) { std::memcpy(p, &v, sizeof v); }

// A full tileRows x tileCols tile, held in registers across the k loop. c[i]
// points at C's row i at the tile's first column, a[i] at A's row i at the
// first k.
template <Accumulate op>
inline void fullTile(double* const* c, const double* const* a, const double* panel, int depth) {
    constexpr int pairs = tileCols / 2;
    DoublePair acc[tileRows][pairs];
    for (int i = 0; i < tileRows; ++i) {
        for (int p = 0; p < pairs; ++p) {
            acc[i][p] = loadPair(c[i] + 2 * p);
        }
    }
    for (int k = 0; k < depth; ++k) {
        DoublePair b[pairs];
        for (int p = 0; p < pairs; ++p) {
            b[p] = loadPair(panel + k * tileCols + 2 * p);
        }
        for (int i = 0; i < tileRows; ++i) {
            const DoublePair aik = {a[i][k], a[i][k]};
            for (int p = 0; p < pairs; ++p) {
                if constexpr (op == Accumulate::add) {
                    acc[i][p] += aik * b[p];
                } else {
                    acc[i][p] -= aik * b[p];
                }
            }
        }
    }
    for (int i = 0; i < tileRows; ++i) {
        for (int p = 0; p < pairs; ++p) {
            storePair(c[i] + 2 * p, acc[i][p]);
        }
    }
}

// A partial tile at the bottom or right border: rows x cols of at most
// tileRows x tileCols.
template <Accumulate op>
void edgeTile(double* const* c, const double* const* a, const double* panel, int depth, int rows,
              int cols) {
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            double sum = c[i][j];
            for (int k = 0; k < depth; ++k) {
                if constexpr (op == Accumulate::add) {
                    sum += a[i][k] * panel[k * tileCols + j];
                } else {
                    sum -= a[i][k] * panel[k * tileCols + j];
                }
            }
            c[i][j] = sum;
        }
    }
}

// One tile of any size up to tileRows x tileCols.
template <Accumulate op>
inline void tile(double* const* c, const double* const* a, const double* panel, int depth,
                 int rows, int cols) {
    if (rows == tileRows && cols == tileCols) {
        fullTile<op>(c, a, panel, depth);
    } else {
        edgeTile<op>(c, a, panel, depth, rows, cols);
    }
}

// Blocks of B packed at a time: depthBlock rows by widthBlock columns, small
// enough to stay in the second-level cache while every row tile of A passes.
constexpr int depthBlock = 128;
constexpr int widthBlock = 64 * tileCols;

// C op= A * B over rows x cols elements of C with inner size depth. cRow(i),
// aRow(i) and bRow(k) give the starts of the rows of C, A and B (rows may lie
// anywhere, so permuted rows need no copy). `panel` is the caller's scratch,
// grown here once.
template <Accumulate op, typename CRow, typename ARow, typename BRow>
void multiplyAccumulate(CRow cRow, ARow aRow, BRow bRow, int rows, int cols, int depth,
                        std::vector<double>& panel) {
    const int widest = std::min(widthBlock, (cols + tileCols - 1) / tileCols * tileCols);
    panel.resize(static_cast<std::size_t>(std::min(depthBlock, depth)) * widest);
    double* c[tileRows] = {};
    const double* a[tileRows] = {};
    for (int k0 = 0; k0 < depth; k0 += depthBlock) {
        const int kc = std::min(depthBlock, depth - k0);
        for (int j0 = 0; j0 < cols; j0 += widthBlock) {
            const int jc = std::min(widthBlock, cols - j0);
            for (int jp = 0; jp < jc; jp += tileCols) {
                packPanel(panel.data() + static_cast<std::size_t>(jp) * kc,
                          [&](int k) { return bRow(k0 + k); }, kc, j0 + jp,
                          std::min(tileCols, jc - jp));
            }
            for (int i0 = 0; i0 < rows; i0 += tileRows) {
                const int mr = std::min(tileRows, rows - i0);
                for (int i = 0; i < mr; ++i) {
                    c[i] = cRow(i0 + i) + j0;
                    a[i] = aRow(i0 + i) + k0;
                }
                for (int jp = 0; jp < jc; jp += tileCols) {
                    double* cj[tileRows] = {};
                    for (int i = 0; i < mr; ++i) {
                        cj[i] = c[i] + jp;
                    }
                    tile<op>(cj, a, panel.data() + static_cast<std::size_t>(jp) * kc, kc, mr,
                             std::min(tileCols, jc - jp));
                }
            }
        }
    }
}

} // namespace matrix_tiles
