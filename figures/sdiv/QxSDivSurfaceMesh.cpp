/*
 * Keeps two pointer arrays beside the mesh's linked lists, so that faces and vertices can be
 * reached by number without a walk. The lists are the source: refillArrays copies their order,
 * lookups by number read the arrays, and passes over edges follow the links. Positions and texture
 * arrays are handed out as pointers into the records themselves, so they last only as long as
 * those records do.
 */
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include <unordered_set>

namespace {

bool inRange(std::int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

} // namespace

QxSDivSurfaceMesh::QxSDivSurfaceMesh(const QxSDivMesh& source)
    : QxSDivMesh(source.textureKindCount) {
    // The qualified call makes the base copy alone. rebuildArrays then fills the arrays and clears
    // creases on open edges, a step that a later copyFrom leaves out.
    QxSDivMesh::copyFrom(source);
    rebuildArrays();
}

QxSDivSurfaceMesh::~QxSDivSurfaceMesh() = default;

void QxSDivSurfaceMesh::copyFrom(const QxSDivMesh& source) {
    if (&source == this) {
        return;
    }
    QxSDivMesh::copyFrom(source);
    refillArrays();
}

void QxSDivSurfaceMesh::refillArrays() {
    faces.clear();
    vertices.clear();
    // The counts only size the reservation. The links decide what is stored, so entry i is the
    // i-th record of its list.
    faces.reserve(static_cast<std::size_t>(faceCount));
    vertices.reserve(static_cast<std::size_t>(vertexCount));
    for (QxMeshFace* f = firstFace; f != nullptr; f = f->next) {
        faces.push_back(sdivFace(f));
    }
    for (QxMeshVertex* v = firstVertex; v != nullptr; v = v->next) {
        vertices.push_back(sdivVertex(v));
    }
}

void QxSDivSurfaceMesh::rebuildArrays() {
    refillArrays();
    for (QxMeshEdge* e = firstEdge; e != nullptr; e = e->listNext) {
        if (e->twin == nullptr) {
            sdivEdge(e)->crease = false;
        }
    }
}

QxMeshFace* QxSDivSurfaceMesh::faceByNumber(std::int32_t index) const {
    // A size mismatch, such as 6 entries for 7 faces, shows that the array is out of date, and the
    // list is walked instead. Only sizes are compared, so a change that keeps the face count still
    // needs rebuildArrays first.
    if (faces.size() != static_cast<std::size_t>(faceCount)) {
        return QxSDivMesh::faceByNumber(index);
    }
    return inRange(index, faces.size()) ? faces[static_cast<std::size_t>(index)] : nullptr;
}

void QxSDivSurfaceMesh::collectVertices(std::vector<Qx3DPoint*>& out) {
    for (QxMeshVertex* v = firstVertex; v != nullptr; v = v->next) {
        out.push_back(&positionOf(v));
    }
}

Qx3DPoint* QxSDivSurfaceMesh::getVertexPosition(std::int32_t index) {
    return inRange(index, vertices.size()) ? &vertices[static_cast<std::size_t>(index)]->position
                                           : nullptr;
}

bool QxSDivSurfaceMesh::getFaceVertices(std::int32_t index, QxSDivFaceCorners& out) {
    if (!inRange(index, faces.size())) {
        return false;
    }
    QxSDivFace* f = faces[static_cast<std::size_t>(index)];
    out.corners.clear();
    // A face without an edge yields no corners but still counts as success. The walk ends back at
    // the first edge, or at a null link in an unclosed cycle.
    if (QxMeshEdge* e = f->edge) {
        do {
            out.corners.push_back(&positionOf(e->origin));
            e = e->next;
        } while (e && e != f->edge);
    }
    out.texCoords = f->texCoords.get();
    out.material = {f->material, f->texture};
    return true;
}

bool QxSDivSurfaceMesh::getFaceMaterial(std::int32_t index, QxSDivFaceMaterial& out) const {
    if (!inRange(index, faces.size())) {
        return false;
    }
    const QxSDivFace* f = faces[static_cast<std::size_t>(index)];
    out = {f->material, f->texture};
    return true;
}

bool QxSDivSurfaceMesh::setFaceTexCoordSets(std::int32_t index, QxSDivFaceTexCoords sets) {
    if (!inRange(index, faces.size())) {
        return false;
    }
    // The move frees the face's former array, so a texCoords pointer obtained earlier from
    // getFaceVertices for this face is no longer valid.
    faces[static_cast<std::size_t>(index)]->texCoords = std::move(sets);
    return true;
}

bool QxSDivSurfaceMesh::hasPartialMaterial() const {
    for (const QxSDivFace* f : faces) {
        if (f->material || f->texture) {
            return true;
        }
    }
    return false;
}

void QxSDivSurfaceMesh::clearPartialMaterials() {
    for (QxSDivFace* f : faces) {
        f->material = nullptr;
        f->texture = nullptr;
    }
}

bool QxSDivSurfaceMesh::getSelectionBorderCentre(const std::vector<bool>& selection,
                                                 Qx3DPoint& centre) const {
    std::unordered_set<const QxMeshFace*> selected;
    std::size_t i = 0;
    // Bits are matched to faces by walking the list, so this works without the face array; bits
    // beyond the last face are ignored.
    for (const QxMeshFace* f = firstFace; f && i < selection.size(); f = f->next, ++i) {
        if (selection[i]) {
            selected.insert(f);
        }
    }
    std::unordered_set<const QxMeshVertex*> border;
    for (const QxMeshEdge* e = firstEdge; e; e = e->listNext) {
        // Each count is 0 or 1, so they differ exactly when one side is selected. Edges without a
        // twin are skipped: the mesh's own rim is no selection border. Both halves of a border
        // edge pass, and the set absorbs the repeats.
        if (e->twin && selected.count(e->face) != selected.count(e->twin->face)) {
            border.insert(e->origin);
            border.insert(e->next->origin);
        }
    }
    if (border.empty()) {
        return false;
    }
    // Summed in vertex-list order, so the result does not depend on hashing.
    Qx3DPoint sum;
    for (const QxMeshVertex* v = firstVertex; v; v = v->next) {
        if (border.count(v)) {
            sum += positionOf(v);
        }
    }
    // A vertex counts once however many border edges meet there, so 4 border vertices weigh 0.25
    // each.
    centre = sum * (1.0 / static_cast<double>(border.size()));
    return true;
}

bool QxSDivSurfaceMesh::collectSelectedFaceVertices(const std::vector<std::int32_t>& faceIndices,
                                                    std::vector<std::int32_t>& vertexIndices,
                                                    std::vector<Qx3DPoint*>& positions) {
    // All corners are gathered before anything is appended, so a bad face number found late in the
    // list still leaves both outputs untouched.
    std::unordered_set<const QxMeshVertex*> corners;
    for (std::int32_t index : faceIndices) {
        if (!inRange(index, faces.size())) {
            return false;
        }
        const QxMeshFace* f = faces[static_cast<std::size_t>(index)];
        if (const QxMeshEdge* e = f->edge) {
            do {
                corners.insert(e->origin);
                e = e->next;
            } while (e && e != f->edge);
        }
    }
    // Going through the vertex array rather than the set gives rising numbers without repeats:
    // faces with corners 0, 1, 2 and 2, 1, 3 yield 0, 1, 2, 3. Both outputs grow together, so
    // their new entries correspond.
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        if (corners.count(vertices[v])) {
            vertexIndices.push_back(static_cast<std::int32_t>(v));
            positions.push_back(&vertices[v]->position);
        }
    }
    return true;
}
