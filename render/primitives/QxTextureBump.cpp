/*
 * Turns a texture's brightness changes into a tilt of the shading normal. textureBumpGradient
 * wraps the texture point, picks three columns and three rows around it and sums their greys under
 * spline weights. triangleBumpTangents supplies the directions for a triangle, and
 * tiltNormalByBump combines both into a new unit normal. The functions share no state; a false
 * result from either of the first two means there is nothing to tilt by.
 */
#include "render/primitives/QxTextureBump.h"

#include "figures/materials/QxTextureImage.h"

#include <cmath>
#include <cstdint>

namespace {

// Wraps a texture coordinate into [0, 1] (1 only by rounding).
double wrapBumpCoordinate(double value, bool inFloat) {
    // fmod keeps the sign, so -0.25 stays -0.25 here and becomes 0.75 below.
    double wrapped = std::fmod(value, 1.0);
    if (inFloat) {
        wrapped = static_cast<float>(wrapped);
    }
    return wrapped < 0.0 ? wrapped + 1.0 : wrapped;
}

// The three texel indices around position x of an axis of `size` texels, and
// the spline parameter u in (2, 3].
void bumpTriple(double x, int size, int index[3], double& u) {
    const double whole = std::floor(x);
    const double fraction = x - whole;
    const long long ix = static_cast<long long>(whole);
    // Whole numbers are texel centres, and the triple is centred on the nearest one: x = 5.25
    // gives texels 4, 5, 6 with u = 2.75, and x = 5.75 gives 5, 6, 7 with u = 2.25.
    const long long first = fraction > 0.5 ? ix : ix - 1;
    u = fraction > 0.5 ? fraction + 1.5 : fraction + 2.5;
    for (int k = 0; k < 3; ++k) {
        long long c = (first + k) % size;
        // The remainder of a negative index is negative: -1 in a row of 8 becomes 7.
        if (c < 0) {
            c += size;
        }
        index[k] = static_cast<int>(c);
    }
}

// a holds the weights, which sum to 1, and d their derivatives, which sum to 0, so an even grey
// gives no gradient. For u = 2.75, a is 0.03125, 0.6875, 0.28125 and d is -0.25, -0.5, 0.75.
void splineWeights(double u, double a[3], double d[3]) {
    a[0] = (u - 3.0) * (u - 3.0) / 2.0;
    a[1] = u * (5.0 - u) - 5.5;
    a[2] = (u - 2.0) * (u - 2.0) / 2.0;
    d[0] = u - 3.0;
    d[1] = 5.0 - 2.0 * u;
    d[2] = u - 2.0;
}

} // namespace

Qx3DPoint normalizedOrZero(const Qx3DPoint& v) {
    const double length = v.length();
    return length < 1e-12 ? Qx3DPoint(0, 0, 0) : v * (1.0 / length);
}

bool textureBumpGradient(const QxTextureImage& texture, double s, double t,
                         const QxBumpSettings& settings, double& gx, double& gy) {
    const QxImageBuffer& image = texture.getImage();
    const int width = image.width();
    const int height = image.height();
    if (width <= 0 || height <= 0) {
        return false;
    }
    const double x = wrapBumpCoordinate(s, settings.wrapInFloat) * width;
    const double y = wrapBumpCoordinate(t, settings.wrapInFloat) * height;
    int columns[3];
    int rows[3];
    double u = 0.0;
    double v = 0.0;
    bumpTriple(x, width, columns, u);
    bumpTriple(y, height, rows, v);
    double a[3];
    double d[3];
    double b[3];
    double e[3];
    splineWeights(u, a, d);
    splineWeights(v, b, e);
    gx = 0.0;
    gy = 0.0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            std::uint8_t red = 0;
            std::uint8_t green = 0;
            std::uint8_t blue = 0;
            image.getPixel(columns[i], rows[j], red, green, blue);
            const double grey = (red + green + blue) / settings.greyDivisor;
            // Each gradient takes the derivative along its own axis and the plain weights along
            // the other.
            gx += b[j] * d[i] * grey;
            gy += e[j] * a[i] * grey;
        }
    }
    return true;
}

void tiltNormalByBump(Qx3DPoint& normal, double strength, double gx, double gy,
                      const Qx3DPoint& tangent, const Qx3DPoint& bitangent) {
    const double k = 3.0 * strength;
    normal = normalizedOrZero(normal - tangent * (k * gx) - bitangent * (k * gy));
}

bool triangleBumpTangents(const Qx3DPoint corners[3], const float s[3], const float t[3],
                          double threshold, Qx3DPoint& tangent, Qx3DPoint& bitangent) {
    const Qx3DPoint e1 = corners[1] - corners[0];
    const Qx3DPoint e2 = corners[2] - corners[0];
    // Widening to double before subtracting avoids float rounding in the differences.
    const double ds1 = static_cast<double>(s[1]) - s[0];
    const double ds2 = static_cast<double>(s[2]) - s[0];
    const double dt1 = static_cast<double>(t[1]) - t[0];
    const double dt2 = static_cast<double>(t[2]) - t[0];
    if (std::fabs(dt2 * ds1 - dt1 * ds2) <= threshold) {
        return false;
    }
    // The combination cancels the change in t, leaving the direction along which only s varies;
    // the bitangent does the reverse. Neither is divided by the determinant, so both take its
    // sign.
    tangent = normalizedOrZero(e1 * dt2 - e2 * dt1);
    bitangent = normalizedOrZero(e2 * ds1 - e1 * ds2);
    return true;
}
