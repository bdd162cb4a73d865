#pragma once
// Rational B-spline surface, and a shape: a tensor product of a u and a v
// direction, each with its degree, knots, control-point count and closed flag.
// The grid holds nu * nv weighted points, point (i, j) at element i + nu * j
// (u fastest). Per-direction operations take a direction code: 1 = u, any
// other value = v. Degree 0 marks an empty or rejected surface, which every
// evaluation refuses.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx4DPoint.h"
#include "nurbs/QxSamplePlanes.h"

#include <vector>

class QxNurbsSurface : public Qx3DFigure {
public:
    QxNurbsSurface() = default;
    // Validates (below); a rejected surface is emptied but keeps its counts.
    // Accepted: with `stretch` the knot spans are widened to `minimumSpan`,
    // then the seams of closed directions are normalised.
    QxNurbsSurface(std::vector<double> knotsU, std::vector<double> knotsV, int countU,
                   int countV, std::vector<Qx4DPoint> grid, int degreeU, int degreeV,
                   bool closedU, bool closedV, bool stretch = false, double minimumSpan = 0.0);
    QxNurbsSurface(const QxNurbsSurface& other);
    QxNurbsSurface& operator=(const QxNurbsSurface& other);
    QxNurbsSurface(QxNurbsSurface&&) noexcept = default;
    QxNurbsSurface& operator=(QxNurbsSurface&&) noexcept = default;
    ~QxNurbsSurface() override = default;

    // Each direction is checked by its own rule (open: exactly count + degree
    // + 1 knots, closed: at least that many) and the grid must hold nu * nv
    // points. Rejected: the surface is emptied and false returned.
    bool init(std::vector<double> knotsU, std::vector<double> knotsV, int countU, int countV,
              std::vector<Qx4DPoint> grid, int degreeU, int degreeV, bool closedU, bool closedV,
              bool stretch, double minimumSpan, bool normalizeSeams);

    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ,
                                   const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    bool getParameterRange(double& start, double& end, int direction) const;
    // Closed directions wrap into the range, open ones are clamped.
    void wrapParameters(double& u, double& v) const;
    bool getPosition(double u, double v, Qx4DPoint& out) const;
    bool getPosition3D(double u, double v, Qx3DPoint& out) const;
    // The basis values of the parameters of one direction (1 = u, 2 = v),
    // for positions at many pairs of shared parameters: each parameter
    // wrapped and located as getPosition does, its knot span into spans[i]
    // (-1 when it has none) and its degree + 1 basis values into
    // bases[i * (degree + 1) ...]. False, writing nothing, when the surface
    // cannot be evaluated.
    bool getPositionBases(int direction, const double* parameters, int count, int* spans,
                          double* bases) const;
    // getPosition3D from such values (u's span and values, v's), with the
    // same result bit for bit; false where it is false.
    bool getPosition3D(int spanU, const double* nu, int spanV, const double* nv,
                       Qx3DPoint& out) const;
    // That getPosition3D at one u (its span and values) and `count` v's
    // (spansV[m] and the degree + 1 values at basesV + m (degree + 1)) into
    // out[m], the origin where it is false: the same points bit for bit, each
    // control row's u sum found once.
    void getPositions3DAlongV(int spanU, const double* nu, int count, const int* spansV,
                              const double* basesV, Qx3DPoint* out) const;
    // The same at one v and `count` u's (spansU[m], basesU + m (degree + 1)),
    // the span's control rows and each u span's columns found once.
    void getPositions3DAlongU(int spanV, const double* nv, int count, const int* spansU,
                              const double* basesU, Qx3DPoint* out) const;
    // out[l * (order + 1) + k] = homogeneous derivative of order k along u
    // and l along v (zero where k + l > order or beyond a degree); the
    // parameters are used as passed. out must hold (order + 1)^2 points.
    bool getHomogeneousDerivatives(Qx4DPoint* out, int order, double u, double v) const;
    // Cartesian partial derivatives, same layout; out holds (order + 1)^2.
    bool getDerivatives3D(Qx3DPoint* out, double u, double v, int order) const;
    bool getFirstDerivatives(double u, double v, Qx4DPoint& du, Qx4DPoint& dv) const;
    bool getFirstDerivatives3D(double u, double v, Qx3DPoint& du, Qx3DPoint& dv) const;
    bool getPositionAndNormal(double u, double v, Qx3DPoint& point, Qx3DPoint& normal) const;
    // getPositionAndNormal at every (us[k], vs[j]), k < countU, j < countV,
    // into points and normals at j * countU + k, with the same arithmetic
    // (the same results bit for bit), each parameter's basis computed once.
    // All parameters of a direction must lie in the knot span of its first
    // one; false, writing nothing, when they do not, for empty counts or
    // when the surface cannot be evaluated.
    bool getSpanPositionsAndNormals(const double* us, int countU, const double* vs, int countV,
                                    Qx3DPoint* points, Qx3DPoint* normals) const;
    // The basis rows of the parameters of one direction (1 = u, 2 = v), for
    // evaluating many samples that share parameters: each parameter wrapped
    // and located as getPositionAndNormal does, its knot span into spans[i]
    // (-1 when it has none) and its basis values and first derivatives into
    // bases[i * spanBasisSize(direction) ...]. False, writing nothing, when
    // the surface cannot be evaluated.
    std::size_t spanBasisSize(int direction) const noexcept;
    bool getSpanBases(int direction, const double* parameters, int count, int* spans,
                      double* bases) const;
    // getSpanPositionsAndNormals from such rows: basesU[k] (countU rows, all
    // of span spanU) and basesV[j] (countV rows of span spanV), with the same
    // results bit for bit. The surface must be evaluable and the counts at
    // least one.
    void getSpanPositionsAndNormals(int spanU, const double* const* basesU, int countU, int spanV,
                                    const double* const* basesV, int countV, Qx3DPoint* points,
                                    Qx3DPoint* normals) const;
    // The same into planes, sample j * countU + k of each.
    void getSpanPositionsAndNormals(int spanU, const double* const* basesU, int countU, int spanV,
                                    const double* const* basesV, int countV,
                                    const QxSamplePlanes& out) const;
    // Its points alone, the same bit for bit.
    void getSpanPositions(int spanU, const double* const* basesU, int countU, int spanV,
                          const double* const* basesV, int countV, Qx3DPoint* points) const;

    bool getKnot(int direction, unsigned index, double& out) const;
    // No ordering test: the caller keeps the vector sorted.
    bool setKnot(int direction, unsigned index, double value);
    bool getControlPoint(unsigned i, unsigned j, Qx4DPoint& out) const;
    bool setControlPoint(unsigned i, unsigned j, const Qx4DPoint& point);
    bool getControlPoint3D(unsigned i, unsigned j, Qx3DPoint& out) const;
    bool setControlPoint3D(unsigned i, unsigned j, const Qx3DPoint& point);
    bool setControlPoints(const std::vector<Qx4DPoint>& grid);

    int getControlPointCount(int direction) const noexcept {
        return direction == 1 ? countU_ : countV_;
    }
    int getDegree(int direction) const noexcept { return direction == 1 ? degreeU_ : degreeV_; }
    bool isClosed(int direction) const noexcept { return direction == 1 ? closedU_ : closedV_; }
    const std::vector<double>& getKnotVector(int direction) const noexcept {
        return direction == 1 ? knotsU_ : knotsV_;
    }
    const std::vector<Qx4DPoint>& getControlPoints() const noexcept { return grid_; }
    int getKnotMultiplicity(double t, int direction) const;
    bool isEmpty() const noexcept { return degreeU_ == 0 || degreeV_ == 0 || grid_.empty(); }

    // Reverses the parameter direction in place; the shape is unchanged.
    void reverseDirection(int direction);
    // Exchanges u and v (the point at (u, v) becomes the old one at (v, u));
    // always true. Defined in QxSurfaceKnotOps.cpp.
    bool swapDirections();
    void normalizeClosedSeams();
    // The box of all Cartesian control points.
    void updateBoundingBox();

private:
    bool isEvaluable() const noexcept;
    // The homogeneous point of spans (su, sv) from basis values nu and nv.
    Qx4DPoint positionFromBases(int su, const double* nu, int sv, const double* nv) const;
    // The sums of getHomogeneousDerivatives for spans (su, sv) from basis
    // derivative rows nu (du + 1 rows of degreeU + 1) and nv.
    void combineDerivatives(Qx4DPoint* out, int order, int su, int sv, int du, int dv,
                            const double* nu, const double* nv) const;
    bool accepts() const;
    void empty();

    int degreeU_ = 0;
    int degreeV_ = 0;
    std::vector<double> knotsU_;
    std::vector<double> knotsV_;
    int countU_ = 0;
    int countV_ = 0;
    std::vector<Qx4DPoint> grid_;
    bool closedU_ = false;
    bool closedV_ = false;
    double box_[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                      emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
};
