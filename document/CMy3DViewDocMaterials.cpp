// The document's materials and group names.

#include "document/CMy3DViewDoc.h"
#include "document/QxColourMaterial.h"
#include "document/QxViewManagerServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"

#include <string>

namespace {

// Appends a decimal number; built by appending, since GCC 12 reports a false
// overlap (-Wrestrict) for chains of u16string concatenations.
void appendNumber(std::u16string& out, unsigned value) {
    const std::string digits = std::to_string(value);
    // The digits are plain ASCII, so each char widens to the matching UTF-16 unit.
    out.append(digits.begin(), digits.end());
}

} // namespace


// With addToDocument, a material already listed under the colour's name is returned as it is, with
// no undo record; otherwise the new one joins materials_, which keeps the pointer. Without it,
// each call makes a separate material and recordUndo has no effect.
QxMaterial* CMy3DViewDoc::getMaterialByColor(std::uint32_t colour, bool addToDocument,
                                             bool recordUndo) {
    const std::u16string name = colourMaterialName(colour);
    if (addToDocument)
        if (QxMaterial* existing = findMaterialByName(name))
            return existing;

    std::unique_ptr<QxMaterial> material = makeColourMaterial(colour);
    if (!addToDocument)
        return material.release(); // the caller owns it

    QxMaterial* raw = material.release();
    materials_.push_back(raw);
    // The record takes the new entry's index, so the append comes first: with three materials
    // before, it gets 3.
    if (recordUndo)
        addUndoRecord(new QxMaterialListUndoRecord(this, QxMaterialListUndoRecord::kindCreate,
                                                   static_cast<int>(materials_.size()) - 1));
    materialsChanged_ = true;
    materialToShow_ = nullptr;
    return raw;
}

// Null entries are skipped, and the first match in list order wins.
QxMaterial* CMy3DViewDoc::findMaterialByName(const std::u16string& name) const {
    for (QxMaterial* m : materials_)
        if (m && m->name == name)
            return m;
    return nullptr;
}

QxMaterial* CMy3DViewDoc::getCurrentMaterial() {
    if (materials_.empty())
        return nullptr;
    if (viewManager_) {
        const int index = viewManager_->selectedMaterialListIndex();
        // Index 0, a negative index or one past the end falls through to the first material.
        if (index > 0 && index < static_cast<int>(materials_.size()))
            return materials_[static_cast<std::size_t>(index)];
    }
    return materials_.front();
}

void CMy3DViewDoc::resetMaterials() {
    // A list that already has entries is left untouched.
    if (!materials_.empty())
        return;
    auto material = makeColourMaterial(defaultMaterialName, 0xFFFFFFu);
    // The pointer is released only after the append, so a throwing push_back still frees the
    // material.
    materials_.push_back(material.get());
    material.release();
}

// If "Box" and "Box(1)" are taken, "Box" becomes "Box(2)" and the result is true; a free name
// stays and gives false.
bool CMy3DViewDoc::makeUniqueGroupName(std::u16string& name) const {
    const auto taken = [this](const std::u16string& candidate) {
        for (const QxGroupNode* g : groups_)
            if (g && g->name == candidate)
                return true;
        return false;
    };
    std::u16string candidate = name;
    for (unsigned k = 1; taken(candidate); ++k) {
        // Each try restarts from the given name, so suffixes don't pile up as "Box(1)(2)".
        candidate = name;
        candidate += u"(";
        appendNumber(candidate, k);
        candidate += u")";
    }
    const bool changed = candidate != name;
    name = std::move(candidate);
    return changed;
}
