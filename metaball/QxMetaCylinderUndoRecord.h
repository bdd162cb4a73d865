#pragma once
// The undo record of a cylinder metaball figure's attributes, named
// "円柱メタボールの属性の変更": centre, radius, height, corner, angles, weight,
// softness, caps, warp, material and selection. Undo and redo are the same
// swap.

#include "metaball/QxMetaAxialValues.h"
#include "metaball/QxMetaUndoRecord.h"

#include <string>

class QxMetaCylinderFigure;

class QxMetaCylinderUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaCylinderUndoRecord(QxMetaCylinderFigure& figure);
    ~QxMetaCylinderUndoRecord() override;

    void getName(std::u16string& out) const override;
    QxMetaCylinderFigure* getFigure() const noexcept { return figure; }

protected:
    void swapShape() override;

private:
    struct Values {
        QxMetaAxialValues axial;
        bool capTop = true;
        bool capBottom = true;
    };
    static Values valuesOf(const QxMetaCylinderFigure& figure);

    Values values;
    QxMetaCylinderFigure* figure;
};
