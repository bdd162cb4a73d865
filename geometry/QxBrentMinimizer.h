#pragma once
// One-dimensional minimisation by Brent's method: golden-section steps
// combined with parabolic interpolation through the three best points so far.

// The objective of minimizeBrent.
class QxScalarFunction {
public:
    virtual ~QxScalarFunction() = default;
    virtual double evaluate(const double& t) = 0;

protected:
    QxScalarFunction() = default;
    QxScalarFunction(const QxScalarFunction&) = default;
    QxScalarFunction& operator=(const QxScalarFunction&) = default;
};

// Finds a local minimum of `objective` inside the bracket [end1, end2] (either
// order), starting at `start`, a point between the ends whose value is not
// above theirs. `tol` is relative to |x|; the convergence test adds an
// absolute floor of 1e-10. Returns the number of steps taken (objective
// evaluations after the first): 0 ... 99 when the test passed, 100 when the
// cap was reached. xmin is written on every path: the best point found.
int minimizeBrent(const double& end1, const double& end2, const double& start,
                  QxScalarFunction& objective, const double& tol, double& xmin);
