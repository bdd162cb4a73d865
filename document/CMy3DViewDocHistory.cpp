// The document's edit-history command (clearing the whole history) and the
// notice of entries dropped for memory.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"

bool CMy3DViewDoc::clearEditHistory() {
    resetInteractionUnlessPersistent();
    if (prompts_ == nullptr || !prompts_->askOkCancel(u"編集履歴を削除します。よろしいですか。"))
        return false;
    history_.clearUndoRecords();
    return true;
}

void CMy3DViewDoc::undoHistoryTrimmedForMemory() {
    if (historyTrimReported_)
        return;
    historyTrimReported_ = true;
    if (prompts_ != nullptr)
        prompts_->setStatusMessage(
            u"メモリが足りなくならないように、編集履歴の古いものを削除しました。");
}
