// IGES export of a mesh of 10^5 triangles: every triangle is eleven entities
// (a bilinear patch, six lines, two composite curves, a boundary and the
// trimmed surface), so the writer emits 1.1 × 10^6 entities. Reported in
// bytes per second of the written file. Files go to a private temporary
// folder.

#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/iges/QxIgesWriter.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kIgesBenchTriangleRows = 250;
constexpr int kIgesBenchTriangleColumns = 200; // two triangles per cell: 10^5

std::filesystem::path igesBenchFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() / "km-bench-iges";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

QxTriangleMeshFigure* igesBenchMesh() {
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    for (int r = 0; r < kIgesBenchTriangleRows; ++r)
        for (int c = 0; c < kIgesBenchTriangleColumns / 2; ++c) {
            const Qx3DPoint a(c, r, 0.01 * ((r * 7 + c) % 13)), b(c + 1, r, 0.02 * (c % 5)),
                d(c, r + 1, 0.03 * (r % 3)), e(c + 1, r + 1, 0.0);
            mesh->addTriangle(Qx3DTriangle(a, b, d), 5e-05);
            mesh->addTriangle(Qx3DTriangle(b, e, d), 5e-05);
        }
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh.release());
    return figure;
}

void BM_IgesExportMesh(benchmark::State& state) {
    const std::filesystem::path folder = igesBenchFolder();
    CMy3DViewDoc document((folder / "autosave").string());
    document.getFigureList().push_back(igesBenchMesh());
    const std::string path = (folder / "mesh.igs").string();
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644));
        QxExportOutput out(fd.get());
        const bool written = writeIgesFile(document, document.exchangeOptions.iges, out, path, 0);
        if (!written || !out.flush())
            state.SkipWithError("the file could not be written");
        bytes += out.bytesWritten();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    std::filesystem::remove(path);
}
BENCHMARK(BM_IgesExportMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
