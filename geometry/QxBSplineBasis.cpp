#include "geometry/QxBSplineBasis.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <vector>

namespace {

constexpr double knotEpsilon = kBSplineKnotEpsilon;

// Scratch storage on the stack for the usual small degrees, on the heap
// beyond, so that evaluation allocates nothing in the common case.
template <std::size_t Inline> class Scratch {
public:
    explicit Scratch(std::size_t size) {
        if (size <= Inline) {
            data_ = local_.data();
        } else {
            heap_.resize(size);
            data_ = heap_.data();
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    double& operator[](std::size_t i) noexcept { return data_[i]; }

private:
    std::array<double, Inline> local_; // left uninitialised: written before read
    std::vector<double> heap_;
    double* data_ = nullptr;
};

// Quotient that is 0 for a denominator below the knot tolerance.
inline double guardedDivide(double numerator, double denominator) {
    return std::fabs(denominator) < knotEpsilon ? 0.0 : numerator / denominator;
}

// True when span s and degree p index knots U[s - p + 1 ... s + p] inside U.
inline bool isValidSpan(std::size_t m, int s, int p) {
    return p >= 0 && s >= p && static_cast<std::size_t>(s) + static_cast<std::size_t>(p) < m;
}

// True when U[first ... last] (clipped to U) is a non-decreasing sequence of
// finite values: with finite ends, a monotone run holds only finite values,
// and NaN fails every comparison.
bool isOrderedRun(std::span<const double> U, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(U.size()) - 1);
    if (!std::isfinite(U[first]) || !std::isfinite(U[last])) {
        return false;
    }
    for (int i = first + 1; i <= last; ++i) {
        if (!(U[i - 1] <= U[i])) {
            return false;
        }
    }
    return true;
}

// The span search proper on a range whose ends are ordered; -1 only when the
// bisection does not close (knots out of order inside the range).
int locateSpan(std::span<const double> U, double t, int p, int h) {
    if (std::fabs(t - U[h]) < knotEpsilon) {
        int j = h - 1;
        while (j >= p && std::fabs(U[j] - t) < knotEpsilon) {
            --j;
        }
        return std::max(j, p);
    }
    if (std::fabs(t - U[p]) < knotEpsilon) {
        int i = p + 1;
        while (i <= h && std::fabs(U[i] - t) < knotEpsilon) {
            ++i;
        }
        return std::min(i - 1, h - 1);
    }
    if (U[p] >= t) {
        return p;
    }
    if (U[h] < t) {
        return h;
    }

    // With ordered knots U[low] <= t < U[high] holds throughout and each step
    // halves the interval; disordered knots can make it stall, hence the cap.
    int low = p;
    int high = h;
    int mid = (low + high) / 2;
    for (int steps = 0; !(U[mid] <= t && t <= U[mid + 1]); ++steps) {
        if (steps > 64) {
            return -1;
        }
        if (U[mid] > t) {
            high = mid;
        } else {
            low = mid;
        }
        mid = (low + high) / 2;
    }
    // A parameter on an interior knot belongs to the span that ends there.
    while (mid >= p && std::fabs(U[mid] - t) < knotEpsilon) {
        --mid;
    }
    return std::max(mid, p);
}

constexpr int tableRows = 11;

// Pascal's triangle for n = 0 ... 10.
constexpr std::array<std::array<std::int64_t, tableRows>, tableRows> binomialTable = [] {
    std::array<std::array<std::int64_t, tableRows>, tableRows> t{};
    for (int n = 0; n < tableRows; ++n) {
        t[n][0] = 1;
        t[n][n] = 1;
        for (int k = 1; k < n; ++k) {
            t[n][k] = t[n - 1][k - 1] + t[n - 1][k];
        }
    }
    return t;
}();

} // namespace

int findKnotSpan(std::span<const double> U, double t, int p) {
    if (p < 0 || !std::isfinite(t) || U.size() < 2 * static_cast<std::size_t>(p) + 2 ||
        U.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return -1;
    }
    const int m = static_cast<int>(U.size());
    const int h = m - p - 1; // the knot that ends the parameter range; h >= p + 1
    if (!std::isfinite(U[p]) || !std::isfinite(U[h]) || !(U[p] <= U[h])) {
        return -1;
    }
    const int s = locateSpan(U, t, p, h);
    // Order is checked only where it matters, so that the search stays
    // logarithmic: on the knots that carry the basis functions of span s,
    // which are all that evaluation reads.
    if (s < 0 || !isOrderedRun(U, s - p, s + p + 1)) {
        return -1;
    }
    return s;
}

bool isOrderedKnotVector(std::span<const double> U, int p) {
    if (p < 0 || U.size() < 2 * static_cast<std::size_t>(p) + 2 ||
        U.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return false;
    }
    return isOrderedRun(U, 0, static_cast<int>(U.size()) - 1);
}

void basisFunctions(double* N, double t, int s, std::span<const double> U, int p) {
    if (p < 0) {
        return;
    }
    if (!isValidSpan(U.size(), s, p)) {
        std::fill_n(N, p + 1, 0.0);
        return;
    }
    N[0] = 1.0;
    if (p == 0) {
        return;
    }
    const std::size_t size = static_cast<std::size_t>(p) + 1;
    Scratch<16> left(size);
    Scratch<16> right(size);
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[s + 1 - j];
        right[j] = U[s + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double temp = guardedDivide(N[r], right[r + 1] + left[j - r]);
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
}

void basisFunctionDerivatives(double* ders, double t, int s, int order, std::span<const double> U,
                              int p) {
    if (p < 0 || order < 0) {
        return;
    }
    const std::size_t width = static_cast<std::size_t>(p) + 1;
    std::fill_n(ders, (static_cast<std::size_t>(order) + 1) * width, 0.0);
    if (!isValidSpan(U.size(), s, p)) {
        return;
    }
    // Derivatives above the degree vanish and stay 0.
    const int d = std::min(order, p);

    Scratch<256> ndu(width * width);
    Scratch<16> left(width);
    Scratch<16> right(width);
    const auto at = [&](int row, int column) -> double& { return ndu[row * width + column]; };

    at(0, 0) = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[s + 1 - j];
        right[j] = U[s + j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // Lower triangle: knot differences; upper triangle: basis values.
            at(j, r) = right[r + 1] + left[j - r];
            const double temp = guardedDivide(at(r, j - 1), at(j, r));
            at(r, j) = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        at(j, j) = saved;
    }
    for (int j = 0; j <= p; ++j) {
        ders[j] = at(j, p);
    }

    // Two alternating rows of coefficients.
    Scratch<32> a(2 * width);
    const auto coefficient = [&](int row, int column) -> double& {
        return a[row * width + column];
    };
    for (int r = 0; r <= p; ++r) {
        int oldRow = 0;
        int newRow = 1;
        coefficient(0, 0) = 1.0;
        for (int k = 1; k <= d; ++k) {
            double value = 0.0;
            const int rk = r - k;
            const int pk = p - k;
            if (r >= k) {
                coefficient(newRow, 0) = guardedDivide(coefficient(oldRow, 0), at(pk + 1, rk));
                value = coefficient(newRow, 0) * at(rk, pk);
            }
            const int j1 = rk >= -1 ? 1 : -rk;
            const int j2 = r - 1 <= pk ? k - 1 : p - r;
            for (int j = j1; j <= j2; ++j) {
                coefficient(newRow, j) = guardedDivide(
                    coefficient(oldRow, j) - coefficient(oldRow, j - 1), at(pk + 1, rk + j));
                value += coefficient(newRow, j) * at(rk + j, pk);
            }
            if (r <= pk) {
                coefficient(newRow, k) = guardedDivide(-coefficient(oldRow, k - 1), at(pk + 1, r));
                value += coefficient(newRow, k) * at(r, pk);
            }
            ders[k * width + r] = value;
            std::swap(oldRow, newRow);
        }
    }

    double factor = p;
    for (int k = 1; k <= d; ++k) {
        for (std::size_t j = 0; j < width; ++j) {
            ders[k * width + j] *= factor;
        }
        factor *= p - k;
    }
}

std::int64_t binomialCoefficient(int n, int k) {
    if (n < 0 || k < 0 || k > n) {
        return 0;
    }
    if (n < tableRows) {
        return binomialTable[n][k];
    }
    const int a = std::min(k, n - k);
    // C(n, i + 1) = C(n, i) * (n - i) / (i + 1), exact at every step; the
    // common factor is divided out first so that only a true overflow fails.
    std::int64_t value = 1;
    for (int i = 0; i < a; ++i) {
        const std::int64_t g = std::gcd(value, std::int64_t{i} + 1);
        const std::int64_t factor = (n - i) / ((i + 1) / g);
        if (__builtin_mul_overflow(value / g, factor, &value)) {
            return -1;
        }
    }
    return value;
}

bool binomialRowFits(int n) {
    // The middle entry is the largest of its row.
    return n >= 0 && binomialCoefficient(n, n / 2) >= 0;
}
