/*
 * Keeps entry texts, in-use marks and previews as parallel lists indexed by position in the
 * document's material list, plus a selection over them. attach and rebuildList bring them level
 * with the document; markUsedMaterials and updateItem then adjust single entries. updateItem and
 * canShowPreviews compare sizes first, because the document's list may have changed since the last
 * rebuild.
 */
#include "materials/material/QxMaterialListModel.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxImageBuffer.h"

#include <algorithm>
#include <atomic>

namespace {

// One value for the whole process, starting as true, so it outlives any single list.
std::atomic<bool> materialListRememberedPreview{true};

} // namespace

// OK, editing and giving to figures need exactly one entry; the rest work on one or more. Three
// selected entries enable only erase, copy and selectFigures, and none leaves every flag false.
QxMaterialListButtons materialListButtons(std::size_t selectedCount) {
    QxMaterialListButtons b;
    if (selectedCount == 0) return b;
    const bool one = selectedCount == 1;
    b.ok = one;
    b.erase = true;
    b.edit = one;
    b.copy = true;
    b.selectFigures = true;
    b.giveToFigures = one;
    return b;
}

QxMaterialListModel::QxMaterialListModel(bool pane)
    : pane_(pane), previewMode_(pane ? true : rememberedPreviewMode()) {}

// Defined here, where QxImageBuffer is complete: the header only declares it, and the unique_ptrs
// must be able to delete it.
QxMaterialListModel::~QxMaterialListModel() = default;

// The old selection is dropped first, otherwise rebuildList would carry its positions over into
// the new document. A null document gives empty lists.
void QxMaterialListModel::attach(CMy3DViewDoc* document) {
    document_ = document;
    selection_.clear();
    current_ = -1;
    rebuildList();
}

std::vector<std::uint8_t> QxMaterialListModel::computeMarks() const {
    if (!document_) return {};
    const auto& materials = document_->getMaterialList();
    std::vector<std::uint8_t> used(materials.size(), 0);
    auto visit = [&](const QxModelFigure* figure) {
        if (!figure) return;
        // A material already marked is not asked about again, so later figures are tested only
        // against the remaining ones.
        for (std::size_t i = 0; i < materials.size(); ++i)
            if (!used[i] && figure->usesMaterial(materials[i])) used[i] = 1;
    };
    for (const QxModelFigure* figure : document_->getFigureList()) visit(figure);
    for (const QxPart* part : document_->getPartList())
        if (part)
            for (const QxModelFigure* figure : part->figures) visit(figure);
    return used;
}

// Needs an attached document and a position inside its list; neither is checked.
std::u16string QxMaterialListModel::textFor(int position, bool used) const {
    const QxMaterial* m = document_->getMaterialList()[static_cast<std::size_t>(position)];
    return (used ? u"u " : u"  ") + m->name;
}

void QxMaterialListModel::rebuildList() {
    const std::vector<int> kept = selection_;
    texts_.clear();
    previews_.clear();
    used_ = computeMarks();
    for (std::size_t i = 0; i < used_.size(); ++i) texts_.push_back(textFor(static_cast<int>(i), used_[i] != 0));
    previews_.resize(texts_.size());
    // Must come after texts_ is filled, because setSelection drops positions by its size.
    setSelection(kept);
}

std::vector<int> QxMaterialListModel::markUsedMaterials() {
    std::vector<int> changed;
    used_ = computeMarks();
    for (std::size_t i = 0; i < used_.size(); ++i) {
        const std::u16string text = textFor(static_cast<int>(i), used_[i] != 0);
        // Texts and previews grow together here, but entries past the end of a shortened list stay
        // until rebuildList.
        if (i >= texts_.size()) {
            texts_.push_back(text);
            previews_.emplace_back();
            changed.push_back(static_cast<int>(i));
        } else if (texts_[i] != text) {
            texts_[i] = text;
            changed.push_back(static_cast<int>(i));
        }
    }
    return changed;
}

int QxMaterialListModel::updateItem(const QxMaterial* material) {
    if (!document_ || !material) return -1;
    const auto& list = document_->getMaterialList();
    const auto it = std::find(list.begin(), list.end(), material);
    if (it == list.end() || previews_.size() != list.size() || texts_.size() != list.size()) return -1;
    const auto position = static_cast<std::size_t>(it - list.begin());
    previews_[position].reset();
    // The first two characters are the mark, so "u old" becomes "u new" without asking the figures
    // again.
    texts_[position] = texts_[position].substr(0, 2) + material->name;
    return static_cast<int>(position);
}

bool QxMaterialListModel::isUsed(int position) const {
    return position >= 0 && static_cast<std::size_t>(position) < used_.size() && used_[static_cast<std::size_t>(position)];
}

// With 4 entries, {5, 2, 2, -1} becomes {2} and current_ becomes 2. An empty or multiple selection
// leaves current_ at its former value.
void QxMaterialListModel::setSelection(std::vector<int> positions) {
    const int count = static_cast<int>(texts_.size());
    std::erase_if(positions, [count](int p) { return p < 0 || p >= count; });
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    selection_ = std::move(positions);
    if (selection_.size() == 1) current_ = selection_.front();
}

std::u16string QxMaterialListModel::entryText() const {
    if (selection_.size() != 1) return {};
    return texts_[static_cast<std::size_t>(selection_.front())];
}

int QxMaterialListModel::okPosition() const { return selection_.size() == 1 ? selection_.front() : 0; }

bool QxMaterialListModel::canShowPreviews() const {
    return document_ && !document_->isMaterialsChanged() && previews_.size() == document_->getMaterialList().size();
}

const QxImageBuffer* QxMaterialListModel::preview(int position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= previews_.size()) return nullptr;
    return previews_[static_cast<std::size_t>(position)].get();
}

void QxMaterialListModel::setPreview(int position, std::unique_ptr<QxImageBuffer> image) {
    if (position < 0 || static_cast<std::size_t>(position) >= previews_.size()) return;
    previews_[static_cast<std::size_t>(position)] = std::move(image);
}

void QxMaterialListModel::freePreviews() {
    for (auto& p : previews_) p.reset();
}

void QxMaterialListModel::setPreviewMode(bool on) {
    previewMode_ = on;
    setRememberedPreviewMode(on);
}

bool QxMaterialListModel::rememberedPreviewMode() { return materialListRememberedPreview.load(); }

void QxMaterialListModel::setRememberedPreviewMode(bool on) { materialListRememberedPreview.store(on); }
