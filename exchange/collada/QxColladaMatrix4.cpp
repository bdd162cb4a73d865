// The Collada reader's 4 × 4 matrix.

#include "exchange/collada/QxColladaMatrix4.h"

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

// Builds and applies 4 × 4 transforms for column vectors. Each setter starts again from the
// identity, so it replaces the matrix and adds nothing to it; transforms are combined by the
// product, in which the right-hand factor acts on a point first. Rotations about a free axis take
// degrees and go through a small cache on each thread, while those about Y and Z take radians and
// are written directly from sine and cosine.
void QxColladaMatrix4::setIdentity() { *this = QxColladaMatrix4(); }

void QxColladaMatrix4::setTranslation(double x, double y, double z) {
    setIdentity();
    at(0, 3) = x;
    at(1, 3) = y;
    at(2, 3) = z;
}

void QxColladaMatrix4::setScale(double x, double y, double z) {
    setIdentity();
    at(0, 0) = x;
    at(1, 1) = y;
    at(2, 2) = z;
}

namespace {

void computeColladaAxisRotation(QxColladaMatrix4& out, double x, double y, double z, double degrees) {
    // Set first, so that an axis that gives no angles leaves a valid matrix behind.
    out.setIdentity();
    double ax = 0.0, ay = 0.0, az = 0.0;
    if (!axisAngleToRotationAngles(Qx3DPoint(x, y, z), degrees * 0.0174532925199433, ax, ay, az))
        return;
    Qx3DTMatrix r;
    makeRotationMatrix(r, ax, ay, az);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out.at(i, j) = r(i, j);
}

// The rotations last computed on this thread, by their arguments bit for bit.
struct QxColladaRecentRotations {
    struct Entry {
        std::array<std::uint64_t, 4> key;
        std::array<double, 16> m;
    };
    std::array<Entry, 8> entries{};
    // Only the first `filled` entries are compared; without this count an unused, zeroed entry
    // would match a request whose arguments are all zero.
    std::size_t filled = 0;
    std::size_t next = 0;
};

} // namespace

void QxColladaMatrix4::setAxisRotation(double x, double y, double z, double degrees) {
    // A file repeats a few rotations (a joint's orientation steps, mostly by
    // 0 about a principal axis) thousands of times, and each costs two
    // matrix decompositions: the last few are kept.
    thread_local QxColladaRecentRotations recent;
    // Comparing bits instead of values keeps 0.0 and -0.0 apart and lets a NaN match itself, so a
    // hit returns what was computed for those very arguments.
    const std::array<std::uint64_t, 4> key{std::bit_cast<std::uint64_t>(x), std::bit_cast<std::uint64_t>(y),
                                           std::bit_cast<std::uint64_t>(z),
                                           std::bit_cast<std::uint64_t>(degrees)};
    for (std::size_t i = 0; i < recent.filled; ++i)
        if (recent.entries[i].key == key) {
            m = recent.entries[i].m;
            return;
        }
    computeColladaAxisRotation(*this, x, y, z, degrees);
    recent.entries[recent.next] = {key, m};
    // The slots are used in a ring, so a ninth different rotation replaces the oldest.
    recent.next = (recent.next + 1) % recent.entries.size();
    recent.filled = std::min(recent.filled + 1, recent.entries.size());
}

// A positive angle turns the x axis towards negative z: a quarter turn takes (1, 0, 0) to (0, 0,
// -1).
void QxColladaMatrix4::setRotationY(double t) {
    setIdentity();
    at(0, 0) = std::cos(t);
    at(0, 2) = std::sin(t);
    at(2, 0) = -std::sin(t);
    at(2, 2) = std::cos(t);
}

// A positive angle turns the x axis towards y.
void QxColladaMatrix4::setRotationZ(double t) {
    setIdentity();
    at(0, 0) = std::cos(t);
    at(0, 1) = -std::sin(t);
    at(1, 0) = std::sin(t);
    at(1, 1) = std::cos(t);
}

// The product is complete before it is assigned, so a matrix may be multiplied by itself.
void QxColladaMatrix4::multiply(const QxColladaMatrix4& other) { *this = *this * other; }

// The bottom row is ignored and nothing is divided by it; applyColladaBindPose divides on its own.
// The results wait in locals because each row needs the unchanged x, y and z.
void QxColladaMatrix4::transformPoint(double& x, double& y, double& z) const {
    const double rx = at(0, 0) * x + at(0, 1) * y + at(0, 2) * z + at(0, 3);
    const double ry = at(1, 0) * x + at(1, 1) * y + at(1, 2) * z + at(1, 3);
    const double rz = at(2, 0) * x + at(2, 1) * y + at(2, 2) * z + at(2, 3);
    x = rx;
    y = ry;
    z = rz;
}

Qx3DTMatrix QxColladaMatrix4::toTMatrix() const { return Qx3DTMatrix(m.data()); }

QxColladaMatrix4 operator*(const QxColladaMatrix4& a, const QxColladaMatrix4& b) {
    QxColladaMatrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            double s = 0.0;
            for (int k = 0; k < 4; ++k)
                s += a.at(i, k) * b.at(k, j);
            r.at(i, j) = s;
        }
    return r;
}
