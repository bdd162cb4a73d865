/*
 * Works out which interior knots to insert into several knot vectors so that they all end up with
 * the same ones. Each vector is mapped to a common [0, 1] scale, the interior knots are merged
 * into one ascending list, and that list is walked against each vector to collect what it lacks.
 * Repeated knots count by copies, so the list keeps the highest multiplicity found among the
 * inputs.
 */
#include "nurbs/QxCompatibleKnots.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// The kernel's merge constant: the double just above 1e-10.
constexpr double mergeConstant = 1.0000000000000002e-10;

// A view of one vector with its scale; the knots are not copied, so the caller's data must outlive
// it.
struct Normalised {
    std::span<const double> knots;
    double start = 0.0;
    double range = 0.0;
    int firstInterior = 0;
    int endInterior = 0; // one past the last interior index

    double value(int i) const { return (knots[i] - start) / range; }
};

// For degree 2 and {0,0,0,1,4,4,4} the start is 0, the range 4 and the only interior index 3,
// whose value is 1 / 4 = 0.25. The minimum range keeps value() from dividing by almost nothing.
bool normalise(std::span<const double> knots, int p, Normalised& out) {
    const int m = static_cast<int>(knots.size());
    if (p < 0 || m < 2 * p + 2) {
        return false;
    }
    out.knots = knots;
    out.start = knots[p];
    out.range = knots[m - p - 1] - knots[p];
    out.firstInterior = p + 1;
    out.endInterior = m - p - 1;
    return out.range >= 1e-9;
}

// The values of the merged list M that the vector lacks, in its own units:
// M and the vector's interior knots are walked together, knots matching
// within `tol` (own units).
std::vector<double> missingKnots(const std::vector<double>& merged, const Normalised& v,
                                 double tol) {
    std::vector<double> missing;
    int k = v.firstInterior;
    std::size_t l = 0;
    while (l < merged.size()) {
        const double candidate = v.start + v.range * merged[l];
        if (k >= v.endInterior) {
            missing.push_back(candidate);
            ++l;
        } else if (std::fabs(v.knots[k] - candidate) < tol) {
            // One copy is matched with one copy: a knot that is double in the list and single here
            // is reported missing once.
            ++k;
            ++l;
        } else if (v.knots[k] > candidate) {
            missing.push_back(candidate);
            ++l;
        } else {
            ++k;
        }
    }
    return missing;
}

} // namespace

bool unifyKnotVectors(std::vector<double>& missingA, std::vector<double>& missingB,
                      std::span<const double> knotsA, std::span<const double> knotsB, int degree) {
    Normalised A;
    Normalised B;
    if (!normalise(knotsA, degree, A) || !normalise(knotsB, degree, B)) {
        return false;
    }
    // The list is compared in [0, 1], so the limit is scaled down by the larger range: ranges 10
    // and 2 give about 1e-11.
    const double tol = mergeConstant / std::max(A.range, B.range);
    std::vector<double> merged;
    int j = A.firstInterior;
    int i = B.firstInterior;
    while (j < A.endInterior || i < B.endInterior) {
        if (j >= A.endInterior) {
            merged.push_back(B.value(i++));
        } else if (i >= B.endInterior) {
            merged.push_back(A.value(j++));
        } else {
            const double a = A.value(j);
            const double b = B.value(i);
            if (std::fabs(a - b) < tol) {
                merged.push_back(a);
                ++i;
                ++j;
            } else if (a > b) {
                merged.push_back(b);
                ++i;
            } else {
                merged.push_back(a);
                ++j;
            }
        }
    }
    // Both outputs are assigned only now, after both inputs have passed.
    missingA = missingKnots(merged, A, mergeConstant);
    missingB = missingKnots(merged, B, mergeConstant);
    return true;
}

bool unifyManyKnotVectors(std::vector<std::vector<double>>& missing,
                          std::span<const std::vector<double>> knotVectors, int degree) {
    std::vector<Normalised> inputs(knotVectors.size());
    double largestRange = 0.0;
    for (std::size_t k = 0; k < knotVectors.size(); ++k) {
        if (!normalise(knotVectors[k], degree, inputs[k])) {
            return false;
        }
        largestRange = std::max(largestRange, inputs[k].range);
    }
    // Without inputs largestRange is 0 and must not divide.
    if (inputs.empty()) {
        return true;
    }
    const double tol = mergeConstant / largestRange;
    std::vector<int> cursor(inputs.size());
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        cursor[k] = inputs[k].firstInterior;
    }
    std::vector<double> merged;
    for (;;) {
        double v = 1e18;
        bool any = false;
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            if (cursor[k] < inputs[k].endInterior) {
                v = std::min(v, inputs[k].value(cursor[k]));
                any = true;
            }
        }
        if (!any) {
            break;
        }
        // Each vector moves on by at most one knot per round, so a second copy of a knot goes into
        // the list in the next round.
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            if (cursor[k] < inputs[k].endInterior && inputs[k].value(cursor[k]) < v + tol) {
                ++cursor[k];
            }
        }
        merged.push_back(v);
    }
    for (const Normalised& input : inputs) {
        missing.push_back(missingKnots(merged, input, tol));
    }
    return true;
}
