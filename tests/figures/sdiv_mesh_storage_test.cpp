// The subdivision mesh keeps its records in pools of its own: every kind of
// copy must link only its own records and survive its source, and records
// deleted by an edit leave the others intact when a refinement step takes
// their slots again. Under the address sanitizer a dangling link or a slot
// freed too early fails these tests.
#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"

#include "sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every link of the mesh names a record of its own lists; empty when so.
std::string sdivStorageForeignLinks(const QxSDivMesh& mesh) {
    std::set<const void*> own;
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next)
        own.insert(v);
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        own.insert(e);
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next)
        own.insert(f);
    std::string faults;
    for (const QxMeshVertex* v = mesh.firstVertex; v; v = v->next)
        if (v->edge != nullptr && !own.count(v->edge))
            faults += "vertex edge; ";
    for (const QxMeshEdge* e = mesh.firstEdge; e; e = e->listNext)
        for (const void* p : {static_cast<const void*>(e->prev), static_cast<const void*>(e->next),
                              static_cast<const void*>(e->twin), static_cast<const void*>(e->origin),
                              static_cast<const void*>(e->face)})
            if (p != nullptr && !own.count(p))
                faults += "edge link; ";
    for (const QxMeshFace* f = mesh.firstFace; f; f = f->next)
        if (f->edge != nullptr && !own.count(f->edge))
            faults += "face edge; ";
    return faults;
}

struct SDivStorageSnapshot {
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> corners;
    std::vector<std::vector<unsigned char>> creases;
    std::vector<bool> cusps;
};

SDivStorageSnapshot sdivStorageSnapshot(const QxSDivMesh& mesh) {
    SDivStorageSnapshot s;
    mesh.getVertexPositions(s.positions);
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> tex;
    std::vector<QxSDivFaceMaterial> materials;
    mesh.copyTopologyAndData(s.corners, counts, tex, materials);
    mesh.collectFaceEdgeCreases(s.creases);
    mesh.collectCuspFlags(s.cusps);
    return s;
}

void sdivStorageExpectEqual(const SDivStorageSnapshot& a, const SDivStorageSnapshot& b,
                            bool flagsKept) {
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (std::size_t i = 0; i < a.positions.size(); ++i)
        EXPECT_TRUE(a.positions[i].equals(b.positions[i], 0.0)) << i;
    EXPECT_EQ(a.corners, b.corners);
    if (flagsKept) {
        EXPECT_EQ(a.creases, b.creases);
        EXPECT_EQ(a.cusps, b.cusps);
    }
}

struct SDivStorageCopyKind {
    const char* name;
    bool keepsFlags;
    std::function<std::unique_ptr<QxSDivMesh>(const QxSDivMesh&)> copy;
};

TEST(SDivMeshStorage, CopiesLinkTheirOwnRecordsAndOutliveTheSource) {
    const SDivStorageCopyKind kinds[] = {
        {"copy constructor", false,
         [](const QxSDivMesh& s) { return std::make_unique<QxSDivMesh>(s); }},
        {"copyFrom", true,
         [](const QxSDivMesh& s) {
             auto m = std::make_unique<QxSDivMesh>(7);
             m->copyFrom(s);
             return m;
         }},
        {"surface mesh copy", true,
         [](const QxSDivMesh& s) { return std::make_unique<QxSDivSurfaceMesh>(s); }},
    };
    struct Shape {
        const char* name;
        std::function<void(QxSDivMesh&)> build;
    };
    const Shape shapes[] = {
        {"cube", [](QxSDivMesh& m) {
             sdivtest::buildMesh(m, sdivtest::cubePositions(), sdivtest::cubeFaces());
         }},
        {"octahedron", [](QxSDivMesh& m) {
             sdivtest::buildMesh(m, sdivtest::octahedronPositions(), sdivtest::octahedronFaces());
         }},
        {"grid 6 x 4", [](QxSDivMesh& m) { sdivtest::buildFlatGrid(m, 6, 4); }},
    };
    for (const Shape& shape : shapes) {
        for (const SDivStorageCopyKind& kind : kinds) {
            SCOPED_TRACE(std::string(shape.name) + ", " + kind.name);
            auto source = std::make_unique<QxSDivMesh>(7);
            shape.build(*source);
            ASSERT_GT(source->faceCount, 0);
            // A refinement step first, so that records of the step's
            // preallocated passes are copied too; then a crease and a cusp.
            source->subdivide();
            // Creases on an inner face: a surface mesh clears border creases.
            std::int32_t inner = 0;
            for (const QxMeshFace* f = source->firstFace; f; f = f->next, ++inner) {
                bool allTwinned = true;
                const QxMeshEdge* h = f->edge;
                do {
                    allTwinned = allTwinned && h->twin != nullptr;
                    h = h->next;
                } while (h != f->edge);
                if (allTwinned)
                    break;
            }
            ASSERT_LT(inner, source->faceCount);
            ASSERT_TRUE(source->setFaceEdgeCreases(inner, std::vector<bool>(4, true)));
            QxSDivMesh::sdivVertex(source->firstVertex)->cusp = true;
            const SDivStorageSnapshot before = sdivStorageSnapshot(*source);
            std::unique_ptr<QxSDivMesh> copy = kind.copy(*source);
            source.reset();
            EXPECT_EQ("", sdivStorageForeignLinks(*copy));
            sdivtest::expectSoundTopology(*copy);
            sdivStorageExpectEqual(sdivStorageSnapshot(*copy), before, kind.keepsFlags);
            // The copy refines on its own records.
            const int corners = copy->edgeCount;
            copy->subdivide();
            EXPECT_EQ(copy->faceCount, corners);
            EXPECT_EQ("", sdivStorageForeignLinks(*copy));
            sdivtest::expectSoundTopology(*copy);
        }
    }
}

TEST(SDivMeshStorage, DeletedRecordsAreReusedWithoutDisturbingTheRest) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> deleted;
    };
    const Case cases[] = {
        {"one inner face", {27}},
        {"a corner face", {0}},
        {"a border row", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a hole of four", {18, 19, 26, 27}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxSDivSurfaceMesh mesh(7);
        ASSERT_TRUE(sdivtest::buildFlatGrid(mesh, 8, 8));
        mesh.rebuildArrays();
        mesh.deleteFaces(c.deleted);
        ASSERT_EQ(mesh.faceCount, 64 - static_cast<int>(c.deleted.size()));
        const SDivStorageSnapshot kept = sdivStorageSnapshot(mesh);
        // Two steps take the deleted records' slots and many more.
        for (int step = 0; step < 2; ++step) {
            const int corners = mesh.edgeCount;
            mesh.subdivide();
            EXPECT_EQ(mesh.faceCount, corners);
            EXPECT_EQ("", sdivStorageForeignLinks(mesh));
            sdivtest::expectSoundTopology(mesh);
        }
        // The old vertices stay first, each at its refined place: a mesh
        // rebuilt from the kept lists moves them to the same positions.
        QxSDivMesh rebuilt(7);
        ASSERT_TRUE(sdivtest::buildMesh(rebuilt, kept.positions, kept.corners));
        rebuilt.subdivide();
        rebuilt.subdivide();
        std::vector<Qx3DPoint> a, b;
        mesh.getVertexPositions(a);
        rebuilt.getVertexPositions(b);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < kept.positions.size(); ++i)
            EXPECT_TRUE(a[i].equals(b[i], 1e-12)) << i;
    }
}

} // namespace
