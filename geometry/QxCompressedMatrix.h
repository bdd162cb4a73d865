#pragma once
// A sparse matrix frozen in compressed-row form with its transpose, for
// solvers that multiply by it many times: the entries sit in flat arrays, so
// a product walks memory once and allocates nothing.

#include <cstddef>
#include <vector>

class QxSparseMatrix;

class QxCompressedMatrix {
public:
    QxCompressedMatrix() = default;
    // The entries of `matrix` in its rows' own order.
    explicit QxCompressedMatrix(const QxSparseMatrix& matrix);

    // Builds the matrix row by row: startRow for rows 0, 1, ... in turn, then
    // add for the row's entries. Values below 1e-14 in magnitude are dropped
    // and a column met twice in a row keeps the later value, as in
    // QxSparseMatrix::setValue. finish() builds the transpose.
    void reset(int rows, int columns, std::size_t expectedEntries);
    void startRow();
    void add(int column, double value);
    void finish();

    int rows() const noexcept { return rows_; }
    int columns() const noexcept { return columns_; }
    std::size_t entryCount() const noexcept { return value_.size(); }

    // Row i of the matrix times x.
    double rowTimes(std::size_t i, const double* x) const noexcept {
        double sum = 0.0;
        for (std::size_t k = start_[i]; k < start_[i + 1]; ++k)
            sum += value_[k] * x[column_[k]];
        return sum;
    }
    // Column j of the matrix (row j of the transpose) times y.
    double columnTimes(std::size_t j, const double* y) const noexcept {
        double sum = 0.0;
        for (std::size_t k = transposeStart_[j]; k < transposeStart_[j + 1]; ++k)
            sum += transposeValue_[k] * y[transposeRow_[k]];
        return sum;
    }
    // The squared length of column j.
    double columnNorm2(std::size_t j) const noexcept {
        double sum = 0.0;
        for (std::size_t k = transposeStart_[j]; k < transposeStart_[j + 1]; ++k)
            sum += transposeValue_[k] * transposeValue_[k];
        return sum;
    }

private:
    int rows_ = 0;
    int columns_ = 0;
    bool openRow_ = false;
    std::vector<std::size_t> start_{0};
    std::vector<int> column_;
    std::vector<double> value_;
    std::vector<std::size_t> transposeStart_{0};
    std::vector<int> transposeRow_;
    std::vector<double> transposeValue_;
};
