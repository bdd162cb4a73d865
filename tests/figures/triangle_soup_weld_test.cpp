// Welding a soup of loose triangles at once builds exactly the mesh that
// adding them one by one builds: the same vertex, edge and face records in
// the same order, the same open edges (an index that goes on answering as
// the sequential one would), and the same mesh after buildTopology.
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleSoupMatching.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxPointIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The soup paths' cell width for a tolerance (kCellTolerances tolerances),
// and where its borders lie (off the multiples by kCellShift cells).
constexpr double kCellTolerances = 4096.0;
constexpr double kCellShift = 0.3819660112501051;

using Triangles = std::vector<Qx3DTriangle>;

// A closed torus of 2 * ring * tube triangles, each with corners of its own.
Triangles torus(int ring, int tube, double scale) {
    auto at = [&](int i, int j) {
        const double u = 2.0 * M_PI * (i % ring) / ring;
        const double v = 2.0 * M_PI * (j % tube) / tube;
        const double r = 3.0 + std::cos(v);
        return Qx3DPoint(scale * r * std::cos(u), scale * r * std::sin(u), scale * std::sin(v));
    };
    Triangles out;
    for (int i = 0; i < ring; ++i) {
        for (int j = 0; j < tube; ++j) {
            out.emplace_back(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            out.emplace_back(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return out;
}

// A flat grid whose corner copies each move by up to `wobble`, with corners
// on (origin + i * spacing, origin + j * spacing).
Triangles wobblyGrid(int side, double spacing, double origin, double wobble, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> jitter(-wobble, wobble);
    auto at = [&](int i, int j) {
        return Qx3DPoint(origin + i * spacing + jitter(random), origin + j * spacing + jitter(random),
                         0.25 * spacing * ((i * 7 + j * 3) % 5) + jitter(random));
    };
    Triangles out;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            out.emplace_back(at(i, j), at(i + 1, j), at(i + 1, j + 1));
            out.emplace_back(at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    return out;
}

Triangles shuffled(Triangles t, unsigned seed) {
    std::mt19937 random(seed);
    std::shuffle(t.begin(), t.end(), random);
    return t;
}

Qx3DTriangle flipped(const Qx3DTriangle& t) {
    return Qx3DTriangle(t.getVertex0(), t.getVertex2(), t.getVertex1());
}

// Every `every`-th triangle changed by `change` (in place), or, with
// `insert`, the changed copy put in behind it.
template <typename Change>
Triangles edited(const Triangles& in, std::size_t every, bool insert, Change change) {
    Triangles out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const bool hit = i % every == every - 1;
        out.push_back(hit && !insert ? change(in[i], i) : in[i]);
        if (hit && insert) {
            out.push_back(change(in[i], i));
        }
    }
    return out;
}

// Everything a mesh holds, records named by list position (held in the
// records' scratch tags while the text is made).
template <typename Mesh> std::string describe(Mesh& mesh) {
    const auto& vertices = mesh.getVertices();
    const auto& edges = mesh.getEdges();
    const auto& faces = mesh.getFaces();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i]->tag = static_cast<std::intptr_t>(i);
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i]->tag = static_cast<std::intptr_t>(i);
    for (std::size_t i = 0; i < faces.size(); ++i)
        faces[i]->tag = static_cast<std::intptr_t>(i);
    auto at = [](const auto* record) { return record ? static_cast<long>(record->tag) : -1L; };
    std::string out;
    out.reserve(64 * (vertices.size() + edges.size() + faces.size()));
    char text[256];
    for (const auto& v : vertices) {
        std::snprintf(text, sizeof text, "v%.17g,%.17g,%.17g f%ld\n", v->x, v->y, v->z, at(v->face));
        out += text;
    }
    for (const auto& e : edges) {
        std::snprintf(text, sizeof text, "e%ld>%ld %ld|%ld\n", at(e->vertexA), at(e->vertexB),
                      at(e->faceA), at(e->faceB));
        out += text;
    }
    for (const auto& f : faces) {
        std::snprintf(text, sizeof text, "f%ld %ld %ld a%ld\n", at(f->edges[0]), at(f->edges[1]),
                      at(f->edges[2]), static_cast<long>(f->attribute));
        out += text;
    }
    double box[6];
    mesh.getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    std::snprintf(text, sizeof text, "box %.17g %.17g %.17g %.17g %.17g %.17g\n", box[0], box[1],
                  box[2], box[3], box[4], box[5]);
    out += text;
    for (const auto& v : vertices)
        v->tag = 0;
    for (const auto& e : edges)
        e->tag = 0;
    for (const auto& f : faces)
        f->tag = 0;
    return out;
}

// The open-edge index's entries as sorted edge positions (this takes the
// point index over from the grid, so it comes last).
template <typename Mesh> std::vector<int> openEdges(Mesh& mesh) {
    const auto& edges = mesh.getEdges();
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i]->tag = static_cast<std::intptr_t>(i);
    std::vector<int> out;
    for (const QxPointIndexEntry& e : mesh.getOpenEdgeIndex().getEntries())
        out.push_back(static_cast<int>(reinterpret_cast<const typename Mesh::Edge*>(e.value)->tag));
    for (const auto& e : edges)
        e->tag = 0;
    std::sort(out.begin(), out.end());
    return out;
}

struct Soup {
    const char* name;
    Triangles triangles;
    double tolerance;
    // Added one by one afterwards: they must meet the same open edges.
    Triangles later;
};

// Two long texts alike, or the first line where they part (a whole diff of
// texts this long would take too much memory to print).
testing::AssertionResult sameText(const std::string& a, const std::string& b) {
    if (a == b)
        return testing::AssertionSuccess();
    const auto shorter = static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
    const auto at = static_cast<std::size_t>(
        std::mismatch(a.begin(), a.begin() + shorter, b.begin()).first - a.begin());
    const std::size_t from = at < 40 ? 0 : at - 40;
    const auto line = std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    return testing::AssertionFailure() << "line " << line << ": \"" << a.substr(from, 80)
                                       << "\" against \"" << b.substr(from, 80) << "\"";
}

// Both ways on `prepare`d meshes; every stage of the two must agree.
template <typename Mesh, typename Prepare>
void expectSameAsOneByOne(const Soup& soup, Prepare prepare,
                          const std::vector<typename Mesh::Attribute>& attributes = {}) {
    SCOPED_TRACE(soup.name);
    SCOPED_TRACE("tolerance " + std::to_string(soup.tolerance));
    Mesh single;
    Mesh bulk;
    prepare(single);
    prepare(bulk);
    int accepted = 0;
    std::vector<std::int32_t> singleFaces(soup.triangles.size(), -1);
    for (std::size_t t = 0; t < soup.triangles.size(); ++t) {
        const typename Mesh::Attribute a = t < attributes.size() ? attributes[t] : 0;
        if (single.addTriangle(soup.triangles[t], &a, soup.tolerance))
            singleFaces[t] = single.getFaceCount() - 1;
        accepted += singleFaces[t] >= 0 ? 1 : 0;
    }
    std::vector<std::int32_t> bulkFaces{7};
    EXPECT_EQ(bulk.addTriangleSoup(soup.triangles, soup.tolerance, attributes, &bulkFaces), accepted);
    EXPECT_EQ(bulkFaces, singleFaces);
    ASSERT_TRUE(sameText(describe(bulk), describe(single)));
    for (const Qx3DTriangle& t : soup.later)
        EXPECT_EQ(bulk.addTriangle(t, soup.tolerance), single.addTriangle(t, soup.tolerance));
    EXPECT_TRUE(sameText(describe(bulk), describe(single)));
    EXPECT_EQ(openEdges(bulk), openEdges(single));
    EXPECT_EQ(bulk.buildTopology(), single.buildTopology());
    EXPECT_TRUE(sameText(describe(bulk), describe(single)));
}

void fresh(QxTriangleMesh&) {}

// A grid whose edge keys straddle the soup paths' cell borders for tolerance
// 1e-08: corner copies within the tolerance whose keys fall in different cells.
Triangles onCellBorders(int side, double wobble, unsigned seed) {
    const double cell = 1e-08 * kCellTolerances;
    // Keys of the edges along x are (2i + 1) * cell + 2 * origin: on a border
    // when 2 * origin = -kCellShift * cell.
    return wobblyGrid(side, cell, -0.5 * kCellShift * cell, wobble, seed);
}

std::vector<Soup> soups() {
    const Triangles box = torus(48, 44, 1.0);
    const Triangles big = torus(128, 64, 10.0);
    const Triangles grid = wobblyGrid(46, 0.01, 0.5, 0.2e-08, 7);
    // A strip of fins: three and four faces on one edge.
    const Triangles fins = edited(box, 5, true, [](const Qx3DTriangle& t, std::size_t i) {
        const Qx3DPoint apex = t.getVertex2() + Qx3DPoint(0.01, 0.02 * (i % 3), 0.03);
        return i % 2 == 0 ? Qx3DTriangle(t.getVertex1(), t.getVertex0(), apex)
                          : Qx3DTriangle(t.getVertex0(), t.getVertex1(), apex);
    });
    const Triangles withDegenerate = edited(box, 9, true, [](const Qx3DTriangle& t, std::size_t i) {
        const Qx3DPoint near = t.getVertex0() + Qx3DPoint(i % 2 == 0 ? 0.0 : 0.5e-08, 0, 0);
        return Qx3DTriangle(t.getVertex0(), near, t.getVertex2());
    });
    const Triangles withFlipped = edited(box, 4, false, [](const Qx3DTriangle& t, std::size_t) {
        return flipped(t);
    });
    const Triangles duplicated = edited(shuffled(box, 3), 6, true,
                                        [](const Qx3DTriangle& t, std::size_t) { return t; });
    // Copies within the tolerance: several open edges in one tolerance cube,
    // the first along the index's axis wins.
    const Triangles nearCopies = edited(grid, 3, true, [](const Qx3DTriangle& t, std::size_t i) {
        const Qx3DPoint d(0.3e-08 * (i % 3), -0.2e-08, 0.1e-08 * (i % 2));
        return Qx3DTriangle(t.getVertex0() + d, t.getVertex1() + d, t.getVertex2() + d);
    });
    // Equal edge keys of different edges (the diagonals of parallelograms).
    Triangles crowded;
    for (int k = 0; k < 1100; ++k) {
        const Qx3DPoint o(3.0 * k, 0, 0), x(3.0 * k + 2, 0, 0), y(3.0 * k, 1, 0);
        const Qx3DPoint m(3.0 * k + 0.5, 0, 0), n(3.0 * k + 1.5, 0, 0);
        crowded.emplace_back(o, x, y);
        crowded.emplace_back(n, m, Qx3DPoint(3.0 * k, 0, 1));
        crowded.emplace_back(m, n, Qx3DPoint(3.0 * k + 1, -1, 0));
        crowded.emplace_back(x, o, Qx3DPoint(3.0 * k + 1, -1, 1));
    }
    Triangles outside = box;
    outside.emplace_back(Qx3DPoint(1e30, 0, 0), Qx3DPoint(1e30, 1, 0), Qx3DPoint(1e30, 0, 1));
    Triangles withNan = box;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    withNan.insert(withNan.begin() + 100,
                   Qx3DTriangle(Qx3DPoint(nan, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)));
    Triangles small(box.begin(), box.begin() + 500);
    // Triangles that meet open edges after the soup.
    const Triangles patch = {flipped(box[10]), flipped(box[11]), flipped(grid[7]),
                             flipped(grid[900]), flipped(crowded[0]), flipped(box[33])};
    Triangles partial(box.begin(), box.end() - 300);
    // One corner of triangle t moved within the tolerance 1e-08: its record
    // lies elsewhere than the corner, bit for bit, where every other
    // corner's lies at the corner itself.
    auto oneCornerMoved = [](Triangles triangles, std::size_t t) {
        triangles[t].setVertex1(triangles[t].getVertex1() + Qx3DPoint(0.3e-08, -0.2e-08, 0.0));
        return triangles;
    };

    std::vector<Soup> out;
    for (const double tolerance : {0.0, 1e-08}) {
        out.push_back({"closed torus", box, tolerance, patch});
        out.push_back({"open torus", partial, tolerance, patch});
        out.push_back({"shuffled torus", shuffled(box, 11), tolerance, patch});
        out.push_back({"duplicated triangles", duplicated, tolerance, patch});
        out.push_back({"degenerate triangles", withDegenerate, tolerance, patch});
        out.push_back({"three faces on an edge", fins, tolerance, patch});
        out.push_back({"flipped triangles", withFlipped, tolerance, patch});
        out.push_back({"corners within the tolerance", shuffled(grid, 5), tolerance, patch});
        out.push_back({"copies within the tolerance", nearCopies, tolerance, patch});
        out.push_back({"keys on cell borders", onCellBorders(46, 0.0, 8), tolerance, patch});
        out.push_back({"keys near cell borders, corners within the tolerance",
                       onCellBorders(46, 0.3e-08, 9), tolerance, patch});
        out.push_back({"equal keys of different edges", crowded, tolerance, patch});
        out.push_back({"a corner outside every cell", outside, tolerance, patch});
        out.push_back({"a corner not a number", withNan, tolerance, patch});
        out.push_back({"below the parallel size", small, tolerance, patch});
    }
    out.push_back({"large closed torus", big, 1e-08, {}});
    out.push_back({"large torus, one corner within the tolerance", oneCornerMoved(big, big.size() / 2), 1e-08, {}});
    out.push_back({"keys on cell borders, one corner within the tolerance",
                   oneCornerMoved(onCellBorders(46, 0.0, 8), 2000), 1e-08, patch});
    // Every key of a grid 0.05 wide in one cell of the tolerance's: a
    // partition of more records than a thread's table takes.
    out.push_back({"one crowded cell", shuffled(wobblyGrid(110, 0.05 / 110, 0.0, 0.0, 4), 6), 0.00005, {}});
    out.push_back({"large shuffled torus", shuffled(big, 2), 0.0, {}});
    out.push_back({"tolerance of the mesh", nearCopies, 0.00005, patch});
    return out;
}

TEST(TriangleSoupWeld, BuildsTheMeshOfAddingOneByOne) {
    for (const Soup& soup : soups())
        expectSameAsOneByOne<QxTriangleMesh>(soup, fresh);
}

// Every list of a match and its key box, to the bit.
std::string describeMatch(const QxTriangleSoupMatch& match) {
    std::string out;
    for (const QxTriangleSoupMatch::List* list : {&match.triangleFace, &match.sideEdge, &match.sharedSide,
                                                  &match.edgeSide, &match.cornerVertex, &match.vertexCorner}) {
        for (const std::int32_t v : *list)
            out += std::to_string(v) + ' ';
        out += '\n';
    }
    char text[128];
    for (int a = 0; a < 3; ++a) {
        std::snprintf(text, sizeof text, "%a %a ", match.keyBox.max[a], match.keyBox.min[a]);
        out += text;
    }
    return out + std::to_string(match.faceCount) + ' ' + std::to_string(match.orderedSides);
}

// A team of one matches the soup as a team of three does, key box
// included, and builds the mesh of adding its triangles one by one.
void expectOneThreadWeldsAsATeam(const Soup& soup) {
    QxTriangleSoupMatch team;
    {
        const QxParallelTeam::ScopedLimit threads(3);
        matchTriangleSoup(soup.triangles, soup.tolerance, QxEdgeKeyBox{}, team);
    }
    const QxParallelTeam::ScopedLimit oneThread(1);
    QxTriangleSoupMatch one;
    matchTriangleSoup(soup.triangles, soup.tolerance, QxEdgeKeyBox{}, one);
    EXPECT_TRUE(sameText(describeMatch(one), describeMatch(team))) << soup.name << " " << soup.tolerance;
    expectSameAsOneByOne<QxTriangleMesh>(soup, fresh);
}

TEST(TriangleSoupWeld, OneThreadBuildsTheMeshOfAddingOneByOne) {
    // A team of one decides and numbers the sides in a single sweep of its
    // own: the same match as a team's, key box included, and the same mesh.
    for (const Soup& soup : soups())
        expectOneThreadWeldsAsATeam(soup);
}

TEST(TriangleSoupWeld, OneThreadWithACrowdedCellWeldsAsATeam) {
    // A team of one writes each side's record straight into its partition's
    // share, sized for an even spread: 400 copies of one triangle, both ways
    // round, crowd one cell's partition past its share, and the records are
    // then counted first as a team's are. A closed torus around them.
    Triangles soup = torus(64, 64, 1.0);
    const Qx3DTriangle copy(Qx3DPoint(0.25, 0.5, 0.0), Qx3DPoint(0.75, 0.5, 0.0), Qx3DPoint(0.5, 1.0, 0.0));
    for (int k = 0; k < 400; ++k) {
        const auto at = soup.begin() + 20 * k;
        soup.insert(at, k % 2 == 0 ? copy
                                   : Qx3DTriangle(copy.getVertex1(), copy.getVertex0(), copy.getVertex2()));
    }
    expectOneThreadWeldsAsATeam({"a crowded cell in a torus", soup, 1e-09, {}});
}

TEST(TriangleSoupWeld, OneThreadTakesAMovedRecordsPositionAtLaterHits) {
    // Corner a1 takes the record of a0, within the tolerance of it; the
    // edge a1 then makes with d keeps its own key, a1 lying far below d's
    // last bit. x, whose side runs back along that edge, lies within the
    // tolerance of a0, where the record is, but not of a1: the side shares
    // the edge. Loose triangles far away make the soup one for the pairing.
    const double tolerance = 1e-17;
    const Qx3DPoint a0(0, 0, 0), a1(0.8e-17, 0.8e-17, 0.8e-17), x(-0.6e-17, -0.6e-17, -0.6e-17);
    const Qx3DPoint b(1, 1, 1), c(1, 2, 1), d(2, 1, 1), e(2, 2, 1);
    Triangles soup;
    for (int k = 0; k < 3000; ++k) {
        const double at = 100.0 + 3.0 * k;
        soup.emplace_back(Qx3DPoint(at, 0, 0), Qx3DPoint(at + 1, 0, 0), Qx3DPoint(at, 1, 0));
    }
    soup.emplace_back(a0, b, c);
    soup.emplace_back(b, a1, d);
    soup.emplace_back(d, x, e);
    for (int k = 0; k < 3000; ++k) {
        const double at = -100.0 - 3.0 * k;
        soup.emplace_back(Qx3DPoint(at, 0, 0), Qx3DPoint(at - 1, 0, 0), Qx3DPoint(at, 1, 0));
    }
    const Soup moved{"a record moved within the tolerance", soup, tolerance, {}};
    const QxParallelTeam::ScopedLimit oneThread(1);
    QxTriangleMesh single;
    for (const Qx3DTriangle& t : soup)
        single.addTriangle(t, tolerance);
    // The three triangles make seven edges, two of them shared.
    EXPECT_EQ(single.getEdgeCount(), 3 * 6000 + 7);
    expectSameAsOneByOne<QxTriangleMesh>(moved, fresh);
}

TEST(TriangleSoupWeld, OpenSurfaceFillsTheListsItsMatchReserves) {
    // An open grid has a few more edges and records than one and a half and
    // a half per triangle: the edge and record lists are reserved with room
    // for its border, so that they are never grown (a copy and a new block).
    struct Case {
        int threads;
        double tolerance;
    };
    const Triangles grid = wobblyGrid(60, 0.01, 0.5, 0.0, 3);
    for (const Case c : {Case{1, 0.0}, Case{1, 1e-08}, Case{3, 0.0}, Case{3, 1e-08}}) {
        const QxParallelTeam::ScopedLimit threads(c.threads);
        QxTriangleSoupMatch match;
        matchTriangleSoup(grid, c.tolerance, QxEdgeKeyBox{}, match);
        // (3n + 4 * 60) / 2 edges; more than n / 2 records.
        ASSERT_EQ(match.edgeSide.size(), 3 * grid.size() / 2 + 120) << c.threads << " " << c.tolerance;
        ASSERT_GT(match.vertexCorner.size(), grid.size() / 2) << c.threads << " " << c.tolerance;
        EXPECT_LT(match.edgeSide.capacity(), match.edgeSide.size() + match.edgeSide.size() / 2)
            << c.threads << " " << c.tolerance;
        EXPECT_LT(match.vertexCorner.capacity(), match.vertexCorner.size() + match.vertexCorner.size() / 2)
            << c.threads << " " << c.tolerance;
    }
}

TEST(TriangleSoupWeld, TopologyOfTheKnownFansIsTheWholeTopology) {
    // A team of one knows which fans the weld left with several records:
    // merging only those gives buildTopology's mesh.
    const QxParallelTeam::ScopedLimit oneThread(1);
    std::size_t known = 0, mixed = 0;
    for (const Soup& soup : soups()) {
        std::vector<QxFloatTriangle> floats;
        for (const Qx3DTriangle& t : soup.triangles) {
            QxFloatTriangle f;
            const Qx3DPoint corners[3] = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
            for (int k = 0; k < 3; ++k) {
                f.corner[k][0] = static_cast<float>(corners[k].x);
                f.corner[k][1] = static_cast<float>(corners[k].y);
                f.corner[k][2] = static_cast<float>(corners[k].z);
            }
            floats.push_back(f);
        }
        QxTriangleMesh whole, known_;
        whole.addTriangleSoup(floats, soup.tolerance);
        whole.buildTopology();
        QxSoupFans fans;
        known_.addTriangleSoup(floats, soup.tolerance, &fans);
        known_.buildTopology(fans);
        known += fans.known ? 1 : 0;
        mixed += fans.mixed.empty() ? 0 : 1;
        EXPECT_EQ(describe(known_), describe(whole)) << soup.name << " " << soup.tolerance;
        EXPECT_EQ(known_.isLocked(), whole.isLocked()) << soup.name;
    }
    EXPECT_GT(known, 10u);
    EXPECT_GT(mixed, 3u);
}

TEST(TriangleSoupWeld, ParallelPassSettlesMostSides) {
    // The ordered lookups are the exception on an ordinary surface, and the
    // whole soup when a key lies out of every cell.
    const Triangles box = torus(64, 40, 1.0);
    QxTriangleSoupMatch match;
    for (const double tolerance : {0.0, 1e-08}) {
        matchTriangleSoup(box, tolerance, QxEdgeKeyBox{}, match);
        EXPECT_LT(match.orderedSides, static_cast<std::int64_t>(box.size() / 10)) << tolerance;
        EXPECT_EQ(match.edgeSide.size(), box.size() * 3 / 2);
    }
    // A key not a number, or too far out for the cells of a tolerance.
    Triangles withNan = box;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    withNan.emplace_back(Qx3DPoint(nan, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0));
    for (const double tolerance : {0.0, 1e-08}) {
        matchTriangleSoup(withNan, tolerance, QxEdgeKeyBox{}, match);
        EXPECT_EQ(match.orderedSides, static_cast<std::int64_t>(withNan.size() * 3)) << tolerance;
    }
    Triangles outside = box;
    outside.emplace_back(Qx3DPoint(1e30, 0, 0), Qx3DPoint(1e30, 1, 0), Qx3DPoint(1e30, 0, 1));
    matchTriangleSoup(outside, 1e-08, QxEdgeKeyBox{}, match);
    EXPECT_EQ(match.orderedSides, static_cast<std::int64_t>(outside.size() * 3));
}

// Loose triangles of tolerance 1 / kCellTolerances: one side of the first and
// of the last lies in cells (2464, 2010, 0) and (3144, 894, 0), whose hashes
// agree in the bits the pairing sorts by; every other side has a cell of its
// own.
Triangles collidingCells() {
    Triangles soup;
    soup.emplace_back(Qx3DPoint(1000, 200, 0), Qx3DPoint(1464.1, 1810.1, 0.1), Qx3DPoint(0, 0, 50));
    for (int k = 0; k < 9000; ++k) {
        const Qx3DPoint p(10.0 * (k % 100), 10.0 * (k / 100), 500);
        soup.emplace_back(p, p + Qx3DPoint(3, 0, 0), p + Qx3DPoint(0, 3, 0));
    }
    soup.emplace_back(Qx3DPoint(2000, 1000, 0), Qx3DPoint(1144.1, -105.9, 0.1), Qx3DPoint(0, 0, -50));
    return soup;
}

TEST(TriangleSoupWeld, PairOfCollidingCellsStaysOrdered) {
    // Cells (2464, 2010, 0) and (3144, 894, 0) of a tolerance agree in the
    // bits the pairing sorts by: the one side in each, of triangles in
    // different blocks of the parallel pass, look like a pair but are looked
    // up in order. Every other side has a cell of its own.
    const double tolerance = 1.0 / kCellTolerances;
    const Triangles soup = collidingCells();
    QxTriangleSoupMatch match;
    matchTriangleSoup(soup, tolerance, QxEdgeKeyBox{}, match);
    EXPECT_EQ(match.orderedSides, 2);
    EXPECT_EQ(match.edgeSide.size(), soup.size() * 3);
    expectSameAsOneByOne<QxTriangleMesh>({"colliding cells", soup, tolerance, {}}, fresh);
}

TEST(TriangleSoupWeld, TeamsOfOneThreeAndTwelveWeldNearCellBordersAsOneByOne) {
    // Soups of several pairing blocks whose keys lie on or near the cell
    // borders of tolerance 1e-08, near the origin, across it, across 2^36
    // cells out (where the quick cell test leaves its vector lanes) and
    // beyond (where it widens its slack with the keys' size), with
    // corner copies within the tolerance across the borders; a pair of
    // different cells whose hashes agree, in different blocks; and loose
    // triangles, which make three edges and three records each.
    const double cell = 1e-08 * kCellTolerances;
    // Edge keys on borders: twice the origin a whole number of cells off a
    // border.
    const double far = 137438953472.0; // 2^37 cells
    const double reach = 68719476736.0; // 2^36 cells
    auto borderGrid = [&](double cellsOut, double wobble, unsigned seed) {
        return wobblyGrid(70, cell, 0.5 * (cellsOut - kCellShift) * cell, wobble, seed);
    };
    // Edge keys within the tolerance of a border, one each side of it: a
    // side Z running against side Y (the same key) whose cube also holds,
    // across the border, the key of a side X with corners far from Y's; X
    // comes first along the index's axis when it lies below Y, and then Z
    // shares no edge.
    auto acrossBorders = [&](double cellsOut) {
        Triangles out;
        for (int k = 0; k < 3000; ++k) {
            const double below = k % 2 == 0 ? 1.0 : -1.0;
            const double key = (cellsOut + 1000.0 + 500.0 * k - kCellShift) * cell + below * 0.3e-08;
            const double x = 0.5 * (key - 0.5);
            const Qx3DPoint a(x, 0, 0), b(x + 0.5, 1, 0);
            out.emplace_back(a, b, Qx3DPoint(x, 0, 5));
            out.emplace_back(Qx3DPoint(x, 0.5, 0), Qx3DPoint(x + 0.5 - below * 0.6e-08, 0.5, 0),
                             Qx3DPoint(x, 0.5, 7));
            out.emplace_back(b, a, Qx3DPoint(x, 0, -5));
        }
        return out;
    };
    const std::vector<Soup> cases = {
        {"keys within the tolerance of cell borders", acrossBorders(0.0), 1e-08, {}},
        {"far keys within the tolerance of cell borders", acrossBorders(far), 1e-08, {}},
        {"keys on cell borders", borderGrid(0.0, 0.0, 8), 1e-08, {}},
        {"keys near cell borders, corners within the tolerance", borderGrid(0.0, 0.3e-08, 9), 1e-08, {}},
        {"keys on cell borders across the origin", borderGrid(-35.0, 0.0, 8), 1e-08, {}},
        {"keys near cell borders across the origin, shuffled", shuffled(borderGrid(-35.0, 0.3e-08, 11), 4), 1e-08, {}},
        {"keys near cell borders across 2^36 cells", borderGrid(reach - 35.0, 0.3e-08, 12), 1e-08, {}},
        {"keys near cell borders across -2^36 cells", borderGrid(-reach - 35.0, 0.3e-08, 13), 1e-08, {}},
        {"far keys on cell borders", borderGrid(far, 0.0, 8), 1e-08, {}},
        {"far keys near cell borders, corners within the tolerance", borderGrid(far, 0.3e-08, 9), 1e-08, {}},
        {"far keys near cell borders, shuffled", shuffled(borderGrid(-far, 0.3e-08, 10), 3), 1e-08, {}},
        {"colliding cells among loose triangles", collidingCells(), 1.0 / kCellTolerances, {}},
    };
    for (const Soup& soup : cases) {
        ASSERT_GT(soup.triangles.size(), 8192u) << soup.name;
        std::string oneThread;
        for (const int threads : {1, 3, 12}) {
            SCOPED_TRACE(std::to_string(threads) + " threads");
            const QxParallelTeam::ScopedLimit team(threads);
            QxTriangleSoupMatch match;
            matchTriangleSoup(soup.triangles, soup.tolerance, QxEdgeKeyBox{}, match);
            if (threads == 1)
                oneThread = describeMatch(match);
            EXPECT_TRUE(sameText(describeMatch(match), oneThread)) << soup.name;
            // Only the two sides of the colliding cells are looked up in order.
            if (&soup == &cases.back()) {
                EXPECT_EQ(match.orderedSides, 2);
            }
            QxTriangleMesh single, bulk;
            int accepted = 0;
            for (const Qx3DTriangle& t : soup.triangles)
                accepted += single.addTriangle(t, soup.tolerance) ? 1 : 0;
            EXPECT_EQ(bulk.addTriangleSoup(soup.triangles, soup.tolerance), accepted) << soup.name;
            EXPECT_TRUE(sameText(describe(bulk), describe(single))) << soup.name;
            EXPECT_EQ(openEdges(bulk), openEdges(single)) << soup.name;
            EXPECT_EQ(bulk.buildTopology(), single.buildTopology()) << soup.name;
            EXPECT_TRUE(sameText(describe(bulk), describe(single))) << soup.name;
        }
    }
}

TEST(TriangleSoupWeld, IndexStateBeforeTheSoupIsHonoured) {
    // The open-edge index's extents outlive clear and decide which of several
    // edges within the tolerance a lookup meets first; a mesh whose caller
    // took the point index keeps using it.
    const Triangles wide = {{Qx3DPoint(-500, 0, 0), Qx3DPoint(500, 0, 0), Qx3DPoint(0, 0, 1)}};
    const Triangles tall = {{Qx3DPoint(0, -900, 0), Qx3DPoint(0, 900, 0), Qx3DPoint(0, 0, 1)}};
    const Triangles grid = wobblyGrid(60, 0.01, 0.5, 0.2e-08, 7);
    const Soup nearCopies{"copies within the tolerance",
                          edited(grid, 3, true,
                                 [](const Qx3DTriangle& t, std::size_t i) {
                                     const Qx3DPoint d(0.3e-08 * (i % 3), -0.3e-08 * (i % 2), 0.0);
                                     return Qx3DTriangle(t.getVertex0() + d, t.getVertex1() + d,
                                                         t.getVertex2() + d);
                                 }),
                          1e-08,
                          {flipped(grid[5])}};
    for (const Triangles* used : {&wide, &tall}) {
        expectSameAsOneByOne<QxTriangleMesh>(nearCopies, [used](QxTriangleMesh& mesh) {
            for (const Qx3DTriangle& t : *used)
                mesh.addTriangle(t, 1e-08);
            mesh.clear();
        });
    }
    expectSameAsOneByOne<QxTriangleMesh>(nearCopies,
                                         [](QxTriangleMesh& mesh) { mesh.getOpenEdgeIndex(); });
}

TEST(TriangleSoupWeld, AttributesAndTheWideMesh) {
    const Soup soup{"torus", shuffled(torus(64, 40, 1.0), 4), 0.0, {}};
    std::vector<std::int32_t> attributes(soup.triangles.size());
    for (std::size_t i = 0; i < attributes.size(); ++i)
        attributes[i] = static_cast<std::int32_t>(i * 7919) - 100000;
    expectSameAsOneByOne<QxTriangleMesh32>(soup, [](QxTriangleMesh32&) {}, attributes);
    std::vector<std::uint8_t> narrow(soup.triangles.size());
    for (std::size_t i = 0; i < narrow.size(); ++i)
        narrow[i] = static_cast<std::uint8_t>(i);
    expectSameAsOneByOne<QxTriangleMesh>(soup, fresh, narrow);
}

TEST(TriangleSoupWeld, MeshThatIsNotEmptyOrIsLockedAddsOneByOne) {
    const Triangles box = torus(64, 40, 1.0);
    const Soup rest{"rest of a torus", Triangles(box.begin() + 1, box.end()), 0.0, {}};
    expectSameAsOneByOne<QxTriangleMesh>(rest, [&box](QxTriangleMesh& mesh) {
        mesh.addTriangle(box[0], 0.0);
    });
    QxTriangleMesh locked;
    locked.setLocked(true);
    std::vector<std::int32_t> faces;
    EXPECT_EQ(locked.addTriangleSoup(box, 0.0, {}, &faces), 0);
    EXPECT_EQ(faces, std::vector<std::int32_t>(box.size(), -1));
    EXPECT_EQ(locked.getFaceCount(), 0);
}

// The single-precision and the numbered corner forms give the records the
// triangle form gives, on an empty mesh (the bulk weld) and on one that
// already has a triangle (one by one).
TEST(TriangleSoupWeld, EveryCornerFormBuildsTheSameMesh) {
    for (const Soup& soup : soups()) {
        SCOPED_TRACE(soup.name);
        SCOPED_TRACE("tolerance " + std::to_string(soup.tolerance));
        // The corners rounded to float, as triangles and as records.
        Triangles rounded;
        std::vector<QxFloatTriangle> records;
        auto toFloat = [](const Qx3DPoint& p) {
            return Qx3DPoint(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
        };
        for (const Qx3DTriangle& t : soup.triangles) {
            rounded.emplace_back(toFloat(t.getVertex0()), toFloat(t.getVertex1()), toFloat(t.getVertex2()));
            QxFloatTriangle& r = records.emplace_back();
            const Qx3DPoint* corners[3] = {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()};
            for (int k = 0; k < 3; ++k) {
                r.corner[k][0] = static_cast<float>(corners[k]->x);
                r.corner[k][1] = static_cast<float>(corners[k]->y);
                r.corner[k][2] = static_cast<float>(corners[k]->z);
            }
        }
        // The corners as numbers into their distinct points (one number per
        // exact position, so that triangles share points).
        std::vector<Qx3DPoint> points;
        std::vector<std::int32_t> numbers;
        std::map<std::string, std::int32_t> known;
        for (const Qx3DTriangle& t : soup.triangles)
            for (const Qx3DPoint* c : {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()}) {
                char key[80];
                std::snprintf(key, sizeof key, "%a %a %a", c->x, c->y, c->z);
                const auto [at, added] = known.emplace(key, static_cast<std::int32_t>(points.size()));
                if (added)
                    points.push_back(*c);
                numbers.push_back(at->second);
            }
        for (const bool startEmpty : {true, false}) {
            SCOPED_TRACE(startEmpty ? "empty mesh" : "mesh with a triangle");
            const Qx3DTriangle first(Qx3DPoint(-5, -5, -5), Qx3DPoint(-4, -5, -5), Qx3DPoint(-5, -4, -5));
            QxTriangleMesh fromTriangles, fromRounded, fromRecords, fromNumbers;
            for (QxTriangleMesh* mesh : {&fromTriangles, &fromRounded, &fromRecords, &fromNumbers})
                if (!startEmpty)
                    mesh->addTriangle(first, soup.tolerance);
            std::vector<std::int32_t> triangleFaces, numberFaces;
            const int accepted = fromTriangles.addTriangleSoup(soup.triangles, soup.tolerance, {}, &triangleFaces);
            EXPECT_EQ(fromNumbers.addTriangleSoup(points, numbers, soup.tolerance, &numberFaces), accepted);
            EXPECT_EQ(numberFaces, triangleFaces);
            EXPECT_EQ(describe(fromNumbers), describe(fromTriangles));
            EXPECT_EQ(openEdges(fromNumbers), openEdges(fromTriangles));
            EXPECT_EQ(fromRecords.addTriangleSoup(records, soup.tolerance),
                      fromRounded.addTriangleSoup(rounded, soup.tolerance));
            EXPECT_EQ(describe(fromRecords), describe(fromRounded));
            EXPECT_EQ(openEdges(fromRecords), openEdges(fromRounded));
        }
    }
}

} // namespace

TEST(TriangleSoupWeld, TopologyOfCopiesIsEachCopysTopology) {
    // Shuffled integer grids leave many corners with several records; copies
    // far apart (moved by whole numbers, exactly) weld and merge on their
    // own, so a soup of enough copies to merge its corners on all threads
    // must give each copy the records of the copy merged alone.
    struct Case {
        const char* name;
        int side;
        unsigned seed;
    };
    for (const Case& c : {Case{"grid of 20, shuffled", 20, 3}, Case{"grid of 33, shuffled", 33, 5}}) {
        SCOPED_TRACE(c.name);
        const Triangles copy = shuffled(wobblyGrid(c.side, 4.0, 0.0, 0.0, 1), c.seed);
        QxTriangleMesh alone;
        alone.addTriangleSoup(copy, 0.0);
        const int records = alone.getVertexCount();
        alone.buildTopology();
        ASSERT_LT(alone.getVertexCount(), records);
        const int copies = 32768 / alone.getVertexCount() + 2;
        Triangles soup;
        for (int k = 0; k < copies; ++k)
            for (const Qx3DTriangle& t : copy) {
                const Qx3DPoint shift(1000.0 * k, 0.0, 0.0);
                soup.emplace_back(t.getVertex0() + shift, t.getVertex1() + shift, t.getVertex2() + shift);
            }
        QxTriangleMesh all;
        all.addTriangleSoup(soup, 0.0);
        ASSERT_EQ(all.getVertexCount(), copies * records);
        all.buildTopology();
        ASSERT_EQ(all.getVertexCount(), copies * alone.getVertexCount());
        ASSERT_EQ(all.getEdgeCount(), copies * alone.getEdgeCount());
        std::vector<std::int32_t> a0, a1, a2, b0, b1, b2;
        alone.getFaceCorners(a0, a1, a2);
        all.getFaceCorners(b0, b1, b2);
        const std::size_t faces = a0.size();
        const int vertices = alone.getVertexCount();
        for (int k = 0; k < copies; ++k) {
            for (std::size_t f = 0; f < faces; ++f) {
                const std::size_t g = static_cast<std::size_t>(k) * faces + f;
                ASSERT_EQ(b0[g], a0[f] + k * vertices) << k << " " << f;
                ASSERT_EQ(b1[g], a1[f] + k * vertices) << k << " " << f;
                ASSERT_EQ(b2[g], a2[f] + k * vertices) << k << " " << f;
            }
            for (int v = 0; v < vertices; ++v) {
                Qx3DPoint p, q;
                alone.getVertex(p, v);
                all.getVertex(q, k * vertices + v);
                ASSERT_EQ(q.x, p.x + 1000.0 * k);
                ASSERT_EQ(q.y, p.y);
                ASSERT_EQ(q.z, p.z);
            }
        }
    }
}
