// The whole conversion of a field to a mesh figure pinned by a digest: vertex
// positions (exact bits) and face records in list order, every edge's
// vertices and faces, every face's edges and corners, and the shading
// normals. Each field converts on one thread and on all, to the same digest,
// and a field converts alike whatever the process converted before.

#include "metaball/QxMetaballDocument.h"

#include "figures/metafield/QxMetaElement.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxParallelTeam.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaTorusElement.h"
#include "tests/figures/figure_test_support.h"
#include "tests/support/test_digest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using Elements = std::vector<std::unique_ptr<QxMetaElement>>;
using Mesh = QxTriangleMesh;

using Digest = test_digest::MeshDigest;
using test_digest::mix;
using test_digest::text;
using test_digest::bitsOf;

Digest digestOf(const QxTriangleMeshFigure& figure) {
    const Mesh& mesh = *figure.getMesh();
    Digest d{mesh.getVertexCount(), mesh.getEdgeCount(), mesh.getFaceCount(),
             14695981039346656037ull};
    std::unordered_map<const void*, std::uint64_t> at{{nullptr, ~std::uint64_t{0}}};
    for (int i = 0; i < d.vertices; ++i)
        at[mesh.getVertices()[static_cast<std::size_t>(i)].get()] = static_cast<std::uint64_t>(i);
    for (int i = 0; i < d.edges; ++i)
        at[mesh.getEdges()[static_cast<std::size_t>(i)].get()] = static_cast<std::uint64_t>(i);
    for (int i = 0; i < d.faces; ++i)
        at[mesh.getFaces()[static_cast<std::size_t>(i)].get()] = static_cast<std::uint64_t>(i);
    for (int i = 0; i < d.vertices; ++i) {
        const auto& v = *mesh.getVertices()[static_cast<std::size_t>(i)];
        for (double c : {v.x, v.y, v.z})
            mix(d.hash, bitsOf(c));
        mix(d.hash, at[v.face]);
    }
    for (int i = 0; i < d.edges; ++i) {
        const auto& e = *mesh.getEdges()[static_cast<std::size_t>(i)];
        for (const void* p :
             {static_cast<const void*>(e.vertexA), static_cast<const void*>(e.vertexB),
              static_cast<const void*>(e.faceA), static_cast<const void*>(e.faceB)})
            mix(d.hash, at[p]);
    }
    for (int i = 0; i < d.faces; ++i) {
        const auto* f = mesh.getFaces()[static_cast<std::size_t>(i)].get();
        mix(d.hash, static_cast<std::uint64_t>(f->attribute));
        for (int k = 0; k < 3; ++k) {
            mix(d.hash, at[f->edges[static_cast<std::size_t>(k)]]);
            mix(d.hash, at[Mesh::getFaceCorner(f, k)]);
        }
    }
    mix(d.hash, figure.getNormalCount());
    for (std::uint32_t k = 0; k < figure.getNormalCount(); ++k)
        mix(d.hash, bitsOf(figure.getNormals()[k]));
    return d;
}

struct Scene {
    std::string name;
    float voxel;
    std::function<Elements()> make;
    Digest digest;
};

Elements ball(double radius) {
    Elements e;
    e.push_back(std::make_unique<QxMetaBallElement>(
        QxMetaBallShape{Qx3DPoint(0.1, 0.2, 0.3), radius}, QxMetaColour8{200, 200, 200}, nullptr));
    return e;
}

Elements torusAndBall() {
    Elements e;
    e.push_back(std::make_unique<QxMetaTorusElement>(
        QxMetaTorusShape{{Qx3DPoint(0.05, -0.1, 0.2), {30.0, 10.0, 0.0}, 1.0, 1.0}, 4.0, 1.2},
        QxMetaColour8{200, 200, 200}, nullptr));
    e.push_back(std::make_unique<QxMetaBallElement>(QxMetaBallShape{Qx3DPoint(3.3, 0.4, -0.2), 2.5},
                                                    QxMetaColour8{200, 200, 200}, nullptr));
    return e;
}

// A tube open at the top: its seed lies on the wall, not at the box centre.
Elements openTube() {
    Elements e;
    e.push_back(std::make_unique<QxMetaCylinderElement>(
        QxMetaAxialShape{{Qx3DPoint(0.1, -0.2, 0.3), {20.0, 0.0, 15.0}, 1.0, 1.0}, 3.0, 5.0, 1.0},
        false, true, QxMetaColour8{200, 200, 200}, nullptr));
    return e;
}

} // namespace

// The balls were recorded on the conversion before its stages were reworked
// for speed, the torus and the tube once their seeds were fixed points.
TEST(MetaConversionDigest, MeshFigureIsPinnedOnOneThreadAndOnAll) {
    const Digest torusAndBallDigest{7851, 23553, 15702, 0xce62f28665c3976bull};
    const std::vector<Scene> scenes = {
        // Large enough for every parallel pass of the merge, build and normals.
        {"large ball",
         0.07f,
         [] { return ball(10.0); },
         {78962, 236880, 157920, 0x9bd3e02a4f1c62faull}},
        // Some field vertices lie within the merge tolerance of each other.
        {"fine ball",
         0.05f,
         [] { return ball(3.0); },
         {14022, 42060, 28040, 0x69b32921eb580688ull}},
        // A torus and a tube seed off their box centres. The second torus
        // field converts after other fields seeded: a seed taken from
        // process-wide state would show.
        {"torus and ball", 0.12f, torusAndBall, torusAndBallDigest},
        {"open tube", 0.12f, openTube, {12397, 37185, 24790, 0xedfbb16ea1f5529aull}},
        {"torus and ball again", 0.12f, torusAndBall, torusAndBallDigest},
    };
    // One thread and a team of every processor (two at least).
    const int everyProcessor = std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        CoreTestDocument document;
        QxMetaballDocument meta(document);
        meta.setVoxelSizeValue(scene.voxel);
        const Elements elements = scene.make();
        for (const auto& element : elements)
            meta.changeMetaSurface(element.get(), 1, nullptr, nullptr);
        for (const int threads : {1, everyProcessor}) {
            SCOPED_TRACE(threads);
            const QxParallelTeam::ScopedLimit limit(threads);
            const std::unique_ptr<QxTriangleMeshFigure> figure =
                meta.makeTriangleMeshFromMetaSurface();
            ASSERT_NE(figure, nullptr);
            const Digest d = digestOf(*figure);
            EXPECT_TRUE(d == scene.digest) << text(d);
        }
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            meta.changeMetaSurface(it->get(), 0, nullptr, nullptr);
    }
}
