#pragma once
// "図形の移動／回転": moves and turns of whole figures, kept as small steps by
// figure index, in world values, and undone and redone through the figures'
// own move and rotate operations. The rigid-motion operations put it into
// their named compound record beside a control-point record for the figures
// that move only through selected points.
//
// Figures are looked up by index at undo and redo time; the history undoes
// and redoes strictly in order, so the indices stay valid.

#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"

#include <vector>

class CMy3DViewDoc;

class QxMoveRotateUndoRecord : public QxUndoRecord {
public:
    enum Kind : int { Move = 0, Rotation = 1 };
    struct Step {
        // Move: the translation; rotation: the angles about X, Y and Z
        // (radians, composed as Rz·Ry·Rx).
        Qx3DPoint amount;
        // Rotation: the pivot; move: (0, 0, 0).
        Qx3DPoint pivot;
        int kind = Move;
        int figureIndex = 0;
    };

    explicit QxMoveRotateUndoRecord(CMy3DViewDoc& document) : document_(document) {}

    void getName(std::u16string& out) const override { out = u"図形の移動／回転"; }

    // Steps are appended in the order the operation applied them.
    void addMove(int figureIndex, const Qx3DPoint& vector);
    void addRotation(int figureIndex, const Qx3DPoint& angles, const Qx3DPoint& pivot);

    const std::vector<Step>& steps() const noexcept { return steps_; }

protected:
    // Last step to first with the inverse moves and turns (first to last
    // with the moves and turns for redo); the metaball field is brought up
    // to date once at the end.
    bool doUndo() override;
    bool doRedo() override;

private:
    void run(bool undo);

    CMy3DViewDoc& document_;
    std::vector<Step> steps_;
};
