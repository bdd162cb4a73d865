/*
 * Undoes and redoes the creation, deletion and renaming of parts. The list record serves creation
 * and deletion with one pair of moves, takeOut and putBack, run in opposite directions. For a
 * deletion the caller sets the part index, then calls addContainer and takePartOut, which act at
 * once; undo and redo later repeat the same moves from the stored positions. Whatever is out of
 * the document belongs to the record.
 */
#include "figures/groups/QxPartUndoRecords.h"

#include "figures/core/QxFigureServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"

#include <algorithm>

QxPartListUndoRecord::QxPartListUndoRecord(QxDocumentServices* doc, bool isCreated)
    : created(isCreated), document(doc) {}

QxPartListUndoRecord::~QxPartListUndoRecord() = default;

void QxPartListUndoRecord::getName(std::u16string& out) const {
    out = created ? u"パーツ作成" : u"パーツ削除";
}

void QxPartListUndoRecord::addContainer(QxPart* container, std::vector<int> list) {
    if (created || !container) {
        return;
    }
    // takeFiguresOut and putBack walk the positions with a single cursor, so they must be
    // ascending, unique and in range: 4, 1, 4, 9 for five figures becomes 1, 4.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    const int count = static_cast<int>(container->figures.size());
    list.erase(
        std::remove_if(list.begin(), list.end(), [count](int p) { return p < 0 || p >= count; }),
        list.end());
    // The three vectors run in parallel, one entry per container, and must grow together before
    // the figures are taken.
    containers.push_back(container);
    positions.push_back(std::move(list));
    removedFigures.emplace_back();
    takeFiguresOut(containers.size() - 1);
}

void QxPartListUndoRecord::takePartOut() {
    if (created || part || !document) {
        return;
    }
    std::vector<QxPart*>& parts = document->getPartList();
    if (partIndex < 0 || static_cast<std::size_t>(partIndex) >= parts.size()) {
        return;
    }
    part.reset(parts[partIndex]);
    parts.erase(parts.begin() + partIndex);
}

void QxPartListUndoRecord::takeFiguresOut(std::size_t c) {
    QxPart* container = containers[c];
    std::vector<QxModelFigure*> kept;
    kept.reserve(container->figures.size());
    std::size_t next = 0;
    const std::vector<int>& list = positions[c];
    for (std::size_t i = 0; i < container->figures.size(); ++i) {
        // Positions refer to the list before anything is removed, so they are compared with i, not
        // with the size of kept.
        if (next < list.size() && static_cast<std::size_t>(list[next]) == i) {
            removedFigures[c].emplace_back(container->figures[i]);
            ++next;
        } else {
            kept.push_back(container->figures[i]);
        }
    }
    container->figures = std::move(kept);
    container->updateBoundingBox();
}

void QxPartListUndoRecord::takeOut() {
    if (document) {
        std::vector<QxPart*>& parts = document->getPartList();
        if (partIndex >= 0 && static_cast<std::size_t>(partIndex) < parts.size()) {
            part.reset(parts[partIndex]);
            parts.erase(parts.begin() + partIndex);
        }
    }
    for (std::size_t c = 0; c < containers.size(); ++c) {
        takeFiguresOut(c);
    }
}

void QxPartListUndoRecord::putBack() {
    if (document && part) {
        std::vector<QxPart*>& parts = document->getPartList();
        // The index is clamped, so a list that has become shorter gets the part at its end.
        const std::size_t at =
            std::min(static_cast<std::size_t>(std::max(partIndex, 0)), parts.size());
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(at), part.release());
    }
    for (std::size_t c = 0; c < containers.size(); ++c) {
        QxPart* container = containers[c];
        std::vector<std::unique_ptr<QxModelFigure>>& held = removedFigures[c];
        const std::vector<int>& list = positions[c];
        std::vector<QxModelFigure*> merged;
        merged.reserve(container->figures.size() + held.size());
        std::size_t kept = 0;
        std::size_t back = 0;
        while (kept < container->figures.size() || back < held.size()) {
            // A held figure goes in when the merged list reaches its old position. With A and C
            // kept and B and D held from 1 and 3, the result is A, B, C, D. Once the kept figures
            // run out, the rest are appended.
            if (back < held.size() && (static_cast<std::size_t>(list[back]) == merged.size() ||
                                       kept == container->figures.size())) {
                merged.push_back(held[back++].release());
            } else {
                merged.push_back(container->figures[kept++]);
            }
        }
        held.clear();
        container->figures = std::move(merged);
        container->updateBoundingBox();
    }
}

// Undoing a creation removes the part; undoing a deletion restores it.
bool QxPartListUndoRecord::doUndo() {
    if (created) {
        takeOut();
    } else {
        putBack();
    }
    return true;
}

bool QxPartListUndoRecord::doRedo() {
    if (created) {
        putBack();
    } else {
        takeOut();
    }
    return true;
}

QxRenamePartUndoRecord::QxRenamePartUndoRecord(QxPart* target) : part(target), name(target->name) {}

bool QxRenamePartUndoRecord::exchange() {
    // After the swap the record holds the other name, so one method serves both directions.
    std::swap(part->name, name);
    return true;
}
