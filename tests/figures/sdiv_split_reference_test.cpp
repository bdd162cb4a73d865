// The face split and the mesh copy on a mixed mesh (triangles, quads and a
// pentagon, a border, textured and untextured faces, partial materials),
// against a reference worked out from the index lists alone.

#include "figures/sdiv/QxSDivMesh.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

// Plain index data for one mesh, kept apart from the mesh records so that expected results can be
// derived without them. Entry f of faces, counts, materials and mapped describes the same face,
// and counts[f] equals faces[f].size().
struct SplitReferenceFixture {
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> faces;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceMaterial> materials;
    // Per face: whether it maps kind 1 and kind 4 (u = x + k, v = y * k).
    std::vector<std::pair<bool, bool>> mapped;
};

// A 4 x 3 grid of unit squares, some cut into two triangles, one replaced by
// a pentagon through an extra point; faces alternate textures and materials.
SplitReferenceFixture splitReferenceMesh() {
    // The result is 21 positions and 15 faces: 8 quads, 6 triangles and a pentagon. Cells are
    // wound alike, so neighbouring faces run their common edge in opposite directions, which is
    // what pairs half-edges as twins.
    SplitReferenceFixture m;
    for (int y = 0; y <= 3; ++y)
        for (int x = 0; x <= 4; ++x)
            m.positions.emplace_back(x * 1.25, y * 0.75, 0.1 * ((x * 3 + y * 5) % 7));
    m.positions.emplace_back(2.5, 2.5, 0.3); // apex of the pentagon (index 20)
    const auto at = [](int x, int y) { return y * 5 + x; };
    // The tests only compare these pointers for equality, so arbitrary distinct non-null addresses
    // are enough and no object has to exist behind them.
    auto* red = reinterpret_cast<QxMaterial*>(std::uintptr_t{0x40});
    auto* wood = reinterpret_cast<QxTexture*>(std::uintptr_t{0x80});
    int n = 0;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x, ++n) {
            const std::int32_t a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1),
                               d = at(x, y + 1);
            // This case has to come before the modulo test: cell (2, 2) has x + y = 4 and 4 % 3 ==
            // 1, so it would be cut into triangles instead. The extra point goes between c and d,
            // on the border, so no neighbour's edge is affected.
            if (y == 2 && x == 2) {
                m.faces.push_back({a, b, c, 20, d});
            } else if ((x + y) % 3 == 1) {
                m.faces.push_back({a, b, c});
                m.faces.push_back({a, c, d});
            } else {
                m.faces.push_back({a, b, c, d});
            }
        }
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        m.counts.push_back(static_cast<std::int32_t>(m.faces[f].size()));
        // Materials repeat every 3 faces and mappings every 4, so the 15 faces meet every
        // combination of the two. Even faces map kind 1, faces 1, 5, 9 and 13 map kind 4, and
        // faces 3, 7 and 11 map nothing; no face maps both.
        m.materials.push_back(f % 3 == 0 ? QxSDivFaceMaterial{red, wood} : QxSDivFaceMaterial{});
        m.mapped.emplace_back(f % 2 == 0, f % 4 == 1);
    }
    return m;
}

// Builds a new set on each call, because the arrays are owned by unique_ptr and pass to the mesh.
// A face that maps nothing gets a null array, not an array of null entries; the split test expects
// its quads to have none either.
std::vector<QxSDivFaceTexCoords> splitReferenceTexCoords(const SplitReferenceFixture& m) {
    std::vector<QxSDivFaceTexCoords> all;
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        QxSDivFaceTexCoords array;
        if (m.mapped[f].first || m.mapped[f].second) {
            // The length 7 matches the kind count the tests give to QxSDivMesh and the bound of
            // their loops over kinds.
            array = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
            for (const int kind : {1, 4}) {
                if (!(kind == 1 ? m.mapped[f].first : m.mapped[f].second))
                    continue;
                auto t = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(m.faces[f].size()));
                t->identifier = static_cast<std::uint64_t>(100 + kind);
                for (std::size_t c = 0; c < m.faces[f].size(); ++c) {
                    const Qx3DPoint& p = m.positions[static_cast<std::size_t>(m.faces[f][c])];
                    // The kind enters both coordinates, so data filed under the wrong kind shows
                    // up as wrong values. Vertex 6 at (1.25, 0.75) gets u = 5.25 and v = 3 for
                    // kind 4.
                    t->getU()[c] = static_cast<float>(p.x + kind);
                    t->getV()[c] = static_cast<float>(p.y * kind);
                }
                array[kind] = std::move(t);
            }
        }
        all.push_back(std::move(array));
    }
    return all;
}

// Returns its result through a parameter because ASSERT_TRUE can only be used in a function
// returning void.
void buildSplitReferenceMesh(QxSDivMesh& mesh, const SplitReferenceFixture& m) {
    ASSERT_TRUE(mesh.build(m.positions, m.faces, m.counts, splitReferenceTexCoords(m), m.materials));
    // Sharp edges (both halves) along the first inner row line, and one cusp.
    for (QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        if (QxPolygonMesh::positionOf(e->origin).y == 0.75 &&
            QxPolygonMesh::positionOf(e->next->origin).y == 0.75)
            QxSDivMesh::sdivEdge(e)->crease = true;
    // This is the vertex with index 1. The cusp flag is checked by the copy test only.
    QxSDivMesh::sdivVertex(mesh.firstVertex->next)->cusp = true;
}

// Kept in float, not double: the checks ask for exact equality, so the reference has to round at
// the same steps as the mesh data.
struct SplitReferenceUV {
    float u = 0.0f;
    float v = 0.0f;
};

TEST(SDivSplitReference, SplitMatchesTheIndexReference) {
    const SplitReferenceFixture m = splitReferenceMesh();
    QxSDivMesh mesh(7);
    buildSplitReferenceMesh(mesh, m);
    std::vector<std::int32_t> parents;
    mesh.splitFaces(parents);

    // Reference: edges in build order (face by face, corner by corner); a
    // midpoint vertex for each edge whose reverse edge came before it got
    // none, numbered after the old vertices; then one centre per face.
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> midOf;
    // Old vertices keep both their index and their position; splitting only appends points,
    // starting at index 21.
    std::vector<Qx3DPoint> expectedPositions = m.positions;
    std::vector<std::vector<std::int32_t>> mids(m.faces.size());
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const auto& c = m.faces[f];
        for (std::size_t k = 0; k < c.size(); ++k) {
            // The modulo closes the cycle. Face 0 {0, 1, 6, 5} creates midpoints 21, 22, 23 and
            // 24; face 1 {1, 2, 7} creates 25, 26 and 27. Face 2 {1, 7, 6} then reuses 27 for 1-7,
            // creates 28 for 7-6 and reuses 22 for 6-1.
            const std::int32_t a = c[k], b = c[(k + 1) % c.size()];
            const auto reverse = midOf.find({b, a});
            std::int32_t mid;
            if (reverse != midOf.end()) {
                mid = reverse->second;
            } else {
                mid = static_cast<std::int32_t>(expectedPositions.size());
                expectedPositions.push_back((m.positions[static_cast<std::size_t>(a)] +
                                             m.positions[static_cast<std::size_t>(b)]) *
                                            0.5);
            }
            midOf[{a, b}] = mid;
            // mids[f][k] lies on the edge leaving corner k, so the edge arriving at corner k has
            // its midpoint at the previous index.
            mids[f].push_back(mid);
        }
    }
    // The mesh has 35 distinct edges, so the centres start at 21 + 35 = 56 and face f has centre
    // 56 + f.
    const auto firstCentre = static_cast<std::int32_t>(expectedPositions.size());
    for (const auto& c : m.faces) {
        Qx3DPoint sum;
        for (const std::int32_t i : c)
            sum += m.positions[static_cast<std::size_t>(i)];
        // Equality is exact, so the corners are summed in face order and multiplied by the
        // reciprocal; dividing by 3 or 5 could differ in the last bit. The texture centres further
        // down do divide.
        expectedPositions.push_back(sum * (1.0 / static_cast<double>(c.size())));
    }

    std::vector<std::vector<std::int32_t>> lists;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> tex;
    std::vector<QxSDivFaceMaterial> materials;
    mesh.copyTopologyAndData(lists, counts, tex, materials);
    std::vector<Qx3DPoint> positions;
    mesh.getVertexPositions(positions);
    ASSERT_EQ(positions.size(), expectedPositions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(positions[i].x, expectedPositions[i].x) << i;
        EXPECT_EQ(positions[i].y, expectedPositions[i].y) << i;
        EXPECT_EQ(positions[i].z, expectedPositions[i].z) << i;
    }

    // q runs over the new quads, which are expected face by face and, within a face, corner by
    // corner.
    std::size_t q = 0;
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const auto& c = m.faces[f];
        const std::size_t n = c.size();
        for (std::size_t j = 0; j < n; ++j, ++q) {
            ASSERT_LT(q, lists.size());
            // Adding n first keeps the unsigned subtraction from wrapping at j = 0: with n = 4
            // this gives 3. For face 0 the first two quads are then {0, 21, 56, 24} and {1, 22,
            // 56, 21}.
            const std::size_t jp = (j + n - 1) % n;
            EXPECT_EQ(lists[q], (std::vector<std::int32_t>{c[j], mids[f][j],
                                                           firstCentre + static_cast<std::int32_t>(f),
                                                           mids[f][jp]}))
                << "face " << f << " corner " << j;
            EXPECT_EQ(parents[q], static_cast<std::int32_t>(f));
            EXPECT_EQ(materials[q], m.materials[f]);
            const bool anyMapped = m.mapped[f].first || m.mapped[f].second;
            ASSERT_EQ(static_cast<bool>(tex[q]), anyMapped) << q;
            if (!anyMapped)
                continue;
            for (int kind = 0; kind < 7; ++kind) {
                const bool wanted = (kind == 1 && m.mapped[f].first) || (kind == 4 && m.mapped[f].second);
                ASSERT_EQ(static_cast<bool>(tex[q][kind]), wanted) << q << " kind " << kind;
                if (!wanted)
                    continue;
                // Recomputes the coordinates from the positions with the same casts as the
                // builder, since the arrays built there now belong to the mesh.
                const auto uvAt = [&](std::size_t corner) {
                    const Qx3DPoint& p = m.positions[static_cast<std::size_t>(c[corner])];
                    return SplitReferenceUV{static_cast<float>(p.x + kind),
                                            static_cast<float>(p.y * kind)};
                };
                // Midpoint on the edge from corner a to the next one. For kind 4 on face 1,
                // corners 0 and 1 have u = 5.25 and 6.5, giving 5.875.
                const auto half = [&](std::size_t a) {
                    const SplitReferenceUV s = uvAt(a), t = uvAt((a + 1) % n);
                    return SplitReferenceUV{(s.u + t.u) * 0.5f, (s.v + t.v) * 0.5f};
                };
                SplitReferenceUV centre;
                for (std::size_t k = 0; k < n; ++k) {
                    centre.u += uvAt(k).u;
                    centre.v += uvAt(k).v;
                }
                centre = {centre.u / static_cast<float>(n), centre.v / static_cast<float>(n)};
                // Same order as the indices in lists[q]: old corner, midpoint ahead, centre,
                // midpoint behind. Entry k of the texture record therefore belongs to corner k of
                // the quad.
                const SplitReferenceUV expected[4] = {uvAt(j), half(j), centre, half(jp)};
                EXPECT_EQ(tex[q][kind]->identifier, static_cast<std::uint64_t>(100 + kind));
                for (int k = 0; k < 4; ++k) {
                    EXPECT_EQ(tex[q][kind]->getU()[k], expected[k].u) << q << " corner " << k;
                    EXPECT_EQ(tex[q][kind]->getV()[k], expected[k].v) << q << " corner " << k;
                }
            }
        }
    }
    // The loop stops on too few quads; this catches surplus ones. One quad per old corner makes
    // 55.
    EXPECT_EQ(q, lists.size());

    // Twins pair reverse edges; both halves of the sharp row line stay
    // sharp (8 old half-edges, 16 new), spokes never are.
    int sharp = 0;
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext) {
        ASSERT_EQ(e->next->prev, e);
        // Border half-edges have no twin and are skipped here.
        if (e->twin) {
            EXPECT_EQ(e->twin->twin, e);
            EXPECT_EQ(e->twin->origin, e->next->origin);
            EXPECT_EQ(QxSDivMesh::sdivEdge(e)->crease, QxSDivMesh::sdivEdge(e->twin)->crease);
        }
        sharp += QxSDivMesh::sdivEdge(e)->crease ? 1 : 0;
    }
    EXPECT_EQ(sharp, 16);
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next) {
        if (v->edge) {
            EXPECT_EQ(v->edge->origin, v);
        }
    }
}

// The copy has the same lists in the same order, the same links between
// corresponding records, the flags and deep copies of the face data.
TEST(SDivSplitReference, CopyRepeatsEveryLinkAndFlag) {
    const SplitReferenceFixture m = splitReferenceMesh();
    QxSDivMesh source(7);
    buildSplitReferenceMesh(source, m);
    std::vector<std::int32_t> parents;
    source.splitFaces(parents); // list order no longer the build's

    QxSDivMesh copy(7);
    copy.copyFrom(source);
    // The loops below walk both lists in step and test only the source's pointer for the end, so
    // differing counts must stop the test first.
    ASSERT_EQ(copy.vertexCount, source.vertexCount);
    ASSERT_EQ(copy.edgeCount, source.edgeCount);
    ASSERT_EQ(copy.faceCount, source.faceCount);

    // Maps each record's address to its place in its own list. Numbers restart at 0 for vertices,
    // edges and faces, which is unambiguous because a comparison always sets two links of the same
    // type against each other.
    std::map<const void*, int> sourceNumber;
    std::map<const void*, int> copyNumber;
    int i = 0;
    for (const QxMeshVertex *v = source.firstVertex, *w = copy.firstVertex; v; v = v->next, w = w->next, ++i) {
        sourceNumber[v] = i;
        copyNumber[w] = i;
    }
    i = 0;
    for (const QxMeshEdge *e = source.firstEdge, *d = copy.firstEdge; e; e = e->listNext, d = d->listNext, ++i) {
        sourceNumber[e] = i;
        copyNumber[d] = i;
    }
    i = 0;
    for (const QxMeshFace *f = source.firstFace, *g = copy.firstFace; f; f = f->next, g = g->next, ++i) {
        sourceNumber[f] = i;
        copyNumber[g] = i;
    }
    // Null matches only null. A link leading out of its mesh, such as a copied record still
    // pointing into the source, is missing from the map, so at() throws and the test fails.
    const auto same = [&](const void* a, const void* b) {
        if (!a || !b)
            return a == b;
        return sourceNumber.at(a) == copyNumber.at(b);
    };
    for (const QxMeshVertex *v = source.firstVertex, *w = copy.firstVertex; v; v = v->next, w = w->next) {
        EXPECT_TRUE(same(v->edge, w->edge));
        EXPECT_EQ(QxPolygonMesh::positionOf(v), QxPolygonMesh::positionOf(w));
        EXPECT_EQ(QxSDivMesh::sdivVertex(v)->cusp, QxSDivMesh::sdivVertex(w)->cusp);
    }
    for (const QxMeshEdge *e = source.firstEdge, *d = copy.firstEdge; e; e = e->listNext, d = d->listNext) {
        EXPECT_TRUE(same(e->prev, d->prev));
        EXPECT_TRUE(same(e->next, d->next));
        EXPECT_TRUE(same(e->twin, d->twin));
        EXPECT_TRUE(same(e->origin, d->origin));
        EXPECT_TRUE(same(e->face, d->face));
        EXPECT_EQ(QxSDivMesh::sdivEdge(e)->crease, QxSDivMesh::sdivEdge(d)->crease);
    }
    for (const QxMeshFace *f = source.firstFace, *g = copy.firstFace; f; f = f->next, g = g->next) {
        EXPECT_TRUE(same(f->edge, g->edge));
        const QxSDivFace* a = QxSDivMesh::sdivFace(f);
        const QxSDivFace* b = QxSDivMesh::sdivFace(g);
        EXPECT_EQ(a->cornerCount, b->cornerCount);
        EXPECT_EQ(a->material, b->material);
        EXPECT_EQ(a->texture, b->texture);
        ASSERT_EQ(static_cast<bool>(a->texCoords), static_cast<bool>(b->texCoords));
        if (!a->texCoords)
            continue;
        for (int k = 0; k < 7; ++k) {
            ASSERT_EQ(static_cast<bool>(a->texCoords[k]), static_cast<bool>(b->texCoords[k]));
            if (!a->texCoords[k])
                continue;
            // Equal values in the same object would mean shared data, so the addresses have to
            // differ before the values are compared.
            EXPECT_NE(a->texCoords[k].get(), b->texCoords[k].get());
            for (int c = 0; c < a->cornerCount; ++c) {
                EXPECT_EQ(a->texCoords[k]->getU()[c], b->texCoords[k]->getU()[c]);
                EXPECT_EQ(a->texCoords[k]->getV()[c], b->texCoords[k]->getV()[c]);
            }
        }
    }
}

} // namespace
