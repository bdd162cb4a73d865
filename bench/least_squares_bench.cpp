// Levenberg-Marquardt solver on a linear 20 x 3 problem, a two-parameter
// exponential fit and the scalar path.

#include "geometry/QxLeastSquares.h"

#include "bench_busy_cores.h"
#include "bench_thread_count.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

class LinearResidual : public QxLeastSquaresFunction {
public:
    LinearResidual(int m, int n) : m_(m), n_(n), matrix_(m * n), rhs_(m) {
        std::mt19937 engine(3);
        std::uniform_real_distribution<double> value(-2.0, 2.0);
        for (double& v : matrix_) {
            v = value(engine);
        }
        for (double& v : rhs_) {
            v = value(engine);
        }
    }
    void evaluate(std::vector<double>& out, const std::vector<double>& in) const override {
        for (int i = 0; i < m_; ++i) {
            double s = -rhs_[i];
            for (int j = 0; j < n_; ++j) {
                s += matrix_[i * n_ + j] * in[j];
            }
            out[i] = s;
        }
    }
    int residualCount() const override { return m_; }
    int parameterCount() const override { return n_; }

private:
    int m_;
    int n_;
    std::vector<double> matrix_;
    std::vector<double> rhs_;
};

// y = a exp(b t) sampled at 32 points; fitted by (a, b) or by b alone.
class ExponentialFit : public QxLeastSquaresFunction {
public:
    explicit ExponentialFit(bool scalar) : scalar_(scalar) {
        for (int i = 0; i < 32; ++i) {
            t_.push_back(0.1 * i);
            y_.push_back(2.0 * std::exp(0.3 * 0.1 * i));
        }
    }
    void evaluate(std::vector<double>& out, const std::vector<double>& in) const override {
        const double a = scalar_ ? 2.0 : in[0];
        const double b = scalar_ ? in[0] : in[1];
        for (std::size_t i = 0; i < t_.size(); ++i) {
            out[i] = a * std::exp(b * t_[i]) - y_[i];
        }
    }
    int residualCount() const override { return static_cast<int>(t_.size()); }
    int parameterCount() const override { return scalar_ ? 1 : 2; }

private:
    bool scalar_;
    std::vector<double> t_;
    std::vector<double> y_;
};

// The numeric Jacobian's columns run in parallel once residuals x
// parameters reach 512 (the 200-residual rows).
void BM_SolveLinear(benchmark::State& state) {
    const LinearResidual f(static_cast<int>(state.range(0)), 3);
    const ThreadCount threads(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        std::vector<double> x{0.0, 0.0, 0.0};
        benchmark::DoNotOptimize(solveLeastSquares(x, f));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_SolveLinear)->ArgsProduct({{20, 200}, threadCounts()});

void BM_SolveExponentialFit(benchmark::State& state) {
    const ExponentialFit f(false);
    for (auto _ : state) {
        std::vector<double> x{1.5, 0.4};
        benchmark::DoNotOptimize(solveLeastSquares(x, f));
        benchmark::DoNotOptimize(x.data());
    }
}
BENCHMARK(BM_SolveExponentialFit);

void BM_SolveScalar(benchmark::State& state) {
    const ExponentialFit f(true);
    for (auto _ : state) {
        double x = 0.45;
        benchmark::DoNotOptimize(solveLeastSquares1D(x, f));
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_SolveScalar);

} // namespace

KM_BENCHMARK_MAIN_WITH_BUSY_CORES();
