#include "figures/trimesh/QxMeshBoolean.h"

#include "mesh_boolean_shapes.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>


#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using boolean_test::joinPieces;
using boolean_test::makeBox;
using boolean_test::makeSphere;
using boolean_test::pieceVolume;

namespace {

using PieceList = std::vector<std::unique_ptr<QxTriangleMesh32>>;

struct BooleanResult {
    PieceList piecesOfA;
    PieceList piecesOfB;
};

BooleanResult runBoolean(const QxTriangleMesh32& a, const QxTriangleMesh32& b, int mode) {
    BooleanResult r;
    EXPECT_TRUE(meshBoolean(b, a, r.piecesOfA, r.piecesOfB, mode));
    return r;
}

// The pieces' counts, vertex records in list order and face corners in face
// order, for comparing two runs.
std::vector<double> fingerprint(const BooleanResult& r) {
    std::vector<double> values;
    for (const auto* list : {&r.piecesOfA, &r.piecesOfB}) {
        values.push_back(static_cast<double>(list->size()));
        for (const auto& p : *list) {
            values.insert(values.end(), {static_cast<double>(p->getFaceCount()),
                                         static_cast<double>(p->getEdgeCount()),
                                         static_cast<double>(p->getVertexCount())});
            for (const auto& v : p->getVertices()) {
                values.insert(values.end(), {v->x, v->y, v->z});
            }
            Qx3DTriangle t;
            for (int f = 0; f < p->getFaceCount(); ++f) {
                p->getTriangle(f, t);
                for (const Qx3DPoint* q : {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()}) {
                    values.insert(values.end(), {q->x, q->y, q->z});
                }
            }
        }
    }
    return values;
}

double boxVolume(const Qx3DPoint& lo, const Qx3DPoint& hi) {
    return (hi.x - lo.x) * (hi.y - lo.y) * (hi.z - lo.z);
}

// Two boxes of a normalised scene overlapping at a corner, no coordinate shared.
const Qx3DPoint loA(-40.0, -35.0, -30.0), hiA(20.0, 25.0, 30.0);
const Qx3DPoint loB(-5.0, -10.0, 0.0), hiB(45.0, 40.0, 50.0);
const Qx3DPoint loI(-5.0, -10.0, 0.0), hiI(20.0, 25.0, 30.0);

class CornerOverlap : public ::testing::Test {
protected:
    std::unique_ptr<QxBooleanMesh> a = makeBox(loA, hiA);
    std::unique_ptr<QxBooleanMesh> b = makeBox(loB, hiB);
};

TEST_F(CornerOverlap, SplitModeReturnsBothSidesOfEachBox) {
    const BooleanResult r = runBoolean(*a, *b, 0);
    ASSERT_EQ(r.piecesOfA.size(), 2u);
    ASSERT_EQ(r.piecesOfB.size(), 2u);
    // The pieces of each box still make up that box.
    double sumA = 0.0;
    for (const auto& p : r.piecesOfA) {
        EXPECT_TRUE(p->isLocked());
        EXPECT_FALSE(p->isClosed());
        sumA += pieceVolume(*p);
    }
    const auto whole = joinPieces({&r.piecesOfA});
    EXPECT_TRUE(whole->isClosed());
    EXPECT_NEAR(whole->getVolume(), boxVolume(loA, hiA), 1e-6 * boxVolume(loA, hiA));
    EXPECT_NEAR(sumA, boxVolume(loA, hiA), 1e-6 * boxVolume(loA, hiA));
}

TEST_F(CornerOverlap, ProductAndUnionAreClosedSolidsOfTheExactVolume) {
    const double vI = boxVolume(loI, hiI);
    const double vU = boxVolume(loA, hiA) + boxVolume(loB, hiB) - vI;
    struct Case {
        int mode;
        double volume;
    };
    for (const Case c : {Case{1, vI}, Case{2, vU}}) {
        SCOPED_TRACE(c.mode);
        const BooleanResult r = runBoolean(*a, *b, c.mode);
        ASSERT_EQ(r.piecesOfA.size(), 1u);
        ASSERT_EQ(r.piecesOfB.size(), 1u);
        const auto solid = joinPieces({&r.piecesOfA, &r.piecesOfB});
        EXPECT_TRUE(solid->isClosed());
        EXPECT_NEAR(solid->getVolume(), c.volume, 1e-6 * c.volume);
    }
}

TEST_F(CornerOverlap, InputsAreOnlyRead) {
    const int faces = a->getFaceCount();
    const int vertices = a->getVertexCount();
    runBoolean(*a, *b, 2);
    EXPECT_EQ(a->getFaceCount(), faces);
    EXPECT_EQ(a->getVertexCount(), vertices);
    EXPECT_NEAR(a->getVolume(), boxVolume(loA, hiA), 1e-9);
}

TEST_F(CornerOverlap, UnknownModesActAsSplit) {
    for (int mode : {-1, 3, 77}) {
        const BooleanResult r = runBoolean(*a, *b, mode);
        EXPECT_EQ(r.piecesOfA.size(), 2u);
        EXPECT_EQ(r.piecesOfB.size(), 2u);
    }
}

// Regions that touch no cut are decided by where they lie (product of disjoint
// solids is empty; a union drops an enclosed solid).
struct UncutCase {
    const char* name;
    Qx3DPoint loA, hiA, loB, hiB;
    int mode;
    std::size_t piecesOfA, piecesOfB;
};

void PrintTo(const UncutCase& c, std::ostream* os) {
    *os << c.name;
}

class UncutRegions : public ::testing::TestWithParam<UncutCase> {};

TEST_P(UncutRegions, AreKeptOrDroppedByPosition) {
    const UncutCase& c = GetParam();
    const auto a = makeBox(c.loA, c.hiA);
    const auto b = makeBox(c.loB, c.hiB);
    const BooleanResult r = runBoolean(*a, *b, c.mode);
    EXPECT_EQ(r.piecesOfA.size(), c.piecesOfA);
    EXPECT_EQ(r.piecesOfB.size(), c.piecesOfB);
    for (const auto* list : {&r.piecesOfA, &r.piecesOfB}) {
        for (const auto& p : *list) {
            EXPECT_TRUE(p->isClosed());
            EXPECT_EQ(p->getFaceCount(), 12);
        }
    }
}

const Qx3DPoint outerLo(-50.0, -50.0, -50.0), outerHi(50.0, 50.0, 50.0);
const Qx3DPoint innerLo(-10.0, -20.0, -5.0), innerHi(15.0, 5.0, 25.0);
const Qx3DPoint farLo(60.0, -50.0, -50.0), farHi(90.0, 0.0, 10.0);
// 0.01 above the outer box: no face of either box is near the other.
const Qx3DPoint nearLo(-45.0, 50.01, -45.0), nearHi(45.0, 60.0, 45.0);

INSTANTIATE_TEST_SUITE_P(
    MeshBoolean, UncutRegions,
    ::testing::Values(UncutCase{"disjointProduct", outerLo, outerHi, farLo, farHi, 1, 0, 0},
                      UncutCase{"disjointUnion", outerLo, outerHi, farLo, farHi, 2, 1, 1},
                      UncutCase{"disjointSplit", outerLo, outerHi, farLo, farHi, 0, 1, 1},
                      UncutCase{"closeProduct", outerLo, outerHi, nearLo, nearHi, 1, 0, 0},
                      UncutCase{"innerProduct", outerLo, outerHi, innerLo, innerHi, 1, 0, 1},
                      UncutCase{"innerUnion", outerLo, outerHi, innerLo, innerHi, 2, 1, 0},
                      UncutCase{"innerFirstUnion", innerLo, innerHi, outerLo, outerHi, 2, 0, 1},
                      UncutCase{"innerSplit", outerLo, outerHi, innerLo, innerHi, 0, 1, 1}),
    [](const ::testing::TestParamInfo<UncutCase>& info) { return info.param.name; });

// ---- boxes that share planes ---------------------------------------------------

// The pieces' triangles as one surface: closed and manifold when every
// directed edge (ends rounded to 1e-3) occurs once and its reverse once.
struct SurfaceCheck {
    std::size_t triangles = 0;
    bool closedManifold = false;
    double volume = 0.0;
};

SurfaceCheck checkSurface(const BooleanResult& r) {
    using Key = std::array<long long, 3>;
    auto key = [](const Qx3DPoint& p) {
        return Key{std::llround(p.x * 1000.0), std::llround(p.y * 1000.0),
                   std::llround(p.z * 1000.0)};
    };
    std::map<std::pair<Key, Key>, int> directed;
    SurfaceCheck out;
    Qx3DTriangle t;
    for (const auto* list : {&r.piecesOfA, &r.piecesOfB}) {
        for (const auto& piece : *list) {
            for (int f = 0; f < piece->getFaceCount(); ++f) {
                piece->getTriangle(f, t);
                const Qx3DPoint* c[3] = {&t.getVertex0(), &t.getVertex1(), &t.getVertex2()};
                for (int k = 0; k < 3; ++k) {
                    ++directed[{key(*c[k]), key(*c[(k + 1) % 3])}];
                }
                out.volume += Qx3DPoint::dot(*c[0], Qx3DPoint::cross(*c[1] - *c[0], *c[2] - *c[0])) / 6.0;
                ++out.triangles;
            }
        }
    }
    out.closedManifold = true;
    for (const auto& [edge, n] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        if (n != 1 || reverse == directed.end() || reverse->second != 1) {
            out.closedManifold = false;
        }
    }
    return out;
}

struct CoplanarCase {
    const char* name;
    Qx3DPoint loA, hiA, loB, hiB;
    // Expected volumes; 0 means an empty result.
    double unionVolume, productVolume, differenceVolume;
};

void PrintTo(const CoplanarCase& c, std::ostream* os) {
    *os << c.name;
}

class SharedPlanes : public ::testing::TestWithParam<CoplanarCase> {};

// Union (mode 2), product (mode 1) and difference (the product with the second
// box turned inside out): a closed manifold surface of the exact volume, or
// nothing at all.
TEST_P(SharedPlanes, GiveClosedManifoldSolidsOfTheExactVolume) {
    const CoplanarCase& c = GetParam();
    const auto a = makeBox(c.loA, c.hiA);
    const auto b = makeBox(c.loB, c.hiB);
    const auto inverseB = makeBox(c.loB, c.hiB, true);
    struct Operation {
        const char* name;
        const QxBooleanMesh* second;
        int mode;
        double volume;
    };
    const Operation operations[] = {{"union", b.get(), 2, c.unionVolume},
                                    {"product", b.get(), 1, c.productVolume},
                                    {"difference", inverseB.get(), 1, c.differenceVolume}};
    for (const Operation& op : operations) {
        SCOPED_TRACE(op.name);
        const SurfaceCheck s = checkSurface(runBoolean(*a, *op.second, op.mode));
        if (op.volume == 0.0) {
            EXPECT_EQ(s.triangles, 0u);
            continue;
        }
        EXPECT_TRUE(s.closedManifold);
        EXPECT_NEAR(s.volume, op.volume, 1e-6 * op.volume);
    }
}

constexpr double cube80 = 80.0 * 80.0 * 80.0;

INSTANTIATE_TEST_SUITE_P(
    MeshBoolean, SharedPlanes,
    ::testing::Values(
        // The same box twice.
        CoplanarCase{"sameBox", {-40, -40, -40}, {40, 40, 40}, {-40, -40, -40}, {40, 40, 40},
                     cube80, cube80, 0.0},
        // Side by side, touching over a whole side.
        CoplanarCase{"flushSide", {-40, -30, -20}, {0, 30, 20}, {0, -30, -20}, {40, 30, 20},
                     2 * 40.0 * 60 * 40, 0.0, 40.0 * 60 * 40},
        // Touching over part of a side.
        CoplanarCase{"flushPartSide", {-40, -30, -20}, {0, 30, 20}, {0, -10, -10}, {40, 40, 30},
                     40.0 * 60 * 40 + 40.0 * 50 * 40, 0.0, 40.0 * 60 * 40},
        // A smaller box standing on the top of the first.
        CoplanarCase{"stacked", {-30, -30, -40}, {30, 30, 0}, {-10, -20, 0}, {20, 10, 30},
                     60.0 * 60 * 40 + 30.0 * 30 * 30, 0.0, 60.0 * 60 * 40},
        // Overlapping along x with floor, top, front and back in common.
        CoplanarCase{"sharedFloorAndSides", {-40, -30, -20}, {10, 30, 20}, {-10, -30, -20},
                     {40, 30, 20}, 80.0 * 60 * 40, 20.0 * 60 * 40, 30.0 * 60 * 40},
        // In a corner of the first, sharing three planes.
        CoplanarCase{"innerCorner", {-40, -40, -40}, {40, 40, 40}, {-40, -40, -40}, {0, 0, 0},
                     cube80, 40.0 * 40 * 40, cube80 - 40.0 * 40 * 40},
        // Overlapping at a corner with the floor in common.
        CoplanarCase{"sharedFloor", {-40, -35, -30}, {20, 25, 30}, {-5, -10, -30}, {45, 40, 50},
                     60.0 * 60 * 60 + 50.0 * 50 * 80 - 25.0 * 35 * 60, 25.0 * 35 * 60,
                     60.0 * 60 * 60 - 25.0 * 35 * 60}),
    [](const ::testing::TestParamInfo<CoplanarCase>& info) { return info.param.name; });

// Two offset, differently tilted spheres: no grid line of one meets the other's.
class OffsetSpheres : public ::testing::Test {
protected:
    std::unique_ptr<QxBooleanMesh> a = makeSphere(16, {-12.0, 3.0, -2.0}, 40.0, 0.0);
    std::unique_ptr<QxBooleanMesh> b = makeSphere(16, {13.0, -4.0, 5.0}, 40.0, 0.8);
};

TEST_F(OffsetSpheres, ProductAndUnionSplitTheVolumesOfBothSpheres) {
    const BooleanResult split = runBoolean(*a, *b, 0);
    EXPECT_EQ(split.piecesOfA.size(), 2u);
    EXPECT_EQ(split.piecesOfB.size(), 2u);
    const BooleanResult product = runBoolean(*a, *b, 1);
    const BooleanResult sum = runBoolean(*a, *b, 2);
    ASSERT_EQ(product.piecesOfA.size(), 1u);
    ASSERT_EQ(product.piecesOfB.size(), 1u);
    ASSERT_EQ(sum.piecesOfA.size(), 1u);
    ASSERT_EQ(sum.piecesOfB.size(), 1u);
    const auto inner = joinPieces({&product.piecesOfA, &product.piecesOfB});
    const auto outer = joinPieces({&sum.piecesOfA, &sum.piecesOfB});
    EXPECT_TRUE(inner->isClosed());
    EXPECT_TRUE(outer->isClosed());
    const double both = a->getVolume() + b->getVolume();
    EXPECT_GT(inner->getVolume(), 0.0);
    EXPECT_GT(outer->getVolume(), a->getVolume());
    EXPECT_NEAR(inner->getVolume() + outer->getVolume(), both, 1e-6 * both);
}

// The parallel steps write only their own data: one thread or many, nested
// levels or not, the pieces are the same.
TEST_F(OffsetSpheres, PiecesDoNotDependOnTheThreadCount) {
    // The team's largest size: size() follows the processors other programs
    // leave free, from one pass to the next.
    const int threads = QxParallelTeam::largestSize();
    const BooleanResult many = runBoolean(*a, *b, 2);
    BooleanResult one;
    {
        const QxParallelTeam::ScopedLimit limit(1);
        one = runBoolean(*a, *b, 2);
    }
    EXPECT_EQ(fingerprint(many), fingerprint(one));
    EXPECT_EQ(QxParallelTeam::largestSize(), threads);
}

// Spheres large enough that every stage of the boolean runs on the team (more
// vertices in each working mesh than a record loop takes on one thread): the
// pieces, down to the order of their vertex records, are those of one thread.
TEST(MeshBoolean, LargePiecesDoNotDependOnTheTeamSize) {
    const auto a = makeSphere(182, {-12.0, 3.0, -2.0}, 40.0, 0.0);
    const auto b = makeSphere(182, {13.0, -4.0, 5.0}, 40.0, 0.8);
    ASSERT_GT(a->getVertexCount(), 32768);
    for (const int mode : {0, 2}) {
        BooleanResult one;
        {
            const QxParallelTeam::ScopedLimit limit(1);
            one = runBoolean(*a, *b, mode);
        }
        BooleanResult team;
        {
            const QxParallelTeam::ScopedLimit limit(4);
            team = runBoolean(*a, *b, mode);
        }
        ASSERT_FALSE(one.piecesOfA.empty()) << mode;
        EXPECT_EQ(fingerprint(team), fingerprint(one)) << mode;
    }
}

TEST(MeshBoolean, EmptyMeshGivesNoPieceOfItsOwn) {
    QxBooleanMesh empty;
    const auto box = makeBox(outerLo, outerHi);
    PieceList piecesOfA;
    PieceList piecesOfB;
    EXPECT_TRUE(meshBoolean(*box, empty, piecesOfA, piecesOfB, 0));
    EXPECT_TRUE(piecesOfA.empty());
    ASSERT_EQ(piecesOfB.size(), 1u);
    EXPECT_EQ(piecesOfB[0]->getFaceCount(), 12);
}

TEST(MeshBoolean, FacesJoinedOnlyByEdgesShorterThanTheRegionToleranceStayApart) {
    // Edges of 1e-4 and 1.4e-4 against 1e-6 of the scene's diagonal (1.9e-4).
    QxBooleanMesh tiny;
    const Qx3DPoint o(60.0, 60.0, 60.0);
    const Qx3DPoint x = o + Qx3DPoint(1e-4, 0, 0), y = o + Qx3DPoint(0, 1e-4, 0),
                    z = o + Qx3DPoint(0, 0, 1e-4);
    for (const Qx3DTriangle& t : {Qx3DTriangle(o, y, x), Qx3DTriangle(o, x, z),
                                  Qx3DTriangle(o, z, y), Qx3DTriangle(x, y, z)}) {
        ASSERT_TRUE(tiny.addTriangle(t, 0.00005));
    }
    tiny.buildTopology();
    ASSERT_TRUE(tiny.isClosed());
    const auto box = makeBox(outerLo, outerHi);
    const BooleanResult r = runBoolean(tiny, *box, 0);
    EXPECT_EQ(r.piecesOfA.size(), 4u);
    EXPECT_EQ(r.piecesOfB.size(), 1u);
}

TEST(MeshBoolean, PointInsideMeshByRayParity) {
    const auto box = makeBox(outerLo, outerHi);
    EXPECT_TRUE(isPointInsideMesh(*box, Qx3DPoint(0.0, 0.0, 0.0)));
    // A ray from the centre of a side passes a diagonal and the opposite one.
    EXPECT_TRUE(isPointInsideMesh(*box, Qx3DPoint(49.0, 0.0, 0.0)));
    EXPECT_FALSE(isPointInsideMesh(*box, Qx3DPoint(51.0, 0.0, 0.0)));
    EXPECT_FALSE(isPointInsideMesh(*box, Qx3DPoint(-70.0, 60.0, 0.0)));
}

} // namespace
