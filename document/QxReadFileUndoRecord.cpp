#include "document/QxReadFileUndoRecord.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureListMoves.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "geometry/QxImageBuffer.h"
#include "metaball/QxMetaballDocument.h"

#include <unordered_set>

namespace {

// Moves the elements beyond `count` into `held`, from the back.
template <typename T> void takeTail(std::vector<T>& list, std::size_t count, std::vector<T>& held) {
    while (list.size() > count) {
        held.push_back(std::move(list.back()));
        list.pop_back();
    }
}

// Appends the held elements back in their former order.
template <typename T> void putTail(std::vector<T>& list, std::vector<T>& held) {
    while (!held.empty()) {
        list.push_back(std::move(held.back()));
        held.pop_back();
    }
}

// Deletes the elements beyond `count`, from the back.
template <typename T> void deleteTail(std::vector<T*>& list, std::size_t count) {
    while (list.size() > count) {
        delete list.back();
        list.pop_back();
    }
}

// Leaves its group before it goes: no group keeps a deleted member.
void leaveGroup(QxModelFigure* figure) noexcept {
    if (figure != nullptr)
        if (QxGroupNode* group = figure->getGroup())
            group->removeMember(figure);
}

template <typename T> void deleteAll(std::vector<T*>& list) {
    for (T* p : list)
        delete p;
    list.clear();
}

} // namespace

QxReadFileUndoRecord::QxReadFileUndoRecord(CMy3DViewDoc& document)
    : figureCount(document.getFigureList().size()), groupCount(document.getGroupList().size()),
      partCount(document.getPartList().size()),
      coordinateSystemCount(document.getUserCoordinateSystems().size()),
      textureCount(document.getTextureList().size()),
      materialCount(document.getMaterialList().size()), document_(document) {}

QxReadFileUndoRecord::~QxReadFileUndoRecord() {
    // A read that ended by an exception between detachBackground and
    // settleBackground gives the document its background back.
    if (detached_ && !document_.backgroundImage)
        document_.backgroundImage = std::move(heldBackground_);
    // Figures before the groups, parts, textures and materials they refer to,
    // each leaving its group first: an undo that ran out midway leaves some
    // held figures members of groups the document still has.
    deleteAll(figures_);
    deleteAll(groups_);
    deleteAll(parts_);
    systems_.clear();
    deleteAll(textures_);
    deleteAll(materials_);
}

void QxReadFileUndoRecord::discardRead() noexcept {
    auto& figures = document_.getFigureList();
    {
        // A field that cannot follow is set aside once and built again from
        // the figures that stay, not once per figure.
        QxMetaballDocument::Rollback rollback(document_.metaballs());
        while (figures.size() > figureCount) {
            QxModelFigure* figure = figures.back();
            figures.pop_back();
            if (figure == nullptr)
                continue;
            try {
                figure->removeFromMetaSurface(&document_);
            } catch (...) {
                // The field is rebuilt from the figures that stay.
            }
            leaveGroup(figure);
            delete figure;
        }
    }
    auto& parts = document_.getPartList();
    for (std::size_t i = partCount; i < parts.size(); ++i)
        if (parts[i] != nullptr)
            for (QxModelFigure* figure : parts[i]->figures)
                leaveGroup(figure);
    deleteTail(document_.getGroupList(), groupCount);
    deleteTail(parts, partCount);
    if (document_.getCurrentUserCoordinateSystemIndex() >= static_cast<int>(coordinateSystemCount)) {
        try {
            document_.selectUserCoordinateSystem(0, true);
        } catch (...) {
        }
    }
    auto& systems = document_.getUserCoordinateSystems();
    while (systems.size() > coordinateSystemCount)
        systems.pop_back();
    deleteTail(document_.getTextureList(), textureCount);
    deleteTail(document_.getMaterialList(), materialCount);
    settleBackground();
    if (backgroundReplaced) {
        std::swap(document_.backgroundImage, heldBackground_);
        backgroundReplaced = false;
    }
    try {
        markChanged();
    } catch (...) {
        // The flags only ask for redraws.
    }
}

void QxReadFileUndoRecord::detachBackground() {
    heldBackground_ = std::move(document_.backgroundImage);
    detached_ = true;
}

void QxReadFileUndoRecord::settleBackground() {
    if (!detached_)
        return;
    detached_ = false;
    if (document_.backgroundImage)
        backgroundReplaced = true; // the held one is the old image
    else
        document_.backgroundImage = std::move(heldBackground_);
}

std::uint64_t QxReadFileUndoRecord::heldBytes() const { return estimatedFiguresBytes(figures_); }

bool QxReadFileUndoRecord::doUndo() {
    auto& figures = document_.getFigureList();
    while (figures.size() > figureCount) {
        // Held first: a refused push leaves the figure in the document.
        QxModelFigure* f = figures.back();
        figures_.push_back(f);
        figures.pop_back();
        if (f)
            f->removeFromMetaSurface(&document_);
    }
    takeTail(document_.getGroupList(), groupCount, groups_);
    takeTail(document_.getPartList(), partCount, parts_);
    takeOutsideMemberships();
    // A system that goes out must not stay current.
    if (document_.getCurrentUserCoordinateSystemIndex() >= static_cast<int>(coordinateSystemCount))
        document_.selectUserCoordinateSystem(0, true);
    takeTail(document_.getUserCoordinateSystems(), coordinateSystemCount, systems_);
    takeTail(document_.getTextureList(), textureCount, textures_);
    takeTail(document_.getMaterialList(), materialCount, materials_);
    if (backgroundReplaced)
        exchangeBackground();
    markChanged();
    return true;
}

bool QxReadFileUndoRecord::doRedo() {
    auto& figures = document_.getFigureList();
    while (!figures_.empty()) {
        QxModelFigure* f = figures_.back();
        figures_.pop_back();
        figures.push_back(f);
        if (f)
            f->addToMetaSurface(&document_);
    }
    putTail(document_.getGroupList(), groups_);
    putTail(document_.getPartList(), parts_);
    restoreOutsideMemberships();
    putTail(document_.getUserCoordinateSystems(), systems_);
    putTail(document_.getTextureList(), textures_);
    putTail(document_.getMaterialList(), materials_);
    if (backgroundReplaced)
        exchangeBackground();
    markChanged();
    return true;
}

void QxReadFileUndoRecord::takeOutsideMemberships() {
    // The groups that stay: the document's remaining nodes and their
    // descendants.
    std::unordered_set<const QxGroupNode*> staying;
    std::vector<const QxGroupNode*> stack(document_.getGroupList().begin(),
                                          document_.getGroupList().end());
    while (!stack.empty()) {
        const QxGroupNode* node = stack.back();
        stack.pop_back();
        if (node == nullptr || !staying.insert(node).second)
            continue;
        if (const auto* children = node->getChildren())
            stack.insert(stack.end(), children->begin(), children->end());
    }
    const auto takeOut = [&](QxModelFigure* figure) {
        if (figure == nullptr)
            return;
        QxGroupNode* group = figure->getGroup();
        if (group == nullptr || staying.count(group) == 0 || !group->isMember(figure))
            return;
        std::unique_ptr<QxMemberEntry> entry;
        group->cloneMemberEntry(entry, figure);
        group->removeMember(figure);
        memberships_.push_back({group, figure, std::move(entry)});
    };
    for (QxModelFigure* figure : figures_)
        takeOut(figure);
    for (QxPart* part : parts_)
        if (part != nullptr)
            for (QxModelFigure* figure : part->figures)
                takeOut(figure);
}

void QxReadFileUndoRecord::restoreOutsideMemberships() {
    for (HeldMembership& held : memberships_) {
        if (held.entry)
            held.group->addMemberEntry(held.figure, std::move(held.entry));
        else
            held.group->addMember(held.figure, false);
    }
    memberships_.clear();
}

void QxReadFileUndoRecord::exchangeBackground() {
    std::swap(document_.backgroundImage, heldBackground_);
    if (QxViewManagerServices* views = document_.viewManager())
        views->updateBackgroundImage();
}

void QxReadFileUndoRecord::markChanged() {
    document_.setTexturesChanged();
    document_.setGroupsChanged();
    document_.setMaterialsChanged();
    document_.setCoordinateSystemsChanged();
    document_.setMaterialToShow(nullptr);
    if (QxViewManagerServices* views = document_.viewManager())
        views->updateBackgroundImage();
}
