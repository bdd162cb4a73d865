// The add dialogs' two roads on large generated solids.
// Subdivision road: the corner merge (mergePlacedFaces, corners within 5e-05
// become one vertex) of a box of 100 x 100 x 100 divisions, a torus of
// 360 x 360 and a rounded box of 100 divisions with nr 8, in corners merged
// per second; against VTK's vtkCleanPolyData at the same absolute tolerance
// and meshoptimizer's exact (bitwise) vertex remap. The box is the hard case
// for the merge: all the points of a flat side share one coordinate, so that
// side's whole grid falls in one key window of the builder.
// Triangle-mesh road: add, topology and normals (makeTriangleMeshFigure) of a
// torus and a sphere of 360 x 360; against vtkSphereSource + vtkPolyDataNormals.

#include "commands/QxAddBoxForm.h"
#include "commands/QxAddFigureRoads.h"
#include "commands/solids/QxRoundedBoxGeometry.h"
#include "commands/solids/QxSphereGeometry.h"
#include "commands/solids/QxTorusGeometry.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#ifdef KM_BENCH_WITH_VTK
#include <vtkCellArray.h>
#include <vtkCleanPolyData.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#endif

#ifdef KM_BENCH_WITH_MESHOPTIMIZER
#include <meshoptimizer.h>
#endif

namespace {

// Measures merging and mesh building on solids of fixed size. Merge rows pass a MergeCase number
// through mergeCaseFaces, so the rows of one case, whether this code, VTK or meshoptimizer, start
// from the same corners, and setMergeCounters reports them alike. Mesh rows do the same with
// MeshCase, meshCaseTriangles and setMeshCounters, except the VTK sphere, which generates its own
// input inside the timed loop. Elsewhere input is built before the loop and stays out of the time.
// The enum values are also the DenseRange bounds, so they must stay consecutive.
enum MergeCase : int { mergeBox = 0, mergeTorus = 1, mergeRoundedBox = 2 };

// The sizes in these labels are written by hand and must follow the counts set in mergeCaseFaces.
// Both switches send unknown numbers to the rounded box, so label and geometry still agree there.
const char* mergeCaseName(int c)
{
    switch (c) {
    case mergeBox:
        return "box 100x100x100";
    case mergeTorus:
        return "torus 360x360";
    default:
        return "rounded box 100 nr 8";
    }
}

QxPlacedFaces mergeCaseFaces(int c)
{
    // A translation by zero: the solids stay where their generators place them.
    const Qx3DTMatrix m = translationMatrix({0, 0, 0});
    switch (c) {
    case mergeBox: {
        const double size[3] = {20, 20, 20};
        const int divisions[3] = {100, 100, 100};
        QxPlacedFaces faces;
        // generateBoxFaces needs this second output list; nothing here reads it.
        std::vector<Qx3DPoint> unused;
        generateBoxFaces(size, divisions, m, true, faces, unused);
        return faces;
    }
    case mergeTorus: {
        QxTorusValues values;
        values.ringCount = 360;
        values.tubeCount = 360;
        return makeTorusFaces(values, m);
    }
    default: {
        QxRoundedBoxValues values;
        // Only the counts are set; the other dimensions are the defaults of QxRoundedBoxValues, so
        // changing those defaults changes what this row measures.
        values.countX = values.countY = values.countZ = 100;
        values.roundingCount = 8;
        return makeRoundedBoxFaces(values, m);
    }
    }
}

void setMergeCounters(benchmark::State& state, std::size_t corners, std::size_t vertices, std::size_t faces)
{
    state.SetLabel(mergeCaseName(static_cast<int>(state.range(0))));
    // The product is the total work of the run, which kIsRate divides by the elapsed time: 1000
    // corners over 50 iterations in 0.1 s show as 500,000 corners/s. Without the iteration factor
    // the rate would shrink as the library chose longer runs.
    state.counters["corners/s"] = benchmark::Counter(static_cast<double>(corners) * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
    // A plain count from the last iteration. Comparing it between the rows of one case shows
    // whether the merges joined the same corners.
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["faces"] = static_cast<double>(faces);
}

void BM_SubdivisionMerge(benchmark::State& state)
{
    const QxPlacedFaces faces = mergeCaseFaces(static_cast<int>(state.range(0)));
    std::size_t vertices = 0;
    for (auto _ : state) {
        // The result lives for one iteration, so freeing it is part of the measured time.
        const QxIndexedFaces merged = mergePlacedFaces(faces);
        vertices = merged.vertices.size();
        benchmark::DoNotOptimize(merged.indices.data());
    }
    setMergeCounters(state, faces.corners.size(), vertices, faces.faceCount());
}
// DenseRange includes both ends and steps by one: cases 0, 1 and 2.
BENCHMARK(BM_SubdivisionMerge)->DenseRange(mergeBox, mergeRoundedBox)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_VTK
// The faces as VTK polygons over unshared points, one point per corner.
vtkSmartPointer<vtkPolyData> unmergedPolyData(const QxPlacedFaces& faces)
{
    vtkNew<vtkPoints> points;
    // vtkPoints holds floats by default, which would round the corners before the tolerance is
    // applied to them.
    points->SetDataTypeToDouble();
    // SetPoint neither allocates nor checks its index, so the size must be set first.
    points->SetNumberOfPoints(static_cast<vtkIdType>(faces.corners.size()));
    for (std::size_t i = 0; i < faces.corners.size(); ++i) {
        const Qx3DPoint& p = faces.corners[i];
        points->SetPoint(static_cast<vtkIdType>(i), p.x, p.y, p.z);
    }
    vtkNew<vtkCellArray> polys;
    vtkIdType next = 0;
    // Room for one face; this relies on no face having more than four corners.
    vtkIdType ids[4];
    // Corners lie face after face, so a running index is enough: counts 4 and 3 give ids 0 to 3,
    // then 4 to 6.
    for (const int count : faces.counts) {
        for (int k = 0; k < count; ++k)
            ids[k] = next++;
        polys->InsertNextCell(count, ids);
    }
    auto data = vtkSmartPointer<vtkPolyData>::New();
    data->SetPoints(points);
    data->SetPolys(polys);
    return data;
}

void BM_VtkCleanPolyData(benchmark::State& state)
{
    const QxPlacedFaces faces = mergeCaseFaces(static_cast<int>(state.range(0)));
    const vtkSmartPointer<vtkPolyData> input = unmergedPolyData(faces);
    std::size_t vertices = 0;
    for (auto _ : state) {
        // A new filter each time: one that has already run on unchanged input would do nothing on
        // Update.
        vtkNew<vtkCleanPolyData> clean;
        clean->SetInputData(input);
        // Without this the filter uses its relative tolerance, a fraction of the bounding box, and
        // ignores the absolute value set next.
        clean->ToleranceIsAbsoluteOn();
        clean->SetAbsoluteTolerance(subdivisionMergeTolerance);
        clean->PointMergingOn();
        clean->Update();
        vertices = static_cast<std::size_t>(clean->GetOutput()->GetNumberOfPoints());
    }
    setMergeCounters(state, faces.corners.size(), vertices, faces.faceCount());
}
BENCHMARK(BM_VtkCleanPolyData)->DenseRange(mergeBox, mergeRoundedBox)->Unit(benchmark::kMillisecond);
#endif

#ifdef KM_BENCH_WITH_MESHOPTIMIZER
// Exact remap: only bitwise equal corners become one vertex.
void BM_MeshoptVertexRemap(benchmark::State& state)
{
    const QxPlacedFaces faces = mergeCaseFaces(static_cast<int>(state.range(0)));
    // Plain x, y, z triples: the point class carries a virtual table.
    std::vector<double> xyz;
    xyz.reserve(3 * faces.corners.size());
    for (const Qx3DPoint& p : faces.corners)
        xyz.insert(xyz.end(), {p.x, p.y, p.z});
    // Allocated once and overwritten by each iteration, so its allocation is not timed.
    std::vector<unsigned int> remap(faces.corners.size());
    std::size_t vertices = 0;
    for (auto _ : state) {
        // A null index list means unindexed input, for which the index count must equal the vertex
        // count. The stride of three doubles makes 24 bytes per corner. Only the mapping is
        // produced, no merged vertex array.
        vertices = meshopt_generateVertexRemap(remap.data(), nullptr, faces.corners.size(), xyz.data(),
                                               faces.corners.size(), 3 * sizeof(double));
        benchmark::DoNotOptimize(remap.data());
    }
    setMergeCounters(state, faces.corners.size(), vertices, faces.faceCount());
}
BENCHMARK(BM_MeshoptVertexRemap)->DenseRange(mergeBox, mergeRoundedBox)->Unit(benchmark::kMillisecond);
#endif

enum MeshCase : int { meshTorus = 0, meshSphere = 1 };

// Any number other than meshTorus gives the sphere, the same choice as the label in
// BM_TriangleMeshRoad.
QxTriangleCorners meshCaseTriangles(int c)
{
    const Qx3DTMatrix m = translationMatrix({0, 0, 0});
    if (c == meshTorus) {
        QxTorusValues values;
        values.ringCount = 360;
        values.tubeCount = 360;
        return makeTorusTriangles(values, m);
    }
    QxSphereValues values;
    values.verticalCount = 360;
    values.horizontalCount = 360;
    return makeSphereTriangles(values, m);
}

// Takes the counts as doubles because the counters are doubles; faces/s is scaled by the
// iterations as in setMergeCounters.
void setMeshCounters(benchmark::State& state, const char* label, double vertices, double faces)
{
    state.SetLabel(label);
    state.counters["vertices"] = vertices;
    state.counters["faces"] = faces;
    state.counters["faces/s"] =
        benchmark::Counter(faces * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TriangleMeshRoad(benchmark::State& state)
{
    const int c = static_cast<int>(state.range(0));
    // Generated outside the loop, so the rows cover only the work of makeTriangleMeshFigure and
    // the release of its figure.
    const QxTriangleCorners corners = meshCaseTriangles(c);
    double vertices = 0;
    double faces = 0;
    for (auto _ : state) {
        auto figure = makeTriangleMeshFigure(corners, nullptr);
        // The cast is unchecked and relies on makeTriangleMeshFigure returning a
        // QxTriangleMeshFigure. The mesh is read while the figure is still alive in this
        // iteration.
        const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure*>(figure.get())->getMesh();
        vertices = mesh->getVertexCount();
        faces = mesh->getFaceCount();
    }
    setMeshCounters(state, c == meshTorus ? "torus 360x360" : "sphere 360x360", vertices, faces);
}
BENCHMARK(BM_TriangleMeshRoad)->DenseRange(meshTorus, meshSphere)->Unit(benchmark::kMillisecond);

#ifdef KM_BENCH_WITH_VTK
void BM_VtkSphereWithNormals(benchmark::State& state)
{
    double vertices = 0;
    double faces = 0;
    for (auto _ : state) {
        // Source and filter are made anew so that the pipeline cannot reuse an earlier output.
        // Generating the sphere is therefore timed here, unlike in BM_TriangleMeshRoad.
        vtkNew<vtkSphereSource> sphere;
        sphere->SetRadius(10.0);
        sphere->SetThetaResolution(360);
        sphere->SetPhiResolution(360);
        vtkNew<vtkPolyDataNormals> normals;
        normals->SetInputConnection(sphere->GetOutputPort());
        // Updating the last filter pulls the sphere source through the connection, so both run
        // here.
        normals->Update();
        vertices = static_cast<double>(normals->GetOutput()->GetNumberOfPoints());
        // VTK counts the two poles within the phi resolution, leaving 358 rings: 2 x 360 x 358 =
        // 257,760 triangles. Compare faces/s rather than bare times if the other row's count
        // differs.
        faces = static_cast<double>(normals->GetOutput()->GetNumberOfCells());
    }
    setMeshCounters(state, "sphere 360x360", vertices, faces);
}
BENCHMARK(BM_VtkSphereWithNormals)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
