#include "geometry/QxSparseMatrix.h"

#include "geometry/QxCompressedMatrix.h"
#include "geometry/QxOrderedBlockLoop.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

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

using Sums = QxOrderedBlockLoop::Sums;
// The solver's loops run over fixed blocks of indices, on the calling thread
// for small systems and spread over threads for large ones.
using BlockLoop = QxOrderedBlockLoop;

// The residual is updated by r += alpha A d instead of being formed from x
// every step. Every decision to stop or restart is still taken on the true
// residual: whenever the updated one claims convergence, stagnation or growth,
// and every refreshPeriod steps so that rounding cannot pile up.
constexpr long long refreshPeriod = 50;

// Work arrays that every loop writes before it reads them.
std::unique_ptr<double[]> workArray(std::size_t size) {
    return std::make_unique_for_overwrite<double[]>(size);
}

} // namespace

bool solveSparse(double* x, const QxSparseMatrix& A, const double* b, double tolerance) {
    const int n = A.rows();
    if (n != A.columns() || n == 0) {
        return false;
    }
    // A's entries in its rows' order and A^T's by increasing row of A: every
    // sum is the one multiplyVector and transposeInto would give.
    const QxCompressedMatrix a(A);

    const std::size_t size = static_cast<std::size_t>(n);
    const long long maxCount = 10LL * n;
    const auto r = workArray(size);
    const auto g = workArray(size);
    const auto d = workArray(size);
    const auto q = workArray(size);
    // The first true residual reads q (times alpha = 0): it must not hold
    // whatever the memory held before, a NaN there would spoil x.
    std::fill_n(q.get(), size, 0.0);
    // The products spread over threads for large systems. The vector updates
    // between them stay on the calling thread: they cost less than the
    // threads' meeting at a barrier, which a busy machine makes long.
    BlockLoop loop(size, n >= QxParallelWork::kCheapItems);
    BlockLoop vectorLoop(size, false);

    double beta2 = 0.0;
    for (int i = 0; i < n; ++i) {
        beta2 += b[i] * b[i];
    }
    const double limit = beta2 * (n * tolerance * tolerance);

    // r = A (x + alpha d) - b, with q = A d; returns |r|^2. x itself changes
    // only once a step is accepted.
    const auto trueResidual = [&](double alpha) {
        return loop.run([&](std::size_t begin, std::size_t end) {
            double sum = 0.0;
            for (std::size_t i = begin; i < end; ++i) {
                const double v = a.rowTimes(i, x) - b[i] + alpha * q[i];
                r[i] = v;
                sum += v * v;
            }
            return Sums{sum, 0.0};
        })[0];
    };
    // x += alpha d
    const auto step = [&](double alpha) {
        vectorLoop.run([&](std::size_t begin, std::size_t end) {
            for (std::size_t i = begin; i < end; ++i) {
                x[i] += alpha * d[i];
            }
            return Sums{};
        });
    };

    for (int pass = 0; pass < 2; ++pass) {
        double rho = trueResidual(0.0);
        // g = -A^T r; d = g
        loop.run([&](std::size_t begin, std::size_t end) {
            for (std::size_t j = begin; j < end; ++j) {
                g[j] = -a.columnTimes(j, r.get());
                d[j] = g[j];
            }
            return Sums{};
        });

        bool restart = true; // reaching the iteration limit starts the next pass too
        for (long long count = 1; count < maxCount; ++count) {
            // q = A d; gamma = g . d; delta = |q|^2
            const auto [gamma, delta] = loop.run([&](std::size_t begin, std::size_t end) {
                Sums sums = {0.0, 0.0};
                for (std::size_t i = begin; i < end; ++i) {
                    const double qi = a.rowTimes(i, d.get());
                    q[i] = qi;
                    sums[0] += g[i] * d[i];
                    sums[1] += qi * qi;
                }
                return sums;
            });
            if (delta == 0.0) {
                restart = false;
                break;
            }
            const double alpha = gamma / delta;
            // r += alpha q: the residual after the step x + alpha d.
            double rhoNew = vectorLoop.run([&](std::size_t begin, std::size_t end) {
                double sum = 0.0;
                for (std::size_t i = begin; i < end; ++i) {
                    r[i] += alpha * q[i];
                    sum += r[i] * r[i];
                }
                return Sums{sum, 0.0};
            })[0];
            if (!(rhoNew < rho) || rhoNew <= limit || count % refreshPeriod == 0) {
                rhoNew = trueResidual(alpha);
                if (rhoNew == rho || rhoNew <= limit) {
                    step(alpha);
                    restart = false;
                    break;
                }
                if (rhoNew > rho) {
                    break; // x keeps its value; the next pass recomputes r
                }
            }
            rho = rhoNew;
            // s = A^T r, held in g once the old g has been read; the
            // Polak-Ribiere numerator s . (s + g) since g = -(previous s).
            const auto [numerator, sigma] = loop.run([&](std::size_t begin, std::size_t end) {
                Sums sums = {0.0, 0.0};
                for (std::size_t j = begin; j < end; ++j) {
                    const double s = a.columnTimes(j, r.get());
                    sums[0] += s * (s + g[j]);
                    sums[1] += g[j] * g[j];
                    g[j] = -s;
                }
                return sums;
            });
            const double beta = sigma == 0.0 ? 0.0 : numerator / sigma;
            // x += alpha d; d = g + beta d
            vectorLoop.run([&](std::size_t begin, std::size_t end) {
                for (std::size_t j = begin; j < end; ++j) {
                    x[j] += alpha * d[j];
                    d[j] = g[j] + beta * d[j];
                }
                return Sums{};
            });
            if (sigma == 0.0) {
                restart = false;
                break;
            }
        }
        if (!restart) {
            break;
        }
    }
    return true;
}
