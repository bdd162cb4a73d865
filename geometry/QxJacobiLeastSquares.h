#pragma once
// Least squares A x ~ b by conjugate gradients on the normal equations with
// a Jacobi preconditioner (the squared column lengths of A), for large
// systems solved often, such as the Loop-surface fit.

#include "geometry/QxCompressedMatrix.h"

// Minimises |A x - b| for a square A. x holds the start value on entry and
// the solution on return; b holds n = A.rows() doubles. It stops once the true
// residual of x satisfies |A x - b|^2 <= n tolerance^2 |b|^2, when the
// residual stops shrinking, or after 10 n steps. False only when A is not
// square or is empty (x unchanged); otherwise true, converged or not. The
// products spread over threads for large systems unless `alone` is false
// (a caller that runs several solves at once keeps each on its thread); the
// result does not depend on the thread count. Work arrays are made once per
// call, never per step.
bool solveJacobiLeastSquares(double* x, const QxCompressedMatrix& A, const double* b,
                             double tolerance, bool alone = true);
