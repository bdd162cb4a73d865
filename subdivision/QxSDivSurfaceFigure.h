#pragma once
// The subdivision-surface figure (type 15): a polygon control mesh (the shape,
// a QxSDivSurfaceMesh) refined into a cached smooth surface, with a level, a
// display choice, a per-face selection and an optional mirror image.
//
// Every change of the control mesh, the level or the mirror settings ends with
// updateSubdivision, which rebuilds the whole cache. While a batch of changes
// runs (updateDeferred) the geometry changes skip it and endChange catches up.
//
// Face editing entries return a record owned by the caller, or null when
// nothing changed (the mesh and the selection then stay as they were). Each
// entry is defined in the file of its topic (QxSDivSurfaceFigure<Topic>.cpp).
//
// Control points: vertex i of the control mesh is point i; with the mirror on,
// mirrorPoint is point V and mirrorTarget point V + 1 (V = vertex count).

#include "figures/core/QxModelFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxVectors.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxFigureBackupRecord;
class QxSDivCreaseUndoRecord;
class QxSDivSurfaceAttributeDialog;
class QxSDivSurfaceCache;
struct QxSDivSubdividedTriangle;
class QxFigureViewServices;
// Profile of the bevel's wall (declared with the bevel in QxSDivSurfaceMesh.h).
enum class QxBevelSection;

// Faces of one (effective material, standard texture) pair, ascending.
struct QxSDivMaterialGroup {
    QxMaterial* material = nullptr;
    QxTexture* texture = nullptr;
    std::vector<std::int32_t> faces;
};

class QxSDivSurfaceFigure : public QxModelFigure {
public:
    static constexpr int kTextureKindCount = 7;

    // No shape and no cache; level 2, drawType 0, smooth, mirror off across x = 0.
    QxSDivSurfaceFigure();
    ~QxSDivSurfaceFigure() override;

    // The shape as a control mesh (null without a shape).
    QxSDivSurfaceMesh* controlMesh() const noexcept {
        return static_cast<QxSDivSurfaceMesh*>(shape.get());
    }
    // Exchanges the control mesh with `mesh` (either may be null) without a
    // copy; the caller rebuilds the cache (updateSubdivision).
    void exchangeControlMesh(std::unique_ptr<QxSDivSurfaceMesh>& mesh) noexcept;

    // ---- cache -------------------------------------------------------------------
    // Rebuilds the whole cache from the control mesh, then the control mesh's
    // arrays and box. False when there is no shape or when the cache at this
    // level would be too large to build or an allocation fails while building
    // it (the cache is then left empty, so only the control polygon draws).
    bool updateSubdivision();
    // True when the last updateSubdivision ran out of memory part way (not
    // when the cache was too large to try).
    bool cacheRanOut() const noexcept { return cacheRanOut_; }
    // drawType 0, 3, 5 and 6 show the shaded surface.
    bool showsSurface() const;
    // mirrorTarget - mirrorPoint, not normalised.
    Qx3DVector getMirrorNormal() const;
    // The normalised mirror direction; (1, 0, 0) for a zero direction.
    Qx3DVector getMirrorUnitNormal() const;
    // P reflected in the mirror plane.
    Qx3DPoint mirrorImage(const Qx3DPoint& p) const;
    // The shape's box; with the mirror on, the box of every control vertex and
    // its image. False (outputs untouched) without a shape or vertices.
    bool computeBoundingBox(double max[3], double min[3]) const;
    // The same box of the points after the matrix.
    bool computeTransformedBoundingBox(double max[3], double min[3], const Qx3DTMatrix& m) const;

    // ---- face selection ---------------------------------------------------------
    // False (nothing changed) while the group's selection lock is set or for a
    // face number not below the face count.
    bool selectFace(std::int32_t face, bool select);
    // Bit `face` of faceSelection; missing bits read as cleared.
    bool isPartSelected(std::int32_t face) const;
    // The face numbers whose bit is set, ascending; with fallBackToAll, every
    // face when no bit is set and the figure itself is selected.
    std::vector<std::int32_t> selectedFaceIndices(bool fallBackToAll) const;
    // Every face when the figure itself is selected, otherwise the faces
    // whose bit is set.
    std::vector<std::int32_t> facesOfSelectionOrAll() const;
    // The vertices of the selected faces (every face when the figure is
    // selected): numbers and positions, once each, in vertex order.
    void getSelectedFaceVertices(std::vector<std::int32_t>& vertexIndices,
                                 std::vector<Qx3DPoint*>& positions);
    // Pads a non-empty faceSelection with cleared bits up to the face count.
    void lengthenFaceSelection();

    // ---- export, render and tools -------------------------------------------------
    // Control faces grouped by (effective material, kind-0 texture), groups in
    // the order of their first face.
    void groupFacesByMaterial(std::vector<QxSDivMaterialGroup>& groups) const;
    // One editing tool's entry: backup record, the group drops its member
    // data, the operation runs on the control mesh with the selected face
    // numbers (every face when none is selected and the figure is), then the
    // cache is rebuilt and a non-empty selection lengthened. Null without a shape.
    QxFigureBackupRecord* applyFaceTool(
        const std::function<void(QxSDivSurfaceMesh&, const std::vector<std::int32_t>&)>& operation);
    // Whether rendering needs displaced geometry (a displacement shader on the
    // figure's or a face's material, or a displacing bump texture on a face).
    bool hasDisplacement() const;
    // Fills renderBox with the shape's world box (left unfilled without a group).
    void updateWorldRenderBox() override;
    // Triangle `index` of the refined surface; builds the cache first when
    // there is none. False for an index outside the cache.
    bool getSubdividedTriangle(std::int64_t index, QxSDivSubdividedTriangle& out);
    // The partial material of the cache face holding triangle `index`; a null
    // pair for an index outside the cache.
    QxSDivFaceMaterial getSubdividedTriangleMaterial(std::int64_t index) const;
    std::int64_t getSubdividedTriangleCount() const;
    // The cache face holding triangle `index` (index / 2 / cells per face);
    // -1 without a cache.
    std::int32_t getSubdividedTriangleFace(std::int64_t index) const;
    // Kind `kind`'s texture on the cache face of triangle `index` and the
    // triangle's corner coordinates, in the order of its corner points, each
    // blended from the face's four corner values at the corner's parameters.
    // Builds the cache first when there is none. False (outputs untouched)
    // when the face has no mapping of that kind.
    bool getSubdividedTriangleTexCoords(std::int64_t index, int kind, QxTexture*& texture,
                                        double u[3], double v[3]);

    // ---- face editing entries (each in its owner's file) --------------------------
    QxFigureBackupRecord* deleteSelectedFaces();
    QxFigureBackupRecord* pushSelectedFaces(unsigned divisions, std::vector<int>& vertexIndices,
                                            std::vector<Qx3DVector>& directions,
                                            std::vector<double>& weights);
    QxFigureBackupRecord*
    bevelSelectedFaces(double inward, double upward, QxBevelSection section, unsigned divisions,
                       std::vector<std::unique_ptr<QxSDivSurfaceFigure>>& newFigures);
    QxFigureBackupRecord* giveThickness(unsigned divisions, std::vector<int>& vertexIndices,
                                        std::vector<Qx3DVector>& directions,
                                        std::vector<double>& weights);
    QxFigureBackupRecord* addEdge(int vertexA, int vertexB);
    QxFigureBackupRecord* removeEdge(int edgePosition);
    // The same; verticesChanged tells whether control vertices went.
    QxFigureBackupRecord* removeEdge(int edgePosition, bool& verticesChanged);
    QxFigureBackupRecord* fillHoles();
    QxFigureBackupRecord* connectSelectedFaces();
    // Null, changing nothing, when an edge position is out of range.
    QxSDivCreaseUndoRecord* setEdgeCreases(const std::vector<int>& edgePositions,
                                           const std::vector<bool>& creases);
    QxFigureBackupRecord* detachSelectedFaces(std::unique_ptr<QxSDivSurfaceFigure>& newFigure);
    // Makes the mirror half real; a QxSDivSurfaceCompoundUndoRecord holding the
    // attribute record and the shape backup; null while the mirror is off.
    QxCompoundUndoRecord* realizeMirror();
    // Gives a new figure made by an entry this figure's attributes, material,
    // the mesh and membership in this figure's group.
    void initNewPieceFigure(QxSDivSurfaceFigure& piece, std::unique_ptr<QxSDivSurfaceMesh> mesh);

    // ---- attributes (the attribute command) -----------------------------------------
    // Applies the dialog's values to every figure under the drawing lock; false
    // (nothing changed) on Cancel.
    // Each figure's record (a QxSDivSurfaceCompoundUndoRecord) goes into `compound`.
    static bool editAttributes(QxCompoundUndoRecord& compound,
                               const std::vector<QxSDivSurfaceFigure*>& figures,
                               QxDocumentServices* document, QxSDivSurfaceAttributeDialog& dialog);
    // The same with the installed dialog (setSDivSurfaceAttributeDialog);
    // false without one.
    static bool editAttributes(QxCompoundUndoRecord& compound,
                               const std::vector<QxSDivSurfaceFigure*>& figures,
                               QxDocumentServices* document);

    // Copies the shape (flags and face data kept), the base fields and the
    // figure's own fields; drops the cache. No rebuild.
    void assignFrom(const QxSDivSurfaceFigure& source);

    // ---- QxModelFigure ---------------------------------------------------------------
    // The texture of cache face `partIndex` in the kind the main view displays.
    QxTexture* getTexture(int partIndex) const override;
    void removeTexture(QxTexture* texture) override;
    bool usesTexture(const QxTexture* texture) const override;
    // Bit k when some control face maps kind k with the texture (any when null).
    int getTextureUseMask(const QxTexture* texture) const;
    bool arePartsSelected() const override;
    // The figure takes the new material; faces with the old one get none.
    QxMaterial* replaceMaterial(QxMaterial* oldMaterial, QxMaterial* newMaterial) override;
    bool usesMaterial(const QxMaterial* m) const override;
    void setShape(Qx3DFigure* newShape) override;
    // Takes the control mesh and rebuilds its arrays and box, leaving the
    // cache to its first reader that builds it (the drawer, the render and
    // paint builds, getSubdividedTriangle), as a copy's is: a reader's
    // surface waits for its first frame.
    void setShapeForFirstDraw(std::unique_ptr<QxSDivSurfaceMesh> mesh);
    void copyAttributes(const QxModelFigure& source) override;
    void beginChange() override;
    void endChange() override;
    void updateShape() override;
    bool transform(const Qx3DTMatrix& m) override;
    void beginInteractiveEdit() override { interactiveEdit = true; }
    void endInteractiveEdit() override { interactiveEdit = false; }
    bool getSelectedBoundingBox(double max[3], double min[3]) const override;
    bool getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    void getControlPoints(std::vector<QxControlPoint*>& points) override;
    bool canSelectParts() const override;
    bool hasParts() const override { return true; }
    bool getSelectedPartsCentre(Qx3DPoint& centre) const override;
    void releaseCache() override;
    // renderBox when present, otherwise the same box computed afresh.
    void getWorldBoundingBox(float max[3], float min[3]) const override;
    int getType() const override { return kFigureSDivSurface; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Point V moves mirrorTarget along unless V + 1 is listed too.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    void reverse() override;
    // Cuts the control mesh along the strip of the view lines (point pairs
    // near, far); `option` cuts the front side only. Crossed faces are divided,
    // the face selection cleared. A compound holding the figure's backup, or
    // null when no edge was crossed.
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool option,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;

    // ---- data --------------------------------------------------------------------
    std::unique_ptr<QxSDivSurfaceCache> subdivisionCache; // null until the first update
    bool cacheRanOut_ = false;
    int level = 2;
    // 0..6: which of control polygon, wireframe and surface the views draw.
    int drawType = 0;
    std::vector<bool> faceSelection; // bit per control face; may lag the face count
    bool smoothDrawing = true;
    bool updateDeferred = false;
    bool interactiveEdit = false;
    // max x, y, z, then min x, y, z in world space, for one render.
    std::unique_ptr<float[]> renderBox;
    bool mirror = false;
    Qx3DPoint mirrorPoint{0.0, 0.0, 0.0};
    Qx3DPoint mirrorTarget{1.0, 0.0, 0.0};
    bool connectRim = true;

private:
    void updateUnlessDeferred();
    // Adds (sign 1) or subtracts (sign -1) offsets to numbered control points.
    void shiftControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                            double sign);
};
