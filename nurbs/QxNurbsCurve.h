#pragma once
// Rational B-spline curve in space, and a shape. Control points are stored
// weighted (w*X, w*Y, w*Z, w). Open and closed (periodic) curves share one
// representation: a closed curve takes control-point indices modulo n and may
// hold more knots. Degree 0 marks an empty or rejected curve, which every
// evaluation refuses.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"

#include <vector>

class QxNurbsCurve : public Qx3DFigure {
public:
    QxNurbsCurve() = default;
    // Validates (open: m = n + p + 1 and n > p; closed: m >= n + p + 1); a
    // rejected curve is left empty. Accepted: with `stretch` the knot spans
    // are widened to `minimumSpan`, and a closed curve whose knot 1 equals
    // knot p has its seam shifted backward p - 1 times.
    QxNurbsCurve(std::vector<double> knots, int degree, std::vector<Qx4DPoint> controlPoints,
                 bool closed, bool stretch = false, double minimumSpan = 0.0);
    QxNurbsCurve(const QxNurbsCurve& other);
    QxNurbsCurve& operator=(const QxNurbsCurve& other);
    QxNurbsCurve(QxNurbsCurve&&) noexcept = default;
    QxNurbsCurve& operator=(QxNurbsCurve&&) noexcept = default;
    ~QxNurbsCurve() override = default;

    // False (unchanged) when the counts do not fit; n > p is not required.
    bool init(int degree, std::vector<double> knots, std::vector<Qx4DPoint> controlPoints,
              bool closed, bool normalizeSeam);

    // Maps every Cartesian control point affinely; weights unchanged. The
    // cached box is not updated.
    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ,
                                   const Qx3DTMatrix& m) const override;
    // The cached box; six zeros without control points.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    bool getParameterRange(double& start, double& end) const;
    // Evaluation uses t as passed: outside the range it extrapolates.
    bool getPosition(double t, Qx4DPoint& out) const;
    bool getPosition3D(double t, Qx3DPoint& out) const;
    // getPosition3D at each of `count` parameters, the same to the bit:
    // found[i] says whether point i was found (its x, y, z are then set at
    // xyz[3 * i ...]). Runs of parameters in one span are evaluated up to four
    // at a time where the processor has 256-bit lanes. Defined in
    // QxNurbsCurvePoints.cpp.
    void getPositions3D(const double* ts, int count, double* xyz, bool* found) const;
    // The same with each parameter's span given: spans[i] is
    // findKnotSpan(getKnotVector(), ts[i], getDegree()).
    void getPositions3D(const double* ts, const int* spans, int count, double* xyz,
                        bool* found) const;
    bool getDerivative(Qx4DPoint& out, double t, int order) const;
    bool getDerivative3D(Qx3DPoint& out, double t, int order) const;

    bool getKnot(unsigned index, double& out) const;
    // False when the value would break the order with a neighbour.
    bool setKnot(unsigned index, double value);
    bool getControlPoint(Qx4DPoint& out, unsigned index) const;
    bool setControlPoint(const Qx4DPoint& point, unsigned index);
    bool getControlPoint3D(unsigned index, Qx3DPoint& out) const;
    bool setControlPoint3D(unsigned index, const Qx3DPoint& point);
    bool setControlPoints(const std::vector<Qx4DPoint>& points);
    // Replaces the knot values when the count is kept (no ordering test).
    bool setKnotVector(const std::vector<double>& knots);

    // The box of the box points: the ends and the weighted midpoints of
    // consecutive control points (closed: of every cyclic pair). It follows
    // the curve more closely than the control polygon and need not enclose it.
    void updateBoundingBox();

    // Reverses the parameter direction in place; the new knots start at 0.
    // Defined in QxCurveSampling.cpp.
    void reverse();
    // Number of knots equal to t within geometricTolerance (see
    // knotMultiplicity); 0 for an empty curve. Defined in QxCurveSampling.cpp.
    int getKnotMultiplicity(double t) const;

    int getDegree() const noexcept { return degree_; }
    bool isClosed() const noexcept { return closed_; }
    const std::vector<double>& getKnotVector() const noexcept { return knots_; }
    const std::vector<Qx4DPoint>& getControlPoints() const noexcept { return points_; }
    std::size_t getKnotCount() const noexcept { return knots_.size(); }
    std::size_t getControlPointCount() const noexcept { return points_.size(); }
    bool isEmpty() const noexcept { return degree_ == 0 || points_.empty(); }

private:
    bool isEvaluable() const noexcept;
    // getPosition's sum at t in span s (a span findKnotSpan gave).
    Qx4DPoint positionInSpan(double t, int s) const;
    void normalizeSeam();
    template <typename Visit>
    void forEachBoxPoint(Visit&& visit) const;

    std::vector<double> knots_;
    std::vector<Qx4DPoint> points_;
    int degree_ = 0;
    bool closed_ = false;
    double box_[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                      emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
};
