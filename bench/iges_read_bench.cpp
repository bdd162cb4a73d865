// Import of IGES files of many trimmed B-spline faces: our reader (surfaces
// shaped and tessellated on its worker pool) against OpenCASCADE's
// IGESControl_Reader with TransferRoots and BRepMesh_IncrementalMesh at a
// comparable density. Our pool runs with 1, 2, 4 and all workers (the second
// argument, 0 for all: as many as the machine has processors); the
// OpenCASCADE mesher runs in parallel.

#include "bench/bench_temp_folder.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "exchange/iges/QxIgesFileReader.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"

#include <benchmark/benchmark.h>

#include <any>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#ifdef KM_BENCH_WITH_OCCT
#include "bench_occt_bump_face.h"

#include <BRep_Tool.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shape.hxx>
#endif

namespace {

// Falls back to the shared temporary folder when no private one could be made; files written there
// are not removed by the folder object.
std::string igesBenchFolder() {
    // A private temporary folder for the written files, removed with
    // everything in it when the program ends.
    static const BenchScratchFolder folder{"/tmp/km_iges_benchXXXXXX"};
    return folder.path.empty() ? std::string("/tmp") : folder.path;
}

// The file of `faces` faces (written once per count).
const std::string& igesBenchFile(int faces) {
    // Keeps the path of each file already written, so runs with the same number of faces but
    // different workers read the same file. References into a std::map stay valid when more
    // entries are added, so the returned one can be held.
    static std::map<int, std::string> files;
    auto found = files.find(faces);
    if (found != files.end())
        return found->second;
    const std::string path = igesBenchFolder() + "/faces" + std::to_string(faces) + ".igs";
    // The side of the smallest square layout that holds all faces: 1000 faces give 32, with face
    // 999 at column 7 of row 31.
    const int side = static_cast<int>(std::ceil(std::sqrt(faces)));
#ifdef KM_BENCH_WITH_OCCT
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", 0);
    for (int k = 0; k < faces; ++k)
        writer.AddShape(benchOcctBumpFace(k % side, k / side));
    writer.ComputeModel();
    writer.Write(path.c_str());
#else
    // Untrimmed bicubic patches, written record by record.
    std::string d, p;
    // Line counters of the directory and parameter sections, each numbered from 1. The two
    // sections grow side by side in separate strings, because a directory entry needs the extent
    // of its parameter lines.
    int dn = 0, pn = 0;
    // Makes one 80-column line: the data padded or cut to 72 columns, the section letter and a
    // number right-aligned in seven. "bench" with S and 1 becomes the word, 67 blanks, "S" and "
    // 1".
    const auto record = [](std::string data, char letter, int n) {
        data.resize(72, ' ');
        char tail[16];
        std::snprintf(tail, sizeof tail, "%c%7d\n", letter, n);
        return data + tail;
    };
    for (int k = 0; k < faces; ++k) {
        // One span of degree 3 in both directions, so four control points each way, with the knots
        // 0 and 1 repeated four times.
        std::string text = "128,3,3,3,3,0,0,1,0,0,0.,0.,0.,0.,1.,1.,1.,1.,0.,0.,0.,0.,1.,1.,1.,1.";
        for (int w = 0; w < 16; ++w)
            text += ",1.";
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a) {
                // The patch covers the unit cell at its column and row. Only the four inner
                // control points are raised to 0.5, so the borders stay flat and neighbouring
                // patches meet along them.
                char v[96];
                std::snprintf(v, sizeof v, ",%g,%g,%g", k % side + a / 3.0, k / side + b / 3.0,
                              (a == 1 || a == 2) && (b == 1 || b == 2) ? 0.5 : 0.0);
                text += v;
            }
        text += ",0.,1.,0.,1.;";
        const int first = pn + 1;
        for (std::size_t at = 0; at < text.size(); at += 64) {
            char pointer[16];
            std::snprintf(pointer, sizeof pointer, " %7d", 2 * k + 1);
            std::string line = text.substr(at, 64);
            line.resize(64, ' ');
            p += record(line + pointer, 'P', ++pn);
        }
        char one[80], two[80];
        std::snprintf(one, sizeof one, "%8d%8d%8d%8d%8d%8d%8d%8d%s", 128, first, 0, 0, 0, 0, 0, 0,
                      "00000000");
        // The fourth field is the number of parameter lines just written, so both directory lines
        // can be made only after the loop above.
        std::snprintf(two, sizeof two, "%8d%8d%8d%8d%8d", 128, 0, 0, pn - first + 1, 0);
        d += record(one, 'D', ++dn);
        d += record(two, 'D', ++dn);
    }
    char t[80];
    // The closing line repeats the line counts of the sections; 100 faces, for example, have 200
    // directory lines.
    std::snprintf(t, sizeof t, "S%7dG%7dD%7dP%7d", 1, 1, dn, pn);
    std::ofstream out(path, std::ios::binary);
    // The sections have to follow in this order. The stream is closed when the function returns,
    // before a benchmark opens the file.
    out << record("bench", 'S', 1) << record("1H,,1H;;", 'G', 1) << d << p << record(t, 'T', 1);
#endif
    return files.emplace(faces, path).first->second;
}

void BM_IgesReadOurs(benchmark::State& state) {
    // Fetched before the loop, so writing the file is not timed.
    const std::string& path = igesBenchFile(static_cast<int>(state.range(0)));
    // The limit outlives this function, so it is set back to 0 after the loop and later benchmarks
    // do not inherit it.
    setIgesReadWorkerLimit(static_cast<unsigned>(state.range(1)));
    QxMaterial material{u"default"};
    double triangles = 0;
    for (auto _ : state) {
        // A new batch for each iteration, so figures do not pile up and each pass reads into an
        // empty one.
        QxNativeReadBatch batch;
        batch.defaultMaterial = &material;
        std::vector<QxLoaderMessage> messages;
        std::any data;
        std::atomic<bool> stop{false};
        QxFileReadContext context{batch,   path,     std::filesystem::file_size(path),
                                  "/tmp/", nullptr,  &stop,
                                  false,   messages, &material,
                                  {},      data};
        benchmark::DoNotOptimize(readIgesFile(context));
        benchmark::DoNotOptimize(batch.figures.size());
        // Starts again in every iteration, so the counter shows the triangles of one import and
        // not their sum. Figures of other kinds add nothing.
        triangles = 0;
        for (const auto& figure : batch.figures)
            if (const auto* surface = dynamic_cast<const QxNurbsSurfaceFigure*>(figure.get()))
                triangles += surface->meshValueCount / 3;
    }
    // Tessellation density, to compare with OpenCASCADE's mesher.
    state.counters["triangles"] = triangles;
    setIgesReadWorkerLimit(0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IgesReadOurs)
    ->ArgNames({"faces", "workers"})
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({10000, 4})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

#ifdef KM_BENCH_WITH_OCCT
void BM_IgesReadOcct(benchmark::State& state) {
    const std::string& path = igesBenchFile(static_cast<int>(state.range(0)));
    double triangles = 0;
    for (auto _ : state) {
        // Parsing, transfer and meshing all start afresh in each iteration, to match our reader,
        // which tessellates during the import.
        IGESControl_Reader reader;
        reader.ReadFile(path.c_str());
        reader.TransferRoots();
        // Joins all transferred roots into one shape, so a single mesher call covers every face.
        const TopoDS_Shape shape = reader.OneShape();
        // Chosen so that both sides make about as many triangles (the
        // "triangles" counters: some 465 a face).
        BRepMesh_IncrementalMesh mesh(shape, 0.0025, false, 0.5, true);
        benchmark::DoNotOptimize(mesh.IsDone());
        triangles = 0;
        for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
            // The call requires a location, but the placement does not affect the number of
            // triangles.
            TopLoc_Location location;
            const Handle(Poly_Triangulation) faceMesh =
                BRep_Tool::Triangulation(TopoDS::Face(faces.Current()), location);
            // A face that got no mesh has a null handle and is left out of the count.
            if (!faceMesh.IsNull())
                triangles += faceMesh->NbTriangles();
        }
    }
    state.counters["triangles"] = triangles;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IgesReadOcct)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

} // namespace

BENCHMARK_MAIN();
