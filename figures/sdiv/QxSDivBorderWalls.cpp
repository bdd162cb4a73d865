/*
 * Cuts a region of faces off a half-edge mesh along its border and joins the two sides again with
 * columns of wall quads. splitRegionBorder records the border edges, links them while the old
 * twins still stand, then gives the region its own top vertices. From those records buildWalls
 * fills the gap, and appendRingVertices hands the in-between vertices to the mesh. Edge marks tie
 * the steps together, since recordOf uses them to get from an edge to its record.
 */
#include "figures/sdiv/QxSDivBorderWalls.h"

#include <array>

namespace {

bool isOutgoing(const QxMeshEdge* e, const QxMeshVertex* v) {
    return e->origin == v;
}

} // namespace

QxSDivBorderWalls::QxSDivBorderWalls(QxSDivSurfaceMesh& mesh, std::size_t ringSize)
    : mesh_(mesh), ringSize_(ringSize) {
    // recordOf reads a mark as a position, so values left from other uses must be gone before the
    // first border is added.
    for (QxMeshEdge* e = mesh_.firstEdge; e; e = e->listNext) {
        e->mark = 0;
    }
}

QxSDivBorderWalls::~QxSDivBorderWalls() {
    for (QxSDivBorderRecord& r : borders) {
        r.edge->mark = 0;
    }
}

// The returned reference lasts only until the next call, because the growing vector may move its
// records.
QxSDivBorderRecord& QxSDivBorderWalls::addBorder(QxMeshEdge* e) {
    QxSDivBorderRecord& r = borders.emplace_back();
    r.edge = e;
    r.oldVertex = e->origin;
    // Kept here because buildWalls overwrites e's own twin with the top wall edge.
    r.outerTwin = e->twin;
    r.ring.reserve(ringSize_);
    for (std::size_t i = 0; i < ringSize_; ++i) {
        std::unique_ptr<QxMeshVertex> v(mesh_.newVertex());
        QxPolygonMesh::positionOf(v.get()) = QxPolygonMesh::positionOf(e->origin);
        r.ring.push_back(std::move(v));
    }
    // The mark names the record (position + 1), so 0 still means "none".
    e->mark = static_cast<std::int32_t>(borders.size());
    return r;
}

QxSDivBorderRecord* QxSDivBorderWalls::recordOf(const QxMeshEdge* e) {
    if (!e || e->mark <= 0 || static_cast<std::size_t>(e->mark) > borders.size()) {
        return nullptr;
    }
    QxSDivBorderRecord& r = borders[static_cast<std::size_t>(e->mark) - 1];
    // A mark can be in range and still not come from this list; comparing the edge settles it.
    return r.edge == e ? &r : nullptr;
}

void QxSDivBorderWalls::linkBorders() {
    // A sound region border is reached within one turn about the vertex; the
    // bound only keeps a damaged mesh from looping.
    const auto limit = static_cast<std::size_t>(mesh_.edgeCount) + 1;
    for (std::size_t i = 0; i < borders.size(); ++i) {
        if (borders[i].hasPrev) {
            continue;
        }
        // g ends at the vertex where this border edge starts. Its twin's prev is the next edge
        // ending there, so the walk turns about that vertex until it meets a recorded edge. A
        // missing twin ends it with null and the link stays unset.
        QxMeshEdge* g = borders[i].edge->prev;
        for (std::size_t n = 0; g && !recordOf(g) && n < limit; ++n) {
            g = g->twin ? g->twin->prev : nullptr;
        }
        if (QxSDivBorderRecord* r = recordOf(g)) {
            r->nextBorder = i;
            r->hasNext = true;
            borders[i].prevBorder = static_cast<std::size_t>(g->mark) - 1;
            borders[i].hasPrev = true;
        }
    }
    // The same walk in the other direction, over edges leaving the end vertex, for records still
    // without a next.
    for (std::size_t i = 0; i < borders.size(); ++i) {
        if (borders[i].hasNext) {
            continue;
        }
        QxMeshEdge* g = borders[i].edge->next;
        for (std::size_t n = 0; g && !recordOf(g) && n < limit; ++n) {
            g = g->twin ? g->twin->next : nullptr;
        }
        if (QxSDivBorderRecord* r = recordOf(g)) {
            r->prevBorder = i;
            r->hasPrev = true;
            borders[i].nextBorder = static_cast<std::size_t>(g->mark) - 1;
            borders[i].hasNext = true;
        }
    }
}

void QxSDivBorderWalls::buildWalls(unsigned levels, bool copyCreases,
                                   std::vector<QxMeshFace*>& wallFaces) {
    if (levels == 0) {
        for (QxSDivBorderRecord& r : borders) {
            if (r.outerTwin && r.outerTwin->twin == r.edge) {
                r.outerTwin->twin = nullptr;
            }
            r.edge->twin = nullptr;
        }
        return;
    }
    // A negative count would become a huge array size when converted to unsigned.
    const std::int32_t kinds = mesh_.textureKindCount > 0 ? mesh_.textureKindCount : 0;
    for (std::size_t b = 0; b < borders.size(); ++b) {
        QxSDivBorderRecord& r = borders[b];
        const QxSDivBorderRecord& next = borders[r.hasNext ? r.nextBorder : b];
        QxMeshEdge* h = r.edge;
        QxMeshVertex* const t0 = h->origin;
        QxMeshVertex* const t1 = h->next->origin;
        const bool cuspColumn = QxSDivMesh::sdivVertex(t0)->cusp;
        QxMeshEdge* above = nullptr;
        for (unsigned i = 0; i < levels; ++i) {
            // The order is T1, T0, below T0, below T1: e[0] runs against h, e[1] down, e[2] along
            // h and e[3] up. With levels = 3 the rows are top, ring[0], ring[1], old vertices, so
            // the quad at i = 1 lies between ring[0] and ring[1]. Rings need at least levels - 1
            // vertices.
            std::array<QxMeshVertex*, 4> c{};
            if (i == 0) {
                c[0] = t1;
                c[1] = t0;
            } else {
                c[0] = next.ring[i - 1].get();
                c[1] = r.ring[i - 1].get();
            }
            if (i + 1 == levels) {
                c[2] = r.oldVertex;
                c[3] = next.oldVertex;
            } else {
                c[2] = r.ring[i].get();
                c[3] = next.ring[i].get();
            }
            QxSDivFace* face = QxSDivMesh::sdivFace(mesh_.newFace());
            std::array<QxMeshEdge*, 4> e{};
            for (QxMeshEdge*& x : e) {
                x = mesh_.newEdge();
            }
            for (std::size_t k = 0; k < 4; ++k) {
                e[k]->origin = c[k];
                e[k]->next = e[(k + 1) % 4];
                e[k]->prev = e[(k + 3) % 4];
                e[k]->face = face;
                if (!c[k]->edge) {
                    c[k]->edge = e[k]; // ring vertices, and bottoms left without an edge
                }
                mesh_.appendEdge(e[k]);
            }
            face->edge = e[0];
            face->cornerCount = 4;
            face->texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kinds);
            mesh_.appendFace(face);
            wallFaces.push_back(face);

            // The edge above is h for the first quad and the previous quad's e[2] after that.
            // Replacing h's twin here also gives the column pass its way from h into the wall.
            QxMeshEdge* top = i == 0 ? h : above;
            e[0]->twin = top;
            top->twin = e[0];
            if (i == 0 && copyCreases) {
                QxSDivMesh::sdivEdge(e[0])->crease = QxSDivMesh::sdivEdge(h)->crease;
            }
            if (cuspColumn) {
                QxSDivMesh::sdivEdge(e[1])->crease = true;
            }
            if (i + 1 == levels && r.outerTwin) {
                e[2]->twin = r.outerTwin;
                r.outerTwin->twin = e[2];
                if (copyCreases) {
                    QxSDivMesh::sdivEdge(e[2])->crease = QxSDivMesh::sdivEdge(r.outerTwin)->crease;
                }
            }
            above = e[2];
        }
    }
    // Columns: the down edge under a top vertex pairs with the up edge of the
    // wall of the border edge before it.
    for (QxSDivBorderRecord& r : borders) {
        // Pairing needs the walls of both records, so it waits until all are built: record 0 may
        // follow the last one.
        if (!r.hasPrev) {
            continue;
        }
        QxMeshEdge* c = r.edge->twin;
        QxMeshEdge* d = borders[r.prevBorder].edge->twin;
        for (unsigned i = 0; i < levels && c && d; ++i) {
            QxMeshEdge* down = c->next;
            QxMeshEdge* up = d->prev;
            down->twin = up;
            up->twin = down;
            // Both halves, so the refinement sees the crease whichever half
            // it meets first.
            const bool crease =
                QxSDivMesh::sdivEdge(down)->crease || QxSDivMesh::sdivEdge(up)->crease;
            QxSDivMesh::sdivEdge(down)->crease = crease;
            QxSDivMesh::sdivEdge(up)->crease = crease;
            // Two steps from a quad's top edge lie its bottom edge, whose twin is the top edge one
            // level down; d goes there backwards. After the last level this leads to outerTwin or
            // null, but the level count has then ended the loop.
            c = c->next->next->twin;
            d = d->prev->prev->twin;
        }
    }
}

// Must come after buildWalls, which reads the rings by index; afterwards the records hold no ring
// vertices.
void QxSDivBorderWalls::appendRingVertices() {
    for (QxSDivBorderRecord& r : borders) {
        for (std::unique_ptr<QxMeshVertex>& v : r.ring) {
            mesh_.appendVertex(v.release());
        }
        r.ring.clear();
    }
}

std::unordered_set<const QxMeshFace*>
splitRegionBorder(QxSDivSurfaceMesh& mesh, QxSDivBorderWalls& walls,
                  const std::vector<std::int32_t>& region,
                  std::unordered_set<const QxMeshVertex*>& moving) {
    std::unordered_set<const QxMeshFace*> marked;
    // Numbers outside the face array are skipped and repeats collapse, so the region can be
    // smaller than the list, or empty.
    for (std::int32_t index : region) {
        if (index >= 0 && static_cast<std::size_t>(index) < mesh.faces.size()) {
            marked.insert(mesh.faces[static_cast<std::size_t>(index)]);
        }
    }
    const auto isMarked = [&marked](const QxMeshFace* f) { return marked.count(f) != 0; };

    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        if (isMarked(e->face) && (!e->twin || !isMarked(e->twin->face))) {
            walls.addBorder(e);
        }
    }
    walls.linkBorders();

    std::vector<QxMeshFace*> faceRing;
    std::vector<QxMeshEdge*> ring;
    // Runs before any origin changes, as the outgoing test compares origins, and before the new
    // top vertices join the list being walked.
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        faceRing.clear();
        collectFaceRing(faceRing, v);
        collectVertexRing(ring, v);
        bool interior = !faceRing.empty();
        for (const QxMeshFace* f : faceRing) {
            interior = interior && isMarked(f);
        }
        for (const QxMeshEdge* e : ring) {
            interior = interior && e->twin != nullptr;
        }
        if (interior) {
            moving.insert(v);
        } else if (v->edge && isMarked(v->edge->face)) {
            // Stay attached to the part that remains.
            QxMeshEdge* kept = nullptr;
            for (QxMeshEdge* e : ring) {
                if (isOutgoing(e, v) && !isMarked(e->face)) {
                    kept = e;
                    break;
                }
            }
            // Null when no remaining face has an edge leaving v; buildWalls or attachLooseVertices
            // can supply one later.
            v->edge = kept;
        }
    }

    const auto limit = static_cast<std::size_t>(mesh.edgeCount) + 1;
    // One top per border edge, not per old vertex: where two separate fans of the region touch at
    // a vertex, two border edges leave it and each fan gets its own top.
    for (QxSDivBorderRecord& r : walls.borders) {
        QxMeshEdge* e = r.edge;
        QxMeshVertex* old = e->origin;
        QxMeshVertex* top = mesh.newVertex();
        QxSDivMesh::sdivVertex(top)->cusp = QxSDivMesh::sdivVertex(old)->cusp;
        QxPolygonMesh::positionOf(top) = QxPolygonMesh::positionOf(old);
        top->edge = e;
        mesh.appendVertex(top);
        moving.insert(top);
        r.oldVertex = old;
        e->origin = top;
        // Through the region about the old vertex, up to the border edge
        // that ends there: every edge of this fan leaves the new vertex.
        QxMeshEdge* h = e->prev;
        for (std::size_t n = 0; !walls.recordOf(h) && n < limit; ++n) {
            QxMeshEdge* t = h->twin;
            if (!t || t == e) {
                break;
            }
            // h ends at the old vertex, so its twin t leaves it. With region faces A and B there
            // and e in A, e->prev is the shared edge, its twin in B moves to the new top, and that
            // twin's prev is the border edge that stops the walk.
            t->origin = top;
            h = t->prev;
        }
    }
    return marked;
}

Qx3DPoint ringNormalSum(QxMeshVertex* v) {
    std::vector<QxMeshEdge*> ring;
    collectVertexRing(ring, v);
    std::vector<const Qx3DPoint*> ends;
    for (std::size_t i = 0; i < ring.size(); i += 2) {
        ends.push_back(&QxPolygonMesh::positionOf(ring[i]->next->origin));
    }
    Qx3DPoint sum;
    if (ends.empty()) {
        return sum;
    }
    const Qx3DPoint& p = QxPolygonMesh::positionOf(v);
    // The modulo closes the fan: four ends give the pairs (0,1), (1,2), (2,3), (3,0). A single end
    // adds nothing, and with two ends the products cancel.
    for (std::size_t j = 1; j <= ends.size(); ++j) {
        sum += Qx3DPoint::cross(*ends[j - 1] - p, *ends[j % ends.size()] - p);
    }
    return sum;
}

void attachLooseVertices(QxSDivSurfaceMesh& mesh) {
    std::unordered_set<const QxMeshVertex*> loose;
    for (QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        if (!v->edge) {
            loose.insert(v);
        }
    }
    // One pass serves all loose vertices. erase succeeds once per vertex, so the first edge in
    // list order wins; a vertex that no edge leaves stays loose.
    for (QxMeshEdge* e = mesh.firstEdge; e && !loose.empty(); e = e->listNext) {
        if (loose.erase(e->origin) != 0) {
            e->origin->edge = e;
        }
    }
}

Qx3DVector unitDirection(const Qx3DPoint& p) {
    const Qx3DPoint n = p.normalized();
    return {n.x, n.y, n.z};
}
