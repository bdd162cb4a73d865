#pragma once
// A figure taken out of a part definition (a child of a compound record):
// made with the part and the position, it takes the figure out at once and
// keeps it. Undo puts it back at the position, redo takes it out again; the
// figure held while removed goes with the record.

#include "figures/core/QxUndoRecord.h"

#include <memory>

class QxModelFigure;
class QxPart;

class QxPartRemoveFigureUndoRecord : public QxUndoRecord {
public:
    // Takes figure `index` out of the part (nothing when out of range).
    QxPartRemoveFigureUndoRecord(QxPart* target, int index);
    ~QxPartRemoveFigureUndoRecord() override;

    QxModelFigure* getHeldFigure() const noexcept { return heldFigure.get(); }

protected:
    // False when nothing is held or the position lies beyond the list's end.
    bool doUndo() override;
    // False when the position holds no figure.
    bool doRedo() override;

private:
    bool takeOut();

    QxPart* part;
    int position;
    std::unique_ptr<QxModelFigure> heldFigure;
};
