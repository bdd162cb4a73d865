#include "mesh/QxMeshDetach.h"

#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxGeometryConstants.h"

#include <utility>

namespace {

using Face = QxTriangleMeshFace;
using Edge = QxTriangleMeshEdge;

// Adds triangle i of the source (corners 0, 1, 2 and its attribute); true when
// the target accepted it.
bool copyTriangle(const QxTriangleMesh& source, int i, QxTriangleMesh& target) {
    Qx3DTriangle t;
    source.getTriangle(i, t);
    const auto attribute = source.getFaces()[static_cast<std::size_t>(i)]->attribute;
    return target.addTriangle(t, &attribute, kernelTolerance);
}

} // namespace

std::unique_ptr<QxTriangleMeshFacesUndoRecord>
detachSelectedTriangles(QxTriangleMesh& source, std::unique_ptr<QxTriangleMesh>& newMesh,
                        std::vector<int>& indices, const std::vector<bool>& selection,
                        QxTriangleMeshFigure& figure) {
    const int count = source.getFaceCount();
    if (selection.size() != static_cast<std::size_t>(count))
        return nullptr;
    bool any = false;
    for (bool b : selection)
        any = any || b;
    if (!any)
        return nullptr;

    auto detached = std::make_unique<QxTriangleMeshShape>();
    for (int i = 0; i < count; ++i)
        if (selection[static_cast<std::size_t>(i)] && copyTriangle(source, i, *detached))
            indices.push_back(i);
    detached->buildTopology();

    auto record = std::make_unique<QxTriangleMeshFacesUndoRecord>(false, &figure);
    record->valid = true;
    record->splitsVertices = false;
    if (!removeSelectedTriangles(selection, *record, false))
        return nullptr;
    source.buildTopology();
    newMesh = std::move(detached);
    return record;
}

void splitMeshByConnectivity(const QxTriangleMesh& source,
                             std::vector<std::unique_ptr<QxTriangleMesh>>& meshes,
                             std::vector<std::vector<int>>& indices) {
    const auto& faces = source.getFaces();
    QxElementWorkTagScope tags(faces);
    struct Pending {
        const Edge* edge;
        const Face* from;
    };
    std::vector<Pending> stack;
    auto pushEdges = [&stack](const Face* f, const Edge* except) {
        for (const Edge* e : f->edges)
            if (e != except && e->faceB)
                stack.push_back({e, f});
    };

    for (std::size_t s = 0; s < faces.size(); ++s) {
        if (tags[s].visited)
            continue;
        auto piece = std::make_unique<QxTriangleMeshShape>();
        std::vector<int> list;
        tags[s].visited = true;
        if (copyTriangle(source, static_cast<int>(s), *piece))
            list.push_back(static_cast<int>(s));
        pushEdges(faces[s].get(), nullptr);
        while (!stack.empty()) {
            const Pending p = stack.back();
            stack.pop_back();
            const Face* t = QxTriangleMesh::getOtherFace(p.edge, p.from);
            QxElementWorkTag* tag = t ? getElementWorkTag(t) : nullptr;
            if (!tag || tag->visited)
                continue;
            tag->visited = true;
            if (copyTriangle(source, tag->index, *piece))
                list.push_back(tag->index);
            pushEdges(t, p.edge);
        }
        if (list.empty())
            continue;
        piece->buildTopology();
        meshes.push_back(std::move(piece));
        indices.push_back(std::move(list));
    }
}
