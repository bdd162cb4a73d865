/*
 * Edits the document's parts and builds the undo records for each edit as it goes. Each public
 * step gathers its records in one compound and hands that to the document, so the history gains a
 * single entry; taking a part out instead appends to a compound its caller supplies. Records refer
 * to figures by list position, so positions are gathered before a list shrinks, and a record made
 * later counts from the lists as the earlier ones left them.
 */
#include "document/QxPartTableSteps.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSelectionUndoRecord.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDeleteFiguresUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxFigureGroupUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartUndoRecords.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// The type is tested before the cast, since getPart exists only on part figures. Null entries
// count as placing nothing.
bool places(const QxModelFigure* figure, const QxPart* part) {
    return figure != nullptr && figure->getType() == kFigurePart &&
           static_cast<const QxPartFigure*>(figure)->getPart() == part;
}

// The positions of the figures placing `part`, ascending.
std::vector<int> placingPositions(const std::vector<QxModelFigure*>& figures, const QxPart* part) {
    std::vector<int> positions;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (places(figures[i], part))
            positions.push_back(static_cast<int>(i));
    }
    return positions;
}

// Takes the scene's part figures placing `part` out of the document; null
// when there are none.
QxDeleteFiguresUndoRecord* deletePlacingFigures(CMy3DViewDoc& document, const QxPart* part) {
    std::vector<QxModelFigure*>& figures = document.getFigureList();
    const std::vector<int> positions = placingPositions(figures, part);
    if (positions.empty())
        return nullptr;
    auto* record = new QxDeleteFiguresUndoRecord(&document);
    // Slots are set to null and squeezed out after the loop, so the positions still ahead stay
    // valid. With figures A, P, B, P the positions are 1 and 3; erasing at once would move the
    // second P to 2.
    for (int i : positions) {
        QxModelFigure* figure = figures[static_cast<std::size_t>(i)];
        record->addFigure(figure, i);
        figures[static_cast<std::size_t>(i)] = nullptr;
    }
    figures.erase(std::remove(figures.begin(), figures.end(), nullptr), figures.end());
    document.setSelectionCountsDirty();
    return record;
}

// Takes the listed figures of `list` out of their groups, noting each in the
// record; true when any was in a group.
bool releaseListMembers(std::vector<QxModelFigure*>& list, const std::vector<int>& positions,
                        QxFigureGroupUndoRecord& record) {
    bool released = false;
    for (int i : positions) {
        QxModelFigure* figure = list[static_cast<std::size_t>(i)];
        QxGroupNode* group = figure->getGroup();
        if (group == nullptr)
            continue;
        // Noted while the figure is still a member; after removeMember its group could no longer
        // be read from it.
        record.addListFigure(i, &list);
        group->removeMember(figure);
        released = true;
    }
    return released;
}

std::vector<int> allPositions(const std::vector<QxModelFigure*>& list) {
    std::vector<int> positions(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        positions[i] = static_cast<int>(i);
    return positions;
}

} // namespace

void takePartOutWithRecords(CMy3DViewDoc& document, QxPart* part, QxCompoundUndoRecord& into) {
    std::vector<QxPart*>& list = document.getPartList();
    // Looked up before anything is taken out, because takePartOut changes this list and the
    // iterator could not be used afterwards. A part that is not in the list skips takePartOut, but
    // its placing figures are still removed.
    const auto found = std::find(list.begin(), list.end(), part);
    // The part's figures and the figures placing it inside other parts leave
    // their groups (a layer can hold figures of parts): a group keeping them
    // would hold freed figures once the history lets the part go.
    auto memberships = std::make_unique<QxFigureGroupUndoRecord>(&document);
    bool released = releaseListMembers(part->figures, allPositions(part->figures), *memberships);
    for (QxPart* container : list)
        if (container != part)
            released |= releaseListMembers(
                container->figures, placingPositions(container->figures, part), *memberships);

    auto* partRecord = new QxPartListUndoRecord(&document, false);
    partRecord->setPartIndex(found == list.end() ? 0 : static_cast<int>(found - list.begin()));
    if (found != list.end())
        partRecord->takePartOut();
    // The part has left the list by now, so this loop needs no test against the part itself.
    for (QxPart* container : document.getPartList()) {
        std::vector<int> inner = placingPositions(container->figures, part);
        if (!inner.empty())
            partRecord->addContainer(container, std::move(inner));
    }
    // The scene's figures are taken out last, yet their record goes in first. The membership
    // record follows only if some figure left a group; otherwise the unique_ptr frees it.
    into.addRecord(deletePlacingFigures(document, part));
    if (released)
        into.addRecord(memberships.release());
    into.addRecord(partRecord);
}

bool deletePartsWithUndo(CMy3DViewDoc& document, const std::vector<QxPart*>& parts) {
    if (parts.empty())
        return false;
    auto* compound = new QxCompoundUndoRecord;
    compound->name = u"パーツの削除";
    {
        QxDrawingLock lock(document.getViewManager());
        // Each part is handled on what the previous one left. Deleting A and B from A, B, C
        // records index 0 for both, so the indices fit only when the last part is put back first.
        for (QxPart* part : parts) {
            takePartOutWithRecords(document, part, *compound);
        }
    }
    document.addUndoRecord(compound);
    document.setModified();
    return true;
}

bool selectPartFiguresWithUndo(CMy3DViewDoc& document, const std::vector<QxPart*>& parts,
                               bool select) {
    auto* compound = new QxCompoundUndoRecord;
    compound->name = u"パーツ図形の選択";
    for (const QxPart* part : parts) {
        const std::vector<QxModelFigure*>& figures = document.getFigureList();
        std::vector<std::uint32_t> indices;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            // Figures already in the target state are left out, so undoing cannot alter them. If
            // 2, 5 and 7 place the part and 5 is already selected, selecting records 2 and 7.
            if (places(figures[i], part) && figures[i]->isSelected() != select)
                indices.push_back(static_cast<std::uint32_t>(i));
        }
        if (indices.empty())
            continue;
        auto* record = new QxSelectionUndoRecord(&document);
        record->setFigures(indices, select);
        compound->addRecord(record);
    }
    // An empty compound is freed here, so a call that changes nothing adds no history step.
    if (compound->getRecordCount() == 0) {
        delete compound;
        return false;
    }
    document.addUndoRecord(compound);
    return true;
}

void renamePartWithUndo(CMy3DViewDoc& document, QxPart& part, const std::u16string& name) {
    auto* compound = new QxCompoundUndoRecord;
    compound->name = u"パーツ名の変更";
    // The record is built while the part still has its old name, so this must stay ahead of the
    // assignment. Names are not compared, so giving the same name again still adds a step.
    compound->addRecord(new QxRenamePartUndoRecord(&part));
    part.name = name;
    document.addUndoRecord(compound);
}
