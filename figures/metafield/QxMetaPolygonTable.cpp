/*
 * Fills, for each cube sign pattern with both signs present, the list of crossed edges and the
 * polygons that join them. Except for patterns 36 and 219, which use fixed lists, each crossed
 * face contributes directed segments between crossed edges, every vertex records its one
 * successor, and following the successors gives closed loops that become the polygons. The single
 * shared table is built on the first call of get and only read afterwards.
 */
#include "figures/metafield/QxMetaPolygonTable.h"

#include <stdexcept>
#include <vector>

namespace {

using Edge = std::array<std::uint8_t, 2>;

// The twelve cube edges, each from its lower corner.
std::vector<Edge> cubeEdges() {
    std::vector<Edge> edges;
    for (int a = 0; a < 8; ++a) {
        for (int bit = 1; bit < 8; bit <<= 1) {
            // Only a clear bit is set, so each edge appears once: corner 5 (binary 101) yields
            // just (5,7).
            if ((a & bit) == 0) {
                edges.push_back({static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a | bit)});
            }
        }
    }
    return edges;
}

// Puts the smaller corner first, as cubeEdges does, so that edges can be compared with ==.
Edge makeEdge(int a, int b) {
    return a < b ? Edge{static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}
                 : Edge{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
}

std::array<double, 3> cornerPoint(int c) {
    return {double(c & 1), double((c >> 1) & 1), double((c >> 2) & 1)};
}

// Used just to work out which way a segment runs; the table stores edges, not positions.
std::array<double, 3> edgeMidpoint(const Edge& e) {
    const auto a = cornerPoint(e[0]);
    const auto b = cornerPoint(e[1]);
    return {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), 0.5 * (a[2] + b[2])};
}

// Whether the corner lies off the joined diagonal of its face, so that on a
// face with four crossed edges a segment cuts it off.
bool isCutOffCorner(int face, int c) {
    const int x = c & 1;
    const int y = (c >> 1) & 1;
    const int z = (c >> 2) & 1;
    // The face's own axis plays no part in the test, so opposite faces cut off matching corners, 0
    // and 6 on face 0 and 1 and 7 on face 1. That is what makes two neighbouring cells split their
    // shared face alike.
    switch (face / 2) {
    case 0:
        return y == z;
    case 1:
        return x != z;
    default:
        return x == y;
    }
}

void setTube(QxMetaPolygonCase& entry, bool complement) {
    // Vertex list (1,5), (4,5), (5,7), (0,2), (2,6), (2,3).
    static constexpr std::array<Edge, 6> edges{{{1, 5}, {4, 5}, {5, 7}, {0, 2}, {2, 6}, {2, 3}}};
    // Vertices 0 to 2 surround corner 5 and vertices 3 to 5 surround corner 2. Each face holds
    // just one of these corners, so face segments alone would close a separate triangle around
    // each; these six triangles join the two rings instead.
    static constexpr std::array<std::uint8_t, 18> case36{1, 0, 3, 3, 0, 5, 4, 1, 3,
                                                         2, 1, 4, 5, 2, 4, 0, 2, 5};
    // The same triangles wound the other way, since the negative side is swapped: (1,0,3) becomes
    // (0,1,3).
    static constexpr std::array<std::uint8_t, 18> case219{0, 1, 3, 0, 3, 5, 1, 4, 3,
                                                          1, 2, 4, 2, 5, 4, 2, 0, 5};
    entry.vertexCount = 6;
    for (std::size_t n = 0; n < edges.size(); ++n) {
        entry.edges[n] = edges[n];
    }
    entry.polygonCount = 6;
    entry.polygonSizes.fill(3);
    entry.polygonVertices = complement ? case219 : case36;
}

// Loops of oriented face segments for one case with both signs present.
void buildLoops(QxMetaPolygonCase& entry, int caseIndex, const std::vector<Edge>& cube) {
    const auto negative = [caseIndex](int c) { return ((caseIndex >> c) & 1) != 0; };

    std::array<int, 12> vertexOfEdge{};
    std::vector<Edge> crossed;
    for (std::size_t e = 0; e < cube.size(); ++e) {
        vertexOfEdge[e] = -1;
        if (negative(cube[e][0]) != negative(cube[e][1])) {
            vertexOfEdge[e] = static_cast<int>(crossed.size());
            crossed.push_back(cube[e]);
        }
    }
    const auto crossedIndex = [&](const Edge& e) {
        for (std::size_t n = 0; n < crossed.size(); ++n) {
            if (crossed[n] == e) {
                return static_cast<int>(n);
            }
        }
        return -1;
    };

    // A crossed edge lies on two faces and ends one segment in each. With consistent directions
    // one segment leaves the vertex and one arrives, hence a single successor per vertex.
    std::vector<int> next(crossed.size(), -1);
    const auto addSegment = [&](int face, int va, int vb) {
        // Orient so that the in-face normal n x (b - a) points to the negative
        // corner of a's edge: the loop's right-hand normal then points there.
        const auto& n = QxMetaPolygonTable::faceOffsets[static_cast<std::size_t>(face)];
        const auto pa = edgeMidpoint(crossed[static_cast<std::size_t>(va)]);
        const auto pb = edgeMidpoint(crossed[static_cast<std::size_t>(vb)]);
        const Edge& ea = crossed[static_cast<std::size_t>(va)];
        const auto cn = cornerPoint(negative(ea[0]) ? ea[0] : ea[1]);
        const double t[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
        const double m[3] = {n[1] * t[2] - n[2] * t[1], n[2] * t[0] - n[0] * t[2],
                             n[0] * t[1] - n[1] * t[0]};
        // In case 1 only corner 0 is negative. On face 4 the segment from edge (0,1) to (0,2)
        // gives -0.25 and is reversed; on face 2 the one from (0,1) to (0,4) gives 0.25 and stays.
        // The loop becomes (0,1), (0,4), (0,2).
        const double side =
            m[0] * (cn[0] - pa[0]) + m[1] * (cn[1] - pa[1]) + m[2] * (cn[2] - pa[2]);
        if (side < 0.0) {
            std::swap(va, vb);
        }
        if (next[static_cast<std::size_t>(va)] != -1) {
            throw std::logic_error("metaball polygon table: vertex with two outgoing segments");
        }
        next[static_cast<std::size_t>(va)] = vb;
    };

    for (int f = 0; f < 6; ++f) {
        const auto& fc = QxMetaPolygonTable::faceCorners[static_cast<std::size_t>(f)];
        // faceCorners lists corners in counting order, where the second and third are diagonal.
        // Swapping the last two makes neighbours share an edge, as in 0, 2, 6, 4 for face 0.
        const std::array<int, 4> cycle{fc[0], fc[1], fc[3], fc[2]};
        std::array<int, 4> sideVertex{};
        int count = 0;
        for (int s = 0; s < 4; ++s) {
            sideVertex[static_cast<std::size_t>(s)] = crossedIndex(makeEdge(
                cycle[static_cast<std::size_t>(s)], cycle[static_cast<std::size_t>((s + 1) % 4)]));
            count += sideVertex[static_cast<std::size_t>(s)] >= 0 ? 1 : 0;
        }
        // Signs around a closed cycle change an even number of times, so count is 0, 2 or 4, and 0
        // needs no segment.
        if (count == 2) {
            int first = -1;
            for (int v : sideVertex) {
                if (v >= 0) {
                    if (first < 0) {
                        first = v;
                    } else {
                        addSegment(f, first, v);
                    }
                }
            }
        } else if (count == 4) {
            // Corner s of the cycle lies between sides s - 1 and s.
            for (int s = 0; s < 4; ++s) {
                // Two of the four corners pass, each giving one segment. (s + 3) % 4 is side s - 1
                // without going negative, so corner 0 uses sides 3 and 0.
                if (isCutOffCorner(f, cycle[static_cast<std::size_t>(s)])) {
                    addSegment(f, sideVertex[static_cast<std::size_t>((s + 3) % 4)],
                               sideVertex[static_cast<std::size_t>(s)]);
                }
            }
        }
    }

    // Follow the loops; the vertex list takes the loops' order.
    std::vector<bool> used(crossed.size(), false);
    std::size_t position = 0;
    // Each start not yet used opens a new polygon, so a case with separate surface pieces gets
    // several.
    for (std::size_t start = 0; start < crossed.size(); ++start) {
        if (used[start]) {
            continue;
        }
        int size = 0;
        for (int v = static_cast<int>(start); !used[static_cast<std::size_t>(v)];
             v = next[static_cast<std::size_t>(v)]) {
            if (v < 0) {
                throw std::logic_error("metaball polygon table: open loop");
            }
            used[static_cast<std::size_t>(v)] = true;
            entry.edges[position] = crossed[static_cast<std::size_t>(v)];
            // The edges are stored in loop order, so the positions simply count up; case 1 ends
            // with three vertices and one polygon of size 3.
            entry.polygonVertices[position] = static_cast<std::uint8_t>(position);
            ++position;
            ++size;
        }
        entry.polygonSizes[entry.polygonCount++] = static_cast<std::uint8_t>(size);
    }
    entry.vertexCount = static_cast<std::uint8_t>(position);
}

} // namespace

const QxMetaPolygonTable& QxMetaPolygonTable::get() {
    // A local static is initialized once even when threads race for it; if the constructor throws,
    // the next call tries again.
    static const QxMetaPolygonTable table;
    return table;
}

QxMetaPolygonTable::QxMetaPolygonTable() {
    const std::vector<Edge> cube = cubeEdges();
    // Cases 0 and 255 have one sign only, so their entries keep no vertices, no polygons and no
    // crossed faces.
    for (int u = 1; u < 255; ++u) {
        QxMetaPolygonCase& entry = cases_[static_cast<std::size_t>(u)];
        for (int f = 0; f < 6; ++f) {
            const auto& fc = faceCorners[static_cast<std::size_t>(f)];
            const int signs =
                ((u >> fc[0]) & 1) + ((u >> fc[1]) & 1) + ((u >> fc[2]) & 1) + ((u >> fc[3]) & 1);
            // Case 1 crosses faces 0, 2 and 4, the ones that hold corner 0.
            entry.faceCrossed[static_cast<std::size_t>(f)] = signs != 0 && signs != 4;
        }
        if (u == 36 || u == 219) {
            setTube(entry, u == 219);
        } else {
            buildLoops(entry, u, cube);
        }
    }
}
