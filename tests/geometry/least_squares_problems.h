/*
 * Supplies residual functions with known answers, handed to the solver through the
 * QxLeastSquaresFunction interface. One draws a linear system from a seed and can work out its own
 * minimiser; the other samples a curve from the parameters that a fit should recover. Both
 * evaluate methods write into an output that the caller has already sized to residualCount(), and
 * they change no member, so one object can serve several solves.
 */
#pragma once
// Least-squares problems the solver's tests and benchmarks share: a random
// linear one with its exact solution, and an exponential fit.

#include "geometry/QxLeastSquares.h"

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

// f(x) = M x - b.
class LinearResidual : public QxLeastSquaresFunction {
public:
    // The matrix is stored row by row, m * n values. One engine fills the matrix first and the
    // right-hand side after it, so changing the order of the loops changes the problem that a seed
    // stands for.
    LinearResidual(int m, int n, unsigned seed) : m_(m), n_(n), matrix_(m * n), rhs_(m) {
        std::mt19937 engine(seed);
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

    // Least-squares solution from the normal equations by Gaussian elimination.
    std::vector<double> solution() const {
        // Here a becomes M^T M and b becomes M^T rhs, the n by n system whose solution minimises
        // |M x - rhs|.
        std::vector<double> a(n_ * n_, 0.0);
        std::vector<double> b(n_, 0.0);
        for (int r = 0; r < n_; ++r) {
            for (int c = 0; c < n_; ++c) {
                for (int i = 0; i < m_; ++i) {
                    a[r * n_ + c] += matrix_[i * n_ + r] * matrix_[i * n_ + c];
                }
            }
            for (int i = 0; i < m_; ++i) {
                b[r] += matrix_[i * n_ + r] * rhs_[i];
            }
        }
        // There are no row exchanges, so each pivot must be non-zero. That holds when the columns
        // of M are linearly independent, because M^T M is then positive definite.
        for (int k = 0; k < n_; ++k) {
            for (int r = k + 1; r < n_; ++r) {
                const double f = a[r * n_ + k] / a[k * n_ + k];
                for (int c = k; c < n_; ++c) {
                    a[r * n_ + c] -= f * a[k * n_ + c];
                }
                b[r] -= f * b[k];
            }
        }
        std::vector<double> x(n_);
        for (int r = n_ - 1; r >= 0; --r) {
            double s = b[r];
            for (int c = r + 1; c < n_; ++c) {
                s -= a[r * n_ + c] * x[c];
            }
            x[r] = s / a[r * n_ + r];
        }
        return x;
    }

private:
    int m_;
    int n_;
    std::vector<double> matrix_;
    std::vector<double> rhs_;
};

// `count` samples of y = a exp(b t), `step` apart in t from 0, fitted by
// (a, b), or by b alone when `scalar`.
class ExponentialFit : public QxLeastSquaresFunction {
public:
    ExponentialFit(double a, double b, bool scalar, int count = 12, double step = 0.25)
        : a_(a), scalar_(scalar) {
        // With the defaults, t runs from 0 to 2.75. The samples carry no noise, so the residuals
        // vanish at the generating parameters.
        for (int i = 0; i < count; ++i) {
            const double t = step * i;
            samples_.push_back({t, a * std::exp(b * t)});
        }
    }
    void evaluate(std::vector<double>& out, const std::vector<double>& in) const override {
        // In scalar mode in[0] is b, not a, and a stays at the constructor's value.
        const double a = scalar_ ? a_ : in[0];
        const double b = scalar_ ? in[0] : in[1];
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            out[i] = a * std::exp(b * samples_[i].t) - samples_[i].y;
        }
    }
    int residualCount() const override { return static_cast<int>(samples_.size()); }
    int parameterCount() const override { return scalar_ ? 1 : 2; }

private:
    struct Sample {
        double t;
        double y;
    };
    double a_;
    bool scalar_;
    std::vector<Sample> samples_;
};
