#pragma once
// Adding ("ユーザー座標系の追加") or removing ("ユーザー座標系の削除") one user
// coordinate system of the document. A removed system takes the eye positions
// that referred to it along; undo and redo exchange the same way.

#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxUserCoordinateSystem;
class QxViewpoint;

class QxUcsListUndoRecord : public QxUndoRecord {
public:
    explicit QxUcsListUndoRecord(CMy3DViewDoc& document);
    ~QxUcsListUndoRecord() override;

    // Appends the system to the document's list. False (nothing changed) when
    // the record already added or removed a system, or for null.
    bool add(std::unique_ptr<QxUserCoordinateSystem> system);
    // Takes system `index` out. False when the record already added or
    // removed one, or for World and indices outside the list.
    bool remove(int index);

    void getName(std::u16string& out) const override;

    int index() const noexcept { return index_; }
    bool isAdded() const noexcept { return added_; }
    const QxUserCoordinateSystem* heldSystem() const noexcept { return heldSystem_.get(); }

protected:
    bool doUndo() override { return exchange(); }
    bool doRedo() override { return exchange(); }

private:
    bool exchange();
    void takeOut();
    void putBack();

    CMy3DViewDoc& document_;
    int index_ = 0;
    bool added_ = false;
    bool removed_ = false;
    std::unique_ptr<QxUserCoordinateSystem> heldSystem_;
    std::vector<std::unique_ptr<QxViewpoint>> heldEyePositions_;
    std::vector<int> eyePositionIndices_;
};
