// One inverse-kinematics move: the solve from the press state and the
// re-skinning of a figure of 10^5 control points bound to chains of 10 and
// 50 rotate bone joints, the end marker dragged to a reachable target. With
// orocos KDL installed, the solve alone against its Levenberg-Marquardt
// position solver on the same chain and target.

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "operations/QxIkJointMarker.h"
#include "operations/QxInverseKinematics.h"

#include "bench_point_cloud_figure.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#if KM_BENCH_WITH_KDL
#include <kdl/chain.hpp>
#include <kdl/chainfksolverpos_recursive.hpp>
#include <kdl/chainiksolverpos_lma.hpp>
#include <kdl/frames.hpp>
#include <kdl/jntarray.hpp>
#endif

namespace {

// A chain of rotate bone joints along x, one unit apart, and a skin of n
// points around it bound to the chain's root.
struct IkChain : BenchSkinnedChain {
    IkChain(int jointCount, int n) : BenchSkinnedChain(jointCount, jointCount, n, true) {}
};

// Moves of the tip's end marker on a chain of state.range(0) joints with a
// skin of `skinPoints`, each from the press state; reports how far the end
// stopped from the target.
void runInverseKinematicsMoves(benchmark::State& state, int skinPoints) {
    const int jointCount = static_cast<int>(state.range(0));
    IkChain chain(jointCount, skinPoints);
    QxGroupNode& tip = *chain.joints.back();
    QxIkRecordedJoints recorded;
    recorded.record(ikRecordedSet(&tip, 1));
    // Bent up by a third of the chain's reach.
    const Qx3DPoint target(0.8 * jointCount, 0.3 * jointCount, 0.0);
    double reached = 0.0;
    for (auto _ : state) {
        std::unique_ptr<QxCompoundUndoRecord> record =
            solveInverseKinematics(tip, 1, target, recorded);
        benchmark::DoNotOptimize(record->getRecordCount());
        state.PauseTiming();
        reached = (ikMarkerPosition(tip, 1) - target).length();
        record->undo();
        recorded.restore();
        state.ResumeTiming();
    }
    state.counters["miss"] = reached;
}

void BM_InverseKinematicsMove(benchmark::State& state) {
    runInverseKinematicsMoves(state, 100000);
}
BENCHMARK(BM_InverseKinematicsMove)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

// The same chain and target without a skin: the solve alone (the descent
// and the re-skinning pass over no points).
void BM_InverseKinematicsSolveOnly(benchmark::State& state) {
    runInverseKinematicsMoves(state, 0);
}
BENCHMARK(BM_InverseKinematicsSolveOnly)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

#if KM_BENCH_WITH_KDL
// KDL's chain: joints about z one unit apart along x, the tip one unit past
// the last joint; the goal's position weighted, its orientation not.
void BM_KdlLmaSolve(benchmark::State& state) {
    const int jointCount = static_cast<int>(state.range(0));
    KDL::Chain chain;
    for (int i = 0; i < jointCount; ++i)
        chain.addSegment(
            KDL::Segment(KDL::Joint(KDL::Joint::RotZ), KDL::Frame(KDL::Vector(1.0, 0.0, 0.0))));
    Eigen::Matrix<double, 6, 1> weights;
    weights << 1.0, 1.0, 1.0, 0.0, 0.0, 0.0;
    KDL::ChainIkSolverPos_LMA solver(chain, weights);
    KDL::ChainFkSolverPos_recursive forward(chain);
    const KDL::Frame goal(KDL::Vector(0.8 * jointCount, 0.3 * jointCount, 0.0));
    KDL::JntArray start(chain.getNrOfJoints());
    KDL::JntArray result(chain.getNrOfJoints());
    int status = 0;
    for (auto _ : state) {
        status = solver.CartToJnt(start, goal, result);
        benchmark::DoNotOptimize(result.data.data());
    }
    KDL::Frame reached;
    forward.JntToCart(result, reached);
    state.counters["miss"] = (reached.p - goal.p).Norm();
    state.counters["status"] = status;
}
BENCHMARK(BM_KdlLmaSolve)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);
#endif

} // namespace

BENCHMARK_MAIN();
