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
#include <new>
#include <system_error>
#include <vector>

namespace {

struct Waiting {
    QxTriangleMeshFigure* mesh = nullptr;
    QxSDivSurfaceFigure* surface = nullptr;
    QxNurbsSurfaceFigure* nurbs = nullptr;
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

void make(const Waiting& figure) {
    try {
        if (figure.nurbs != nullptr) {
            figure.nurbs->makeDrawDataIfLeft();
            return;
        }
    } catch (const std::bad_alloc&) {
        // Still waiting: the drawer asks again.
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
    long work = 0;
    try {
        for (QxModelFigure* figure : figures) {
            if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(figure);
                mesh != nullptr && mesh->areNormalsLeftToFirstUse()) {
                waiting.push_back({mesh, nullptr, nullptr});
                work += mesh->getTriangleCount();
            } else if (auto* surface = dynamic_cast<QxSDivSurfaceFigure*>(figure);
                       surface != nullptr && surface->subdivisionCache == nullptr &&
                       surface->controlMesh() != nullptr) {
                waiting.push_back({nullptr, surface, nullptr});
                work += subdividedFaces(*surface);
            } else if (auto* nurbs = dynamic_cast<QxNurbsSurfaceFigure*>(figure);
                       nurbs != nullptr && nurbs->isDrawDataLeftToFirstUse()) {
                waiting.push_back({nullptr, nullptr, nurbs});
                work += nurbs->getTriangleCount();
            }
        }
    } catch (const std::bad_alloc&) {
        return; // the first readers make them
    }
    const auto count = static_cast<long>(waiting.size());
    const int team = count > 1 && work >= QxParallelWork::kRecordItems
                         ? static_cast<int>(std::min<long>(QxParallelTeam::size(), count))
                         : 1;
    try {
        QxParallelFor::eachOnTeam(team, count,
                                  [&](long k) { make(waiting[static_cast<std::size_t>(k)]); });
    } catch (const std::system_error&) {
        // No thread could start: what is left waits for its first reader.
    } catch (const std::bad_alloc&) {
        // The team's own memory was refused: the same.
    }
}
