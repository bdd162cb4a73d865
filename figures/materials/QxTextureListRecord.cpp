/*
 * Moves one texture pointer between the document's list and the record. Undoing an add and redoing
 * an erase both go through takeOut; the opposite steps put the pointer back. Each step first looks
 * at texture_ and the list, and when there is nothing to move it reports success without marking
 * the document as changed.
 */
#include "figures/materials/QxTextureListRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureUsers.h"

#include <algorithm>

QxTextureListRecord::QxTextureListRecord(QxDocumentServices& document,
                                         std::vector<QxTexture*>& textureList, int kind,
                                         std::uint32_t position)
    : name(kind == kindErase ? u"テクスチャの削除" : u"テクスチャの読み込み"),
      document_(document), textureList_(textureList), kind_(kind), position_(position) {
    // A position past the end leaves texture_ null, so undo then has nothing to insert.
    if (kind_ == kindErase && position_ < textureList_.size())
        texture_ = textureList_[position_];
}

QxTextureListRecord::~QxTextureListRecord() {
    delete texture_;
}

void QxTextureListRecord::takeOut(std::size_t index) {
    texture_ = textureList_[index];
    textureList_.erase(textureList_.begin() + static_cast<std::ptrdiff_t>(index));
    // Part definitions too: a part figure left pointing at the texture would
    // dangle once the record leaves the history.
    for (QxModelFigure* figure : collectTextureUserCandidates(document_))
        figure->removeTexture(texture_);
}

bool QxTextureListRecord::doUndo() {
    if (kind_ == kindErase) {
        if (texture_ == nullptr)
            return true;
        // The list may be shorter by now: position 5 in a list of 3 inserts at index 3, the end.
        const std::size_t at = std::min<std::size_t>(position_, textureList_.size());
        textureList_.insert(textureList_.begin() + static_cast<std::ptrdiff_t>(at), texture_);
        // The list has the texture again; a pointer kept here would be deleted with the record.
        texture_ = nullptr;
    } else {
        if (texture_ != nullptr || textureList_.empty())
            return true;
        // Takes whatever is last, so textures appended after this one must have been taken out
        // before.
        takeOut(textureList_.size() - 1);
    }
    document_.setTexturesChanged();
    return true;
}

bool QxTextureListRecord::doRedo() {
    if (kind_ == kindErase) {
        if (texture_ != nullptr || position_ >= textureList_.size())
            return true;
        takeOut(position_);
    } else {
        if (texture_ == nullptr)
            return true;
        textureList_.push_back(texture_);
        texture_ = nullptr;
    }
    document_.setTexturesChanged();
    return true;
}
