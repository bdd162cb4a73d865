// The text option form: tilt from the view or the surface, the current text
// that clicks move and "追加して次へ" fixes, its undo steps and floor.

#include "interaction/QxAddTextForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/core/QxFigureListUndoRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// Exercises the text option form directly on a document, with no view or handler in between. The
// form keeps one current text: placeAt adds it or moves it, and addAndNext adds it or, if it is
// already there, fixes it so that the next click begins another. The form's lifetime matters too,
// since it raises the undo floor when built, and lowers it and stores its choices when destroyed.
class AddTextFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        QxAddTextForm::resetRemembered();
        form = std::make_unique<QxAddTextForm>(document);
    }
    // Destroying the form stores its choices for the next one, so the remembered values must be
    // cleared after the form is gone, not before.
    void TearDown() override {
        form.reset();
        QxAddTextForm::resetRemembered();
    }

    int figureCount() { return static_cast<int>(document.getFigureList().size()); }
    // Needs at least one figure in the list, and the last one must be a text, because the cast is
    // unchecked.
    QxTextShape& lastText() {
        return *static_cast<QxTextShape*>(document.getFigureList().back()->getShape());
    }

    CMy3DViewDoc document;
    std::unique_ptr<QxAddTextForm> form;
};

TEST_F(AddTextFormTest, ClickTiltFollowsTheViewOrTheNormal) {
    struct Case {
        bool alongNormal;
        int viewType;
        Qx3DPoint normal;
        float tilt[3];
    };
    // Without alongNormal the view type alone sets the tilt: type 4 gives none even for the normal
    // +Y, while types 2 and 6 give 90, 0, 180. With it the normal decides: turning +Z by 90 about
    // X gives -Y, and then 180 about Z gives +Y.
    const Case cases[] = {
        {false, 4, {0, 1, 0}, {0, 0, 0}},   {false, 2, {0, 0, 1}, {90, 0, 180}},
        {false, 6, {0, 0, 1}, {90, 0, 180}}, {true, 4, {0, 0, 1}, {0, 0, 0}},
        {true, 4, {0, 1, 0}, {90, 0, 180}},  {true, 4, {0, 0, -1}, {180, 0, 180}},
    };
    for (const Case& c : cases) {
        form->tiltAlongNormal = c.alongNormal;
        form->placeAt({1, 2, 3}, c.normal, c.viewType);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(form->tilt[i], c.tilt[i], 1e-4) << c.viewType << " " << i;
        }
        EXPECT_FLOAT_EQ(form->origin[2], 3);
    }
    // Without a text nothing was added.
    EXPECT_EQ(figureCount(), 0);
    // An empty text still takes over origin and tilt from the click, but no figure and no current
    // text come of it.
    EXPECT_TRUE(form->noCurrentText);
}

TEST_F(AddTextFormTest, ClicksMoveTheCurrentTextInOneStep) {
    form->text = u"abc";
    form->placeAt({1, 0, 0}, {0, 0, 1}, 4);
    form->placeAt({5, 6, 7}, {0, 1, 0}, 4);
    ASSERT_EQ(figureCount(), 1);
    EXPECT_EQ(document.getFigureList().back()->getType(), kFigureText);
    EXPECT_EQ(lastText().text, u"abc");
    EXPECT_EQ(lastText().origin, Qx3DPoint(5, 6, 7));
    // The form holds its tilt in degrees and the shape in radians: 90 becomes pi / 2 and 180
    // becomes pi.
    EXPECT_NEAR(lastText().angles[0], M_PI / 2, 1e-6);
    EXPECT_NEAR(lastText().angles[2], M_PI, 1e-6);
    // The second click changes the figure added by the first, so one undo takes back both clicks.
    EXPECT_EQ(document.undoHistory().count(), 1);
    std::u16string name;
    document.undoHistory().record(0)->getName(name);
    EXPECT_EQ(name, u"図形の追加");
    EXPECT_TRUE(document.undoHistory().isEnabled());
}

TEST_F(AddTextFormTest, AddAndNextFixesTheTextForTheNextClick) {
    form->text = u"a";
    form->origin[0] = 4;
    // With no current text, the first call adds one at the typed origin and keeps it current. The
    // second call adds nothing and only lets go of it.
    form->addAndNext();
    EXPECT_FALSE(form->noCurrentText);
    form->addAndNext();
    EXPECT_TRUE(form->noCurrentText);
    ASSERT_EQ(figureCount(), 1);
    EXPECT_EQ(lastText().origin, Qx3DPoint(4, 0, 0));
    // As the previous text is fixed, this click adds a second figure and leaves the first at
    // (4,0,0).
    form->placeAt({9, 9, 9}, {0, 0, 1}, 4);
    ASSERT_EQ(figureCount(), 2);
    EXPECT_EQ(static_cast<QxTextShape*>(document.getFigureList()[0]->getShape())->origin,
              Qx3DPoint(4, 0, 0));
    EXPECT_EQ(lastText().origin, Qx3DPoint(9, 9, 9));
}

TEST_F(AddTextFormTest, HeightIsSharedByTheLines) {
    form->text = u"first\nsecond";
    form->height = 10;
    form->addAndNext();
    std::vector<std::u16string> lines;
    std::vector<std::array<double, 4>> xs, ys, zs;
    lastText().getLineRectangles(lines, xs, ys, zs);
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& y : ys) {
        // Corners 0 and 2 lie on opposite edges of a line's rectangle. The height of 10 covers the
        // whole text, so each of the two lines gets 5.
        EXPECT_NEAR(y[2] - y[0], 5.0, 1e-9);
    }
    EXPECT_NEAR(lastText().height, 10.0, 1e-9);
}

TEST_F(AddTextFormTest, UndoReachesOnlyThisRunsTexts) {
    // A step from before the operation: the floor keeps it.
    CMy3DViewDoc& doc = document;
    // The fixture's form goes first, so that the earlier record is in the history before the new
    // form sets its floor above it.
    form.reset();
    auto* earlier = new QxFigureListUndoRecord(&doc);
    doc.addUndoRecord(earlier);
    form = std::make_unique<QxAddTextForm>(doc);
    EXPECT_TRUE(doc.undoHistory().isUndoFloorActive());
    form->text = u"x";
    form->placeAt({0, 0, 0}, {0, 0, 1}, 4);
    form->placeAt({1, 0, 0}, {0, 0, 1}, 4);
    ASSERT_EQ(figureCount(), 1);
    EXPECT_TRUE(doc.undoLastEdit());
    // The undo acts on the document alone; this call makes the form look again whether its current
    // text still exists.
    form->afterUndoOrRedo();
    EXPECT_EQ(figureCount(), 0);
    EXPECT_TRUE(form->noCurrentText);
    // The only step left is the earlier record below the floor, so undo refuses it.
    EXPECT_FALSE(doc.undoLastEdit());
    EXPECT_TRUE(doc.redoNextEdit());
    form->afterUndoOrRedo();
    EXPECT_FALSE(form->noCurrentText);
    EXPECT_TRUE(doc.undoLastEdit());
    form->afterUndoOrRedo();
    // Everything undone: the click makes a new text.
    form->placeAt({2, 0, 0}, {0, 0, 1}, 4);
    ASSERT_EQ(figureCount(), 1);
    EXPECT_EQ(lastText().origin, Qx3DPoint(2, 0, 0));
    form.reset();
    EXPECT_FALSE(doc.undoHistory().isUndoFloorActive());
}

TEST_F(AddTextFormTest, StartsOnTheShownCursorAndRemembersItsChoices) {
    const double centre[3] = {0, 0, 0};
    const double angles[3] = {0, 0, 0};
    const double sizes[3] = {20, 10, 5};
    form->startAtCursor(centre, angles, sizes);
    // The text starts at the lower corner of the cursor's plane: -20 / 2 = -10 and -10 / 2 = -5,
    // with Z staying at the centre. Its height is the cursor's Y size, 10.
    EXPECT_FLOAT_EQ(form->origin[0], -10);
    EXPECT_FLOAT_EQ(form->origin[1], -5);
    EXPECT_FLOAT_EQ(form->origin[2], 0);
    EXPECT_FLOAT_EQ(form->height, 10);

    EXPECT_EQ(form->font.height, 10 * kUiTextHeight);
    EXPECT_TRUE(form->tiltAlongNormal);
    form->text = u"keep";
    form->tiltAlongNormal = false;
    form->horizontalAlign = 2;
    form->font.height = 30;
    form->height = 3;
    form.reset();
    form = std::make_unique<QxAddTextForm>(document);
    EXPECT_EQ(form->text, u"keep");
    EXPECT_FALSE(form->tiltAlongNormal);
    EXPECT_EQ(form->horizontalAlign, 2);
    EXPECT_EQ(form->font.height, 30);
    // The typed height of 3 is not among the remembered choices; a new form starts at 10 again.
    EXPECT_FLOAT_EQ(form->height, 10);
}

} // namespace
