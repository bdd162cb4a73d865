#pragma once
// The steps every document command on the selection shares: gathering the
// targets, ending a mouse operation that commands do not leave running, the
// bone filter, and the edit itself (drawing lock, new figures, removal of
// the sources, one named history entry, flags, redraw).
//
//     std::vector<int> targets;
//     if (!takeCommandTargets(doc, request, 32874, targets)) return;
//     QxCommandEdit edit(doc);                 // takes the drawing lock
//     edit.addDerivedFigure(polyline, source); // appended, selected, recorded
//     edit.removeSources(targets);             // replaceFiguresWithUndo
//     edit.commit(u"ポリラインの作成");        // entry, flags, unlock, redraw

#include "document/QxCommandSelectionRequest.h"

#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxCompoundUndoRecord;
class QxFigureListUndoRecord;
class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxUndoRecord;

// Step 2: the current mouse operation is replaced by the default one when
// its mode number is 60 or more or it is not one commands leave running.
void resetInteractionForCommand(CMy3DViewDoc& document);

// Whole selected figures of `types` (the only visible one is taken when
// nothing suitable is selected).
QxCommandSelectionRequest wholeFiguresRequest(std::vector<int> types, std::u16string caption);
// Figures of `types` with selected parts; a figure selected as a whole
// without a selected part is not taken.
QxCommandSelectionRequest selectedPartsRequest(std::vector<int> types, std::u16string caption);
// Either: whole selected figures of `types`, or figures of `types` with
// selected parts.
QxCommandSelectionRequest figuresOrPartsRequest(std::vector<int> types, std::u16string caption);

// Steps 1 and 2: the selection step (false: the command ends unchanged),
// then the mouse operation.
bool takeCommandTargets(CMy3DViewDoc& document, const QxCommandSelectionRequest& request,
                        int commandId, std::vector<int>& targets);

// A joint node whose bone flag is set (kind neither 0 nor 5).
bool isBoneGroup(const QxGroupNode* node);

// Step 3 of the commands that move, cut or rebuild vertices: drops the
// figures of bones. When none is left, shows "ボーンに属している図形の頂点は
// 編集できません。" and answers false.
bool dropBoneFigures(CMy3DViewDoc& document, std::vector<int>& targets);

// One OK message through the document's prompts (none in headless runs
// without prompts).
void showCommandMessage(CMy3DViewDoc& document, const std::u16string& text);

// The group node and material a figure made from several sources takes: the
// ones they share, else no group and the document's first material.
QxGroupNode* sharedGroupOf(CMy3DViewDoc& document, const std::vector<int>& sources);
QxMaterial* sharedMaterialOf(CMy3DViewDoc& document, const std::vector<int>& sources);

// Steps 5 to 11 of one command. The constructor takes the drawing lock; the
// destructor of an edit neither committed nor abandoned abandons it.
class QxCommandEdit {
public:
    explicit QxCommandEdit(CMy3DViewDoc& document);
    ~QxCommandEdit();
    QxCommandEdit(const QxCommandEdit&) = delete;
    QxCommandEdit& operator=(const QxCommandEdit&) = delete;

    CMy3DViewDoc& document() noexcept { return document_; }

    // Step 6 for a figure standing for one source: attributes and material
    // of the source, selected, appended, recorded, member of the source's
    // group. Without a source: selected, appended and recorded only. Gives
    // the new figure's index.
    int addDerivedFigure(QxModelFigure* figure, const QxModelFigure* source);
    // Appends and records a figure whose attributes, material and selection
    // the caller set; joins `group` when not null. Gives its index. The edit
    // owns the figure it is given (here and in addDerivedFigure): one that
    // cannot join for want of memory is deleted.
    int addFigure(QxModelFigure* figure, QxGroupNode* group);
    bool hasAddedFigures() const noexcept;

    // Step 7: the sources leave the document (replaceFiguresWithUndo).
    void removeSources(const std::vector<int>& indices);
    // Type-specific records, added after the new figures and the removal.
    void addRecord(QxUndoRecord* record);
    // A message found while the lock is held: shown (in order, one OK box
    // each) once commit or abandon has released the lock and redrawn.
    void showAfterRelease(const std::u16string& text);

    // Steps 8 to 10: one compound entry `name` holding, in order, the new
    // figures' record (when any figure was added), the removal, the other
    // records; figures-changed and modified flags; unlock; redraw of all views.
    void commit(const std::u16string& name);
    // Step 11: nothing to do after all. The prepared records are deleted
    // (figures already appended are taken out again and deleted, sources
    // already removed are put back), the lock is released, views redrawn.
    // Never throws: the metaball field that cannot follow is set aside and
    // built again from the figures (QxMetaballDocument::Rollback).
    void abandon() noexcept;

private:
    void release();

    CMy3DViewDoc& document_;
    std::unique_ptr<QxFigureListUndoRecord> added_;
    std::vector<std::unique_ptr<QxCompoundUndoRecord>> removals_;
    std::vector<std::unique_ptr<QxUndoRecord>> records_;
    std::vector<std::u16string> messages_;
    bool locked_ = false;
};
