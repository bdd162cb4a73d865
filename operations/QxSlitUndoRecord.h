#pragma once
// The step "切れ目" of the slit: one shape backup per cut figure, and the
// cut figures with the ids of the edges each cut used. Undone while the
// slit is the current operation (mode 62), it hands those lists to the
// operation, which picks the edges again; otherwise, and on redo, only the
// shapes change.

#include "figures/core/QxCompoundUndoRecord.h"

#include <vector>

class QxModelFigure;
class QxViewManagerServices;

class QxSlitUndoRecord : public QxCompoundUndoRecord {
public:
    explicit QxSlitUndoRecord(QxViewManagerServices* views) : views_(views) { name = u"切れ目"; }

    std::vector<QxModelFigure*> savedElements;
    std::vector<std::vector<int>> savedChains;

protected:
    bool doUndo() override;

private:
    QxViewManagerServices* views_;
};
