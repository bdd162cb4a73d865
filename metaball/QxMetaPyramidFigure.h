#pragma once
// The pyramid metaball figure (type 18): a document figure whose shape is a
// QxMetaPyramidElement. Its sizes along the local axes are the bottom width,
// the bottom height and the height.

#include "metaball/QxMetaBlockFigure.h"

class QxMetaPyramidDrawer;
class QxMetaPyramidElement;
class QxMetaPyramidUndoRecord;

class QxMetaPyramidFigure : public QxMetaBlockFigure<QxMetaPyramidFigure, QxMetaPyramidElement,
                                                     QxMetaPyramidDrawer, QxMetaPyramidUndoRecord> {
public:
    // No shape, flags clear, centre at the origin, no warp.
    QxMetaPyramidFigure();
    // A copy of the other figure (see copyFrom), not in the field until the
    // document adds it.
    QxMetaPyramidFigure(const QxMetaPyramidFigure& other);
    QxMetaPyramidFigure& operator=(const QxMetaPyramidFigure&) = delete;
    ~QxMetaPyramidFigure() override;

    using QxMetaBlockFigure::setShape;
    // Element setParameters, then the figure's copies; angles in degrees. No
    // re-registration: callers bracket.
    void setShape(double bottomWidth, double bottomHeight, double height, double corner,
                  double angleX, double angleY, double angleZ, const Qx3DPoint& centre) {
        setBlockParameters(bottomWidth, bottomHeight, height, corner, angleX, angleY, angleZ,
                           centre);
    }

    int getType() const override { return kFigureMetaPyramid; }

    // The attribute dialog over the selected figures of this kind, applied
    // with one undo record per figure into the compound record; false when
    // cancelled or when no dialog is installed.
    static bool editAttributes(const std::vector<QxMetaPyramidFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);

    double getBottomWidth() const noexcept { return getSize(0); }
    double getBottomHeight() const noexcept { return getSize(1); }
    double getHeight() const noexcept { return getSize(2); }
    // The sizes of the visible surface (the 0.5 level of a lone pyramid).
    double getVisibleBottomWidth() const noexcept { return getShownSize(0); }
    double getVisibleBottomHeight() const noexcept { return getShownSize(1); }
    double getVisibleHeight() const noexcept { return getShownSize(2); }
};

extern template class QxMetaKindFigure<QxMetaPyramidFigure, QxMetaPyramidElement,
                                       QxMetaPyramidDrawer>;
extern template class QxMetaPlacedKindFigure<QxMetaPyramidFigure, QxMetaPyramidElement,
                                             QxMetaPyramidDrawer, QxMetaPyramidUndoRecord>;
extern template class QxMetaBlockFigure<QxMetaPyramidFigure, QxMetaPyramidElement,
                                        QxMetaPyramidDrawer, QxMetaPyramidUndoRecord>;
