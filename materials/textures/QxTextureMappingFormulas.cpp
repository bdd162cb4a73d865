/*
 * Computes texture coordinates for the corners of one element by projecting them onto a plane,
 * box, cylinder or sphere fitted to a bounding box. The box is filled with add and then passed
 * through enlargeAndCentreOn before any mapping, because the mappings divide by its extents. Its
 * centre then serves as the cylinder's axis and the sphere's centre. The box mapping also needs a
 * side, which textureBoxSide picks from a normal such as textureFaceNormal gives. The two round
 * mappings finish with correctTextureSeam, since an element crossing the start of the turn would
 * otherwise run backwards through the whole image.
 */
#include "materials/textures/QxTextureMappingFormulas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Shared by the box margin, the smallest count and the near-axis tests, so a new value shifts all
// of them.
constexpr double textureMarginEpsilon = 5e-05;
constexpr double textureTwoPi = 2.0 * std::numbers::pi;

// Within 1e-07 per component.
bool textureVectorIsZero(double x, double y, double z) {
    return std::fabs(x) <= 1e-07 && std::fabs(y) <= 1e-07 && std::fabs(z) <= 1e-07;
}

// arccos of c with the ends snapped: pi below -0.99995, 0 above 0.99995.
double textureSnappedArccos(double c) {
    // The snap also keeps a cosine that rounding pushed past 1 away from acos, which would return
    // NaN. It swallows angles up to about 0.01 radian.
    if (c < -0.99995)
        return std::numbers::pi;
    if (c > 0.99995)
        return 0.0;
    return std::acos(c);
}

// The angle of a horizontal vector (hx, hy) of length len, measured from -x'
// and running to 2 pi when hy is above the threshold.
double textureAzimuth(double hx, double hy, double len, double turnThreshold) {
    // (0, -1) gives pi / 2, (1, 0) gives pi and (0, 1) gives 3 pi / 2. The threshold keeps a
    // vector along -x with a tiny positive hy at 0 instead of jumping to 2 pi.
    double phi = textureSnappedArccos(-hx / len);
    if (hy > turnThreshold)
        phi = textureTwoPi - phi;
    return phi;
}

} // namespace

void QxTextureProjectionBox::add(const Qx3DPoint& p) {
    max.x = std::max(max.x, p.x);
    max.y = std::max(max.y, p.y);
    max.z = std::max(max.z, p.z);
    min.x = std::min(min.x, p.x);
    min.y = std::min(min.y, p.y);
    min.z = std::min(min.z, p.z);
}

Qx3DPoint QxTextureProjectionBox::centre() const {
    return {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
}

// The margin gives a flat axis a non-zero extent to divide by. The shift then moves the box, not
// the points, and keeps its size: an axis from 2 to 2 with base 5 ends as 4.99995 to 5.00005.
void QxTextureProjectionBox::enlargeAndCentreOn(const Qx3DPoint& base) {
    double* hi[3] = {&max.x, &max.y, &max.z};
    double* lo[3] = {&min.x, &min.y, &min.z};
    const double b[3] = {base.x, base.y, base.z};
    for (int axis = 0; axis < 3; ++axis) {
        *hi[axis] += textureMarginEpsilon;
        *lo[axis] -= textureMarginEpsilon;
        const double shift = (*lo[axis] + *hi[axis]) / 2 - b[axis];
        *hi[axis] -= shift;
        *lo[axis] -= shift;
    }
}

// Small negative counts also become the positive minimum; larger ones keep their sign, which
// mirrors the image.
double effectiveTextureCount(double count) {
    return std::fabs(count) < textureMarginEpsilon ? textureMarginEpsilon : count;
}

void mapTextureParallel(const QxTextureElement& element, const QxTextureProjectionBox& box,
                        const QxTextureTiling& tiling) {
    for (std::size_t j = 0; j < element.corners.size(); ++j) {
        const Qx3DPoint& p = element.corners[j];
        element.u[j] = static_cast<float>(
            (p.x - box.min.x) * tiling.countU / (box.max.x - box.min.x) + tiling.startU);
        element.v[j] = static_cast<float>(
            (p.y - box.min.y) * tiling.countV / (box.max.y - box.min.y) + tiling.startV);
    }
}

// On a tie the later test wins: (1, 1, 0) gives 4, not 2, and a zero normal gives 6. The result
// stays 0 only if a component is NaN, and mapTextureBox then leaves the coordinates untouched.
int textureBoxSide(const Qx3DPoint& n) {
    const double ax = std::fabs(n.x);
    const double ay = std::fabs(n.y);
    const double az = std::fabs(n.z);
    int side = 0;
    if (ax >= ay && ax >= az)
        side = n.x < 0 ? 1 : 2;
    if (ay >= ax && ay >= az)
        side = n.y < 0 ? 3 : 4;
    if (az >= ax && az >= ay)
        side = n.z < 0 ? 5 : 6;
    return side;
}

void mapTextureBox(const QxTextureElement& element, int side, const QxTextureProjectionBox& box,
                   const QxTextureTiling& tiling) {
    // (value - from) * count / (to - from) + start.
    const auto scale = [](double value, double from, double to, double count, double start) {
        // Passing the higher bound as from reverses the direction: value 2 from 10 to 0 gives 0.8.
        // Sides 1, 4 and 6 reverse one axis so that, with positive counts, the image is not
        // mirrored when seen from outside.
        return static_cast<float>((value - from) * count / (to - from) + start);
    };
    const Qx3DPoint& lo = box.min;
    const Qx3DPoint& hi = box.max;
    const double cu = tiling.countU;
    const double cv = tiling.countV;
    const double su = tiling.startU;
    const double sv = tiling.startV;
    for (std::size_t j = 0; j < element.corners.size(); ++j) {
        const Qx3DPoint& p = element.corners[j];
        float& u = element.u[j];
        float& v = element.v[j];
        switch (side) {
        case 1:
            u = scale(p.y, hi.y, lo.y, cu, su);
            v = scale(p.z, lo.z, hi.z, cv, sv);
            break;
        case 2:
            u = scale(p.y, lo.y, hi.y, cu, su);
            v = scale(p.z, lo.z, hi.z, cv, sv);
            break;
        case 3:
            u = scale(p.x, lo.x, hi.x, cu, su);
            v = scale(p.z, lo.z, hi.z, cv, sv);
            break;
        case 4:
            u = scale(p.x, hi.x, lo.x, cu, su);
            v = scale(p.z, lo.z, hi.z, cv, sv);
            break;
        case 5:
            u = scale(p.y, lo.y, hi.y, cu, su);
            v = scale(p.x, lo.x, hi.x, cv, sv);
            break;
        case 6:
            u = scale(p.y, lo.y, hi.y, cu, su);
            v = scale(p.x, hi.x, lo.x, cv, sv);
            break;
        default:
            break;
        }
    }
}

void mapTextureCylinder(const QxTextureElement& element, const QxTextureProjectionBox& box,
                        const QxTextureTiling& tiling, bool singleTriangle) {
    const std::size_t n = element.corners.size();
    if (n == 0)
        return;
    const double cx = (box.min.x + box.max.x) / 2;
    const double cy = (box.min.y + box.max.y) / 2;
    const double height = box.max.z - box.min.z;
    // The element's centroid: the corner mean, or the triangles' 0.3333333.
    Qx3DPoint centroid;
    for (const Qx3DPoint& p : element.corners)
        centroid = centroid + p;
    centroid = element.triangle ? centroid * 0.3333333 : centroid * (1.0 / static_cast<double>(n));
    const double turnThreshold = singleTriangle ? 0.0 : textureMarginEpsilon;
    for (std::size_t j = 0; j < n; ++j) {
        const Qx3DPoint& p = element.corners[j];
        element.v[j] =
            static_cast<float>((p.z - box.min.z) * tiling.countV / height + tiling.startV);
        double dx = p.x - cx;
        double dy = p.y - cy;
        // A corner on the axis has no angle of its own, so it takes the centroid's. With the axis
        // at the origin, a triangle (0, 0), (1, 0), (0, -1) gets u 0.375 there, midway between 0.5
        // and 0.25 for count 1 and start 0.
        if (textureVectorIsZero(dx, dy, 0.0)) {
            dx = centroid.x - cx;
            dy = centroid.y - cy;
            if (textureVectorIsZero(dx, dy, 0.0)) {
                element.u[j] = 0.0f;
                continue;
            }
        }
        const double len = std::hypot(dx, dy);
        if (len >= textureMarginEpsilon)
            element.u[j] = static_cast<float>(textureAzimuth(dx, dy, len, turnThreshold) *
                                                  tiling.countU / textureTwoPi +
                                              tiling.startU);
    }
    correctTextureSeam(element.u, tiling.countU);
}

void mapTextureSphere(const QxTextureElement& element, const QxTextureProjectionBox& box,
                      const QxTextureTiling& tiling) {
    const std::size_t n = element.corners.size();
    if (n == 0)
        return;
    const Qx3DPoint c = box.centre();
    for (std::size_t j = 0; j < n; ++j) {
        const Qx3DPoint& p = element.corners[j];
        const Qx3DPoint d = p - c;
        double hx = d.x;
        double hy = d.y;
        if (std::fabs(d.x) < textureMarginEpsilon && std::fabs(d.y) < textureMarginEpsilon) {
            // A pole: lean towards the neighbouring corners.
            const Qx3DPoint& prev = element.corners[(j + n - 1) % n];
            const Qx3DPoint& next = element.corners[(j + 1) % n];
            // Moves the pole 1 % towards the mean of its neighbours, just enough to give it a
            // direction.
            const Qx3DPoint q = p * 0.99 + prev * 0.005 + next * 0.005;
            hx = q.x - c.x;
            hy = q.y - c.y;
            // Only the direction matters, so a very short lean is lengthened to pass the length
            // test below.
            if (std::hypot(hx, hy) < textureMarginEpsilon) {
                hx *= 20000.0;
                hy *= 20000.0;
            }
            if (textureVectorIsZero(hx, hy, 0.0) || textureVectorIsZero(d.x, d.y, d.z)) {
                element.u[j] = 0.0f;
                element.v[j] = 0.0f;
                continue;
            }
        }
        const double hLen = std::hypot(hx, hy);
        if (hLen < textureMarginEpsilon)
            continue;
        element.u[j] = static_cast<float>(textureAzimuth(hx, hy, hLen, textureMarginEpsilon) *
                                              tiling.countU / textureTwoPi +
                                          tiling.startU);
        const double dLen = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // This is the elevation above the equator, 0 to pi / 2, and d.z supplies the sign. With
        // countV 1 and startV 0 the poles get v 0 and 1 and the equator 0.5, so larger counts
        // spread out from the equator.
        double theta = textureSnappedArccos((hx * d.x + hy * d.y) / (dLen * hLen));
        if (d.z < 0)
            theta = -theta;
        element.v[j] =
            static_cast<float>(theta * tiling.countV / std::numbers::pi + tiling.startV + 0.5);
    }
    correctTextureSeam(element.u, tiling.countU);
}

// Neighbours more than half a turn apart are taken to lie across the seam, and the lower one is
// raised by a full turn. For countU 1, 0.9, 0.1, 0.95 becomes 0.9, 1.1, 0.95. Later steps see the
// values already raised, and the last corner is compared with the first.
void correctTextureSeam(std::span<float> u, double countU) {
    const std::size_t n = u.size();
    const double period = std::fabs(countU);
    for (std::size_t j = 0; j < n; ++j) {
        const std::size_t next = (j + 1) % n;
        const double d = static_cast<double>(u[next]) - static_cast<double>(u[j]);
        if (d < -period / 2)
            u[next] = static_cast<float>(u[next] + period);
        else if (d > period / 2)
            u[j] = static_cast<float>(u[j] + period);
    }
}

// Adds the cross products of successive edges, so a concave corner is outweighed by the others and
// counter-clockwise corners give a normal towards the viewer. A unit square sums to length 4
// before scaling. Collinear corners have no normal, and their zero sum is returned unscaled.
Qx3DPoint textureFaceNormal(std::span<const Qx3DPoint> corners) {
    const std::size_t n = corners.size();
    Qx3DPoint sum;
    for (std::size_t j = 0; j < n; ++j) {
        const Qx3DPoint& prev = corners[(j + n - 1) % n];
        const Qx3DPoint& here = corners[j];
        const Qx3DPoint& next = corners[(j + 1) % n];
        const Qx3DPoint a = here - prev;
        const Qx3DPoint b = next - here;
        sum = sum + Qx3DPoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    const double len = std::sqrt(sum.x * sum.x + sum.y * sum.y + sum.z * sum.z);
    return len > 0 ? sum * (1.0 / len) : sum;
}
