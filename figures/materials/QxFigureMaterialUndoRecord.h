#pragma once
// "図形の材質の変更": the material of each recorded figure exchanged through
// setMaterial, so metaball figures refresh their element's colour.

#include "figures/core/QxUndoRecord.h"

#include <vector>

class QxMaterial;
class QxModelFigure;

class QxFigureMaterialUndoRecord : public QxUndoRecord {
public:
    void getName(std::u16string& out) const override { out = u"図形の材質の変更"; }

    // The figure and the material it had before the change.
    void addFigure(QxModelFigure* figure, QxMaterial* previous) {
        figures.push_back(figure);
        materials.push_back(previous);
    }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    std::vector<QxMaterial*> materials;
    std::vector<QxModelFigure*> figures;
};
