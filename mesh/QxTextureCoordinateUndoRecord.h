#pragma once
// "テクスチャ座標の変更": texture coordinates that the paint tools change, one
// entry per triangle: the mapping of a triangle figure, or the coordinates of
// one triangle of a triangle-mesh figure for one texture kind.

#include "figures/trimesh/QxTriangleTexCoords.h"
#include "figures/core/QxUndoRecord.h"

#include <memory>
#include <vector>

class QxModelFigure;

class QxTextureCoordinateUndoRecord : public QxUndoRecord {
public:
    QxTextureCoordinateUndoRecord();
    ~QxTextureCoordinateUndoRecord() override;

    void getName(std::u16string& out) const override { out = u"テクスチャ座標の変更"; }

    // Records a copy of the current coordinates: a triangle figure's own
    // mapping whatever kind the main view displays (triangle and kind
    // unused), or a mesh figure's coordinates of
    // the triangle for the kind. Other figures record nothing (false).
    bool addFigure(QxModelFigure* figure, int triangle, int kind);

    std::size_t getEntryCount() const noexcept { return figures.size(); }
    const QxTriangleTexCoords* getStoredCoords(std::size_t entry) const {
        return coords[entry].get();
    }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    std::vector<std::unique_ptr<QxTriangleTexCoords>> coords;
    std::vector<QxModelFigure*> figures;
    std::vector<int> triangles;
    std::vector<int> kinds;
};
