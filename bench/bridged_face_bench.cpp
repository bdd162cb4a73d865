// Faces that walk an outline, along a bridge to a hole and round it:
// triangulated by the readers' bridged face step. A square round a circle
// of n corners, a square round a square hole of long collinear runs, a ring
// of two circles, a long outline round a row of many small holes (each
// bridged from the same corner), and an outline of n corners round one small
// hole. Reported in corners per second.

#include "exchange/common/QxBridgedFace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

struct BridgedFaceInput {
    std::vector<std::int32_t> vertices;
    std::vector<Qx3DPoint> positions;
};

// Triangulates the face once per iteration.
void runBridgedFace(benchmark::State& state, const BridgedFaceInput& in) {
    std::vector<std::array<std::int32_t, 3>> triangles;
    for (auto _ : state) {
        triangles.clear();
        if (!triangulateBridgedFace(in.vertices, in.positions, triangles))
            state.SkipWithError("the face gave no triangles");
        benchmark::DoNotOptimize(triangles.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in.vertices.size()));
}

// Square corners 0 … 3, hole corners 4 … n + 3 (clockwise), the bridge from
// corner 0 to the hole's first corner walked both ways.
BridgedFaceInput bridgedFaceInput(int holeCorners) {
    BridgedFaceInput in;
    const Qx3DPoint square[4] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
    const auto corner = [&](std::int32_t v, const Qx3DPoint& p) {
        in.vertices.push_back(v);
        in.positions.push_back(p);
    };
    for (int k = 0; k < 4; ++k)
        corner(k, square[k]);
    corner(0, square[0]);
    const auto hole = [&](int k) {
        const double a = 1.25 * std::numbers::pi - 2 * std::numbers::pi * k / holeCorners;
        return Qx3DPoint(std::cos(a), std::sin(a), 0);
    };
    for (int k = 0; k <= holeCorners; ++k)
        corner(4 + k % holeCorners, hole(k % holeCorners));
    return in;
}

void BM_BridgedFaceLargeHole(benchmark::State& state) {
    runBridgedFace(state, bridgedFaceInput(static_cast<int>(state.range(0))));
}
// The same with the square and a square hole each walked through n / 4
// corners a side (long runs of collinear corners).
BridgedFaceInput bridgedSquaresInput(int corners) {
    BridgedFaceInput in;
    const int perSide = corners / 4;
    const auto squarePoint = [&](int k, double half) {
        const int side = k / perSide;
        const double t = -half + 2 * half * (k % perSide) / perSide;
        switch (side) {
        case 0: return Qx3DPoint(t, -half, 0);
        case 1: return Qx3DPoint(half, t, 0);
        case 2: return Qx3DPoint(-t, half, 0);
        default: return Qx3DPoint(-half, -t, 0);
        }
    };
    const int n = 4 * perSide;
    for (int k = 0; k <= n; ++k) {
        in.vertices.push_back(k % n);
        in.positions.push_back(squarePoint(k % n, 2));
    }
    // The hole clockwise from (-1, -1).
    for (int k = 0; k <= n; ++k) {
        const int j = (n - k) % n;
        in.vertices.push_back(n + j);
        in.positions.push_back(squarePoint(j, 1));
    }
    return in;
}

void BM_BridgedFaceSquareHole(benchmark::State& state) {
    runBridgedFace(state, bridgedSquaresInput(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BridgedFaceSquareHole)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A ring: an outline of n / 2 corners on a circle round a hole of n / 2
// corners on a circle nearly as large.
BridgedFaceInput bridgedRingInput(int corners) {
    BridgedFaceInput in;
    const int half = corners / 2;
    const auto circle = [&](int k, double radius, double turn) {
        const double a = turn * 2 * std::numbers::pi * k / half;
        return Qx3DPoint(radius * std::cos(a), radius * std::sin(a), 0);
    };
    for (int k = 0; k <= half; ++k) {
        in.vertices.push_back(k % half);
        in.positions.push_back(circle(k % half, 1.0, 1.0));
    }
    for (int k = 0; k <= half; ++k) {
        in.vertices.push_back(half + k % half);
        in.positions.push_back(circle(k % half, 0.9, -1.0));
    }
    return in;
}

void BM_BridgedFaceRing(benchmark::State& state) {
    runBridgedFace(state, bridgedRingInput(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BridgedFaceRing)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)->UseRealTime();

// An outline round n / 100 holes of 100 corners in a row; corner 0 of the
// outline is bridged to each hole in turn.
BridgedFaceInput bridgedManyHolesInput(int corners) {
    BridgedFaceInput in;
    const int holes = std::max(1, corners / 100);
    const double width = 3.0 * holes;
    const Qx3DPoint outline[4] = {{0, -2, 0}, {width, -2, 0}, {width, 2, 0}, {0, 2, 0}};
    const auto corner = [&](std::int32_t v, const Qx3DPoint& p) {
        in.vertices.push_back(v);
        in.positions.push_back(p);
    };
    for (int k = 0; k < 4; ++k)
        corner(k, outline[k]);
    for (int h = 0; h < holes; ++h) {
        corner(0, outline[0]);
        const std::int32_t first = 4 + 100 * h;
        for (int k = 0; k <= 100; ++k) {
            const double a = 1.25 * std::numbers::pi - 2 * std::numbers::pi * (k % 100) / 100;
            corner(first + k % 100, Qx3DPoint(1.5 + 3.0 * h + std::cos(a), std::sin(a), 0));
        }
    }
    return in;
}

void BM_BridgedFaceManyHoles(benchmark::State& state) {
    runBridgedFace(state, bridgedManyHolesInput(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BridgedFaceManyHoles)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A circle of n corners round a small square hole.
BridgedFaceInput bridgedLargeOutlineInput(int corners) {
    BridgedFaceInput in;
    for (int k = 0; k <= corners; ++k) {
        const double a = 2 * std::numbers::pi * (k % corners) / corners;
        in.vertices.push_back(k % corners);
        in.positions.emplace_back(10 * std::cos(a), 10 * std::sin(a), 0);
    }
    const Qx3DPoint hole[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    for (int k = 0; k <= 4; ++k) {
        in.vertices.push_back(corners + k % 4);
        in.positions.push_back(hole[k % 4]);
    }
    return in;
}

void BM_BridgedFaceLargeOutline(benchmark::State& state) {
    runBridgedFace(state, bridgedLargeOutlineInput(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BridgedFaceLargeOutline)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK(BM_BridgedFaceLargeHole)->Arg(10000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
BENCHMARK_MAIN();
