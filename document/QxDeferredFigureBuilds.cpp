#include "document/QxDeferredFigureBuilds.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>
#include <unordered_set>

namespace {

bool stopped(const std::atomic<bool>* stop) {
    return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// A mesh whose build starts a team of its own.
bool isLargeMesh(const QxMeshBuildInput& input) {
    return static_cast<long>(input.c0.size()) >= QxParallelWork::kRecordItems;
}

// The team for `count` figures of `work` items together (triangles, faces
// of subdivided surfaces): one thread when they are not worth a team.
int teamFor(long count, long work) {
    return count > 1 && work >= QxParallelWork::kRecordItems
               ? static_cast<int>(std::min<long>(QxParallelTeam::size(), count))
               : 1;
}

// body(k) for every k in [0, count) not reached after a stop: on a team of
// `team` threads, which take the figures as they are free (figures differ in
// size), or in order on the calling thread. The first exception a figure
// raised reaches the caller; the figures not yet begun are left.
template <class Body>
void eachFigure(int team, long count, const std::atomic<bool>* stop, Body&& body) {
    QxParallelFor::eachOnTeam(team, count, [&](long k) {
        if (!stopped(stop))
            body(k);
    });
}

// Builds every mesh; `built[i]` tells whether mesh i has faces.
void buildMeshes(std::vector<QxMeshBuildInput>& inputs, std::vector<char>& built,
                 const std::atomic<bool>* stop) {
    built.assign(inputs.size(), 0);
    std::vector<std::size_t> shared;
    long sharedTriangles = 0;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (stopped(stop))
            return;
        if (isLargeMesh(inputs[i])) {
            built[i] = buildMeshFigure(inputs[i]) ? 1 : 0;
        } else {
            shared.push_back(i);
            sharedTriangles += static_cast<long>(inputs[i].c0.size());
        }
    }
    const auto count = static_cast<long>(shared.size());
    eachFigure(teamFor(count, sharedTriangles), count, stop, [&](long k) {
        const std::size_t i = shared[static_cast<std::size_t>(k)];
        built[i] = buildMeshFigure(inputs[i]) ? 1 : 0;
    });
}

} // namespace

void finishDeferredFigureBuilds(QxDeferredFigureBuilds& work,
                                std::vector<std::unique_ptr<QxModelFigure>>& figures,
                                const std::atomic<bool>* stop) {
    std::vector<char> built;
    buildMeshes(work.meshBuilds, built, stop);
    if (stopped(stop))
        return;
    std::unordered_set<const QxModelFigure*> dropped;
    for (std::size_t i = 0; i < work.meshBuilds.size(); ++i)
        if (built[i] == 0)
            dropped.insert(work.meshBuilds[i].figure);
    if (!dropped.empty())
        std::erase_if(figures, [&](const std::unique_ptr<QxModelFigure>& figure) {
            return dropped.count(figure.get()) != 0;
        });
    for (const auto& [figure, group] : work.memberships)
        if (dropped.count(figure) == 0)
            group->addMember(figure, false);
    work.meshBuilds.clear();
    work.memberships.clear();
}
