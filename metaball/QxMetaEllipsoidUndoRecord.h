#pragma once
// The undo record of an ellipsoid metaball figure's attributes, named
// "楕球メタボールの属性の変更": centre, radii, angles, exponents, weight,
// softness, warp, material and selection. Undo and redo are the same swap.

#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaUndoRecord.h"

#include <string>

class QxMetaEllipsoidFigure;

class QxMetaEllipsoidUndoRecord : public QxMetaUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaEllipsoidUndoRecord(QxMetaEllipsoidFigure& figure);
    ~QxMetaEllipsoidUndoRecord() override;

    void getName(std::u16string& out) const override;
    QxMetaEllipsoidFigure* getFigure() const noexcept { return figure; }

protected:
    void swapShape() override;

private:
    Qx3DPoint centre;
    double radius[3];
    double angle[3];
    double exponent[3];
    double weight;
    double softness;
    QxMetaEllipsoidFigure* figure;
};
