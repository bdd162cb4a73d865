// "画像から高さマップの作成": the placement taken from the 3D cursor, the
// checks on OK, the heights read from the image and the one undo step that
// adds the figure.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"
#include "interaction/QxMakeHeightMapForm.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <numbers>

namespace {

// Runs the height-map form on a real document with a fake view manager. Images come from the
// fixture's map through an injected reader, so no image file is needed. accept checks the input,
// reads the image and adds a height field, which the tests then find as the last figure of the
// document. The form is given just the views and reaches the document through them, so the fixture
// links the two before a form is built. The remembered image name is static and is reset around
// each test.
class CursorViewManager : public FakeViewManager {
public:
    bool is3DCursorVisible() const override { return cursorShown; }
    // While this is false the form ignores the cursor's numbers and opens with zeros.
    bool cursorShown = true;
};

QxImageBuffer uniformImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    QxImageBuffer image(width, height);
    // The far corner is inclusive, hence the - 1: a 5 x 3 image is filled from (0, 0) to (4, 2).
    image.fillRect(0, 0, width - 1, height - 1, r, g, b);
    return image;
}

class MakeHeightMapFormTest : public ::testing::Test {
protected:
    MakeHeightMapFormTest() {
        document = std::make_unique<CMy3DViewDoc>(root.file("autosave"));
        document->setViewManager(&views);
        views.documentForViews = document.get();
        QxMakeHeightMapForm::resetRemembered();
    }
    ~MakeHeightMapFormTest() override {
        QxMakeHeightMapForm::resetRemembered();
        document.reset();
    }

    // A form ready for OK: sizes (4, 6, 2), a named image served by `images`.
    std::unique_ptr<QxMakeHeightMapForm> readyForm() {
        auto form = std::make_unique<QxMakeHeightMapForm>(views);
        // The reader captures this, so the form must not outlive the fixture. The map is searched
        // when the reader runs, so a test may also add images after making the form.
        form->setImageReader([this](const std::string& path) {
            const auto it = images.find(path);
            // Plays the unreadable file. accept has to catch this exception and return its text as
            // the refusal, which the gone.png case checks.
            if (it == images.end())
                throw QxException<int>(u"読めません：" + std::u16string(path.begin(), path.end()),
                                       1);
            return it->second;
        });
        form->imageName = "map.png";
        form->size[0] = 4.0f;
        form->size[1] = 6.0f;
        form->size[2] = 2.0f;
        form->origin[0] = 1.0f;
        form->origin[1] = 2.0f;
        form->origin[2] = 3.0f;
        return form;
    }

    QxHeightField& addedField() {
        // The form's figure is appended, so it is the last one, but only after a successful
        // accept. The reference belongs to that figure and should not be used once the figure has
        // been undone.
        auto* figure = dynamic_cast<QxHeightFieldFigure*>(document->getFigureList().back());
        EXPECT_NE(figure, nullptr);
        return *dynamic_cast<QxHeightField*>(figure->getShape());
    }

    // The order of these members matters: the document's autosave path lies under root and it
    // holds a pointer to views, so both come before it and are destroyed after it.
    WqzTestFolder root;
    CursorViewManager views;
    std::unique_ptr<CMy3DViewDoc> document;
    std::map<std::string, QxImageBuffer> images;
};

TEST_F(MakeHeightMapFormTest, OpensOnTheCursorCornerOrWithZeroPlacement) {
    views.cursorCentre[0] = 10.0;
    views.cursorCentre[1] = 20.0;
    views.cursorCentre[2] = 30.0;
    views.cursorSize[0] = 4.0;
    views.cursorSize[1] = 6.0;
    views.cursorSize[2] = 8.0;
    // Stored about z, x and y: a quarter turn about z.
    views.cursorAngles[0] = std::numbers::pi / 2.0;
    views.cursorAngles[1] = 0.0;
    views.cursorAngles[2] = 0.0;

    // The cursor is read in the constructor, so its centre, size and angles are all set before
    // this line.
    const QxMakeHeightMapForm shown(views);
    EXPECT_EQ(shown.material, document->getMaterialList().front());
    EXPECT_EQ(shown.colour, document->getMaterialList().front()->getDiffuse());
    EXPECT_NEAR(shown.tilt[0], 0.0f, 1e-5);
    EXPECT_NEAR(shown.tilt[1], 0.0f, 1e-5);
    // The cursor's angles run z, x, y in radians, while tilt has z last and is in degrees: pi/2 at
    // index 0 turns up as 90 at index 2.
    EXPECT_NEAR(shown.tilt[2], 90.0f, 1e-5);
    EXPECT_EQ(shown.size[0], 4.0f);
    EXPECT_EQ(shown.size[1], 6.0f);
    EXPECT_EQ(shown.size[2], 8.0f);
    // Centre + Rz(90) (-2, -3, -4) = centre + (3, -2, -4).
    EXPECT_NEAR(shown.origin[0], 13.0f, 1e-5);
    EXPECT_NEAR(shown.origin[1], 18.0f, 1e-5);
    EXPECT_NEAR(shown.origin[2], 26.0f, 1e-5);

    views.cursorShown = false;
    auto hidden = std::make_unique<QxMakeHeightMapForm>(views);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(hidden->origin[k], 0.0f);
        EXPECT_EQ(hidden->size[k], 0.0f);
        EXPECT_EQ(hidden->tilt[k], 0.0f);
    }
    // Zero sizes are refused until sizes are given.
    hidden->imageName = "map.png";
    EXPECT_EQ(hidden->accept(), u"大きさは、0より大きな値を指定して下さい。");
}

TEST_F(MakeHeightMapFormTest, RefusalsLeaveTheDocumentUntouched) {
    images["map.png"] = uniformImage(2, 2, 0, 0, 0);
    images["column.png"] = uniformImage(1, 5, 9, 9, 9);
    images["row.png"] = uniformImage(5, 1, 9, 9, 9);
    struct Case {
        const char* name;
        float sizeY;
        std::u16string message;
    };
    // Each case spoils one input and leaves the rest valid, so its message has one possible cause.
    // 9e-6 is refused although it is above 0. One column or one row is refused because the grid
    // spacing is the size divided by the count less one, which would be a division by zero.
    const Case cases[] = {
        {"map.png", 0.0f, u"大きさは、0より大きな値を指定して下さい。"},
        {"map.png", 9e-6f, u"大きさは、0より大きな値を指定して下さい。"},
        {"", 6.0f, u"画像の名前を指定して下さい。"},
        {"column.png", 6.0f, u"幅と高さが2以上の大きさの画像を指定して下さい。"},
        {"row.png", 6.0f, u"幅と高さが2以上の大きさの画像を指定して下さい。"},
        {"gone.png", 6.0f, u"読めません：gone.png"},
    };
    const std::size_t figures = document->getFigureList().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = readyForm();
        form->imageName = c.name;
        form->size[1] = c.sizeY;
        EXPECT_EQ(form->accept(), c.message);
    }
    EXPECT_EQ(document->getFigureList().size(), figures);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);
    // The lock is not even taken, so every check runs before the edit of the document begins.
    EXPECT_FALSE(views.called("lockDrawing"));
}

TEST_F(MakeHeightMapFormTest, WithoutAReaderEveryFileIsRefusedAsUnreadable) {
    // Built without readyForm, which would set a reader. Name and sizes are valid, so accept gets
    // as far as reading the image.
    QxMakeHeightMapForm form(views);
    form.imageName = "map.png";
    form.size[0] = form.size[1] = form.size[2] = 1.0f;
    EXPECT_EQ(form.accept(), u"この形式のファイルは読み込めません。");
}

TEST_F(MakeHeightMapFormTest, TwoByTwoImageSpansExactlyTheSizeAsOneUndoStep) {
    QxImageBuffer image(2, 2);
    image.setPixel(0, 0, 0, 0, 0);
    image.setPixel(1, 0, 255, 255, 255);
    // setPixel takes the column first, so this pixel lands in rows[1][0]. With pure red one
    // channel of three is full, which gives a third of the height and shows that the channels are
    // summed.
    image.setPixel(0, 1, 255, 0, 0);
    image.setPixel(1, 1, 10, 20, 30);
    images["map.png"] = image;
    auto form = readyForm();
    ASSERT_TRUE(form->accept().empty());

    QxHeightField& field = addedField();
    EXPECT_EQ(field.columnCount, 2u);
    EXPECT_EQ(field.rowCount, 2u);
    EXPECT_DOUBLE_EQ(field.getExtentX(), 4.0);
    EXPECT_DOUBLE_EQ(field.getExtentY(), 6.0);
    const Qx3DPoint first = field.place(0, 0, 0);
    const Qx3DPoint last = field.place(1, 1, 0);
    EXPECT_DOUBLE_EQ(first.x, 1.0);
    EXPECT_DOUBLE_EQ(first.y, 2.0);
    EXPECT_DOUBLE_EQ(first.z, 3.0);
    // Two columns have one step between them, so the step is the whole size and the last grid
    // point lies on the far corner.
    EXPECT_DOUBLE_EQ(last.x - first.x, 4.0);
    EXPECT_DOUBLE_EQ(last.y - first.y, 6.0);
    // (r + g + b) x size z / 765, row r of the image in rows[r].
    EXPECT_FLOAT_EQ(field.rows[0][0], 0.0f);
    // White gives 765 x 2 / 765 = 2, the full size z; the pixel (10, 20, 30) sums to 60 and gives
    // about 0.157.
    EXPECT_FLOAT_EQ(field.rows[0][1], 2.0f);
    EXPECT_FLOAT_EQ(field.rows[1][0], 255.0f * 2.0f / 765.0f);
    EXPECT_FLOAT_EQ(field.rows[1][1], 60.0f * 2.0f / 765.0f);
    EXPECT_EQ(document->getFigureList().back()->getMaterial(), document->getMaterialList().front());

    // One step inside the drawing lock, then a redraw.
    ASSERT_EQ(document->undoHistory().historyBox().recordEntryCount(), 1u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 高さマップ作成");
    EXPECT_EQ(views.depthAt("lockDrawing"), 1);
    // Back at 0, so the lock taken for the edit has been released again.
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_FALSE(views.nestingError);
    EXPECT_GT(views.indexOf("redraw"), views.indexOf("unlockDrawing"));
    EXPECT_TRUE(document->isModified());
    EXPECT_TRUE(document->isSceneChanged());
    const std::size_t figures = document->getFigureList().size();
    // Undo takes the new figure out of the list, so field is no longer used from here on.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(document->getFigureList().size(), figures - 1);
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(document->getFigureList().size(), figures);
}

TEST_F(MakeHeightMapFormTest, WhiteImageIsFlatAtTheHeightAndTiltIsInDegrees) {
    // Unequal sides show that width gives the columns and height the rows.
    images["map.png"] = uniformImage(5, 3, 255, 255, 255);
    auto form = readyForm();
    form->size[2] = 7.25f;
    form->tilt[0] = 90.0f;
    ASSERT_TRUE(form->accept().empty());
    QxHeightField& field = addedField();
    EXPECT_EQ(field.columnCount, 5u);
    EXPECT_EQ(field.rowCount, 3u);
    for (const auto& row : field.rows)
        for (const float h : row)
            EXPECT_FLOAT_EQ(h, 7.25f);
    EXPECT_FLOAT_EQ(field.maxHeight, 7.25f);
    EXPECT_FLOAT_EQ(field.minHeight, 7.25f);
    EXPECT_NEAR(field.angles[0], std::numbers::pi / 2.0, 1e-6);
    // Tilted a quarter turn about x, the grid's y steps run along z.
    const Qx3DPoint far = field.place(0, 2, 0);
    EXPECT_NEAR(far.x, 1.0, 1e-5);
    EXPECT_NEAR(far.y, 2.0, 1e-5);
    EXPECT_NEAR(far.z, 9.0, 1e-5);
}

TEST_F(MakeHeightMapFormTest, ImageNameIsRememberedWhenTheDialogCloses) {
    {
        QxMakeHeightMapForm form(views);
        EXPECT_TRUE(form.imageName.empty());
        // The form is then destroyed without close; the destructor alone must not store the name.
        form.imageName = "/pictures/hill.bmp";
    }
    EXPECT_TRUE(QxMakeHeightMapForm(views).imageName.empty()) << "not closed";
    QxMakeHeightMapForm form(views);
    form.imageName = "/pictures/hill.bmp";
    form.close();
    EXPECT_EQ(QxMakeHeightMapForm(views).imageName, "/pictures/hill.bmp");
}

} // namespace
