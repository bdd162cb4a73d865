// The information text, the view picture for the clipboard and the
// measurement commands on a real document through the recording view manager.

#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxFormDialog.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "interaction/QxInteractionFactories.h"
#include "interfaces/QxInteractionHandler.h"
#include "interaction/QxMeasureRangeForm.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/QxDocumentInformation.h"
#include "view/QxMeasureCommands.h"
#include "view/QxViewPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets its own document, wired in both directions to a fake view manager and to fake
// prompts. What the tested commands do is then read back from the fields of those fakes.
class ViewInfoCommandsTest : public ::testing::Test {
protected:
    // The document takes raw pointers to the fakes, and the fake view manager gets a raw pointer
    // back to the document. That link can be set only once the document exists.
    ViewInfoCommandsTest() {
        document = std::make_unique<CMy3DViewDoc>(folder.file("autosave"));
        document->setViewManager(&views);
        document->setPrompts(&prompts);
        views.documentForViews = document.get();
    }
    // The view manager is detached before the document is destroyed, so the document's destructor
    // runs without one.
    ~ViewInfoCommandsTest() override {
        document->setViewManager(nullptr);
        document.reset();
    }
    // Appends the figure to the document and hands the same pointer back, so a test can go on to
    // hide or select it. Figures keep the order of the calls, which is what makes index 0 the
    // first one added.
    QxModelFigure* add(QxModelFigure* figure) {
        document->getFigureList().push_back(figure);
        return figure;
    }

    // Members are destroyed in reverse order, so the document, declared last, would go before the
    // fakes and the folder it refers to, even without the explicit reset.
    WqzTestFolder folder;
    FakeViewManager views;
    FakeDocumentPrompts prompts;
    std::unique_ptr<CMy3DViewDoc> document;
};

// Builds the closing block of the expected text. Only the material count is read from the
// document. The other numbers are fixed, so the helper fits documents without textures, groups,
// parts or stored viewpoints and with exactly one coordinate system. It starts with a line end and
// finishes without one.
std::u16string viewInfoCollectionLines(const CMy3DViewDoc& document) {
    // Widening char by char is enough here, because std::to_string of an unsigned number yields
    // ASCII digits only.
    const auto n = [](std::size_t v) {
        const std::string s = std::to_string(v);
        return std::u16string(s.begin(), s.end());
    };
    // The list is reached through a non-const reference, but just its size is read and the
    // document stays unchanged.
    auto& doc = const_cast<CMy3DViewDoc&>(document);
    return u"\r\n 材質の数：" + n(doc.getMaterialList().size()) + u"\r\n テクスチャの数：0" +
           u"\r\n グループ/関節の数：0\r\n パーツの数：0\r\n 視点位置の数：0\r\n 座標系の数：1";
}

TEST_F(ViewInfoCommandsTest, InformationOfAnEmptyDocumentHasNoRangeAndNoFinalLineEnd) {
    const std::u16string text = composeDocumentInformation(gatherDocumentInformation(*document));
    // Comparing the whole string also proves that the selection line, the counts by kind and the
    // coordinate range are absent when there are no figures.
    EXPECT_EQ(text, u"図形の数：0\r\n" + viewInfoCollectionLines(*document));
}

TEST_F(ViewInfoCommandsTest, InformationCountsHiddenFiguresAndTheirRange) {
    // A point's box reaches 0.00005 beyond it.
    add(new QxPointFigure({1, 2, 3}));
    QxModelFigure* hidden = add(new QxPointFigure({-4, 5.5, 1e7}));
    // The hidden point must still count. It alone supplies the lower x bound and the upper y and z
    // bounds expected below.
    hidden->setVisible(false);
    add(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 1, 1})));
    add(new QxTriangleFigure(Qx3DTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}), nullptr));
    QxPointListShape list;
    // Four points in a row give 4 vertices and 3 segments, and x = 3 becomes the upper x bound of
    // the whole document.
    list.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    add(new QxPolylineFigure(list, nullptr));
    document->getFigureList()[0]->select(true);

    // Vertices: 2 points + 2 segment ends + 3 triangle corners + 4 polyline points = 11. Segments:
    // 1 + 3 from the polyline = 4, so the triangle's edges are not counted. The range runs from -4
    // - 0.00005 to 3 in x and up to 5.5 + 0.00005 in y. In z the 0.00005 added to 1e7 is lost in
    // the short number format, which leaves 1e+07.
    const std::u16string expected =
        u"図形の数：5\r\n"
        u" 選択されている図形の数：1\r\n\r\n"
        u" 点の数：2\r\n 線分の数：1\r\n 三角形の数：1\r\n ポリラインの数：1\r\n"
        u" 三角形メッシュの数：0\r\n 各種メタボールの数：0\r\n 曲線の数：0\r\n 曲面の数：0\r\n"
        u" 細分割曲面の数：0\r\n 高さマップの数：0\r\n 円弧図形の数：0\r\n 文字列の数：0\r\n"
        u" パーツ図形の数：0\r\n\r\n"
        u" 光源の数：0\r\n カメラ経路の数：0\r\n 関節の数：0\r\n\r\n"
        u"総頂点数：11\r\n総線分数：4\r\n総面数：1\r\n\r\n"
        u"座標範囲：(-4.00005,0,0)-(3,5.50005,1e+07)\r\n" +
        viewInfoCollectionLines(*document);
    EXPECT_EQ(composeDocumentInformation(gatherDocumentInformation(*document)), expected);
}

// Stands in for the information dialog: it stores the text it was given and returns at once, so no
// window waits for a user.
class ViewInfoScriptedInformation : public QxFormDialog<QxInformationForm> {
public:
    bool run(QxInformationForm& form) override {
        texts.push_back(form.text);
        return true;
    }
    std::vector<std::u16string> texts;
};

TEST_F(ViewInfoCommandsTest, InformationCommandShowsTheTextInTheInstalledDialog) {
    ViewInfoScriptedInformation dialog;
    installFormDialog<QxInformationForm>(&dialog);
    showDocumentInformation(*document);
    // The dialog is a local object installed by address, so it is taken out again before it goes
    // out of scope.
    installFormDialog<QxInformationForm>(nullptr);
    ASSERT_EQ(dialog.texts.size(), 1u);
    // A reverse search limited to position 0 returns 0 exactly when the text starts with this
    // line. The full wording is covered by the tests above.
    EXPECT_EQ(dialog.texts[0].rfind(u"図形の数：0\r\n", 0), 0u);
}

// A capture whose memory row r, pixel x holds blue r, green x, red 7.
QxImageBuffer viewInfoCapture(int width, int height) {
    QxImageBuffer capture(width, height);
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            // Rows are addressed through the stride because they may be padded: 101 pixels need
            // 303 bytes but occupy 304.
            std::uint8_t* p = capture.pixels() + r * capture.stride() + x * 3;
            // The casts keep only the low byte, so coordinates can be told apart up to 255. The
            // widest capture used here is 101 pixels.
            p[0] = static_cast<std::uint8_t>(r);
            p[1] = static_cast<std::uint8_t>(x);
            p[2] = 7;
        }
    return capture;
}

TEST_F(ViewInfoCommandsTest, PictureRowsAreTopDownRgbWithoutPadding) {
    struct Case {
        int width;
        int stride;
    };
    // One width needs padding (101 * 3 = 303, stride 304) and one does not (100 * 3 = 300). Code
    // that copied whole strides would pass with the second and fail with the first.
    for (const Case c : {Case{101, 304}, Case{100, 300}}) {
        const int height = 3;
        const QxImageBuffer capture = viewInfoCapture(c.width, height);
        // Checks the premise of the case: without the padding byte the first width would prove
        // nothing.
        ASSERT_EQ(capture.stride(), c.stride);
        QxViewPicture picture;
        ASSERT_TRUE(makeViewPicture(capture, picture));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, height);
        // For width 101 this is 909 bytes, where copying the padding as well would give 912.
        ASSERT_EQ(picture.rgb.size(), static_cast<std::size_t>(c.width * 3 * height));
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* p = picture.rgb.data() + (row * c.width + x) * 3;
                // Red sits in the capture's third byte and must now be the first, so this catches
                // a missing swap of the blue and red bytes.
                ASSERT_EQ(p[0], 7);
                ASSERT_EQ(p[1], x);
                // The top row is the capture's last.
                ASSERT_EQ(p[2], height - 1 - row) << c.width << " " << row << " " << x;
            }
    }
}

// Keeps a copy of each picture it receives, so the number of entries is the number of times the
// clipboard was written.
class ViewInfoRecordingClipboard : public QxViewPictureClipboard {
public:
    void put(const QxViewPicture& picture) override { pictures.push_back(picture); }
    std::vector<QxViewPicture> pictures;
};

TEST_F(ViewInfoCommandsTest, AFailedCaptureLeavesTheClipboardAndSaysSo) {
    ViewInfoRecordingClipboard clipboard;
    installViewPictureClipboard(&clipboard);
    // An empty image buffer is how the fake view manager reports a failed capture.
    views.capture = QxImageBuffer();
    copyViewPicture(views, &prompts);
    EXPECT_TRUE(clipboard.pictures.empty());
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_EQ(prompts.errors[0], viewCaptureFailedMessage);

    // The same command now succeeds with a 4 x 2 capture. The error count must stay at 1, so
    // success adds no message.
    views.capture = viewInfoCapture(4, 2);
    copyViewPicture(views, &prompts);
    installViewPictureClipboard(nullptr);
    ASSERT_EQ(clipboard.pictures.size(), 1u);
    EXPECT_EQ(clipboard.pictures[0].width, 4);
    EXPECT_EQ(prompts.errors.size(), 1u);
}

// An operation with nothing but the base class's behaviour. The test needs a handler object to
// exist, not to do anything.
class ViewInfoStubOperation : public QxInteractionHandler {};

// Keeps a copy of the form at each run, so the number of forms tells how often the dialog was
// opened, and earlier results survive later runs.
class ViewInfoScriptedRange : public QxFormDialog<QxMeasureRangeForm> {
public:
    bool run(QxMeasureRangeForm& form) override {
        forms.push_back(form);
        return true;
    }
    std::vector<QxMeasureRangeForm> forms;
};

TEST_F(ViewInfoCommandsTest, MeasurementCommandsEndTheirOwnModeAndReplaceOthers) {
    // Both modes get a stub factory, so starting a measurement creates a handler without the real
    // operations.
    for (const int mode : {57, 58})
        registerInteractionFactory(mode, [](QxViewManagerServices&) {
            return std::make_unique<ViewInfoStubOperation>();
        });
    startMeasurement(views, 58);
    EXPECT_EQ(views.interactionMode, 58);
    EXPECT_NE(views.handler, nullptr);
    // The length command again: back to the default operation.
    startMeasurement(views, 58);
    EXPECT_EQ(views.interactionMode, 0);
    startMeasurement(views, 57);
    EXPECT_EQ(views.interactionMode, 57);
    // The position measurement replaced by the length measurement.
    startMeasurement(views, 58);
    EXPECT_EQ(views.interactionMode, 58);
    // Four calls but three starts: the second call with 58 ended the running mode instead of
    // starting it again.
    EXPECT_EQ(views.startedModes, (std::vector<int>{58, 57, 58}));
    // Registration is not tied to the fixture, so empty factories replace the stubs before the
    // test ends.
    for (const int mode : {57, 58})
        registerInteractionFactory(mode, {});
}

TEST_F(ViewInfoCommandsTest, CoordinateRangeOfTheSelection) {
    ViewInfoScriptedRange dialog;
    installFormDialog<QxMeasureRangeForm>(&dialog);
    QxModelFigure* point = add(new QxPointFigure({1, 2, 3}));
    // This unselected point would pull the range up to 50 if the selection were ignored.
    add(new QxPointFigure({50, 50, 50}));
    point->select(true);
    measureCoordinateRange(*document, views);
    EXPECT_EQ(views.lastSelectionCommand, 33103);
    ASSERT_EQ(dialog.forms.size(), 1u);
    // Only the selected point: its box (0.00005 around it) on every axis.
    const double centre[3] = {1, 2, 3};
    // Minimum and maximum lie 0.00005 on either side of the point, so their mean is the point
    // itself and the width is 0.0001.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR((dialog.forms[0].minimum[i] + dialog.forms[0].maximum[i]) / 2, centre[i], 1e-12);
        EXPECT_NEAR(dialog.forms[0].width[i], 0.0001, 1e-12);
    }

    // In the current user coordinate system.
    document->getUserCoordinateSystems().push_back(std::make_unique<QxUserCoordinateSystem>(
        u"moved", translationMatrix(Qx3DPoint(10, 0, 0))));
    // Index 0 is the system every document starts with, so the one just added is number 1.
    ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    measureCoordinateRange(*document, views);
    ASSERT_EQ(dialog.forms.size(), 2u);
    // The system's origin lies at x = 10, so the point at x = 1 reads 1 - 10 = -9 in it.
    EXPECT_NEAR((dialog.forms[1].minimum[0] + dialog.forms[1].maximum[0]) / 2, -9.0, 1e-12);

    // Cancelled: no dialog.
    views.selectionScript = [](std::vector<int>&, const QxCommandSelectionRequest&) { return false; };
    measureCoordinateRange(*document, views);
    installFormDialog<QxMeasureRangeForm>(nullptr);
    // Still two forms, so the cancelled selection ended the command before the dialog.
    EXPECT_EQ(dialog.forms.size(), 2u);
}

} // namespace
