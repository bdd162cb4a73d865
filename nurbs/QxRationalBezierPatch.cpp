/*
 * Evaluates a tensor-product patch by raising Bernstein values degree by degree, summing the
 * homogeneous control points first along u and then along v, and dividing by the weight only at
 * the end. The basis routine feeds the homogeneous derivatives, and these feed the Cartesian
 * evaluation, which alone checks the parameter range. Working values live in locals and scratch
 * buffers, so calls share no state.
 */
#include "nurbs/QxRationalBezierPatch.h"

#include "nurbs/QxScratchBuffer.h"

#include <algorithm>
#include <cstddef>

namespace {

struct Homogeneous {
    double x;
    double y;
    double z;
    double w;
};

// Raises the Bernstein values of degree r - 1 in b[0 .. r - 1] to degree r.
void raiseBernsteinDegree(double* b, int r, double t) {
    const double s = 1.0 - t;
    double saved = 0.0;
    // Works in place because saved carries the share of the old value that belongs to the next
    // entry. With t = 0.25 and r = 2, {0.75, 0.25} becomes {0.5625, 0.375, 0.0625}, which still
    // sums to 1.
    for (int j = 0; j < r; ++j) {
        const double previous = b[j];
        b[j] = saved + s * previous;
        saved = t * previous;
    }
    b[r] = saved;
}

bool countMatches(std::size_t count, int du, int dv) {
    // The casts come before the additions, so the product is formed in size_t rather than int.
    return du >= 0 && dv >= 0 &&
           count == (static_cast<std::size_t>(du) + 1) * (static_cast<std::size_t>(dv) + 1);
}

} // namespace

void bernsteinBasisWithDerivatives(std::span<double> values, std::span<double> derivatives,
                                   double t, int degree) {
    if (degree < 0) {
        return;
    }
    const std::size_t size = static_cast<std::size_t>(degree) + 1;
    if (values.size() < size || derivatives.size() < size) {
        return;
    }
    double* b = values.data();
    double* d = derivatives.data();
    b[0] = 1.0;
    for (int r = 1; r < degree; ++r) {
        raiseBernsteinDegree(b, r, t);
    }
    // b holds degree n - 1 now (for n >= 1): the derivatives come from it.
    if (degree == 0) {
        d[0] = 0.0;
        return;
    }
    const double n = degree;
    // Must run before the last raise overwrites b. For n = 2 and t = 0.25, b starts with {0.75,
    // 0.25} and d becomes {-1.5, 1, 0.5}; the missing neighbours at both ends count as zero.
    for (int i = 0; i <= degree; ++i) {
        const double left = i > 0 ? b[i - 1] : 0.0;
        const double right = i < degree ? b[i] : 0.0;
        d[i] = n * (left - right);
    }
    raiseBernsteinDegree(b, degree, t);
}

void bezierPatchDerivatives(Qx4DPoint (&A)[2][2], std::span<const Qx4DPoint> points, int du, int dv,
                            double u, double v) {
    for (auto& row : A) {
        for (Qx4DPoint& entry : row) {
            entry = Qx4DPoint();
        }
    }
    if (!countMatches(points.size(), du, dv)) {
        return;
    }
    const std::size_t su = static_cast<std::size_t>(du) + 1;
    const std::size_t sv = static_cast<std::size_t>(dv) + 1;
    // Rows 0 and 1 of the u functions, then of the v functions.
    QxScratchBuffer<double, 64> basisU(2 * su);
    QxScratchBuffer<double, 64> basisV(2 * sv);
    bernsteinBasisWithDerivatives({basisU.data(), su}, {basisU.data() + su, su}, u, du);
    bernsteinBasisWithDerivatives({basisV.data(), sv}, {basisV.data() + sv, sv}, v, dv);
    const int ku = std::min(du, 1);
    const int kv = std::min(dv, 1);

    // One partial sum per v index, overwritten for each u order, so the v orders that follow share
    // the same u sums.
    QxScratchBuffer<Homogeneous, 32> column(sv);
    for (int k = 0; k <= ku; ++k) {
        const double* rowU = basisU.data() + k * su;
        for (std::size_t j = 0; j < sv; ++j) {
            Homogeneous sum{0.0, 0.0, 0.0, 0.0};
            const Qx4DPoint* p = points.data() + su * j;
            for (std::size_t i = 0; i < su; ++i) {
                const double b = rowU[i];
                sum.x += b * p[i].x;
                sum.y += b * p[i].y;
                sum.z += b * p[i].z;
                sum.w += b * p[i].w;
            }
            column[j] = sum;
        }
        // For k = 0 this runs up to l = 1, for k = 1 only l = 0, so the mixed derivative is not
        // computed.
        for (int l = 0; l <= std::min(kv, 1 - k); ++l) {
            const double* rowV = basisV.data() + l * sv;
            Homogeneous sum{0.0, 0.0, 0.0, 0.0};
            for (std::size_t j = 0; j < sv; ++j) {
                const double b = rowV[j];
                sum.x += b * column[j].x;
                sum.y += b * column[j].y;
                sum.z += b * column[j].z;
                sum.w += b * column[j].w;
            }
            A[l][k] = Qx4DPoint(sum.x, sum.y, sum.z, sum.w);
        }
    }
}

bool evaluateRationalBezierPatch(Qx3DPoint& point, Qx3DPoint& derivativeU, Qx3DPoint& derivativeV,
                                 std::span<const Qx4DPoint> points, int du, int dv, double u,
                                 double v) {
    // Written so that NaN parameters fail too.
    if (!(u >= 0.0 && u <= 1.0 && v >= 0.0 && v <= 1.0) || !countMatches(points.size(), du, dv)) {
        return false;
    }
    Qx4DPoint A[2][2];
    bezierPatchDerivatives(A, points, du, dv, u, v);
    const double w = A[0][0].w;
    if (w == 0.0) {
        return false;
    }
    const Qx3DPoint p(A[0][0].x / w, A[0][0].y / w, A[0][0].z / w);
    const Qx4DPoint& hu = A[0][1];
    const Qx4DPoint& hv = A[1][0];
    // The quotient rule of rational derivatives.
    const Qx3DPoint ru = Qx3DPoint(hu.x, hu.y, hu.z) - hu.w * p;
    const Qx3DPoint rv = Qx3DPoint(hv.x, hv.y, hv.z) - hv.w * p;
    // The outputs are written only after the last check, which is what leaves them untouched on
    // failure.
    point = p;
    derivativeU = Qx3DPoint(ru.x / w, ru.y / w, ru.z / w);
    derivativeV = Qx3DPoint(rv.x / w, rv.y / w, rv.z / w);
    return true;
}
