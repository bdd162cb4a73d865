#pragma once
// The cone metaball figure (type 19): a document figure whose shape is a
// QxMetaConeElement. setShape(element) hands the new element the figure's warp.

#include "metaball/QxMetaConeCylinderFigure.h"

#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMetaConeDrawer;
class QxMetaConeElement;
class QxMetaConeUndoRecord;

class QxMetaConeFigure : public QxMetaConeCylinderFigure<QxMetaConeFigure, QxMetaConeElement,
                                                         QxMetaConeDrawer, QxMetaConeUndoRecord> {
public:
    static constexpr bool setShapeHandsWarp = true;

    // No shape, flags clear, centre at the origin, no warp.
    QxMetaConeFigure();
    // A copy of the other figure (see copyFrom), not in the field until the
    // document adds it.
    QxMetaConeFigure(const QxMetaConeFigure& other);
    QxMetaConeFigure& operator=(const QxMetaConeFigure&) = delete;
    ~QxMetaConeFigure() override;

    int getType() const override { return kFigureMetaCone; }

    // The attribute edit over the selected figures of the kind through the
    // installed dialog; false when there is none or it was cancelled.
    static bool editAttributes(const std::vector<QxMetaConeFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);
};

extern template class QxMetaKindFigure<QxMetaConeFigure, QxMetaConeElement, QxMetaConeDrawer>;
extern template class QxMetaPlacedKindFigure<QxMetaConeFigure, QxMetaConeElement, QxMetaConeDrawer,
                                             QxMetaConeUndoRecord>;
extern template class QxMetaConeCylinderFigure<QxMetaConeFigure, QxMetaConeElement,
                                               QxMetaConeDrawer, QxMetaConeUndoRecord>;
