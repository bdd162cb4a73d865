#pragma once
// The undo record of a pyramid metaball figure's attributes, named
// "四角錐メタボールの属性の変更". Undo and redo are the same swap.

#include "figures/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"
#include "metaball/QxMetaWarp.h"

#include <memory>
#include <string>

class QxMaterial;
class QxMetaPyramidFigure;

class QxMetaPyramidUndoRecord : public QxUndoRecord {
public:
    // Snapshots the figure's current state (its element's values).
    explicit QxMetaPyramidUndoRecord(QxMetaPyramidFigure& figure);
    ~QxMetaPyramidUndoRecord() override;

    void getName(std::u16string& out) const override;
    QxMetaPyramidFigure* getFigure() const noexcept { return figure; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void swap();

    bool selected;
    Qx3DPoint centre;
    double bottomWidth = 0.0;
    double bottomHeight = 0.0;
    double height = 0.0;
    double corner = 0.0;
    double angleX = 0.0;
    double angleY = 0.0;
    double angleZ = 0.0;
    double weight = 1.0;
    double softness = 1.0;
    std::unique_ptr<QxMetaWarp> warp;
    QxMaterial* material;
    QxMetaPyramidFigure* figure;
};
