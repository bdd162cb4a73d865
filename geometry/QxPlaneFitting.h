#pragma once
// Small numeric routines shared by the interactive operations, the
// triangulation, the mesh code and the file readers: angle reduction, the
// centroid and normal of a point loop, the circumcentre of a plane triangle,
// the best-fit plane of a point cloud and the symmetric eigen decomposition
// behind it.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxMatrix.h"

#include <vector>

// fmod(a, 2*pi) folded into [-pi, pi].
double normalizeAngle(double a);

// centre = mean of the points; normal = sum of (p_i - centre) x (p_i+1 - centre)
// over consecutive pairs (the closing pair last -> first is not added),
// normalised when its length is at least 1e-12. False for an empty list.
bool getPolygonCentroidAndNormal(const std::vector<Qx3DPoint>& points, Qx3DPoint& centre,
                                 Qx3DPoint& normal);

// Centre of the circle through (xs[k], ys[k]), k = 0, 1, 2. False (outputs
// untouched) when the points are collinear within 1e-13 of the doubled area.
bool circumcenter2D(const double* xs, const double* ys, double& cx, double& cy);

// Best-fit plane: centre = mean; the eigenvectors of the covariance (divided by
// the count) sorted by ascending eigenvalue give normal, secondAxis and
// thirdAxis with lambda1 <= lambda2 <= lambda3; the normal is negated when
// (thirdAxis x secondAxis) . normal < 0. False for an empty list.
bool fitPlaneToPoints(const std::vector<Qx3DPoint>& points, Qx3DPoint& centre, Qx3DPoint& normal,
                      Qx3DPoint& secondAxis, Qx3DPoint& thirdAxis, double& lambda1, double& lambda2,
                      double& lambda3);

// Eigenvalues (diagonal order, unsorted) and eigenvectors (eigenvectors[k] is
// the vector of eigenvalues[k]) of the symmetric matrix a by Jacobi rotations.
// At most iterationLimit rotations; iterationLimit receives the number done.
// Stops when every off-diagonal element is below tolerance. False when a is not
// square or empty.
bool jacobiEigenDecomposition(std::vector<double>& eigenvalues,
                              std::vector<std::vector<double>>& eigenvectors, int& iterationLimit,
                              const QxMatrix<double>& a, double tolerance);
