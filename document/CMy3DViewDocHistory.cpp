// The document's edit-history command: clearing the whole history.

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"

bool CMy3DViewDoc::clearEditHistory() {
    resetInteractionUnlessPersistent();
    if (prompts_ == nullptr || !prompts_->askOkCancel(u"編集履歴を削除します。よろしいですか。"))
        return false;
    history_.clearUndoRecords();
    return true;
}
