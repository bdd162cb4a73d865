#pragma once
// Small non-linear least-squares solver (Levenberg-Marquardt with Broyden
// rank-one Jacobian updates) and the vector helpers it is built on.

#include "geometry/QxMatrix.h"

#include <vector>

// The residual function of solveLeastSquares: maps n parameters to m residuals.
// evaluate is called from several threads at once (one per Jacobian column),
// each with its own input and output vectors, so it must not change shared
// state.
class QxLeastSquaresFunction {
public:
    virtual ~QxLeastSquaresFunction() = default;
    // Writes the m residuals for the n parameters of `in` into `out` (already
    // sized m by the caller).
    virtual void evaluate(std::vector<double>& out, const std::vector<double>& in) const = 0;
    virtual int residualCount() const = 0;
    virtual int parameterCount() const = 0;

protected:
    QxLeastSquaresFunction() = default;
    QxLeastSquaresFunction(const QxLeastSquaresFunction&) = default;
    QxLeastSquaresFunction& operator=(const QxLeastSquaresFunction&) = default;
};

// Minimises the sum of squared residuals of `function` starting at x, which is
// overwritten with the result. Returns the number of iterations (at most 10);
// 0 and x unchanged when there are no residuals, no parameters, fewer
// residuals than parameters, or x does not hold exactly n values. One
// parameter goes through solveLeastSquares1D.
int solveLeastSquares(std::vector<double>& x, const QxLeastSquaresFunction& function);

// The same method with scalars for a function of one parameter.
int solveLeastSquares1D(double& x, const QxLeastSquaresFunction& function);

// Forward-difference Jacobian (step 1e-9) at x: `values` receives m x n doubles
// row by row and `jacobian` the same values as an m x n matrix. The columns are
// evaluated in parallel.
void numericJacobian(const QxLeastSquaresFunction& function, double* values, int n,
                     QxMatrix<double>& jacobian, const std::vector<double>& x, int m);

// Forward-difference derivative (step 1e-9) of the m residuals of a function of
// one parameter at x.
void numericDerivative1D(const QxLeastSquaresFunction& function, double x, double* derivative,
                         int m);

// Euclidean norm.
double vectorNorm(const std::vector<double>& v);
// Sum of a[i] * b[i] over n entries, accumulated four terms at a time.
double dotProduct(int n, const double* a, const double* b);
void copyDoubles(int n, double* destination, const double* source);
