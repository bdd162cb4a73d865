#include "geometry/QxJacobiLeastSquares.h"

#include "geometry/QxOrderedBlockLoop.h"
#include "geometry/QxParallelWork.h"

#include <memory>

namespace {

using JacobiSums = QxOrderedBlockLoop::Sums;

// The updated residual r -= alpha A t drifts from b - A x by rounding; the
// true one is formed every jacobiRefreshPeriod steps and before any stop.
constexpr long long jacobiRefreshPeriod = 50;

std::unique_ptr<double[]> jacobiWork(std::size_t size) {
    return std::make_unique_for_overwrite<double[]>(size);
}

} // namespace

bool solveJacobiLeastSquares(double* x, const QxCompressedMatrix& A, const double* b,
                             double tolerance, bool alone) {
    const int n = A.rows();
    if (n != A.columns() || n == 0)
        return false;
    const std::size_t size = static_cast<std::size_t>(n);
    const auto r = jacobiWork(size); // b - A x
    const auto g = jacobiWork(size); // A^T r
    const auto z = jacobiWork(size); // preconditioned gradient
    // The search direction starts at zero: the first gradient(0.0) reads it
    // (0 * t), and a NaN left in fresh memory would spoil x.
    const auto t = std::make_unique<double[]>(size);
    const auto q = jacobiWork(size); // A t
    const auto w = jacobiWork(size); // inverse squared column lengths
    // The products spread over threads for large systems solved alone: a
    // step's blocks are too short to wait for a thread another program holds
    // up. The plain vector updates between them stay on the calling thread,
    // where they cost less than handing out the blocks.
    QxOrderedBlockLoop loop(size, alone && n >= QxParallelWork::kCheapItems);
    QxOrderedBlockLoop vectorLoop(size, false);

    double b2 = 0.0;
    for (std::size_t i = 0; i < size; ++i)
        b2 += b[i] * b[i];
    const double limit = b2 * (n * tolerance * tolerance);

    loop.run([&](std::size_t begin, std::size_t end) {
        for (std::size_t j = begin; j < end; ++j) {
            const double c = A.columnNorm2(j);
            w[j] = c > 0.0 ? 1.0 / c : 0.0;
        }
        return JacobiSums{};
    });
    // r = b - A x; returns |r|^2.
    const auto trueResidual = [&] {
        return loop.run([&](std::size_t begin, std::size_t end) {
            double sum = 0.0;
            for (std::size_t i = begin; i < end; ++i) {
                r[i] = b[i] - A.rowTimes(i, x);
                sum += r[i] * r[i];
            }
            return JacobiSums{sum, 0.0};
        })[0];
    };
    // g = A^T r, z = w g; returns g . z. With alpha != 0 it first takes the
    // step x += alpha t.
    const auto gradient = [&](double alpha) {
        return loop.run([&](std::size_t begin, std::size_t end) {
            double sum = 0.0;
            for (std::size_t j = begin; j < end; ++j) {
                x[j] += alpha * t[j];
                g[j] = A.columnTimes(j, r.get());
                z[j] = w[j] * g[j];
                sum += g[j] * z[j];
            }
            return JacobiSums{sum, 0.0};
        })[0];
    };

    double rho = trueResidual();
    if (rho <= limit)
        return true;
    double gamma = gradient(0.0);
    vectorLoop.run([&](std::size_t begin, std::size_t end) {
        for (std::size_t j = begin; j < end; ++j)
            t[j] = z[j];
        return JacobiSums{};
    });
    double checkedRho = rho;
    const long long maxSteps = 10LL * n;
    for (long long step = 1; step <= maxSteps && gamma > 0.0; ++step) {
        // q = A t; delta = |q|^2
        const double delta = loop.run([&](std::size_t begin, std::size_t end) {
            double sum = 0.0;
            for (std::size_t i = begin; i < end; ++i) {
                q[i] = A.rowTimes(i, t.get());
                sum += q[i] * q[i];
            }
            return JacobiSums{sum, 0.0};
        })[0];
        if (!(delta > 0.0))
            break;
        const double alpha = gamma / delta;
        // r -= alpha q
        rho = vectorLoop.run([&](std::size_t begin, std::size_t end) {
            double sum = 0.0;
            for (std::size_t i = begin; i < end; ++i) {
                r[i] -= alpha * q[i];
                sum += r[i] * r[i];
            }
            return JacobiSums{sum, 0.0};
        })[0];
        const bool check = rho <= limit || step % jacobiRefreshPeriod == 0;
        double gammaNew = 0.0;
        if (check) {
            // Take the step, then decide on the true residual of the new x.
            vectorLoop.run([&](std::size_t begin, std::size_t end) {
                for (std::size_t j = begin; j < end; ++j)
                    x[j] += alpha * t[j];
                return JacobiSums{};
            });
            rho = trueResidual();
            if (rho <= limit || !(rho < checkedRho))
                break; // converged, or rounding stops any further progress
            checkedRho = rho;
            gammaNew = gradient(0.0);
        } else {
            gammaNew = gradient(alpha);
        }
        const double beta = gammaNew / gamma;
        gamma = gammaNew;
        // t = z + beta t
        vectorLoop.run([&](std::size_t begin, std::size_t end) {
            for (std::size_t j = begin; j < end; ++j)
                t[j] = z[j] + beta * t[j];
            return JacobiSums{};
        });
    }
    return true;
}
