/*
 * Storage, arithmetic and linear solving for dense row-major matrices. Elements sit in one of
 * three places: inside the object when there are at most 16, in a heap array it owns, or in a
 * caller's array marked by fixed_. Construction, assignment and destruction all go through
 * allocate, adopt and release, which keep data_ in step with that choice. To solve a system,
 * decomposeLU runs first and its factors and row order are then handed to solveLU. The product is
 * built from row tiles and split across threads when it is large.
 */
#include "geometry/QxMatrix.h"

#include "geometry/QxException.h"
#include "geometry/QxMatrixTileKernel.h"
#include "geometry/QxPivotedElimination.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

[[noreturn]] void throwMatrixError(const char16_t* message) {
    throw QxException<int>(message, 1);
}

// Element count of a rows x cols matrix, refused when negative or too large to
// address (instead of allocating a truncated array).
std::size_t checkedElementCount(int rows, int cols) {
    // Multiplying in 64 bits keeps the product exact: 65536 x 65536 would wrap to 0 in 32 bits and
    // pass the check. The int limit also keeps the i * cols_ + j index of operator() in range.
    const std::int64_t count = static_cast<std::int64_t>(rows) * static_cast<std::int64_t>(cols);
    if (rows < 0 || cols < 0 || count > std::numeric_limits<int>::max()) {
        throwMatrixError(u"QxMatrix:Error! size");
    }
    return static_cast<std::size_t>(count);
}

} // namespace

template <typename T>
QxMatrix<T>::QxMatrix(int rows, int cols, const T* values) {
    allocate(rows, cols);
    const std::size_t n = static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
    if (values) {
        std::copy(values, values + n, data_);
    } else {
        std::fill(data_, data_ + n, T{});
    }
}

// The copy owns its elements even when other wraps a caller's array, because allocate clears
// fixed_.
template <typename T>
QxMatrix<T>::QxMatrix(const QxMatrix& other) {
    allocate(other.rows_, other.cols_);
    std::copy(other.data_, other.data_ + static_cast<std::size_t>(rows_) * cols_, data_);
}

template <typename T>
QxMatrix<T>::QxMatrix(QxMatrix&& other) noexcept {
    adopt(other);
}

// Overwrites data_ without freeing it, so this matrix must not own a heap array on entry; move
// assignment calls release first.
template <typename T>
void QxMatrix<T>::adopt(QxMatrix& other) noexcept {
    rows_ = other.rows_;
    cols_ = other.cols_;
    fixed_ = other.fixed_;
    // Elements held inside other cannot be handed over by pointer, since they go away with other.
    // A 4x4 matrix (16 elements) is copied here, while a 5x4 one (20 elements) only passes its
    // heap pointer on.
    if (other.isLocal()) {
        std::copy(other.local_, other.local_ + static_cast<std::size_t>(rows_) * cols_, local_);
        data_ = local_;
    } else {
        data_ = other.data_;
    }
    other.rows_ = 0;
    other.cols_ = 0;
    other.fixed_ = false;
    other.data_ = nullptr;
}

template <typename T>
QxMatrix<T>::~QxMatrix() {
    release();
}

// The size check is called only for its exception. The returned matrix keeps the pointer and the
// fixed mark through a move, so values must outlive it and must hold rows * cols elements.
template <typename T>
QxMatrix<T> QxMatrix<T>::wrap(int rows, int cols, T* values) {
    checkedElementCount(rows, cols);
    QxMatrix m;
    m.rows_ = rows;
    m.cols_ = cols;
    m.fixed_ = true;
    m.data_ = values;
    return m;
}

template <typename T>
QxMatrix<T>& QxMatrix<T>::operator=(const QxMatrix& other) {
    if (this == &other) {
        return *this;
    }
    if (rows_ != other.rows_ || cols_ != other.cols_) {
        if (fixed_) {
            throwMatrixError(u"QxMatrix:Error! operator =");
        }
        const std::size_t n = static_cast<std::size_t>(other.rows_) * other.cols_;
        // The new array is obtained before the old one is released, so a failed allocation leaves
        // this matrix as it was.
        T* fresh = n <= static_cast<std::size_t>(localElements) ? local_ : new T[n];
        release();
        data_ = fresh;
        rows_ = other.rows_;
        cols_ = other.cols_;
    }
    std::copy(other.data_, other.data_ + static_cast<std::size_t>(rows_) * cols_, data_);
    return *this;
}

// After a real move other is an empty 0x0 matrix; when either side is fixed it keeps its elements.
// The copy can throw on a size mismatch or a failed allocation, which is why this is not noexcept.
template <typename T>
QxMatrix<T>& QxMatrix<T>::operator=(QxMatrix&& other) {
    if (this == &other) {
        return *this;
    }
    if (fixed_ || other.fixed_) {
        // A wrapped array is never adopted or given away: copy the elements.
        return *this = static_cast<const QxMatrix&>(other);
    }
    release();
    adopt(other);
    return *this;
}

template <typename T>
void QxMatrix<T>::allocate(int rows, int cols) {
    const std::size_t n = checkedElementCount(rows, cols);
    data_ = n <= static_cast<std::size_t>(localElements) ? local_ : new T[n];
    rows_ = rows;
    cols_ = cols;
    fixed_ = false;
}

// Leaves rows_ and cols_ as they were, so unless the object is being destroyed the caller must set
// data_ and the sizes again. A moved-from matrix has a null data_, which delete[] accepts.
template <typename T>
void QxMatrix<T>::release() noexcept {
    if (!fixed_ && !isLocal()) {
        delete[] data_;
    }
    data_ = nullptr;
}

template <typename T>
void QxMatrix<T>::copyTo(T* out) const {
    std::copy(data_, data_ + static_cast<std::size_t>(rows_) * cols_, out);
}

template <typename T>
void QxMatrix<T>::copyFrom(const T* in) {
    std::copy(in, in + static_cast<std::size_t>(rows_) * cols_, data_);
}

// The transpose is built in a separate matrix, so result may be this matrix itself.
template <typename T>
void QxMatrix<T>::getTranspose(QxMatrix& result) const {
    QxMatrix t(cols_, rows_);
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < cols_; ++j) {
            t(j, i) = (*this)(i, j);
        }
    }
    result = t;
}

template <typename T>
bool QxMatrix<T>::decomposeLU(QxMatrix& a, std::vector<int>& perm) {
    if (a.rows_ != a.cols_) {
        return false;
    }
    const int n = a.rows_;
    perm.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        perm[i] = i;
    }
    std::vector<double> scale(static_cast<std::size_t>(n));
    // Each row's scale is the reciprocal of its largest absolute element, so that pivots are
    // compared relative to their own row: a row {2, -8} gets 0.125. A row with nothing above the
    // tolerance ends the attempt before a is changed, though perm has already been reset.
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 0; j < n; ++j) {
            s = std::max(s, std::fabs(a(i, j)));
        }
        if (s < geometricTolerance) {
            return false;
        }
        scale[i] = 1.0 / s;
    }
    return eliminateWithScaledPivots(a.data_, n, perm, scale);
}

// With factor rows {0.25, 0.5} and {4, 6}, perm {1, 0} and b {5, 16}, the forward pass gives 16,
// then 5 - 0.25 * 16 = 1. The backward pass gives x[1] = 1 / 0.5 = 2 and x[0] = (16 - 6 * 2) / 4 =
// 1.
template <typename T>
bool QxMatrix<T>::solveLU(std::vector<double>& x, const QxMatrix& lu,
                          const std::vector<double>& b, const std::vector<int>& perm) {
    const int n = lu.rows_;
    if (lu.rows_ != lu.cols_ || perm.size() != static_cast<std::size_t>(n) ||
        b.size() != static_cast<std::size_t>(n)) {
        return false;
    }
    // x must be a different vector from b, which is still read after x is cleared.
    x.assign(static_cast<std::size_t>(n), 0.0);
    // Forward substitution. The lower factor has an implied diagonal of ones, so nothing is
    // divided here.
    for (int i = 0; i < n; ++i) {
        const int r = perm[i];
        double sum = b[r];
        for (int j = 0; j < i; ++j) {
            sum -= lu(r, j) * x[j];
        }
        x[i] = sum;
    }
    // Backward substitution overwrites x from the end, so the entries after i are already final
    // when row i uses them.
    for (int i = n - 1; i >= 0; --i) {
        const int r = perm[i];
        double sum = x[i];
        for (int j = i + 1; j < n; ++j) {
            sum -= lu(r, j) * x[j];
        }
        x[i] = sum / lu(r, i);
    }
    return true;
}

// The member definitions live here rather than in the header, so another element type needs its
// own instantiation line after them.
template class QxMatrix<double>;

namespace {

// Rows rowBegin .. rowEnd - 1 of r = a * b, r zero on entry.
void multiplyRows(const QxMatrix<double>& a, const QxMatrix<double>& b, QxMatrix<double>& r,
                  int rowBegin, int rowEnd) {
    const std::size_t inner = static_cast<std::size_t>(a.cols());
    const std::size_t cols = static_cast<std::size_t>(b.cols());
    // The packing buffer belongs to this call, so pieces running at the same time do not share it.
    std::vector<double> panel;
    matrix_tiles::multiplyAccumulate<matrix_tiles::Accumulate::add>(
        [&](int i) { return r.data() + (rowBegin + i) * cols; },
        [&](int i) { return a.data() + (rowBegin + i) * inner; },
        [&](int k) { return b.data() + k * cols; }, rowEnd - rowBegin, b.cols(), a.cols(), panel);
}

} // namespace

QxMatrix<double> operator*(const QxMatrix<double>& a, const QxMatrix<double>& b) {
    if (a.cols() != b.rows()) {
        throwMatrixError(u"Error! operator *(const QxMatrix&, constQxMatrix&)");
    }
    QxMatrix<double> r(a.rows(), b.cols());
    // Computed in double because the product of three sizes can exceed an int. A 200 x 200 x 200
    // product is exactly 8,000,000 and stays on one thread.
    const double work = static_cast<double>(a.rows()) * a.cols() * b.cols();
    const int rows = a.rows();
    if (work > 8000000.0) {
        // Each piece takes one contiguous run of whole row tiles: a few
        // pieces a thread, each at least 16 rows (a piece packs b's panels
        // once).
        const int tiles = (rows + matrix_tiles::tileRows - 1) / matrix_tiles::tileRows;
        const int pieces = std::clamp(tiles / 4, 1, 4 * QxParallelTeam::size());
        QxParallelFor::shares(pieces, tiles, [&](int, int firstTile, int lastTile) {
            multiplyRows(a, b, r, firstTile * matrix_tiles::tileRows,
                         std::min(rows, lastTile * matrix_tiles::tileRows));
        });
    } else {
        multiplyRows(a, b, r, 0, rows);
    }
    return r;
}

// Unlike the product this does not throw on a size mismatch, so a caller has to look at the size
// of the result to notice one.
QxMatrix<double> operator+(const QxMatrix<double>& a, const QxMatrix<double>& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) {
        return QxMatrix<double>();
    }
    QxMatrix<double> r(a.rows(), a.cols());
    const std::size_t n = static_cast<std::size_t>(a.rows()) * static_cast<std::size_t>(a.cols());
    for (std::size_t i = 0; i < n; ++i) {
        r.data()[i] = a.data()[i] + b.data()[i];
    }
    return r;
}
