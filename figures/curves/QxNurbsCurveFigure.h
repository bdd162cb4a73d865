#pragma once
// The NURBS curve figure ("曲線", type 12). It wraps one QxNurbsCurve and adds
// what the editor needs around it: the knot points of the valid range as
// selectable parts, crease marks (knots of multiplicity >= degree), display
// settings, a float polyline of drawing points for the drawer and the
// renderer, an optional centre that follows the figure, and a tube radius.
//
// Part i belongs to knot p + i; the part count is K - 2p - (closed ? 1 : 0).

#include "figures/core/QxModelFigure.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxNurbsCurve;
class QxNurbsCurveAttributeDialog;
class QxNurbsCurveUndoRecord;

// One straight tube piece of a rendered curve: the segment between two
// drawing points (see QxNurbsCurveFigure::setupTubeSegment).
struct QxCurveTubeSegment {
    Qx3DPoint start;
    Qx3DPoint end;
};

class QxNurbsCurveFigure : public QxModelFigure {
public:
    // No shape; the caller sets one through setShape.
    QxNurbsCurveFigure();
    // Takes ownership of the shape and refers to the material.
    QxNurbsCurveFigure(QxNurbsCurve* curve, QxMaterial* material);
    // Base through assignBase, display attributes, empty part selection.
    QxNurbsCurveFigure(const QxNurbsCurveFigure& other);
    QxNurbsCurveFigure& operator=(const QxNurbsCurveFigure&) = delete;
    ~QxNurbsCurveFigure() override;

    // ---- parts ----------------------------------------------------------
    int getPartCount() const;
    // Selects or clears the part together with every part at the same knot.
    // False when the group's selection lock is set or index is not a part.
    bool selectPart(int index, bool select);
    bool isPartSelected(int index) const;
    // One clear selection bit per part of the current curve.
    void updatePartSelection();
    void updateCreaseParts();
    // The drawing polyline: (K - 2p - 1) * drawPrecision + 1 points, spans in
    // parallel.
    void updateDrawPoints();
    // Number of polyline segments in drawPoints.
    int getDrawPointCount() const;
    void markOnCurveControlPoints();
    void getControlPointPositions3D(std::vector<Qx3DPoint>& out) const;
    // The figure's box (tube radius included) before a render.
    void updateWorldRenderBox() override;
    // Prepares tube piece a (drawing points a, a + 1): flags 3, bit 1 cleared
    // when the next point coincides with the segment's end; start and end
    // normals are the mitre planes with the neighbouring segments (-m and m at
    // open ends).
    void setupTubeSegment(QxCurveTubeSegment& tube, bool& startOpen, bool& endOpen,
                          Qx3DPoint& startNormal, Qx3DPoint& endNormal, std::uint8_t& flags,
                          int a) const;

    // Moves control points indices[i] by offsets[i] (an index outside the
    // control points ends the moves). With keepTangents the lists are first
    // rebuilt so that the tangent handles next to on-curve points follow them
    // (same offset, or a turn about the on-curve point); the rebuilt lists
    // replace the caller's, so its undo record covers the handles too.
    void setControlPointPositions(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                  bool keepTangents) override;

    // The curve attribute dialog for the curves (at least one): on OK, under
    // the drawing lock of viewManager, one QxNurbsCurveUndoRecord per curve
    // goes into record and the values not left mixed are applied. False on
    // cancel, with nothing changed.
    static bool editAttributes(QxCompoundUndoRecord& record,
                               const std::vector<QxNurbsCurveFigure*>& curves,
                               QxFigureViewServices* viewManager,
                               QxNurbsCurveAttributeDialog& dialog);
    // The same with the installed dialog (setNurbsCurveAttributeDialog).
    static bool editAttributes(QxCompoundUndoRecord& record,
                               const std::vector<QxNurbsCurveFigure*>& curves,
                               QxFigureViewServices* viewManager);

    // ---- part edits (delete, crease, clear crease) ---------------------
    // Removes the selected knot points; null when nothing is selected or a
    // closed curve has 3 or fewer control points.
    QxNurbsCurveUndoRecord* deleteSelectedParts();
    // Raises the selected knots to multiplicity p; the curve keeps its shape.
    QxCompoundUndoRecord* addCreases();
    // Lowers selected creases (multiplicity p) to single knots; null for degree 1.
    QxCompoundUndoRecord* clearCreases();

    // The shape, or null.
    QxNurbsCurve* getCurve() const;
    // drawPoints as a read-only pointer (null when there are none).
    const float* getDrawPoints() const { return drawPoints.empty() ? nullptr : drawPoints.data(); }

    // ---- QxModelFigure --------------------------------------------------
    bool arePartsSelected() const override;
    void setShape(Qx3DFigure* newShape) override;
    void copyAttributes(const QxModelFigure& source) override;
    void beginChange() override;
    void endChange() override;
    void updateShape() override;
    // Shape transform; centre is not carried.
    bool transform(const Qx3DTMatrix& m) override;
    void beginInteractiveEdit() override;
    void endInteractiveEdit() override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    bool getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    void getControlPoints(std::vector<QxControlPoint*>& points) override;
    // Inserts a knot where each stroke segment first crosses the curve on the
    // screen of the cut camera (getActiveViewCamera); cuttingSegments are
    // the view lines as (near, far) pairs. Null when nothing crosses.
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool option,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;
    bool canSelectParts() const override;
    bool hasParts() const override;
    bool getSelectedPartsCentre(Qx3DPoint& centre) const override;
    void releaseCache() override;
    // The cached world box, or without a cache the same box computed now.
    void getWorldBoundingBox(float max[3], float min[3]) const override;
    int getType() const override { return kFigureNurbsCurve; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // setControlPointPositions on copies of the lists (callers that record
    // the moves call setControlPointPositions to get the rebuilt lists).
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    void reverse() override;

    // The shape's knots, control points, degree and closed flag are replaced
    // by those of curve (the shape object stays), then its box is updated.
    void assignCurveData(const QxNurbsCurve& curve);
    // updateDrawPoints, then the shape's box unless inside a change bracket.
    void refresh();

    // ---- fields ---------------------------------------------------------
    std::vector<bool> partSelection;
    std::vector<bool> creaseParts;
    bool showCurve = true;
    bool showControlPolygon = false;
    std::int32_t drawPrecision = 10;
    // 3 floats a point; empty when there is no polyline.
    std::vector<float> drawPoints;
    bool hasCentre = false;
    Qx3DPoint centre{0, 0, 0};
    // Tube radius for rendering ("レンダリング時の半径"); widens the boxes.
    float radius = 0.0f;
    // max x, y, z, min x, y, z; present only between updateWorldRenderBox and
    // releaseCache.
    std::unique_ptr<std::array<float, 6>> worldBoxCache;
    bool inChange = false;
    bool interactiveEdit = false;
    // One flag per control point while an edit uses them; empty otherwise.
    std::vector<bool> onCurveFlags;

private:
    void copyDisplayAttributes(const QxNurbsCurveFigure& other);
    // Part selection bits as control-point marks (one per control point).
    std::vector<bool> markSelectedControlPoints() const;
};

