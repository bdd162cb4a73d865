#pragma once
// The curve metaball figure (type 23): a document figure whose shape is a
// QxMetaCurveElement. Unlike the other metaball kinds it has control points
// (the curve's), parts (one per control-polygon edge plus the break points),
// a drawing of the curve and of its control polygon, corner handling when
// control points move, and field updates limited to the region a
// control-point edit changes. It has no warp.
//
// After every geometric change the curve's box and its arc approximation are
// rebuilt and the drawing points recomputed; while inChange is set (a
// deferred drag) only the curve and the drawing points change, and endChange
// catches up once.

#include "metaball/QxMetaFigure.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QxCompoundUndoRecord;
class QxMetaCurveDrawer;
class QxMetaCurveElement;
class QxUndoRecord;

class QxMetaCurveFigure : public QxMetaFigure {
public:
    // Drawing steps per knot span.
    static constexpr int defaultDivisions = 10;

    // No shape; draws the curve and not its control polygon.
    QxMetaCurveFigure();
    // A copy of the other figure (see copyFrom), not in the field until added.
    QxMetaCurveFigure(const QxMetaCurveFigure& other);
    QxMetaCurveFigure& operator=(const QxMetaCurveFigure&) = delete;
    ~QxMetaCurveFigure() override;

    QxMetaCurveElement* getElement() const;
    QxMetaElement* getMetaElement() const override;

    // Adopts a QxMetaCurveElement (anything else is deleted and the figure is
    // left without shape) inside the bracket; inChange and suspended cleared.
    // The approximation is not rebuilt here.
    void setShape(Qx3DFigure* newShape) override;
    // Copies divisions only.
    void copyAttributes(const QxModelFigure& source) override;
    void endChange() override;
    bool transform(const Qx3DTMatrix& m) override;
    void beginInteractiveEdit() override;
    void endInteractiveEdit() override;
    bool getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    void getControlPoints(std::vector<QxControlPoint*>& points) override;
    void addToMetaSurface(QxDocumentServices* document) override;
    bool canSelectParts() const override { return !selected; }
    bool hasParts() const override { return true; }
    bool getSelectedPartsCentre(Qx3DPoint& centre) const override;
    void releaseCache() override;
    // The box of updateWorldRenderBox; without that cache the same box,
    // computed now.
    void getWorldBoundingBox(float max[3], float min[3]) const override;

    int getType() const override { return kFigureMetaCurve; }
    // Every control point, Cartesian, in index order.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // One QxNurbsControlPoint per control point, in index order.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // setControlPointPositions on copies of the lists.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool keepCorners) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    // copyFrom when the source is a curve metaball figure.
    void assign(const QxModelFigure& source) override;
    // Reverses the curve's direction; the weight and the approximation stay.
    void reverse() override;

    // The base copy and the other's element, flags and divisions, inside the
    // bracket.
    void copyFrom(const QxMetaCurveFigure& other);

    // Moves control points indices[j] by displacements[j]. With keepCorners,
    // a moved corner carries its two handles and a moved handle turns the
    // handle across its corner by the same angle; the lists are replaced by
    // the moves made. The field is recomputed only around the affected
    // control points. Indices must name existing control points.
    void setControlPointPositions(std::vector<Qx3DPoint>& displacements, std::vector<int>& indices,
                                  bool keepCorners) override;

    // Fills the world box cache from the element's box (figures hold world
    // coordinates, so the group's world matrix adds nothing).
    void updateWorldRenderBox() override;

    // Recomputes the drawing points: divisions steps per span.
    void updateDrawPoints();
    // One bit per break point, set at corners and at the ends of an open curve.
    void updateCornerBreakPoints();
    // One byte per control point, set where the curve has a corner.
    void markCornerControlPoints();
    // The moved control points and their neighbours up to degree steps away,
    // ascending: the control points whose spans the move changes.
    std::vector<int> collectAffectedControlPoints(const std::vector<int>& indices) const;
    // The box of the control points, widened by the element radius: maxima
    // then minima.
    void getAffectedBox(const std::vector<int>& indices, double max[3], double min[3]) const;
    // The control-point indices of all parts, in part order.
    std::vector<int> getPartControlPoints() const;
    // Number of break points (knots - 2 degree - (closed ? 1 : 0)), 0 without
    // a usable curve.
    int getBreakPointCount() const;

    // Attribute editing of the figures through the installed dialog; false on
    // cancel or without a dialog.
    static bool editAttributes(const std::vector<QxMetaCurveFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);

    bool isDrawCurve() const noexcept { return drawCurve; }
    bool isDrawControlPolygon() const noexcept { return drawControlPolygon; }
    void setDrawCurve(bool on) noexcept { drawCurve = on; }
    void setDrawControlPolygon(bool on) noexcept { drawControlPolygon = on; }
    int getDivisions() const noexcept { return divisions; }
    void setDivisions(int value) noexcept { divisions = value; }
    bool isEditing() const noexcept { return editing; }
    const std::vector<bool>& getCornerBreakPoints() const noexcept { return cornerBreakPoints; }
    const std::vector<unsigned char>& getCornerControlPoints() const noexcept {
        return cornerControlPoints;
    }
    // x, y, z per point.
    const std::vector<float>& getDrawPoints() const noexcept { return drawPoints; }
    bool hasWorldBoxCache() const noexcept { return worldBoxCache.has_value(); }

protected:
    void setElementWarp(const QxMetaWarp*) override {}

private:
    // The geometric change bracket around a change of the control points.
    template <class Change> void changeCurve(Change&& change);
    // The region update of a control-point edit: withdraw with the box of the
    // affected points, move, re-add with the box after (united with the one
    // before when unite is set).
    void moveWithRegion(const std::vector<Qx3DPoint>& displacements,
                        const std::vector<int>& indices, double sign, bool unite);
    void sendRegion(int mode, const double max[3], const double min[3]);

    bool drawCurve = true;
    bool drawControlPolygon = false;
    std::vector<bool> cornerBreakPoints;
    int divisions = defaultDivisions;
    std::vector<float> drawPoints;
    std::optional<std::array<float, 6>> worldBoxCache;
    bool editing = false;
    std::vector<unsigned char> cornerControlPoints;
};
