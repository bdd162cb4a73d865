#pragma once
// The NURBS surface figure (type 13): a rational B-spline surface shape with
// selectable knot lines ("parts"), crease marks, on-surface flags of the
// control net, optional trim curves, one texture binding per texture kind and
// the cached tessellation and wireframe the drawer, the renderer and the
// exporters read.
//
// Directions: 1 means u, any other value v (as in the kernel). Control point
// (i, j) is grid element i + j * nu. Flat part indices run over the u parts,
// then the v parts.
//
// The cache fields are public so that the drawer, the undo record and the
// editing code of the other surface files can read them; only the figure's
// own operations write them.
//
// A read surface (setShapeForFirstDraw) leaves its tessellation and knot
// lines to its first reader: the drawer, the triangle and grid accessors,
// the knot-line pick and every operation of the figure that changes or
// rebuilds the cache call makeDrawDataIfLeft first, which makes them once,
// on whichever thread asks first (others asking meanwhile wait for it),
// exactly as the read's update would have made them. Whoever reads the
// public cache fields of a read surface directly calls it first.

#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxSurfaceMeshArrays.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxVectors.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxNurbsSurfaceAttributeDialog;
class QxTexture;
class QxTrimRegion;
class QxTrimmedNurbsSurface;
class QxUndoRecord;

// Where a texture sits on the surface: a point with normalised parameters
// (s, t) in [0, 1] gets (s * repeatU + offsetU, t * repeatV + offsetV).
struct QxTextureBinding {
    float offsetU = 0.0f;
    float offsetV = 0.0f;
    float repeatU = 1.0f;
    float repeatV = 1.0f;
    QxTexture* texture = nullptr; // not owned
};

// Deletes a trim region; defined next to QxTrimRegion (QxTrimRegion.cpp), so
// this header does not need the class.
struct QxTrimRegionDeleter {
    void operator()(QxTrimRegion* region) const;
};

class QxNurbsSurfaceFigure : public QxModelFigure {
public:
    static constexpr int kTextureKindCount = 7;
    static constexpr int kDefaultDrawPrecision = 12;

    // No shape; the caller hands one over through setShape.
    QxNurbsSurfaceFigure();
    // Clears what the default constructor clears, then assign.
    QxNurbsSurfaceFigure(const QxNurbsSurfaceFigure& other);
    QxNurbsSurfaceFigure& operator=(const QxNurbsSurfaceFigure&) = delete;
    ~QxNurbsSurfaceFigure() override;

    // The shape as a surface (null without a shape).
    QxNurbsSurface* getSurface() const noexcept {
        return static_cast<QxNurbsSurface*>(shape.get());
    }
    bool isTrimmed() const noexcept { return !trimCurves.empty(); }

    // ---- parts and creases --------------------------------------------------
    int getPartCountU() const; // knot lines in u, trimming ignored
    int getPartCountV() const;
    int getPartCount(int direction) const; // 0 when trimmed
    // Selects or clears the part and every part at the same knot value.
    bool selectPart(int flatIndex, bool select);
    bool isPartSelected(int index, int direction) const;
    bool isPartSelectedAt(int flatIndex) const;
    // One clear selection bit per part of the current surface (u parts, then
    // v parts; none when trimmed).
    void updatePartSelection();
    bool isCreasePart(int index, int direction) const;
    // Re-marks the crease parts; run after every change of knots or degrees.
    void updateCreaseParts();
    // Re-derives onSurfaceFlagsU/V from creaseParts.
    void markOnSurfaceControlPoints();

    // ---- cache rebuilds and triangle access ---------------------------------
    // Flags, tessellation (while showSurface) and wireframe; the first two are
    // deferred while inChange.
    void update();
    void tessellate();
    // The floats of each array an untrimmed tessellation keeps (0 when the
    // figure is trimmed, has no surface or a grid too large to count).
    std::size_t untrimmedMeshValues() const;
    // tessellate(), new arrays of an untrimmed grid taken from `vertices` and
    // `normals` (unfilled, `count` floats each) rather than the heap; arrays
    // it does not need or that do not fit the grid are dropped.
    void tessellate(QxMeshArray vertices, QxMeshArray normals, std::size_t count);
    void buildDrawData();
    // setShape for a surface just read: the flags are made, the tessellation
    // and the knot lines of an untrimmed shown surface left to their first
    // reader (any other surface is updated as setShape does).
    void setShapeForFirstDraw(QxNurbsSurface* newShape);
    // Whether the tessellation and the knot lines wait for their first reader.
    bool isDrawDataLeftToFirstUse() const {
        return drawDataLeft.load(std::memory_order_acquire);
    }
    // Makes what setShapeForFirstDraw left, once; nothing otherwise. Any
    // thread may call it.
    void makeDrawDataIfLeft() const {
        if (drawDataLeft.load(std::memory_order_acquire))
            makeLeftDrawData(QxMeshArray(), QxMeshArray(), 0);
    }
    // The same, the triangles' new arrays taken from `vertices` and `normals`
    // (unfilled, `count` floats each; see untrimmedMeshValues) as tessellate
    // takes them.
    void makeDrawDataIfLeft(QxMeshArray vertices, QxMeshArray normals, std::size_t count) const {
        if (drawDataLeft.load(std::memory_order_acquire))
            makeLeftDrawData(std::move(vertices), std::move(normals), count);
    }
    int getTriangleCount() const;
    // False (outputs untouched) for an index outside the cached triangles.
    bool getTriangle(int triangle, Qx3DPoint corners[3], Qx3DPoint normals[3]) const;
    bool isTriangleNonDegenerate(int triangle) const;
    // Untrimmed: u at the quad's columns c and c + 1, v at its rows r and
    // r + 1, normalised to [0, 1]; even tells the corner order.
    void getTriangleTexCoords(int triangle, float u[2], float v[2], bool& even) const;
    // Trimmed: the three corners' normalised parameters.
    void getTessellatedTriangleTexCoords(int triangle, float u[3], float v[3]) const;
    // Copies the patch's (drawPrecision + 1)^2 grid points, v outer, u inner;
    // false when there is no such patch in the cache.
    bool getPartGridPoints(int patchU, int patchV, float* positions, float* normals) const;
    int getTrianglePatchKey(int triangle) const;
    // The normalised surface parameters (s, t) of the triangle's corners, in
    // the order of its corner points, trimmed or not.
    void getTriangleCornerParameters(int triangle, float s[3], float t[3]) const;
    // Binding `kind`'s texture and the triangle's corner texture coordinates
    // (offset + repeat x corner parameter); false (outputs untouched) when
    // the kind has no textured binding.
    bool getTriangleTextureCoords(int triangle, int kind, QxTexture*& texture, double u[3],
                                  double v[3]) const;

    // ---- trim curves ----------------------------------------------------------
    // Takes ownership of both (either may be null); the caller runs update.
    void addTrimCurve(QxNurbsCurve* curve, QxBSplineCurve* parameterCurve);
    void getTrimCurves(std::vector<QxNurbsCurve*>& curves,
                       std::vector<QxBSplineCurve*>& parameterCurves) const;
    void clearTrimCurves();

    // ---- textures and render caches ---------------------------------------------
    // The binding of the kind the main view shows, or null.
    QxTextureBinding* getTextureBinding() const;
    // The binding of `kind` (0..6), or null.
    const QxTextureBinding* getTextureBindingOfKind(int kind) const;
    // Writes binding `kind` (0..6); a null texture deletes it.
    void setTextureBinding(int kind, QxTexture* texture, float offsetU, float offsetV,
                           float repeatU, float repeatV);
    void updateWorldRenderBox() override;
    // Built on first use and kept until releaseCache (QxTrimRegion.cpp).
    QxTrimRegion* getTrimRegion();

    // ---- crease and part-deletion edits (QxNurbsSurfaceCreases.cpp) ----------
    QxUndoRecord* addCreases();
    QxUndoRecord* clearCreases();
    QxUndoRecord* deleteSelectedParts();

    // ---- attributes (QxNurbsSurfaceAttributes.cpp) -----------------------------
    // Applies the dialog's values to every surface, one record each in the
    // compound; false (nothing changed) on Cancel.
    static bool editAttributes(QxCompoundUndoRecord& compound,
                               const std::vector<QxNurbsSurfaceFigure*>& surfaces,
                               QxDocumentServices* document, QxNurbsSurfaceAttributeDialog& dialog);
    // The same with the installed dialog (setNurbsSurfaceAttributeDialog);
    // false without one.
    static bool editAttributes(QxCompoundUndoRecord& compound,
                               const std::vector<QxNurbsSurfaceFigure*>& surfaces,
                               QxDocumentServices* document);

    // ---- QxModelFigure ----------------------------------------------------------
    QxTexture* getTexture(int partIndex) const override;
    void removeTexture(QxTexture* texture) override;
    // True when getTextureUseMask is non-zero (the base slot answers a bool).
    bool usesTexture(const QxTexture* texture) const override;
    // The bit mask behind usesTexture: bit k when binding k refers to the
    // texture (any binding when null).
    int getTextureUseMask(const QxTexture* texture) const;
    bool arePartsSelected() const override;
    void setShape(Qx3DFigure* newShape) override;
    void copyAttributes(const QxModelFigure& source) override;
    void beginChange() override;
    void endChange() override;
    void updateShape() override {}
    bool transform(const Qx3DTMatrix& m) override;
    void beginInteractiveEdit() override { interactiveEdit = true; }
    void endInteractiveEdit() override { interactiveEdit = false; }
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // Control points (QxNurbsSurfaceControlPoints.cpp).
    bool getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool hideInner) override;
    void getControlPoints(std::vector<QxControlPoint*>& points) override;
    // Knot insertion along a cutting stroke (QxNurbsSurfaceCut.cpp).
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool frontOnly,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;
    bool canSelectParts() const override;
    bool hasParts() const override;
    bool getSelectedPartsCentre(Qx3DPoint& centre) const override; // control points file
    void releaseCache() override;
    void getWorldBoundingBox(float max[3], float min[3]) const override;
    int getType() const override { return kFigureNurbsSurface; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    // The drawer (QxNurbsSurfaceDrawer.cpp).
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // A trimmed surface's record also restores its model-space trim curves.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // Control points (QxNurbsSurfaceControlPoints.cpp).
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool hideInner) override;
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool keepTangents) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    // offsetControlPoints with the lists replaced by everything that moved
    // (tangent followers and twist points included), for the caller's record.
    void setControlPointPositions(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                  bool keepTangents) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    void reverse() override;

    // ---- data -------------------------------------------------------------------
    // Selected parts by flat index; empty until the first selection.
    std::vector<bool> partSelection;
    // Per direction (0 = u, 1 = v): parts on a crease line or an open boundary.
    std::array<std::vector<bool>, 2> creaseParts;
    bool showWireframe = true;
    bool showSurface = true;
    bool showControlPolygon = false;
    bool inChange = false;
    bool interactiveEdit = false;
    // Control-point columns (u) and rows (v) lying on the surface; empty
    // before the first rebuild.
    std::vector<std::uint8_t> onSurfaceFlagsU;
    std::vector<std::uint8_t> onSurfaceFlagsV;
    int drawPrecision = kDefaultDrawPrecision; // subdivisions per knot span

    // Drawing cache. Untrimmed: a grid of (drawPrecision + 1) * spansV rows of
    // gridRowLength points, meshValueCount floats per array. Trimmed: 3 corners
    // a triangle, meshValueCount corners (3 floats each), 6 tex-coord floats a
    // triangle. Null arrays with a zero count when there is nothing.
    int gridRowLength = 0;
    // Empties the drawing cache (a trim change makes its layout wrong).
    void dropMeshCache();
    QxMeshArray meshVertices;
    QxMeshArray meshNormals;
    int meshValueCount = 0;
    std::unique_ptr<float[]> meshTexCoords;
    // Untrimmed wireframe: entry j runs along u at v = knotV[pv + j]; entry i
    // of constantULines along v at u = knotU[pu + i].
    std::vector<std::vector<Qx3DPoint>> constantVLines;
    std::vector<std::vector<Qx3DPoint>> constantULines;
    // Trimmed wireframe: all trim polylines, 3 floats a point; curve k runs
    // from point trimLineStarts[k] to trimLineStarts[k + 1]. Empty untrimmed.
    std::vector<float> trimLinePoints;
    std::vector<int> trimLineStarts;

    std::array<std::unique_ptr<QxTextureBinding>, kTextureKindCount> textures;
    // Model-space and parameter-space trim curves, parallel; entries may be
    // null. A parameter control point (x, y, z) holds (u w, v w) and w = z.
    std::vector<std::unique_ptr<QxNurbsCurve>> trimCurves;
    std::vector<std::unique_ptr<QxBSplineCurve>> trimParameterCurves;
    std::unique_ptr<QxTrimRegion, QxTrimRegionDeleter> trimRegion;
    // max x, y, z, min x, y, z under the group, for one render.
    std::unique_ptr<float[]> worldBoxCache;

protected:
    // The kernel's trimmed tessellation (a seam for tests of its failures).
    virtual bool
    runTrimmedTessellation(const QxTrimmedNurbsSurface& trimmed, std::vector<Qx3DPoint>& positions,
                           std::vector<Qx3DPoint>& normals, std::vector<Qx2DVector>& parameters,
                           std::vector<std::int32_t>& corners0, std::vector<std::int32_t>& corners1,
                           std::vector<std::int32_t>& corners2, std::uint32_t count1,
                           std::uint32_t count2) const;

private:
    void makeLeftDrawData(QxMeshArray vertices, QxMeshArray normals, std::size_t count) const;
    // Set by setShapeForFirstDraw; cleared, under drawDataMutex, by the
    // first reader once the cache is made.
    mutable std::atomic<bool> drawDataLeft{false};
    mutable std::mutex drawDataMutex;
    // The other's trim curves, copied, in place of this one's.
    void copyTrimCurves(const QxNurbsSurfaceFigure& other);
    void updateShapeBox();
    void tessellateUntrimmed(QxMeshArray offeredVertices, QxMeshArray offeredNormals,
                             std::size_t offeredCount);
    void tessellateTrimmed();
    void buildKnotLines();
    void buildTrimLines();
    // Reverses model-space trim curves that run against their parameter curves.
    void orientTrimCurves();
    void transformTrimBox(double box[6], const Qx3DTMatrix* m) const;
};
