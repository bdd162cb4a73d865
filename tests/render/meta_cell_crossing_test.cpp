// The crossing search of the metaball cells as the renderer runs it: view
// rays (hits and misses) and shadow segments through fields of blended and
// non-blending balls allocate nothing once the thread is warm, and every
// hit (t, point, normal, figures, weights) keeps its exact bits.

#include "figures/basic/QxPointFigure.h"
#include "figures/metafield/QxMetaSurface.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxMetaCellRayPrimitive.h"
#include "render/primitives/QxSurfaceSample.h"
#include "tests/figures/meta_test_ball.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A ball that blends only with the balls of its own family.
class CrossingFamilyBall final : public QxMetaElement {
public:
    // The sphere's shape and field come entirely from the wrapped MetaTestBall; this class adds
    // only the family number that decides blending.
    CrossingFamilyBall(double cx, double cy, double cz, double radius, int family)
        : ball(cx, cy, cz, radius), family(family) {}
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        return ball.getFieldBounds(maxX, maxY, maxZ, minX, minY, minZ);
    }
    double evaluate(double x, double y, double z) const override { return ball.evaluate(x, y, z); }
    // The cast gives null for an element of another class, so such a pair never blends. Between
    // two family balls the answer is symmetric: families 0 and 0 blend, 0 and 1 do not.
    bool blendsWith(const QxMetaElement& other) const override {
        const auto* kin = dynamic_cast<const CrossingFamilyBall*>(&other);
        return kin != nullptr && kin->family == family;
    }
    MetaTestBall ball;
    int family;
};

struct CrossingBallSpec {
    double x, y, z, radius;
    int family;
};

// A field of family balls, each owned by a figure of its own, with one ray
// primitive per crossed cell in a scene of their own.
class CrossingTestScene {
public:
    // Builds in dependency order: the voxel size first, then the balls into the element index,
    // then the polygonized cells, their primitives and finally the scene. Spec n becomes owners[n]
    // and balls[n], which is what makes an owner index meaningful in the digest. Checks here are
    // EXPECT because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    CrossingTestScene(const std::vector<CrossingBallSpec>& specs, double cell)
        : field(4, 4, 4, -4, -4, -4), material(0x00a08060u) {
        EXPECT_TRUE(field.setVoxelSize(cell, cell, cell));
        owners.reserve(specs.size());
        balls.reserve(specs.size());
        for (const CrossingBallSpec& s : specs) {
            owners.push_back(std::make_unique<QxPointFigure>(Qx3DPoint(s.x, s.y, s.z)));
            owners.back()->setMaterial(&material.material);
            balls.push_back(
                std::make_unique<CrossingFamilyBall>(s.x, s.y, s.z, s.radius, s.family));
            // Links the ball to its figure, so that the figures reported in a hit can be looked up
            // among the owners.
            balls.back()->owner = owners.back().get();
            double b[6];
            // The bounds come maxima first, then minima, and go into the box in the same order.
            balls.back()->getFieldBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
            EXPECT_TRUE(
                field.getElementIndex().insert(QxFloatBox{float(b[0]), float(b[1]), float(b[2]),
                                                          float(b[3]), float(b[4]), float(b[5])},
                                               balls.back().get()));
        }
        field.polygonize();
        appendMetaCellPrimitives(field, nullptr, cells);
        // These are borrowed pointers; the cells member keeps the ownership and has to outlive the
        // scene's use of them.
        std::vector<QxRayPrimitive*> primitives;
        for (const QxRayPrimitivePtr& c : cells) {
            primitives.push_back(c.get());
        }
        scene.computeBounds(primitives);
        scene.build(renderSceneTestPlainCamera(), false);
    }

    // The index of a hit's figure among the owners (-1 for none of them).
    int ownerIndex(const QxModelFigure* figure) const {
        for (std::size_t n = 0; n < owners.size(); ++n) {
            if (owners[n].get() == figure) {
                return static_cast<int>(n);
            }
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the scene goes before the primitives it was built
    // from, and the balls go before the figures they point to. Keep this order when adding
    // members.
    QxMetaSurface field;
    RenderTestMaterial material;
    std::vector<std::unique_ptr<QxPointFigure>> owners;
    std::vector<std::unique_ptr<CrossingFamilyBall>> balls;
    std::vector<QxRayPrimitivePtr> cells;
    QxRenderScene scene;
};

// Two blended balls; a non-blending ball across them, whose contribution
// loses where they overlap; a cluster of six mutually non-blending balls.
std::vector<CrossingBallSpec> crossingBlendedPair() {
    // The centres are about 1.005 apart, well within either radius of 1.6, and both balls are of
    // family 0, so they overlap and blend.
    return {{-0.5, 0, 0, 1.6, 0}, {0.5, 0.1, 0, 1.6, 0}};
}
std::vector<CrossingBallSpec> crossingPairWithStranger() {
    return {{-0.5, 0, 0, 1.6, 0}, {0.5, 0.1, 0, 1.6, 0}, {0.2, -0.3, 0.6, 1.2, 1}};
}
std::vector<CrossingBallSpec> crossingStrangerCluster() {
    std::vector<CrossingBallSpec> specs;
    for (int n = 0; n < 6; ++n) {
        // A step of 1.05 radians is about 60 degrees, so six balls go once round an ellipse while
        // rising from z = -0.25 to 0.25. Using n as the family keeps any two from blending, and
        // the radius grows from 1.4 to 1.55.
        const double a = 1.05 * n;
        specs.push_back({0.6 * std::cos(a), 0.5 * std::sin(a), 0.1 * n - 0.25, 1.4 + 0.03 * n, n});
    }
    return specs;
}

struct CrossingSceneCase {
    const char* name;
    // A function rather than a finished vector, so the parameter stays cheap to copy and each test
    // builds its own balls.
    std::vector<CrossingBallSpec> (*specs)();
    double cell;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const CrossingSceneCase& c, std::ostream* out) {
    *out << c.name;
}

const CrossingSceneCase crossingSceneCases[] = {
    {"blended pair", crossingBlendedPair, 0.2},
    {"pair with a stranger", crossingPairWithStranger, 0.2},
    {"cluster of strangers", crossingStrangerCluster, 0.2},
};

// View rays from two eyes over a grid reaching past the balls (so that some
// miss), and from every hit a shadow segment towards a light.
struct CrossingTraceCounts {
    int hits = 0;
    int misses = 0;
    int lit = 0;
};
// Traces 2 x 24 x 24 = 1152 view rays, so hits and misses always add up to 1152. The targets lie
// in the plane y = 0, with x and z running from -2.3 to 2.3.
CrossingTraceCounts traceCrossingScene(const QxRenderScene& scene) {
    CrossingTraceCounts counts;
    const Qx3DPoint eyes[2] = {{0.1, -6, 0.3}, {-4, -4, 2}};
    const Qx3DPoint light(3, -5, 4);
    const float lightColor[3] = {1.0f, 1.0f, 1.0f};
    for (const Qx3DPoint& eye : eyes) {
        for (int j = 0; j < 24; ++j) {
            for (int i = 0; i < 24; ++i) {
                const Qx3DPoint target(-2.3 + 0.2 * i, 0.0, -2.3 + 0.2 * j);
                const Qx3DPoint direction = (target - eye).normalized();
                Qx3DPoint point, shading, geometric;
                QxSurfaceSample sample;
                QxMaterial* material = nullptr;
                std::unique_ptr<QxHitContext> context;
                // A null result means a miss; the output arguments are read only after a hit.
                if (scene.findNearestHit(eye, direction, 0, point, shading, geometric, sample,
                                         material, context) == nullptr) {
                    ++counts.misses;
                    continue;
                }
                ++counts.hits;
                // Releases the hit's context before the shadow ray starts, so the two are not held
                // at once.
                context.reset();
                // Left unnormalized, this vector spans the whole way from the hit to the light;
                // the unit direction is passed separately.
                const Qx3DPoint toLight = light - point;
                double transmission[3];
                counts.lit += scene.traceShadowRay(toLight, transmission, point,
                                                   toLight.normalized(), lightColor, false)
                                  ? 1
                                  : 0;
            }
        }
    }
    return counts;
}

class MetaCellCrossings : public ::testing::TestWithParam<CrossingSceneCase> {};

TEST_P(MetaCellCrossings, WarmRaysAndShadowsAllocateNothing) {
    CrossingTestScene s(GetParam().specs(), GetParam().cell);
    // These limits keep the test from passing on an empty or one-sided scene: there must be plenty
    // of cells, hits and misses, and both lit and shadowed points.
    ASSERT_GT(s.cells.size(), 100u);
    // The first pass warms the thread, so whatever is allocated once and kept is outside the
    // count. The second pass repeats exactly the same rays.
    const CrossingTraceCounts first = traceCrossingScene(s.scene);
    ASSERT_GT(first.hits, 100);
    ASSERT_GT(first.misses, 50);
    ASSERT_GT(first.lit, 10);
    ASSERT_LT(first.lit, first.hits);
    CrossingTraceCounts again;
    const std::uint64_t allocations =
        fault_injection::allocationsOf([&] { again = traceCrossingScene(s.scene); });
    // Equal hits and lit counts show that the counted pass did the same work. Misses need no check
    // of their own, since the number of rays is fixed.
    EXPECT_EQ(again.hits, first.hits);
    EXPECT_EQ(again.lit, first.lit);
    EXPECT_EQ(allocations, 0u) << "over " << first.hits << " hits and " << first.misses
                               << " misses";
}

// FNV-1a over the exact bits of every hit of every cell a set of rays meets
// (or misses), figures by owner index.
class CrossingHitDigest {
public:
    // Each byte is xored in before the multiplication, so the result depends on the order of the
    // calls as well as on the values. Doubles go in as raw bytes: even 0.0 and -0.0 give different
    // digests.
    void add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t n = 0; n < size; ++n) {
            value = (value ^ bytes[n]) * 1099511628211ull;
        }
    }
    void add(double v) { add(&v, sizeof v); }
    void add(int v) { add(&v, sizeof v); }
    std::uint64_t value = 14695981039346656037ull;
};

struct CrossingCellRayTotals {
    std::uint64_t digest = 0;
    int hits = 0;
    // Counts hits with more than one figure, whereas losers counts single zero weights, so one hit
    // can add several. Weights of 0.7, 0.3 and 0 would add one to each.
    int blended = 0;
    int losers = 0;
};

// Tests each of the 2 x 12 x 12 = 288 rays against every cell without stopping at the nearest, so
// one ray can count several hits. The digest follows the order of eyes, rays and collected cells;
// changing any of these changes it even if the hits stay the same.
CrossingCellRayTotals digestCrossingCellRays(const CrossingTestScene& s) {
    std::vector<const QxMetaCell*> cells;
    s.field.collectCells(cells);
    CrossingHitDigest digest;
    CrossingCellRayTotals totals;
    // One hit object is reused for all cells and is read only after intersectCell returns true.
    QxMetaSurface::RayHit hit;
    const Qx3DPoint eyes[2] = {{0.1, -6, 0.3}, {-4, -4, 2}};
    for (const Qx3DPoint& eye : eyes) {
        for (int j = 0; j < 12; ++j) {
            for (int i = 0; i < 12; ++i) {
                const Qx3DPoint target(-2.2 + 0.4 * i, 0.0, -2.2 + 0.4 * j);
                const Qx3DPoint direction = (target - eye).normalized();
                for (const QxMetaCell* cell : cells) {
                    if (!s.field.intersectCell(direction, eye, *cell, hit)) {
                        continue;
                    }
                    ++totals.hits;
                    totals.blended += hit.figures.size() > 1 ? 1 : 0;
                    digest.add(cell->i);
                    digest.add(cell->j);
                    digest.add(cell->k);
                    digest.add(hit.t);
                    for (std::size_t a = 0; a < 3; ++a) {
                        digest.add(hit.point[a]);
                        digest.add(hit.normal[a]);
                    }
                    // The count goes in ahead of the entries, marking where each hit's list ends.
                    // The cast is needed because an unsigned size would be ambiguous between the
                    // int and double overloads.
                    digest.add(static_cast<int>(hit.figures.size()));
                    for (std::size_t e = 0; e < hit.figures.size(); ++e) {
                        digest.add(s.ownerIndex(hit.figures[e]));
                        digest.add(hit.weights[e]);
                        totals.losers += hit.weights[e] == 0.0 ? 1 : 0;
                    }
                }
            }
        }
    }
    totals.digest = digest.value;
    return totals;
}

// The digests of the hits as the search has always found them.
TEST_P(MetaCellCrossings, CellHitsKeepTheirBits) {
    struct CrossingExpected {
        const char* name;
        std::uint64_t digest;
        int hits;
    };
    // Rows are matched to scenes by name, so a new or renamed scene needs a row of the same name
    // for the two equality checks to run. The values also depend on the ball specs, the cell size
    // and the ray grid.
    const CrossingExpected expected[] = {
        {"blended pair", 0x3a9430e420e6689aull, 180},
        {"pair with a stranger", 0x55124bc2f710b721ull, 210},
        {"cluster of strangers", 0xbcd965a327168dc7ull, 248},
    };
    CrossingTestScene s(GetParam().specs(), GetParam().cell);
    const CrossingCellRayTotals totals = digestCrossingCellRays(s);
    EXPECT_GT(totals.blended, 50);
    // The blended pair is exempt because its two balls share a family, so neither is a stranger
    // whose contribution could lose.
    if (std::string(GetParam().name) != "blended pair") {
        EXPECT_GT(totals.losers, 20);
    }
    for (const CrossingExpected& e : expected) {
        if (std::string(e.name) == GetParam().name) {
            EXPECT_EQ(totals.hits, e.hits);
            // On a mismatch the digest found is printed in hexadecimal, in the form used by the
            // table.
            EXPECT_EQ(totals.digest, e.digest) << std::hex << "0x" << totals.digest;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, MetaCellCrossings, ::testing::ValuesIn(crossingSceneCases),
                         [](const ::testing::TestParamInfo<CrossingSceneCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so spaces are dropped: "blended pair" becomes "blendedpair".
                             // Names must still differ after that.
                             std::string name;
                             for (const char* c = info.param.name; *c != 0; ++c) {
                                 if (*c != ' ') {
                                     name += *c;
                                 }
                             }
                             return name;
                         });

} // namespace
