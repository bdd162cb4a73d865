/*
 * Stores each matrix twice, by rows and by columns, so that products with either need no search.
 * Entries go in row by row, and finish then derives the column form from the finished row form.
 * Until finish has run, the column form does not match the entries, so the column products must
 * wait for it.
 */
#include "geometry/QxCompressedMatrix.h"

#include "geometry/QxSparseMatrix.h"

#include <cmath>

QxCompressedMatrix::QxCompressedMatrix(const QxSparseMatrix& matrix) {
    std::size_t count = 0;
    for (int i = 0; i < matrix.rows(); ++i)
        count += matrix.row(i).size();
    reset(matrix.rows(), matrix.columns(), count);
    // The rows hold distinct columns and no tiny values already.
    for (int i = 0; i < matrix.rows(); ++i) {
        matrix.row(i).forEachEntry([&](int c, double v) {
            column_.push_back(c);
            value_.push_back(v);
        });
        // Row ends are pushed here directly; openRow_ stays false, so finish adds no extra one.
        start_.push_back(value_.size());
    }
    finish();
}

void QxCompressedMatrix::reset(int rows, int columns, std::size_t expectedEntries) {
    rows_ = rows < 0 ? 0 : rows;
    columns_ = columns < 0 ? 0 : columns;
    // Row i occupies start_[i] up to start_[i + 1], so rows_ + 1 offsets are needed, the first
    // being 0.
    start_.assign(1, 0);
    start_.reserve(static_cast<std::size_t>(rows_) + 1);
    column_.clear();
    value_.clear();
    openRow_ = false;
    column_.reserve(expectedEntries);
    value_.reserve(expectedEntries);
}

void QxCompressedMatrix::startRow() {
    if (openRow_)
        start_.push_back(value_.size()); // closes the previous row
    openRow_ = true;
}

void QxCompressedMatrix::add(int column, double value) {
    if (column < 0 || column >= columns_ || std::fabs(value) < 1e-14)
        return;
    // The open row's end is not stored yet, so start_.back() is its first entry and earlier rows
    // are not searched.
    for (std::size_t k = start_.back(); k < value_.size(); ++k)
        if (column_[k] == column) {
            value_[k] = value;
            return;
        }
    column_.push_back(column);
    value_.push_back(value);
}

void QxCompressedMatrix::finish() {
    if (openRow_)
        start_.push_back(value_.size());
    openRow_ = false;
    // Rows never started are empty.
    while (start_.size() < static_cast<std::size_t>(rows_) + 1)
        start_.push_back(value_.size());
    const std::size_t count = value_.size();
    // Counts go one place to the right so that the running sum turns them into starts: entries in
    // columns 0, 2, 2 of 3 give 0, 1, 0, 2 and then 0, 1, 1, 3.
    transposeStart_.assign(static_cast<std::size_t>(columns_) + 1, 0);
    for (std::size_t k = 0; k < count; ++k)
        ++transposeStart_[static_cast<std::size_t>(column_[k]) + 1];
    for (std::size_t c = 1; c < transposeStart_.size(); ++c)
        transposeStart_[c] += transposeStart_[c - 1];
    transposeRow_.resize(count);
    transposeValue_.resize(count);
    // A copy serves as the write positions, since each placed entry advances one and
    // transposeStart_ must keep the starts.
    std::vector<std::size_t> next(transposeStart_.begin(), transposeStart_.end() - 1);
    // Rows in increasing order, so each column lists its rows in order.
    for (std::size_t i = 0; i + 1 < start_.size(); ++i)
        for (std::size_t k = start_[i]; k < start_[i + 1]; ++k) {
            const std::size_t slot = next[static_cast<std::size_t>(column_[k])]++;
            transposeRow_[slot] = static_cast<int>(i);
            transposeValue_[slot] = value_[k];
        }
}
