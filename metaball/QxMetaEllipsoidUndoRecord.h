#pragma once
// The undo record of an ellipsoid metaball figure's attributes, named
// "楕球メタボールの属性の変更": centre, radii, angles, exponents, weight,
// softness, warp, material and selection. Undo and redo are the same swap.

#include "metaball/QxMetaKindUndoRecord.h"
#include "metaball/QxMetaTurnedValues.h"

#include <string>

class QxMetaEllipsoidFigure;

struct QxMetaEllipsoidValues {
    QxMetaTurnedValues placed;
    double radius[3] = {0, 0, 0};
    // 2 on every axis without an element.
    double exponent[3] = {2.0, 2.0, 2.0};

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
