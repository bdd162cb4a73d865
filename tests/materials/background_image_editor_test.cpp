// The picture of the background and sky-sphere image dialogs: where the
// preview draws it, loading, a refused file and "削除".

#include "materials/lights/QxSceneImageEditor.h"
#include "materials/textures/QxImageFile.h"
#include "tests/materials/image_file_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

// Checks where a picture lands in its preview frame, and how the image editor keeps the picture
// and its delete switch through loading, refusal and removal. The editor works on a unique_ptr
// that the caller owns, so the test watches that pointer after each call. The steps of the second
// test build on one another: each call starts from the state the last one left.
TEST(BackgroundImageEditorTest, PreviewKeepsTheAspectRatioCentredInTheFrame) {
    struct Row {
        int frameW, frameH, imageW, imageH;
        bool drawn;
        QxSceneImagePreviewPlace place;
    };
    // The tighter side sets the scale and the space left over is halved: 400 x 100 in 120 x 120
    // shrinks to 120 x 30, leaving 90 rows, so y is 45. Small pictures are enlarged as well, as 60
    // x 60 shows.
    const Row rows[] = {
        {120, 120, 400, 100, true, {0, 45, 120, 30}},
        {120, 120, 100, 400, true, {45, 0, 30, 120}},
        {120, 120, 60, 60, true, {0, 0, 120, 120}},
        {200, 100, 50, 50, true, {50, 0, 100, 100}},
        {120, 120, 0, 100, false, {}},
        {120, 120, 100, 0, false, {}},
        {0, 120, 100, 100, false, {}},
    };
    for (const Row& row : rows) {
        QxSceneImagePreviewPlace place;
        EXPECT_EQ(sceneImagePreviewPlace(row.frameW, row.frameH, row.imageW, row.imageH, place),
                  row.drawn)
            << row.imageW << " x " << row.imageH;
        if (row.drawn) {
            EXPECT_EQ(place, row.place) << row.imageW << " x " << row.imageH;
        }
    }
}

TEST(BackgroundImageEditorTest, LoadRefuseAndDelete) {
    ImageTestFolder folder;
    QxImageBuffer picture(4, 2);
    writeImageFile(folder.file("picture.bmp"), picture, QxGrayImage(), false);
    {
        // The block closes the stream, so the text has reached the file before load() opens it.
        std::ofstream junk(folder.file("junk.xyz"));
        junk << "not a picture";
    }

    std::unique_ptr<QxImageBuffer> image;
    QxSceneImageEditor editor(image);
    EXPECT_FALSE(editor.isDeleteEnabled());

    EXPECT_EQ(editor.load(folder.file("picture.bmp")), u"");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width(), 4);
    EXPECT_EQ(image->height(), 2);
    EXPECT_TRUE(editor.isDeleteEnabled());

    // A refused format: the message, no picture, "削除" still enabled.
    EXPECT_EQ(editor.load(folder.file("junk.xyz")), u"この形式のファイルは読み込めません。");
    // The picture loaded earlier is dropped too. The delete switch therefore cannot be derived
    // from the pointer: it stays on over a null picture until remove() is called.
    EXPECT_EQ(image, nullptr);
    EXPECT_TRUE(editor.isDeleteEnabled());
    editor.remove();
    EXPECT_EQ(image, nullptr);
    EXPECT_FALSE(editor.isDeleteEnabled());

    // A missing file behaves alike.
    EXPECT_FALSE(editor.load(folder.file("missing.png")).empty());
    EXPECT_TRUE(editor.isDeleteEnabled());

    // A dialog opened on a picture starts with "削除" enabled.
    std::unique_ptr<QxImageBuffer> held = std::make_unique<QxImageBuffer>(2, 2);
    const QxSceneImageEditor opened(held);
    EXPECT_TRUE(opened.isDeleteEnabled());
}
