// The triangle-mesh pick through its cached box hierarchy against a scan of
// every face and edge in list order, on random meshes and rays, and the
// cache's life: kept while the figure is unchanged, rebuilt after an edit
// and its undo.

#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "view/QxFigurePicking.h"
#include "view/QxFigurePickingDetail.h"
#include "view/QxMeshPickFaceTest.h"
#include "view/QxMeshPickHierarchy.h"
#include "view/QxMeshPickHierarchyFaceTree.h"

#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <random>
#include <vector>

namespace {

using qx_picking::edgeTest;
using qx_picking::faceTest;

class MeshPickHierarchyFixedProbe : public QxPickToleranceProbe {
public:
    explicit MeshPickHierarchyFixedProbe(double tolerance) : QxPickToleranceProbe(nullptr), value(tolerance) {}
    double toleranceAt(const Qx3DPoint&) const override { return value; }
    double value;
};

struct Hit {
    bool hit = false;
    int index = -1;
    Qx3DPoint point{0, 0, 0};
};

// Every face in list order; the first of equally near faces wins.
Hit scanFaces(const QxTriangleMesh& mesh, const Qx3DSegment& ray) {
    Hit h;
    double best = 9999999999.0;
    const auto& faces = mesh.getFaces();
    for (std::size_t i = 0; i < faces.size(); ++i) {
        const Qx3DTriangle t(*QxTriangleMesh::getFaceCorner(faces[i].get(), 0),
                             *QxTriangleMesh::getFaceCorner(faces[i].get(), 1),
                             *QxTriangleMesh::getFaceCorner(faces[i].get(), 2));
        Qx3DPoint P;
        if (faceTest(t, ray, P) && (P - ray.getStart()).length() < best) {
            best = (P - ray.getStart()).length();
            h = {true, static_cast<int>(i), P};
        }
    }
    return h;
}

// Every edge in list order; the first of equally near edges wins.
Hit scanEdges(const QxTriangleMesh& mesh, const Qx3DSegment& ray,
              const QxPickToleranceProbe& probe) {
    Hit h;
    double best = 9999999999.0;
    const auto& edges = mesh.getEdges();
    for (std::size_t i = 0; i < edges.size(); ++i) {
        double dist = 0.0;
        double s = 0.0;
        Qx3DPoint P;
        if (edgeTest(*edges[i]->vertexA, *edges[i]->vertexB, ray, probe, dist, P, s) &&
            dist < best) {
            best = dist;
            h = {true, static_cast<int>(i), P};
        }
    }
    return h;
}

// The two faces of each square of a grid of (side + 1)^2 points, row by row.
void appendGridFaces(int side, std::vector<std::int32_t>& c0, std::vector<std::int32_t>& c1,
                     std::vector<std::int32_t>& c2) {
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const int a = j * (side + 1) + i;
            c0.insert(c0.end(), {a, a});
            c1.insert(c1.end(), {a + 1, a + side + 2});
            c2.insert(c2.end(), {a + side + 2, a + side + 1});
        }
    }
}

// A random mesh: a wavy grid with jittered points plus loose triangles of
// every size, some of them slivers, so that faces overlap along most rays.
std::unique_ptr<QxTriangleMeshFigure> randomMesh(std::mt19937& random, int side, int loose) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    for (int j = 0; j <= side; ++j) {
        for (int i = 0; i <= side; ++i) {
            points.emplace_back(2.0 * i / side - 1.0 + 0.2 * unit(random) / side,
                                2.0 * j / side - 1.0 + 0.2 * unit(random) / side,
                                0.3 * std::sin(3.0 * i / side) + 0.05 * unit(random));
        }
    }
    appendGridFaces(side, c0, c1, c2);
    for (int k = 0; k < loose; ++k) {
        const Qx3DPoint centre(unit(random), unit(random), unit(random));
        const double size = k % 3 == 0 ? 0.01 : 0.4;
        const auto first = static_cast<std::int32_t>(points.size());
        for (int c = 0; c < 3; ++c) {
            points.push_back(centre + Qx3DPoint(unit(random), unit(random), unit(random)) * size);
        }
        if (k % 5 == 0) {
            // A sliver: its third corner nearly on the first edge.
            points.back() =
                (points[first] + points[first + 1]) * 0.5 + Qx3DPoint(1e-7, -1e-7, 1e-7);
        }
        c0.push_back(first);
        c1.push_back(first + 1);
        c2.push_back(first + 2);
    }
    return makeMeshFigure(points, c0, c1, c2);
}

Qx3DSegment randomRay(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const Qx3DPoint start(3.0 * unit(random), 3.0 * unit(random), 3.0 * unit(random));
    Qx3DPoint target(unit(random), unit(random), 0.3 * unit(random));
    // Some rays start inside the mesh's box, some along the axes.
    switch (random() % 6) {
    case 0:
        return {target * 0.5, target + Qx3DPoint(0, 0, unit(random))};
    case 1:
        return {start, Qx3DPoint(start.x, start.y, start.z - 1.0)};
    default:
        return {start, target};
    }
}

TEST(MeshPickHierarchy, FacesAndEdgesAsTheScanOnRandomMeshesAndRays) {
    std::mt19937 random(20261214);
    const auto cameraWith = [](bool perspective) {
        QxCamera c;
        c.perspective = perspective;
        c.setViewRangeBySphere(Qx3DPoint(0, 0, 0), 2.0, true);
        c.setViewportSize(300, 300);
        return c;
    };
    const QxCamera camera = cameraWith(true);
    const QxCamera parallelCamera = cameraWith(false);
    const QxPickToleranceProbe cameraProbe(&camera);
    const QxPickToleranceProbe parallelProbe(&parallelCamera);
    const MeshPickHierarchyFixedProbe fixedProbe(0.02);
    int faceHits = 0;
    int edgeHits = 0;
    for (int meshNumber = 0; meshNumber < 6; ++meshNumber) {
        auto figure = randomMesh(random, 6 + 5 * meshNumber, 40 * meshNumber);
        const QxTriangleMesh& mesh = *figure->getMesh();
        const auto hierarchy = QxMeshPickHierarchy::of(*figure);
        ASSERT_NE(hierarchy, nullptr);
        for (int r = 0; r < 400; ++r) {
            const Qx3DSegment ray = randomRay(random);
            SCOPED_TRACE(testing::Message() << "mesh " << meshNumber << " ray " << r);
            const Hit expected = scanFaces(mesh, ray);
            Hit actual;
            actual.hit = hierarchy->nearestFace(ray, actual.index, actual.point);
            ASSERT_EQ(actual.hit, expected.hit);
            if (expected.hit) {
                ++faceHits;
                EXPECT_EQ(actual.index, expected.index);
                EXPECT_EQ(actual.point, expected.point);
            }
            for (const QxPickToleranceProbe* probe :
                 {static_cast<const QxPickToleranceProbe*>(&cameraProbe),
                  static_cast<const QxPickToleranceProbe*>(&parallelProbe),
                  static_cast<const QxPickToleranceProbe*>(&fixedProbe)}) {
                const Hit expectedEdge = scanEdges(mesh, ray, *probe);
                Hit actualEdge;
                double s = 0.0;
                actualEdge.hit =
                    hierarchy->nearestEdge(ray, *probe, actualEdge.index, actualEdge.point, s);
                ASSERT_EQ(actualEdge.hit, expectedEdge.hit);
                if (expectedEdge.hit) {
                    ++edgeHits;
                    EXPECT_EQ(actualEdge.index, expectedEdge.index);
                    EXPECT_EQ(actualEdge.point, expectedEdge.point);
                }
            }
        }
    }
    // The rays met something often enough for the comparison to mean much.
    EXPECT_GT(faceHits, 800);
    EXPECT_GT(edgeHits, 300);
}

// Edits that keep the counts: the trees' boxes are refitted, or built anew
// when the moved faces overlap too much; either way the picks stay those of
// the scan, for faces and edges, edit after edit.
TEST(MeshPickHierarchy, PicksFollowEditsThatKeepTheCounts) {
    std::mt19937 random(99);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    auto figure = randomMesh(random, 14, 30);
    const MeshPickHierarchyFixedProbe probe(0.02);
    using Points = std::vector<Qx3DPoint>;
    struct Edit {
        const char* what;
        // The offset of vertex i given all vertices.
        std::function<Qx3DPoint(const Points&, std::size_t)> offset;
    };
    std::vector<std::size_t> shuffled;
    const Edit edits[] = {
        {"a small jitter of every vertex",
         [&](const Points&, std::size_t) {
             return Qx3DPoint(unit(random), unit(random), unit(random)) * 0.01;
         }},
        {"one vertex pulled far out",
         [&](const Points&, std::size_t i) {
             return i == 7 ? Qx3DPoint(0.5, -3.0, 2.0) : Qx3DPoint(0, 0, 0);
         }},
        {"the whole mesh doubled in size",
         [&](const Points& p, std::size_t i) { return p[i]; }},
        {"every vertex moved onto another one",
         [&](const Points& p, std::size_t i) { return p[shuffled[i]] - p[i]; }},
        {"a small jitter again", [&](const Points&, std::size_t) {
             return Qx3DPoint(unit(random), unit(random), unit(random)) * 0.01;
         }}};

    const auto compare = [&](int& faceHits, int& edgeHits) {
        const QxTriangleMesh& mesh = *figure->getMesh();
        const auto hierarchy = QxMeshPickHierarchy::of(*figure);
        for (int r = 0; r < 300; ++r) {
            const Qx3DSegment ray = randomRay(random);
            SCOPED_TRACE(testing::Message() << "ray " << r);
            const Hit expected = scanFaces(mesh, ray);
            Hit actual;
            actual.hit = hierarchy->nearestFace(ray, actual.index, actual.point);
            ASSERT_EQ(actual.hit, expected.hit);
            if (expected.hit) {
                ++faceHits;
                EXPECT_EQ(actual.index, expected.index);
                EXPECT_EQ(actual.point, expected.point);
            }
            const Hit expectedEdge = scanEdges(mesh, ray, probe);
            Hit actualEdge;
            double s = 0.0;
            actualEdge.hit =
                hierarchy->nearestEdge(ray, probe, actualEdge.index, actualEdge.point, s);
            ASSERT_EQ(actualEdge.hit, expectedEdge.hit);
            if (expectedEdge.hit) {
                ++edgeHits;
                EXPECT_EQ(actualEdge.index, expectedEdge.index);
                EXPECT_EQ(actualEdge.point, expectedEdge.point);
            }
        }
    };
    int faceHits = 0;
    int edgeHits = 0;
    compare(faceHits, edgeHits);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        Points points;
        for (const auto& v : figure->getMesh()->getVertices()) {
            points.push_back(*v);
        }
        shuffled.resize(points.size());
        std::iota(shuffled.begin(), shuffled.end(), std::size_t{0});
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::vector<Qx3DPoint> offsets;
        std::vector<int> indices;
        for (std::size_t i = 0; i < points.size(); ++i) {
            offsets.push_back(edit.offset(points, i));
            indices.push_back(static_cast<int>(i));
        }
        const std::size_t faces = figure->getMesh()->getFaces().size();
        const std::size_t edges = figure->getMesh()->getEdges().size();
        figure->offsetControlPoints(offsets, indices, false);
        ASSERT_EQ(figure->getMesh()->getFaces().size(), faces);
        ASSERT_EQ(figure->getMesh()->getEdges().size(), edges);
        faceHits = 0;
        edgeHits = 0;
        compare(faceHits, edgeHits);
        EXPECT_GT(faceHits, 30);
        EXPECT_GT(edgeHits, 10);
    }
}

// Many faces at one distance along the ray (a stack of copies): the first
// listed wins, as in the scan.
TEST(MeshPickHierarchy, EqualDistancesKeepTheFirstListedFace) {
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    for (int k = 0; k < 50; ++k) {
        const auto first = static_cast<std::int32_t>(points.size());
        points.insert(points.end(), {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}});
        c0.push_back(first);
        c1.push_back(first + 1);
        c2.push_back(first + 2);
    }
    const auto figure = makeMeshFigure(points, c0, c1, c2);
    const Qx3DSegment ray(Qx3DPoint(0.1, 0.1, 5), Qx3DPoint(0.1, 0.1, -5));
    const Hit expected = scanFaces(*figure->getMesh(), ray);
    ASSERT_TRUE(expected.hit);
    Qx3DPoint p;
    Qx3DPoint n;
    int part = -1;
    ASSERT_TRUE(intersectRayWithFigure(p, n, part, *figure, ray, MeshPickHierarchyFixedProbe(0.01),
                                       false, 0));
    EXPECT_EQ(part, expected.index);
}

namespace {

// How the faces of the face-count case below are placed.
enum class Layout {
    Scattered,  // random triangles in the unit cube
    Clustered,  // sizes and places spread over six orders of magnitude
    Stacked,    // copies of one triangle (equal codes), every third one flat
};

} // namespace

// Small and odd face counts leave nodes with fewer than eight children, and
// degenerate, coincident and equally coded faces take the splits' special
// cases: every ray, among them one through each face's centre, picks the
// scan's face and point.
TEST(MeshPickHierarchy, FaceCountsThatLeavePartlyFilledNodesAsTheScan) {
    const struct {
        const char* name;
        Layout layout;
    } layouts[] = {
        {"scattered", Layout::Scattered},
        {"clustered", Layout::Clustered},
        {"stacked", Layout::Stacked},
    };
    std::mt19937 random(20261230);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int hits = 0;
    for (const auto& layout : layouts) {
        for (const int count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 16, 17, 33, 64, 65, 129, 257}) {
            SCOPED_TRACE(testing::Message() << layout.name << ", " << count << " faces");
            std::vector<Qx3DPoint> points;
            std::vector<std::int32_t> c0, c1, c2;
            for (int k = 0; k < count; ++k) {
                Qx3DPoint centre(unit(random), unit(random), unit(random));
                double size = 0.3;
                if (layout.layout == Layout::Clustered) {
                    const double scale = std::pow(10.0, -6.0 * (0.5 + 0.5 * unit(random)));
                    centre = centre * scale + Qx3DPoint(0.5, 0.5, 0.5);
                    size = 0.3 * scale;
                } else if (layout.layout == Layout::Stacked) {
                    centre = Qx3DPoint(0, 0, 0);
                }
                const auto first = static_cast<std::int32_t>(points.size());
                for (int c = 0; c < 3; ++c) {
                    points.push_back(layout.layout == Layout::Stacked
                                         ? Qx3DPoint(c == 1 ? 1.0 : 0.0, c == 2 ? 1.0 : 0.0, 0.0)
                                         : centre + Qx3DPoint(unit(random), unit(random),
                                                              unit(random)) *
                                                        size);
                }
                if (k % 3 == 2) {
                    // Flat: the third corner on the first edge.
                    points.back() = (points[first] + points[first + 1]) * 0.5;
                } else if (k % 4 == 3 && k > 0) {
                    // Coincident with the face before.
                    for (int c = 0; c < 3; ++c) {
                        points[first + c] = points[first - 3 + c];
                    }
                }
                c0.push_back(first);
                c1.push_back(first + 1);
                c2.push_back(first + 2);
            }
            const auto figure = makeMeshFigure(points, c0, c1, c2);
            const QxTriangleMesh& mesh = *figure->getMesh();
            const auto hierarchy = QxMeshPickHierarchy::of(*figure);
            ASSERT_NE(hierarchy, nullptr);
            std::vector<Qx3DSegment> rays;
            for (const auto& face : mesh.getFaces()) {
                Qx3DPoint centre(0, 0, 0);
                for (int c = 0; c < 3; ++c) {
                    centre = centre + *QxTriangleMesh::getFaceCorner(face.get(), c) * (1.0 / 3.0);
                }
                const Qx3DPoint d(0.2 * unit(random), 0.2 * unit(random), -1.0);
                rays.emplace_back(centre - d * 3.0, centre - d * 2.0);
            }
            for (int r = 0; r < 50; ++r) {
                rays.push_back(randomRay(random));
            }
            for (std::size_t r = 0; r < rays.size(); ++r) {
                SCOPED_TRACE(testing::Message() << "ray " << r);
                const Hit expected = scanFaces(mesh, rays[r]);
                Hit actual;
                actual.hit = hierarchy->nearestFace(rays[r], actual.index, actual.point);
                ASSERT_EQ(actual.hit, expected.hit);
                if (expected.hit) {
                    ++hits;
                    EXPECT_EQ(actual.index, expected.index);
                    EXPECT_EQ(actual.point, expected.point);
                }
            }
        }
    }
    EXPECT_GT(hits, 500);
}

// The face tree's walk tests a node's eight boxes with AVX2 or as two halves
// with SSE2: both visit the same leaves in the same order, given the same
// bounds, while the visitor narrows the range as a pick does (to just beyond
// the nearest box corner of each leaf, so the cut by the bound is taken).
TEST(MeshPickHierarchy, FaceTreeWalksAlikeWithAvx2AndSse2) {
    if (!QxMeshPickFaceTree::avx2Supported()) {
        GTEST_SKIP() << "no AVX2 on this processor";
    }
    struct Visit {
        std::int32_t first;
        std::int32_t count;
        double tMax;
        bool operator==(const Visit&) const = default;
    };
    std::mt19937 random(20261231);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const bool before = QxMeshPickFaceTree::usesAvx2();
    int visits = 0;
    for (int meshNumber = 0; meshNumber < 4; ++meshNumber) {
        auto figure = randomMesh(random, 8 + 12 * meshNumber, 60 * meshNumber);
        QxMeshPickFaceTree tree;
        tree.build(*figure->getMesh(), false);
        for (int r = 0; r < 300; ++r) {
            SCOPED_TRACE(testing::Message() << "mesh " << meshNumber << " ray " << r);
            const Qx3DSegment ray = randomRay(random);
            const Qx3DPoint s = ray.getStart();
            const Qx3DPoint d = ray.getDirection();
            const double origin[3] = {s.x, s.y, s.z};
            const double direction[3] = {d.x, d.y, d.z};
            // Every third ray keeps its whole range: every leaf met.
            const bool narrow = r % 3 != 0;
            std::vector<Visit> seen[2];
            for (const bool avx2 : {false, true}) {
                QxMeshPickFaceTree::useAvx2(avx2);
                std::vector<Visit>& out = seen[avx2 ? 1 : 0];
                tree.traverse(origin, direction, -1e-9, 1e6,
                              [&](std::int32_t first, std::int32_t count, double tMax) {
                                  out.push_back({first, count, tMax});
                                  if (!narrow) {
                                      return tMax;
                                  }
                                  // The parameter of the leaf's first corner.
                                  const double* c = tree.corners(tree.order()[first]);
                                  double along = 0.0;
                                  double squared = 0.0;
                                  for (int k = 0; k < 3; ++k) {
                                      along += (c[k] - origin[k]) * direction[k];
                                      squared += direction[k] * direction[k];
                                  }
                                  return std::min(tMax, std::max(0.0, along / squared));
                              });
            }
            EXPECT_EQ(seen[0], seen[1]);
            visits += static_cast<int>(seen[0].size());
        }
    }
    QxMeshPickFaceTree::useAvx2(before);
    EXPECT_GT(visits, 3000);
}

TEST(MeshPickHierarchy, KeptWhileUnchangedRebuiltAfterAnEditAndItsUndo) {
    std::mt19937 random(7);
    auto figure = randomMesh(random, 4, 0);
    const MeshPickHierarchyFixedProbe probe(0.01);
    const auto first = QxMeshPickHierarchy::of(*figure);
    EXPECT_EQ(QxMeshPickHierarchy::of(*figure), first);

    // Lift every vertex by 10: a ray that met the mesh near z = 0 now meets it
    // near z = 10.
    const Qx3DSegment ray(Qx3DPoint(0.05, 0.05, 50), Qx3DPoint(0.05, 0.05, -50));
    Qx3DPoint p;
    Qx3DPoint n;
    int part = 0;
    ASSERT_TRUE(intersectRayWithFigure(p, n, part, *figure, ray, probe, false, 0));
    const double before = p.z;
    std::vector<Qx3DPoint> offsets(figure->getMesh()->getVertices().size(), Qx3DPoint(0, 0, 10));
    std::vector<int> indices;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        indices.push_back(static_cast<int>(i));
    }
    figure->offsetControlPoints(offsets, indices, false);
    ASSERT_TRUE(intersectRayWithFigure(p, n, part, *figure, ray, probe, false, 0));
    EXPECT_NEAR(p.z, before + 10.0, 1e-9);
    EXPECT_NE(QxMeshPickHierarchy::of(*figure), first);
    // Wire-frame picks follow the edit too.
    const Qx3DPoint corner = *figure->getMesh()->getVertices()[0];
    ASSERT_TRUE(intersectRayWithFigure(
        p, n, part, *figure,
        Qx3DSegment(Qx3DPoint(corner.x, corner.y, 50), Qx3DPoint(corner.x, corner.y, -50)), probe,
        true, 1));
    EXPECT_EQ(p, corner);

    figure->unmoveControlPoints(offsets, indices);
    ASSERT_TRUE(intersectRayWithFigure(p, n, part, *figure, ray, probe, false, 0));
    EXPECT_NEAR(p.z, before, 1e-9);

    // A new shape, even one of the same size, is a new structure.
    const auto beforeShape = QxMeshPickHierarchy::of(*figure);
    figure->setShape(randomMesh(random, 4, 0)->newShapeCopy());
    EXPECT_NE(QxMeshPickHierarchy::of(*figure), beforeShape);
}

// Rays that meet the mesh exactly at its vertices and along its edges, where
// neighbouring faces tie and the boxes are touched rather than crossed: the
// hierarchy gives the scan's face and edge with the same point, also after an
// edit that keeps the mesh's counts and box.
TEST(MeshPickHierarchy, RaysThroughVerticesAndAlongEdgesAsTheScan) {
    std::mt19937 random(314159);
    auto figure = randomMesh(random, 9, 12);
    const MeshPickHierarchyFixedProbe probe(0.01);
    // The ray to a point of the mesh, from each of these directions.
    const Qx3DPoint directions[] = {{0, 0, -1}, {0.3, -0.2, -1}, {-1, 0.5, -0.2}, {1, 1, 1}};

    const auto compare = [&](const Qx3DSegment& ray) {
        const QxTriangleMesh& mesh = *figure->getMesh();
        const auto hierarchy = QxMeshPickHierarchy::of(*figure);
        const Hit expected = scanFaces(mesh, ray);
        Hit actual;
        actual.hit = hierarchy->nearestFace(ray, actual.index, actual.point);
        ASSERT_EQ(actual.hit, expected.hit);
        if (expected.hit) {
            EXPECT_EQ(actual.index, expected.index);
            EXPECT_EQ(actual.point, expected.point);
        }
        const Hit expectedEdge = scanEdges(mesh, ray, probe);
        Hit actualEdge;
        double s = 0.0;
        actualEdge.hit = hierarchy->nearestEdge(ray, probe, actualEdge.index, actualEdge.point, s);
        ASSERT_EQ(actualEdge.hit, expectedEdge.hit);
        if (expectedEdge.hit) {
            EXPECT_EQ(actualEdge.index, expectedEdge.index);
            EXPECT_EQ(actualEdge.point, expectedEdge.point);
        }
    };
    const auto compareAll = [&](int& hits) {
        const QxTriangleMesh& mesh = *figure->getMesh();
        for (std::size_t v = 0; v < mesh.getVertices().size(); v += 3) {
            const Qx3DPoint p = *mesh.getVertices()[v];
            for (const Qx3DPoint& d : directions) {
                SCOPED_TRACE(testing::Message() << "vertex " << v);
                compare(Qx3DSegment(p - d * 4.0, p));
                hits += scanFaces(mesh, Qx3DSegment(p - d * 4.0, p)).hit ? 1 : 0;
            }
        }
        for (std::size_t e = 0; e < mesh.getEdges().size(); e += 2) {
            const Qx3DPoint a = *mesh.getEdges()[e]->vertexA;
            const Qx3DPoint b = *mesh.getEdges()[e]->vertexB;
            SCOPED_TRACE(testing::Message() << "edge " << e);
            // Along the edge's own line, from beyond either end.
            compare(Qx3DSegment(a + (a - b) * 2.0, a));
            compare(Qx3DSegment(b + (b - a) * 0.5, b));
            // Through its middle and through points just inside either end.
            for (const double f : {0.5, 1e-9, 1.0 - 1e-9}) {
                const Qx3DPoint p = a + (b - a) * f;
                for (const Qx3DPoint& d : directions) {
                    compare(Qx3DSegment(p - d * 4.0, p));
                }
            }
        }
    };
    int hits = 0;
    compareAll(hits);
    EXPECT_GT(hits, 40);

    // Pull the vertex nearest the middle along x: the counts and the box
    // stay, the revision changes, and the picks follow the moved faces.
    const auto before = QxMeshPickHierarchy::of(*figure);
    const auto& vertices = figure->getMesh()->getVertices();
    const auto middle =
        std::min_element(vertices.begin(), vertices.end(), [](const auto& a, const auto& b) {
            return a->squaredLength() < b->squaredLength();
        });
    double box[6];
    figure->getMesh()->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    const std::vector<Qx3DPoint> offsets{Qx3DPoint(0.05, 0, 0)};
    const std::vector<int> indices{static_cast<int>(middle - vertices.begin())};
    figure->offsetControlPoints(offsets, indices, false);
    double after[6];
    figure->getMesh()->getBoundingBox(after[0], after[1], after[2], after[3], after[4], after[5]);
    ASSERT_TRUE(std::equal(box, box + 6, after));
    EXPECT_NE(QxMeshPickHierarchy::of(*figure), before);
    hits = 0;
    compareAll(hits);
    EXPECT_GT(hits, 40);
}

} // namespace

namespace {

// A grid of side x side squares (two faces each) over [-1, 1]^2, tilted and
// waved, scaled by `scale` and moved by `offset`; extra faces far beyond the
// float range when `outsiders` is set.
std::unique_ptr<QxTriangleMeshFigure> placedGrid(std::mt19937& random, int side, double scale,
                                                 const Qx3DPoint& offset, bool outsiders) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    for (int j = 0; j <= side; ++j) {
        for (int i = 0; i <= side; ++i) {
            const double x = 2.0 * i / side - 1.0 + 0.3 * unit(random) / side;
            const double y = 2.0 * j / side - 1.0 + 0.3 * unit(random) / side;
            points.push_back(offset + Qx3DPoint(x, y, 0.2 * x + 0.1 * std::sin(4.0 * y)) * scale);
        }
    }
    appendGridFaces(side, c0, c1, c2);
    if (outsiders) {
        // One face across the ray's line, beyond the float range.
        const auto first = static_cast<std::int32_t>(points.size());
        points.insert(points.end(), {offset + Qx3DPoint(-1e39, -1e39, -3.0 * scale),
                                     offset + Qx3DPoint(1e39, -1e39, -3.0 * scale),
                                     offset + Qx3DPoint(0.0, 1e39, -3.0 * scale)});
        c0.push_back(first);
        c1.push_back(first + 1);
        c2.push_back(first + 2);
    }
    return makeMeshFigure(points, c0, c1, c2);
}

enum class PickRays {
    Random,        // from around the mesh towards points of its box
    SharedEdges,   // through points of edges between two faces
    GrazingEdges,  // along shared edges, in the plane of one of their faces
    Misses,        // beside the mesh, or pointing away from it
};

struct SolidPickCase {
    const char* name;
    int side;
    double scale;
    Qx3DPoint offset;
    bool outsiders;
    PickRays rays;
};

// A ray of the given kind, in the mesh's frame.
Qx3DSegment pickRay(std::mt19937& random, const QxTriangleMesh& mesh, const SolidPickCase& c) {
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const Qx3DPoint from = Qx3DPoint(unit(random), unit(random), 2.0 + unit(random)) * 2.0;
    const auto& edges = mesh.getEdges();
    const auto sharedEdge = [&]() -> const QxTriangleMesh::Edge& {
        for (;;) {
            const auto& e = *edges[random() % edges.size()];
            if (e.faceA != nullptr && e.faceB != nullptr) {
                return e;
            }
        }
    };
    const auto placed = [&c](const Qx3DPoint& p) { return c.offset + p * c.scale; };
    switch (c.rays) {
    case PickRays::Random:
        return {placed(from), placed(Qx3DPoint(unit(random), unit(random), 0.3 * unit(random)))};
    case PickRays::SharedEdges: {
        const auto& e = sharedEdge();
        const double s = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        const Qx3DPoint on = *e.vertexA + (*e.vertexB - *e.vertexA) * s;
        return {on + (placed(from) - c.offset), on};
    }
    case PickRays::GrazingEdges: {
        const auto& e = sharedEdge();
        const Qx3DPoint a = *e.vertexA;
        const Qx3DPoint b = *e.vertexB;
        // Tilted off the edge within the plane of one face, by an angle from
        // exactly zero to a few degrees.
        const QxTriangleMesh::Face* face = random() % 2 == 0 ? e.faceA : e.faceB;
        const Qx3DPoint n = Qx3DPoint::cross(*QxTriangleMesh::getFaceCorner(face, 1) -
                                                 *QxTriangleMesh::getFaceCorner(face, 0),
                                             *QxTriangleMesh::getFaceCorner(face, 2) -
                                                 *QxTriangleMesh::getFaceCorner(face, 0));
        const Qx3DPoint across = Qx3DPoint::cross(n, b - a).normalized() * (b - a).length();
        const double tilt = (random() % 3 == 0 ? 0.0 : 0.05) * unit(random);
        const Qx3DPoint d = (b - a) + across * tilt;
        return {a - d * 3.0, a + d};
    }
    case PickRays::Misses:
        if (random() % 2 == 0) {
            // Past the mesh's side.
            const Qx3DPoint beside(1.5 + std::fabs(unit(random)), unit(random), 0.0);
            return {placed(from), placed(beside + (beside - from) * 0.1)};
        }
        // Away from it.
        return {placed(from), placed(from + Qx3DPoint(unit(random), unit(random), 1.0))};
    }
    return {};
}

} // namespace

// The solid pick of a mesh through the ray tracer's hierarchy against a loop
// over every face, for the picked face, point and distance: rays through and
// along shared edges, where neighbours tie and the float filter is at its
// edge, rays that miss, meshes far from the origin and faces beyond the float
// range.
TEST(MeshPickHierarchy, SolidPicksAsTheLoopOverEveryFace) {
    const SolidPickCase cases[] = {
        {"random rays", 40, 1.0, {0, 0, 0}, false, PickRays::Random},
        {"through shared edges", 30, 1.0, {0, 0, 0}, false, PickRays::SharedEdges},
        {"grazing shared edges", 30, 1.0, {0, 0, 0}, false, PickRays::GrazingEdges},
        {"misses", 30, 1.0, {0, 0, 0}, false, PickRays::Misses},
        {"small faces far out", 60, 0.05, {300, -400, 200}, false, PickRays::SharedEdges},
        {"large faces", 20, 1e6, {0, 0, 0}, false, PickRays::Random},
        {"faces beyond floats", 20, 1.0, {0, 0, 0}, true, PickRays::Random},
        {"misses beside faces beyond floats", 20, 1.0, {0, 0, 0}, true, PickRays::Misses},
    };
    const MeshPickHierarchyFixedProbe probe(0.01);
    std::mt19937 random(20261218);
    for (const SolidPickCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto figure = placedGrid(random, c.side, c.scale, c.offset, c.outsiders);
        const QxTriangleMesh& mesh = *figure->getMesh();
        int hits = 0;
        int outsiderHits = 0;
        for (int r = 0; r < 300; ++r) {
            const Qx3DSegment ray = pickRay(random, mesh, c);
            SCOPED_TRACE(testing::Message() << "ray " << r);
            const Hit expected = scanFaces(mesh, ray);
            Qx3DPoint point(0, 0, 0);
            Qx3DPoint normal(0, 0, 0);
            int picked = -1;
            const bool hit =
                intersectRayWithFigure(point, normal, picked, *figure, ray, probe, false, 0);
            ASSERT_EQ(hit, expected.hit);
            if (hit) {
                ++hits;
                outsiderHits +=
                    c.outsiders && picked + 1 == static_cast<int>(mesh.getFaces().size()) ? 1 : 0;
                EXPECT_EQ(picked, expected.index);
                EXPECT_EQ(point, expected.point);
                EXPECT_EQ((point - ray.getStart()).length(),
                          (expected.point - ray.getStart()).length());
            }
        }
        if (c.outsiders) {
            // The face beyond the float range is picked too.
            EXPECT_GT(outsiderHits, 0);
        }
        if (c.rays == PickRays::Misses) {
            EXPECT_EQ(hits, outsiderHits);
        } else {
            // Enough hits for the comparison to mean much.
            EXPECT_GT(hits, 100);
        }
    }
}

namespace {

// How a ray's direction is bent for the float-range case below.
enum class RayDirection {
    AxisParallel,    // two components exactly zero (one of them -0)
    TinyComponent,   // one component of 1e-35, beyond the float reciprocal
    HugeDirection,   // a direction of length 1e32
};

} // namespace

// Rays whose reciprocal direction or parameters lie beyond the float range
// take the hierarchy's double-precision box test, axis-parallel ones the
// float test with infinite reciprocals: every one picks as the loop over
// every face.
TEST(MeshPickHierarchy, RaysAtTheFloatRangeLimitsAsTheLoopOverEveryFace) {
    const struct {
        const char* name;
        RayDirection direction;
    } cases[] = {
        {"axis-parallel", RayDirection::AxisParallel},
        {"tiny component", RayDirection::TinyComponent},
        {"huge direction", RayDirection::HugeDirection},
    };
    const MeshPickHierarchyFixedProbe probe(0.01);
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const auto figure = placedGrid(random, 30, 1.0, Qx3DPoint(0, 0, 0), false);
    const QxTriangleMesh& mesh = *figure->getMesh();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int hits = 0;
        for (int r = 0; r < 300; ++r) {
            SCOPED_TRACE(testing::Message() << "ray " << r);
            Qx3DPoint target(0.9 * unit(random), 0.9 * unit(random), 0.0);
            Qx3DPoint d;
            switch (c.direction) {
            case RayDirection::AxisParallel:
                d = Qx3DPoint(-0.0, 0.0, -1.0);
                break;
            case RayDirection::TinyComponent:
                // At x = 0, where the component survives in the ray's ends.
                target.x = 0.0;
                d = Qx3DPoint(1e-35, 0.3 * unit(random), -1.0);
                break;
            case RayDirection::HugeDirection:
                d = Qx3DPoint(0.3 * unit(random), 0.3 * unit(random), -1.0) * 1e32;
                break;
            }
            // Three units above the target, reaching it along d.
            const Qx3DPoint start = target - d * (3.0 / std::fabs(d.z));
            const Qx3DSegment ray(start, start + d);
            const Hit expected = scanFaces(mesh, ray);
            Qx3DPoint point(0, 0, 0);
            Qx3DPoint normal(0, 0, 0);
            int picked = -1;
            const bool hit =
                intersectRayWithFigure(point, normal, picked, *figure, ray, probe, false, 0);
            ASSERT_EQ(hit, expected.hit);
            if (hit) {
                ++hits;
                EXPECT_EQ(picked, expected.index);
                EXPECT_EQ(point, expected.point);
            }
        }
        EXPECT_GT(hits, 100);
    }
}

namespace {

// How the triangles of the face-test case below are drawn.
enum class FaceShape {
    Random,     // corners anywhere in the unit cube
    Sliver,     // the third corner almost on the first edge
    Collinear,  // all three corners on one line
    FarOut,     // a small triangle far from the origin
    Tiny,       // a normal below the parallel threshold for most rays
};

} // namespace

// The hierarchy's face test on flat corners against faceTest on a triangle:
// the same faces accepted and bit for bit the same point, for rays aimed at
// corners, edges and the inside, beside the triangle, along its plane and
// pointing away.
TEST(MeshPickHierarchy, FlatFaceTestAsFaceTest) {
    const struct {
        const char* name;
        FaceShape shape;
    } cases[] = {
        {"random", FaceShape::Random},     {"sliver", FaceShape::Sliver},
        {"collinear", FaceShape::Collinear}, {"far out", FaceShape::FarOut},
        {"tiny", FaceShape::Tiny},
    };
    std::mt19937 random(20261219);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const auto point = [&](double scale) {
        return Qx3DPoint(unit(random), unit(random), unit(random)) * scale;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int accepted = 0;
        for (int r = 0; r < 4000; ++r) {
            SCOPED_TRACE(testing::Message() << "draw " << r);
            Qx3DPoint v[3] = {point(1.0), point(1.0), point(1.0)};
            switch (c.shape) {
            case FaceShape::Random:
                break;
            case FaceShape::Sliver:
                v[2] = (v[0] + v[1]) * 0.5 + point(1e-7);
                break;
            case FaceShape::Collinear:
                v[2] = v[0] + (v[1] - v[0]) * unit(random);
                break;
            case FaceShape::FarOut:
                for (Qx3DPoint& p : v) {
                    p = Qx3DPoint(3e4, -2e4, 1e4) + p * 0.01;
                }
                break;
            case FaceShape::Tiny:
                for (Qx3DPoint& p : v) {
                    p = v[0] + (p - v[0]) * 1e-5;
                }
                break;
            }
            // Aim at a corner, an edge point or a point inside, or just
            // beside one; start in front, behind, or in the plane.
            const double w[3] = {std::fabs(unit(random)), std::fabs(unit(random)),
                                 std::fabs(unit(random))};
            const int kind = r % 4;
            Qx3DPoint aim = kind == 0   ? v[r % 3]
                            : kind == 1 ? v[0] + (v[1] - v[0]) * w[0]
                                        : (v[0] * w[0] + v[1] * w[1] + v[2] * w[2]) *
                                              (1.0 / (w[0] + w[1] + w[2]));
            if (kind == 3) {
                aim = aim + point(1e-9);
            }
            const Qx3DPoint normal = Qx3DTriangle(v[0], v[1], v[2]).getNormal();
            Qx3DPoint start = aim + point(1.0) + normal * unit(random);
            if (r % 7 == 0) {
                // In the plane, or nearly.
                start = aim + (v[1] - v[0]) * unit(random) + normal * (1e-12 * unit(random));
            }
            const Qx3DPoint end = r % 5 == 0 ? start + (start - aim) : aim;
            const Qx3DSegment ray(start, end);
            Qx3DPoint expected;
            const bool hit = faceTest(Qx3DTriangle(v[0], v[1], v[2]), ray, expected);
            const double corners[9] = {v[0].x, v[0].y, v[0].z, v[1].x, v[1].y,
                                       v[1].z, v[2].x, v[2].y, v[2].z};
            const Qx3DPoint d = ray.getDirection();
            const qx_pick_face_test::Ray line{{start.x, start.y, start.z}, {d.x, d.y, d.z}};
            double got[3] = {0.0, 0.0, 0.0};
            ASSERT_EQ(qx_pick_face_test::faceTest(corners, line, got), hit);
            if (hit) {
                ++accepted;
                EXPECT_EQ(got[0], expected.x);
                EXPECT_EQ(got[1], expected.y);
                EXPECT_EQ(got[2], expected.z);
            }
        }
        if (c.shape != FaceShape::Collinear && c.shape != FaceShape::Tiny) {
            // Enough accepted faces for the points to be compared.
            EXPECT_GT(accepted, 200);
        }
    }
}

// The box test's branch-free rounding against nextafter and the rounding of
// a double to float, at zeros, subnormals, the ends of the float range and
// values between floats.
TEST(MeshPickHierarchy, FloatRoundingStepsAsNextAfter) {
    using namespace qx_pick_face_tree;
    constexpr float inf = std::numeric_limits<float>::infinity();
    const float floats[] = {0.0f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::min(),
                            -std::numeric_limits<float>::min(),
                            1.0f,
                            -1.0f,
                            3.5e-20f,
                            -7.25e12f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max()};
    for (const float f : floats) {
        SCOPED_TRACE(f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(nextFloatUp(f)),
                  std::bit_cast<std::uint32_t>(std::nextafter(f, inf)));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(nextFloatDown(f)),
                  std::bit_cast<std::uint32_t>(std::nextafter(f, -inf)));
    }
    EXPECT_EQ(nextFloatUp(-inf), -std::numeric_limits<float>::max());
    EXPECT_EQ(nextFloatDown(inf), std::numeric_limits<float>::max());
    const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, -0.1, 1e-9, -1e-9, 1e-300, -1e-300,
                              1e30, -1e30, 1.0 + 1e-12, -(1.0 + 1e-12)};
    for (const double v : doubles) {
        SCOPED_TRACE(v);
        const float above = floatAtOrAbove(v);
        const float below = floatAtOrBelow(v);
        const float nearest = static_cast<float>(v);
        // The float nearest to v when it lies on the right side, else the
        // next one that way.
        const float wantAbove = static_cast<double>(nearest) < v ? std::nextafter(nearest, inf)
                                                                 : nearest;
        const float wantBelow = static_cast<double>(nearest) > v ? std::nextafter(nearest, -inf)
                                                                 : nearest;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(above), std::bit_cast<std::uint32_t>(wantAbove));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(below), std::bit_cast<std::uint32_t>(wantBelow));
        EXPECT_GE(static_cast<double>(above), v);
        EXPECT_LE(static_cast<double>(below), v);
    }
    EXPECT_TRUE(std::isnan(floatAtOrAbove(std::nan(""))));
    EXPECT_TRUE(std::isnan(floatAtOrBelow(std::nan(""))));
}
