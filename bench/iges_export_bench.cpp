// IGES export of a mesh of 10^5 triangles: every triangle is eleven entities
// (a bilinear patch, six lines, two composite curves, a boundary and the
// trimmed surface), so the writer emits 1.1 × 10^6 entities. Reported in
// bytes per second of the written file. Then 10^3 trimmed B-spline faces
// written by OpenCASCADE's IGESControl_Writer, read back by our reader and
// written again by our writer, against IGESControl_Writer writing the same
// shapes (when OpenCASCADE is found). Files go to a private temporary
// folder.

#include "bench_temp_folder.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/iges/QxIgesWriter.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#ifdef KM_BENCH_WITH_OCCT
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/iges/QxIgesFileReader.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"

#include "bench_occt_bump_face.h"

#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>

#include <any>
#include <atomic>
#include <vector>
#endif

#include <benchmark/benchmark.h>

#include <fcntl.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kIgesBenchTriangleRows = 250;
// Counts triangles along a row and not cells, which is why the mesh loop halves it: 200 triangles
// are 100 cells.
constexpr int kIgesBenchTriangleColumns = 200; // two triangles per cell: 10^5

// The folder is made on the first call, and every benchmark here then gets the same one. Their
// file names differ so that none overwrites another's file.
std::filesystem::path igesBenchFolder() {
    static const std::filesystem::path folder = benchTempFolder("km-bench-iges");
    return folder;
}

QxTriangleMeshFigure* igesBenchMesh() {
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    for (int r = 0; r < kIgesBenchTriangleRows; ++r)
        for (int c = 0; c < kIgesBenchTriangleColumns / 2; ++c) {
            // The corners of one unit cell. The remainders vary the heights from cell to cell, so
            // the triangles do not all lie in one plane.
            const Qx3DPoint a(c, r, 0.01 * ((r * 7 + c) % 13)), b(c + 1, r, 0.02 * (c % 5)),
                d(c, r + 1, 0.03 * (r % 3)), e(c + 1, r + 1, 0.0);
            // Both triangles run counter-clockwise seen from above and share the diagonal from b
            // to d, so their normals point to the same side.
            mesh->addTriangle(Qx3DTriangle(a, b, d), 5e-05);
            mesh->addTriangle(Qx3DTriangle(b, e, d), 5e-05);
        }
    // Called once, after the last triangle has been added, and before the shape goes to the
    // figure.
    mesh->buildTopology();
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(mesh.release());
    return figure;
}

// One IGES write of `document` into `path` an iteration, through the
// buffered output; the bytes of all of them are the run's.
void igesBenchWrite(benchmark::State& state, CMy3DViewDoc& document, const std::string& path) {
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        // Truncating makes each iteration write the whole file again from the start. The
        // descriptor is declared before the output that uses it and therefore outlives it, as
        // locals are destroyed in reverse order.
        QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644));
        QxExportOutput out(fd.get());
        const bool written = writeIgesFile(document, document.exchangeOptions.iges, out, path, 0);
        // The output is buffered, so a failed write may show only when the rest is flushed. The
        // flush also has to come before the byte count is taken, and it keeps the final write
        // inside the timed iteration.
        if (!written || !out.flush())
            state.SkipWithError("the file could not be written");
        bytes += out.bytesWritten();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

// Building the mesh and the document happens before igesBenchWrite starts its loop, so only the
// export is timed.
void BM_IgesExportMesh(benchmark::State& state) {
    const std::filesystem::path folder = igesBenchFolder();
    CMy3DViewDoc document((folder / "autosave").string());
    document.getFigureList().push_back(igesBenchMesh());
    const std::string path = (folder / "mesh.igs").string();
    igesBenchWrite(state, document, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_IgesExportMesh)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef KM_BENCH_WITH_OCCT
constexpr int kIgesBenchTrimmedFaces = 1000;

std::vector<TopoDS_Shape> igesBenchTrimmedShapes() {
    std::vector<TopoDS_Shape> shapes;
    // Lays the faces out 32 to a row: face 999 goes to column 7 of row 31.
    for (int k = 0; k < kIgesBenchTrimmedFaces; ++k)
        shapes.push_back(benchOcctBumpFace(k % 32, k / 32));
    return shapes;
}

// Writes all shapes into one file and returns its size in bytes, with 0 standing for a failed
// write. The model is computed after the last shape was added and before it is written. All of
// this runs anew on each call, so the comparison benchmark times the conversion of the shapes as
// well as the output.
std::uint64_t igesBenchOcctWrite(const std::vector<TopoDS_Shape>& shapes, const std::string& path) {
    IGESControl_Writer writer("MM", 0);
    for (const TopoDS_Shape& shape : shapes)
        writer.AddShape(shape);
    writer.ComputeModel();
    if (!writer.Write(path.c_str()))
        return 0;
    return std::filesystem::file_size(path);
}

// Prepares the document by a round trip: OpenCASCADE writes the faces, our reader loads them, and
// the figures move into the document. Only the writing that follows is timed.
void BM_IgesExportTrimmedSurfaces(benchmark::State& state) {
    IGESControl_Controller::Init();
    const std::filesystem::path folder = igesBenchFolder();
    const std::string source = (folder / "occt-faces.igs").string();
    if (igesBenchOcctWrite(igesBenchTrimmedShapes(), source) == 0) {
        state.SkipWithError("OpenCASCADE could not write the faces");
        return;
    }
    CMy3DViewDoc document((folder / "autosave").string());
    // The front of the material list is used twice below as the default material, so this has to
    // run before the batch is set up.
    document.resetMaterials();
    {
        // The inner block ends before the measurement, so the batch and the reader's messages and
        // data are gone by then. The context refers to these locals, which is why they are
        // declared ahead of it.
        QxNativeReadBatch batch;
        batch.defaultMaterial = document.getMaterialList().front();
        std::vector<QxLoaderMessage> messages;
        std::any data;
        std::atomic<bool> stop{false};
        QxFileReadContext context{batch, source, std::filesystem::file_size(source), folder.string() + "/",
                                  nullptr, &stop, false, messages, document.getMaterialList().front(),
                                  {}, data};
        // More figures than faces are accepted, fewer are not, since the rate below assumes all
        // 1000 faces.
        if (!readIgesFile(context) || batch.figures.size() < kIgesBenchTrimmedFaces) {
            state.SkipWithError("our reader did not read the faces");
            return;
        }
        // release() ends the batch's ownership; otherwise the end of the block would destroy what
        // the document's lists now point to.
        for (auto& material : batch.materials)
            document.getMaterialList().push_back(material.release());
        for (auto& figure : batch.figures)
            document.getFigureList().push_back(figure.release());
    }
    const std::string path = (folder / "faces.igs").string();
    igesBenchWrite(state, document, path);
    // Shows how many figures were really written, while the item rate counts the faces of the
    // source.
    state.counters["figures"] = static_cast<double>(document.getFigureList().size());
    state.SetItemsProcessed(state.iterations() * kIgesBenchTrimmedFaces);
    std::filesystem::remove(path);
    std::filesystem::remove(source);
}
BENCHMARK(BM_IgesExportTrimmedSurfaces)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IgesExportTrimmedSurfacesOcct(benchmark::State& state) {
    IGESControl_Controller::Init();
    // The shapes are made once, outside the loop; their construction is not part of the
    // comparison.
    const std::vector<TopoDS_Shape> shapes = igesBenchTrimmedShapes();
    const std::string path = (igesBenchFolder() / "occt-write.igs").string();
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        const std::uint64_t written = igesBenchOcctWrite(shapes, path);
        if (written == 0)
            state.SkipWithError("OpenCASCADE could not write the faces");
        bytes += written;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.SetItemsProcessed(state.iterations() * kIgesBenchTrimmedFaces);
    std::filesystem::remove(path);
}
BENCHMARK(BM_IgesExportTrimmedSurfacesOcct)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
