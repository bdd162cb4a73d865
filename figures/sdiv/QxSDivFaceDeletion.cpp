// Deleting faces of a control mesh.
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/sdiv/QxSDivVertexFans.h"

#include <unordered_set>

namespace {

// Runs of kept faces in the order the fan lists them, not cyclically: a
// closed fan whose deleted faces lie in its middle counts two.
int countKeptRunsFromStart(const QxSDivVertexFan& fan,
                           const std::unordered_set<const QxMeshFace*>& doomed) {
    int runs = 0;
    bool inRun = false;
    for (const QxMeshEdge* e : fan.outgoing) {
        const bool kept = doomed.count(e->face) == 0;
        if (kept && !inRun) {
            ++runs;
        }
        inRun = kept;
    }
    return runs;
}

} // namespace

// Works in passes whose order matters: vertices are judged while all links still stand, then
// half-edges are cut from their twins, and only then are records freed. Positions outside the face
// array are ignored and repeated ones collapse in the set.
void QxSDivSurfaceMesh::deleteFaces(const std::vector<std::int32_t>& faceIndices) {
    std::unordered_set<const QxMeshFace*> doomed;
    for (std::int32_t i : faceIndices) {
        if (i >= 0 && static_cast<std::size_t>(i) < faces.size()) {
            doomed.insert(faces[static_cast<std::size_t>(i)]);
        }
    }
    if (doomed.empty()) {
        rebuildArrays();
        return;
    }
    const auto isKept = [&doomed](const QxMeshEdge* e) { return doomed.count(e->face) == 0; };

    // Vertices: deleted with their last face; split where several fans of
    // kept faces would otherwise share them.
    const QxSDivVertexFans fans(*this);
    std::vector<QxMeshVertex*> doomedVertices;
    std::vector<QxMeshVertex*> newVertices;
    std::vector<QxSDivVertexFan> vertexFans;
    for (std::int32_t i = 0; i < fans.vertexCount(); ++i) {
        QxMeshVertex* v = fans.vertex(i);
        fans.collectFans(i, vertexFans);
        bool anyDeleted = false;
        bool anyKept = false;
        for (const QxSDivVertexFan& fan : vertexFans) {
            for (const QxMeshEdge* e : fan.outgoing) {
                (isKept(e) ? anyKept : anyDeleted) = true;
            }
        }
        if (!anyDeleted) {
            continue;
        }
        // Entered for deletion at once; the entry is taken back below if the vertex can stay as it
        // is. If no kept face uses it, nothing replaces it.
        doomedVertices.push_back(v);
        if (!anyKept) {
            continue;
        }
        if (vertexFans.size() == 1) {
            const QxSDivVertexFan& fan = vertexFans.front();
            const int keptRuns = countKeptRunsFromStart(fan, doomed);
            // One run of kept faces can go on sharing the vertex. In a closed fan listed as
            // deleted, kept, kept the count is 1 and the vertex stays; listed as kept, deleted,
            // kept it is 2 and the vertex goes on to be replaced by copies.
            if ((!fan.closed && keptRuns <= 1) || (fan.closed && keptRuns == 1)) {
                doomedVertices.pop_back();
                // The vertex must not go on naming a half-edge that is about to be freed, so it
                // moves to the first kept one that leaves it.
                if (!v->edge || !isKept(v->edge)) {
                    for (QxMeshEdge* e : fan.outgoing) {
                        if (isKept(e)) {
                            v->edge = e;
                            break;
                        }
                    }
                }
                continue;
            }
        }
        for (const QxSDivVertexFan& fan : vertexFans) {
            for (const std::vector<QxMeshEdge*>& run : splitFanIntoRuns(fan, isKept)) {
                if (!isKept(run.front())) {
                    continue;
                }
                // Each kept run gets its own copy of the vertex, and the run's half-edges are
                // moved over to it. The copies wait in newVertices and so end up behind all
                // surviving vertices in the list.
                QxMeshVertex* c = newVertex();
                copyVertexAttributes(v, c);
                c->edge = run.front();
                for (QxMeshEdge* e : run) {
                    e->origin = c;
                }
                newVertices.push_back(c);
            }
        }
    }

    // Edges of deleted faces go; their kept twins become rim edges.
    std::vector<QxMeshEdge*> doomedEdges;
    for (QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        if (!isKept(e)) {
            doomedEdges.push_back(e);
            // Nothing is freed in this loop, since a later half-edge may still read a doomed twin
            // here. Where both twins are doomed, the first one met clears the link of the second.
            if (e->twin && e->twin->twin == e) {
                e->twin->twin = nullptr;
            }
        }
    }
    for (QxMeshVertex* v : doomedVertices) {
        unlinkVertex(v);
        delete v;
    }
    for (QxMeshEdge* e : doomedEdges) {
        unlinkEdge(e);
        delete e;
    }
    for (QxMeshFace* f = firstFace; f;) {
        // Read before the face may be deleted, as its own link is gone afterwards.
        QxMeshFace* next = f->next;
        if (doomed.count(f)) {
            unlinkFace(f);
            delete f;
        }
        f = next;
    }
    for (QxMeshVertex* v : newVertices) {
        appendVertex(v);
    }
    updateBoundingBox();
    rebuildArrays();
}
