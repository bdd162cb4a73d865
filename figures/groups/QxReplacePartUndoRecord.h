#pragma once
// The record of a part definition whose figures were replaced: made with the
// part's index, the document and the new figures, it keeps the part's
// current figure list, gives the part the new one, recomputes the part's box
// and the box of every part figure placing the part; undo and redo exchange
// the lists. Its maker is installed by the record's owner; until then none
// is, and the command that replaces parts stays disabled.

#include "figures/core/QxUndoRecord.h"

#include <functional>
#include <memory>
#include <vector>

class QxDocumentServices;
class QxModelFigure;

using QxReplacePartUndoRecordMaker = std::function<std::unique_ptr<QxUndoRecord>(
    QxDocumentServices& document, int partIndex, std::vector<std::unique_ptr<QxModelFigure>> figures)>;

// An empty maker uninstalls.
void installReplacePartUndoRecordMaker(QxReplacePartUndoRecordMaker maker);
bool isReplacePartUndoRecordMakerInstalled();
// Gives the part the figures (taken over) and returns the record of the
// change; null, the figures deleted and the part unchanged, while no maker is
// installed.
std::unique_ptr<QxUndoRecord> makeReplacePartUndoRecord(
    QxDocumentServices& document, int partIndex, std::vector<std::unique_ptr<QxModelFigure>> figures);
