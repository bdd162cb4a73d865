#pragma once
// "テクスチャをすべて削除": the document's whole texture list taken out at once.
// Made right before the list is emptied, it keeps the textures (owned) while
// it is done; undo puts them back into the list in their order, redo takes
// them out again and lets every figure forget all its textures. The figures'
// own texture references are restored by the sibling records of the same
// compound entry.

#include "figures/core/QxUndoRecord.h"

#include <vector>

class QxDocumentServices;
class QxTexture;

class QxDeleteAllTexturesRecord : public QxUndoRecord {
public:
    // Copies the list's pointers; changes nothing. The caller empties
    // `textureList` afterwards (the textures then belong to the record).
    QxDeleteAllTexturesRecord(QxDocumentServices& document, std::vector<QxTexture*>& textureList);
    // Deletes the textures it keeps (none while undone).
    ~QxDeleteAllTexturesRecord() override;
    QxDeleteAllTexturesRecord(const QxDeleteAllTexturesRecord&) = delete;
    QxDeleteAllTexturesRecord& operator=(const QxDeleteAllTexturesRecord&) = delete;

    void getName(std::u16string& out) const override { out = u"テクスチャをすべて削除"; }

    const std::vector<QxTexture*>& savedTextures() const noexcept { return saved_; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    QxDocumentServices& document_;
    std::vector<QxTexture*>& textureList_;
    std::vector<QxTexture*> saved_;
};
