#pragma once
// The OpenGL display object of a triangle-mesh figure. It fills the mesh in
// long GL_TRIANGLES batches, broken only where the material or the bound
// texture changes, with flat or per-corner (smooth) normals, and overlays
// edges, the outlines of triangles selected as parts and normal lines.
//
// The whole-mesh draw keeps the fill (positions, flat normals, texture
// coordinates and the runs between material and texture changes) and the
// edge lines in client vertex arrays, rebuilt only when the figure's revision
// or what the fill reads (normals, per-triangle lists, textured display)
// changes; smooth normals are read from the figure's own array. A frame then
// costs one glDrawArrays per run.
//
// Threads: it runs on the views' drawing threads while the figure is changed
// only under the drawing lock; it keeps no per-frame state of its own and
// hands each frame a shared snapshot of its arrays, so several views may draw
// the same figure at once.

#include "figures/core/QxDrawer.h"

#include <cstdint>
#include <memory>
#include <mutex>

class QxTriangleMeshFigure;

class QxTriangleMeshDrawer : public QxFigureDrawer {
public:
    explicit QxTriangleMeshDrawer(QxTriangleMeshFigure& owner);

    // 1 for the box outline (drawType 2), otherwise the triangle count.
    int getPartCount() const override;
    // One triangle, or the box for the box outline. load is left as it was.
    void drawPart(int& load, int part, bool wire, bool selected, bool translucentPass,
                  QxGLEngine& engine) override;
    // The whole mesh for one pass.
    void draw(bool wire, bool selected, bool translucentPass, QxGLEngine& engine) override;
    // One triangle in the selection colour.
    void drawHighlight(int part, bool outlineOnly, QxGLEngine& engine) override;
    // The bare geometry of one triangle (or the box edges) for the selection
    // buffer; no colour, lighting or texture state is touched.
    void drawTwoPass(int part, bool outlineOnly, QxGLEngine& engine) override;

    QxTriangleMeshFigure& getMeshFigure() const noexcept { return meshFigure; }

    struct FillArrays;
    struct EdgeArrays;

private:
    std::shared_ptr<const FillArrays> getFillArrays(bool smooth);
    std::shared_ptr<const EdgeArrays> getEdgeArrays();

    QxTriangleMeshFigure& meshFigure;
    std::mutex cacheMutex;
    std::shared_ptr<const FillArrays> fillCache;
    std::shared_ptr<const EdgeArrays> edgeCache;
};
