// The move commands' skeleton rule: a selection of 10^5 figures bound to
// 10^3 bones (ten skeletons of a hundred bones, each bone with its joint
// figure) together with every joint figure; the rule drops the bound figures
// and hands over each skeleton's joint figures once.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxJointFigure.h"
#include "operations/QxOperationFigureRules.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace {

void BM_BoneSkeletonRule(benchmark::State& state) {
    const int bones = static_cast<int>(state.range(0));
    const int boundFigures = static_cast<int>(state.range(1));
    constexpr int skeletonLength = 100;
    CMy3DViewDoc document(
        (std::filesystem::temp_directory_path() / "km-skeleton-bench").string());
    std::vector<QxGroupNode*> nodes;
    std::vector<int> selection;
    for (int b = 0; b < bones; ++b) {
        auto* node = new QxGroupNode(u"bone", 2);
        node->isBone = true;
        document.getGroupList().push_back(node);
        if (b % skeletonLength != 0)
            nodes.back()->addChild(node);
        auto* joint = new QxJointFigure(*node);
        node->jointFigure = joint;
        document.addFigure(joint);
        selection.push_back(static_cast<int>(document.getFigureList().size()) - 1);
        nodes.push_back(node);
    }
    for (int f = 0; f < boundFigures; ++f) {
        auto* point = new QxPointFigure(Qx3DPoint(f, 0, 0));
        document.addFigure(point);
        nodes[static_cast<std::size_t>(f % bones)]->addMember(point, false);
        selection.push_back(static_cast<int>(document.getFigureList().size()) - 1);
    }
    for (auto _ : state) {
        std::vector<int> list = withBoneSkeletons(document, selection);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(selection.size()));
}
BENCHMARK(BM_BoneSkeletonRule)->Args({1000, 100000})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
