#pragma once
// A pose applied to many joints at once: per joint the parameter values to
// restore, swapped with the current ones on every undo and redo. Lives as a
// child of a named compound record.

#include "figures/core/QxUndoRecord.h"

#include <vector>

class QxDocumentServices;
class QxGroupNode;
class QxModelFigure;

class QxPoseUndoRecord : public QxUndoRecord {
public:
    // The document, when given, keeps the members inside its parts in place
    // on every swap.
    explicit QxPoseUndoRecord(QxDocumentServices* document = nullptr) : document_(document) {}

    // Appends the node with its current parameters (none for a plain group).
    void addJoint(QxGroupNode* node);
    // Member figures bracketed by beginChange / endChange during the swap.
    std::vector<QxModelFigure*> figures;

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxDocumentServices* document_ = nullptr;
    std::vector<QxGroupNode*> joints;
    std::vector<std::vector<double>> values;
};
