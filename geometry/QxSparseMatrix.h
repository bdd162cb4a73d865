#pragma once
// A large, mostly empty matrix of doubles stored row by row, and a
// conjugate-gradient least-squares solver on it.

#include <map>
#include <utility>
#include <variant>
#include <vector>

// One row: a short list in insertion order, searched linearly, until it holds
// mapThreshold entries; then an ordered map for logarithmic lookups.
class QxSparseRow {
public:
    using Entry = std::pair<int, double>;
    static constexpr std::size_t mapThreshold = 300;

    QxSparseRow() = default;
    QxSparseRow(const QxSparseRow&) = default;
    QxSparseRow(QxSparseRow&&) noexcept = default;
    QxSparseRow& operator=(const QxSparseRow&) = default;
    QxSparseRow& operator=(QxSparseRow&&) noexcept = default;
    virtual ~QxSparseRow() = default;

    bool find(int column, double& value) const;
    // False when the column has no entry.
    bool update(int column, double value);
    // List store: false when the column is present already. Map store: true
    // when the entry count grew.
    bool insert(int column, double value);
    // Insertion order for the list store, increasing column for the map store.
    std::vector<Entry> entries() const;

    std::size_t size() const noexcept;
    bool usesMap() const noexcept { return std::holds_alternative<Map>(store_); }

    // Sum of value * x[column] over the entries, in entry order.
    double dot(const double* x) const noexcept;

    // Calls visit(column, value) for every entry, in the order of entries().
    template <typename Visit> void forEachEntry(Visit&& visit) const {
        std::visit(
            [&](const auto& store) {
                for (const auto& [column, value] : store) {
                    visit(column, value);
                }
            },
            store_);
    }

private:
    friend class QxSparseMatrix;
    // Appends an entry whose column is known to be absent (no search).
    void append(int column, double value);
    // Room for count entries in the list store.
    void reserve(std::size_t count);

    using List = std::vector<Entry>;
    using Map = std::map<int, double>;
    void switchToMapWhenFull();

    std::variant<List, Map> store_;
};

class QxSparseMatrix {
public:
    QxSparseMatrix() = default;
    // Negative sizes count as 0.
    QxSparseMatrix(int rows, int columns);
    QxSparseMatrix(const QxSparseMatrix&) = default;
    QxSparseMatrix(QxSparseMatrix&&) noexcept = default;
    QxSparseMatrix& operator=(const QxSparseMatrix&) = default;
    QxSparseMatrix& operator=(QxSparseMatrix&&) noexcept = default;
    virtual ~QxSparseMatrix() = default;

    QxSparseMatrix& assign(const QxSparseMatrix& other);

    // False when the row or column is out of range or |value| < 1e-14 (an
    // existing entry then keeps its value); otherwise sets the entry.
    bool setValue(int row, int column, double value);
    // target becomes the columns x rows transpose of this matrix.
    void transposeInto(QxSparseMatrix& target) const;

    // result[i] = row i times x; result holds rows() and x columns() doubles.
    void multiplyVector(double* result, const double* x) const;

    int rows() const noexcept { return rows_; }
    int columns() const noexcept { return columns_; }
    const QxSparseRow& row(int i) const { return rowList_[static_cast<std::size_t>(i)]; }

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<QxSparseRow> rowList_;
};

// Least-squares solution of A x ~ b for a square A by conjugate gradients on
// the normal equations (Polak-Ribiere updates, at most two passes of 10 n
// iterations). x holds the initial guess on entry and the solution on return;
// b holds n = A.rows() doubles. False only when A is not square or is empty
// (x unchanged); otherwise true, converged or not.
bool solveSparse(double* x, const QxSparseMatrix& A, const double* b, double tolerance);
