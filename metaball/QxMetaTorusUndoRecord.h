#pragma once
// The undo record of a torus metaball figure's attributes, named
// "トーラスメタボールの属性の変更": centre, radii, angles, weight, softness,
// warp, material and selection. Undo and redo are the same swap.

#include "figures/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaWarp.h"

#include <memory>
#include <string>

class QxMaterial;
class QxMetaTorusFigure;

class QxMetaTorusUndoRecord : public QxUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaTorusUndoRecord(QxMetaTorusFigure& figure);
    ~QxMetaTorusUndoRecord() override;

    void getName(std::u16string& out) const override;
    QxMetaTorusFigure* getFigure() const noexcept { return figure; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void swap();

    bool selected;
    Qx3DPoint centre;
    double outerRadius;
    double innerRadius;
    double angleX;
    double angleY;
    double angleZ;
    double weight;
    double softness;
    std::unique_ptr<QxMetaWarp> warp;
    QxMaterial* material;
    QxMetaTorusFigure* figure;
};
