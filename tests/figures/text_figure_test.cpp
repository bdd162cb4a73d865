// The text figure: bitmap rendering, placement edits, undo records and the
// attribute command with its form.
#include "figure_test_support.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxPointwiseTransform.h"
#include "figures/basic/QxTextAttributeUndoRecord.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextFigurePropertyForm.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The fields are written directly, so the placement and the box size are brought up to date by
// hand. The caller passes the result to setShape and does not delete it afterwards.
QxTextShape* textShape(const std::u16string& text, const Qx3DPoint& origin = Qx3DPoint()) {
    auto* s = new QxTextShape();
    s->text = text;
    s->origin = origin;
    s->updateTransform();
    s->updateSize();
    return s;
}

// Setting the shape also renders the text, so a test can read getTextObject() and the texture
// fractions straight after this call.
std::unique_ptr<QxTextFigure> textFigure(const std::u16string& text,
                                         const Qx3DPoint& origin = Qx3DPoint()) {
    auto f = std::make_unique<QxTextFigure>();
    f->setShape(textShape(text, origin));
    return f;
}

// A box of width x height at the origin, left-bottom aligned, scale 1.
void setBox(QxTextShape& s, double w, double h, int hAlign, int vAlign) {
    // Written past setWidth and setHeight, which would derive the other side from the text's
    // proportions; the box keeps exactly these sides whatever the text measures.
    s.width = w;
    s.height = h;
    s.horizontalAlign = static_cast<std::uint8_t>(hAlign);
    s.verticalAlign = static_cast<std::uint8_t>(vAlign);
    s.updateTransform();
}

void textFigureExpectPoint(const Qx3DPoint& p, double x, double y, double z) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
    EXPECT_NEAR(p.z, z, 1e-9);
}

// Takes the user's place in editAttributes: the script edits the form as typing and clicking
// would, and its result stands for OK (true) or Cancel (false).
class ScriptedTextDialog : public QxTextFigurePropertyDialog {
public:
    explicit ScriptedTextDialog(std::function<bool(QxTextFigurePropertyForm&)> s)
        : script(std::move(s)) {}
    bool run(QxTextFigurePropertyForm& form) override {
        ++runs;
        return script(form);
    }
    std::function<bool(QxTextFigurePropertyForm&)> script;
    int runs = 0;
};

} // namespace

TEST(TextFigureBitmap, TextureSidesAreTheNextPowersOfTwo) {
    // Pixels and the expected side. An exact power of two stays as it is, so 64 gives 64 while 65
    // already needs 128.
    const std::pair<int, unsigned> cases[] = {{300, 512}, {40, 64},  {1, 1},
                                              {64, 64},   {65, 128}, {2048, 2048}};
    for (const auto& [pixels, side] : cases)
        EXPECT_EQ(glyphTextureSide(pixels), side) << pixels;
}

TEST(TextFigureBitmap, FontsAreHalvedUntilTheTextFits) {
    // Measures proportionally to the font height: 5000 px wide at -40.
    const QxTextMeasure proportional = [](const QxFontRecord& f, double& w, double& h) {
        // The height is negative here, so its magnitude sets the size: -40 measures 5000 wide, -20
        // measures 2500 and -10 measures 1250.
        w = 5000.0 * std::abs(f.height) / 40.0;
        h = std::abs(f.height);
    };
    QxFontRecord font;
    font.height = -40;
    font.width = 10;
    double w = 0, h = 0;
    // 5000 and 2500 exceed the limit of 2048 and 1250 fits, hence two halvings. The font is
    // changed in place, its width going 10, 5, 2 by integer division, and w holds the measure of
    // the font finally chosen.
    EXPECT_EQ(fitFontToTextBitmap(font, proportional, w, h), 2);
    EXPECT_EQ(font.height, -10);
    EXPECT_EQ(font.width, 2);
    EXPECT_DOUBLE_EQ(w, 1250.0);

    // The default size (0) cannot be halved: no endless loop, the caller clips.
    const QxTextMeasure huge = [](const QxFontRecord&, double& w2, double& h2) {
        // Ignores the font, so no halving ever makes the text fit and only the stop conditions can
        // end the loop.
        w2 = 9000.0;
        h2 = 20.0;
    };
    QxFontRecord defaultSize;
    EXPECT_EQ(fitFontToTextBitmap(defaultSize, huge, w, h), 0);
    // Halving stops at 1 pixel.
    QxFontRecord small;
    small.height = -3;
    // One halving: -3 / 2 truncates to -1, and from there the height cannot shrink without
    // becoming 0, the default size.
    EXPECT_EQ(fitFontToTextBitmap(small, huge, w, h), 1);
    EXPECT_EQ(small.height, -1);
}

TEST(TextFigureBitmap, RenderingFillsAPowerOfTwoTextureBottomUp) {
    auto f = textFigure(u"Hello");
    const QxGlyphTexture* t = f->getTextObject();
    ASSERT_NE(t, nullptr);
    double mw, mh;
    f->getTextShape()->measureText(mw, mh);
    EXPECT_EQ(t->getWidth(), glyphTextureSide(static_cast<int>(mw)));
    EXPECT_EQ(t->getHeight(), glyphTextureSide(static_cast<int>(mh)));
    // The fractions tell how much of the texture the text covers. A text 300 pixels wide in a
    // texture of side 512 would give 300 / 512, about 0.586.
    EXPECT_FLOAT_EQ(f->textureU, static_cast<float>(mw / t->getWidth()));
    EXPECT_FLOAT_EQ(f->textureV, static_cast<float>(mh / t->getHeight()));
    EXPECT_TRUE(t->interpolate);
    // Ink only inside the text's part of the texture.
    int inked = 0;
    for (unsigned y = 0; y < t->getHeight(); ++y)
        for (unsigned x = 0; x < t->getWidth(); ++x)
            if (t->texel(x, y) != 0) {
                ++inked;
                // Texels beyond the measured size are padding up to the power of two and must stay
                // empty.
                EXPECT_LT(x, static_cast<unsigned>(mw));
                EXPECT_LT(y, static_cast<unsigned>(mh));
            }
    EXPECT_GT(inked, 50);
    // "H" stands on the baseline: its top row is higher in the texture than the
    // descender area at row 0.
    int lowRows = 0;
    for (unsigned x = 0; x < t->getWidth(); ++x)
        lowRows += t->texel(x, 0) != 0 ? 1 : 0;
    // Rows are stored from the bottom up and "Hello" has no descenders, so nothing reaches row 0.
    EXPECT_EQ(lowRows, 0);

    // An empty text renders nothing and keeps the texture.
    QxTextShape* empty = new QxTextShape(*f->getTextShape());
    // Emptied in a copy, so that setShape sees a shape that differs from the one the figure holds.
    empty->text.clear();
    const QxGlyphTexture* before = f->getTextObject();
    f->setShape(empty);
    // Zero reports that nothing was rendered; the texture of "Hello" stays in place instead of
    // being replaced by an empty one.
    EXPECT_EQ(f->renderTextBitmap(), 0);
    EXPECT_EQ(f->getTextObject(), before);
}

TEST(TextFigureBitmap, JapaneseTextRendersCoverageWithTheDefaultFont) {
    auto f = textFigure(u"日本語のテキスト");
    const QxGlyphTexture* t = f->getTextObject();
    ASSERT_NE(t, nullptr);
    int opaque = 0;
    // Counts only texels more than half covered, so the faint edges of antialiased strokes do not
    // make up the total.
    for (std::uint8_t b : t->getBytes())
        opaque += b > 128 ? 1 : 0;
    EXPECT_GT(opaque, 100);
}

TEST(TextFigureBitmap, TooLongTextsAreHalvedOrClippedTo2048) {
    // Large font: halved until the text fits.
    auto big = std::make_unique<QxTextFigure>();
    QxTextShape* s = textShape(u"");
    // Font and text are both set before setShape, since that call renders with whatever the shape
    // holds at that moment.
    s->font.height = -400;
    s->text = std::u16string(40, u'M');
    big->setShape(s);
    ASSERT_NE(big->getTextObject(), nullptr);
    EXPECT_LE(big->getTextObject()->getWidth(), 2048u);
    // Halving ends at the first size that fits, so the texture must not come out far narrower than
    // the limit.
    EXPECT_GT(big->getTextObject()->getWidth(), 512u);

    // One pixel and still too long: clipped, textureU follows the clip.
    auto tiny = std::make_unique<QxTextFigure>();
    QxTextShape* t = textShape(u"");
    // A height of -1 leaves nothing to halve, so 6000 characters can only be cut off at the
    // bitmap's edge.
    t->font.height = -1;
    t->text = std::u16string(6000, u'M');
    tiny->setShape(t);
    ASSERT_NE(tiny->getTextObject(), nullptr);
    EXPECT_EQ(tiny->getTextObject()->getWidth(), 2048u);
    // The clipped text fills the full width, so the fraction is 1; dividing the unclipped measure
    // by 2048 would give more and sample past the texture's edge.
    EXPECT_FLOAT_EQ(tiny->textureU, 1.0f);
}

TEST(TextFigureBitmap, ShapeChangesRenderAgainOnlyForTextOrFont) {
    auto f = textFigure(u"abc");
    // A copy of the bytes, not a reference, so it still holds the lower case rendering after the
    // figure has rendered again.
    const std::vector<std::uint8_t> lower = f->getTextObject()->getBytes();
    // Moving the text keeps the texture.
    const QxGlyphTexture* kept = f->getTextObject();
    QxTextShape* moved = new QxTextShape(*f->getTextShape());
    moved->setOrigin(Qx3DPoint(1.0, 2.0, 3.0));
    f->setShape(moved);
    EXPECT_EQ(f->getTextObject(), kept);

    // Letter case alone is a change, through an undo of a shape change too.
    QxTextAttributeUndoRecord record(f.get(), nullptr);
    QxTextShape* upper = new QxTextShape(*f->getTextShape());
    upper->text = u"ABC";
    f->setShape(upper);
    EXPECT_NE(f->getTextObject()->getBytes(), lower);
    // Undo has to render as well as put the shape back, or the figure would go on showing "ABC"
    // for the text "abc".
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(f->getTextShape()->text, u"abc");
    EXPECT_EQ(f->getTextObject()->getBytes(), lower);

    // Garbage after the face name's NUL (a file's record) is cleaned before
    // the comparison: the same font, no new rendering.
    QxTextShape* garbage = new QxTextShape(*f->getTextShape());
    // Index 30 lies behind the NUL that ends the name, where a plain comparison of the whole array
    // would see another font.
    garbage->font.faceName[30] = u'Z';
    const QxGlyphTexture* same = f->getTextObject();
    f->setShape(garbage);
    EXPECT_EQ(f->getTextObject(), same);
    EXPECT_EQ(f->getTextShape()->font.faceName[30], u'\0');
}

TEST(TextFigureSize, SizeRuleOfTheAttributeCommand) {
    // 999 marks a given value that must be ignored; if it were used, the results would be far off.
    // With the height given, scale = 10 / 20 = 0.5 and width = 200 * 0.5 = 100. With the width
    // given, scale = 50 / 200 = 0.25 and height = 20 * 0.25 = 5.
    struct Case {
        bool autoW, autoH;
        double givenW, givenH, scale, width, height;
    };
    // Text of 200 x 20 pixels, current scale 2.
    const Case cases[] = {
        {true, false, 999.0, 10.0, 0.5, 100.0, 10.0}, // width automatic, height 10
        {false, true, 50.0, 999.0, 0.25, 50.0, 5.0},  // width given
        {false, false, 50.0, 999.0, 0.25, 50.0, 5.0}, // the width wins
        {true, true, 999.0, 999.0, 2.0, 400.0, 40.0}, // both automatic: scale kept
    };
    for (const Case& c : cases) {
        // The scale goes in as the current one and comes out as the new one, so each case starts
        // again from 2.
        double scale = 2.0, w = 0.0, h = 0.0;
        computeTextBoxSize(c.autoW, c.autoH, c.givenW, c.givenH, 200.0, 20.0, scale, w, h);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        EXPECT_DOUBLE_EQ(w, c.width);
        EXPECT_DOUBLE_EQ(h, c.height);
    }
}

TEST(TextFigurePlacement, ReverseTurnsTheTextUpsideDownInPlace) {
    auto f = textFigure(u"x");
    QxTextShape& s = *f->getTextShape();
    setBox(s, 4.0, 2.0, 2, 2);
    // These corners run around the rectangle: 0 is bottom left and 2 is top right.
    // QxTextShape::getCorners differs, with its index 2 at the top left.
    Qx3DPoint c[4];
    f->getOutlineCorners(c);
    // Right/top alignment: the origin is the top right corner.
    textFigureExpectPoint(c[2], 0.0, 0.0, 0.0);
    textFigureExpectPoint(c[0], -4.0, -2.0, 0.0);

    f->reverse();
    // The alignment stays right/top, but the text's own top right corner is now the lower left one
    // of the rectangle, so the origin has to move there for the box to stay in place.
    textFigureExpectPoint(s.origin, -4.0, -2.0, 0.0); // bottom left
    Qx3DPoint r[4];
    f->getOutlineCorners(r);
    // Same rectangle, text running right to left and upside down.
    textFigureExpectPoint(r[0], 0.0, 0.0, 0.0);
    textFigureExpectPoint(r[2], -4.0, -2.0, 0.0);
    // x and y axes change sign and z does not: a half turn in the plane, not a mirror image, so
    // the text still faces the same way.
    EXPECT_NEAR(s.placement[0][0], -1.0, 1e-12);
    EXPECT_NEAR(s.placement[1][1], -1.0, 1e-12);
    EXPECT_NEAR(s.placement[2][2], 1.0, 1e-12);

    // Centre alignment keeps the origin at the centre.
    setBox(s, 4.0, 2.0, 1, 1);
    s.setOrigin(Qx3DPoint(1.0, 1.0, 0.0));
    f->reverse();
    textFigureExpectPoint(s.origin, 1.0, 1.0, 0.0);
}

TEST(TextFigurePlacement, TransformWithUndoFollowsWidthAndKeepsProportions) {
    auto f = textFigure(u"Text");
    QxTextShape& s = *f->getTextShape();
    s.setWidth(10.0);
    // Kept as values, because s refers to the live shape that the transforms below change.
    const double w0 = s.width, h0 = s.height;
    Qx3DTMatrix m;
    // Stretches x alone. The shape's own transform would leave the height as it is; the figure
    // takes the new width and derives the height from the text's proportions.
    makeScaleMatrix(m, 2.0, 1.0, 1.0);
    std::unique_ptr<QxUndoRecord> record(f->transformWithUndo(m));
    ASSERT_NE(record, nullptr);
    EXPECT_NEAR(s.width, 2.0 * w0, 1e-9);
    EXPECT_NEAR(s.height, 2.0 * h0, 1e-9); // the font's aspect ratio is kept

    // A half turn about z through (1, 0, 0) with right alignment.
    s.horizontalAlign = 2;
    s.setOrigin(Qx3DPoint(0.0, 0.0, 0.0));
    Qx3DTMatrix r;
    makeRotationMatrix(r, 0.0, 0.0, 3.14159265358979);
    Qx3DTMatrix t1, t2;
    makeTranslationMatrix(t1, 1.0, 0.0, 0.0);
    makeTranslationMatrix(t2, -1.0, 0.0, 0.0);
    // The product applies its right factor first: the origin 0 moves to -1, the half turn takes it
    // to 1, and the shift back gives 2.
    std::unique_ptr<QxUndoRecord> turn(f->transformWithUndo(t1 * r * t2));
    textFigureExpectPoint(s.origin, 2.0, 0.0, 0.0);
    EXPECT_NEAR(s.placement[0][0], -1.0, 1e-9);

    // Undone in reverse order, since each record holds the state its own step started from. The
    // shape is fetched anew below, so the checks do not rely on undo keeping the same object.
    ASSERT_TRUE(turn->undo());
    ASSERT_TRUE(record->undo());
    EXPECT_DOUBLE_EQ(f->getTextShape()->width, w0);
    EXPECT_DOUBLE_EQ(f->getTextShape()->height, h0);
    ASSERT_TRUE(record->redo());
    EXPECT_NEAR(f->getTextShape()->width, 2.0 * w0, 1e-9);
}

TEST(TextFigurePlacement, ControlPointMovesTheOrigin) {
    auto f = textFigure(u"a", Qx3DPoint(1.0, 1.0, 1.0));
    std::vector<QxControlPoint*> points;
    f->collectControlPoints(points, false);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->getIndex(), 0);
    Qx3DPoint p;
    textFigureExpectPoint(points[0]->getPosition(p), 1.0, 1.0, 1.0);
    // One offset for each listed index; a text has the single index 0, its origin. The control
    // point collected earlier reports the new position, so it reads the figure rather than a
    // stored copy.
    f->offsetControlPoints({Qx3DPoint(1.0, 2.0, 3.0)}, {0}, false);
    textFigureExpectPoint(points[0]->getPosition(p), 2.0, 3.0, 4.0);
    // Column 3 of the placement holds the translation, so z = 1 + 3 = 4 shows that the matrix
    // follows the origin.
    EXPECT_DOUBLE_EQ(f->getTextShape()->placement[2][3], 4.0);
    f->unmoveControlPoints({Qx3DPoint(1.0, 2.0, 3.0)}, {0});
    textFigureExpectPoint(f->getTextShape()->origin, 1.0, 1.0, 1.0);
    // The collected points belong to the caller.
    for (QxControlPoint* cp : points)
        delete cp;

    f->move(Qx3DPoint(0.0, 0.0, 1.0));
    textFigureExpectPoint(f->getTextShape()->origin, 1.0, 1.0, 2.0);
    // A quarter turn about the z direction through (1, 0, 0): the origin (1, 1) lies at (0, 1)
    // from the centre, turns to (-1, 0) and lands on (0, 0), with z unchanged.
    f->rotate(0.0, 0.0, 1.5707963267948966, Qx3DPoint(1.0, 0.0, 0.0));
    textFigureExpectPoint(f->getTextShape()->origin, 0.0, 0.0, 2.0);
    // The inverses take the same arguments as the steps they take back, last step first.
    f->rotateInverse(0.0, 0.0, 1.5707963267948966, Qx3DPoint(1.0, 0.0, 0.0));
    f->moveInverse(Qx3DPoint(0.0, 0.0, 1.0));
    textFigureExpectPoint(f->getTextShape()->origin, 1.0, 1.0, 1.0);
    std::vector<Qx3DPoint> vertices;
    f->getVertices(vertices);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(f->getType(), 22);
    EXPECT_EQ(QxModelFigure::getTypeName(f->getType()), u"文字列");
}

TEST(TextFigureCopies, CloneAndAssignCarryShapeAndRenderTheirOwnTexture) {
    // Declared before the figures so that it outlives them; they hold only its address.
    QxMaterial material;
    auto f = textFigure(u"copy", Qx3DPoint(3.0, 0.0, 0.0));
    f->setMaterial(&material);
    const char data[] = "abc";
    f->setExtraData(u"note", data, 3);
    std::unique_ptr<QxModelFigure> copy(f->clone());
    auto* text = dynamic_cast<QxTextFigure*>(copy.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getMaterial(), &material);
    EXPECT_EQ(text->getTextShape()->text, u"copy");
    ASSERT_NE(text->getTextObject(), nullptr);
    // Equal bytes in separate objects: each figure has a texture of its own, so one can render
    // again without changing the other.
    EXPECT_NE(text->getTextObject(), f->getTextObject());
    EXPECT_EQ(text->getTextObject()->getBytes(), f->getTextObject()->getBytes());
    // A clone leaves the extra data behind, whereas assign below brings it along.
    EXPECT_EQ(text->getExtraData(), nullptr);

    auto other = textFigure(u"other");
    other->assign(*f);
    EXPECT_EQ(other->getTextShape()->text, u"copy");
    EXPECT_EQ(other->getTextObject()->getBytes(), f->getTextObject()->getBytes());
    EXPECT_EQ(other->getExtraDataSize(u"note"), 3);
}

TEST(TextFigureCopies, DeformAppliesTheMatrixOfTheOrigin) {
    // Gives the same matrix for every index. A text is not bent point by point: the matrix for its
    // origin moves it as a whole.
    struct Shift : QxPointwiseTransform {
        void getMatrix(Qx3DTMatrix& m, int) const override {
            makeTranslationMatrix(m, 0.0, 5.0, 0.0);
        }
    };
    auto f = textFigure(u"d");
    std::unique_ptr<QxUndoRecord> record(f->deform(Shift()));
    ASSERT_NE(record, nullptr);
    textFigureExpectPoint(f->getTextShape()->origin, 0.0, 5.0, 0.0);
    record->undo();
    textFigureExpectPoint(f->getTextShape()->origin, 0.0, 0.0, 0.0);
}

TEST(TextFigureUndo, AttributeRecordSwapsSelectionMaterialVisibilityAndShape) {
    CoreTestDocument document;
    QxMaterial m1, m2;
    auto f = textFigure(u"one");
    f->setMaterial(&m1);
    f->select(true);
    // Holds material m1, the selection and the text "one"; everything changed from here to the
    // undo has to come back.
    QxTextAttributeUndoRecord record(f.get(), &document);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"文字列図形の属性の変更");

    f->setMaterial(&m2);
    f->select(false);
    QxTextShape* changed = new QxTextShape(*f->getTextShape());
    changed->text = u"two";
    changed->setOrigin(Qx3DPoint(0.0, 1.0, 0.0));
    f->setShape(changed);

    // Undo exchanges the stored state with the figure's present one, which is how the later redo
    // can bring back m2, the deselection and "two".
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(f->getMaterial(), &m1);
    EXPECT_TRUE(f->isSelected());
    EXPECT_EQ(f->getTextShape()->text, u"one");
    EXPECT_DOUBLE_EQ(f->getTextShape()->origin.y, 0.0);
    // The text changed, so the document is told once that a texture is new.
    EXPECT_EQ(document.texturesChanged, 1);

    ASSERT_TRUE(record.redo());
    EXPECT_EQ(f->getMaterial(), &m2);
    EXPECT_FALSE(f->isSelected());
    EXPECT_EQ(f->getTextShape()->text, u"two");
    EXPECT_DOUBLE_EQ(f->getTextShape()->origin.y, 1.0);

    // A record of a hidden figure deselects it when undone.
    f->select(true);
    f->setVisible(false);
    QxTextAttributeUndoRecord hidden(f.get(), &document);
    f->setVisible(true);
    f->select(true);
    // The figure is visible and selected just before this, so both flags really have to change.
    hidden.undo();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->isSelected());
}

TEST(TextFigureAttributes, DifferingValuesStayUnappliedUnlessEdited) {
    CoreTestDocument document;
    QxMaterial m1, m2;
    auto a = textFigure(u"same", Qx3DPoint(1.0, 0.0, 0.0));
    auto b = textFigure(u"same", Qx3DPoint(3.0, 0.0, 0.0));
    a->setMaterial(&m1);
    b->setMaterial(&m2);
    // The checks inside run while editAttributes waits for the dialog: the form is filled from
    // both figures and nothing has been applied yet.
    ScriptedTextDialog dialog([](QxTextFigurePropertyForm& form) {
        using F = QxTextFigurePropertyForm;
        EXPECT_TRUE(form.isDiffering(F::OriginX));
        EXPECT_EQ(form.getValueText(F::OriginX), "");
        // The value behind the empty box is the mean, (1 + 3) / 2 = 2. It must not reach the
        // figures unless the user edits the box.
        EXPECT_DOUBLE_EQ(form.getValue(F::OriginX), 2.0);
        EXPECT_FALSE(form.isDiffering(F::OriginY));
        EXPECT_EQ(form.getValueText(F::OriginY), "0");
        EXPECT_TRUE(form.showsUnknownMaterial());
        EXPECT_FALSE(form.textDiffers);
        // Typing takes two calls: editValue marks the value as edited, which is what lets it be
        // applied, and readValue parses the text.
        form.editValue(F::OriginY);
        EXPECT_TRUE(form.readValue(F::OriginY, "7.5"));
        form.editValue(F::AngleZ);
        // The form takes degrees and the shape stores radians, so 90 becomes 1.5708 in angles[2].
        EXPECT_TRUE(form.readValue(F::AngleZ, "90"));
        return true;
    });
    QxCompoundUndoRecord compound;
    ASSERT_TRUE(QxTextFigure::editAttributes(&compound, {a.get(), b.get()}, &document, dialog));
    // One record for each figure, so undoing the compound restores both.
    EXPECT_EQ(compound.getRecordCount(), 2u);
    EXPECT_DOUBLE_EQ(a->getTextShape()->origin.x, 1.0);
    EXPECT_DOUBLE_EQ(b->getTextShape()->origin.x, 3.0);
    EXPECT_DOUBLE_EQ(a->getTextShape()->origin.y, 7.5);
    EXPECT_DOUBLE_EQ(b->getTextShape()->origin.y, 7.5);
    EXPECT_NEAR(a->getTextShape()->angles[2], 1.5707963267948966, 1e-9);
    // The differing materials were not touched.
    EXPECT_EQ(a->getMaterial(), &m1);
    EXPECT_EQ(b->getMaterial(), &m2);
    // Each lock of the drawing was matched by an unlock.
    EXPECT_EQ(document.viewManager.lockDepth, 0);

    compound.undo();
    EXPECT_DOUBLE_EQ(a->getTextShape()->origin.y, 0.0);
    EXPECT_DOUBLE_EQ(b->getTextShape()->angles[2], 0.0);
    compound.redo();
    EXPECT_DOUBLE_EQ(b->getTextShape()->origin.y, 7.5);
}

TEST(TextFigureAttributes, TextSizeAndCancel) {
    CoreTestDocument document;
    auto a = textFigure(u"ab");
    ScriptedTextDialog cancel([](QxTextFigurePropertyForm&) { return false; });
    QxCompoundUndoRecord none;
    // Cancel returns false and adds no record, so the caller has no empty undo step to discard.
    EXPECT_FALSE(QxTextFigure::editAttributes(&none, {a.get()}, &document, cancel));
    EXPECT_EQ(none.getRecordCount(), 0u);

    ScriptedTextDialog dialog([](QxTextFigurePropertyForm& form) {
        using F = QxTextFigurePropertyForm;
        form.editText(u"abcd\r\nx");
        // The width has to leave automatic mode, or the typed 40 would be ignored. The height
        // stays automatic and follows from the width.
        form.clickAutoWidth(false);
        form.editValue(F::Width);
        EXPECT_TRUE(form.readValue(F::Width, "40"));
        form.selectHorizontalAlign(1);
        return true;
    });
    QxCompoundUndoRecord compound;
    ASSERT_TRUE(QxTextFigure::editAttributes(&compound, {a.get()}, &document, dialog));
    const QxTextShape& s = *a->getTextShape();
    EXPECT_EQ(s.text, u"abcd\r\nx");
    EXPECT_EQ(s.horizontalAlign, 1);
    double pw, ph;
    // Measured with the new text, so pw is the width of the longer line "abcd" and ph the height
    // of two lines.
    s.measureText(pw, ph);
    EXPECT_DOUBLE_EQ(s.width, 40.0);
    EXPECT_DOUBLE_EQ(s.scale, 40.0 / pw);
    EXPECT_DOUBLE_EQ(s.height, ph * 40.0 / pw);
    EXPECT_GE(document.texturesChanged, 1);
    // The texture shows the new text: both lines.
    EXPECT_FLOAT_EQ(a->textureV * a->getTextObject()->getHeight(), static_cast<float>(ph));
}

TEST(TextFigureAttributes, FormRulesForAutomaticSizeAndOk) {
    auto a = textFigure(u"ab");
    QxTextFigurePropertyForm form({a.get()});
    using F = QxTextFigurePropertyForm;
    EXPECT_TRUE(form.autoWidth);
    EXPECT_TRUE(form.autoHeight);
    EXPECT_FALSE(form.isWidthEditEnabled());
    // Clearing both boxes one after the other ticks the first one again.
    form.clickAutoWidth(false);
    EXPECT_TRUE(form.isWidthEditEnabled());
    // At least one side stays automatic, because the two sides share one scale and cannot both be
    // typed. Clearing the height therefore hands the width back to automatic.
    form.clickAutoHeight(false);
    EXPECT_TRUE(form.autoWidth);
    EXPECT_FALSE(form.autoHeight);
    EXPECT_FALSE(form.isWidthEditEnabled());
    EXPECT_TRUE(form.isHeightEditEnabled());

    std::u16string message;
    // Values as typed and whether OK accepts them. Tiny sizes count as zero: 1e-6 still passes,
    // 1e-7 does not.
    const std::pair<const char*, bool> sizes[] = {
        {"0", false}, {"1e-6", true}, {"1e-7", false}, {"2", true}};
    for (const auto& [text, ok] : sizes) {
        // Reading accepts even "0"; such a size is refused, with the message, only when OK is
        // checked.
        ASSERT_TRUE(form.readValue(F::Width, text));
        EXPECT_EQ(form.checkOk(message), ok) << text;
        if (!ok) {
            EXPECT_EQ(message, u"幅や高さは、0より大きな値を指定して下さい。");
        }
    }
    // A negative width fails already on reading, while an origin may be negative. "1,5" fails
    // because the text must be one whole number with a decimal point.
    EXPECT_FALSE(form.readValue(F::Width, "-1"));
    EXPECT_FALSE(form.readValue(F::OriginX, "1,5"));
    EXPECT_TRUE(form.readValue(F::OriginX, "-1.5"));
}
