#pragma once
// The undo record of a cylinder metaball figure's attributes, named
// "円柱メタボールの属性の変更": centre, radius, height, corner, angles, weight,
// softness, caps, warp, material and selection. Undo and redo are the same
// swap.

#include "metaball/QxMetaAxialValues.h"
#include "metaball/QxMetaKindUndoRecord.h"

#include <string>

class QxMetaCylinderFigure;

struct QxMetaCylinderValues {
    QxMetaAxialValues axial;
    bool capTop = true;
    bool capBottom = true;

    static QxMetaCylinderValues of(const QxMetaCylinderFigure& figure);
    // The axial values, then the caps.
    void applyTo(QxMetaCylinderFigure& figure) const;
};

class QxMetaCylinderUndoRecord
    : public QxMetaKindUndoRecord<QxMetaCylinderFigure, QxMetaCylinderValues> {
public:
    explicit QxMetaCylinderUndoRecord(QxMetaCylinderFigure& figure);
    ~QxMetaCylinderUndoRecord() override;

    void getName(std::u16string& out) const override;
};
