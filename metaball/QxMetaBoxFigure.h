#pragma once
// The box metaball figure (type 10): a document figure whose shape is a
// QxMetaBoxElement. Its sizes along the local axes are the three nominal
// widths.

#include "metaball/QxMetaBlockFigure.h"

class QxMetaBoxDrawer;
class QxMetaBoxElement;
class QxMetaBoxUndoRecord;

class QxMetaBoxFigure : public QxMetaBlockFigure<QxMetaBoxFigure, QxMetaBoxElement, QxMetaBoxDrawer,
                                                 QxMetaBoxUndoRecord> {
public:
    // No shape, flags clear, centre at the origin, no warp.
    QxMetaBoxFigure();
    // A copy of the other figure (see copyFrom), not in the field until the
    // document adds it.
    QxMetaBoxFigure(const QxMetaBoxFigure& other);
    QxMetaBoxFigure& operator=(const QxMetaBoxFigure&) = delete;
    ~QxMetaBoxFigure() override;

    // Element setParameters, then the figure's copies; angles in degrees. No
    // bracket: callers bracket.
    void setShapeParameters(const Qx3DPoint& centre, double widthX, double widthY, double widthZ,
                            double corner, double angleX, double angleY, double angleZ) {
        setBlockParameters(widthX, widthY, widthZ, corner, angleX, angleY, angleZ, centre);
    }

    int getType() const override { return kFigureMetaBox; }

    // The attribute dialog over the selected figures of this kind, applied
    // with one undo record per figure into the compound record; false when
    // cancelled or when no dialog is installed.
    static bool editAttributes(const std::vector<QxMetaBoxFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);

    double getWidthX() const noexcept { return getSize(0); }
    double getWidthY() const noexcept { return getSize(1); }
    double getWidthZ() const noexcept { return getSize(2); }
};

extern template class QxMetaKindFigure<QxMetaBoxFigure, QxMetaBoxElement, QxMetaBoxDrawer>;
extern template class QxMetaPlacedKindFigure<QxMetaBoxFigure, QxMetaBoxElement, QxMetaBoxDrawer,
                                             QxMetaBoxUndoRecord>;
extern template class QxMetaBlockFigure<QxMetaBoxFigure, QxMetaBoxElement, QxMetaBoxDrawer,
                                        QxMetaBoxUndoRecord>;
