#pragma once
// The document's triangle mesh (type 3). On top of its QxTriangleMesh shape it
// keeps the drawing attributes, one selection bit per triangle, up to seven
// texture-coordinate lists and an optional material per triangle. Every
// per-triangle list follows the shape's triangle order: whoever adds, removes
// or reorders triangles keeps the lists in step (resizeTriangleData and the
// edit functions of QxTriangleMeshServices.h do).
//
// Threads: the figure changes on the document's thread under the views'
// drawing lock; drawers read it (and its shading normals) under the same lock.

#include "figures/core/QxInfluenceFunction.h"
#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class QxTriangleMeshFigure;

// A structure a higher layer derives from a mesh figure and keeps with it
// (the views' picking hierarchy); the figure only owns it.
class QxTriangleMeshDerivedCache {
public:
    virtual ~QxTriangleMeshDerivedCache() = default;
};

// The drawer of a mesh figure, made on the figure's first drawer request.
// Defined with the drawer (figures/trimesh/QxTriangleMeshDrawer.cpp).
std::unique_ptr<QxDrawer> makeTriangleMeshDrawer(QxTriangleMeshFigure& figure);

// The setting "DrawFigureUpdateAfterMoving": while on, beginChange postpones
// the refreshes of mesh figures until endChange. Off by default; extension
// commands turn it on for their run.
bool isDrawFigureUpdateAfterMoving();
void setDrawFigureUpdateAfterMoving(bool on);

class QxTriangleMeshFigure : public QxModelFigure {
public:
    using MaterialList = std::vector<QxMaterial*>;

    // No shape, no drawer, angle 60, smooth shading on, drawType 0, no
    // per-triangle data.
    QxTriangleMeshFigure();
    ~QxTriangleMeshFigure() override;

    // Clears inChange, copies the base fields (a copy of the other's shape and
    // its material), the attributes, the selection bits, deep copies of the
    // texture lists and a copy of the per-triangle materials.
    void copyFrom(const QxTriangleMeshFigure& other);

    // The shape, or null before the first setShape.
    QxTriangleMesh* getMesh() const;
    int getTriangleCount() const;

    // ---- texture coordinates ------------------------------------------------
    // Kind 0..6 and triangle below the count, otherwise the entry is dropped.
    // The kind's list is made (all slots empty) by its first non-null entry.
    void setTriangleTextureCoords(std::unique_ptr<QxTriangleTexCoords> entry, int triangle,
                                  int kind);
    // Null outside the ranges, without a list or for an empty slot.
    QxTriangleTexCoords* getTriangleTextureCoords(int kind, int triangle) const;
    // Replaces the kind's list (null drops it).
    void setTextureCoordsOfKind(int kind, std::unique_ptr<QxTriangleTexCoordsList> list);
    // The kind's list itself; null when absent or the kind is outside 0..6.
    QxTriangleTexCoordsList* getTextureCoordsOfKind(int kind) const;
    // Hands the kind's list over to the caller (the figure keeps none).
    std::unique_ptr<QxTriangleTexCoordsList> takeTextureCoordsOfKind(int kind);
    void clearTextureCoords();
    bool hasTextureCoords() const;
    // The entry of the kind the main view displays (getDisplayedTextureKind).
    QxTriangleTexCoords* getCurrentTextureCoords(int triangle) const;

    // ---- per-triangle materials ---------------------------------------------
    // Null without a list, out of range or for an empty slot (the figure's
    // material applies).
    QxMaterial* getTrianglePartialMaterial(int triangle) const;
    // False when the triangle is not below the count; makes the list on first use.
    bool setPartialMaterial(int triangle, QxMaterial* m);
    // Replaces the list by a copy (making it when absent).
    void setPartialMaterials(const MaterialList& list);
    void clearPartialMaterials();
    const MaterialList* getPartialMaterials() const { return partialMaterials.get(); }
    std::unique_ptr<MaterialList> takePartialMaterials() {
        markChanged();
        return std::move(partialMaterials);
    }

    // Every texture list and the material list get count slots (0 drops them);
    // a non-empty selection is resized too. New slots and bits are empty.
    void resizeTriangleData(int count);

    // ---- triangle selection -------------------------------------------------
    // False without change when the group's selection is locked or the
    // triangle is not below the count; grows an empty selection first.
    bool selectTriangle(int triangle, bool on);
    // True when the selection covers the mesh and bit triangle is set.
    bool isPartSelected(int triangle) const;
    bool getSelectedTrianglesBoundingBox(double max[3], double min[3]) const;

    // ---- shading normals ----------------------------------------------------
    // Nine floats per triangle (corners 0, 1, 2, each x, y, z), computed with
    // smoothingAngle. The drawer reads them; they are replaced or freed only
    // under the drawing lock. Normals left to their first reader
    // (setShapeForFirstDraw) are made by the first of these calls, once, on
    // whichever thread asks first (others asking meanwhile wait for it); a
    // refused allocation leaves them to the next call.
    const float* getNormals() const {
        makeNormalsIfLeft();
        return normals.get();
    }
    std::uint32_t getNormalCount() const {
        makeNormalsIfLeft();
        return normalCount;
    }
    // Whether the normals wait for their first reader.
    bool areNormalsLeftToFirstUse() const {
        return normalsLeft.load(std::memory_order_acquire);
    }
    void updateNormals();
    void freeNormals();
    // Recomputes only when the count is not nine per triangle, smoothShading
    // is on and no change is open.
    void refreshNormals();
    // The refresh that follows every change of geometry: unless inChange, the
    // shape's box and (with smoothShading) the normals.
    void refreshAfterGeometryChange();
    bool isInChange() const { return inChange; }

    // ---- change revision ----------------------------------------------------
    // Changes whenever the mesh, its normals or its per-triangle lists change:
    // every edit ends in one of the figure's refreshes or setters, which bump
    // it. Caches derived from the figure (display arrays, picking hierarchy)
    // are rebuilt when it differs from the one they were built for.
    std::uint64_t getRevision() const { return revision; }
    // A change made to a figure whose normals wait for their first reader
    // first gives it the normals it had before the change.
    void markChanged() {
        keepNormalsThroughChange();
        ++revision;
    }
    const std::shared_ptr<QxTriangleMeshDerivedCache>& getDerivedCache() const {
        return derivedCache;
    }
    void setDerivedCache(std::shared_ptr<QxTriangleMeshDerivedCache> cache) {
        derivedCache = std::move(cache);
    }

    // Whether the drawer draws the texture entries (set by getDrawerForMode).
    bool isTexturedDrawing() const { return texturedDrawing; }

    // ---- services for export and rendering ----------------------------------
    // One index list per distinct (material, standard texture) pair, in the
    // order of each pair's first triangle.
    void groupTrianglesByMaterial(std::vector<std::vector<int>>& groups) const;
    // Whether a material effect or a displacing bump texture displaces the mesh.
    bool hasDisplacement() const;
    // Null without a group node; else the shape's box (world coordinates).
    void updateWorldRenderBox() override;
    // False with the empty box while no render has filled the cache.
    bool getCachedWorldBoundingBox(float max[3], float min[3]) const;
    const float* getWorldBoxCache() const { return worldBoxCache.get(); }

    // ---- QxModelFigure ------------------------------------------------------
    QxTexture* getTexture(int triangle) const override;
    void removeTexture(QxTexture* texture) override;
    bool usesTexture(const QxTexture* texture) const override;
    // Bit k set when kind k holds an entry with the texture (any entry for null).
    int getTextureUseMask(const QxTexture* texture) const;
    bool arePartsSelected() const override;
    QxMaterial* replaceMaterial(QxMaterial* oldMaterial, QxMaterial* newMaterial) override;
    bool usesMaterial(const QxMaterial* m) const override;
    // Takes a QxTriangleMesh (other shapes are refused and deleted).
    void setShape(Qx3DFigure* newShape) override;
    // setShape for a mesh whose bounding box already holds its points (as a
    // build leaves it): the box is not computed again.
    void setShapeWithCurrentBox(QxTriangleMesh* newShape);
    // setShapeWithCurrentBox with the normals (when smooth) left to their
    // first reader: the same normals, to the bit, made when first asked for.
    void setShapeForFirstDraw(QxTriangleMesh* newShape);
    // smoothShading, smoothingAngle, drawType, autoDivisionForRendering,
    // roundInward of another mesh figure.
    void copyAttributes(const QxModelFigure& source) override;
    void beginChange() override;
    void endChange() override;
    void updateShape() override;
    bool transform(const Qx3DTMatrix& m) override;
    bool getSelectedBoundingBox(double max[3], double min[3]) const override;
    bool getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    void getControlPoints(std::vector<QxControlPoint*>& points) override;
    // The view lines come as point pairs (near, far). Replaces the figure by
    // one figure per piece (see cutTriangleMeshFigureByLines); null when the
    // lines do not cut it.
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool option,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;
    bool canSelectParts() const override;
    bool hasParts() const override;
    bool getSelectedPartsCentre(Qx3DPoint& centre) const override;
    void releaseCache() override;
    // The cached render box; the empty box while there is none.
    void getWorldBoundingBox(float max[3], float min[3]) const override;
    int getType() const override { return kFigureTriangleMesh; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    // option: the textured flag.
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // Moves every vertex; returns the "制御点の移動" record (caller owns it).
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Moves vertex indices[i] by offsets[i]; moves nothing when the lists
    // differ in length or an index is outside the vertex list.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    // Sums the influence of every listed control point on every vertex, then
    // rewrites the lists with the moves made, so unmoveControlPoints undoes them.
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    // Flips every triangle; texture entries exchange corners 0 and 1.
    void reverse() override;

    // ---- attributes (public: the attribute records exchange them) -----------
    float smoothingAngle = 60.0f;
    bool smoothShading = true;
    bool autoDivisionForRendering = false;
    bool roundInward = false;
    std::int32_t drawType = 0; // 0 standard, 1 wireframe, 2 box outline, 3 surface and edges
    // Bit i: triangle i selected. Empty, or at least one bit per triangle;
    // shorter means no selected parts.
    std::vector<bool> partSelection;

private:
    void adoptShape(Qx3DFigure* newShape, bool boxCurrent, bool normalsAtFirstUse = false);
    void makeNormalsIfLeft() const {
        if (normalsLeft.load(std::memory_order_acquire))
            makeLeftNormals();
    }
    void makeLeftNormals() const;
    void keepNormalsThroughChange() noexcept;
    QxDrawer* ensureDrawer();
    void moveVertices(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                      double sign);

    bool inChange = false;
    bool texturedDrawing = true;
    std::unique_ptr<float[]> worldBoxCache;
    QxTriangleTexCoordsKinds textureCoords;
    std::unique_ptr<MaterialList> partialMaterials;
    // Written by a first reader too, under normalsMutex while normalsLeft is
    // set; otherwise only under the drawing lock.
    mutable std::unique_ptr<float[]> normals;
    mutable std::uint32_t normalCount = 0;
    mutable std::atomic<bool> normalsLeft{false};
    mutable std::mutex normalsMutex;
    std::uint64_t revision = 0;
    std::shared_ptr<QxTriangleMeshDerivedCache> derivedCache;
};
