#pragma once
// "図形のグループの変更": the group and member entry of figures of the
// document's list and of part definitions' lists, exchanged on undo and redo.

#include "figures/core/QxMemberEntry.h"
#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <vector>

class QxDocumentServices;
class QxGroupNode;
class QxModelFigure;

class QxFigureGroupUndoRecord : public QxUndoRecord {
public:
    explicit QxFigureGroupUndoRecord(QxDocumentServices* doc) : document(doc) {}

    void getName(std::u16string& out) const override { out = u"図形のグループの変更"; }

    // Record a figure (by its index in the document's list) before moving it.
    void addFigure(int index);
    // Records the figure at the index and takes it out of its group, its
    // place there (the entry with it) moving into the record: with room
    // reserved it allocates nothing, and neither does the first undo, which
    // puts that place back.
    void takeFigure(int index);
    // Room for `count` more figures of the document's list.
    void reserveFigures(std::size_t count);
    // The same for a figure of another list (a part definition's).
    void addListFigure(int index, std::vector<QxModelFigure*>* list);

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    struct Slot {
        QxGroupNode* group = nullptr;
        std::unique_ptr<QxMemberEntry> entry;
        // The figure's place in `group`, while taken out by takeFigure.
        QxHeldMember held;
    };
    static void record(Slot& slot, QxModelFigure* figure);
    static void exchange(Slot& slot, QxModelFigure* figure);

    std::vector<int> indices;
    std::vector<Slot> slots;
    std::vector<int> listIndices;
    std::vector<std::vector<QxModelFigure*>*> lists;
    std::vector<Slot> listSlots;
    QxDocumentServices* document;
};
