// Cube or Box, Cone, Cylinder and Sphere: points and triangles in the
// primitive's own frame (axis along y), then the accumulated matrix.

#include "exchange/vrml/QxVrmlPrimitives.h"

#include "exchange/vrml/QxVrmlSceneConversion.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxTransforms.h"

#include <cmath>
#include <numbers>

namespace {

// The three index lists run in parallel, one entry per triangle. When textured, uv must get its
// entries in the same order as the triangles, because they are matched by position alone.
struct QxVrmlPrimitiveMesh {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    // Per triangle: three u, then three v (only when textured).
    std::vector<std::array<float, 6>> uv;

    void triangle(std::int32_t a, std::int32_t b, std::int32_t c) {
        c0.push_back(a);
        c1.push_back(b);
        c2.push_back(c);
    }
};

// Decides whether coordinates are made at all and how they are transformed. The matrix stays the
// identity unless the primitive has both a texture and a texture transform.
struct QxVrmlUvMap {
    bool on = false;
    QxVrmlAffine2D m = vrmlIdentity2D;
    // A corner pair, mapped by the full transform.
    std::array<float, 2> full(double u, double v) const {
        float fu = static_cast<float>(u), fv = static_cast<float>(v);
        applyAffine2D(m, fu, fv);
        return {fu, fv};
    }
};

double vrmlDegrees(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Common end of the four converters: places the points, builds the shape, attaches the texture
// coordinates to the triangles that were kept and appends the figure.
void finishVrmlPrimitive(QxVrmlPrimitiveMesh& mesh, const QxVrmlPrimitiveInputs& in,
                         QxTexture* texture, QxVrmlParseContext& context) {
    for (Qx3DPoint& p : mesh.points) {
        // The fourth component of 1 lets the translation of the matrix take effect. The array
        // serves as input and output.
        double xyz[4] = {p.x, p.y, p.z, 1.0};
        transformPointArray(in.m, xyz, xyz);
        p = Qx3DPoint(xyz[0], xyz[1], xyz[2]);
    }
    auto shape = std::make_unique<QxTriangleMeshShape>();
    // One flag per submitted triangle, telling whether the shape took it in.
    std::vector<bool> accepted;
    // A shape without faces ends here, so such a primitive adds no figure.
    if (!shape->build(accepted, mesh.points, mesh.c0, mesh.c1, mesh.c2) ||
        shape->getFaceCount() == 0)
        return;
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setMaterial(in.material);
    figure->setShape(shape.release());
    // Without a texture uv is empty. The size test also makes sure that every k below has an entry
    // to read.
    if (texture != nullptr && mesh.uv.size() == accepted.size()) {
        // k counts the submitted triangles, t the faces of the finished shape. With flags 1, 0, 1
        // the third triangle (k = 2) is face 1; using k as the face number would shift every
        // coordinate after a refused triangle.
        int t = 0;
        for (std::size_t k = 0; k < accepted.size(); ++k) {
            if (!accepted[k])
                continue;
            auto entry = std::make_unique<QxTriangleTexCoords>();
            for (std::size_t i = 0; i < 3; ++i) {
                // An entry holds u0, u1, u2, v0, v1, v2, hence the offset of 3.
                entry->u[i] = mesh.uv[k][i];
                entry->v[i] = mesh.uv[k][i + 3];
            }
            entry->texture = texture;
            figure->setTriangleTextureCoords(std::move(entry), t++, kTextureStandard);
        }
    }
    figure->refreshNormals();
    appendVrmlFigure(context, std::move(figure));
}

// Fetches the texture and sets up the map in one step. A null result, from a missing record or
// from getTexture, turns the coordinates off, and the primitive is then made untextured.
QxTexture* vrmlPrimitiveTexture(const QxVrmlPrimitiveInputs& in, QxVrmlParseContext& context,
                                QxVrmlUvMap& map) {
    QxTexture* texture = in.texture != nullptr ? in.texture->getTexture(context) : nullptr;
    map.on = texture != nullptr;
    if (map.on && in.transform != nullptr)
        in.transform->getMatrix(map.m);
    return texture;
}

// s_k = k / 36 (s_36 = 1), a_k = 0.5 + 0.5 sin θk, b_k = 0.5 + 0.5 cos θk.
struct QxVrmlRingCoords {
    // 37 entries for 36 segments, so that segment k can read k + 1 without wrapping.
    std::array<double, 37> s{}, a{}, b{};
    QxVrmlRingCoords() {
        for (int k = 0; k < 36; ++k) {
            s[k] = k / 36.0;
            // The unit circle squeezed into the texture square, for the round caps: at k = 9 (90
            // degrees) a is 1 and b is 0.5.
            a[k] = 0.5 + 0.5 * std::sin(vrmlDegrees(10.0 * k));
            b[k] = 0.5 + 0.5 * std::cos(vrmlDegrees(10.0 * k));
        }
        // Around the side, the last segment has to run from 35/36 to 1; a copy of s[0] would
        // squeeze the whole picture backwards into it. The cap circle really closes, so a and b
        // repeat entry 0.
        s[36] = 1.0;
        a[36] = a[0];
        b[36] = b[0];
    }
};

// Maps the three corners of one triangle and stores them in the layout finishVrmlPrimitive reads.
std::array<float, 6> vrmlCorners(const QxVrmlUvMap& map, std::array<double, 3> u,
                                 std::array<double, 3> v) {
    std::array<float, 6> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto p = map.full(u[i], v[i]);
        out[i] = p[0];
        out[i + 3] = p[1];
    }
    return out;
}

} // namespace

void convertVrmlBox(const QxVrmlBox& box, const QxVrmlPrimitiveInputs& in,
                    QxVrmlParseContext& context) {
    const double hx = box.width / 2.0, hy = box.height / 2.0, hz = box.depth / 2.0;
    QxVrmlPrimitiveMesh mesh;
    // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary 101)
    // is (hx, -hy, hz).
    for (int i = 0; i < 8; ++i)
        mesh.points.emplace_back(i & 1 ? hx : -hx, i & 2 ? hy : -hy, i & 4 ? hz : -hz);
    // Four triangles per axis: the x faces first, then y, then z. The coordinate code below tells
    // the faces apart by this order. With positive sizes each triangle runs counter-clockwise seen
    // from outside.
    static constexpr std::int32_t triangles[12][3] = {
        {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}, {0, 1, 4}, {1, 5, 4},
        {2, 6, 3}, {3, 6, 7}, {0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}};
    QxVrmlUvMap map;
    QxTexture* texture = vrmlPrimitiveTexture(in, context, map);
    for (int t = 0; t < 12; ++t) {
        mesh.triangle(triangles[t][0], triangles[t][1], triangles[t][2]);
        if (!map.on)
            continue;
        std::array<double, 3> u{}, v{};
        for (int c = 0; c < 3; ++c) {
            const int i = triangles[t][c];
            // minZ is set when its bit is clear, the other way round from the two before it.
            // Triangle 0 (corners 0, 4, 2) therefore gets u = 1, 0, 1 and v = 0, 0, 1 before the
            // transform.
            const bool maxX = (i & 1) != 0, maxY = (i & 2) != 0, minZ = (i & 4) == 0;
            if (t < 4) { // across x
                u[c] = minZ ? 1.0 : 0.0;
                v[c] = maxY ? 1.0 : 0.0;
            } else if (t < 8) { // across y
                u[c] = maxX ? 1.0 : 0.0;
                v[c] = minZ ? 1.0 : 0.0;
            } else { // across z
                u[c] = maxX ? 1.0 : 0.0;
                v[c] = maxY ? 1.0 : 0.0;
            }
        }
        mesh.uv.push_back(vrmlCorners(map, u, v));
    }
    finishVrmlPrimitive(mesh, in, texture, context);
}

void convertVrmlCone(const QxVrmlCone& cone, const QxVrmlPrimitiveInputs& in,
                     QxVrmlParseContext& context) {
    const double r = cone.bottomRadius, h = cone.height / 2.0;
    QxVrmlPrimitiveMesh mesh;
    for (int k = 0; k < 36; ++k) {
        const double theta = vrmlDegrees(10.0 * k);
        // Points 0 to 35 are the bottom ring; the apex follows as 36 and the centre of the base as
        // 37.
        mesh.points.emplace_back(-r * std::cos(theta), -h, r * std::sin(theta));
    }
    mesh.points.emplace_back(0.0, h, 0.0);
    mesh.points.emplace_back(0.0, -h, 0.0);
    // The modulo joins segment 35 back to point 0 instead of running on to the apex.
    for (int k = 0; k < 36; ++k)
        mesh.triangle(k, (k + 1) % 36, 36);
    for (int k = 0; k < 36; ++k)
        mesh.triangle(k, (k + 1) % 36, 37);

    QxVrmlUvMap map;
    QxTexture* texture = vrmlPrimitiveTexture(in, context, map);
    if (map.on) {
        QxVrmlRingCoords ring;
        std::array<double, 37> s = ring.s;
        for (double& value : s) // side u: its v taken as 0
            value = map.m[0] * value + map.m[2];
        std::array<std::array<float, 2>, 37> ab{};
        for (int k = 0; k < 37; ++k)
            ab[k] = map.full(ring.a[k], ring.b[k]);
        // Sides first, then the base, in the order the triangles were added. The apex takes the
        // mean u of its two ring corners: 0 and 1/36 give 1/72 for the first side under an
        // identity matrix.
        for (int k = 0; k < 36; ++k)
            mesh.uv.push_back({static_cast<float>(s[k]), static_cast<float>(s[k + 1]),
                               static_cast<float>((s[k] + s[k + 1]) / 2.0), 0.0f, 0.0f, 1.0f});
        for (int k = 0; k < 36; ++k)
            mesh.uv.push_back({ab[k][0], ab[k + 1][0], 0.5f, ab[k][1], ab[k + 1][1], 0.5f});
    }
    finishVrmlPrimitive(mesh, in, texture, context);
}

void convertVrmlCylinder(const QxVrmlCylinder& cylinder, const QxVrmlPrimitiveInputs& in,
                         QxVrmlParseContext& context) {
    const double r = cylinder.radius, h = cylinder.height / 2.0;
    QxVrmlPrimitiveMesh mesh;
    for (int k = 0; k < 36; ++k) {
        const double theta = vrmlDegrees(10.0 * k);
        // Even points are the bottom ring and odd ones the top ring, so segment k starts at 2k and
        // 2k + 1. The cap centres come after them as 72 and 73.
        mesh.points.emplace_back(-r * std::cos(theta), -h, r * std::sin(theta));
        mesh.points.emplace_back(-r * std::cos(theta), h, r * std::sin(theta));
    }
    mesh.points.emplace_back(0.0, -h, 0.0);
    mesh.points.emplace_back(0.0, h, 0.0);
    QxVrmlUvMap map;
    QxTexture* texture = vrmlPrimitiveTexture(in, context, map);
    const QxVrmlRingCoords ring;
    for (int k = 0; k < 36; ++k) {
        // For k = 35 these become 0 and 1. Without the modulo they would be 72 and 73, the cap
        // centres.
        const std::int32_t n = (2 * k + 2) % 72, n1 = (2 * k + 3) % 72;
        // Two triangles for the side, one for the bottom and one for the top. The four uv entries
        // below follow the same order, corner by corner.
        mesh.triangle(2 * k, n, 2 * k + 1);
        mesh.triangle(2 * k + 1, n, n1);
        mesh.triangle(2 * k, 72, n);
        mesh.triangle(2 * k + 1, n1, 73);
        if (!map.on)
            continue;
        const double s0 = ring.s[k], s1 = ring.s[k + 1];
        const double a0 = ring.a[k], a1 = ring.a[k + 1], b0 = ring.b[k], b1 = ring.b[k + 1];
        mesh.uv.push_back(vrmlCorners(map, {s0, s1, s0}, {0.0, 0.0, 1.0}));
        mesh.uv.push_back(vrmlCorners(map, {s0, s1, s1}, {1.0, 0.0, 1.0}));
        mesh.uv.push_back(vrmlCorners(map, {a0, 0.5, a1}, {b0, 0.5, b1}));
        mesh.uv.push_back(vrmlCorners(map, {a0, a1, 0.5}, {b0, b1, 0.5}));
    }
    finishVrmlPrimitive(mesh, in, texture, context);
}

void convertVrmlSphere(const QxVrmlSphere& sphere, const QxVrmlPrimitiveInputs& in,
                       QxVrmlParseContext& context) {
    const double r = sphere.radius;
    QxVrmlPrimitiveMesh mesh;
    std::vector<std::array<double, 2>> pointUv;
    // 36 meridians of 17 points each, from south to north, without the poles: point W of meridian
    // K has index 17 * K + W - 1. That makes 612 points, so the poles are 612 (south) and 613
    // (north).
    for (int K = 0; K < 36; ++K) {
        // The offset of 90 degrees starts the first meridian at -x, where the rings of the cone
        // and the cylinder start too.
        const double lambda = vrmlDegrees(10.0 * K - 90.0);
        for (int W = 1; W <= 17; ++W) {
            const double phi = vrmlDegrees(10.0 * W);
            mesh.points.emplace_back(r * std::sin(phi) * std::sin(lambda), -r * std::cos(phi),
                                     r * std::sin(phi) * std::cos(lambda));
            pointUv.push_back({K / 36.0, W / 18.0});
        }
    }
    mesh.points.emplace_back(0.0, -r, 0.0);
    mesh.points.emplace_back(0.0, r, 0.0);
    QxVrmlUvMap map;
    QxTexture* texture = vrmlPrimitiveTexture(in, context, map);
    for (int K = 0; K < 36; ++K) {
        // First points of this meridian and of the next; the last strip returns to meridian 0.
        const std::int32_t m = 17 * K, n = 17 * ((K + 1) % 36);
        const bool wraps = K == 35;
        // u and v of a ring corner; a corner on the next meridian of the
        // last strip takes u = 1.
        const auto ringUv = [&](std::int32_t point, bool next) {
            std::array<double, 2> uv = pointUv[static_cast<std::size_t>(point)];
            if (next && wraps)
                uv[0] = 1.0;
            return uv;
        };
        // Adds a triangle and its coordinates. The flag after each corner says whether it lies on
        // the next meridian, which the index alone cannot tell in the last strip.
        const auto add = [&](std::int32_t a, bool an, std::int32_t b, bool bn, std::int32_t c,
                             bool cn) {
            mesh.triangle(a, b, c);
            if (!map.on)
                return;
            std::array<double, 3> u{}, v{};
            const std::int32_t corners[3] = {a, b, c};
            const bool next[3] = {an, bn, cn};
            // A pole has no u of its own, so it gets the mean of the triangle's ring corners.
            // These are gathered first, as the pole may be the first corner. In strip 0, ring
            // values of 1/36 and 0 give the pole 1/72.
            double ringU = 0.0;
            int ringCount = 0;
            for (int i = 0; i < 3; ++i) {
                if (corners[i] >= 612)
                    continue;
                const auto uv = ringUv(corners[i], next[i]);
                u[static_cast<std::size_t>(i)] = uv[0];
                v[static_cast<std::size_t>(i)] = uv[1];
                ringU += uv[0];
                ++ringCount;
            }
            for (int i = 0; i < 3; ++i) {
                if (corners[i] < 612)
                    continue;
                u[static_cast<std::size_t>(i)] = ringCount > 0 ? ringU / ringCount : 0.0;
                v[static_cast<std::size_t>(i)] = corners[i] == 612 ? 0.0 : 1.0;
            }
            mesh.uv.push_back(vrmlCorners(map, u, v));
        };
        // One triangle at the south pole, 16 bands of two and one at the north pole: 34 per strip,
        // 1224 in all.
        add(612, false, n, true, m, false);
        for (int j = 0; j < 16; ++j) {
            add(m + j, false, n + j, true, m + j + 1, false);
            add(m + j + 1, false, n + j, true, n + j + 1, true);
        }
        add(m + 16, false, n + 16, true, 613, false);
    }
    finishVrmlPrimitive(mesh, in, texture, context);
}
