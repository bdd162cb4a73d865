// The triangle hierarchy built on teams of 2 to 7 threads is the one built
// on a single thread, bit for bit: every node's boxes, children and counts,
// and every packet lane's triangle. Inputs of about 2 x 10^5 triangles, so
// that the ranges split and binned by the team are large: a tessellated
// sphere, a random soup, a soup of triangles repeated many times over (equal
// centroids, and one run of 70,000 copies that only a median split divides)
// and triangles on one plane (an axis without extent).

#include "geometry/QxParallelTeam.h"
#include "render/accel/QxTriangleBvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using Triangles = std::vector<QxTriangleBvh::Triangle>;

QxTriangleBvh::Triangle teamTestTriangle(const float corners[9], int payload) {
    QxTriangleBvh::Triangle t{};
    std::copy(corners, corners + 9, t.corners);
    t.payload = payload;
    return t;
}

Triangles teamTestSphere() {
    constexpr int rings = 316, segments = 317;
    Triangles out;
    const auto point = [](int ring, int segment, float* p) {
        const double theta = std::numbers::pi * ring / rings;
        const double phi = 2.0 * std::numbers::pi * segment / segments;
        p[0] = static_cast<float>(std::sin(theta) * std::cos(phi));
        p[1] = static_cast<float>(std::sin(theta) * std::sin(phi));
        p[2] = static_cast<float>(std::cos(theta));
    };
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            float c[9];
            point(r, s, c);
            point(r + 1, s, c + 3);
            point(r + 1, s + 1, c + 6);
            out.push_back(teamTestTriangle(c, static_cast<int>(out.size())));
            point(r, s + 1, c + 3);
            out.push_back(teamTestTriangle(c, static_cast<int>(out.size())));
        }
    }
    return out;
}

// count triangles of size about 0.01 in the unit cube, each repeated
// `copies` times; on a plane (z = 0) if flat.
Triangles teamTestSoup(int count, int copies, bool flat, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    Triangles out;
    for (int i = 0; i < count; ++i) {
        float c[9];
        const float at[3] = {unit(random), unit(random), flat ? 0.0f : unit(random)};
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                c[3 * k + j] = j == 2 && flat ? 0.0f : at[j] + 0.01f * (unit(random) - 0.5f);
        for (int copy = 0; copy < copies; ++copy)
            out.push_back(teamTestTriangle(c, static_cast<int>(out.size())));
    }
    return out;
}

Triangles teamTestDuplicates() {
    Triangles out = teamTestSoup(45000, 3, false, 11u);
    const float same[9] = {0.2f, 0.2f, 0.2f, 0.3f, 0.2f, 0.25f, 0.2f, 0.3f, 0.2f};
    for (int i = 0; i < 70000; ++i)
        out.push_back(teamTestTriangle(same, static_cast<int>(out.size())));
    std::mt19937 random(5u);
    std::shuffle(out.begin(), out.end(), random);
    return out;
}

struct TeamCase {
    const char* name;
    Triangles (*make)();

    friend void PrintTo(const TeamCase& c, std::ostream* out) { *out << c.name; }
};

std::string teamCaseName(const ::testing::TestParamInfo<TeamCase>& info) {
    return info.param.name;
}

// Builds on a team of the given size.
QxTriangleBvh teamTestBuild(const Triangles& triangles, int threads) {
    const QxParallelTeam::ScopedLimit limit(threads);
    return QxTriangleBvh(triangles);
}

template <class T> bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

class TriangleBvhTeam : public ::testing::TestWithParam<TeamCase> {};

TEST_P(TriangleBvhTeam, EveryTeamBuildsTheOneThreadHierarchy) {
    const Triangles triangles = GetParam().make();
    const QxTriangleBvh alone = teamTestBuild(triangles, 1);
    ASSERT_EQ(alone.getTriangleCount(), triangles.size());
    ASSERT_GT(alone.getNodeCount(), 1000u);
    for (const int threads : {2, 4, 7}) {
        SCOPED_TRACE(threads);
        const QxTriangleBvh team = teamTestBuild(triangles, threads);
        ASSERT_EQ(team.getNodeCount(), alone.getNodeCount());
        ASSERT_EQ(team.getSlotCount(), alone.getSlotCount());
        int differing = 0;
        for (std::size_t i = 0; i < alone.getNodeCount(); ++i) {
            const QxTriangleBvh::Node& a = alone.getNodes()[i];
            const QxTriangleBvh::Node& b = team.getNodes()[i];
            if (!sameBits(a.planes, b.planes) || !sameBits(a.child, b.child) ||
                !sameBits(a.count, b.count))
                ++differing;
        }
        EXPECT_EQ(differing, 0) << "nodes differ";
        differing = 0;
        for (std::size_t i = 0; i < alone.getSlotCount(); ++i) {
            if (alone.holds(i) != team.holds(i) ||
                (alone.holds(i) && !sameBits(alone.getTriangle(i), team.getTriangle(i))))
                ++differing;
        }
        EXPECT_EQ(differing, 0) << "packet lanes differ";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TriangleBvhTeam,
    ::testing::Values(TeamCase{"sphere", teamTestSphere},
                      TeamCase{"soup", [] { return teamTestSoup(200000, 1, false, 7u); }},
                      TeamCase{"duplicates", teamTestDuplicates},
                      TeamCase{"plane", [] { return teamTestSoup(200000, 1, true, 3u); }}),
    teamCaseName);

} // namespace
