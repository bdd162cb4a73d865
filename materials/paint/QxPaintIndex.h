#pragma once
// The index 3D painting keeps while it lasts: the textures of the painted
// faces (numbered in order of first use), the painted faces, a 3D box index
// over them for picking under the mouse, and per texture a quadtree of the
// faces' texture-coordinate rectangles, to find the faces a pixel change
// shows on. Triangle figures, triangle meshes, NURBS surfaces, subdivision
// surfaces and height maps take part.

#include "geometry/Qx3DPoint.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxQuadTree.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QxModelFigure;
class QxTexture;
struct QxPaintUvRect;
struct QxTriangleTextureCoords;

// One painted face: the figure's index in the document's figure list and the
// triangle (mesh, surface tessellation, subdivided mesh), 0 (triangle figure)
// or grid row (height map).
struct QxPaintFace {
    std::int32_t figureIndex = 0;
    std::int32_t faceIndex = 0;
};

// A texture point found under the mouse; u and v are not reduced to [0, 1).
struct QxPaintTextureHit {
    QxTexture* texture = nullptr;
    double u = 0.0;
    double v = 0.0;
};

class QxPaintIndex {
public:
    // figures: the document's figure list (kept by reference; it must not
    // change while the index lives). kind: the texture kind the main view
    // shows.
    QxPaintIndex(const std::vector<QxModelFigure*>& figures, int kind);
    QxPaintIndex(const QxPaintIndex&) = delete;
    QxPaintIndex& operator=(const QxPaintIndex&) = delete;
    ~QxPaintIndex();

    // Indexes the listed figures (figure-list indices, in list order).
    void build(const std::vector<int>& figureIndices);

    // The nearest textured point on the ray from p0 to p1 (ties keep the
    // face met first); false when nothing textured is hit.
    bool pickTexturePoint(const Qx3DPoint& p0, const Qx3DPoint& p1, QxPaintTextureHit& hit) const;
    // The nearest face on the ray; triangles and meshes count without a
    // texture of the shown kind.
    bool pickSurfacePoint(const Qx3DPoint& p0, const Qx3DPoint& p1, int& faceListIndex,
                          Qx3DPoint& point) const;
    // Appends the (figure, face) pairs whose coordinates meet the pixel box:
    // a subdivision surface's pair names the cache face (once per triangle),
    // a NURBS surface's its drawing parts, each once, after the others.
    void collectFacesInPixelRect(QxTexture* texture, int maxX, int maxY, int minX, int minY,
                                 std::vector<int>& figureIndices,
                                 std::vector<int>& faceIndices) const;
    // Triangles (of triangle figures and meshes) with a corner within radius
    // of the point; false when there is none.
    bool collectTrianglesNearPoint(const Qx3DPoint& point, double radius,
                                   std::vector<int>& faceListIndices) const;
    // Take the faces out of, and put them back into, their textures'
    // quadtrees around a change of their coordinates.
    void unindexTexCoords(const std::vector<int>& faceListIndices);
    void reindexTexCoords(const std::vector<int>& faceListIndices);
    // The texture's name; false (empty) for a texture not in the index.
    bool getTextureName(const QxTexture* texture, std::u16string& name) const;

    // The live coordinates of a triangle face of the shown kind, or null.
    QxTriangleTextureCoords* faceTexCoords(int faceListIndex) const;
    // The three corners of a triangle face; false for other faces.
    bool faceCorners(int faceListIndex, Qx3DPoint corners[3]) const;
    QxModelFigure* faceFigure(int faceListIndex) const;

    const std::vector<QxTexture*>& textures() const { return textures_; }
    const std::vector<QxPaintFace>& faces() const { return faces_; }
    int textureNumber(const QxTexture* texture) const;
    const QxQuadTree<int>& uvIndex(int number) const { return *uvIndexes[number]; }
    const QxSpatialIndex<int>& spaceIndex() const { return *spaceIndex_; }
    // No triangle figure and no mesh takes part (the move tool is offered
    // only for those).
    bool isMoveToolUnavailable() const { return moveToolUnavailable; }
    int shownKind() const { return kind; }

private:
    int registerTexture(QxTexture* texture);
    void indexFigure(int figureIndex);
    // Collects a face's box for the bulk build that ends `build`.
    void addSpaceBox(const QxFloatBox& box, int item);
    // Collects a face's coordinate rectangles for its texture's bulk build.
    void addUvRects(int number, const std::vector<QxPaintUvRect>& rects, int item);
    // The three corners of any triangle face (all but height-map rows).
    bool faceTriangle(int faceListIndex, Qx3DPoint corners[3]) const;
    // The shown kind's texture and corner coordinates of a triangle face.
    bool faceShownTexture(int faceListIndex, QxTexture*& texture, double u[3], double v[3]) const;
    bool testFace(int faceListIndex, const Qx3DPoint& p0, const Qx3DPoint& d, bool needTexture,
                  double& distance, QxPaintTextureHit& hit) const;

    const std::vector<QxModelFigure*>& figures;
    int kind;
    std::vector<QxTexture*> textures_;
    std::map<const QxTexture*, int> textureNumbers;
    std::vector<std::unique_ptr<QxQuadTree<int>>> uvIndexes;
    std::vector<QxPaintFace> faces_;
    std::unique_ptr<QxSpatialIndex<int>> spaceIndex_;
    // The face boxes (max x, y, z, min x, y, z) and items while `build` runs.
    std::array<std::vector<float>, 6> spaceBoxes;
    std::vector<int> spaceItems;
    // Per texture number, its rectangles (and items) while `build` runs.
    struct QxPaintUvPending {
        std::vector<float> maxU, maxV, minU, minV;
        std::vector<int> items;
    };
    std::vector<QxPaintUvPending> uvPending;
    bool moveToolUnavailable = true;
};
