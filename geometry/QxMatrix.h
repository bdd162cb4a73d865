#pragma once
// Dense row-major matrix: the storage of every 4x4 transform and the matrix of
// the small linear systems of curve fitting and plane fitting.

#include <vector>

template <typename T>
class QxMatrix {
public:
    // An empty 0x0 matrix.
    QxMatrix() = default;
    // rows x cols elements, copied row by row from `values` when given, else 0.
    // Throws QxException<int> (code 1) for negative sizes or an element count
    // that does not fit in memory addressing.
    QxMatrix(int rows, int cols, const T* values = nullptr);
    QxMatrix(const QxMatrix& other);
    QxMatrix(QxMatrix&& other) noexcept;
    virtual ~QxMatrix();

    // A matrix over a caller-owned array: it never frees the array and may not
    // change its size (assignment of another size throws).
    static QxMatrix wrap(int rows, int cols, T* values);

    // Adopts other's size unless fixed (then a size change throws
    // "QxMatrix:Error! operator =", code 1, and nothing changes), then copies
    // every element.
    QxMatrix& operator=(const QxMatrix& other);
    QxMatrix& operator=(QxMatrix&& other);

    int rows() const noexcept { return rows_; }
    int cols() const noexcept { return cols_; }
    bool isFixed() const noexcept { return fixed_; }
    T* data() noexcept { return data_; }
    const T* data() const noexcept { return data_; }

    T& operator()(int i, int j) noexcept { return data_[i * cols_ + j]; }
    const T& operator()(int i, int j) const noexcept { return data_[i * cols_ + j]; }

    // Writes / reads all rows*cols elements row by row; sizes unchanged.
    void copyTo(T* out) const;
    void copyFrom(const T* in);

    // result = transpose of this (result takes cols x rows unless fixed).
    void getTranspose(QxMatrix& result) const;

    // LU decomposition in place with scaled partial pivoting; rows are
    // addressed through perm and never moved. False when a is not square or is
    // singular by geometricTolerance. Eliminates in column panels; besides the
    // scale vector it allocates one packing buffer for the panel updates.
    static bool decomposeLU(QxMatrix& a, std::vector<int>& perm);
    // Solves lu * x = b with the factors of decomposeLU. False (x untouched)
    // when lu is not square or perm or b has not lu.rows() entries.
    static bool solveLU(std::vector<double>& x, const QxMatrix& lu,
                        const std::vector<double>& b, const std::vector<int>& perm);

private:
    void allocate(int rows, int cols);
    void release() noexcept;

    // Matrices of up to this many elements (every 4x4 transform) keep them in
    // the object itself and never allocate.
    static constexpr int localElements = 16;
    bool isLocal() const noexcept { return data_ == local_; }
    // Takes over other's size and elements, leaving other empty; the elements
    // are copied when other keeps them in itself.
    void adopt(QxMatrix& other) noexcept;

    int rows_ = 0;
    int cols_ = 0;
    bool fixed_ = false;
    T* data_ = nullptr;
    T local_[localElements];
};

// A * B, summed in ascending k; rows are computed in parallel above 8,000,000
// multiply-adds. Throws "Error! operator *(const QxMatrix&, constQxMatrix&)",
// code 1, when A.cols() != B.rows().
QxMatrix<double> operator*(const QxMatrix<double>& a, const QxMatrix<double>& b);

// Element-wise A + B; an empty 0x0 matrix when the sizes differ.
QxMatrix<double> operator+(const QxMatrix<double>& a, const QxMatrix<double>& b);

extern template class QxMatrix<double>;
