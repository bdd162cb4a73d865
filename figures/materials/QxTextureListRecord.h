#pragma once
// One texture added to the end of the document's texture list ("テクスチャの
// 読み込み", kind add) or erased from a position of it ("テクスチャの削除",
// kind erase). The record owns the texture exactly while it is out of the
// list: while an add is undone or an erase is done. Dropping the record
// from the history frees a texture it holds and leaves one in the list alone.

#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <vector>

class QxDocumentServices;
class QxTexture;

class QxTextureListRecord : public QxUndoRecord {
public:
    static constexpr int kindAdd = 0;
    static constexpr int kindErase = 1;

    // Erase (kind 1): takes the texture at `position` of `textureList`; the
    // caller then erases that position. Any other kind: an add; the caller
    // has appended the texture already or does so right after.
    QxTextureListRecord(QxDocumentServices& document, std::vector<QxTexture*>& textureList,
                        int kind, std::uint32_t position = 0);
    ~QxTextureListRecord() override;
    QxTextureListRecord(const QxTextureListRecord&) = delete;
    QxTextureListRecord& operator=(const QxTextureListRecord&) = delete;

    void getName(std::u16string& out) const override { out = name; }

    // The texture held while it is out of the list, else null.
    const QxTexture* heldTexture() const noexcept { return texture_; }

    // The history text; fixed at construction, callers may rename the entry
    // ("新規テクスチャ").
    std::u16string name;

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    // Takes the texture at `index` out of the list and lets every figure of
    // the figure list forget it.
    void takeOut(std::size_t index);

    QxDocumentServices& document_;
    std::vector<QxTexture*>& textureList_;
    QxTexture* texture_ = nullptr;
    int kind_;
    std::uint32_t position_;
};
