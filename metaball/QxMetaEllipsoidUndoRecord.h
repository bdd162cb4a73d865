#pragma once
// The undo record of an ellipsoid metaball figure's attributes, named
// "楕球メタボールの属性の変更": centre, radii, angles, exponents, weight,
// softness, warp, material and selection. Undo and redo are the same swap.

#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaKindUndoRecord.h"

#include <string>

class QxMetaEllipsoidFigure;

struct QxMetaEllipsoidValues : QxMetaEllipsoidShape {
    static QxMetaEllipsoidValues of(const QxMetaEllipsoidFigure& figure);
    void applyTo(QxMetaEllipsoidFigure& figure) const;
};

class QxMetaEllipsoidUndoRecord
    : public QxMetaKindUndoRecord<QxMetaEllipsoidFigure, QxMetaEllipsoidValues> {
public:
    explicit QxMetaEllipsoidUndoRecord(QxMetaEllipsoidFigure& figure);
    ~QxMetaEllipsoidUndoRecord() override;

    void getName(std::u16string& out) const override;
};
