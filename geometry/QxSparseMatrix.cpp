#include "geometry/QxSparseMatrix.h"

#include <algorithm>
#include <cmath>

// ---- QxSparseRow ------------------------------------------------------------

bool QxSparseRow::find(int column, double& value) const {
    if (const auto* list = std::get_if<List>(&store_)) {
        for (const Entry& e : *list) {
            if (e.first == column) {
                value = e.second;
                return true;
            }
        }
        return false;
    }
    const Map& map = std::get<Map>(store_);
    const auto it = map.find(column);
    if (it == map.end()) {
        return false;
    }
    value = it->second;
    return true;
}

bool QxSparseRow::update(int column, double value) {
    if (auto* list = std::get_if<List>(&store_)) {
        for (Entry& e : *list) {
            if (e.first == column) {
                e.second = value;
                return true;
            }
        }
        return false;
    }
    Map& map = std::get<Map>(store_);
    const auto it = map.find(column);
    if (it == map.end()) {
        return false;
    }
    it->second = value;
    return true;
}

bool QxSparseRow::insert(int column, double value) {
    if (auto* list = std::get_if<List>(&store_)) {
        for (const Entry& e : *list) {
            if (e.first == column) {
                return false;
            }
        }
        list->emplace_back(column, value);
        switchToMapWhenFull();
        return true;
    }
    return std::get<Map>(store_).emplace(column, value).second;
}

void QxSparseRow::append(int column, double value) {
    if (auto* list = std::get_if<List>(&store_)) {
        list->emplace_back(column, value);
        switchToMapWhenFull();
    } else {
        std::get<Map>(store_).emplace_hint(std::get<Map>(store_).end(), column, value);
    }
}

void QxSparseRow::reserve(std::size_t count) {
    if (auto* list = std::get_if<List>(&store_)) {
        list->reserve(std::min(count, mapThreshold));
    }
}

void QxSparseRow::switchToMapWhenFull() {
    const List& list = std::get<List>(store_);
    if (list.size() < mapThreshold) {
        return;
    }
    Map map(list.begin(), list.end());
    store_ = std::move(map);
}

std::vector<QxSparseRow::Entry> QxSparseRow::entries() const {
    if (const auto* list = std::get_if<List>(&store_)) {
        return *list;
    }
    const Map& map = std::get<Map>(store_);
    return {map.begin(), map.end()};
}

std::size_t QxSparseRow::size() const noexcept {
    return std::visit([](const auto& store) { return store.size(); }, store_);
}

double QxSparseRow::dot(const double* x) const noexcept {
    double sum = 0.0;
    forEachEntry([&](int column, double value) { sum += value * x[column]; });
    return sum;
}

// ---- QxSparseMatrix ---------------------------------------------------------

QxSparseMatrix::QxSparseMatrix(int rows, int columns)
    : rows_(std::max(rows, 0)), columns_(std::max(columns, 0)),
      rowList_(static_cast<std::size_t>(rows_)) {}

QxSparseMatrix& QxSparseMatrix::assign(const QxSparseMatrix& other) {
    if (&other != this) {
        *this = other;
    }
    return *this;
}

bool QxSparseMatrix::setValue(int row, int column, double value) {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_ || std::fabs(value) < 1e-14) {
        return false;
    }
    QxSparseRow& r = rowList_[static_cast<std::size_t>(row)];
    if (!r.update(column, value)) {
        r.insert(column, value);
    }
    return true;
}

void QxSparseMatrix::transposeInto(QxSparseMatrix& target) const {
    if (&target == this) {
        QxSparseMatrix copy(*this);
        copy.transposeInto(target);
        return;
    }
    target = QxSparseMatrix(columns_, rows_);
    // Each target row is sized once instead of growing entry by entry.
    std::vector<std::size_t> counts(static_cast<std::size_t>(columns_), 0);
    for (const QxSparseRow& row : rowList_) {
        row.forEachEntry([&](int column, double) { ++counts[static_cast<std::size_t>(column)]; });
    }
    for (std::size_t c = 0; c < counts.size(); ++c) {
        target.rowList_[c].reserve(counts[c]);
    }
    // Rows are visited in increasing order, so every target row receives
    // distinct columns and needs no search.
    for (int r = 0; r < rows_; ++r) {
        rowList_[static_cast<std::size_t>(r)].forEachEntry([&](int column, double value) {
            target.rowList_[static_cast<std::size_t>(column)].append(r, value);
        });
    }
}

void QxSparseMatrix::multiplyVector(double* result, const double* x) const {
    for (int i = 0; i < rows_; ++i) {
        result[i] = rowList_[static_cast<std::size_t>(i)].dot(x);
    }
}

// ---- solveSparse ------------------------------------------------------------

namespace {

double dotProduct(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

// Compressed rows of a matrix for the solver's products: the same entries in
// the same order as the rows' own, so every sum is the one that
// multiplyVector forms, but read from three flat arrays.
struct CompressedRows {
    std::vector<std::size_t> start; // rows + 1 offsets
    std::vector<int> column;
    std::vector<double> value;

    void multiply(double* result, const double* x) const {
        const std::size_t rows = start.size() - 1;
        for (std::size_t i = 0; i < rows; ++i) {
            double sum = 0.0;
            for (std::size_t k = start[i]; k < start[i + 1]; ++k) {
                sum += value[k] * x[column[k]];
            }
            result[i] = sum;
        }
    }
};

// A and its transpose. The transpose's rows list their entries by increasing
// row of A, the order that transposeInto gives them.
void compress(const QxSparseMatrix& A, CompressedRows& a, CompressedRows& at) {
    const std::size_t n = static_cast<std::size_t>(A.rows());
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        count += A.row(static_cast<int>(i)).size();
    }
    a.start.assign(n + 1, 0);
    a.column.reserve(count);
    a.value.reserve(count);
    at.start.assign(static_cast<std::size_t>(A.columns()) + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        A.row(static_cast<int>(i)).forEachEntry([&](int c, double v) {
            a.column.push_back(c);
            a.value.push_back(v);
            ++at.start[static_cast<std::size_t>(c) + 1];
        });
        a.start[i + 1] = a.column.size();
    }
    for (std::size_t c = 1; c < at.start.size(); ++c) {
        at.start[c] += at.start[c - 1];
    }
    at.column.resize(count);
    at.value.resize(count);
    std::vector<std::size_t> next(at.start.begin(), at.start.end() - 1);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = a.start[i]; k < a.start[i + 1]; ++k) {
            const std::size_t slot = next[static_cast<std::size_t>(a.column[k])]++;
            at.column[slot] = static_cast<int>(i);
            at.value[slot] = a.value[k];
        }
    }
}

// r = A x - b
void residual(std::vector<double>& r, const CompressedRows& A, const double* x, const double* b) {
    A.multiply(r.data(), x);
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] -= b[i];
    }
}

} // namespace

bool solveSparse(double* x, const QxSparseMatrix& A, const double* b, double tolerance) {
    const int n = A.rows();
    if (n != A.columns() || n == 0) {
        return false;
    }
    CompressedRows a;
    CompressedRows At;
    compress(A, a, At);

    const std::size_t size = static_cast<std::size_t>(n);
    const double bound = n * tolerance * tolerance;
    const long long maxCount = 10LL * n;
    std::vector<double> r(size), g(size), d(size), q(size), s(size), kept(size);

    double beta2 = 0.0;
    for (int i = 0; i < n; ++i) {
        beta2 += b[i] * b[i];
    }

    for (int pass = 0; pass < 2; ++pass) {
        residual(r, a, x, b);
        double rho = dotProduct(r, r);
        At.multiply(g.data(), r.data());
        for (double& v : g) {
            v = -v;
        }
        d = g;

        bool restart = true; // reaching the iteration limit starts the next pass too
        for (long long count = 1; count < maxCount; ++count) {
            a.multiply(q.data(), d.data());
            const double gamma = dotProduct(g, d);
            const double delta = dotProduct(q, q);
            if (delta == 0.0) {
                restart = false;
                break;
            }
            const double alpha = gamma / delta;
            std::copy_n(x, size, kept.begin());
            for (std::size_t i = 0; i < size; ++i) {
                x[i] += alpha * d[i];
            }
            residual(r, a, x, b);
            const double rhoNew = dotProduct(r, r);
            if (rhoNew == rho || rhoNew <= beta2 * bound) {
                restart = false;
                break;
            }
            if (rhoNew > rho) {
                std::copy(kept.begin(), kept.end(), x);
                break;
            }
            rho = rhoNew;
            At.multiply(s.data(), r.data());
            const double sigma = dotProduct(g, g);
            if (sigma == 0.0) {
                restart = false;
                break;
            }
            // g = -(previous s), so this is the Polak-Ribiere ratio.
            double numerator = 0.0;
            for (std::size_t i = 0; i < size; ++i) {
                numerator += s[i] * (s[i] + g[i]);
            }
            const double beta = numerator / sigma;
            for (std::size_t i = 0; i < size; ++i) {
                g[i] = -s[i];
                d[i] = g[i] + beta * d[i];
            }
        }
        if (!restart) {
            break;
        }
    }
    return true;
}
