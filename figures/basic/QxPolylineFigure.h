#pragma once
// The polyline figure (type 4): straight segments joined at shared vertices,
// forming open or closed chains, on a QxPointList shape. Besides the shape it
// keeps one selection bit per segment (partial selection), the vertex-dot
// flag, the rendering radius (tube radius of the renderer) and a world-box
// cache that exists only around a render.
//
// Threads: changed on the document's thread; the drawer reads the shape, the
// flags and the selection bits on the drawing threads under the drawing lock.

#include "figures/core/QxModelFigure.h"
#include "geometry/QxPointList.h"

#include <memory>
#include <vector>

class QxPolylineFigure : public QxModelFigure {
public:
    // No shape; the caller sets one with setShape.
    QxPolylineFigure();
    // The shape is a new copy of points.
    QxPolylineFigure(const QxPointList& points, QxMaterial* initialMaterial);
    ~QxPolylineFigure() override;

    // The shape, or null before the first setShape.
    QxPointList* getPointList() const { return static_cast<QxPointList*>(shape.get()); }
    int getSegmentCount() const;
    int getVertexCount() const;

    // ---- partial selection --------------------------------------------------
    // Refused (false) while the group's selection is locked or when the index
    // is not below the segment count; a shorter bit set first grows to the
    // segment count with clear bits.
    bool setSegmentSelected(int segment, bool on);
    // False outside the segment count or the bit count.
    bool isSegmentSelected(int segment) const;
    const std::vector<bool>& getSegmentSelection() const noexcept { return segmentSelection; }
    // Structure edits keep the bits in step with the segments themselves.
    std::vector<bool>& segmentSelectionBits() noexcept { return segmentSelection; }
    void clearSegmentSelection() { segmentSelection.clear(); }

    // ---- attributes ---------------------------------------------------------
    bool getDrawVertices() const noexcept { return drawVertices; }
    void setDrawVertices(bool on) noexcept { drawVertices = on; }
    float getRadius() const noexcept { return radius; }
    void setRadius(float r) noexcept { radius = r; }
    bool isInChange() const noexcept { return inChange; }
    // Unless inChange, the shape's box follows its vertices again.
    void refreshBox();

    // ---- render support -----------------------------------------------------
    // Replaces the cache; with a group node it holds the shape's box (figures
    // hold world coordinates, so the member's world matrix is the identity).
    void updateWorldRenderBox() override;
    const float* getWorldBoxCache() const { return worldBoxCache.get(); }

    // ---- QxModelFigure ------------------------------------------------------
    // False while the bit set is shorter than the segment list.
    bool arePartsSelected() const override;
    // Takes a QxPointList (anything else is deleted, leaving no shape) and
    // makes the drawer.
    void setShape(Qx3DFigure* newShape) override;
    // drawVertices and radius of another polyline figure.
    void copyAttributes(const QxModelFigure& source) override;
    void beginChange() override;
    // Clears inChange and refreshes the box.
    void endChange() override;
    bool transform(const Qx3DTMatrix& m) override;
    // The shape's boxes pushed out by the radius on every side.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // Selected as a whole: the figure's box; else the box of the selected
    // segments (no radius); false when nothing is selected.
    bool getSelectedBoundingBox(double max[3], double min[3]) const override;
    // The vertices touching a selected segment (all when selected as a whole).
    bool getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Every vertex, flagged selected when it touches a selected segment.
    void getControlPoints(std::vector<QxControlPoint*>& points) override;
    // Inserts vertices where consecutive view lines cross segments; the
    // record of the cut or null (see QxPolylineStructureEdits.h).
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool option,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;
    bool canSelectParts() const override { return !isSelected(); }
    bool hasParts() const override { return true; }
    // Mean of the vertices where a selected run of segments meets an
    // unselected one; false when selected as a whole or there is none.
    bool getSelectedPartsCentre(Qx3DPoint& centre) const override;
    void releaseCache() override { worldBoxCache.reset(); }
    // The cached floats; the empty box without a cache.
    void getWorldBoundingBox(float max[3], float min[3]) const override;

    int getType() const override { return kFigurePolyline; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // A shape backup, then every vertex p becomes m (p, 1).
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // One control point per vertex, index = vertex index.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Stops at the first index that is negative or above the vertex count; an
    // index equal to the count moves nothing and does not stop the list.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    // Every vertex moves by the summed influence of the dragged ones; on
    // return the lists name the vertices moved and their displacements.
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    // Every chain runs the other way.
    void reverse() override;

private:
    // Per segment: 1 when selected (segments beyond the bit set are not).
    std::vector<unsigned char> selectionMarks() const;
    // Per vertex: whether one of its segments is marked.
    std::vector<bool> touchedVertices(const std::vector<unsigned char>& marks) const;
    void offsetVertices(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                        double sign);
    void transformVertices(const Qx3DTMatrix& m);

    std::vector<bool> segmentSelection;
    bool inChange = false;
    bool drawVertices = true;
    float radius = 0.0f;
    std::unique_ptr<float[]> worldBoxCache;
};
