#pragma once
// The text figure (type 22, "文字列"): a text shape drawn as a flat textured
// rectangle. The text is rendered into a coverage bitmap kept as the glyph
// texture, which the drawer maps onto the rectangle in the material's colour.

#include "figures/basic/QxFontRecord.h"
#include "figures/basic/QxGlyphTexture.h"
#include "figures/core/QxModelFigure.h"
#include "figures/basic/QxTextShape.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QxMaterialByColor;
class QxMaterialChooser;
class QxTextFigurePropertyDialog;
class QxUserCoordinates;

// Measures a text in a font: width and height in pixels.
using QxTextMeasure = std::function<void(const QxFontRecord& font, double& w, double& h)>;

// Halves the font's height and width (integer division) while the measured
// text is larger than kMaxTextBitmapSide in either direction and the font is
// still larger than 1 pixel; w and h end as the last measurement. Returns the
// number of halvings.
int fitFontToTextBitmap(QxFontRecord& font, const QxTextMeasure& measure, double& w, double& h);

// The glyph texture's side for a bitmap side: the smallest power of two not below it.
unsigned glyphTextureSide(int pixels);

// The size rule of the attribute command: with the width given (not automatic)
// the height follows the text's proportions, with only the width automatic the
// width follows the given height, with both automatic the measured extent is
// kept at the current scale. pw, ph: the text's pixel extent.
void computeTextBoxSize(bool autoWidth, bool autoHeight, double givenWidth, double givenHeight,
                        double pw, double ph, double& scale, double& width, double& height);

class QxTextFigure : public QxModelFigure {
public:
    QxTextFigure();
    ~QxTextFigure() override;

    QxGlyphTexture* getTextObject() const override { return glyphTexture.get(); }
    // Renders again when there was no shape or font or text changed.
    void setShape(Qx3DFigure* newShape) override;
    QxUndoRecord* deform(const QxPointwiseTransform& pointwise) override;

    int getType() const override { return kFigureText; }
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // The text follows the transformed width and direction and keeps the
    // proportions of its font.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    // The base fields (extra data included), then the other's shape as
    // setShape takes it.
    void assign(const QxModelFigure& source) override;
    // Turns the text upside down in place.
    void reverse() override;

    // Renders the text into a new glyph texture; 0 (nothing changed) for an
    // empty text or a font that cannot be opened.
    int renderTextBitmap();

    QxTextShape* getTextShape() const { return static_cast<QxTextShape*>(shape.get()); }
    // Replaces the coverage mask (a mask built elsewhere, e.g. by hand).
    void setTextObject(std::unique_ptr<QxGlyphTexture> mask) { glyphTexture = std::move(mask); }
    // The four corners c0 (x0, y0), c1 (x1, y0), c2 (x1, y1), c3 (x0, y1).
    void getOutlineCorners(Qx3DPoint c[4]) const;

    // The attribute command over the selected text figures: shows the dialog
    // and applies the determined values with one record per figure. False on
    // cancel (nothing recorded).
    static bool editAttributes(QxCompoundUndoRecord* compound,
                               const std::vector<QxTextFigure*>& figures,
                               QxDocumentServices* document, QxTextFigurePropertyDialog& dialog,
                               const QxUserCoordinates* ucs = nullptr,
                               QxMaterialByColor* colours = nullptr,
                               QxMaterialChooser* chooser = nullptr);
    // The same with the installed dialog (setTextFigurePropertyDialog);
    // false without one.
    static bool editAttributes(QxCompoundUndoRecord* compound,
                               const std::vector<QxTextFigure*>& figures,
                               QxDocumentServices* document, const QxUserCoordinates* ucs,
                               QxMaterialByColor* colours);

    float textureU = 1.0f;
    float textureV = 1.0f;

private:
    void applyMatrix(const Qx3DTMatrix& m);

    std::unique_ptr<QxGlyphTexture> glyphTexture;
};
