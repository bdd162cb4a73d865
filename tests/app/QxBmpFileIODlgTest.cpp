// The image file dialog: its remembered preview box, the scaling of the
// preview into the frame, and a file that is not an image.

#include "app/dialogs/QxBmpFileIODlg.h"
#include "app/QxImageFileBrowser.h"
#include "geometry/QxException.h"
#include "materials/textures/QxImageFile.h"
#include "tests/app/dialog_test_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// The dialog reads real image files through the program's reader; the
// fixture writes red BMP pictures of a given size.
class BmpFileIODlgTest : public ::testing::Test {
protected:
    // The preview switch is a static member of the dialog, so it outlives every dialog and every
    // test. It is cleared both before and after each test, so no result depends on the order in
    // which tests run.
    BmpFileIODlgTest() { QxBmpFileIODlg::previewEnabled = false; }
    ~BmpFileIODlgTest() override { QxBmpFileIODlg::previewEnabled = false; }

    // A red picture of width x height named "WxH.bmp".
    QString redImage(int width, int height) {
        // The size goes into the name, as in "40x30.bmp", so pictures of different sizes can lie
        // side by side in one test's folder.
        const QString path =
            folder.filePath(QStringLiteral("%1x%2.bmp").arg(width).arg(height));
        QxImageBuffer image(width, height);
        // The corners given are the first and the last pixel, (0, 0) to (39, 29) for a 40 by 30
        // picture, so red reaches every edge and redArea() can measure the whole image.
        image.fillRect(0, 0, width - 1, height - 1, 255, 0, 0);
        writeImageFile(path.toStdString(), image, QxGrayImage(), false);
        return path;
    }

    QString file(const QString& name, const QByteArray& contents = "x") {
        const QString path = folder.filePath(name);
        QFile out(path);
        // EXPECT is used because an ASSERT macro cannot stand in a function that returns a value.
        // The file is closed when "out" goes out of scope, so the contents are written before the
        // caller uses the path.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
        return path;
    }

    static std::unique_ptr<QxBmpFileIODlg> makeDialog(const QString& initialPath = {}) {
        auto dialog = std::make_unique<QxBmpFileIODlg>(6, QString(), true, nullptr, initialPath,
                                                       QString::fromUtf16(imageFileFilter));
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // The bounding box of the red pixels the frame shows.
    static QRect redArea(QFrame* frame) {
        const QImage shot = frame->grab().toImage();
        // A default QRect is null, and joining a null rectangle with another gives the other one.
        // The first red pixel therefore sets the box, and a picture without red leaves it empty,
        // which the tests check with isEmpty().
        QRect box;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The limits leave room for slightly blended edge pixels of a scaled picture,
                // while white and grey fail because their green and blue are as high as their red.
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }

    QTemporaryDir folder;
};

TEST_F(BmpFileIODlgTest, FirstUseIsUncheckedAndReadsNothing) {
    auto dialog = makeDialog();
    auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("1736"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("プレビュー"));
    EXPECT_FALSE(box->isChecked());
    // The picture is a valid one, so the checks below can only hold because the box is off.
    dialog->onFileNameChange(redImage(40, 30));
    EXPECT_FALSE(dialog->imageLoaded());
    EXPECT_TRUE(redArea(dialog->previewFrame()).isEmpty());
}

TEST_F(BmpFileIODlgTest, TheBoxKeepsItsStateForTheNextDialog) {
    {
        // The inner block destroys the first dialog before the next is made, so the state has to
        // come from outside the dialog object.
        auto dialog = makeDialog();
        dialog->findChild<QCheckBox*>(QStringLiteral("1736"))->click();
        EXPECT_TRUE(dialog->previewOn());
    }
    auto next = makeDialog();
    EXPECT_TRUE(next->findChild<QCheckBox*>(QStringLiteral("1736"))->isChecked());
    next->findChild<QCheckBox*>(QStringLiteral("1736"))->click();
    // The dialog is destroyed before the static switch is read, which shows that the unchecked
    // state stays after it is gone.
    next.reset();
    EXPECT_FALSE(QxBmpFileIODlg::previewEnabled);
}

TEST_F(BmpFileIODlgTest, PreviewTargetScalesDownOnlyAndCentres) {
    // A 94 by 94 frame leaves 92 by 92 inside a border of one pixel. 1000x500 shrinks by 92/1000
    // to 92x46 and starts at y = 1 + (92 - 46) / 2 = 24. 40x30 already fits, so it keeps its size
    // and starts at x = 1 + (92 - 40) / 2 = 27, y = 1 + (92 - 30) / 2 = 32.
    const struct {
        int width, height;
        QRect target;
    } cases[] = {
        {1000, 500, QRect(1, 24, 92, 46)},
        {500, 1000, QRect(24, 1, 46, 92)},
        {40, 30, QRect(27, 32, 40, 30)},
        {92, 92, QRect(1, 1, 92, 92)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(QxBmpFileIODlg::previewTarget(QRect(0, 0, 94, 94), c.width, c.height), c.target);
    }
    // A frame that does not start at the origin moves the target with it: 27 + 10 = 37 and 32 + 20
    // = 52.
    EXPECT_EQ(QxBmpFileIODlg::previewTarget(QRect(10, 20, 94, 94), 40, 30), QRect(37, 52, 40, 30));
}

TEST_F(BmpFileIODlgTest, SelectedImagesAreDrawnScaledAndCentred) {
    QxBmpFileIODlg::previewEnabled = true;
    auto dialog = makeDialog();
    auto* size = dialog->findChild<QLabel*>(QStringLiteral("1737"));
    ASSERT_NE(size, nullptr);
    const struct {
        int width, height;
        const char16_t* sizeText;
        QRect drawn;
    } cases[] = {
        {1000, 500, u"1000×500", QRect(1, 24, 92, 46)},
        {40, 30, u"40×30", QRect(27, 32, 40, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        dialog->onFileNameChange(redImage(c.width, c.height));
        EXPECT_TRUE(dialog->imageLoaded());
        EXPECT_EQ(size->text(), QString::fromUtf16(c.sizeText));
        // These are the rectangles previewTarget() gives for a 94 by 94 frame, here measured from
        // the painted pixels.
        EXPECT_EQ(redArea(dialog->previewFrame()), c.drawn);
    }

    // A text file: no size, a blank frame, and the dialog goes on.
    dialog->onFileNameChange(file(QStringLiteral("notes.txt"), "hello"));
    // The 40 by 30 picture from the loop was on show just before, so a failed read has to clear
    // both the old size text and the old image.
    EXPECT_FALSE(dialog->imageLoaded());
    EXPECT_TRUE(size->text().isEmpty());
    EXPECT_TRUE(redArea(dialog->previewFrame()).isEmpty());
    EXPECT_TRUE(dialog->isVisible());

    // Switching the box off empties the frame; on again reads the current file.
    dialog->onFileNameChange(redImage(40, 30));
    dialog->setPreviewOn(false);
    EXPECT_TRUE(size->text().isEmpty());
    EXPECT_TRUE(redArea(dialog->previewFrame()).isEmpty());
    // No file name is passed again, so the dialog must have kept the current one while the box was
    // off.
    dialog->setPreviewOn(true);
    EXPECT_EQ(redArea(dialog->previewFrame()), QRect(27, 32, 40, 30));
}

TEST_F(BmpFileIODlgTest, InitialPathAndFilters) {
    const QString image = redImage(40, 30);
    auto inFolder = makeDialog(folder.path() + u'/');
    EXPECT_EQ(inFolder->initialFolder(), folder.path() + u'/');
    EXPECT_EQ(QDir(inFolder->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());

    auto onFile = makeDialog(image);
    // A path that names a file gives no initial folder, yet the dialog still opens in the folder
    // of that file. The canonical paths are compared so that a symbolic link in the temporary path
    // makes no difference.
    EXPECT_TRUE(onFile->initialFolder().isEmpty());
    EXPECT_EQ(QDir(onFile->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());

    const QStringList filters = onFile->nameFilters();
    ASSERT_EQ(filters.size(), 7);
    EXPECT_TRUE(filters[0].contains(QStringLiteral("*tiff")));
    EXPECT_TRUE(filters[6].contains(QStringLiteral("*tga")));
    EXPECT_FALSE(onFile->testOption(QFileDialog::DontConfirmOverwrite));
}

TEST_F(BmpFileIODlgTest, TheHeightMapBrowseOpensTheImageDialogOnTheCurrentName) {
    const QString image = redImage(40, 30);
    bool ran = false;
    // The answer is set up before the browse call, because that call does not return until the
    // dialog is closed. "ran" proves later that a dialog really appeared.
    dialogTest::whenShown([&](QWidget* shown) {
        ran = true;
        auto* dialog = qobject_cast<QxBmpFileIODlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
        EXPECT_EQ(dialog->nameFilters().size(), 7);
        dialog->reject();
    });
    // The path goes in by reference as a copy, so after the cancelled dialog it can be compared
    // with the untouched original.
    QString path = image;
    EXPECT_FALSE(browseImageFile(nullptr, path));
    EXPECT_TRUE(ran);
    EXPECT_EQ(path, image);
}

} // namespace
