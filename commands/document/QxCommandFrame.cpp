#include "commands/document/QxCommandFrame.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "metaball/QxMetaballDocument.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

void resetInteractionForCommand(CMy3DViewDoc& document) {
    QxViewManagerServices* views = document.viewManager();
    if (views == nullptr)
        return;
    const int mode = views->currentInteractionMode();
    if (mode >= 60 || !views->isPersistentInteractionMode(mode))
        views->resetToDefaultInteraction();
}

namespace {

QxCommandSelectionRequest typedRequest(std::vector<int> types, std::u16string caption, bool figures,
                                       bool parts) {
    QxCommandSelectionRequest request;
    request.partTypes = types;
    request.figureTypes = std::move(types);
    request.anyType = false;
    request.figures = figures;
    request.parts = parts;
    request.caption = std::move(caption);
    return request;
}

} // namespace

QxCommandSelectionRequest wholeFiguresRequest(std::vector<int> types, std::u16string caption) {
    return typedRequest(std::move(types), std::move(caption), true, false);
}

QxCommandSelectionRequest selectedPartsRequest(std::vector<int> types, std::u16string caption) {
    return typedRequest(std::move(types), std::move(caption), false, true);
}

QxCommandSelectionRequest figuresOrPartsRequest(std::vector<int> types, std::u16string caption) {
    return typedRequest(std::move(types), std::move(caption), true, true);
}

bool takeCommandTargets(CMy3DViewDoc& document, const QxCommandSelectionRequest& request,
                        int commandId, std::vector<int>& targets) {
    targets.clear();
    QxViewManagerServices* views = document.viewManager();
    const bool found = views != nullptr
                           ? views->requireSelectionBeforeCommand(targets, request, commandId)
                           : gatherCommandTargets(document, targets, request);
    if (!found) {
        targets.clear();
        return false;
    }
    resetInteractionForCommand(document);
    return true;
}

bool isBoneGroup(const QxGroupNode* node) {
    return node != nullptr && node->isBoneJoint();
}

bool dropBoneFigures(CMy3DViewDoc& document, std::vector<int>& targets) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    std::erase_if(targets, [&](int index) {
        const QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        return figure != nullptr && isBoneGroup(figure->getGroup());
    });
    if (!targets.empty())
        return true;
    showCommandMessage(document, u"ボーンに属している図形の頂点は編集できません。");
    return false;
}

void showCommandMessage(CMy3DViewDoc& document, const std::u16string& text) {
    if (QxDocumentPrompts* prompts = document.prompts())
        prompts->showMessage(text);
}

QxGroupNode* sharedGroupOf(CMy3DViewDoc& document, const std::vector<int>& sources) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    QxGroupNode* shared = nullptr;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        QxGroupNode* group = list[static_cast<std::size_t>(sources[k])]->getGroup();
        if (k == 0)
            shared = group;
        else if (group != shared)
            return nullptr;
    }
    return shared;
}

QxMaterial* sharedMaterialOf(CMy3DViewDoc& document, const std::vector<int>& sources) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    QxMaterial* shared = nullptr;
    for (std::size_t k = 0; k < sources.size(); ++k) {
        QxMaterial* material = list[static_cast<std::size_t>(sources[k])]->getMaterial();
        if (k == 0) {
            shared = material;
        } else if (material != shared) {
            shared = nullptr;
            break;
        }
    }
    if (shared != nullptr)
        return shared;
    const std::vector<QxMaterial*>& materials = document.getMaterialList();
    return materials.empty() ? nullptr : materials.front();
}

// ---- QxCommandEdit ----

QxCommandEdit::QxCommandEdit(CMy3DViewDoc& document)
    : document_(document), added_(std::make_unique<QxFigureListUndoRecord>(&document)) {
    // Room for the first records and removals (see addRecord).
    records_.reserve(4);
    removals_.reserve(2);
    if (QxViewManagerServices* views = document_.viewManager())
        views->lockDrawing();
    locked_ = true;
}

QxCommandEdit::~QxCommandEdit() {
    if (locked_)
        abandon();
}

int QxCommandEdit::addDerivedFigure(QxModelFigure* figure, const QxModelFigure* source) {
    // The edit owns the figure from here: one that cannot join is deleted.
    std::unique_ptr<QxModelFigure> owned(figure);
    QxGroupNode* group = nullptr;
    if (source != nullptr) {
        figure->copyAttributes(*source);
        figure->setMaterial(source->getMaterial());
        group = source->getGroup();
    }
    figure->select(true);
    return addFigure(owned.release(), group);
}

int QxCommandEdit::addFigure(QxModelFigure* figure, QxGroupNode* group) {
    // Room in the record first, then the append (which leaves the list as it
    // was if it fails): a heap that runs out never leaves a figure in the
    // list that the edit would not take back. A figure that cannot join is
    // deleted (the edit owns what it is given).
    std::unique_ptr<QxModelFigure> owned(figure);
    added_->reserveAdded(1);
    document_.addFigure(figure);
    owned.release();
    const int index = static_cast<int>(document_.getFigureList().size()) - 1;
    added_->recordAddedFigure(index);
    if (group != nullptr)
        group->addMember(figure, false);
    return index;
}

bool QxCommandEdit::hasAddedFigures() const noexcept {
    return added_ != nullptr && !added_->getPositions().empty();
}

void QxCommandEdit::removeSources(const std::vector<int>& indices) {
    QxCompoundUndoRecord* removal = document_.replaceFiguresWithUndo(indices);
    if (removal == nullptr)
        return;
    // Within the room taken beforehand (see addRecord).
    removals_.emplace_back(removal);
    if (removals_.size() == removals_.capacity())
        removals_.reserve(2 * removals_.size());
}

void QxCommandEdit::addRecord(QxUndoRecord* record) {
    if (record == nullptr)
        return;
    // A record's change is made before it is handed over, so there is room
    // for it already (the constructor's, or the last add's): the edit always
    // holds it and takes the change back with the rest. Room for the next
    // is taken now, while a refusal still finds this one held.
    records_.emplace_back(record);
    if (records_.size() == records_.capacity())
        records_.reserve(2 * records_.size());
}

void QxCommandEdit::showAfterRelease(const std::u16string& text) {
    messages_.push_back(text);
}

void QxCommandEdit::commit(const std::u16string& name) {
    if (!locked_)
        return; // abandoned already
    // Everything that allocates comes before a record moves into the entry:
    // a heap that runs out here leaves the edit whole, and its destructor
    // takes every change back.
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = name;
    entry->reserveRecords((hasAddedFigures() ? 1 : 0) + removals_.size() + records_.size());
    if (hasAddedFigures())
        entry->addRecord(added_.release());
    for (std::unique_ptr<QxCompoundUndoRecord>& removal : removals_)
        entry->addRecord(removal.release());
    removals_.clear();
    for (std::unique_ptr<QxUndoRecord>& record : records_)
        entry->addRecord(record.release());
    records_.clear();
    // A history that cannot take the entry takes its changes back itself,
    // the metaball field following without failing as in abandon.
    try {
        QxMetaballDocument::Rollback rollback(document_.metaballs());
        document_.addUndoRecord(entry.release());
    } catch (...) {
        release();
        throw;
    }
    document_.setSceneChanged();
    document_.setModified();
    release();
}

void QxCommandEdit::abandon() noexcept {
    // Undo what was prepared, newest first, so the document is as before.
    // The records took their room with their changes; the metaball field,
    // which may still ask for memory, follows without failing (Rollback).
    // A record that fails all the same is passed over: this runs from the
    // destructor, which must not throw.
    const auto undo = [](QxUndoRecord& record) noexcept {
        try {
            record.undo();
        } catch (...) {
        }
    };
    {
        QxMetaballDocument::Rollback rollback(document_.metaballs());
        for (auto it = records_.rbegin(); it != records_.rend(); ++it)
            undo(**it);
        for (auto it = removals_.rbegin(); it != removals_.rend(); ++it)
            undo(**it);
        if (hasAddedFigures())
            undo(*added_);
    }
    records_.clear();
    removals_.clear();
    added_.reset();
    try {
        release();
    } catch (...) {
        // A message or redraw without memory for it is dropped; the lock is released.
    }
}

void QxCommandEdit::release() {
    if (!locked_)
        return;
    locked_ = false;
    if (QxViewManagerServices* views = document_.viewManager()) {
        views->unlockDrawing();
        // Every view, not only those whose frame was left undrawn.
        views->redraw(false);
    }
    // A message box runs a modal loop: never while the views are locked.
    std::vector<std::u16string> messages;
    messages.swap(messages_);
    for (const std::u16string& text : messages)
        showCommandMessage(document_, text);
}
