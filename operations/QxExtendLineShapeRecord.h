#pragma once
// The curve shape of one line extension: undo and redo exchange the curve's
// shape with the stored one, and while the line extension still runs its
// curve guides follow the exchanged ends. Unnamed: the step's compound
// record carries the name.

#include "figures/core/QxShapeBackupRecord.h"

class QxViewManagerServices;

class QxExtendLineShapeRecord : public QxShapeBackupRecord {
public:
    QxExtendLineShapeRecord(QxModelFigure* figure, QxViewManagerServices* views);
    void getName(std::u16string& out) const override { out.clear(); }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxViewManagerServices* views_;
};
