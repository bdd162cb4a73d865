#pragma once
// Subdivision-surface figures made from the mesh fixtures, and a counting
// drawing lock that fails a test when a figure changes while it is not held.

#include "figures/core/QxFigureServices.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/figures/sdiv_test_meshes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace sdivfig {

using sdivtest::IndexLists;

// A control mesh (7 texture kinds) with its arrays built; null when the lists
// do not make a mesh.
inline std::unique_ptr<QxSDivSurfaceMesh> makeControlMesh(const std::vector<Qx3DPoint>& positions,
                                                          const IndexLists& faces) {
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    if (!sdivtest::buildMesh(*mesh, positions, faces))
        return nullptr;
    mesh->rebuildArrays();
    return mesh;
}

// A figure owning the mesh (setShape, so its cache is built at the default level).
inline std::unique_ptr<QxSDivSurfaceFigure> makeFigure(std::unique_ptr<QxSDivSurfaceMesh> mesh) {
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->setShape(mesh.release());
    return figure;
}

inline std::unique_ptr<QxSDivSurfaceFigure> makeFigure(const std::vector<Qx3DPoint>& positions,
                                                       const IndexLists& faces) {
    return makeFigure(makeControlMesh(positions, faces));
}

inline std::unique_ptr<QxSDivSurfaceFigure> makeCubeFigure() {
    return makeFigure(sdivtest::cubePositions(), sdivtest::cubeFaces());
}

// One quad (0,0,0) (1,0,0) (1,1,0) (0,1,0), facing +z.
inline std::unique_ptr<QxSDivSurfaceFigure> makeQuadFigure() {
    return makeFigure({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
}

// A flat grid of nx by ny unit quads in z = 0 facing +z. Vertex (i, j) is
// number i + j * (nx + 1); quad (i, j) is face i + j * nx.
inline std::vector<Qx3DPoint> gridPositions(int nx, int ny) {
    std::vector<Qx3DPoint> p;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            p.emplace_back(i, j, 0.0);
    return p;
}

inline IndexLists gridFaces(int nx, int ny) {
    IndexLists f;
    const int row = nx + 1;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            f.push_back({i + j * row, i + 1 + j * row, i + 1 + (j + 1) * row, i + (j + 1) * row});
    return f;
}

inline std::unique_ptr<QxSDivSurfaceFigure> makeGridFigure(int nx, int ny) {
    return makeFigure(gridPositions(nx, ny), gridFaces(nx, ny));
}

// Everything of a figure that an edit may change, as one comparable text.
inline std::string figureState(const QxSDivSurfaceFigure& figure) {
    std::string s;
    auto add = [&s](double v) {
        s += std::to_string(v);
        s += ',';
    };
    add(figure.level);
    add(figure.drawType);
    add(figure.smoothDrawing);
    add(figure.mirror);
    add(figure.connectRim);
    add(figure.isSelected());
    add(figure.isVisible());
    for (const Qx3DPoint* p : {&figure.mirrorPoint, &figure.mirrorTarget}) {
        add(p->x);
        add(p->y);
        add(p->z);
    }
    s += std::to_string(reinterpret_cast<std::uintptr_t>(figure.getMaterial()));
    s += '|';
    for (bool b : figure.faceSelection)
        s += b ? '1' : '0';
    s += '|';
    const QxSDivSurfaceMesh* mesh = figure.controlMesh();
    if (!mesh)
        return s;
    add(mesh->vertexCount);
    add(mesh->edgeCount);
    add(mesh->faceCount);
    for (const QxMeshVertex* mv = mesh->firstVertex; mv; mv = mv->next) {
        const QxSDivVertex* v = QxSDivMesh::sdivVertex(mv);
        add(v->position.x);
        add(v->position.y);
        add(v->position.z);
        s += v->cusp ? 'c' : '-';
    }
    for (const QxMeshEdge* e = mesh->firstEdge; e; e = e->listNext)
        s += QxSDivMesh::sdivEdge(e)->crease ? 'k' : '-';
    for (const QxMeshFace* f = mesh->firstFace; f; f = f->next) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        s += std::to_string(reinterpret_cast<std::uintptr_t>(face->material));
        s += ',';
    }
    return s;
}

// A view manager whose drawing lock counts, and which checks that the
// watched figures change only while it is held: each first lock compares
// them with the state they had at the last unlock.
class CountingLock : public QxFigureViewServices {
public:
    void watch(const QxSDivSurfaceFigure* figure) {
        watched.push_back(figure);
        states.push_back(figureState(*figure));
    }
    void lockDrawing() override {
        ++locks;
        if (depth++ == 0)
            compareStates();
    }
    void unlockDrawing() override {
        ASSERT_GT(depth, 0) << "unlock without lock";
        if (--depth == 0)
            for (std::size_t i = 0; i < watched.size(); ++i)
                states[i] = figureState(*watched[i]);
    }
    // Call at the end of a test: every lock was released and nothing changed
    // after the last unlock.
    void expectReleasedAndUnchanged() const {
        EXPECT_EQ(depth, 0) << "drawing lock still held";
        compareStates();
    }
    void notifyGroupsChanged(const std::vector<QxGroupNode*>&) override {}
    void redraw(bool) override { ++redraws; }
    void refreshHandlerOptionDialog() override {}
    void invalidateTexture(QxTexture*) override {}
    void updateBackgroundImage() override {}
    int getMainViewTextureType() const override { return textureType; }
    QxAnimationWindowServices* getAnimationWindow() override { return nullptr; }

    int depth = 0;
    int locks = 0;
    int redraws = 0;
    int textureType = 0;

private:
    void compareStates() const {
        for (std::size_t i = 0; i < watched.size(); ++i)
            EXPECT_EQ(states[i], figureState(*watched[i]))
                << "figure " << i << " changed outside the drawing lock";
    }

    std::vector<const QxSDivSurfaceFigure*> watched;
    std::vector<std::string> states;
};

// A texture's address as the identifier a material set stores.
inline std::uint64_t idOf(const QxTexture* t) {
    std::uint64_t id = 0;
    std::memcpy(&id, &t, sizeof(t));
    return id;
}

} // namespace sdivfig
