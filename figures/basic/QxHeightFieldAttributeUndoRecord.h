#pragma once
// "高さマップの属性の変更": the attributes of one height map, exchanged with
// the live ones on undo and redo; with heights it also keeps the samples.

#include "figures/basic/QxHeightField.h"
#include "figures/core/QxUndoRecord.h"
#include "geometry/Qx3DPoint.h"

#include <memory>

class QxHeightFieldFigure;
class QxMaterial;

class QxHeightFieldAttributeUndoRecord : public QxUndoRecord {
public:
    // Captures selection, smooth, material, visibility, drawType and the
    // grid's origin, angles and cell sizes; the samples too when withHeights.
    QxHeightFieldAttributeUndoRecord(QxHeightFieldFigure* target, bool withHeights);

    void getName(std::u16string& out) const override;
    bool hasHeights() const noexcept { return heights != nullptr; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    bool smooth;
    QxMaterial* material;
    bool visible;
    QxHeightFieldFigure* figure;
    Qx3DPoint origin;
    double angles[3] = {0.0, 0.0, 0.0};
    float cellSizeX = 1.0f;
    float cellSizeY = 1.0f;
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
    int drawType;
    std::unique_ptr<QxHeightRows> heights;
};
