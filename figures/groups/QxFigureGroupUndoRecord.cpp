/*
 * Swaps the group and member entry of each recorded figure with those kept in its slot, so the
 * same step serves undo and redo. Slots pair with the index vectors by position, and figures are
 * looked up again by index at each run, so the lists must then hold the same figures at those
 * indices. The slots keep plain group pointers, which have to stay valid as long as the record is
 * used.
 */
#include "figures/groups/QxFigureGroupUndoRecord.h"

#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxModelFigure.h"

namespace {
// An index outside the list gives null, which the callers skip; their slot stays in place, empty,
// so slots and indices keep equal lengths.
QxModelFigure* figureAt(std::vector<QxModelFigure*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}
} // namespace

void QxFigureGroupUndoRecord::record(Slot& slot, QxModelFigure* figure) {
    if (!figure)
        return;
    slot.group = figure->getGroup();
    if (slot.group)
        slot.group->cloneMemberEntry(slot.entry, figure);
}

void QxFigureGroupUndoRecord::addFigure(int index) {
    indices.push_back(index);
    slots.emplace_back();
    record(slots.back(), figureAt(document->getFigureList(), index));
}

void QxFigureGroupUndoRecord::takeFigure(int index) {
    indices.push_back(index);
    slots.emplace_back();
    QxModelFigure* figure = figureAt(document->getFigureList(), index);
    if (!figure)
        return;
    Slot& slot = slots.back();
    slot.group = figure->getGroup();
    if (slot.group)
        slot.held = slot.group->extractMember(figure);
}

void QxFigureGroupUndoRecord::reserveFigures(std::size_t count) {
    indices.reserve(indices.size() + count);
    slots.reserve(slots.size() + count);
}

void QxFigureGroupUndoRecord::addListFigure(int index, std::vector<QxModelFigure*>* list) {
    listIndices.push_back(index);
    lists.push_back(list);
    listSlots.emplace_back();
    record(listSlots.back(), list ? figureAt(*list, index) : nullptr);
}

void QxFigureGroupUndoRecord::exchange(Slot& slot, QxModelFigure* figure) {
    if (!figure)
        return;
    if (!slot.held.empty()) {
        // Still out of the group it was taken from: its place goes back.
        if (slot.held.key() == figure && figure->getGroup() == nullptr) {
            // The slot is left with no group, the state the figure was in until now, so the next
            // exchange takes it out of the group again.
            slot.group->rejoinMember(std::move(slot.held));
            slot.group = nullptr;
            slot.entry.reset();
            return;
        }
        // The figure has joined another group meanwhile: only the entry is kept from the held
        // place, and the ordinary swap below uses it.
        slot.entry = std::move(slot.held.mapped());
        slot.held = QxHeldMember{};
    }
    QxGroupNode* current = figure->getGroup();
    std::unique_ptr<QxMemberEntry> currentEntry;
    if (current) {
        // The copy has to come before removeMember, which destroys the entry along with the
        // membership.
        current->cloneMemberEntry(currentEntry, figure);
        current->removeMember(figure);
    }
    if (slot.group)
        slot.group->addMemberEntry(figure, std::move(slot.entry));
    else
        figure->setGroup(nullptr);
    slot.group = current;
    slot.entry = std::move(currentEntry);
}

bool QxFigureGroupUndoRecord::doUndo() {
    std::vector<QxModelFigure*>& list = document->getFigureList();
    for (std::size_t k = indices.size(); k-- > 0;)
        exchange(slots[k], figureAt(list, indices[k]));
    for (std::size_t k = listIndices.size(); k-- > 0;)
        if (lists[k])
            exchange(listSlots[k], figureAt(*lists[k], listIndices[k]));
    return true;
}
