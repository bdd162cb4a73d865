#pragma once
// The scaffolding the exchange benchmarks share: a private temporary folder,
// the timed read through a loader row, the grid document the exports write
// and the timed export through the buffered output, and the star outline the
// polygon fills use.

#include "document/CMy3DViewDoc.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include "bench_temp_folder.h"

#include <any>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// This process's folder `name` for its input and output files (see
// bench_temp_folder.h).
inline std::filesystem::path benchExchangeFolder(const char* name) {
    return benchTempFolder(name);
}

// One read of `path` by `read` (a loader row's reader) per iteration, its
// batch dropped outside the timing; fails the run when the read fails.
template <class Read>
void benchExchangeImport(benchmark::State& state, const std::string& path,
                         const std::filesystem::path& folder, Read read, std::int64_t items) {
    QxMaterial material(u"m");
    const std::uint64_t bytes = std::filesystem::file_size(path);
    for (auto _ : state) {
        auto batch = std::make_unique<QxNativeReadBatch>();
        std::vector<QxLoaderMessage> messages;
        std::any data;
        std::atomic<bool> stop{false};
        QxFileReadContext context{*batch, path,     bytes,     folder.string() + "/",
                                  nullptr, &stop,   true,      messages,
                                  &material, QxExchangeOptions{}, data};
        if (!read(context)) {
            state.SkipWithError("the read failed");
            break;
        }
        state.PauseTiming();
        batch.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * items);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes));
}

// Adds one triangle-mesh figure to `document`: the grid of side × side
// cells with corners `at(x, y)`, two triangles a cell.
template <class At> void benchExchangeAddGrid(CMy3DViewDoc& document, int side, At at) {
    document.resetMaterials();
    auto shape = std::make_unique<QxTriangleMeshShape>();
    shape->reserve(2 * side * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            shape->addTriangle(Qx3DTriangle(at(x, y), at(x + 1, y), at(x + 1, y + 1)), 1e-08);
            shape->addTriangle(Qx3DTriangle(at(x, y), at(x + 1, y + 1), at(x, y + 1)), 1e-08);
        }
    shape->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setMaterial(document.getMaterialList().front());
    figure->setShape(shape.release());
    document.getFigureList().push_back(figure);
    document.updateFigureStatistics();
}

// One export into `path` by `write(out)` through the buffered output per
// iteration.
template <class Write>
void benchExchangeExport(benchmark::State& state, const std::string& path, Write write,
                         std::int64_t items) {
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
        if (fd < 0) {
            state.SkipWithError("cannot open the output");
            break;
        }
        {
            QxExportOutput out(fd);
            write(out);
            out.flush();
        }
        ::close(fd);
    }
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.SetItemsProcessed(state.iterations() * items);
}

// A star of `corners` corners, radii 1 and 0.8 in turn (concave at every
// other corner).
inline std::vector<std::array<double, 2>> benchExchangeStar(int corners) {
    std::vector<std::array<double, 2>> points;
    points.reserve(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) {
        const double a = 2 * M_PI * i / corners;
        const double r = i % 2 == 0 ? 1.0 : 0.8;
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}
