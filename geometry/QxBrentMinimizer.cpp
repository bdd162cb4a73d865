/*
 * Keeps a bracket around the minimum with the best points found so far, and narrows it with one
 * objective evaluation per pass. A pass tests for convergence, chooses a parabolic or
 * golden-section step, evaluates there, then moves one bracket end and ranks the new point.
 */
#include "geometry/QxBrentMinimizer.h"

#include <cmath>

namespace {

// Six digits, as the minimiser has always used; not (3 - sqrt 5) / 2 exactly.
constexpr double goldenFraction = 0.381966;
constexpr double absoluteFloor = 1e-10;
constexpr int maximumSteps = 100;

} // namespace

int minimizeBrent(const double& end1, const double& end2, const double& start,
                  QxScalarFunction& objective, const double& tol, double& xmin) {
    double a = end1 < end2 ? end1 : end2;
    double b = end1 < end2 ? end2 : end1;
    double x = start;
    double w = start;
    double v = start;
    double fx = objective.evaluate(start);
    double fw = fx;
    double fv = fx;
    double d = 0.0;
    double e = 0.0;

    for (int k = 0; k < maximumSteps; ++k) {
        const double xm = (a + b) * 0.5;
        const double tol1 = std::fabs(x) * tol;
        const double tol2 = 2.0 * tol1 + absoluteFloor;
        // True once the farther bracket end is less than tol2 from x: a = 0, b = 1, x = 0.4 would
        // need tol2 > 0.6.
        if (std::fabs(x - xm) < tol2 - (b - a) * 0.5) {
            xmin = x;
            return k;
        }
        bool golden = true;
        if (std::fabs(e) > tol1) {
            const double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) {
                p = -p;
            }
            q = std::fabs(q);
            const double etemp = e;
            e = d;
            // The parabola's step must be shorter than half the step before last and land strictly
            // inside (a, b); otherwise the golden step replaces it.
            if (!(std::fabs(p) >= std::fabs(0.5 * q * etemp) || p <= q * (a - x) ||
                  p >= q * (b - x))) {
                golden = false;
                d = p / q;
                const double u = x + d;
                if (u - a < tol2 || b - u < tol2) {
                    d = xm - x > 0.0 ? tol1 : -tol1;
                }
            }
        }
        if (golden) {
            // Steps into the larger part: a = 0, b = 1, x = 0.4 gives e = 0.6, d = 0.229, u =
            // 0.629.
            e = x >= xm ? a - x : b - x;
            d = goldenFraction * e;
        }
        double u;
        if (std::fabs(d) >= tol1) {
            u = x + d;
        } else {
            // Moves at least tol1, as a closer point would tell nothing new.
            u = d >= 0.0 ? x + tol1 : x - tol1;
        }
        const double fu = objective.evaluate(u);
        if (fu <= fx) {
            if (u >= x) {
                a = x;
            } else {
                b = x;
            }
            v = w;
            w = x;
            x = u;
            fv = fw;
            fw = fx;
            fx = fu;
        } else {
            if (u < x) {
                a = u;
            } else {
                b = u;
            }
            // The equality tests let u replace points that still coincide, as all three do at the
            // start.
            if (fu <= fw || w == x) {
                v = w;
                w = u;
                fv = fw;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    xmin = x;
    return maximumSteps;
}
