// The indexed build settles every side as walking each point's edges
// triangle by triangle does: checked against that walk, written out plainly
// here, for lists large enough to run in parallel, with shared, flipped,
// repeated and refused triangles, unused points, and both sharing rules; and
// the mesh built from a match holds exactly the records the match names.
#include "figures/trimesh/QxIndexedSideMatching.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

namespace {

struct Lists {
    std::size_t pointCount = 0;
    std::vector<std::int32_t> c0, c1, c2;

    void add(std::int32_t a, std::int32_t b, std::int32_t c) {
        c0.push_back(a);
        c1.push_back(b);
        c2.push_back(c);
    }
};

// The walk: per point, the edges at it in the order they were made.
QxIndexedMatch walkedMatch(const Lists& in, QxIndexedEdgeSharing sharing) {
    struct Edge {
        std::int32_t a, b, side;
        bool closed = false;
    };
    QxIndexedMatch out;
    std::vector<Edge> edges;
    std::vector<std::vector<std::int32_t>> at(in.pointCount);
    const std::size_t n = in.c0.size();
    out.sideEdge.assign(3 * n, -1);
    out.sideShares.assign(3 * n, 0);
    out.triangleFace.assign(n, -1);
    std::vector<std::int32_t> firstFace(in.pointCount, -1);
    for (std::size_t t = 0; t < n; ++t) {
        const std::int32_t c[3] = {in.c0[t], in.c1[t], in.c2[t]};
        bool ok = c[0] != c[1] && c[1] != c[2] && c[2] != c[0];
        for (const std::int32_t i : c)
            ok = ok && i >= 0 && static_cast<std::size_t>(i) < in.pointCount;
        if (!ok)
            continue;
        const std::int32_t face = out.faceCount++;
        out.triangleFace[t] = face;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t a = c[k];
            const std::int32_t b = c[(k + 1) % 3];
            const auto side = static_cast<std::int32_t>(3 * t + static_cast<std::size_t>(k));
            std::int32_t taken = -1;
            for (const std::int32_t e : at[static_cast<std::size_t>(a)]) {
                const Edge& edge = edges[static_cast<std::size_t>(e)];
                const bool fromA = edge.a == a;
                if (edge.closed || (fromA ? edge.b : edge.a) != b)
                    continue;
                if (!fromA) {
                    taken = e;
                    break;
                }
                if (sharing == QxIndexedEdgeSharing::firstOpen)
                    break;
            }
            if (taken >= 0) {
                edges[static_cast<std::size_t>(taken)].closed = true;
                out.sideShares[static_cast<std::size_t>(side)] = 1;
            } else {
                taken = static_cast<std::int32_t>(edges.size());
                edges.push_back({a, b, side});
                at[static_cast<std::size_t>(a)].push_back(taken);
                at[static_cast<std::size_t>(b)].push_back(taken);
            }
            out.sideEdge[static_cast<std::size_t>(side)] = taken;
            if (firstFace[static_cast<std::size_t>(a)] < 0)
                firstFace[static_cast<std::size_t>(a)] = face;
        }
    }
    std::vector<int> open(in.pointCount, 0);
    for (const Edge& e : edges) {
        out.edgeSide.push_back(e.side);
        if (!e.closed) {
            ++open[static_cast<std::size_t>(e.a)];
            ++open[static_cast<std::size_t>(e.b)];
        }
    }
    out.pointVertex.assign(in.pointCount, -1);
    for (std::size_t p = 0; p < in.pointCount; ++p) {
        if (firstFace[p] >= 0) {
            out.pointVertex[p] = static_cast<std::int32_t>(out.vertexPoint.size());
            out.vertexPoint.push_back(static_cast<std::int32_t>(p));
            out.vertexFace.push_back(firstFace[p]);
        }
        out.simpleBoundary = out.simpleBoundary && open[p] <= 2;
    }
    return out;
}

void expectSameMatch(const QxIndexedMatch& expected, const QxIndexedMatch& actual) {
    EXPECT_EQ(expected.faceCount, actual.faceCount);
    EXPECT_EQ(expected.triangleFace, actual.triangleFace);
    EXPECT_EQ(expected.sideEdge, actual.sideEdge);
    EXPECT_EQ(expected.sideShares, actual.sideShares);
    EXPECT_EQ(expected.edgeSide, actual.edgeSide);
    EXPECT_EQ(expected.pointVertex, actual.pointVertex);
    EXPECT_EQ(expected.vertexPoint, actual.vertexPoint);
    EXPECT_EQ(expected.vertexFace, actual.vertexFace);
    EXPECT_EQ(expected.simpleBoundary, actual.simpleBoundary);
}

// A closed torus of 2 * ring * tube triangles over ring * tube points,
// followed by `spare` points no triangle uses.
Lists torus(int ring, int tube, int spare) {
    Lists out;
    out.pointCount = static_cast<std::size_t>(ring * tube + spare);
    auto at = [&](int i, int j) { return static_cast<std::int32_t>((i % ring) * tube + j % tube); };
    for (int i = 0; i < ring; ++i)
        for (int j = 0; j < tube; ++j) {
            out.add(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            out.add(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    return out;
}

Lists shuffled(Lists in, unsigned seed) {
    std::vector<std::size_t> order(in.c0.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::mt19937 random(seed);
    std::shuffle(order.begin(), order.end(), random);
    Lists out;
    out.pointCount = in.pointCount;
    for (const std::size_t i : order)
        out.add(in.c0[i], in.c1[i], in.c2[i]);
    return out;
}

// The torus with every `every`-th triangle edited: flipped, repeated,
// repeated flipped, given an index outside the points, or a repeated index.
Lists edited(const Lists& in, std::size_t every, unsigned seed) {
    std::mt19937 random(seed);
    Lists out;
    out.pointCount = in.pointCount;
    for (std::size_t t = 0; t < in.c0.size(); ++t) {
        const std::int32_t a = in.c0[t], b = in.c1[t], c = in.c2[t];
        if (t % every != every - 1) {
            out.add(a, b, c);
            continue;
        }
        switch (random() % 5) {
        case 0: out.add(a, c, b); break;
        case 1: out.add(a, b, c); out.add(b, c, a); break;
        case 2: out.add(a, b, c); out.add(a, c, b); break;
        case 3: out.add(a, static_cast<std::int32_t>(in.pointCount), c); break;
        default: out.add(a, b, a); break;
        }
    }
    return out;
}

// Triangles over few points: many sides on each pair, most of them crowded.
Lists crowded(std::size_t triangles, int points, unsigned seed) {
    std::mt19937 random(seed);
    Lists out;
    out.pointCount = static_cast<std::size_t>(points);
    for (std::size_t t = 0; t < triangles; ++t)
        out.add(static_cast<std::int32_t>(random() % static_cast<unsigned>(points + 1)) - 1,
                static_cast<std::int32_t>(random() % static_cast<unsigned>(points)),
                static_cast<std::int32_t>(random() % static_cast<unsigned>(points)));
    return out;
}

// Each case, with either way of sharing, matches as the walk does.
void expectEveryMatchIsTheWalks(std::span<const Lists> cases) {
    for (const QxIndexedEdgeSharing sharing :
         {QxIndexedEdgeSharing::anyOpposite, QxIndexedEdgeSharing::firstOpen}) {
        for (const Lists& lists : cases) {
            SCOPED_TRACE(testing::Message() << lists.c0.size() << " triangles, sharing "
                                            << static_cast<int>(sharing));
            QxIndexedMatch match;
            ASSERT_TRUE(matchIndexedTriangles(lists.pointCount, lists.c0, lists.c1, lists.c2, sharing, match));
            expectSameMatch(walkedMatch(lists, sharing), match);
        }
    }
}

TEST(IndexedBuild, MatchesTheWalkForEveryKindOfSide) {
    const Lists cases[] = {
        torus(3, 3, 0),
        torus(60, 40, 7),                         // 4800 triangles: in parallel
        shuffled(torus(60, 40, 3), 5),
        edited(torus(60, 40, 2), 7, 11),
        edited(shuffled(torus(80, 50, 0), 3), 3, 12),
        crowded(6000, 40, 13),
        crowded(20000, 3000, 14),
    };
    expectEveryMatchIsTheWalks(cases);
}

// A disc of n triangles around point 0: every side at the centre meets its
// many edges.
Lists fan(int n) {
    Lists out;
    out.pointCount = static_cast<std::size_t>(n) + 1;
    for (int i = 0; i < n; ++i)
        out.add(0, 1 + i, 1 + (i + 1) % n);
    return out;
}

// n triangles around point 0 that share no side: its open edges pile up.
Lists star(int n) {
    Lists out;
    out.pointCount = 2 * static_cast<std::size_t>(n) + 1;
    for (int i = 0; i < n; ++i)
        out.add(0, 1 + 2 * i, 2 + 2 * i);
    return out;
}

// Small meshes are matched in one walk over their sides, which gives way to
// the grouped passes when points carry many edges; large ones take the
// grouped passes (in parallel where threads are free). Every way gives the
// walk's match.
TEST(IndexedBuild, EveryWayOfMatchingGivesTheWalksMatch) {
    const std::size_t small = kIndexedMatchParallelMinimum - 1;
    Lists justSmall = torus(150, 110, 1);
    justSmall.c0.resize(small);
    justSmall.c1.resize(small);
    justSmall.c2.resize(small);
    const Lists cases[] = {
        justSmall,                                    // the walk, at its largest
        torus(150, 110, 1),                           // 33000 triangles: grouped
        edited(shuffled(torus(150, 110, 9), 41), 5, 42),
        fan(12),                                      // the walk, many edges at one point
        fan(3000),                                    // the walk gives way
        star(3000),
        star(5),
        crowded(40000, 50, 43),
    };
    expectEveryMatchIsTheWalks(cases);
}

// Leaves the heap with freed blocks full of a pattern, of the sizes a match of
// this many triangles and points asks for: the match's lists are not cleared
// when sized, so an entry it forgot to write shows up as the pattern.
void dirtyTheHeap(std::size_t triangles, std::size_t points) {
    std::vector<std::vector<std::uint8_t>> blocks;
    for (const std::size_t bytes : {4 * triangles, 16 * (4 * points + 1), 12 * triangles, 3 * triangles,
                                    24 * triangles, 6 * triangles, 4 * points, 4 * points})
        blocks.emplace_back(bytes, std::uint8_t{0x5a});
    for (auto& block : blocks)
        asm volatile("" : : "r"(block.data()) : "memory");
}

TEST(IndexedBuild, MatchWritesEveryEntryOverReusedMemory) {
    const Lists cases[] = {
        torus(60, 40, 7),
        edited(shuffled(torus(80, 50, 0), 3), 3, 12),
        crowded(20000, 3000, 14),
    };
    for (const Lists& lists : cases) {
        SCOPED_TRACE(testing::Message() << lists.c0.size() << " triangles");
        dirtyTheHeap(lists.c0.size(), lists.pointCount);
        QxIndexedMatch match;
        ASSERT_TRUE(matchIndexedTriangles(lists.pointCount, lists.c0, lists.c1, lists.c2,
                                          QxIndexedEdgeSharing::anyOpposite, match));
        expectSameMatch(walkedMatch(lists, QxIndexedEdgeSharing::anyOpposite), match);
    }
}

TEST(IndexedBuild, MatchDoesNotDependOnTheThreadCount) {
    const Lists lists = edited(shuffled(torus(100, 60, 5), 21), 4, 22);
    QxIndexedMatch one;
    {
        const QxParallelTeam::ScopedLimit limit(1);
        ASSERT_TRUE(matchIndexedTriangles(lists.pointCount, lists.c0, lists.c1, lists.c2,
                                          QxIndexedEdgeSharing::anyOpposite, one));
    }
    QxIndexedMatch many;
    {
        const QxParallelTeam::ScopedLimit limit(std::max(QxParallelTeam::size(), 4));
        ASSERT_TRUE(matchIndexedTriangles(lists.pointCount, lists.c0, lists.c1, lists.c2,
                                          QxIndexedEdgeSharing::anyOpposite, many));
    }
    expectSameMatch(one, many);
}

// The records a build makes from a simple match, named by list position.
TEST(IndexedBuild, MeshHoldsTheRecordsTheMatchNames) {
    // A tube: the torus without the band of triangles between its first two
    // rings of points, in shuffled order; small enough for the calling
    // thread alone, and large enough for a team that makes the records side
    // by side; with or without refused triangles (an index outside the
    // points, a repeated index) among them.
    struct Case {
        int ring, tube, threads;
        bool refused;
    };
    const Case cases[] = {{70, 30, 1, false}, {70, 30, 1, true}, {200, 100, 4, false}, {200, 100, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ring * c.tube * 2 << " triangles, refused " << c.refused);
        Lists lists = shuffled(torus(c.ring, c.tube, 4), 31);
        Lists open;
        open.pointCount = lists.pointCount;
        const std::int32_t band = 2 * c.tube;
        for (std::size_t t = 0; t < lists.c0.size(); ++t) {
            const std::int32_t a = lists.c0[t], b = lists.c1[t], d = lists.c2[t];
            if (a < band && b < band && d < band)
                continue;
            if (c.refused && t % 53 == 0)
                open.add(a, static_cast<std::int32_t>(open.pointCount), d);
            if (c.refused && t % 61 == 0)
                open.add(b, d, b);
            open.add(a, b, d);
        }
        ASSERT_EQ(open.c0.size() >= kIndexedMatchParallelMinimum, c.threads > 1);
        std::vector<std::uint8_t> attributes(open.c0.size());
        for (std::size_t t = 0; t < attributes.size(); ++t)
            attributes[t] = static_cast<std::uint8_t>(t % 251);
        const QxIndexedMatch match = walkedMatch(open, QxIndexedEdgeSharing::anyOpposite);
        ASSERT_TRUE(match.simpleBoundary);

        std::vector<Qx3DPoint> points;
        for (std::size_t p = 0; p < open.pointCount; ++p)
            points.emplace_back(static_cast<double>(p), 0.5 * static_cast<double>(p % 7), 1.0);
        QxTriangleMesh mesh;
        std::vector<bool> accepted;
        bool built = false;
        {
            const QxParallelTeam::ScopedLimit limit(c.threads);
            built = mesh.build(accepted, points, open.c0, open.c1, open.c2, attributes);
        }
        ASSERT_TRUE(built);
        EXPECT_TRUE(mesh.isLocked());
        EXPECT_EQ(std::count(accepted.begin(), accepted.end(), true), match.faceCount);

        const auto& vertices = mesh.getVertices();
        const auto& edges = mesh.getEdges();
        const auto& faces = mesh.getFaces();
        ASSERT_EQ(vertices.size(), match.vertexPoint.size());
        ASSERT_EQ(edges.size(), match.edgeSide.size());
        ASSERT_EQ(faces.size(), static_cast<std::size_t>(match.faceCount));
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            ASSERT_EQ(*vertices[v], points[static_cast<std::size_t>(match.vertexPoint[v])]);
            ASSERT_EQ(vertices[v]->face, faces[static_cast<std::size_t>(match.vertexFace[v])].get());
        }
        const std::vector<std::int32_t>* corners[3] = {&open.c0, &open.c1, &open.c2};
        auto vertexOf = [&](std::size_t t, std::size_t k) {
            const auto point = static_cast<std::size_t>((*corners[k])[t]);
            return vertices[static_cast<std::size_t>(match.pointVertex[point])].get();
        };
        std::vector<bool> shared(edges.size(), false);
        for (std::size_t t = 0; t < open.c0.size(); ++t) {
            ASSERT_EQ(accepted[t], match.triangleFace[t] >= 0);
            if (!accepted[t])
                continue;
            const auto* face = faces[static_cast<std::size_t>(match.triangleFace[t])].get();
            ASSERT_EQ(face->attribute, attributes[t]);
            for (std::size_t k = 0; k < 3; ++k) {
                const auto e = static_cast<std::size_t>(match.sideEdge[3 * t + k]);
                const auto* edge = edges[e].get();
                ASSERT_EQ(face->edges[k], edge);
                ASSERT_EQ(match.sideShares[3 * t + k] != 0 ? edge->faceB : edge->faceA, face);
                ASSERT_EQ(QxTriangleMesh::getFaceCorner(face, static_cast<int>(k)), vertexOf(t, k));
                shared[e] = shared[e] || match.sideShares[3 * t + k] != 0;
            }
        }
        for (std::size_t e = 0; e < edges.size(); ++e) {
            const auto side = static_cast<std::size_t>(match.edgeSide[e]);
            ASSERT_EQ(edges[e]->vertexA, vertexOf(side / 3, side % 3));
            ASSERT_EQ(edges[e]->vertexB, vertexOf(side / 3, (side + 1) % 3));
            // No side shares an open edge: its faceB stays empty.
            if (!shared[e]) {
                ASSERT_EQ(edges[e]->faceB, nullptr);
            }
        }
    }
}

} // namespace
