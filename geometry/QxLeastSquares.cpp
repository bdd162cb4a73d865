/*
 * Minimises the sum of squared residuals of a caller's function by a damped Gauss-Newton
 * (Levenberg-Marquardt) iteration. It starts from a forward-difference Jacobian and then mostly
 * corrects it with rank-one updates, which need far fewer evaluations. An iteration solves a
 * damped linear system for a step, evaluates the residuals there, and either adopts the step or
 * keeps the point and raises the damping. The products J^T J and J^T f must follow changes of the
 * Jacobian and the residuals, since the next step is solved from them. One-parameter functions
 * take a scalar version of the same loop.
 */
#include "geometry/QxLeastSquares.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double differenceStep = 1e-9;
constexpr double inverseDifferenceStep = 1.0 / differenceStep;
constexpr int maximumIterations = 10;
constexpr double initialDamping = 0.001;
// Compared with the squared length of the gradient, so the gradient itself has to fall to about
// 3.2e-8.
constexpr double gradientTolerance = 1e-15;
constexpr double stepTolerance = 1e-7;
constexpr double jacobianRefreshDamping = 1e6;

double squaredNorm(const std::vector<double>& v) {
    return dotProduct(static_cast<int>(v.size()), v.data(), v.data());
}

// A := J^T J.
void normalMatrix(const QxMatrix<double>& j, QxMatrix<double>& a) {
    const int m = j.rows();
    const int n = j.cols();
    for (int r = 0; r < n; ++r) {
        // The product is symmetric, so only the upper triangle is summed and then mirrored. a must
        // already be n x n.
        for (int c = r; c < n; ++c) {
            double sum = 0.0;
            for (int i = 0; i < m; ++i) {
                sum += j(i, r) * j(i, c);
            }
            a(r, c) = sum;
            a(c, r) = sum;
        }
    }
}

// g := J^T f.
void gradient(const QxMatrix<double>& j, const std::vector<double>& f, std::vector<double>& g) {
    const int m = j.rows();
    const int n = j.cols();
    for (int c = 0; c < n; ++c) {
        double sum = 0.0;
        for (int i = 0; i < m; ++i) {
            sum += j(i, c) * f[i];
        }
        g[c] = sum;
    }
}

// target := J + ((fNew - f - J d) / (d^T d)) d^T, the rank-one update that makes
// the Jacobian match the change of the residuals along d.
void broydenUpdate(const QxMatrix<double>& j, const std::vector<double>& fNew,
                   const std::vector<double>& f, const std::vector<double>& d,
                   QxMatrix<double>& target) {
    const int m = j.rows();
    const int n = j.cols();
    // Divisor of every row's correction, so d must not be the zero vector.
    const double dd = squaredNorm(d);
    // target may be j itself, as in the coordinate refresh of solveLeastSquares: each row's
    // product with d is taken before that row is changed, and no row reads another.
    target = j;
    for (int i = 0; i < m; ++i) {
        const double jd = dotProduct(n, j.data() + static_cast<std::size_t>(i) * n, d.data());
        const double factor = (fNew[i] - f[i] - jd) / dd;
        for (int c = 0; c < n; ++c) {
            target(i, c) += factor * d[c];
        }
    }
}

// Solves (A + mu I) h = -g. The system is divided by the matrix's largest entry:
// the solution is the same, and the LU pivot test (an absolute tolerance)
// then does not refuse well-posed systems whose entries are merely small.
bool dampedStep(const QxMatrix<double>& a, double mu, const std::vector<double>& g,
                QxMatrix<double>& work, std::vector<int>& perm, std::vector<double>& rhs,
                std::vector<double>& h) {
    const int n = a.rows();
    // The damping goes into a copy, so a stays undamped and a later attempt with another mu does
    // not accumulate the earlier ones.
    work = a;
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        work(i, i) += mu;
    }
    for (int i = 0; i < n * n; ++i) {
        largest = std::max(largest, std::fabs(work.data()[i]));
    }
    // An all-zero or infinite matrix has no usable scale, and dividing by it would spoil the
    // system.
    if (!(largest > 0.0) || !std::isfinite(largest)) {
        return false;
    }
    const double scale = 1.0 / largest;
    for (int i = 0; i < n * n; ++i) {
        work.data()[i] *= scale;
    }
    for (int i = 0; i < n; ++i) {
        // The right side takes the same factor as the matrix; scaling only one of them would
        // change the length of the step.
        rhs[i] = -g[i] * scale;
    }
    if (!QxMatrix<double>::decomposeLU(work, perm)) {
        return false;
    }
    return QxMatrix<double>::solveLU(h, work, rhs, perm);
}

} // namespace

double vectorNorm(const std::vector<double>& v) {
    return std::sqrt(squaredNorm(v));
}

// Sums in four interleaved lanes. For n = 10 two rounds cover elements 0 to 7, and 8 and 9 go into
// the first lane. The grouping fixes the rounding, so regrouping can change the last digits of the
// results. A count of 0 or less gives 0.
double dotProduct(int n, const double* a, const double* b) {
    double s0 = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    double s3 = 0.0;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i) {
        s0 += a[i] * b[i];
    }
    return (s0 + s1) + (s2 + s3);
}

void copyDoubles(int n, double* destination, const double* source) {
    // A negative count would form an invalid range for std::copy, so it copies nothing, like 0.
    if (n > 0) {
        std::copy(source, source + n, destination);
    }
}

// values must have room for m * n doubles and is filled row by row, one row per residual: with n =
// 3, residual 2 and parameter 1 land at index 7. It takes n + 1 evaluations, one at x and one for
// each shifted parameter.
void numericJacobian(const QxLeastSquaresFunction& function, double* values, int n,
                     QxMatrix<double>& jacobian, const std::vector<double>& x, int m) {
    std::vector<double> f0(static_cast<std::size_t>(m));
    function.evaluate(f0, x);
    // Nested inside another parallel loop (the curve fits) this runs serially:
    // nested parallelism stays off.
    const bool worthTeam = static_cast<long>(n) * m >= QxParallelWork::kEvaluationItems;
    // Each pass has its own copies of the point and the residuals and writes only column j, so
    // passes share no writable element. The function object is shared, so its evaluate must
    // tolerate concurrent calls.
    QxParallelFor::each(n, worthTeam, [&](int j) {
        std::vector<double> xj(x);
        std::vector<double> fj(static_cast<std::size_t>(m));
        xj[j] += differenceStep;
        function.evaluate(fj, xj);
        for (int i = 0; i < m; ++i) {
            values[static_cast<std::size_t>(i) * n + j] = (fj[i] - f0[i]) * inverseDifferenceStep;
        }
    });
    jacobian = QxMatrix<double>(m, n, values);
}

void numericDerivative1D(const QxLeastSquaresFunction& function, double x, double* derivative,
                         int m) {
    std::vector<double> f0(static_cast<std::size_t>(m));
    std::vector<double> f1(static_cast<std::size_t>(m));
    function.evaluate(f0, std::vector<double>{x});
    function.evaluate(f1, std::vector<double>{x + differenceStep});
    for (int i = 0; i < m; ++i) {
        derivative[i] = (f1[i] - f0[i]) * inverseDifferenceStep;
    }
}

// Returns the number of iterations begun, not whether it converged: 0 stands for refused input as
// well as for a start whose gradient is already small enough, and the limit of 10 can be reached
// either way. x changes only when a step is accepted, so it ends at the best point accepted so
// far.
int solveLeastSquares(std::vector<double>& x, const QxLeastSquaresFunction& function) {
    const int m = function.residualCount();
    const int n = function.parameterCount();
    if (m <= 0 || n <= 0 || m < n || x.size() != static_cast<std::size_t>(n)) {
        return 0;
    }
    if (n == 1) {
        return solveLeastSquares1D(x[0], function);
    }

    const std::size_t mm = static_cast<std::size_t>(m);
    const std::size_t nn = static_cast<std::size_t>(n);
    std::vector<double> jacobianValues(mm * nn);
    QxMatrix<double> jac(m, n);
    // Holds the Jacobian updated for the trial point until the step is accepted; a rejected step
    // simply leaves it unused.
    QxMatrix<double> trialJac(m, n);
    QxMatrix<double> a(n, n);
    QxMatrix<double> work(n, n);
    std::vector<int> perm;
    std::vector<double> f(mm);
    std::vector<double> ft(mm);
    std::vector<double> fc(mm);
    std::vector<double> g(nn);
    std::vector<double> h(nn);
    std::vector<double> rhs(nn);
    std::vector<double> xt(x);
    std::vector<double> xc(nn);
    std::vector<double> u(nn);

    double nu = 2.0;
    int k = 0;
    int coordinate = 0;

    numericJacobian(function, jacobianValues.data(), n, jac, x, m);
    function.evaluate(f, x);
    normalMatrix(jac, a);
    gradient(jac, f, g);
    double mu = initialDamping;
    bool found = squaredNorm(g) <= gradientTolerance;

    while (!found && k < maximumIterations) {
        ++k;
        // Reached only after repeated rejections. Each one multiplies mu by 2, 4, 8 and so on, so
        // from 0.001 seven in a row give about 2.7e5 and the eighth about 6.9e7, which passes the
        // limit.
        if (mu > jacobianRefreshDamping) {
            // The residuals f stay those at x; only the Jacobian moves to the
            // last trial point.
            numericJacobian(function, jacobianValues.data(), n, jac, xt, m);
            normalMatrix(jac, a);
            gradient(jac, f, g);
        }
        if (!dampedStep(a, mu, g, work, perm, rhs, h)) {
            break;
        }
        const double hNorm = vectorNorm(h);
        if (!std::isfinite(hNorm)) {
            break;
        }
        if (hNorm <= stepTolerance * (hNorm + stepTolerance)) {
            found = true;
            break;
        }

        // Keep the updated Jacobian well conditioned: refresh one coordinate
        // direction that the step hardly explores.
        if (std::fabs(h[coordinate]) < 0.8 * hNorm) {
            const double xj = x[coordinate];
            // A zero coordinate needs a shift of its own, since 1e-7 * 0 would make broydenUpdate
            // divide by zero. For xj = 2 the shift is 2e-7.
            const double delta = xj == 0.0 ? 1e-14 : 1e-7 * xj;
            xc = x;
            xc[coordinate] += delta;
            function.evaluate(fc, xc);
            std::fill(u.begin(), u.end(), 0.0);
            u[coordinate] = delta;
            // With a single nonzero entry in u the rank-one update touches only that column and
            // replaces it by the forward difference (fc - f) / delta.
            broydenUpdate(jac, fc, f, u, jac);
            // h has already been solved, so this gradient serves the predicted decrease below. The
            // matrix a is rebuilt at the end of the iteration, whether the step is accepted or
            // not.
            gradient(jac, f, g);
        }
        // The coordinates take turns over the iterations, whether or not this one was refreshed.
        coordinate = (coordinate + 1) % n;

        for (int i = 0; i < n; ++i) {
            xt[i] = x[i] + h[i];
        }
        function.evaluate(ft, xt);
        broydenUpdate(jac, ft, f, h, trialJac);

        const double fSquared = squaredNorm(f);
        const double ftSquared = squaredNorm(ft);
        bool accepted = false;
        // A NaN in the trial residuals makes this comparison false, so such a step counts as
        // rejected.
        if (ftSquared < fSquared) {
            // Decrease of the squared residual that the damped linear model promises, h . (mu h -
            // g). rho compares the real decrease with it and is near 1 when the model fits well.
            const double predicted = mu * squaredNorm(h) - dotProduct(n, h.data(), g.data());
            const double rho = (fSquared - ftSquared) / predicted;
            if (rho > 0.0) {
                accepted = true;
                x = xt;
                f = ft;
                jac = trialJac;
                normalMatrix(jac, a);
                gradient(jac, f, g);
                found = squaredNorm(g) <= gradientTolerance;
                const double c = 2.0 * rho - 1.0;
                // rho = 1 gives c = 1 and cuts mu to a third; rho = 0.5 leaves it unchanged; rho =
                // 0.1 gives c = -0.8 and raises it by the factor 1.512, although the step was
                // accepted.
                mu *= std::max(1.0 / 3.0, 1.0 - c * c * c);
                nu = 2.0;
            }
        }
        if (!accepted) {
            // x and f stay at the old point, but the coordinate refresh may have changed jac, so
            // the matrix is formed again before the retry with stronger damping.
            normalMatrix(jac, a);
            mu *= nu;
            nu *= 2.0;
        }
    }
    return k;
}

// Here J^T J and J^T f are plain numbers, so the linear solve becomes one division. No coordinate
// refresh is needed, because every step already explores the only direction there is.
int solveLeastSquares1D(double& x, const QxLeastSquaresFunction& function) {
    const int m = function.residualCount();
    if (m <= 0 || function.parameterCount() != 1) {
        return 0;
    }
    const std::size_t mm = static_cast<std::size_t>(m);
    std::vector<double> jac(mm);
    std::vector<double> trialJac(mm);
    std::vector<double> f(mm);
    std::vector<double> ft(mm);
    std::vector<double> in{x};

    double nu = 2.0;
    int k = 0;
    double xt = x;

    numericDerivative1D(function, x, jac.data(), m);
    function.evaluate(f, in);
    double a = dotProduct(m, jac.data(), jac.data());
    double g = dotProduct(m, jac.data(), f.data());
    double mu = initialDamping;
    bool found = g * g <= gradientTolerance;

    while (!found && k < maximumIterations) {
        ++k;
        if (mu > jacobianRefreshDamping) {
            // The slope is taken at the last trial point, while f remains the residuals at x.
            numericDerivative1D(function, xt, jac.data(), m);
            a = dotProduct(m, jac.data(), jac.data());
            g = dotProduct(m, jac.data(), f.data());
        }
        // While a + mu is positive the step runs against the gradient: a = 4, g = 2 and mu = 0.001
        // give about -0.49988.
        const double h = -g / (a + mu);
        if (!std::isfinite(h)) {
            break;
        }
        if (std::fabs(h) <= stepTolerance * (std::fabs(h) + stepTolerance)) {
            found = true;
            break;
        }
        xt = x + h;
        in[0] = xt;
        function.evaluate(ft, in);
        for (int i = 0; i < m; ++i) {
            // With one parameter the update comes down to the secant slope (ft - f) / h: a slope
            // of 2, h = 0.5 and a residual change of 2 give 2 + (2 - 1) / 0.25 * 0.5 = 4.
            trialJac[i] = jac[i] + ((ft[i] - f[i] - jac[i] * h) / (h * h)) * h;
        }

        const double fSquared = squaredNorm(f);
        const double ftSquared = squaredNorm(ft);
        bool accepted = false;
        if (ftSquared < fSquared) {
            const double rho = (fSquared - ftSquared) / (mu * h * h - h * g);
            if (rho > 0.0) {
                accepted = true;
                x = xt;
                // Swapping avoids a copy; the old values left in ft and trialJac are overwritten
                // by the next trial before they are read.
                f.swap(ft);
                jac.swap(trialJac);
                a = dotProduct(m, jac.data(), jac.data());
                g = dotProduct(m, jac.data(), f.data());
                found = g * g <= gradientTolerance;
                const double c = 2.0 * rho - 1.0;
                mu *= std::max(1.0 / 3.0, 1.0 - c * c * c);
                nu = 2.0;
            }
        }
        if (!accepted) {
            a = dotProduct(m, jac.data(), jac.data());
            mu *= nu;
            nu *= 2.0;
        }
    }
    return k;
}
