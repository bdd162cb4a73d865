// The triangle mesh keeps its records in pools of its own: a copy must link
// only its own records and survive its source, removed records must leave
// the others intact when their slots are used again, and records that move
// to another owner must outlive the mesh that made them. Under the address
// sanitizer a dangling link or a slot freed too early fails these tests.
#include "figures/trimesh/QxTriangleMesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using MeshStorageCorners = std::array<int, 3>;

struct MeshStorageShape {
    const char* name;
    std::vector<Qx3DPoint> points;
    std::vector<MeshStorageCorners> faces;
    bool indexed; // built from index lists rather than triangle by triangle
};

std::vector<MeshStorageShape> meshStorageShapes() {
    const std::vector<Qx3DPoint> cube = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                         {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const std::vector<MeshStorageCorners> cubeFaces = {
        {0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
        {3, 7, 6}, {3, 6, 2}, {0, 4, 7}, {0, 7, 3}, {1, 2, 6}, {1, 6, 5}};
    std::vector<Qx3DPoint> strip;
    std::vector<MeshStorageCorners> stripFaces;
    for (int i = 0; i <= 200; ++i) {
        strip.emplace_back(i, 0, 0);
        strip.emplace_back(i, 1, 0);
    }
    for (int i = 0; i < 200; ++i) {
        stripFaces.push_back({2 * i, 2 * i + 2, 2 * i + 1});
        stripFaces.push_back({2 * i + 1, 2 * i + 2, 2 * i + 3});
    }
    return {
        {"closed cube, loose", cube, cubeFaces, false},
        {"closed cube, indexed", cube, cubeFaces, true},
        {"open strip of 400, loose", strip, stripFaces, false},
        {"open strip of 400, indexed", strip, stripFaces, true},
        {"one triangle", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, false},
    };
}

void meshStorageBuild(QxTriangleMesh& mesh, const MeshStorageShape& shape) {
    if (shape.indexed) {
        std::vector<std::int32_t> c0, c1, c2;
        for (const MeshStorageCorners& c : shape.faces) {
            c0.push_back(c[0]);
            c1.push_back(c[1]);
            c2.push_back(c[2]);
        }
        std::vector<bool> accepted;
        ASSERT_TRUE(mesh.build(accepted, shape.points, c0, c1, c2));
        return;
    }
    for (const MeshStorageCorners& c : shape.faces)
        ASSERT_TRUE(mesh.addTriangle(
            Qx3DTriangle(shape.points[c[0]], shape.points[c[1]], shape.points[c[2]]), 0.00005));
    mesh.buildTopology();
}

// Every link of the mesh names a record of its own lists; empty when so.
std::string meshStorageForeignLinks(const QxTriangleMesh& mesh) {
    std::set<const void*> own;
    for (const auto& v : mesh.getVertices())
        own.insert(v.get());
    for (const auto& e : mesh.getEdges())
        own.insert(e.get());
    for (const auto& f : mesh.getFaces())
        own.insert(f.get());
    std::string faults;
    for (const auto& v : mesh.getVertices())
        if (v->face != nullptr && !own.count(v->face))
            faults += "vertex face; ";
    for (const auto& e : mesh.getEdges()) {
        for (const void* p : {static_cast<const void*>(e->faceA), static_cast<const void*>(e->faceB),
                              static_cast<const void*>(e->vertexA),
                              static_cast<const void*>(e->vertexB)})
            if (p != nullptr && !own.count(p))
                faults += "edge link; ";
    }
    for (const auto& f : mesh.getFaces())
        for (const auto* e : f->edges)
            if (!own.count(e))
                faults += "face edge; ";
    return faults;
}

struct MeshStorageSnapshot {
    std::vector<std::int32_t> c0, c1, c2;
    std::vector<Qx3DPoint> positions;
    int edges = 0;
    bool operator==(const MeshStorageSnapshot& o) const {
        if (c0 != o.c0 || c1 != o.c1 || c2 != o.c2 || edges != o.edges ||
            positions.size() != o.positions.size())
            return false;
        for (std::size_t i = 0; i < positions.size(); ++i)
            if (!positions[i].equals(o.positions[i], 0.0))
                return false;
        return true;
    }
};

MeshStorageSnapshot meshStorageSnapshot(const QxTriangleMesh& mesh) {
    MeshStorageSnapshot s;
    mesh.getFaceCorners(s.c0, s.c1, s.c2);
    for (int i = 0; i < mesh.getVertexCount(); ++i) {
        Qx3DPoint p;
        mesh.getVertex(p, i);
        s.positions.push_back(p);
    }
    s.edges = mesh.getEdgeCount();
    return s;
}

TEST(TriangleMeshStorage, CopyLinksItsOwnRecordsAndOutlivesTheSource) {
    for (const MeshStorageShape& shape : meshStorageShapes()) {
        SCOPED_TRACE(shape.name);
        auto source = std::make_unique<QxTriangleMesh>();
        meshStorageBuild(*source, shape);
        const MeshStorageSnapshot before = meshStorageSnapshot(*source);
        QxTriangleMesh copy(*source);
        source.reset();
        EXPECT_EQ("", meshStorageForeignLinks(copy));
        EXPECT_TRUE(meshStorageSnapshot(copy) == before);
        // The copy keeps working after its source is gone.
        copy.setLocked(false);
        copy.rebuildOpenEdgeIndex();
        EXPECT_TRUE(copy.addTriangle(Qx3DTriangle({5, 5, 5}, {6, 5, 5}, {5, 6, 5}), 0.00005));
        copy.buildTopology();
        EXPECT_EQ(copy.getFaceCount(), static_cast<int>(before.c0.size()) + 1);
        EXPECT_EQ("", meshStorageForeignLinks(copy));
    }
}

TEST(TriangleMeshStorage, RemovedRecordsAreReusedWithoutDisturbingTheRest) {
    for (const MeshStorageShape& shape : meshStorageShapes()) {
        SCOPED_TRACE(shape.name);
        QxTriangleMesh mesh;
        meshStorageBuild(mesh, shape);
        mesh.setLocked(false);
        mesh.rebuildOpenEdgeIndex();
        // Take the first face off and put it back at the end, many times over:
        // the removed records' slots come back for the new ones.
        for (int round = 0; round < 3 * static_cast<int>(shape.faces.size()) + 5; ++round) {
            Qx3DTriangle t;
            mesh.getTriangle(0, t);
            QxTriangleMesh::FaceRef first(mesh.getFaces().front().get(), &mesh, 0);
            ASSERT_TRUE(mesh.removeFace(first));
            ASSERT_TRUE(mesh.addTriangle(t, 0.00005));
            ASSERT_EQ("", meshStorageForeignLinks(mesh)) << "round " << round;
        }
        mesh.buildTopology();
        EXPECT_EQ(mesh.getFaceCount(), static_cast<int>(shape.faces.size()));
        EXPECT_EQ("", meshStorageForeignLinks(mesh));
        // A rebuilt mesh of the same triangles has the same shape.
        QxTriangleMesh fresh;
        meshStorageBuild(fresh, shape);
        EXPECT_EQ(mesh.getVertexCount(), fresh.getVertexCount());
        EXPECT_EQ(mesh.getEdgeCount(), fresh.getEdgeCount());
        EXPECT_EQ(mesh.isClosed(), fresh.isClosed());
    }
}

TEST(TriangleMeshStorage, RecordsMovedOutOutliveTheMeshAndForeignRecordsMayJoin) {
    QxTriangleMesh::VertexList taken;
    std::vector<Qx3DPoint> takenAt;
    {
        QxTriangleMesh mesh;
        meshStorageBuild(mesh, meshStorageShapes()[2]);
        // A record made outside the pools joins the list and goes with it.
        mesh.getVertices().push_back(
            std::make_unique<QxTriangleMesh::Vertex>(Qx3DPoint(-1, -1, -1)));
        auto& vertices = mesh.getVertices();
        for (std::size_t i = 0; i < vertices.size(); i += 7) {
            takenAt.push_back(*vertices[i]);
            taken.push_back(std::move(vertices[i]));
        }
        std::erase(vertices, nullptr);
    }
    ASSERT_FALSE(taken.empty());
    for (std::size_t i = 0; i < taken.size(); ++i)
        EXPECT_TRUE(taken[i]->equals(takenAt[i], 0.0)) << i;
    // Records of a destroyed mesh join another mesh's list and go with it.
    QxTriangleMesh other;
    meshStorageBuild(other, meshStorageShapes()[0]);
    for (auto& v : taken)
        other.getVertices().push_back(std::move(v));
    other.clear();
    EXPECT_EQ(other.getVertexCount(), 0);
}

} // namespace
