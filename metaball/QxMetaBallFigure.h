#pragma once
// The ball metaball figure (type 6): a document figure whose shape is a
// QxMetaBallElement. It keeps its own copy of the centre and radius, which run
// ahead of the element during a deferred drag; the wire drawer draws from the
// figure's copy so it follows every step while the surface waits for
// endChange.

#include "metaball/QxMetaKindFigure.h"

#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMetaBallDrawer;
class QxMetaBallElement;
class QxUndoRecord;

class QxMetaBallFigure
    : public QxMetaKindFigure<QxMetaBallFigure, QxMetaBallElement, QxMetaBallDrawer> {
public:
    // No shape, flags clear, centre at the origin, radius 0, no warp.
    QxMetaBallFigure();
    // A copy of the other figure (see assign) that is not in the field until
    // the document adds it.
    QxMetaBallFigure(const QxMetaBallFigure& other);
    QxMetaBallFigure& operator=(const QxMetaBallFigure&) = delete;
    ~QxMetaBallFigure() override;

    // Brings the element up to the figure's centre and radius after a deferred
    // drag, withdrawing and re-adding it once.
    void endChange() override;
    // The new radius is the smaller of the x image length and the larger of the
    // y and z image lengths of the radius vectors.
    bool transform(const Qx3DTMatrix& m) override;

    int getType() const override { return kFigureMetaBall; }
    // Appends the centre.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    // Returns a QxMetaBallUndoRecord of the state before the change; the new
    // radius follows the axis whose length changed most (ties to the later axis).
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // One control point at the figure's centre.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // centre += the first offset; the indices are not consulted.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    // centre -= the first offset.
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;

    // No bracket: callers bracket. setCentre moves the element too;
    // setRadius resizes the warp to the new visible diameter, then sets the
    // element's radius (raised to 5e-05 there, kept as given here). Non-finite
    // values are refused (false, nothing changed).
    bool setCentre(const Qx3DPoint& point);
    bool setRadius(double r);

    // The figure's own centre and radius (ahead of the element during a drag).
    const Qx3DPoint& getCentre() const noexcept { return centre; }
    double getRadius() const noexcept { return radius; }

    // Runs the attribute dialog over the selected ball figures and applies it,
    // adding one QxMetaBallUndoRecord per figure to the compound record.
    // False when cancelled (nothing changed, no record added).
    static bool editAttributes(const std::vector<QxMetaBallFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);

protected:
    void translateBy(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // The element's simple flag follows the sign of its weight.
    void afterWeightNegated(QxMetaBallElement& element) override;
    // Centre and radius.
    void takeValues(QxMetaBallElement& element) override;
    void takeValues(const QxMetaBallFigure& other) override;

private:
    // Resizes the warp to the visible diameter of radius r.
    void resizeWarpForRadius(double r);
    // Element centre and radius := the figure's, box recomputed.
    void pushToElement();
    // centre := m * centre inside the geometric bracket.
    void transformCentre(const Qx3DTMatrix& m);

    Qx3DPoint centre;
    double radius = 0.0;
};

extern template class QxMetaKindFigure<QxMetaBallFigure, QxMetaBallElement, QxMetaBallDrawer>;
