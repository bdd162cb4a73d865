#pragma once
// Planar rational B-spline curve: control points (x*w, y*w, w), the third
// component being the weight. Animation curves ((time, value) pairs), trim
// curves in a surface's parameter plane and planar imported curves use it.
// Degree 0 marks an empty or rejected curve, which every evaluation refuses.

#include "geometry/QxVectors.h"

#include <vector>

class QxBSplineCurve {
public:
    QxBSplineCurve() = default;
    // Copies the data and validates: open curves need m = n + p + 1 and n > p,
    // closed ones m >= n + p + 1. Rejected data leave an empty curve.
    QxBSplineCurve(std::vector<double> knots, std::vector<Qx3DVector> controlPoints, int degree,
                   bool closed);
    QxBSplineCurve(const QxBSplineCurve& other);
    QxBSplineCurve& operator=(const QxBSplineCurve& other);
    QxBSplineCurve(QxBSplineCurve&&) noexcept = default;
    QxBSplineCurve& operator=(QxBSplineCurve&&) noexcept = default;
    virtual ~QxBSplineCurve() = default;

    // False (unchanged) when the counts do not fit; n > p is not required.
    bool init(int degree, std::vector<Qx3DVector> controlPoints, std::vector<double> knots,
              bool closed);

    bool getParameterRange(double& start, double& end) const;
    // Homogeneous point at t clamped into the range; false when the basis does
    // not sum to 1 (or the curve is empty).
    bool getPosition(double t, Qx3DVector& out) const;
    bool getPosition2D(double t, Qx2DVector& out) const;
    // Cartesian k-th derivative at t (not clamped); false when k > p.
    bool getDerivative2D(Qx2DVector& out, double t, int order) const;
    // The points at count + 1 equally spaced parameters; a failed evaluation
    // repeats the previous point ((0, 0) for the first).
    bool sample(std::vector<Qx2DVector>& out, unsigned count) const;

    bool getControlPoint(unsigned index, Qx3DVector& out) const;
    bool setControlPoint(unsigned index, const Qx3DVector& point);
    bool getControlPoint2D(unsigned index, Qx2DVector& out) const;
    bool setControlPoint2D(unsigned index, const Qx2DVector& point);

    // Cached max and min x of the Cartesian control points; 0, 0 when empty.
    void getXRange(double& maxX, double& minX) const;
    // The cached planar box; all 0 (the point (0, 0)) when there are no points.
    void getBoundingBox2D(double& maxX, double& maxY, double& minX, double& minY) const {
        if (points_.empty()) {
            maxX = maxY = minX = minY = 0.0;
            return;
        }
        maxX = maxX_;
        maxY = maxY_;
        minX = minX_;
        minY = minY_;
    }
    int getKnotMultiplicity(double t) const;
    void updateBoundingBox();

    int getDegree() const noexcept { return degree_; }
    bool isClosed() const noexcept { return closed_; }
    const std::vector<double>& getKnotVector() const noexcept { return knots_; }
    const std::vector<Qx3DVector>& getControlPoints() const noexcept { return points_; }
    std::size_t getKnotCount() const noexcept { return knots_.size(); }
    std::size_t getControlPointCount() const noexcept { return points_.size(); }

    // Replaces the knot vector when it keeps the count; used by parameter
    // normalisation, which changes only the knot values.
    bool setKnotVector(const std::vector<double>& knots);

private:
    bool isEvaluable() const noexcept;
    // The homogeneous point at t as passed (no clamping); false when the
    // span cannot be found.
    bool evaluate(double t, Qx3DVector& out, double& basisSum) const;

    std::vector<double> knots_;
    std::vector<Qx3DVector> points_;
    int degree_ = 0;
    bool closed_ = false;
    double maxX_ = -1.0;
    double maxY_ = -1.0;
    double minX_ = 1.0;
    double minY_ = 1.0;
};
