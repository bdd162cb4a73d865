// The normal worker: hand-over in jobs of 1000, the stop that waits for every
// normal, and the polygonizing thread taking over when no thread starts.

#include "figures/metafield/FieldWorkerPool.h"
#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaFieldEvaluation.h"
#include "meta_test_ball.h"
#include "tests/support/fault_injection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr double threshold = 0.5;

// Vertices spread over the visible sphere of a ball at the origin, their
// normals preset to NaN so that an unwritten one shows.
std::vector<QxMetaVertex> sphereVertices(std::size_t n, float radius) {
    std::vector<QxMetaVertex> vertices(n);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t i = 0; i < n; ++i) {
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(n);
        const double polar = std::acos(1.0 - 2.0 * t);
        const double azimuth = 2.399963229728653 * static_cast<double>(i);
        vertices[i].x = static_cast<float>(radius * std::sin(polar) * std::cos(azimuth));
        vertices[i].y = static_cast<float>(radius * std::sin(polar) * std::sin(azimuth));
        vertices[i].z = static_cast<float>(radius * std::cos(polar));
        vertices[i].normalX = vertices[i].normalY = vertices[i].normalZ = nan;
    }
    return vertices;
}

// Every normal equals the one computed directly over the same list.
void expectNormalsWritten(const std::vector<QxMetaVertex>& vertices,
                          const QxMetaElement* const* elements, int count) {
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const QxMetaVertex& v = vertices[i];
        float nx = 0;
        float ny = 0;
        float nz = 0;
        computeFieldNormal(threshold, elements, count, v.x, v.y, v.z, nx, ny, nz);
        ASSERT_EQ(v.normalX, nx) << "vertex " << i;
        ASSERT_EQ(v.normalY, ny) << "vertex " << i;
        ASSERT_EQ(v.normalZ, nz) << "vertex " << i;
    }
}

TEST(FieldNormal, PointsOutOfTheBallAndVanishesWithoutElements) {
    const MetaTestBall ball(1, 2, 3, 2.0);
    const QxMetaElement* list[] = {&ball};
    const float r = static_cast<float>(ball.surfaceRadius());
    struct Case {
        float dx, dy, dz;
    };
    for (const Case c : {Case{1, 0, 0}, Case{0, -1, 0}, Case{0, 0, 1}, Case{0.6f, 0.8f, 0}}) {
        float nx = 0;
        float ny = 0;
        float nz = 0;
        computeFieldNormal(threshold, list, 1, 1 + r * c.dx, 2 + r * c.dy, 3 + r * c.dz, nx, ny,
                           nz);
        EXPECT_NEAR(std::sqrt(nx * nx + ny * ny + nz * nz), 1.0, 1e-5);
        EXPECT_GT(nx * c.dx + ny * c.dy + nz * c.dz, 0.999f);
    }
    float nx = 1;
    float ny = 1;
    float nz = 1;
    computeFieldNormal(threshold, nullptr, 0, 0.5f, 0.5f, 0.5f, nx, ny, nz);
    EXPECT_EQ(nx, 0.0f);
    EXPECT_EQ(ny, 0.0f);
    EXPECT_EQ(nz, 0.0f);
    // Outside every element's reach the field is flat too.
    computeFieldNormal(threshold, list, 1, 20, 20, 20, nx, ny, nz);
    EXPECT_EQ(nx * nx + ny * ny + nz * nz, 0.0f);
}

TEST(FieldWorkerPool, JobsOfAThousandWithAndWithoutAWorkerThread) {
    struct Case {
        std::size_t vertices;
        std::size_t handedOverWhileSubmitting;
        std::vector<std::size_t> processed;
    };
    const std::vector<Case> cases = {
        {0, 0, {0}},
        {999, 0, {999}},
        {1000, 1, {1000, 0}},
        {2500, 2, {1000, 1000, 500}},
    };
    const MetaTestBall ball(0, 0, 0, 2.0);
    const QxMetaElement* list[] = {&ball};
    for (const bool failStart : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.vertices << " vertices, failed start " << failStart);
            std::vector<QxMetaVertex> vertices =
                sphereVertices(c.vertices, static_cast<float>(ball.surfaceRadius()));
            FieldWorkerPool pool;
            if (failStart) {
                pool.failNextThreadStartForTesting();
            }
            pool.start(threshold);
            EXPECT_TRUE(pool.isRunning());
            EXPECT_EQ(pool.hasWorkerThread(), !failStart);
            for (QxMetaVertex& v : vertices) {
                pool.submitVertex(&v, list, 1);
            }
            EXPECT_EQ(pool.getHandedOverJobCount(), c.handedOverWhileSubmitting);
            pool.stop();
            EXPECT_FALSE(pool.isRunning());
            EXPECT_FALSE(pool.hasWorkerThread());
            EXPECT_EQ(pool.getProcessedJobSizes(), c.processed);
            expectNormalsWritten(vertices, list, 1);
        }
    }
}

TEST(FieldWorkerPool, EachVertexUsesItsOwnCopyOfTheElementList) {
    const MetaTestBall left(-3, 0, 0, 2.0);
    const MetaTestBall right(3, 0, 0, 2.0);
    std::vector<QxMetaVertex> vertices(3);
    vertices[0].x = static_cast<float>(-3 + left.surfaceRadius());
    vertices[1].x = static_cast<float>(3 - right.surfaceRadius());
    vertices[2].x = 0.0f;
    FieldWorkerPool pool;
    pool.start(threshold);
    {
        // The caller's list changes (and dies) right after each submission.
        std::vector<const QxMetaElement*> list = {&left};
        pool.submitVertex(&vertices[0], list.data(), 1);
        list[0] = &right;
        pool.submitVertex(&vertices[1], list.data(), 1);
        list.clear();
        pool.submitVertex(&vertices[2], list.data(), 0);
    }
    pool.stop();
    EXPECT_NEAR(vertices[0].normalX, 1.0f, 1e-4);  // out of the left ball, towards +x
    EXPECT_NEAR(vertices[1].normalX, -1.0f, 1e-4); // out of the right ball, towards -x
    EXPECT_EQ(vertices[2].normalX, 0.0f);          // empty list: (0, 0, 0)
    EXPECT_EQ(vertices[2].normalY, 0.0f);
    EXPECT_EQ(vertices[2].normalZ, 0.0f);
}

// A ball whose evaluation waits until the gate opens: keeps the worker busy.
class GatedBall final : public QxMetaElement {
public:
    explicit GatedBall(const std::atomic<bool>& gateOpen) : ball(0, 0, 0, 2.0), open(gateOpen) {}
    bool getFieldBounds(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override {
        return ball.getFieldBounds(maxX, maxY, maxZ, minX, minY, minZ);
    }
    double evaluate(double x, double y, double z) const override {
        while (!open.load()) {
            std::this_thread::yield();
        }
        return ball.evaluate(x, y, z);
    }
    MetaTestBall ball;
    const std::atomic<bool>& open;
};

TEST(FieldWorkerPool, StopWaitsWhileTheWorkerIsStillBusy) {
    std::atomic<bool> gateOpen{false};
    const GatedBall gated(gateOpen);
    const QxMetaElement* list[] = {&gated};
    std::vector<QxMetaVertex> vertices =
        sphereVertices(2300, static_cast<float>(gated.ball.surfaceRadius()));
    FieldWorkerPool pool;
    pool.start(threshold);
    for (QxMetaVertex& v : vertices) {
        pool.submitVertex(&v, list, 1);
    }
    ASSERT_EQ(pool.getHandedOverJobCount(), 2u); // the worker now blocks in the first job

    std::atomic<bool> stopped{false};
    std::thread stopper([&] {
        pool.stop();
        stopped = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const bool returnedEarly = stopped.load();
    gateOpen = true;
    stopper.join();

    EXPECT_FALSE(returnedEarly);
    EXPECT_TRUE(stopped.load());
    EXPECT_EQ(pool.getProcessedJobSizes(), (std::vector<std::size_t>{1000, 1000, 300}));
    expectNormalsWritten(vertices, list, 1);
}

TEST(FieldWorkerPool, StartsAgainForTheNextPolygonizationAndStopsOnDestruction) {
    const MetaTestBall ball(0, 0, 0, 2.0);
    const QxMetaElement* list[] = {&ball};
    std::vector<QxMetaVertex> first = sphereVertices(1200, 0.9f);
    std::vector<QxMetaVertex> second = sphereVertices(10, 0.9f);
    {
        FieldWorkerPool pool;
        pool.start(threshold);
        for (QxMetaVertex& v : first) {
            pool.submitVertex(&v, list, 1);
        }
        pool.stop();
        pool.stop(); // a second stop has nothing to do
        pool.start(threshold);
        EXPECT_TRUE(pool.getProcessedJobSizes().empty());
        for (QxMetaVertex& v : second) {
            pool.submitVertex(&v, list, 1);
        }
        // Leaving the scope stops the pool.
    }
    expectNormalsWritten(first, list, 1);
    expectNormalsWritten(second, list, 1);
}

} // namespace

namespace {

// Every allocation of a polygonization's hand-over refused in turn, once and
// from the point on, on the polygonizing thread or the worker: the program
// goes on, and a polygonization that ends without an exception has every
// normal. Before, a refusal on the worker ended the program.
TEST(FieldWorkerPoolFaults, ARefusalOnEitherThreadReachesThePolygonizationOnly) {
    const MetaTestBall ball(0, 0, 0, 2.0);
    const QxMetaElement* list[] = {&ball};
    const auto polygonize = [&](std::vector<QxMetaVertex>& vertices, bool& whole) {
        // Made inside: an empty queue already asks for memory.
        std::optional<FieldWorkerPool> made;
        whole = false;
        try {
            FieldWorkerPool& pool = made.emplace();
            pool.start(threshold);
            for (QxMetaVertex& v : vertices) {
                pool.submitVertex(&v, list, 1);
            }
            pool.stop();
            whole = true;
        } catch (const std::bad_alloc&) {
        }
    };
    std::vector<QxMetaVertex> vertices = sphereVertices(1500, static_cast<float>(ball.surfaceRadius()));
    bool whole = false;
    const std::uint64_t total = fault_injection::allocationsOf([&] { polygonize(vertices, whole); });
    ASSERT_TRUE(whole);
    ASSERT_GT(total, 1500u);
    for (const bool persistent : {false, true}) {
        for (std::uint64_t point = 1; point <= total; ++point) {
            std::vector<QxMetaVertex> fresh =
                sphereVertices(1500, static_cast<float>(ball.surfaceRadius()));
            {
                fault_injection::AllocationFault fault({point, 0, persistent ? 0u : 1u});
                polygonize(fresh, whole);
            }
            if (whole) {
                SCOPED_TRACE(testing::Message() << (persistent ? "from " : "at ") << point);
                expectNormalsWritten(fresh, list, 1);
            }
        }
    }
}

} // namespace
