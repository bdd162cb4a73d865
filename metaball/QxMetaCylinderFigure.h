#pragma once
// The cylinder metaball figure (type 14): a document figure whose shape is a
// QxMetaCylinderElement. setShape(element) leaves the new element the warp pointer it carries: the
// figure hands over its own warp only in setWarp, copyFrom, the undo swap and the attribute edit.

#include "metaball/QxMetaConeCylinderFigure.h"

#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMetaCylinderDrawer;
class QxMetaCylinderElement;
class QxMetaCylinderUndoRecord;

class QxMetaCylinderFigure
    : public QxMetaConeCylinderFigure<QxMetaCylinderFigure, QxMetaCylinderElement,
                                      QxMetaCylinderDrawer, QxMetaCylinderUndoRecord> {
public:
    static constexpr bool setShapeHandsWarp = false;

    // No shape, flags clear, centre at the origin, no warp.
    QxMetaCylinderFigure();
    // A copy of the other figure (see copyFrom), not in the field until the
    // document adds it.
    QxMetaCylinderFigure(const QxMetaCylinderFigure& other);
    QxMetaCylinderFigure& operator=(const QxMetaCylinderFigure&) = delete;
    ~QxMetaCylinderFigure() override;

    int getType() const override { return kFigureMetaCylinder; }

    // The attribute edit over the selected figures of the kind through the
    // installed dialog; false when there is none or it was cancelled.
    static bool editAttributes(const std::vector<QxMetaCylinderFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);
};

extern template class QxMetaKindFigure<QxMetaCylinderFigure, QxMetaCylinderElement,
                                       QxMetaCylinderDrawer>;
extern template class QxMetaPlacedKindFigure<QxMetaCylinderFigure, QxMetaCylinderElement,
                                             QxMetaCylinderDrawer, QxMetaCylinderUndoRecord>;
extern template class QxMetaConeCylinderFigure<QxMetaCylinderFigure, QxMetaCylinderElement,
                                               QxMetaCylinderDrawer, QxMetaCylinderUndoRecord>;
