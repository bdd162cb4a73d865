#pragma once
// "光源の属性の変更": the light settings, target and selection state of one
// light figure, exchanged with the live ones on undo and redo.

#include "figures/basic/QxLightFigure.h"
#include "figures/core/QxUndoRecord.h"

class QxLightAttributeUndoRecord : public QxUndoRecord {
public:
    // Saves the figure's current settings and selection state.
    explicit QxLightAttributeUndoRecord(QxLightFigure* target);

    void getName(std::u16string& out) const override { out = u"光源の属性の変更"; }

    const QxLightFigure& getSaved() const noexcept { return saved; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    QxLightFigure saved;
    QxLightFigure* figure;
};
