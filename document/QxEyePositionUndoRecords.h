#pragma once
// Undo records of the document's eye positions: adding ("視点位置の追加" by
// default), deleting ("視点位置の削除") and changing their attributes
// ("視点位置の属性変更").

#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxViewpoint;

// Moves eye positions between the document's list and the record: taking the
// recorded positions out, or merging the held ones back at them.
class QxEyePositionListUndoRecord : public QxUndoRecord {
public:
    explicit QxEyePositionListUndoRecord(CMy3DViewDoc& document);
    ~QxEyePositionListUndoRecord() override;

    // Ascending indices in the document's eye-position list.
    const std::vector<int>& positions() const noexcept { return positions_; }
    std::size_t heldCount() const noexcept { return held_.size(); }

protected:
    void takeOut();
    void mergeBack();

    CMy3DViewDoc& document_;
    std::vector<std::unique_ptr<QxViewpoint>> held_;
    std::vector<int> positions_;
};

class QxEyePositionAddUndoRecord : public QxEyePositionListUndoRecord {
public:
    explicit QxEyePositionAddUndoRecord(CMy3DViewDoc& document);

    // The creator appended an eye position to the document's list; records
    // its index (ascending).
    void recordAdded(int index) { positions_.push_back(index); }
    // Appends the eye position to the document's list and records it.
    void append(std::unique_ptr<QxViewpoint> eyePosition);

    void getName(std::u16string& out) const override { out = name; }
    std::u16string name = u"視点位置の追加";

protected:
    bool doUndo() override;
    bool doRedo() override;
};

class QxEyePositionDeleteUndoRecord : public QxEyePositionListUndoRecord {
public:
    explicit QxEyePositionDeleteUndoRecord(CMy3DViewDoc& document);

    // Takes the eye positions at the given indices out of the document's
    // list (the others keep their order). Indices outside the list and
    // repeated ones are ignored; false when the record already holds some.
    bool removeFromDocument(std::vector<int> indices);

    void getName(std::u16string& out) const override { out = u"視点位置の削除"; }

protected:
    bool doUndo() override;
    bool doRedo() override;
};

// Holds a copy of each recorded eye position; undo and redo exchange every
// value but the coordinate-system index with the live ones.
class QxEyePositionChangeUndoRecord : public QxUndoRecord {
public:
    explicit QxEyePositionChangeUndoRecord(CMy3DViewDoc& document);
    ~QxEyePositionChangeUndoRecord() override;

    // Call before changing the eye position; it must stay in the document.
    void addEyePosition(QxViewpoint* eyePosition);

    void getName(std::u16string& out) const override { out = u"視点位置の属性変更"; }
    std::size_t count() const noexcept { return eyePositions_.size(); }

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();

    CMy3DViewDoc& document_;
    std::vector<QxViewpoint*> eyePositions_;
    std::vector<std::unique_ptr<QxViewpoint>> copies_;
};
