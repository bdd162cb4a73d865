// CSV exchange of 10^6 lines: readCsvFile into a read batch (lines per
// second) and the export's record formatting and buffered output. Files go
// to a private temporary folder.

#include "bench_temp_folder.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/csv/QxCsvExport.h"
#include "exchange/csv/QxCsvReader.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "geometry/Qx3DPoint.h"

#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sizes the point list, the figure budget of the read and the reported item count, so the three
// stay in step.
constexpr int kCsvBenchLines = 1000000;

std::filesystem::path csvBenchFolder() {
    // The static local asks for the folder once, on the first call; both benchmarks then work in
    // the same folder under different file names.
    static const std::filesystem::path folder = benchTempFolder("km-bench-csv");
    return folder;
}

std::vector<Qx3DPoint> csvBenchPoints() {
    std::vector<Qx3DPoint> points;
    points.reserve(kCsvBenchLines);
    // For example, i = 1 gives (0.001, 0.5, -3.25), which mixes short and long decimals and signs.
    // The divisor i + 1 is never zero.
    for (int i = 0; i < kCsvBenchLines; ++i)
        points.emplace_back(i * 0.001, 1.0 / (i + 1), -i * 3.25);
    return points;
}

// Writes the points as the export does into `path`.
void writeCsvBenchFile(const std::string& path, const std::vector<Qx3DPoint>& points) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return;
    {
        // The output writes to the descriptor that `file` owns, so the inner block ends its life
        // before fclose closes that descriptor.
        QxExportOutput out(fileno(file));
        std::string record;
        for (const Qx3DPoint& p : points) {
            // Clearing instead of making a new string lets the buffer be reused, so a million
            // lines do not each pay for an allocation.
            record.clear();
            appendCsvRecord(record, &p, 1);
            out.write(record);
        }
        // Pushes out what is still buffered while the descriptor is open.
        out.flush();
    }
    std::fclose(file);
}

void BM_CsvWritePoints(benchmark::State& state) {
    const std::vector<Qx3DPoint> points = csvBenchPoints();
    const std::string path = (csvBenchFolder() / "write.csv").string();
    // Each pass opens with "wb", which truncates the file of the pass before. Opening, flushing
    // and closing all count in the time; making the points does not.
    for (auto _ : state)
        writeCsvBenchFile(path, points);
    state.SetItemsProcessed(state.iterations() * kCsvBenchLines);
}
BENCHMARK(BM_CsvWritePoints)->Unit(benchmark::kMillisecond);

void BM_CsvReadPoints(benchmark::State& state) {
    const std::string path = (csvBenchFolder() / "read.csv").string();
    // The input is written once, before timing starts.
    writeCsvBenchFile(path, csvBenchPoints());
    QxMaterial material(u"m");
    for (auto _ : state) {
        // A new batch for each pass, so figures do not pile up and the budget starts afresh.
        QxNativeReadBatch batch;
        // A million points: more figures than a read may make in the program.
        batch.budget = QxReadBudget(maxReadTriangles, kCsvBenchLines);
        std::vector<QxLoaderMessage> messages;
        std::any data;
        std::atomic<bool> stop{false};
        QxFileReadContext context{batch,    path,      std::filesystem::file_size(path),
                                  "",       nullptr,   &stop,
                                  true,     messages,  &material,
                                  {},       data};
        benchmark::DoNotOptimize(readCsvFile(context));
        // Emptying the list of a million figures is kept out of the measured time. It happens here
        // because the batch itself goes out of scope only after the timer resumes.
        state.PauseTiming();
        batch.figures.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCsvBenchLines);
}
BENCHMARK(BM_CsvReadPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
