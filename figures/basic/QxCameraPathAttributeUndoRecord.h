#pragma once
// The name change of a camera path.

#include "figures/core/QxUndoRecord.h"

#include <string>

class QxCameraPathFigure;

// Exchanges the stored name with the figure's ("カメラ経路の属性の変更").
class QxCameraPathAttributeUndoRecord : public QxUndoRecord {
public:
    explicit QxCameraPathAttributeUndoRecord(QxCameraPathFigure* target);

    void getName(std::u16string& out) const override { out = u"カメラ経路の属性の変更"; }
    const std::u16string& getStoredName() const noexcept { return name; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxCameraPathFigure* figure;
    std::u16string name;
};
