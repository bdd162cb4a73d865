// Posing a skinned 50-bone chain, recomputing bone weights, and (when Eigen
// is present) a plain linear-blend skinning loop as a floor for the blend
// itself (not a like-for-like peer of posing).

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"

#include "bench_point_cloud_figure.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#ifdef KM_BENCH_WITH_EIGEN
#include <Eigen/Dense>
#endif

namespace {

constexpr int boneCount = 50;

// A chain of boneCount + 1 rotate bone joints along x, one unit apart (the
// children only linked downwards), and a skin of n points around its
// boneCount units bound to the chain's root.
struct SkinnedChain : BenchSkinnedChain {
    explicit SkinnedChain(int n) : BenchSkinnedChain(boneCount + 1, boneCount, n, false) {}
};

void BM_PoseJointSkinnedChain(benchmark::State& state) {
    SkinnedChain chain(static_cast<int>(state.range(0)));
    QxGroupNode& middle = *chain.joints[boneCount / 2];
    double angle = 0.0;
    for (auto _ : state) {
        angle = angle == 0.0 ? 0.3 : 0.0;
        QxCompoundUndoRecord record;
        middle.poseJoint(record, &angle, false, 0.0);
        benchmark::DoNotOptimize(record.getRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PoseJointSkinnedChain)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UpdateMemberEntry(benchmark::State& state) {
    SkinnedChain chain(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        chain.joints.front()->updateMemberEntry(chain.skin.get());
    }
    // Reported per control point.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateMemberEntry)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_EIGEN
// The same blend as the bone transform's two-joint case, written directly:
// every point is the weighted sum of two 3x4 matrices applied to its rest
// position. Not posing's work: no joint update, no undo record, no weights
// lookup. Serial.
void BM_EigenLinearBlendSkinning_NotPeer_BlendOnlySerial(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Eigen::Matrix<double, 3, 4>> matrices(boneCount + 1);
    for (int i = 0; i <= boneCount; ++i) {
        const double a = 0.01 * i;
        matrices[i] << std::cos(a), -std::sin(a), 0, 0.1 * i, std::sin(a), std::cos(a), 0, 0, 0, 0,
            1, 0;
    }
    std::vector<Eigen::Vector4d> rest(n);
    std::vector<int> first(n);
    std::vector<double> weight(n);
    for (int i = 0; i < n; ++i) {
        const double t = boneCount * (i + 0.5) / n;
        rest[i] = Eigen::Vector4d(t, 0.2 * std::cos(0.37 * i), 0.2 * std::sin(0.37 * i), 1.0);
        first[i] = std::min(boneCount - 1, int(t));
        weight[i] = t - int(t);
    }
    std::vector<Eigen::Vector3d> out(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const Eigen::Matrix<double, 3, 4> blend =
                (1.0 - weight[i]) * matrices[first[i]] + weight[i] * matrices[first[i] + 1];
            out[i] = blend * rest[i];
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_EigenLinearBlendSkinning_NotPeer_BlendOnlySerial)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

} // namespace
BENCHMARK_MAIN();
