#include "mesh/QxMeshEdgeSwap.h"

#include "figures/core/QxFigureServices.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <cmath>

namespace {

using Mesh = QxTriangleMesh;
using Vertex = QxTriangleMeshVertex;
using Edge = QxTriangleMeshEdge;
using Face = QxTriangleMeshFace;

constexpr double kTexCoordsAgreement = 5e-05;

// Writes every element's list index into its tag for the scope and clears the
// tags again on the way out.
class ScopedNumbering {
public:
    explicit ScopedNumbering(Mesh& mesh) : mesh_(mesh) { number(true); }
    ~ScopedNumbering() { number(false); }
    ScopedNumbering(const ScopedNumbering&) = delete;
    ScopedNumbering& operator=(const ScopedNumbering&) = delete;

private:
    void number(bool on) {
        auto apply = [on](const auto& list) {
            for (std::size_t i = 0; i < list.size(); ++i)
                list[i]->tag = on ? static_cast<std::intptr_t>(i) : 0;
        };
        apply(mesh_.getVertices());
        apply(mesh_.getEdges());
        apply(mesh_.getFaces());
    }
    Mesh& mesh_;
};

template <typename Element> std::int32_t indexOf(const Element* element) {
    return element != nullptr ? static_cast<std::int32_t>(element->tag) : -1;
}

int positionInFace(const Face* face, const Edge* edge) {
    for (int k = 0; k < 3; ++k)
        if (face->edges[static_cast<std::size_t>(k)] == edge)
            return k;
    return -1;
}

bool faceHasCorner(const Face* face, const Vertex* vertex) {
    for (int k = 0; k < 3; ++k)
        if (Mesh::getFaceCorner(face, k) == vertex)
            return true;
    return false;
}

void replaceFace(Edge* edge, const Face* from, Face* to) {
    if (edge->faceA == from)
        edge->faceA = to;
    else if (edge->faceB == from)
        edge->faceB = to;
}

std::unique_ptr<QxTriangleTexCoords> copyOf(const QxTriangleTexCoords* t) {
    return t != nullptr ? std::make_unique<QxTriangleTexCoords>(*t) : nullptr;
}

bool agree(float a, float b) {
    return std::fabs(static_cast<double>(a) - static_cast<double>(b)) <= kTexCoordsAgreement;
}

template <typename List> bool inRange(std::int32_t index, const List& list) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

} // namespace

QxTriangleEdgeSwapUndoRecord::QxTriangleEdgeSwapUndoRecord(QxTriangleMeshFigure* f,
                                                           QxDocumentServices* d)
    : figure(f), document(d) {}

QxTriangleEdgeSwapUndoRecord::~QxTriangleEdgeSwapUndoRecord() = default;

bool swapTriangleEdge(QxTriangleEdgeSwapUndoRecord& record, std::int32_t edgeIndex,
                      const QxEdgeSwapOptions& options) {
    return swapTriangleEdge(record, edgeIndex, options.keepTextures());
}

bool swapTriangleEdge(QxTriangleEdgeSwapUndoRecord& record, std::int32_t edgeIndex,
                      bool keepTextures) {
    if (record.done || record.figure == nullptr)
        return false;
    QxTriangleMeshFigure& figure = *record.figure;
    Mesh* mesh = figure.getMesh();
    if (mesh == nullptr || !inRange(edgeIndex, mesh->getEdges()))
        return false;
    Edge* e = mesh->getEdges()[static_cast<std::size_t>(edgeIndex)].get();
    if (e->faceA == nullptr || e->faceB == nullptr)
        return false;

    const ScopedNumbering numbering(*mesh);
    Face* f1 = e->faceA;
    Face* f2 = e->faceB;
    const int c = positionInFace(f1, e);
    const int d = positionInFace(f2, e);
    if (c < 0 || d < 0)
        return false;
    Vertex* a = e->vertexA;
    Vertex* b = e->vertexB;
    Vertex* p = Mesh::getFaceCorner(f1, (c + 2) % 3);
    Vertex* q = Mesh::getFaceCorner(f2, (d + 2) % 3);
    const int i1 = indexOf(f1);
    const int i2 = indexOf(f2);
    const auto c0 = static_cast<std::size_t>(c);
    const auto c1 = static_cast<std::size_t>((c + 1) % 3);
    const auto c2 = static_cast<std::size_t>((c + 2) % 3);
    const auto d0 = static_cast<std::size_t>(d);
    const auto d1 = static_cast<std::size_t>((d + 1) % 3);
    const auto d2 = static_cast<std::size_t>((d + 2) % 3);

    // The coordinates survive only when both triangles use the same texture and
    // agree at the edge's two ends.
    bool dropped = false;
    for (int kind = 0; kind < kTextureKindCount && !dropped; ++kind) {
        const QxTriangleTexCoords* t1 = figure.getTriangleTextureCoords(kind, i1);
        const QxTriangleTexCoords* t2 = figure.getTriangleTextureCoords(kind, i2);
        if (t1 == nullptr) {
            dropped = t2 != nullptr;
            continue;
        }
        dropped = t2 == nullptr || t1->texture != t2->texture || !agree(t1->u[c0], t2->u[d1]) ||
                  !agree(t1->v[c0], t2->v[d1]) || !agree(t1->u[c1], t2->u[d0]) ||
                  !agree(t1->v[c1], t2->v[d0]);
    }
    if (keepTextures && dropped)
        return false;
    if (p == q)
        return false;

    record.texturesDropped = dropped;
    record.edgeIndex = edgeIndex;
    record.vertexIndexA = indexOf(a);
    record.vertexIndexB = indexOf(b);
    for (std::size_t k = 0; k < 3; ++k) {
        record.faceAEdges[k] = indexOf(f1->edges[k]);
        record.faceBEdges[k] = indexOf(f2->edges[k]);
    }
    record.vertexFaceA = indexOf(a->face);
    record.vertexFaceB = indexOf(b->face);
    record.texCoordsA.clear();
    record.texCoordsB.clear();
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        record.texCoordsA.push_back(copyOf(figure.getTriangleTextureCoords(kind, i1)));
        record.texCoordsB.push_back(copyOf(figure.getTriangleTextureCoords(kind, i2)));
    }
    record.done = true;

    Edge* bp = f1->edges[c1]; // B -> P
    Edge* pa = f1->edges[c2]; // P -> A
    Edge* aq = f2->edges[d1]; // A -> Q
    Edge* qb = f2->edges[d2]; // Q -> B
    e->vertexA = q;
    e->vertexB = p;
    f1->edges = {e, pa, aq}; // (Q, P, A)
    f2->edges = {e, qb, bp}; // (P, Q, B)
    if (a->face == f2)
        a->face = f1;
    if (b->face == f1)
        b->face = f2;
    replaceFace(aq, f2, f1);
    replaceFace(bp, f1, f2);

    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        QxTriangleTexCoords* t1 = figure.getTriangleTextureCoords(kind, i1);
        QxTriangleTexCoords* t2 = figure.getTriangleTextureCoords(kind, i2);
        if (dropped) {
            figure.setTriangleTextureCoords(nullptr, i1, kind);
            figure.setTriangleTextureCoords(nullptr, i2, kind);
            continue;
        }
        if (t1 == nullptr || t2 == nullptr)
            continue;
        const QxTriangleTexCoords o1 = *t1;
        const QxTriangleTexCoords o2 = *t2;
        t1->u[0] = o2.u[d2];
        t1->u[1] = o1.u[c2];
        t1->u[2] = o1.u[c0];
        t1->v[0] = o2.v[d2];
        t1->v[1] = o1.v[c2];
        t1->v[2] = o1.v[c0];
        t2->u[0] = o1.u[c2];
        t2->u[1] = o2.u[d2];
        t2->u[2] = o1.u[c1];
        t2->v[0] = o1.v[c2];
        t2->v[1] = o2.v[d2];
        t2->v[2] = o1.v[c1];
    }

    if (figure.smoothShading && !figure.isInChange())
        figure.updateNormals();
    if (dropped && record.document != nullptr)
        record.document->setModified();
    return true;
}

bool QxTriangleEdgeSwapUndoRecord::doRedo() {
    if (!done)
        return false;
    doUndo();
    return true;
}

bool QxTriangleEdgeSwapUndoRecord::doUndo() {
    if (!done || figure == nullptr)
        return false;
    Mesh* mesh = figure->getMesh();
    if (mesh == nullptr || !inRange(edgeIndex, mesh->getEdges()))
        return false;
    const auto& vertices = mesh->getVertices();
    const auto& edges = mesh->getEdges();
    const auto& faces = mesh->getFaces();
    Edge* e = edges[static_cast<std::size_t>(edgeIndex)].get();
    Face* f1 = e->faceA;
    Face* f2 = e->faceB;
    if (f1 == nullptr || f2 == nullptr || !inRange(vertexIndexA, vertices) ||
        !inRange(vertexIndexB, vertices))
        return false;
    for (std::size_t k = 0; k < 3; ++k)
        if (!inRange(faceAEdges[k], edges) || !inRange(faceBEdges[k], edges))
            return false;

    const ScopedNumbering numbering(*mesh);
    const int i1 = indexOf(f1);
    const int i2 = indexOf(f2);
    Vertex* previousA = e->vertexA;
    Vertex* previousB = e->vertexB;
    const std::int32_t currentVertexA = indexOf(previousA);
    const std::int32_t currentVertexB = indexOf(previousB);
    std::array<std::int32_t, 3> currentAEdges{};
    std::array<std::int32_t, 3> currentBEdges{};
    for (std::size_t k = 0; k < 3; ++k) {
        currentAEdges[k] = indexOf(f1->edges[k]);
        currentBEdges[k] = indexOf(f2->edges[k]);
    }
    const std::int32_t currentFaceA = indexOf(previousA->face);
    const std::int32_t currentFaceB = indexOf(previousB->face);
    TexCoordsSlots currentTexA;
    TexCoordsSlots currentTexB;
    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        currentTexA.push_back(copyOf(figure->getTriangleTextureCoords(kind, i1)));
        currentTexB.push_back(copyOf(figure->getTriangleTextureCoords(kind, i2)));
    }

    Vertex* va = vertices[static_cast<std::size_t>(vertexIndexA)].get();
    Vertex* vb = vertices[static_cast<std::size_t>(vertexIndexB)].get();
    e->vertexA = va;
    e->vertexB = vb;
    for (std::size_t k = 0; k < 3; ++k) {
        f1->edges[k] = edges[static_cast<std::size_t>(faceAEdges[k])].get();
        f2->edges[k] = edges[static_cast<std::size_t>(faceBEdges[k])].get();
    }
    va->face =
        inRange(vertexFaceA, faces) ? faces[static_cast<std::size_t>(vertexFaceA)].get() : nullptr;
    vb->face =
        inRange(vertexFaceB, faces) ? faces[static_cast<std::size_t>(vertexFaceB)].get() : nullptr;
    for (std::size_t k = 0; k < 3; ++k) {
        if (f1->edges[k] != e)
            replaceFace(f1->edges[k], f2, f1);
        if (f2->edges[k] != e)
            replaceFace(f2->edges[k], f1, f2);
    }
    // The ends of the diagonal just replaced each left one of the two
    // triangles; a face link still naming that triangle moves to the other.
    for (Vertex* v : {previousA, previousB}) {
        if ((v->face == f1 || v->face == f2) && !faceHasCorner(v->face, v))
            v->face = v->face == f1 ? f2 : f1;
    }

    for (int kind = 0; kind < kTextureKindCount; ++kind) {
        const auto slot = static_cast<std::size_t>(kind);
        figure->setTriangleTextureCoords(
            slot < texCoordsA.size() ? std::move(texCoordsA[slot]) : nullptr, i1, kind);
        figure->setTriangleTextureCoords(
            slot < texCoordsB.size() ? std::move(texCoordsB[slot]) : nullptr, i2, kind);
    }

    vertexIndexA = currentVertexA;
    vertexIndexB = currentVertexB;
    faceAEdges = currentAEdges;
    faceBEdges = currentBEdges;
    vertexFaceA = currentFaceA;
    vertexFaceB = currentFaceB;
    texCoordsA = std::move(currentTexA);
    texCoordsB = std::move(currentTexB);

    if (texturesDropped && document != nullptr)
        document->setModified();
    return true;
}
