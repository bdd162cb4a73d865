// Replacing figures with one record: 10^4 of 10^5 point figures (a tenth of
// them members of 100 groups) leave the document and the record puts them
// back, as a command's removal and its undo do.
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the scene on which the benchmark runs. The groups are made first because the figure loop
// indexes them, up to i % 100 = 99.
void fillCommandFrameDocument(CMy3DViewDoc& document, int figureCount) {
    std::vector<QxGroupNode*>& groups = document.getGroupList();
    for (int g = 0; g < 100; ++g)
        groups.push_back(new QxGroupNode(u"g" + std::u16string(1, char16_t(u'0' + g % 10)), 0));
    for (int i = 0; i < figureCount; ++i) {
        auto* point = new QxPointFigure(Qx3DPoint(i, i % 7, 0));
        document.addFigure(point);
        if (i % 10 == 3)
            groups[static_cast<std::size_t>(i % 100)]->addMember(point, false);
    }
}

void BM_ReplaceFiguresWithUndo(benchmark::State& state) {
    const int figureCount = static_cast<int>(state.range(0));
    const int removed = static_cast<int>(state.range(1));
    const std::string folder =
        (std::filesystem::temp_directory_path() / "km_bench_command_frame").string();
    CMy3DViewDoc document(folder);
    fillCommandFrameDocument(document, figureCount);
    std::vector<int> indices;
    // With the arguments 100000 and 10000 the step is 10, so the indices are 5, 15, ... 99995:
    // ascending, distinct and in range. `removed` must lie between 1 and figureCount; a larger
    // value makes the step 0 and every index 0.
    const int step = figureCount / removed;
    for (int i = 0; i < removed; ++i)
        indices.push_back(i * step + step / 2);
    for (auto _ : state) {
        // Replace and undo form one iteration: the undo puts the figures back, so the same indices
        // fit the next pass. The record is destroyed inside the timed body too.
        std::unique_ptr<QxCompoundUndoRecord> record(document.replaceFiguresWithUndo(indices));
        record->undo();
        benchmark::DoNotOptimize(document.getFigureList().data());
    }
    state.SetItemsProcessed(state.iterations() * removed);
}
BENCHMARK(BM_ReplaceFiguresWithUndo)->Args({100000, 10000})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
