#include "document/QxFirstDrawData.h"

#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <system_error>
#include <utility>
#include <vector>

namespace {

struct Waiting {
    QxTriangleMeshFigure* mesh = nullptr;
    QxSDivSurfaceFigure* surface = nullptr;
    QxNurbsSurfaceFigure* nurbs = nullptr;
    // A NURBS surface's triangle arrays, vertices then normals, in the block
    // the surfaces share (none when there is no block).
    std::size_t arrays = 0;
};

// The faces of a figure's subdivided surface: its control faces, four times
// as many at every level.
long subdividedFaces(const QxSDivSurfaceFigure& figure) {
    const QxSDivSurfaceMesh* control = figure.controlMesh();
    if (control == nullptr)
        return 0;
    const int levels = std::clamp(figure.level, 0, 8);
    return static_cast<long>(control->faceCount) << (2 * levels);
}

void make(const Waiting& figure, std::vector<QxMeshArray>& shared,
          const std::vector<std::size_t>& values) {
    if (figure.nurbs != nullptr) {
        try {
            if (shared.empty())
                figure.nurbs->makeDrawDataIfLeft();
            else
                figure.nurbs->makeDrawDataIfLeft(std::move(shared[figure.arrays]),
                                                 std::move(shared[figure.arrays + 1]),
                                                 values[figure.arrays]);
        } catch (const std::bad_alloc&) {
            // Still waiting: the drawer asks again.
        }
        return;
    }
    if (figure.surface != nullptr) {
        // Catches its own refusal: the control polygon then draws alone,
        // as after a refused first draw.
        figure.surface->updateSubdivision();
        return;
    }
    try {
        static_cast<void>(figure.mesh->getNormals());
    } catch (const std::bad_alloc&) {
        // Still waiting: the drawer's frame asks again.
    }
}

} // namespace

void makeFirstDrawData(std::span<QxModelFigure* const> figures) {
    std::vector<Waiting> waiting;
    std::vector<std::size_t> values;
    long work = 0;
    try {
        for (QxModelFigure* figure : figures) {
            if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure);
                mesh != nullptr && mesh->areNormalsLeftToFirstUse()) {
                waiting.push_back({mesh, nullptr, nullptr, 0});
                work += mesh->getTriangleCount();
            } else if (auto* surface = dynamic_cast<QxSDivSurfaceFigure*>(figure);
                       surface != nullptr && surface->subdivisionCache == nullptr &&
                       surface->controlMesh() != nullptr) {
                waiting.push_back({nullptr, surface, nullptr, 0});
                work += subdividedFaces(*surface);
            } else if (auto* nurbs = dynamic_cast<QxNurbsSurfaceFigure*>(figure);
                       nurbs != nullptr && nurbs->isDrawDataLeftToFirstUse()) {
                waiting.push_back({nullptr, nullptr, nurbs, values.size()});
                values.push_back(nurbs->untrimmedMeshValues());
                values.push_back(values.back());
                work += nurbs->getTriangleCount();
            }
        }
    } catch (const std::bad_alloc&) {
        return; // the first readers make them
    }
    // The NURBS surfaces' new arrays from one block (none when they are too
    // small for one or it cannot be had: each then takes its own).
    std::vector<QxMeshArray> shared;
    try {
        shared = makeSharedMeshArrays(values);
    } catch (const std::bad_alloc&) {
        shared.clear();
    }
    const auto count = static_cast<long>(waiting.size());
    const int team = count > 1 && work >= QxParallelWork::kRecordItems
                         ? static_cast<int>(std::min<long>(QxParallelTeam::size(), count))
                         : 1;
    try {
        QxParallelFor::eachOnTeam(team, count,
                                  [&](long k) { make(waiting[static_cast<std::size_t>(k)], shared, values); });
    } catch (const std::system_error&) {
        // No thread could start: what is left waits for its first reader.
    } catch (const std::bad_alloc&) {
        // The team's own memory was refused: the same.
    }
}
