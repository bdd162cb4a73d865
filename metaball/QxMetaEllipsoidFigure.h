#pragma once
// The ellipsoid metaball figure (type 7): a document figure whose shape is a
// QxMetaEllipsoidElement. It keeps its own copies of centre, angles (degrees)
// and the three radii, which run ahead of the element during a deferred drag;
// the exponents live in the element only.

#include "metaball/QxMetaPlacedKindFigure.h"

#include <vector>

class QxMetaEllipsoidDrawer;
class QxMetaEllipsoidElement;
class QxMetaEllipsoidUndoRecord;
class QxUndoRecord;

class QxMetaEllipsoidFigure
    : public QxMetaPlacedKindFigure<QxMetaEllipsoidFigure, QxMetaEllipsoidElement,
                                    QxMetaEllipsoidDrawer, QxMetaEllipsoidUndoRecord> {
public:
    // No shape, flags clear, centre at the origin, no warp.
    QxMetaEllipsoidFigure();
    // A copy of the other figure (see copyFrom), not in the field until the
    // document adds it.
    QxMetaEllipsoidFigure(const QxMetaEllipsoidFigure& other);
    QxMetaEllipsoidFigure& operator=(const QxMetaEllipsoidFigure&) = delete;
    ~QxMetaEllipsoidFigure() override;

    // The frame follows the image of the local x axis and the z axis made
    // orthogonal to it; the radii are the lengths of the images of the
    // radius vectors.
    bool transform(const Qx3DTMatrix& m) override;
    // Snapshot record first, then the transform computed through points.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;

    int getType() const override { return kFigureMetaEllipsoid; }

    // The attribute dialog over the selected figures of this kind, applied
    // with one undo record per figure into the compound record; false when
    // cancelled or when no dialog is installed.
    static bool editAttributes(const std::vector<QxMetaEllipsoidFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);
    // Element parameters (exponents truncated to unsigned integers), then the
    // figure's copies. No bracket: callers bracket.
    void setShapeParameters(const double radii[3], const double exponents[3], double ax, double ay,
                            double az, const Qx3DPoint& centre);

    double getRadius(int axis) const noexcept { return radius[axis]; }
    // T(centre) * R from the figure's copies.
    Qx3DTMatrix getPlacement() const;

protected:
    // Turns the centre about the pivot and the frame with it.
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // The warp handed over, then element := the figure's copies (the
    // element's own exponents).
    void pushToElement() override;
    void takeSizes(const QxMetaEllipsoidElement& element) override;
    void takeSizes(const QxMetaEllipsoidFigure& other) override;

private:
    // Angles from the images of the local x and z axes (0 when one
    // collapses), radii from the three axis images; resizes the warp.
    void adoptAxes(const Qx3DPoint& x, const Qx3DPoint& y, const Qx3DPoint& z);

    double radius[3] = {0.0, 0.0, 0.0};
};

extern template class QxMetaKindFigure<QxMetaEllipsoidFigure, QxMetaEllipsoidElement,
                                       QxMetaEllipsoidDrawer>;
extern template class QxMetaPlacedKindFigure<QxMetaEllipsoidFigure, QxMetaEllipsoidElement,
                                             QxMetaEllipsoidDrawer, QxMetaEllipsoidUndoRecord>;
