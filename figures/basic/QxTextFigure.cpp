/*
 * Keeps a text shape and the bitmap of its text in step while the figure is edited, transformed,
 * copied or undone. A new shape enters through setShape, which calls renderTextBitmap only if text
 * or font differ; that function fits the font, draws the lines and stores the glyph texture with
 * textureU and textureV. Code that writes text or font straight into the shape, as editAttributes
 * does, has to call renderTextBitmap itself. Direct writes to origin or angles are followed by
 * updateTransform.
 */
#include "figures/basic/QxTextFigure.h"

#include "figures/basic/QxFontFace.h"
#include "figures/basic/QxTextAttributeUndoRecord.h"
#include "figures/basic/QxTextFigureDrawer.h"
#include "figures/basic/QxTextFigurePropertyForm.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/core/QxPointwiseTransform.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The 3 x 3 reference points of a rectangle (corners, edge midpoints,
// centre): index 3 row + column, row 0 bottom, column 0 left.
void referenceGrid(const Qx3DPoint c[4], Qx3DPoint grid[9]) {
    // Reads c[0], c[1] and c[3] only: the box is taken as a parallelogram, so grid[8] is c[0] +
    // across + up whatever c[2] holds.
    const Qx3DPoint across = c[1] - c[0];
    const Qx3DPoint up = c[3] - c[0];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            grid[3 * row + col] = c[0] + across * (col / 2.0) + up * (row / 2.0);
}

// A missing shape on either side counts as a difference, so a figure's first shape leads to a
// rendering.
bool textsDiffer(const QxTextShape* a, const QxTextShape* b) {
    return a == nullptr || b == nullptr || a->text != b->text ||
           !isSameFontRecord(a->font, b->font);
}

} // namespace

int fitFontToTextBitmap(QxFontRecord& font, const QxTextMeasure& measure, double& w, double& h) {
    measure(font, w, h);
    int halvings = 0;
    // Absolute values, because a font height can be negative; integer division goes towards zero,
    // so -25 becomes -12. The loop also ends with both sizes down to 1 and the text still too
    // large, so the caller has to clip w and h.
    while (std::max(w, h) > kMaxTextBitmapSide &&
           (std::abs(font.height) > 1 || std::abs(font.width) > 1)) {
        font.height /= 2;
        font.width /= 2;
        ++halvings;
        measure(font, w, h);
    }
    return halvings;
}

unsigned glyphTextureSide(int pixels) {
    unsigned side = 1;
    // Compared as long long so that a negative size is not converted to a huge unsigned one; 0 and
    // below give 1, 100 gives 128, 128 stays 128.
    while (static_cast<long long>(side) < pixels)
        side <<= 1;
    return side;
}

void computeTextBoxSize(bool autoWidth, bool autoHeight, double givenWidth, double givenHeight,
                        double pw, double ph, double& scale, double& width, double& height) {
    if (!autoWidth) {
        // A width of 2 for 100 by 20 pixels gives scale 0.02 and height 0.4; givenHeight is
        // ignored. The floor of 1 pixel avoids a division by zero for an empty extent.
        scale = givenWidth / std::max(1.0, pw);
        width = givenWidth;
        height = scale * ph;
    } else if (autoHeight) {
        // The only branch that reads the incoming scale: 0.01 with 300 by 40 pixels gives 3 by
        // 0.4.
        width = pw * scale;
        height = ph * scale;
    } else {
        scale = givenHeight / std::max(1.0, ph);
        height = givenHeight;
        width = scale * pw;
    }
}

QxTextFigure::QxTextFigure() = default;

QxTextFigure::~QxTextFigure() = default;

void QxTextFigure::setShape(Qx3DFigure* newShape) {
    if (newShape == shape.get())
        return;
    auto* incoming = dynamic_cast<QxTextShape*>(newShape);
    // Records from files may carry garbage after the face name's NUL.
    if (incoming != nullptr)
        sanitizeFontRecord(incoming->font);
    // Compared before the base call, while the old shape can still be read. A new shape that is no
    // QxTextShape counts as different, as null does.
    const bool render = textsDiffer(getTextShape(), incoming);
    QxModelFigure::setShape(newShape);
    if (render && shape != nullptr)
        renderTextBitmap();
}

QxUndoRecord* QxTextFigure::deform(const QxPointwiseTransform& pointwise) {
    // Built before the matrix is applied, so that it sees the old shape. The single matrix for
    // index 0 moves the whole text.
    auto* record = new QxShapeBackupRecord(this);
    Qx3DTMatrix m;
    pointwise.getMatrix(m, 0);
    applyMatrix(m);
    return record;
}

void QxTextFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    if (const QxTextShape* s = getTextShape())
        vertices.push_back(s->origin);
}

// The caller owns the copy: the undo record holds it in a unique_ptr, clone hands it to setShape.
Qx3DFigure* QxTextFigure::newShapeCopy() const {
    const QxTextShape* s = getTextShape();
    return s != nullptr ? new QxTextShape(*s) : nullptr;
}

QxDrawer* QxTextFigure::getDrawer() {
    // Mode 0 applies only if the drawer is made here; one made earlier keeps the mode
    // getDrawerForMode set last.
    if (!drawer)
        drawer = std::make_unique<QxTextFigureDrawer>(0, this);
    return drawer.get();
}

QxDrawer* QxTextFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxTextFigureDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxTextFigure::applyMatrix(const Qx3DTMatrix& m) {
    if (shape)
        shape->transform(m);
}

void QxTextFigure::move(const Qx3DPoint& d) {
    applyMatrix(translationMatrix(d));
}

void QxTextFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    applyMatrix(rotationAboutPivot(r, pivot));
}

void QxTextFigure::getOutlineCorners(Qx3DPoint c[4]) const {
    const QxTextShape* s = getTextShape();
    // Without a shape the corners are filled with default points, so callers never read unset
    // values.
    if (s == nullptr) {
        for (int i = 0; i < 4; ++i)
            c[i] = Qx3DPoint();
        return;
    }
    double x0, x1, y0, y1;
    s->getLocalBox(x0, x1, y0, y1);
    c[0] = s->place(x0, y0);
    c[1] = s->place(x1, y0);
    c[2] = s->place(x1, y1);
    c[3] = s->place(x0, y1);
}

QxUndoRecord* QxTextFigure::transformWithUndo(const Qx3DTMatrix& m) {
    QxTextShape* s = getTextShape();
    if (s == nullptr)
        return nullptr;
    auto* record = new QxShapeBackupRecord(this);
    Qx3DPoint c[4];
    getOutlineCorners(c);
    for (Qx3DPoint& p : c)
        p = p.transformed(m);
    Qx3DPoint grid[9];
    referenceGrid(c, grid);
    // The alignments pick the grid point that origin stands for: vertical 0 with horizontal 2
    // gives index 2, the bottom right corner. Values above 2 count as 2, which keeps the index
    // within the nine points.
    const int row = std::min<int>(s->verticalAlign, 2);
    const int col = std::min<int>(s->horizontalAlign, 2);
    const Qx3DPoint q = grid[3 * row + 2] - grid[3 * row];
    const Qx3DPoint p = grid[6 + col] - grid[col];
    // q runs along the text and p up it. A box collapsed to a line gives a normal near zero, which
    // is left unscaled rather than divided by its length.
    Qx3DPoint normal = Qx3DPoint::cross(q, p);
    if (normal.length() >= 1e-12)
        normal = normal * (1.0 / normal.length());
    double pw = 0.0, ph = 0.0;
    s->measureText(pw, ph);
    s->origin = grid[3 * row + col];
    // Only the length of q sets the size, so a stretch of the height alone is dropped: 100 by 20
    // pixels widened from 2 to 4 get scale 0.04 and height 0.8.
    s->width = q.length();
    s->scale = s->width / std::max(1.0, pw);
    s->height = s->scale * ph;
    double ax = 0.0, ay = 0.0, az = 0.0;
    if (getFrameRotationAngles(q, normal, ax, ay, az)) {
        s->angles[0] = ax;
        s->angles[1] = ay;
        s->angles[2] = az;
    }
    s->updateTransform();
    return record;
}

void QxTextFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    // The control point is given the address of the origin inside this shape, an address that ends
    // when the shape is replaced.
    if (QxTextShape* s = getTextShape())
        points.push_back(new QxControlPoint(0, &s->origin, this, 0));
}

void QxTextFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                       const std::vector<int>&, bool) {
    QxTextShape* s = getTextShape();
    if (s == nullptr || offsets.empty())
        return;
    // A text has one control point, so only the first offset counts; unmoveControlPoints subtracts
    // the same entry.
    s->setOrigin(s->origin + offsets.front());
}

void QxTextFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                       const std::vector<int>&) {
    QxTextShape* s = getTextShape();
    if (s == nullptr || offsets.empty())
        return;
    s->setOrigin(s->origin - offsets.front());
}

void QxTextFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                     const QxInfluenceFunction&) {
    offsetControlPoints(offsets, indices, true);
}

QxModelFigure* QxTextFigure::clone() const {
    auto* copy = new QxTextFigure();
    copy->material = material;
    copy->group = group;
    copy->visible = visible;
    copy->selected = selected;
    // The copy has no shape yet, so setShape renders a texture of its own; a mask given through
    // setTextObject is not carried over.
    copy->setShape(newShapeCopy());
    return copy;
}

void QxTextFigure::assign(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxTextFigure*>(&source);
    if (other == nullptr || other == this)
        return;
    // Taken out of the figure first, so that the old shape outlives assignBase and its text and
    // font can still be compared.
    std::unique_ptr<Qx3DFigure> previous(shape.release());
    assignBase(source);
    if (shape != nullptr && textsDiffer(dynamic_cast<QxTextShape*>(previous.get()), getTextShape()))
        renderTextBitmap();
}

void QxTextFigure::reverse() {
    QxTextShape* s = getTextShape();
    if (s == nullptr)
        return;
    Qx3DPoint c[4];
    getOutlineCorners(c);
    Qx3DPoint grid[9];
    referenceGrid(c, grid);
    // Half a turn in the box's plane: the point opposite the reference point becomes the origin,
    // so bottom left (0, 0) moves to grid[8], the top right. The alignments stay, and the box
    // covers the same area.
    const int row = 2 - std::min<int>(s->verticalAlign, 2);
    const int col = 2 - std::min<int>(s->horizontalAlign, 2);
    const Qx3DPoint x = c[0] - c[1];
    // Both edges are negated, so the cross product, and with it the side the text faces, stays the
    // same while x is reversed.
    const Qx3DPoint z = Qx3DPoint::cross(c[0] - c[1], c[0] - c[3]);
    s->origin = grid[3 * row + col];
    double ax = 0.0, ay = 0.0, az = 0.0;
    if (getFrameRotationAngles(x, z, ax, ay, az)) {
        s->angles[0] = ax;
        s->angles[1] = ay;
        s->angles[2] = az;
    }
    s->updateTransform();
}

int QxTextFigure::renderTextBitmap() {
    QxTextShape* s = getTextShape();
    if (s == nullptr || s->text.empty())
        return 0;
    // Fitting halves the sizes in this copy; the shape's own font stays as set.
    QxFontRecord font = s->font;
    sanitizeFontRecord(font);
    double mw = 0.0, mh = 0.0;
    fitFontToTextBitmap(
        font, [s](const QxFontRecord& f, double& w, double& h) { s->measureText(w, h, &f); }, mw,
        mh);
    // A text too long even at 1 pixel is clipped to the largest bitmap.
    const int w = static_cast<int>(std::min<double>(mw, kMaxTextBitmapSide));
    const int h = static_cast<int>(std::min<double>(mh, kMaxTextBitmapSide));
    QxFontFace face(font);
    // Returns before any member is changed, so an earlier texture stays in place.
    if (w < 1 || h < 1 || !face.isValid())
        return 0;

    // Lines left-aligned from the top, coverage as the grey level.
    std::vector<std::uint8_t> bitmap(static_cast<std::size_t>(w) * h, 0);
    // The small amount taken off before rounding up keeps 20.00000001 at 20 instead of 21.
    const double lineHeight = std::ceil(face.getLineHeight() - 1e-7);
    const std::vector<std::u16string> lines = splitTextLines(s->text);
    QxGlyphBitmap glyph;
    QxGlyphMetrics metrics;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With line height 20 and ascender 15.4 the third line (i = 2) has its baseline at row 55.
        // The loop ends once a line starts at or below the bitmap's bottom, as later ones lie
        // lower still.
        const int baseline = static_cast<int>(std::lround(i * lineHeight + face.getAscender()));
        if (baseline - lineHeight >= h)
            break;
        double pen = 0.0;
        for (char32_t ch : toCodePoints(lines[i])) {
            if (pen >= w)
                break;
            if (face.renderGlyph(ch, glyph)) {
                // glyph.left may be negative and clipped text may run past the edges, so each
                // pixel is checked against the bitmap.
                const int left = static_cast<int>(std::lround(pen)) + glyph.left;
                const int top = baseline - glyph.top;
                for (int y = 0; y < glyph.rows; ++y) {
                    const int by = top + y;
                    if (by < 0 || by >= h)
                        continue;
                    for (int x = 0; x < glyph.width; ++x) {
                        const int bx = left + x;
                        if (bx < 0 || bx >= w)
                            continue;
                        std::uint8_t& dst = bitmap[static_cast<std::size_t>(by) * w + bx];
                        // Where glyphs overlap the stronger coverage wins, so an empty pixel of
                        // one cannot erase the other.
                        dst = std::max(
                            dst, glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x]);
                    }
                }
            }
            // Done even when renderGlyph fails, so a character without a bitmap still takes up its
            // advance.
            face.getGlyphMetrics(ch, metrics);
            pen += metrics.advance;
        }
    }

    const unsigned texW = glyphTextureSide(w);
    const unsigned texH = glyphTextureSide(h);
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(texW) * texH, 0);
    // The bitmap's bottom line becomes row 0.
    for (int y = 0; y < h; ++y)
        std::copy_n(bitmap.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                    texels.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * texW);
    glyphTexture = std::make_unique<QxGlyphTexture>(texW, texH, std::move(texels));
    glyphTexture->interpolate = true;
    // The bitmap's share of the texture: 300 by 40 pixels in 512 by 64 texels give about 0.586 and
    // 0.625.
    textureU = static_cast<float>(w) / static_cast<float>(texW);
    textureV = static_cast<float>(h) / static_cast<float>(texH);
    return 1;
}

bool QxTextFigure::editAttributes(QxCompoundUndoRecord* compound,
                                  const std::vector<QxTextFigure*>& figures,
                                  QxDocumentServices* document, QxTextFigurePropertyDialog& dialog,
                                  const QxUserCoordinates* ucs, QxMaterialByColor* colours,
                                  QxMaterialChooser* chooser) {
    if (figures.empty())
        return false;
    QxTextFigurePropertyForm form(figures, ucs, document, colours, chooser);
    if (!dialog.run(form))
        return false;
    const QxUserCoordinates identity;
    const QxUserCoordinates& system = ucs != nullptr ? *ucs : identity;
    using Form = QxTextFigurePropertyForm;

    QxDrawingLock lock(document != nullptr ? document->getViewManager() : nullptr);
    for (QxTextFigure* figure : figures) {
        QxTextShape* s = figure->getTextShape();
        if (s == nullptr)
            continue;
        // The record copies the shape, so it must be made before the first change below. Without a
        // compound the edits are applied unrecorded.
        if (compound != nullptr)
            compound->addRecord(new QxTextAttributeUndoRecord(figure, document));
        // A set differs flag leaves the figure's own value alone, here and in the tests below.
        if (!form.materialDiffers)
            figure->setMaterial(form.material);
        if (!form.horizontalAlignDiffers)
            s->horizontalAlign = static_cast<std::uint8_t>(form.horizontalAlign);
        if (!form.verticalAlignDiffers)
            s->verticalAlign = static_cast<std::uint8_t>(form.verticalAlign);
        if (!form.textDiffers && form.text != s->text) {
            s->text = form.text;
            s->updateSize();
            if (document != nullptr)
                document->setTexturesChanged();
        }
        if (!form.fontDiffers && !isSameFontRecord(form.font, s->font)) {
            s->font = form.font;
            s->updateSize();
            if (document != nullptr)
                document->setTexturesChanged();
        }
        if (!form.differs[Form::OriginX] || !form.differs[Form::OriginY] ||
            !form.differs[Form::OriginZ]) {
            // In a turned coordinate system one world coordinate depends on all three user ones,
            // so the whole point is converted, the given coordinates replaced, and the point
            // converted back.
            Qx3DPoint o = system.worldToUcs(s->origin);
            double* c[3] = {&o.x, &o.y, &o.z};
            for (int i = 0; i < 3; ++i)
                if (!form.differs[Form::OriginX + i])
                    *c[i] = form.values[Form::OriginX + i];
            s->origin = system.ucsToWorld(o);
        }
        if (!form.differs[Form::AngleX] || !form.differs[Form::AngleY] ||
            !form.differs[Form::AngleZ]) {
            Qx3DPoint a =
                system.worldToUcsAngles(Qx3DPoint(s->angles[0], s->angles[1], s->angles[2]));
            double* c[3] = {&a.x, &a.y, &a.z};
            // The form holds degrees and the shape radians: 90 becomes about 1.571.
            for (int i = 0; i < 3; ++i)
                if (!form.differs[Form::AngleX + i])
                    *c[i] = form.values[Form::AngleX + i] * Form::degreesToRadians;
            a = system.ucsToWorldAngles(a);
            s->angles[0] = a.x;
            s->angles[1] = a.y;
            s->angles[2] = a.z;
        }
        s->updateTransform();
        // Text and font were written past the comparison in setShape, so the bitmap is rendered
        // here.
        figure->renderTextBitmap();
        if (!form.differs[Form::Width] || !form.differs[Form::Height]) {
            double pw = 0.0, ph = 0.0;
            // Measured again because text or font may have changed above; a side whose flag is set
            // uses the figure's current size.
            s->measureText(pw, ph);
            const double w = form.differs[Form::Width] ? s->width : form.values[Form::Width];
            const double h = form.differs[Form::Height] ? s->height : form.values[Form::Height];
            computeTextBoxSize(form.autoWidth, form.autoHeight, w, h, pw, ph, s->scale, s->width,
                               s->height);
        }
    }
    return true;
}

void setTextFigurePropertyDialog(QxTextFigurePropertyDialog* dialog) {
    // Null uninstalls the dialog; the editAttributes overload without a dialog argument then
    // returns false.
    installedDialog<QxTextFigurePropertyDialog>() = dialog;
}

QxTextFigurePropertyDialog* getTextFigurePropertyDialog() {
    return installedDialog<QxTextFigurePropertyDialog>();
}

bool QxTextFigure::editAttributes(QxCompoundUndoRecord* compound,
                                  const std::vector<QxTextFigure*>& figures,
                                  QxDocumentServices* document, const QxUserCoordinates* ucs,
                                  QxMaterialByColor* colours) {
    QxTextFigurePropertyDialog* dialog = getTextFigurePropertyDialog();
    return dialog != nullptr &&
           editAttributes(compound, figures, document, *dialog, ucs, colours, nullptr);
}
