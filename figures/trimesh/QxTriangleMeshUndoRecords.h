#pragma once
// Undo records of triangle-mesh figures. Each is made right before a change,
// from the figure as it still is, and restores by exchange: undo puts the
// recorded state into the figure and keeps the figure's state in its place,
// so redo is the same exchange again.

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "figures/core/QxUndoRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxMaterial;
class QxTriangleMeshFigure;

// "三角形メッシュの属性の変更": selected state, smoothShading,
// autoDivisionForRendering, roundInward, the triangle selection,
// smoothingAngle, material, visible and drawType.
class QxTriangleMeshAttributeUndoRecord : public QxUndoRecord {
public:
    explicit QxTriangleMeshAttributeUndoRecord(QxTriangleMeshFigure* figure);

    void getName(std::u16string& out) const override { out = u"三角形メッシュの属性の変更"; }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    bool selected;
    bool smoothShading;
    bool autoDivisionForRendering;
    bool roundInward;
    std::vector<bool> triangleSelection;
    float smoothingAngle;
    QxMaterial* material;
    bool visible;
    QxTriangleMeshFigure* figure;
    std::int32_t drawType;
};

// The per-triangle materials (null: the figure had none).
class QxTriangleMeshMaterialUndoRecord : public QxUndoRecord {
public:
    explicit QxTriangleMeshMaterialUndoRecord(QxTriangleMeshFigure* figure);

    const std::vector<QxMaterial*>* getRecordedMaterials() const { return materials.get(); }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    std::unique_ptr<std::vector<QxMaterial*>> materials;
    QxTriangleMeshFigure* figure;
};

// The texture coordinates of the seven kinds; a kind whose list holds only
// empty slots is recorded as no list.
class QxTriangleMeshTextureUndoRecord : public QxUndoRecord {
public:
    explicit QxTriangleMeshTextureUndoRecord(QxTriangleMeshFigure* figure);

    const QxTriangleTexCoordsList* getRecordedKind(int kind) const { return kinds[kind].get(); }

protected:
    bool doUndo() override;
    bool doRedo() override { return doUndo(); }

private:
    QxTriangleTexCoordsKinds kinds;
    QxTriangleMeshFigure* figure;
};

// The per-figure compound of mesh edits: after its children are undone or
// redone it brings the figure's shading normals up to date (freed when smooth
// shading is off, else recomputed unless a change is open).
class QxTriangleMeshEditUndoRecord : public QxCompoundUndoRecord {
public:
    explicit QxTriangleMeshEditUndoRecord(QxTriangleMeshFigure* target) : figure(target) {}

    QxTriangleMeshFigure* getFigure() const noexcept { return figure; }

protected:
    bool doUndo() override;
    bool doRedo() override;

private:
    void refreshFigure();

    QxTriangleMeshFigure* figure;
};

// The framework's name for the same record.
using QxMeshCompoundUndoRecord = QxTriangleMeshEditUndoRecord;
