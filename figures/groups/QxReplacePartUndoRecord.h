#pragma once
// The record of a part definition whose figures were replaced: made with the
// part's index, the document and the new figures, it keeps the part's
// current figure list, gives the part the new one, recomputes the part's box
// and the box of every part figure placing the part; undo and redo exchange
// the lists. The program installs its maker at start-up; until then none
// is, and the command that replaces parts stays disabled.

#include "figures/core/QxUndoRecord.h"

#include <functional>
#include <memory>
#include <string>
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

// "パーツの置き換え": holds the figures that are out of the part (the old ones
// while done, the new ones while undone) and deletes them with itself.
class QxReplacePartUndoRecord : public QxUndoRecord {
public:
    QxReplacePartUndoRecord(QxDocumentServices& document, int partIndex,
                            std::vector<std::unique_ptr<QxModelFigure>> figures);
    ~QxReplacePartUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"パーツの置き換え"; }
    const std::vector<QxModelFigure*>& heldFigures() const noexcept { return figures_; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void swap();

    QxDocumentServices& document_;
    unsigned int partIndex_;
    std::vector<QxModelFigure*> figures_;
};

// The maker of QxReplacePartUndoRecord, for installReplacePartUndoRecordMaker.
std::unique_ptr<QxUndoRecord> makeReplacePartRecord(
    QxDocumentServices& document, int partIndex, std::vector<std::unique_ptr<QxModelFigure>> figures);
