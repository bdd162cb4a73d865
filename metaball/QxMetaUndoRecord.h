#pragma once
// What the attribute undo records of all metaball kinds share: the snapshot
// of selection, warp and material, and the swap frame around the kind's own
// values. Undo and redo are the same swap, so any number of steps alternate
// between the two states; the element is re-added at the end of every swap.

#include "figures/core/QxUndoRecord.h"
#include "metaball/QxMetaWarp.h"

#include <memory>

class QxMaterial;
class QxMetaFigure;

class QxMetaUndoRecord : public QxUndoRecord {
public:
    ~QxMetaUndoRecord() override;

protected:
    // Snapshots the figure's selection, warp and material.
    explicit QxMetaUndoRecord(QxMetaFigure& figure);

    bool doUndo() override;
    bool doRedo() override;

    // Exchanges the kind's stored shape values, weight and softness with the
    // figure's. Called inside the swap frame, with the element present and the
    // figure suspended; the outgoing warp has been copied already, so setters
    // may resize the figure's warp.
    virtual void swapShape() = 0;

private:
    void swap();

    bool selected;
    std::unique_ptr<QxMetaWarp> warp;
    QxMaterial* material;
    QxMetaFigure* figure;
};
