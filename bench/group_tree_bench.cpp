// Rebuilding the group/joint list's tree from a document of 10^4 nodes
// (every node with up to eight children), with the selected and expanded
// states of the earlier tree carried over.

#include "figures/groups/QxGroupNode.h"
#include "operations/QxGroupTreeModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void BM_GroupTreeRebuild(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<QxGroupNode>> owned;
    std::vector<QxGroupNode*> groups;
    for (int i = 0; i < count; ++i) {
        const std::string digits = std::to_string((i * 7919) % count);
        owned.push_back(std::make_unique<QxGroupNode>(
            u"node" + std::u16string(digits.begin(), digits.end()), i % 3 == 0 ? 0 : 2));
        groups.push_back(owned.back().get());
        if (i > 0) {
            QxGroupNode* parent = groups[static_cast<std::size_t>((i - 1) / 8)];
            parent->addChild(groups.back());
            groups.back()->setParent(parent);
        }
    }
    QxGroupTreeModel tree;
    tree.rebuild(groups, nullptr);
    for (QxGroupTreeItem* item : tree.visibleItems())
        item->expanded = true;
    tree.rebuild(groups, nullptr);
    for (auto _ : state) {
        tree.rebuild(groups, nullptr);
        benchmark::DoNotOptimize(tree.root().children.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_GroupTreeRebuild)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
