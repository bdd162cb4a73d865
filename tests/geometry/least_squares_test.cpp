/*
 * Runs the least-squares solver and its scalar, difference and vector helpers on functions with
 * known answers, checking iteration counts as well as solutions. The solver changes the parameter
 * vector in place and returns its iteration count; 0 comes back both for refused input and for a
 * start that is already a minimum. Some residual classes here act as probes that record how they
 * were called, guarding their records with an atomic or a mutex because evaluate is const and may
 * run on several threads. The last test covers the elementwise matrix sum.
 */
#include "geometry/QxLeastSquares.h"
#include "geometry/QxMatrix.h"
#include "geometry/QxParallelFor.h"
#include "tests/geometry/least_squares_problems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <random>
#include <vector>

namespace {

// Rosenbrock's valley as residuals: (10 (y - x^2), 1 - x), minimum 0 at (1, 1).
class RosenbrockResidual : public QxLeastSquaresFunction {
public:
    void evaluate(std::vector<double>& out, const std::vector<double>& in) const override {
        // At the start (0.8, 0.6) used below this gives 10 * (0.6 - 0.64) = -0.4 and the second
        // residual is 0.2, so the sum of squares starts at 0.2.
        out[0] = 10.0 * (in[1] - in[0] * in[0]);
        out[1] = 1.0 - in[0];
    }
    int residualCount() const override { return 2; }
    int parameterCount() const override { return 2; }
};

// Any (m, n); counts its evaluations.
class CountingResidual : public QxLeastSquaresFunction {
public:
    CountingResidual(int m, int n) : m_(m), n_(n) {}
    void evaluate(std::vector<double>& out, const std::vector<double>& in) const override {
        ++calls;
        for (int i = 0; i < m_; ++i) {
            // Parameters repeat when m exceeds n: with m 4 and n 2 the residuals read in[0],
            // in[1], in[0], in[1]. With n 0 the remainder would divide by zero, so the cases
            // without parameters need the solver to return before it evaluates.
            out[i] = in[i % n_] - 3.0;
        }
    }
    int residualCount() const override { return m_; }
    int parameterCount() const override { return n_; }
    // Mutable because evaluate is const, and atomic so that concurrent evaluations do not lose
    // counts.
    mutable std::atomic<int> calls{0};

private:
    int m_;
    int n_;
};

// f(x) = x (one residual per parameter) within 5e-7 of (1, ..., 1) and 10
// everywhere else, so that every real step is rejected while difference steps
// and the coordinate safeguard stay inside. Records the points it was called at.
class TrapResidual : public QxLeastSquaresFunction {
public:
    explicit TrapResidual(int n) : n_(n) {}
    void evaluate(std::vector<double>& out, const std::vector<double>& in) const override {
        bool inside = true;
        for (int i = 0; i < n_; ++i) {
            // The half-width 5e-7 is far above the difference step of 1e-9, so a Jacobian taken at
            // the start sees the identity and not the jump to 10.
            inside = inside && std::fabs(in[i] - 1.0) <= 5e-7;
        }
        for (int i = 0; i < n_; ++i) {
            out[i] = inside ? in[i] : 10.0;
        }
        // Covers the shared list alone; the residuals above go to the caller's own output. With
        // several threads the order of points_ is not the order of the trials.
        std::lock_guard<std::mutex> lock(mutex_);
        points_.push_back(in);
    }
    int residualCount() const override { return n_; }
    int parameterCount() const override { return n_; }

    // Distinct points farther than 1e-6 from (1, ..., 1), largest offset first:
    // the rejected trial points in the order they were tried.
    std::vector<double> trialOffsets() const {
        std::vector<double> offsets;
        for (const std::vector<double>& p : points_) {
            // The first coordinate is enough: start and function are the same in each coordinate,
            // so a trial step moves them all equally.
            const double d = 1.0 - p[0];
            if (std::fabs(d) <= 1e-6) {
                continue;
            }
            // Difference steps around a trial point shift it by about 1e-9. The absolute 2e-9
            // merges those neighbours with the trial itself, and the relative part allows for
            // rounding at large offsets.
            const bool seen = std::any_of(offsets.begin(), offsets.end(), [&](double o) {
                return std::fabs(o - d) <= 1e-8 * std::fabs(d) + 2e-9;
            });
            if (!seen) {
                offsets.push_back(d);
            }
        }
        // An offset is 1 / (1 + mu) and mu grows with each rejection, so descending offsets
        // restore the order of the trials whatever order the points were recorded in.
        std::sort(offsets.begin(), offsets.end(), std::greater<double>());
        return offsets;
    }

private:
    int n_;
    mutable std::mutex mutex_;
    mutable std::vector<std::vector<double>> points_;
};

double sumOfSquares(const QxLeastSquaresFunction& f, const std::vector<double>& x) {
    std::vector<double> r(f.residualCount());
    f.evaluate(r, x);
    double s = 0.0;
    for (double v : r) {
        s += v * v;
    }
    return s;
}

TEST(QxLeastSquares, TooFewResidualsOrNoParametersDoNothing) {
    struct Case {
        int m;
        int n;
    };
    // Each pair has either fewer residuals than parameters or no parameters at all. The call count
    // shows that the refusal comes before the first evaluation.
    for (const Case c : {Case{1, 2}, Case{0, 2}, Case{3, 0}, Case{0, 0}, Case{0, 1}}) {
        SCOPED_TRACE(testing::Message() << "m " << c.m << " n " << c.n);
        const CountingResidual f(c.m, c.n);
        std::vector<double> x(static_cast<std::size_t>(c.n), 0.5);
        const std::vector<double> before = x;
        EXPECT_EQ(solveLeastSquares(x, f), 0);
        EXPECT_EQ(x, before);
        EXPECT_EQ(f.calls.load(), 0);
    }
    // A parameter vector of the wrong length is refused the same way.
    const CountingResidual f(4, 2);
    std::vector<double> x{0.5, 0.5, 0.5};
    EXPECT_EQ(solveLeastSquares(x, f), 0);
    EXPECT_EQ(x, (std::vector<double>{0.5, 0.5, 0.5}));
}

TEST(QxLeastSquares, LinearProblemReachesTheLeastSquaresSolution) {
    for (const unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        // Twenty equations in three unknowns leave a residual above zero at the minimum, which
        // gives the relative bound on the sum of squares something to scale with.
        const LinearResidual f(20, 3, seed);
        std::vector<double> x{0.0, 0.0, 0.0};
        const int iterations = solveLeastSquares(x, f);
        EXPECT_GE(iterations, 1);
        EXPECT_LE(iterations, 10);
        // The difference Jacobian (step 1e-9) carries errors near 1e-7, so the
        // solution is matched to that accuracy and the residual to far better.
        const std::vector<double> expected = f.solution();
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(x[j], expected[j], 1e-4);
        }
        // The sum of squares is flat at its minimum: an error e in x adds a term of order e * e.
        // That is why this bound can be much tighter than the one on x.
        const double best = sumOfSquares(f, expected);
        EXPECT_NEAR(sumOfSquares(f, x), best, 1e-8 * best);
    }
}

TEST(QxLeastSquares, NonlinearFitsConverge) {
    {
        const RosenbrockResidual f;
        std::vector<double> x{0.8, 0.6};
        const double start = sumOfSquares(f, x);
        const int iterations = solveLeastSquares(x, f);
        EXPECT_GE(iterations, 1);
        EXPECT_LE(iterations, 10);
        // The start value is 0.2, so the final sum must fall below 2e-7.
        EXPECT_LT(sumOfSquares(f, x), 1e-6 * start);
        EXPECT_NEAR(x[0], 1.0, 1e-3);
        // Twice the tolerance of x[0], because along the valley y = x^2 a small error in x near 1
        // doubles in y.
        EXPECT_NEAR(x[1], 1.0, 2e-3);
    }
    {
        const ExponentialFit f(2.0, 0.3, false);
        std::vector<double> x{1.7, 0.35};
        solveLeastSquares(x, f);
        EXPECT_NEAR(x[0], 2.0, 1e-5);
        EXPECT_NEAR(x[1], 0.3, 1e-5);
    }
}

TEST(QxLeastSquares, OneParameterTakesTheScalarPath) {
    const ExponentialFit f(2.0, 0.3, true);
    std::vector<double> x{0.45};
    double scalar = 0.45;
    const int iterations = solveLeastSquares(x, f);
    // Equality is exact here and on the next line: the vector call with one parameter must take
    // the same steps as the scalar call, not merely reach a nearby answer.
    EXPECT_EQ(iterations, solveLeastSquares1D(scalar, f));
    EXPECT_EQ(x[0], scalar);
    EXPECT_GE(iterations, 1);
    EXPECT_NEAR(x[0], 0.3, 1e-6);

    // The scalar method refuses functions of more than one parameter.
    const ExponentialFit two(2.0, 0.3, false);
    double y = 0.1;
    EXPECT_EQ(solveLeastSquares1D(y, two), 0);
    EXPECT_EQ(y, 0.1);
}

TEST(QxLeastSquares, StartAtAMinimumTakesNoIteration) {
    // f(x) = x - 3 at x = 3: the gradient is exactly zero.
    for (const int n : {1, 2, 4}) {
        // Two more residuals than parameters, so the 0 below cannot come from the size check. The
        // subtraction 3.0 - 3.0 is exact, which leaves the gradient at zero without rounding.
        const CountingResidual f(n + 2, n);
        std::vector<double> x(static_cast<std::size_t>(n), 3.0);
        EXPECT_EQ(solveLeastSquares(x, f), 0) << n;
        EXPECT_EQ(x, std::vector<double>(static_cast<std::size_t>(n), 3.0));
    }
}

TEST(QxLeastSquares, RejectedStepsRaiseTheDampingByDoublingFactors) {
    for (const int n : {1, 2}) {
        SCOPED_TRACE(n);
        const TrapResidual f(n);
        // At this start the residuals are all 1 and the point is inside the trap, so the solver
        // has a real gradient to follow and each step it tries lands on the value 10.
        std::vector<double> x(static_cast<std::size_t>(n), 1.0);
        // Eight rejected steps take the damping past 1e6; the ninth iteration
        // takes the Jacobian at the last trial point, where the function is
        // flat, so the step is zero and the solver stops with x untouched.
        EXPECT_EQ(solveLeastSquares(x, f), 9);
        EXPECT_EQ(x, std::vector<double>(static_cast<std::size_t>(n), 1.0));

        // With J = I and f = 1 each trial lies at 1 - 1 / (1 + mu).
        const std::vector<double> offsets = f.trialOffsets();
        ASSERT_EQ(offsets.size(), 8u);
        std::vector<double> mu;
        for (const double d : offsets) {
            // Inverts d = 1 / (1 + mu); an offset of about 0.999 gives back a damping of 0.001.
            mu.push_back(1.0 / d - 1.0);
        }
        EXPECT_NEAR(mu[0], 0.001, 1e-6);
        // The factor itself doubles after each rejection, so mu runs 0.001, 0.002, 0.008, 0.064,
        // 1.024 and so on up to about 268435 at the eighth trial. That trial's offset, near
        // 3.7e-6, still lies above the 1e-6 cutoff in trialOffsets.
        double factor = 2.0;
        for (std::size_t k = 1; k < mu.size(); ++k) {
            EXPECT_NEAR(mu[k] / mu[k - 1], factor, 1e-3 * factor) << k;
            factor *= 2.0;
        }
    }
}

TEST(QxLeastSquares, SolverRunsInsideAParallelLoop) {
    const RosenbrockResidual f;
    std::vector<double> serial{0.8, 0.6};
    // The serial run sets the reference. The parallel runs must match it exactly, which a solver
    // sharing scratch memory between calls would be likely to break.
    const int serialIterations = solveLeastSquares(serial, f);
    constexpr int count = 16;
    std::vector<std::vector<double>> results(count, std::vector<double>{0.8, 0.6});
    std::vector<int> iterations(count, -1);
    // Each index writes to its own entries of iterations and results, so the loop needs no lock; f
    // is shared but holds no state. An entry left at -1 would show an index that never ran.
    QxParallelFor::each(count, true, [&](int i) { iterations[i] = solveLeastSquares(results[i], f); });
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(iterations[i], serialIterations);
        EXPECT_EQ(results[i], serial);
    }
}

TEST(QxLeastSquares, DifferenceJacobianAndDerivative) {
    // f_i(x) = sum_j (i + 1) sin((j + 1) x_j) for 8 residuals and 6 parameters.
    class Waves : public QxLeastSquaresFunction {
    public:
        void evaluate(std::vector<double>& out, const std::vector<double>& in) const override {
            for (int i = 0; i < 8; ++i) {
                double s = 0.0;
                for (std::size_t j = 0; j < in.size(); ++j) {
                    s += (i + 1) * std::sin((j + 1.0) * in[j]);
                }
                out[i] = s;
            }
        }
        int residualCount() const override { return 8; }
        int parameterCount() const override { return 6; }
    } waves;
    const std::vector<double> x{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    // Room for 8 rows of 6 derivatives, stored row by row. The -1 fill makes an entry that was not
    // written stand out.
    std::vector<double> values(48, -1.0);
    QxMatrix<double> jacobian;
    numericJacobian(waves, values.data(), 6, jacobian, x, 8);
    ASSERT_EQ(jacobian.rows(), 8);
    ASSERT_EQ(jacobian.cols(), 6);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 6; ++j) {
            const double exact = (i + 1) * (j + 1.0) * std::cos((j + 1.0) * x[j]);
            // The bound grows with (i + 1) * (j + 1), the size of the derivative before the
            // cosine, so large entries are not held to a tighter relative accuracy than small
            // ones.
            EXPECT_NEAR(values[i * 6 + j], exact, 1e-5 * (i + 1) * (j + 1));
            // The raw array and the matrix are two outputs of one call and must hold identical
            // doubles.
            EXPECT_EQ(jacobian(i, j), values[i * 6 + j]);
        }
    }

    const ExponentialFit fit(2.0, 0.3, true);
    // Twelve entries match the default sample count of ExponentialFit, and the 0.25 below repeats
    // its default step; the three must change together.
    std::vector<double> derivative(12);
    numericDerivative1D(fit, 0.3, derivative.data(), 12);
    for (int i = 0; i < 12; ++i) {
        const double t = 0.25 * i;
        EXPECT_NEAR(derivative[i], 2.0 * t * std::exp(0.3 * t), 1e-5);
    }
}

TEST(QxLeastSquares, VectorHelpers) {
    std::vector<double> a(11);
    std::vector<double> b(11);
    for (int i = 0; i < 11; ++i) {
        a[i] = 0.5 * i - 1.0;
        b[i] = 3.0 - 0.25 * i;
    }
    // Going through each length from 0 to 11 covers the empty sum and the leftovers of a loop that
    // works on groups of 2, 4 or 8.
    for (int n = 0; n <= 11; ++n) {
        double expected = 0.0;
        for (int i = 0; i < n; ++i) {
            expected += a[i] * b[i];
        }
        EXPECT_DOUBLE_EQ(dotProduct(n, a.data(), b.data()), expected) << n;
    }
    // 9 + 16 + 144 = 169, whose root is 13.
    EXPECT_DOUBLE_EQ(vectorNorm({3.0, 4.0, 12.0}), 13.0);
    EXPECT_EQ(vectorNorm({}), 0.0);
    std::vector<double> copy(11, 0.0);
    copyDoubles(5, copy.data(), a.data());
    EXPECT_TRUE(std::equal(copy.begin(), copy.begin() + 5, a.begin()));
    // a[5] is 1.5, so a copy running one element too far would show here.
    EXPECT_EQ(copy[5], 0.0);
}

TEST(QxMatrixSum, SameSizesAddElementwiseOtherwiseEmpty) {
    const double av[] = {1, 2, 3, 4, 5, 6};
    const double bv[] = {0.5, -2, 10, 0, -5, 1};
    const QxMatrix<double> a(2, 3, av);
    const QxMatrix<double> b(2, 3, bv);
    // Element by element this gives 1.5, 0, 13, 4, 0, 7.
    const QxMatrix<double> sum = a + b;
    ASSERT_EQ(sum.rows(), 2);
    ASSERT_EQ(sum.cols(), 3);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sum.data()[i], av[i] + bv[i]);
    }

    struct Case {
        int rowsA, colsA, rowsB, colsB;
    };
    // 2 x 3 with 3 x 2 and 4 x 1 with 1 x 4 have equal element counts, so comparing counts would
    // not be enough. A mismatch yields a 0 x 0 matrix here, whereas the product throws.
    for (const Case c : {Case{2, 3, 3, 2}, Case{2, 3, 2, 2}, Case{1, 1, 0, 0}, Case{4, 1, 1, 4}}) {
        const QxMatrix<double> x(c.rowsA, c.colsA);
        const QxMatrix<double> y(c.rowsB, c.colsB);
        const QxMatrix<double> r = x + y;
        EXPECT_EQ(r.rows(), 0);
        EXPECT_EQ(r.cols(), 0);
    }
}

} // namespace
