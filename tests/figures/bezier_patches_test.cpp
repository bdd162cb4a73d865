#include "figures/sdiv/QxSDivMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

using IndexLists = std::vector<std::vector<std::int32_t>>;

const Qx3DPoint& at(const QxBezierPatch& b, int r, int c) {
    return b[4 * r + c];
}

// A 4 x 4 grid of quads over a bumpy height field; vertex y * 5 + x.
std::vector<Qx3DPoint> gridPositions() {
    std::vector<Qx3DPoint> p;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            p.push_back({double(x), double(y), 0.1 * ((x * 7 + y * 3) % 5)});
        }
    }
    return p;
}

IndexLists gridQuads() {
    IndexLists faces;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int a = y * 5 + x;
            faces.push_back({a, a + 1, a + 6, a + 5});
        }
    }
    return faces;
}

// The four boundary curves of a patch, each as its four points.
std::vector<std::array<Qx3DPoint, 4>> boundaries(const QxBezierPatch& b) {
    std::vector<std::array<Qx3DPoint, 4>> out(4);
    for (int i = 0; i < 4; ++i) {
        out[0][i] = at(b, 0, i);
        out[1][i] = at(b, 3, i);
        out[2][i] = at(b, i, 0);
        out[3][i] = at(b, i, 3);
    }
    return out;
}

bool sameCurve(const std::array<Qx3DPoint, 4>& a, const std::array<Qx3DPoint, 4>& b) {
    bool forward = true;
    bool backward = true;
    for (int i = 0; i < 4; ++i) {
        forward = forward && a[i].equals(b[i], 1e-12);
        backward = backward && a[i].equals(b[3 - i], 1e-12);
    }
    return forward || backward;
}

TEST(BezierPatches, RegularVerticesGiveBiquadraticPatchesThatJoin) {
    const std::vector<Qx3DPoint> p = gridPositions();
    QxSDivMesh mesh(0);
    ASSERT_TRUE(mesh.build(p, gridQuads(), std::vector<std::int32_t>(16, 4), {}, {}));
    std::vector<QxBezierPatch> patches;
    mesh.buildBezierPatches(patches);
    // Border vertices give none; the 3 x 3 inner vertices one each, in order.
    ASSERT_EQ(patches.size(), 9u);

    int index = 0;
    std::vector<const QxMeshVertex*> inner;
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next, ++index) {
        const int x = index % 5;
        const int y = index / 5;
        if (x == 0 || y == 0 || x == 4 || y == 4) {
            continue;
        }
        inner.push_back(v);
        const QxBezierPatch& b = patches[inner.size() - 1];
        const QxMeshEdge* e = v->edge; // S -> A0 in F0
        const Qx3DPoint& s = QxPolygonMesh::positionOf(v);
        const Qx3DPoint& a0 = QxPolygonMesh::positionOf(e->next->origin);
        const Qx3DPoint& d0 = QxPolygonMesh::positionOf(e->next->next->origin);
        const Qx3DPoint& a1 = QxPolygonMesh::positionOf(e->prev->origin);
        const Qx3DPoint expected = (s * 25.0 + a0 * 5.0 + a1 * 5.0 + d0) * (1.0 / 36.0);
        EXPECT_TRUE(at(b, 1, 1).equals(expected, 1e-12)) << index;
        EXPECT_TRUE(at(b, 0, 0).equals((s + a0 + d0 + a1) * 0.25, 1e-12)) << index;
    }
    // Neighbours (x, y) = (2, 2) and (3, 2) share the curve through the
    // centres of the two faces beside their edge and the edge's midpoint.
    const QxBezierPatch& left = patches[4];
    const QxBezierPatch& right = patches[5];
    const Qx3DPoint c0 = (p[7] + p[8] + p[13] + p[12]) * 0.25;
    const Qx3DPoint c1 = (p[12] + p[13] + p[18] + p[17]) * 0.25;
    const Qx3DPoint m = (p[12] + p[13]) * 0.5;
    const std::array<Qx3DPoint, 4> shared = {c0, (c0 + m * 2.0) * (1.0 / 3.0),
                                             (m * 2.0 + c1) * (1.0 / 3.0), c1};
    int foundLeft = 0;
    int foundRight = 0;
    for (const auto& curve : boundaries(left)) {
        foundLeft += sameCurve(curve, shared) ? 1 : 0;
    }
    for (const auto& curve : boundaries(right)) {
        foundRight += sameCurve(curve, shared) ? 1 : 0;
    }
    EXPECT_EQ(foundLeft, 1);
    EXPECT_EQ(foundRight, 1);
}

TEST(BezierPatches, VertexNextToATriangle) {
    // S with the triangle F0 = (S, A0, A1) and the quads F1, F2, F3 around it;
    // everything else lies on the border.
    const Qx3DPoint s(0, 0, 0.3), a0(1, 0, 0), a1(0, 1, 0.1), a2(-1, 0, 0.2), a3(0, -1, 0),
        d1(-1, 1, 0.4), d2(-1, -1, 0.1), d3(1, -1, 0.2);
    const std::vector<Qx3DPoint> p = {s, a0, a1, a2, a3, d1, d2, d3};
    const IndexLists faces = {{0, 1, 2}, {0, 2, 5, 3}, {0, 3, 6, 4}, {0, 4, 7, 1}};
    QxSDivMesh mesh(0);
    ASSERT_TRUE(mesh.build(p, faces, {3, 4, 4, 4}, {}, {}));
    int refined = 0;
    std::vector<QxBezierPatch> patches;
    mesh.buildBezierPatches(patches, [&](QxSDivMesh&) { ++refined; });
    EXPECT_EQ(refined, 1);
    ASSERT_EQ(patches.size(), 1u); // only S is surrounded by four faces
    const QxBezierPatch& b = patches[0];

    // Data of the triangle (n = 3, k = -1/3), S being its corner 0.
    const double cosine = std::cos(2.0 * std::numbers::pi / 3.0);
    const double k = cosine / (1.0 - cosine);
    const Qx3DPoint c[3] = {s, a0, a1};
    const Qx3DPoint centroid = (s + a0 + a1) * (1.0 / 3.0);
    // Edge S-A0 borders F3 (A3 follows S there, D3 precedes A0), A0-A1 is a
    // border, A1-S borders F1 (D1 follows A1, A2 precedes S).
    const auto inner = [&](const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& g1,
                           const Qx3DPoint& g2) {
        return ((x + y) * (2 * k + 5) + (g1 + g2) * (1 - 2 * k)) * (1.0 / 12.0);
    };
    const Qx3DPoint e[3] = {inner(s, a0, a3, d3), (a0 + a1) * 0.5, inner(a1, s, d1, a2)};
    const double o = 2.0 / (3.0 * (1.0 - cosine));
    Qx3DPoint q[3];
    for (int j = 0; j < 3; ++j) {
        Qx3DPoint sum;
        for (int m = 0; m < 3; ++m) {
            sum += (c[m] + c[(m + 1) % 3]) * std::cos(2.0 * std::numbers::pi * (m - j) / 3.0);
        }
        q[j] = centroid + sum * (o / 3.0);
    }
    const double y = (2.0 / 3.0) * cosine;
    Qx3DPoint pj[3];
    for (int j = 0; j < 3; ++j) {
        pj[j] = e[j] * y + q[j] * (1.0 - y);
    }
    EXPECT_TRUE(at(b, 1, 1).equals(pj[0] - pj[1] + pj[2], 1e-12));
    EXPECT_TRUE(at(b, 0, 0).equals(centroid, 1e-12));
    EXPECT_TRUE(at(b, 0, 1).equals(q[0], 1e-12));
    EXPECT_TRUE(at(b, 1, 0).equals(q[2], 1e-12));
    EXPECT_TRUE(at(b, 0, 2).equals(e[0], 1e-12));
    EXPECT_TRUE(at(b, 2, 0).equals(e[2], 1e-12));
    EXPECT_TRUE(at(b, 2, 2).equals(
        (s * (25 + 4 * k) + a2 * 5.0 + a3 * 5.0 + d2 * (1 - 4 * k)) * (1.0 / 36.0), 1e-12));
    // The quads' far corners stay the plain face centres.
    EXPECT_TRUE(at(b, 3, 3).equals((s + a2 + d2 + a3) * 0.25, 1e-12));
    EXPECT_TRUE(at(b, 0, 3).equals((s + a3 + d3 + a0) * 0.25, 1e-12));
}

} // namespace
