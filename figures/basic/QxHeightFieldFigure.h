#pragma once
// The height-map figure (type 16, "高さマップ"): a QxHeightField grid shown
// as a terrain surface, with its display settings and one texture mapping per
// texture kind. Its one control point is the grid's origin.

#include "figures/core/QxModelFigure.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxHeightField;

// How one texture kind lies on the grid: u at column 0 and its span to the
// last column, v at row 0 and its span to the last row.
struct QxHeightFieldTextureMapping {
    float uOffset = 0.0f;
    float vOffset = 0.0f;
    float uSize = 1.0f;
    float vSize = 1.0f;
    QxTexture* texture = nullptr; // the document's, not owned
};

// Texture kinds: standard, bump, transparency, gloss, reflectance, clipping,
// emission.
inline constexpr int heightFieldTextureKinds = 7;
using QxHeightFieldMappings =
    std::array<std::unique_ptr<QxHeightFieldTextureMapping>, heightFieldTextureKinds>;

class QxHeightFieldFigure : public QxModelFigure {
public:
    // No shape (the creator calls setShape), smooth off, faces drawn, no mappings.
    QxHeightFieldFigure();
    ~QxHeightFieldFigure() override;

    // The mapping of the kind the main view shows; null when absent.
    QxTexture* getTexture(int partIndex) const override;
    // Drops every mapping of the texture; null drops all seven.
    void removeTexture(QxTexture* texture) override;
    bool usesTexture(const QxTexture* texture) const override;
    bool canHaveMaterial() const override { return true; }
    // Copies smooth and drawType.
    void copyAttributes(const QxModelFigure& source) override;
    // Moves and turns the grid by control point 0's matrix; returns an
    // attribute record (without heights) of the state before.
    QxUndoRecord* deform(const QxPointwiseTransform& pointwise) override;

    int getType() const override { return kFigureHeightField; }
    // Appends the origin.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    // option: draw textures.
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // Unlike transform, this one scales: the cell sizes follow the images of
    // the grid's x and y steps and the heights the image of its z axis.
    // Returns a QxShapeBackupRecord made before the change.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // One control point, index 0, on the origin.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // origin += offsets[0]; the indices are not consulted.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    // Material, group, visible, selected, smooth, drawType, the grid and
    // copies of the mappings; no extra data.
    QxModelFigure* clone() const override;
    // The base copy, then smooth, drawType and the mappings. Nothing when the
    // source is not a height map.
    void assign(const QxModelFigure& source) override;
    // Negates every height.
    void reverse() override;

    bool hasTexture() const;
    // Bit k set when mapping k exists and uses the texture (any with null).
    unsigned getTextureUsageMask(const QxTexture* texture) const;
    // The texture kind the main view of the current document shows (0 without one).
    static int getShownTextureKind();

    QxHeightField* getHeightField() const;
    const QxHeightFieldTextureMapping* getMapping(int kind) const;
    // Replaces mapping kind (null removes it).
    void setMapping(int kind, std::unique_ptr<QxHeightFieldTextureMapping> mapping);
    // Exchanges the seven mappings with the given ones (the texture record).
    void swapMappings(QxHeightFieldMappings& other) { mappings.swap(other); }
    QxHeightFieldMappings copyMappings() const;

    // Runs the installed attribute dialog over the selected height maps and
    // applies it, one QxHeightFieldAttributeUndoRecord per figure into the
    // compound record. False when cancelled or no dialog is installed.
    static bool editAttributes(const std::vector<QxHeightFieldFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document);

    // "滑らかに描画": per-vertex normals; otherwise per-corner normals of each cell.
    bool smooth = false;
    // 0: the surface is drawn; 1: only the outline box.
    int drawType = 0;

private:
    QxHeightFieldMappings mappings;
};
