#pragma once
// The undo record of a torus metaball figure's attributes, named
// "トーラスメタボールの属性の変更": centre, radii, angles, weight, softness,
// warp, material and selection. Undo and redo are the same swap.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaUndoRecord.h"

#include <string>

class QxMetaTorusFigure;

class QxMetaTorusUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaTorusUndoRecord(QxMetaTorusFigure& figure);
    ~QxMetaTorusUndoRecord() override;

    void getName(std::u16string& out) const override;
    QxMetaTorusFigure* getFigure() const noexcept { return figure; }

protected:
    void swapShape() override;

private:
    Qx3DPoint centre;
    double outerRadius;
    double innerRadius;
    double angleX;
    double angleY;
    double angleZ;
    double weight;
    double softness;
    QxMetaTorusFigure* figure;
};
