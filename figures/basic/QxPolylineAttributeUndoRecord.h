#pragma once
// "ポリラインの属性の変更": the attributes of one polyline figure (selection,
// vertex drawing, radius, segment selection, material, visibility), taken
// when the record is made and exchanged with the figure on undo and redo.

#include "figures/core/QxUndoRecord.h"

#include <vector>

class QxMaterial;
class QxPolylineFigure;

class QxPolylineAttributeUndoRecord : public QxUndoRecord {
public:
    explicit QxPolylineAttributeUndoRecord(QxPolylineFigure* target);

    void getName(std::u16string& out) const override { out = u"ポリラインの属性の変更"; }

    QxPolylineFigure* getFigure() const noexcept { return figure; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    bool drawVertices;
    float radius;
    std::vector<bool> segmentSelection;
    QxMaterial* material;
    bool visible;
    QxPolylineFigure* figure;
};
