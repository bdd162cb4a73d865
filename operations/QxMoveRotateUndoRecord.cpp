/*
 * Keeps moves and turns of whole figures as steps and plays them back, backwards with the inverse
 * calls for undo and forwards with the plain calls for redo. The add methods only store a step and
 * change no figure; doUndo and doRedo share run, which differs by its flag alone.
 */
#include "operations/QxMoveRotateUndoRecord.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"

void QxMoveRotateUndoRecord::addMove(int figureIndex, const Qx3DPoint& vector) {
    steps_.push_back({vector, Qx3DPoint(0, 0, 0), Move, figureIndex});
}

void QxMoveRotateUndoRecord::addRotation(int figureIndex, const Qx3DPoint& angles,
                                         const Qx3DPoint& pivot) {
    steps_.push_back({angles, pivot, Rotation, figureIndex});
}

void QxMoveRotateUndoRecord::run(bool undo) {
    document_.invalidateMetaballField();
    std::vector<QxModelFigure*>& figures = document_.getFigureList();
    const auto apply = [&figures, undo](const Step& step) {
        // A step whose index is out of range or whose figure is null is skipped; the remaining
        // steps still run.
        if (step.figureIndex < 0 || static_cast<std::size_t>(step.figureIndex) >= figures.size())
            return;
        QxModelFigure* figure = figures[static_cast<std::size_t>(step.figureIndex)];
        if (figure == nullptr)
            return;
        figure->beginChange();
        const Qx3DPoint& a = step.amount;
        if (step.kind == Move) {
            if (undo)
                figure->moveInverse(a);
            else
                figure->move(a);
        } else if (step.kind == Rotation) {
            if (undo)
                figure->rotateInverse(a.x, a.y, a.z, step.pivot);
            else
                figure->rotate(a.x, a.y, a.z, step.pivot);
        }
        figure->endChange();
    };
    if (undo) {
        // The order matters: the origin moved by (1, 0, 0), then turned by π/2 about Z, lies at
        // (0, 1, 0); undoing the turn first gives (1, 0, 0), then the origin.
        for (auto step = steps_.rbegin(); step != steps_.rend(); ++step)
            apply(*step);
    } else {
        for (const Step& step : steps_)
            apply(step);
    }
    document_.updateMetaSurface();
}

bool QxMoveRotateUndoRecord::doUndo() {
    run(true);
    return true;
}

bool QxMoveRotateUndoRecord::doRedo() {
    run(false);
    return true;
}
