// The refinement steps' whole output pinned record by record: list order,
// every link, crease and cusp flags, corner counts, partial materials,
// texture coordinates and the Loop step's selection, on one and on all
// threads. Set KM_PRINT_MESH_DIGESTS=1 to print the digests for recording.
#include "figures/sdiv/QxSDivMesh.h"
#include "tests/figures/sdiv_mixed_grid.h"
#include "tests/support/test_digest.h"
#include "geometry/QxParallelTeam.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

// Helpers named apart: test files compile in unity batches.
namespace sdivsteprecords {

using IndexLists = std::vector<std::vector<std::int32_t>>;

using test_digest::mix;

void mixFloat(std::uint64_t& hash, float value) { mix(hash, test_digest::bitsOf(value)); }

void mixDouble(std::uint64_t& hash, double value) { mix(hash, test_digest::bitsOf(value)); }

// Stand-ins for the partial materials: only their addresses are compared.
alignas(16) unsigned char materialTags[2][16];

// The index must be 0 or 1. The pointer is only an identity: this file compares it and never reads
// through it.
QxMaterial* materialTag(int i) {
    return reinterpret_cast<QxMaterial*>(materialTags[i]);
}

// Eight bytes into the 16-byte row, so a texture tag never equals a material tag and a mix-up of
// the two changes the digest.
QxTexture* textureTag(int i) {
    return reinterpret_cast<QxTexture*>(materialTags[i] + 8);
}

// Every record by its list position; a link outside the lists counts as -2.
std::uint64_t digestOf(const QxSDivMesh& m, const std::vector<bool>* selection) {
    // Addresses differ between runs, so links are hashed as list positions. All three lists must
    // be numbered before the first link is mixed, as vertices point to edges and edges to faces.
    std::unordered_map<const void*, std::int64_t> number;
    std::int64_t i = 0;
    for (const QxMeshVertex* v = m.firstVertex; v; v = v->next)
        number[v] = i++;
    i = 0;
    for (const QxMeshEdge* e = m.firstEdge; e; e = e->listNext)
        number[e] = i++;
    i = 0;
    for (const QxMeshFace* f = m.firstFace; f; f = f->next)
        number[f] = i++;
    // Null becomes -1 and an unlisted record -2, so a missing link and a dangling one hash
    // differently from each other and from any position.
    const auto of = [&](const void* p) -> std::uint64_t {
        if (!p)
            return static_cast<std::uint64_t>(-1);
        const auto it = number.find(p);
        return it == number.end() ? static_cast<std::uint64_t>(-2)
                                  : static_cast<std::uint64_t>(it->second);
    };
    // The recorded digests depend on this start value and on the order of every mix call below;
    // changing either means recording them all again.
    std::uint64_t h = 14695981039346656037ull;
    mix(h, static_cast<std::uint64_t>(m.vertexCount));
    mix(h, static_cast<std::uint64_t>(m.edgeCount));
    mix(h, static_cast<std::uint64_t>(m.faceCount));
    for (const QxMeshVertex* v = m.firstVertex; v; v = v->next) {
        const auto* sv = QxSDivMesh::sdivVertex(v);
        mixDouble(h, sv->position.x);
        mixDouble(h, sv->position.y);
        mixDouble(h, sv->position.z);
        mix(h, sv->cusp ? 1 : 0);
        mix(h, of(v->edge));
    }
    for (const QxMeshEdge* e = m.firstEdge; e; e = e->listNext) {
        mix(h, of(e->origin));
        mix(h, of(e->next));
        mix(h, of(e->prev));
        mix(h, of(e->twin));
        mix(h, of(e->face));
        // The flag is mixed for each half of an edge, so twins that disagree show up.
        mix(h, QxSDivMesh::sdivEdge(e)->crease ? 1 : 0);
    }
    for (const QxMeshFace* f = m.firstFace; f; f = f->next) {
        const auto* sf = QxSDivMesh::sdivFace(f);
        mix(h, of(f->edge));
        mix(h, static_cast<std::uint64_t>(sf->cornerCount));
        // Tag addresses may change between runs, so the tag's number goes in instead; 0 stands for
        // null or any other pointer.
        mix(h, sf->material == materialTag(0) ? 1 : sf->material == materialTag(1) ? 2 : 0);
        mix(h, sf->texture == textureTag(0) ? 1 : sf->texture == textureTag(1) ? 2 : 0);
        mix(h, sf->texCoords ? 1 : 0);
        if (!sf->texCoords)
            continue;
        for (std::int32_t k = 0; k < m.textureKindCount; ++k) {
            const QxTexCoords* t = sf->texCoords[k].get();
            mix(h, t ? 1 : 0);
            if (!t)
                continue;
            mix(h, t->identifier);
            // The length goes in before the values, so a record one entry short hashes differently
            // from one padded with a zero.
            mix(h, static_cast<std::uint64_t>(t->getLength()));
            for (int c = 0; c < t->getLength(); ++c) {
                mixFloat(h, t->getU()[c]);
                mixFloat(h, t->getV()[c]);
            }
        }
    }
    if (selection) {
        mix(h, selection->size());
        for (bool b : *selection)
            mix(h, b ? 1 : 0);
    }
    return h;
}

// A size x size grid over a height field: quads, every fifth cell two
// triangles, pairs of cells merged into hexagons on every seventh row (or
// triangles only). Kinds 0 and 2 are mapped on most faces, every ninth face
// has no texture array, every fourth a partial material; some edges are
// creased and some vertices are cusps.
void buildGrid(QxSDivMesh& mesh, int size, bool trianglesOnly) {
    // Points run row by row: (x, y) has index y * (size + 1) + x. For x = 2, y = 1 the height is
    // 0.1 * 2 + 0.01 * 2 = 0.22.
    std::vector<Qx3DPoint> p;
    for (int y = 0; y <= size; ++y)
        for (int x = 0; x <= size; ++x)
            p.emplace_back(x, y, 0.1 * ((x * 7 + y * 3) % 5) + 0.01 * ((x * y) % 3));
    IndexLists faces = mixedGridFaces(size, trianglesOnly);
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> materials;
    for (std::size_t f = 0; f < faces.size(); ++f) {
        const auto n = static_cast<std::int32_t>(faces[f].size());
        counts.push_back(n);
        // Faces 1, 5, 9, 13 and so on get a pair. Face 1 has material 0 with texture 1, face 5
        // material 1 with texture 1, face 9 material 0 with texture 0, and face 21 material 1 with
        // texture 0, so all four pairs occur.
        materials.push_back(f % 4 == 1 ? QxSDivFaceMaterial{materialTag(f % 8 == 1 ? 0 : 1),
                                                            textureTag(f % 3 == 0 ? 0 : 1)}
                                       : QxSDivFaceMaterial{});
        // The entry is added before the skip, so faces 4, 13 and 22 hold a null array and the list
        // stays parallel to the faces.
        QxSDivFaceTexCoords& array = texCoords.emplace_back();
        if (f % 9 == 4)
            continue;
        // All slots start null and kind 1 is never filled. The mesh must have at least three
        // kinds, since slot 2 is written below.
        array = std::make_unique<std::unique_ptr<QxTexCoords>[]>(mesh.textureKindCount);
        for (int kind : {0, 2}) {
            if (kind == 2 && f % 5 == 2)
                continue;
            // Every seventh record is one entry short: missing entries read as 0.
            const int length = f % 7 == 6 ? n - 1 : n;
            auto t = std::make_unique<QxTexCoords>(length);
            t->identifier = 100 + static_cast<std::uint64_t>(kind);
            for (int c = 0; c < length; ++c) {
                const Qx3DPoint& q = p[static_cast<std::size_t>(faces[f][c])];
                // The shift by kind gives the two maps different values. With x = 3, size 6 and
                // kind 2, u is 0.5 + 0.2 = 0.7.
                t->getU()[c] = static_cast<float>(q.x / size) + 0.1f * static_cast<float>(kind);
                t->getV()[c] = static_cast<float>(q.y / size) * 0.7f;
            }
            array[kind] = std::move(t);
        }
    }
    // A failed fatal assertion returns from this function only, and needs it to return void; the
    // caller carries on.
    ASSERT_TRUE(mesh.build(p, faces, counts, std::move(texCoords), materials));
    int e = 0;
    for (QxMeshEdge* h = mesh.firstEdge; h; h = h->listNext, ++e) {
        // Half-edges 3, 14, 25 and so on are creased by list position. The twin is marked too so
        // both halves agree; it is null where an edge has no second half.
        if (e % 11 == 3) {
            QxSDivMesh::sdivEdge(h)->crease = true;
            if (h->twin)
                QxSDivMesh::sdivEdge(h->twin)->crease = true;
        }
    }
    int v = 0;
    for (QxMeshVertex* q = mesh.firstVertex; q; q = q->next, ++v)
        QxSDivMesh::sdivVertex(q)->cusp = v % 13 == 5;
}

// The switch in runCase has no default, so a new value without its own case would leave the mesh
// unrefined.
enum class Step { catmullClark, loop, dooSabin };

// The cases fill this by position, so the field order matters. One digest serves every thread
// count.
struct RecordCase {
    const char* name;
    Step step;
    int size;
    bool trianglesOnly;
    int steps;
    std::uint64_t digest;
};

std::uint64_t runCase(const RecordCase& c) {
    QxSDivMesh mesh(3);
    buildGrid(mesh, c.size, c.trianglesOnly);
    // The Loop step reads half the faces as selected.
    std::vector<bool> selection;
    // Blocks of five alternate: faces 0 to 4 are selected, 5 to 9 are not, 10 to 14 are again.
    for (int f = 0; f < mesh.faceCount; ++f)
        selection.push_back((f / 5) % 2 == 0);
    // Each step refines the previous result, and a second Loop step receives the selection as the
    // first left it.
    for (int s = 0; s < c.steps; ++s) {
        switch (c.step) {
        case Step::catmullClark:
            mesh.subdivide();
            break;
        case Step::loop:
            mesh.loopSubdivideSelection(selection);
            break;
        case Step::dooSabin:
            mesh.dooSabinSubdivide();
            break;
        }
    }
    return digestOf(mesh, c.step == Step::loop ? &selection : nullptr);
}

} // namespace sdivsteprecords

namespace {

using namespace sdivsteprecords;

TEST(SDivStepRecords, EveryRecordLinkAndAttributeKeepsItsValueOnAnyThreadCount) {
    const std::vector<RecordCase> cases = {
        {"catmull-clark, small", Step::catmullClark, 6, false, 2, 0x7cbbba5925e6e553ull},
        {"catmull-clark, large", Step::catmullClark, 70, false, 1, 0x67db595089d44ff8ull},
        {"loop, triangles", Step::loop, 8, true, 2, 0x65df185704a72659ull},
        {"loop, mixed polygons", Step::loop, 9, false, 1, 0x8971f3de89d02ddcull},
        {"loop, large", Step::loop, 70, true, 1, 0x28ad78461e304b2dull},
        {"doo-sabin", Step::dooSabin, 9, false, 2, 0x298f47785a6bc089ull},
    };
    // Read before any limit below is in force.
    const int all = QxParallelTeam::size();
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int threads : {1, all}) {
            // Lives until the end of the loop body, so it covers both building and refining the
            // mesh.
            const QxParallelTeam::ScopedLimit limit(threads);
            const std::uint64_t d = runCase(c);
            // Only the variable's presence counts, so even an empty value prints.
            if (std::getenv("KM_PRINT_MESH_DIGESTS") != nullptr)
                std::printf("%s (%d threads): 0x%016llxull\n", c.name, threads,
                            static_cast<unsigned long long>(d));
            // A mismatch does not stop the loop, so one run reports every case.
            EXPECT_EQ(d, c.digest) << threads << " threads";
        }
    }
}

} // namespace
