#include "figures/sdiv/QxSDivStep.h"
#include "geometry/QxParallelTeam.h"
#include "geometry/QxParallelWork.h"

#include <algorithm>

namespace {

// Work data of one old vertex: the sums of the smooth rule and the sharp
// neighbours of the boundary and crease rule.
class VertexWork : public QxMeshScratch {
public:
    Qx3DPoint faceSum;
    Qx3DPoint midpointSum;
    Qx3DPoint newPosition;
    std::int32_t faceCount = 0;
    std::int32_t edgeCount = 0;
    std::int32_t sharpCount = 0;
    const QxMeshVertex* sharpNeighbour[2] = {nullptr, nullptr};
};

// Work data of one old face. Texture values are kept for every kind, two
// floats each; only the kinds the face maps are read.
class FaceWork : public QxMeshScratch {
public:
    Qx3DPoint point;
    std::vector<QxMeshEdge*> edges; // the cycle from the face's edge
    std::vector<float> centreUV;    // kind k at 2k
    std::vector<float> sideUV;      // side i of kind k at 2 (k n + i)
    QxMeshVertex* centre = nullptr;
};

VertexWork& vertexWork(const QxMeshVertex* v) {
    return static_cast<VertexWork&>(*v->scratch);
}

FaceWork& faceWork(const QxMeshFace* f) {
    return static_cast<FaceWork&>(*f->scratch);
}

// The texture-coordinate record of kind k, or null when the face does not map it.
const QxTexCoords* mappedKind(const QxSDivFace* f, std::int32_t k) {
    return f->texCoords ? f->texCoords[k].get() : nullptr;
}

// Coordinates beyond a record's length read as 0, like the copies do.
float uAt(const QxTexCoords& t, std::size_t i) {
    return i < static_cast<std::size_t>(t.getLength()) ? t.getU()[i] : 0.0f;
}

float vAt(const QxTexCoords& t, std::size_t i) {
    return i < static_cast<std::size_t>(t.getLength()) ? t.getV()[i] : 0.0f;
}

std::int64_t count64(std::size_t n) {
    return static_cast<std::int64_t>(n);
}

} // namespace

void QxSDivMesh::subdivide() {
    QxSDivStep(*this).run();
}

QxSDivStep::~QxSDivStep() = default;

void QxSDivStep::run() {
    if (!mesh_.firstFace) {
        // Nothing to refine; vertices without faces keep their positions.
        return;
    }
    prepare();
    computeControlFacePoints();
    sumFacePoints();
    computeEdgePoints();
    computeSideTextureMidpoints();
    computeControlVertexPoints();
    createEdgeVertices();
    splitHalfEdges();
    linkSplitEdges();
    buildCornerQuads();
    replaceMeshLists();
}

void QxSDivStep::prepare() {
    kinds_ = std::max<std::int32_t>(mesh_.textureKindCount, 0);
    for (QxMeshVertex* v = mesh_.firstVertex; v; v = v->next) {
        vertices_.push_back(v);
    }
    for (QxMeshFace* f = mesh_.firstFace; f; f = f->next) {
        faces_.push_back(f);
    }
    for (QxMeshEdge* e = mesh_.firstEdge; e; e = e->listNext) {
        e->mark = static_cast<std::int32_t>(edges_.size());
        edges_.push_back(e);
    }
    edgeWork_.resize(edges_.size());

    const std::int64_t vertexCount = count64(vertices_.size());
#pragma omp parallel for num_threads(QxParallelTeam::size()) schedule(static) if (vertexCount >= QxParallelWork::kEvaluationItems)
    for (std::int64_t i = 0; i < vertexCount; ++i) {
        vertices_[i]->scratch = std::make_unique<VertexWork>();
    }
}

void QxSDivStep::computeControlFacePoints() {
    const std::int64_t faceCount = count64(faces_.size());
#pragma omp parallel for num_threads(QxParallelTeam::size()) schedule(static) if (faceCount >= QxParallelWork::kEvaluationItems)
    for (std::int64_t i = 0; i < faceCount; ++i) {
        auto work = std::make_unique<FaceWork>();
        QxMeshFace* f = faces_[i];
        if (f->edge) {
            collectFaceEdges(f, work->edges);
        }
        const std::size_t n = work->edges.size();
        for (const QxMeshEdge* e : work->edges) {
            work->point += QxPolygonMesh::positionOf(e->origin);
        }
        if (n > 0) {
            work->point *= 1.0 / static_cast<double>(n);
        }
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        if (face->texCoords && n > 0) {
            work->centreUV.assign(2 * static_cast<std::size_t>(kinds_), 0.0f);
            const float scale = 1.0f / static_cast<float>(n);
            for (std::int32_t k = 0; k < kinds_; ++k) {
                if (const QxTexCoords* t = mappedKind(face, k)) {
                    float u = 0.0f;
                    float v = 0.0f;
                    for (std::size_t c = 0; c < n; ++c) {
                        u += uAt(*t, c);
                        v += vAt(*t, c);
                    }
                    work->centreUV[2 * k] = u * scale;
                    work->centreUV[2 * k + 1] = v * scale;
                }
            }
        }
        f->scratch = std::move(work);
    }
    cornerBase_.resize(faces_.size());
    halfEdgeCount_ = 0;
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        cornerBase_[i] = halfEdgeCount_;
        halfEdgeCount_ += faceWork(faces_[i]).edges.size();
    }
}

void QxSDivStep::sumFacePoints() {
    // A vertex receives a face once per corner it has in that face.
    for (const QxMeshFace* f : faces_) {
        const FaceWork& work = faceWork(f);
        for (const QxMeshEdge* e : work.edges) {
            VertexWork& v = vertexWork(e->origin);
            v.faceSum += work.point;
            ++v.faceCount;
        }
    }
}

void QxSDivStep::computeEdgePoints() {
    const auto addSharpNeighbour = [](VertexWork& w, const QxMeshVertex* other) {
        if (w.sharpCount < 2) {
            w.sharpNeighbour[w.sharpCount] = other;
        }
        ++w.sharpCount;
    };
    for (std::size_t j = 0; j < edges_.size(); ++j) {
        const QxMeshEdge* e = edges_[j];
        const QxMeshEdge* twin = e->twin;
        if (twin && twin->mark < static_cast<std::int32_t>(j)) {
            continue; // the twin came first and stands for the edge
        }
        const QxMeshVertex* a = e->origin;
        const QxMeshVertex* b = e->next->origin;
        const Qx3DPoint& pa = QxPolygonMesh::positionOf(a);
        const Qx3DPoint& pb = QxPolygonMesh::positionOf(b);
        VertexWork& wa = vertexWork(a);
        VertexWork& wb = vertexWork(b);
        ++wa.edgeCount;
        ++wb.edgeCount;
        const Qx3DPoint midpoint = (pa + pb) * 0.5;
        wa.midpointSum += midpoint;
        wb.midpointSum += midpoint;
        Qx3DPoint point;
        if (!twin || QxSDivMesh::sdivEdge(e)->crease) {
            point = midpoint;
            addSharpNeighbour(wa, b);
            addSharpNeighbour(wb, a);
        } else {
            point = (pa + pb + faceWork(e->face).point + faceWork(twin->face).point) * 0.25;
        }
        const auto slot = static_cast<std::int32_t>(owners_.size());
        owners_.push_back(static_cast<std::int32_t>(j));
        EdgeWork& w = edgeWork_[j];
        w.point = point;
        w.slot = slot;
        w.owner = true;
        if (twin) {
            EdgeWork& t = edgeWork_[static_cast<std::size_t>(twin->mark)];
            t.point = point;
            t.slot = slot;
        }
    }
}

void QxSDivStep::computeSideTextureMidpoints() {
    const std::int64_t faceCount = count64(faces_.size());
#pragma omp parallel for num_threads(QxParallelTeam::size()) schedule(static) if (faceCount >= QxParallelWork::kEvaluationItems)
    for (std::int64_t i = 0; i < faceCount; ++i) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(faces_[i]);
        FaceWork& work = faceWork(face);
        const std::size_t n = work.edges.size();
        if (!face->texCoords || n == 0) {
            continue;
        }
        work.sideUV.assign(2 * static_cast<std::size_t>(kinds_) * n, 0.0f);
        for (std::int32_t k = 0; k < kinds_; ++k) {
            const QxTexCoords* t = mappedKind(face, k);
            if (!t) {
                continue;
            }
            float* side = work.sideUV.data() + 2 * static_cast<std::size_t>(k) * n;
            for (std::size_t c = 0; c < n; ++c) {
                const std::size_t d = c + 1 == n ? 0 : c + 1;
                side[2 * c] = (uAt(*t, c) + uAt(*t, d)) * 0.5f;
                side[2 * c + 1] = (vAt(*t, c) + vAt(*t, d)) * 0.5f;
            }
        }
    }
}

void QxSDivStep::computeControlVertexPoints() {
    const std::int64_t vertexCount = count64(vertices_.size());
#pragma omp parallel for num_threads(QxParallelTeam::size()) schedule(static) if (vertexCount >= QxParallelWork::kEvaluationItems)
    for (std::int64_t i = 0; i < vertexCount; ++i) {
        const QxMeshVertex* v = vertices_[i];
        VertexWork& w = vertexWork(v);
        const Qx3DPoint& p = QxPolygonMesh::positionOf(v);
        if (QxSDivMesh::sdivVertex(v)->cusp || w.sharpCount > 2 || w.faceCount == 0 ||
            w.edgeCount == 0) {
            // Cusps and corners stay; so does a vertex of no face, which the
            // smooth rule would divide by zero.
            w.newPosition = p;
        } else if (w.sharpCount == 2) {
            w.newPosition = (QxPolygonMesh::positionOf(w.sharpNeighbour[0]) +
                             QxPolygonMesh::positionOf(w.sharpNeighbour[1]) + p * 6.0) *
                            0.125;
        } else {
            const double n = w.faceCount;
            const Qx3DPoint q = w.faceSum * (1.0 / n);
            const Qx3DPoint r = w.midpointSum * (1.0 / w.edgeCount);
            w.newPosition = (q + r * 2.0 + p * std::max(n - 3.0, 0.0)) * (1.0 / std::max(n, 3.0));
        }
    }
}

// The mesh's record pools serve one thread at a time: every record is taken
// before the parallel passes that fill it in.

void QxSDivStep::createEdgeVertices() {
    newVertices_.assign(owners_.size() + faces_.size(), nullptr);
    const std::int64_t edgeCount = count64(owners_.size());
    for (std::int64_t i = 0; i < edgeCount; ++i) {
        newVertices_[i] = mesh_.newVertex();
    }
#pragma omp parallel for num_threads(QxParallelTeam::size()) schedule(static) if (edgeCount >= QxParallelWork::kRecordItems)
    for (std::int64_t i = 0; i < edgeCount; ++i) {
        QxPolygonMesh::positionOf(newVertices_[i]) =
            edgeWork_[static_cast<std::size_t>(owners_[i])].point;
    }
}

void QxSDivStep::splitHalfEdges() {
    newEdges_.assign(2 * edges_.size() + 2 * halfEdgeCount_, nullptr);
    const std::int64_t edgeCount = count64(edges_.size());
    for (std::size_t j = 0; j < 2 * edges_.size(); ++j) {
        newEdges_[j] = mesh_.newEdge();
    }
#pragma omp parallel for num_threads(QxParallelTeam::size()) schedule(static) if (edgeCount >= QxParallelWork::kRecordItems)
    for (std::int64_t j = 0; j < edgeCount; ++j) {
        const QxMeshEdge* e = edges_[j];
        EdgeWork& w = edgeWork_[j];
        QxMeshVertex* middle = newVertices_[static_cast<std::size_t>(w.slot)];
        QxMeshEdge* first = newEdges_[2 * j];
        QxMeshEdge* second = newEdges_[2 * j + 1];
        first->origin = e->origin;
        second->origin = middle;
        const bool crease = QxSDivMesh::sdivEdge(e)->crease;
        QxSDivMesh::sdivEdge(first)->crease = crease;
        QxSDivMesh::sdivEdge(second)->crease = crease;
        w.first = first;
        w.second = second;
        if (w.owner) {
            middle->edge = second; // the twin's iteration leaves it alone
        }
    }
}

void QxSDivStep::linkSplitEdges() {
    const std::int64_t edgeCount = count64(edges_.size());
    const std::int64_t vertexCount = count64(vertices_.size());
    const std::size_t centreBase = owners_.size();
#pragma omp parallel sections num_threads(QxParallelTeam::size()) if (edgeCount >= QxParallelWork::kRecordItems)
    {
#pragma omp section
        {
            for (std::int64_t j = 0; j < edgeCount; ++j) {
                const QxMeshEdge* twin = edges_[j]->twin;
                if (!twin) {
                    continue;
                }
                const EdgeWork& w = edgeWork_[j];
                const EdgeWork& t = edgeWork_[static_cast<std::size_t>(twin->mark)];
                w.first->twin = t.second;
                w.second->twin = t.first;
            }
        }
#pragma omp section
        {
            for (std::size_t i = 0; i < faces_.size(); ++i) {
                FaceWork& work = faceWork(faces_[i]);
                QxMeshVertex* centre = mesh_.newVertex();
                QxPolygonMesh::positionOf(centre) = work.point;
                work.centre = centre;
                newVertices_[centreBase + i] = centre;
            }
        }
#pragma omp section
        {
            for (std::int64_t i = 0; i < vertexCount; ++i) {
                QxMeshVertex* v = vertices_[i];
                QxPolygonMesh::positionOf(v) = vertexWork(v).newPosition;
                if (v->edge) {
                    v->edge = edgeWork_[static_cast<std::size_t>(v->edge->mark)].first;
                }
            }
        }
    }
}

void QxSDivStep::buildCornerQuads() {
    newFaces_.assign(halfEdgeCount_, nullptr);
    const std::size_t innerBase = 2 * edges_.size();
    const std::int64_t faceCount = count64(faces_.size());
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const std::size_t n = faceWork(faces_[i]).edges.size();
        const std::size_t base = cornerBase_[i];
        for (std::size_t k = 0; k < n; ++k) {
            newEdges_[innerBase + 2 * (base + k)] = mesh_.newEdge();
            newEdges_[innerBase + 2 * (base + k) + 1] = mesh_.newEdge();
            newFaces_[base + k] = mesh_.newFace();
        }
    }
#pragma omp parallel for num_threads(QxParallelTeam::size()) schedule(static) if (faceCount >= QxParallelWork::kEvaluationItems)
    for (std::int64_t i = 0; i < faceCount; ++i) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(faces_[i]);
        const FaceWork& work = faceWork(face);
        const std::size_t n = work.edges.size();
        if (n == 0) {
            continue;
        }
        const std::size_t base = cornerBase_[i];
        QxMeshEdge** inner = newEdges_.data() + innerBase + 2 * base;
        // Corner k: inner[2k] runs from edge vertex k to the centre,
        // inner[2k + 1] back; they are twins.
        for (std::size_t k = 0; k < n; ++k) {
            QxMeshEdge* in = inner[2 * k];
            QxMeshEdge* out = inner[2 * k + 1];
            in->origin =
                newVertices_[static_cast<std::size_t>(edgeWork_[work.edges[k]->mark].slot)];
            out->origin = work.centre;
            in->twin = out;
            out->twin = in;
        }
        work.centre->edge = inner[1];
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t before = k == 0 ? n - 1 : k - 1;
            QxMeshEdge* cycle[4] = {edgeWork_[work.edges[k]->mark].first, inner[2 * k],
                                    inner[2 * before + 1],
                                    edgeWork_[work.edges[before]->mark].second};
            QxSDivFace* quad = QxSDivMesh::sdivFace(newFaces_[base + k]);
            for (int c = 0; c < 4; ++c) {
                cycle[c]->next = cycle[(c + 1) % 4];
                cycle[c]->prev = cycle[(c + 3) % 4];
                cycle[c]->face = quad;
            }
            quad->edge = cycle[0];
            quad->cornerCount = 4;
            quad->material = face->material;
            quad->texture = face->texture;
            if (face->texCoords) {
                quad->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds_);
                for (std::int32_t kind = 0; kind < kinds_; ++kind) {
                    const QxTexCoords* t = mappedKind(face, kind);
                    if (!t) {
                        continue;
                    }
                    const float* side = work.sideUV.data() + 2 * static_cast<std::size_t>(kind) * n;
                    const float us[4] = {uAt(*t, k), side[2 * k], work.centreUV[2 * kind],
                                         side[2 * before]};
                    const float vs[4] = {vAt(*t, k), side[2 * k + 1], work.centreUV[2 * kind + 1],
                                         side[2 * before + 1]};
                    auto record = std::make_unique<QxTexCoords>(4);
                    record->identifier = t->identifier;
                    std::copy(us, us + 4, record->getU());
                    std::copy(vs, vs + 4, record->getV());
                    quad->texCoords[kind] = std::move(record);
                }
            }
        }
    }
}

void QxSDivStep::replaceMeshLists() {
#pragma omp parallel sections num_threads(QxParallelTeam::size()) if (count64(edges_.size()) >= QxParallelWork::kRecordItems)
    {
#pragma omp section
        {
            for (QxMeshVertex* v : vertices_) {
                v->scratch.reset();
            }
            for (QxMeshVertex* v : newVertices_) {
                mesh_.appendVertex(v);
            }
        }
#pragma omp section
        {
            for (QxMeshEdge* e : edges_) {
                delete e;
            }
            mesh_.firstEdge = mesh_.lastEdge = nullptr;
            mesh_.edgeCount = 0;
            for (QxMeshEdge* e : newEdges_) {
                mesh_.appendEdge(e);
            }
        }
#pragma omp section
        {
            for (QxMeshFace* f : faces_) {
                delete f; // with its work data and texture coordinates
            }
            mesh_.firstFace = mesh_.lastFace = nullptr;
            mesh_.faceCount = 0;
            for (QxMeshFace* f : newFaces_) {
                mesh_.appendFace(f);
            }
        }
    }
    edges_.clear();
    faces_.clear();
}
