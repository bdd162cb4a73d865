#pragma once
// A single triangle in the model, optionally textured. The figure owns its
// Qx3DTriangle shape and an optional texture mapping (u, v of each corner and
// the document texture they address).

#include "figures/core/QxModelFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/Qx3DTriangle.h"

#include <memory>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxMaterialByColor;
class QxMaterialChooser;
class QxTrianglePropertyForm;
class QxUserCoordinates;

class QxTriangleFigure : public QxModelFigure {
public:
    QxTriangleFigure(const Qx3DTriangle& triangle, QxMaterial* material);
    ~QxTriangleFigure() override;

    // The mapping's texture; null without a mapping or while the main view
    // displays a texture kind other than the standard one.
    QxTexture* getTexture(int partIndex) const override;
    // Drops the mapping when texture is null or is the mapping's texture.
    void removeTexture(QxTexture* texture) override;
    bool usesTexture(const QxTexture* texture) const override;
    // Takes a Qx3DTriangle and makes sure the drawer exists.
    void setShape(Qx3DFigure* newShape) override;
    void copyAttributes(const QxModelFigure&) override {}
    // Replaces the triangle by the pieces the cutting line divides it into.
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool option,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;
    int getType() const override { return kFigureTriangle; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    // The drawer with the mode and the textured flag (non-zero: draw the mapping).
    QxDrawer* getDrawerForMode(int mode, int textured) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // Control point k on corner k.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Each offset moves its corner; the list ends at the first index outside 0..2.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    // The falloff move over the three corners; offsets and indices come back
    // as the moves made, so that offset and unmove redo and undo it.
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    // Exchanges corners 0 and 1 together with their texture coordinates.
    void reverse() override;

    Qx3DTriangle& getTriangle() const { return *static_cast<Qx3DTriangle*>(getShape()); }
    // Shape copy, material, group, visible and selected as stored values (no
    // selection call, drawer untouched), and an equal copy of the mapping.
    void assignFrom(const QxTriangleFigure& other);
    void copyTo(QxTriangleFigure& bare) const { bare.assignFrom(*this); }

    // The mapping, or null while the main view displays another texture kind.
    QxTriangleTexCoords* getTextureMapping() const;
    // The mapping whatever the main view displays.
    QxTriangleTexCoords* getStoredTextureMapping() const noexcept { return mapping.get(); }
    void setTextureMapping(std::unique_ptr<QxTriangleTexCoords> newMapping);
    std::unique_ptr<QxTriangleTexCoords> takeTextureMapping() { return std::move(mapping); }

private:
    void transformShape(const Qx3DTMatrix& m);
    void offsetCorners(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                       double sign);

    std::unique_ptr<QxTriangleTexCoords> mapping;
};

// The triangle properties dialog ("三角形の属性") as the attribute routine sees
// it: run shows it modally on the filled form; true on OK, the form then
// holding the user's values (a mixed flag per coordinate, the material's).
class QxTriangleAttributeDialog {
public:
    virtual ~QxTriangleAttributeDialog() = default;
    virtual bool run(QxTrianglePropertyForm& form) = 0;
};

// The dialog the application installs; null: the routine counts as cancelled.
void setTriangleAttributeDialog(QxTriangleAttributeDialog* dialog);
QxTriangleAttributeDialog* getTriangleAttributeDialog();

// The dialog's "その他：" text for the triangles (area and normal of one, or
// count, total, largest and smallest area of several, then texture names).
std::u16string makeTriangleInformationText(const std::vector<QxTriangleFigure*>& triangles);

// Shows the dialog for the selected triangles. On OK, under the drawing lock,
// each triangle gets a "三角形の属性の変更" record in parent and takes the
// confirmed material and coordinates; true. Cancel changes nothing; false.
bool editTriangleAttributes(QxCompoundUndoRecord& parent,
                            const std::vector<QxTriangleFigure*>& triangles,
                            QxDocumentServices* document,
                            QxTriangleAttributeDialog* dialog = getTriangleAttributeDialog(),
                            const QxUserCoordinates* ucs = nullptr,
                            QxMaterialByColor* colours = nullptr,
                            QxMaterialChooser* chooser = nullptr);
