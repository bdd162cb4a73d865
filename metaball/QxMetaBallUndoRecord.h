#pragma once
// The undo record of a ball metaball figure's attributes, named
// "メタボールの属性の変更": a snapshot of centre, radius, weight, softness, warp, material and
// selection. Undo and redo are the same swap, so any number of steps alternate
// between the two states; the element is re-added at the end of every swap.

#include "figures/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaWarp.h"

#include <memory>
#include <string>

class QxMaterial;
class QxMetaBallFigure;

class QxMetaBallUndoRecord : public QxUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaBallUndoRecord(QxMetaBallFigure& figure);
    ~QxMetaBallUndoRecord() override;

    void getName(std::u16string& out) const override;

    QxMetaBallFigure* getFigure() const noexcept { return figure; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void swap();

    bool selected;
    Qx3DPoint centre;
    double radius;
    double weight;
    double softness;
    std::unique_ptr<QxMetaWarp> warp;
    QxMaterial* material;
    QxMetaBallFigure* figure;
};
