// The animation editor end to end, as a new user works with it: the program
// starts with a cube; the menu shows pane 7; "新規グループ/関節" adds a rotate
// joint placed by two clicks in the main view and OK, and the cube, clicked
// in the view, joins it through "グループ/関節に追加"; "アニメーションデータ
// の追加" with "斜め" turns it 0 → 180 degrees; a drag of the frame slider is
// one history entry; an insertion line in the curve window adds a knot, and
// crease and smooth on it are one entry each; "設定..." asks for 20 frames
// written to "take.avi"; "実行" records them from frame 1 and FFmpeg reads
// the movie back upright, the cube turned between its first and last
// picture, history and position untouched; the document saved and opened
// again keeps the curve, the frame count and the interval. The curve window
// grabs the pointer, so the suite owns its display.

#include "animation/QxAnimationCurveShapeForm.h"
#include "animation/QxAnimationPlayback.h"
#include "animation/QxMovieFrameRules.h"
#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxMultiSelectTreeCtrl.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "exchange/QxFileMenuCommands.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxCamera.h"
#include "geometry/QxImageBuffer.h"
#include "operations/QxGroupJointForms.h"
#include "operations/QxSetJointAxisHandler.h"
#include "tests/animation/movie_probe.h"
#include "tests/app/animation_startup_support.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "app/dialogs/QxFullAnimationDlg.h"
#include "app/dialogs/QxFullAnimationDlg_DrawFrame.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int wholeAnimMovieWidth = 80;
constexpr int wholeAnimMovieHeight = 60;

// The handle of a horizontal slider, where a press starts a drag.
QRect wholeAnimSliderHandle(const QSlider& slider) {
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.upsideDown = slider.invertedAppearance() != (option.direction == Qt::RightToLeft);
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    if (slider.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                          &slider);
}

// Presses the slider's handle, moves it by `dx` in three steps and lets go.
void wholeAnimDragSlider(QSlider& slider, int dx) {
    const QPoint from = wholeAnimSliderHandle(slider).center();
    QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, from);
    for (int k = 1; k <= 3; ++k)
        QTest::mouseMove(&slider, from + QPoint(dx * k / 3, 0));
    QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(dx, 0));
    QApplication::processEvents();
}

// A left-button gesture in the curve window from `from` to `to`.
void wholeAnimDragCurves(QWidget& curves, QPoint from, QPoint to) {
    QTest::mousePress(&curves, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(&curves, (from + to) / 2);
    QTest::mouseMove(&curves, to);
    QTest::mouseRelease(&curves, Qt::LeftButton, Qt::NoModifier, to);
    QApplication::processEvents();
}

// The window pixel of the joint's first curve at `time`.
QPoint wholeAnimCurvePixel(QxFullAnimationDlg_DrawFrame& curves, const QxGroupNode& joint,
                           double time) {
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    EXPECT_TRUE(joint.getAnimationCurve(0, curve, max, min));
    const double value = std::numbers::pi * time; // "斜め" from 0 to 180 degrees
    const Qx2DVector pixel = curves.curveWindow().mappingFor(max, min).timeValueToWindow(time, value);
    return {static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y))};
}

// The main view's picture as the recorder fits it to the movie.
QxImageBuffer wholeAnimFittedView(Qx3DViewManager& views, CMy3DViewDoc& document) {
    endToEnd::captureView(*views.getMainView(), document);
    QxImageBuffer fitted;
    EXPECT_TRUE(fitCaptureToFrame(views.captureMainView(), wholeAnimMovieWidth,
                                  wholeAnimMovieHeight, fitted));
    return fitted;
}

// Pixels of a decoded movie picture (rows top-down, BGR) that differ from
// `expected` (rows bottom-up); `flipped` compares with it upside down.
int wholeAnimDifferingPixels(const std::string& decoded, const QxImageBuffer& expected,
                             bool flipped = false) {
    int differing = 0;
    for (int y = 0; y < wholeAnimMovieHeight; ++y)
        for (int x = 0; x < wholeAnimMovieWidth; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            expected.getPixel(x, flipped ? wholeAnimMovieHeight - 1 - y : y, r, g, b);
            const std::size_t at =
                (static_cast<std::size_t>(wholeAnimMovieHeight - 1 - y) * wholeAnimMovieWidth + x) *
                3;
            differing += std::abs(static_cast<std::uint8_t>(decoded.at(at)) - b) > 8 ||
                         std::abs(static_cast<std::uint8_t>(decoded.at(at + 1)) - g) > 8 ||
                         std::abs(static_cast<std::uint8_t>(decoded.at(at + 2)) - r) > 8;
        }
    return differing;
}

// The movie pixel (x right, y down) of a view pixel, by the recorder's fit:
// scaled until the movie is covered, cut equally on both sides.
QPoint wholeAnimMoviePixel(double viewX, double viewY, double viewWidth, double viewHeight) {
    const double s = std::min(viewWidth / wholeAnimMovieWidth, viewHeight / wholeAnimMovieHeight);
    const double cutX = (std::floor(viewWidth / s) - wholeAnimMovieWidth) / 2.0;
    const double cutY = (std::floor(viewHeight / s) - wholeAnimMovieHeight) / 2.0;
    return {static_cast<int>(viewX / s - cutX), static_cast<int>(viewY / s - cutY)};
}

// The sum of the colour differences of two decoded pictures at a pixel.
int wholeAnimColourDistance(const std::string& a, const std::string& b, QPoint at) {
    const std::size_t offset =
        (static_cast<std::size_t>(at.y()) * wholeAnimMovieWidth + at.x()) * 3;
    int distance = 0;
    for (std::size_t k = 0; k < 3; ++k)
        distance += std::abs(static_cast<std::uint8_t>(a.at(offset + k)) -
                             static_cast<std::uint8_t>(b.at(offset + k)));
    return distance;
}

// A fitted picture in the decoded layout (rows top-down, BGR).
std::string wholeAnimAsDecoded(const QxImageBuffer& picture) {
    std::string out(static_cast<std::size_t>(wholeAnimMovieWidth) * wholeAnimMovieHeight * 3, '\0');
    for (int y = 0; y < wholeAnimMovieHeight; ++y)
        for (int x = 0; x < wholeAnimMovieWidth; ++x) {
            std::uint8_t r = 0, g = 0, b = 0;
            picture.getPixel(x, y, r, g, b);
            const std::size_t at =
                (static_cast<std::size_t>(wholeAnimMovieHeight - 1 - y) * wholeAnimMovieWidth + x) *
                3;
            out[at] = static_cast<char>(b);
            out[at + 1] = static_cast<char>(g);
            out[at + 2] = static_cast<char>(r);
        }
    return out;
}

std::vector<Qx3DPoint> wholeAnimVertices(QxModelFigure& figure) {
    std::vector<Qx3DPoint> out;
    figure.getControlPointPositions(out);
    return out;
}

// The largest distance between corresponding vertices.
double wholeAnimLargestMove(const std::vector<Qx3DPoint>& a, const std::vector<Qx3DPoint>& b) {
    EXPECT_EQ(a.size(), b.size());
    double largest = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, (a[i] - b[i]).length());
    return largest;
}

std::u16string wholeAnimLastEntry(CMy3DViewDoc& document) {
    std::u16string name;
    const QxUndoHistory& history = document.undoHistory();
    if (history.position() >= 0)
        history.record(history.position())->getName(name);
    return name;
}

class WholeAnimationExclusiveDisplayTest : public animStartup::Fixture {};

TEST_F(WholeAnimationExclusiveDisplayTest, JointCurveKnotsRecordingAndReopen) {
    const std::string scene = folder.file("cube.kme");
    endToEnd::writeCubeDocument(scene, folder.file("autosave"), 0.6);
    const std::string movie = folder.file("take.avi");
    const std::string saved = folder.file("animated.kme");
    std::vector<std::pair<double, double>> points;
    std::vector<double> knots;
    {
        animStartup::ProgramRun run;
        ASSERT_TRUE(run.start({scene}));
        CMy3DViewApp& app = run.app;
        CMainFrame& frame = *app.mainFrame;
        CMy3DViewDoc& document = *app.document;
        Qx3DViewManager& views = *app.viewManager;
        ASSERT_EQ(document.getFigureList().size(), 1u);
        QxModelFigure* cube = document.getFigureList().front();
        auto* editor = dynamic_cast<QxFullAnimationDlg*>(views.toolWindows().animation);
        ASSERT_NE(editor, nullptr);

        // The menu item 33664 shows the pane.
        QAction* showPane = menuWalk::placedItem(frame, 33664);
        ASSERT_NE(showPane, nullptr);
        ASSERT_TRUE(menuWalk::choose(frame, *showPane));
        QApplication::processEvents();
        ASSERT_TRUE(editor->isVisible());
        QTreeWidget& tree = *editor->treeControl();

        // "新規グループ/関節": a rotate joint whose axis is given by two clicks
        // left and right of the cube, a quarter of its height below its top,
        // then OK of the placement window: half a turn lifts the cube up.
        Qx3DView& view = *views.getMainView();
        endToEnd::captureView(view, document);
        const double w = view.clientWidth();
        const double h = view.clientHeight();
        double cubeBottom = 0.0;
        double cubeTop = h;
        const std::vector<Qx3DPoint> rest = wholeAnimVertices(*cube);
        Qx3DPoint centre(0, 0, 0);
        for (const Qx3DPoint& p : rest) {
            double x = 0.0;
            double y = 0.0;
            view.camera().worldToScreen(p, x, y);
            cubeBottom = std::max(cubeBottom, y);
            cubeTop = std::min(cubeTop, y);
            centre += p * (1.0 / static_cast<double>(rest.size()));
        }
        double centreX = 0.0;
        double centreY = 0.0;
        view.camera().worldToScreen(centre, centreX, centreY);
        const double axisY = cubeTop + 0.25 * (cubeBottom - cubeTop);
        animStartup::whenAddDialogShownChooseRotateJoint();
        QTest::mouseClick(dialogTest::child<QToolButton>(editor, "1773"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(views.currentInteractionMode(), QxSetJointAxisHandler::mode);
        QDialog* placement = animStartup::shownDialog("441");
        ASSERT_NE(placement, nullptr);
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          QPoint(static_cast<int>(0.05 * w), static_cast<int>(axisY)));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          QPoint(static_cast<int>(0.95 * w), static_cast<int>(axisY)));
        dialogTest::clickOk(*placement);
        QApplication::processEvents();
        ASSERT_EQ(views.currentInteractionMode(), 0);
        ASSERT_EQ(document.getGroupList().size(), 1u);
        QxGroupNode* joint = document.getGroupList()[0];
        ASSERT_EQ(joint->getKind(), 2);
        EXPECT_EQ(wholeAnimLastEntry(document), u"新規グループ/関節");
        EXPECT_GT(joint->referenceDirection.length(), 1e-6);

        // The cube, clicked in the view, joins the joint.
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier,
                          QPoint(static_cast<int>(centreX), static_cast<int>(centreY)));
        ASSERT_TRUE(endToEnd::processEventsUntil([&] { return cube->isSelected(); }, 10000));
        const QString jointName = QString::fromStdU16String(joint->name);
        dialogTest::whenShown([jointName](QWidget* chooser) {
            auto* list = dialogTest::child<QTreeWidget>(*chooser, 1695);
            const QList<QTreeWidgetItem*> found =
                list->findItems(jointName, Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_EQ(found.size(), 1);
            list->setCurrentItem(found.front());
            found.front()->setSelected(true);
            dialogTest::clickOk(*chooser);
        });
        QAction* addToGroup = menuWalk::itemAlong(frame, {"編集(&E)", "グループ/関節(&G)"}, 33130);
        ASSERT_NE(addToGroup, nullptr);
        ASSERT_TRUE(menuWalk::choose(frame, *addToGroup));
        QApplication::processEvents();
        std::vector<QxModelFigure*> members;
        joint->getMembers(members);
        ASSERT_EQ(members, std::vector<QxModelFigure*>{cube});

        // "アニメーションデータの追加" with "斜め" from 0 to 180 degrees.
        QTreeWidgetItem* item = animStartup::onlyJointItem(tree);
        ASSERT_NE(item, nullptr);
        tree.scrollToItem(item);
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(item).center());
        QApplication::processEvents();
        ASSERT_EQ(editor->model().selectedItems.size(), 1u);
        dialogTest::whenShown([](QWidget* dialog) {
            QTest::mouseClick(dialogTest::child<QPushButton>(*dialog, 1915), Qt::LeftButton);
            dialogTest::typeInto(*dialog, 1917, QStringLiteral("0"));
            dialogTest::typeInto(*dialog, 1918, QStringLiteral("180"));
            dialogTest::clickOk(*dialog);
        });
        QTest::mouseClick(dialogTest::child<QToolButton>(editor, "1860"), Qt::LeftButton);
        QApplication::processEvents();
        points = animStartup::firstCurvePoints(*joint);
        ASSERT_EQ(points.size(), 4u);
        for (std::size_t k = 0; k < points.size(); ++k)
            EXPECT_NEAR(points[k].second, std::numbers::pi * static_cast<double>(k) / 3.0, 1e-5);

        // A drag of the frame slider over several frames: one entry.
        auto* slider = dialogTest::child<QSlider>(editor, "1859");
        ASSERT_EQ(slider->maximum(), 100);
        int entries = document.undoHistory().count();
        wholeAnimDragSlider(*slider, slider->width() / 3);
        EXPECT_GT(editor->model().currentFrame, 10);
        EXPECT_EQ(document.undoHistory().count(), entries + 1);
        EXPECT_NEAR(document.getAnimationPosition(),
                    (editor->model().currentFrame - 1) / 99.0, 1e-6);
        EXPECT_NEAR(joint->values.at(0), std::numbers::pi * document.getAnimationPosition(), 1e-4);

        // "アニメーション曲線に、区切りを入れます。": a line across the curve
        // at time 0.5 inserts one knot.
        QxFullAnimationDlg_DrawFrame& curves = *editor->curveFrame();
        QTest::mouseClick(dialogTest::child<QToolButton>(editor, "1873"), Qt::LeftButton);
        ASSERT_EQ(editor->model().editMode, 2);
        const QPoint middle = wholeAnimCurvePixel(curves, *joint, 0.5);
        ASSERT_TRUE(curves.rect().contains(middle));
        entries = document.undoHistory().count();
        wholeAnimDragCurves(curves, middle - QPoint(0, 25), middle + QPoint(0, 25));
        EXPECT_EQ(document.undoHistory().count(), entries + 1);
        knots = animStartup::firstCurveKnots(*joint);
        ASSERT_EQ(knots.size(), 9u);
        // The line's time is known to a pixel of the window.
        EXPECT_NEAR(knots[4], 0.5, 1e-2);

        // "区切りを選択します。": a band around the new knot, then crease;
        // the band again, then smooth: one entry each.
        QTest::mouseClick(dialogTest::child<QToolButton>(editor, "1872"), Qt::LeftButton);
        ASSERT_EQ(editor->model().editMode, 0);
        const auto selectMiddleKnot = [&] {
            wholeAnimDragCurves(curves, QPoint(middle.x() - 8, 1),
                                QPoint(middle.x() + 8, curves.height() - 2));
        };
        selectMiddleKnot();
        auto* crease = dialogTest::child<QToolButton>(editor, "1867");
        ASSERT_TRUE(crease->isEnabled());
        entries = document.undoHistory().count();
        QTest::mouseClick(crease, Qt::LeftButton);
        EXPECT_EQ(document.undoHistory().count(), entries + 1);
        EXPECT_EQ(wholeAnimLastEntry(document), u"折り目（アニメーション曲線）");
        selectMiddleKnot();
        auto* smooth = dialogTest::child<QToolButton>(editor, "1871");
        ASSERT_TRUE(smooth->isEnabled());
        QTest::mouseClick(smooth, Qt::LeftButton);
        EXPECT_EQ(document.undoHistory().count(), entries + 2);
        points = animStartup::firstCurvePoints(*joint);
        knots = animStartup::firstCurveKnots(*joint);
        EXPECT_GT(points.size(), 4u);

        // "設定...": 20 frames of 0.25 s; "動画の保存" with "詳細..." naming
        // take.avi at a small image size.
        dialogTest::whenShown([&movie](QWidget* d) {
            dialogTest::child<Qx3DViewInputEdit>(d, "1862")->setText(QStringLiteral("20"));
            dialogTest::child<Qx3DViewInputEdit>(d, "1421")->setText(QStringLiteral("0.25"));
            auto* save = dialogTest::child<QCheckBox>(d, "1423");
            save->click();
            EXPECT_TRUE(save->isChecked());
            dialogTest::whenShown([&movie](QWidget* details) {
                EXPECT_EQ(details->windowTitle(), QStringLiteral("動画の保存の詳細"));
                auto* ratio = dialogTest::child<QCheckBox>(details, "1124");
                if (ratio->isChecked())
                    ratio->click();
                dialogTest::child<QLineEdit>(details, "1428")
                    ->setText(QString::fromStdString(movie));
                dialogTest::typeInto(*details, 1119, QString::number(wholeAnimMovieWidth));
                dialogTest::typeInto(*details, 1121, QString::number(wholeAnimMovieHeight));
                dialogTest::clickOk(*details);
            });
            QTest::mouseClick(dialogTest::child<QPushButton>(d, "1424"), Qt::LeftButton);
            dialogTest::clickOk(*d);
        });
        QTest::mouseClick(dialogTest::child<QToolButton>(editor, "1861"), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(views.animationSettings().frameCount, 20);
        ASSERT_DOUBLE_EQ(views.animationSettings().frameInterval, 0.25);
        ASSERT_EQ(views.animationSettings().imageWidth, wholeAnimMovieWidth);
        ASSERT_EQ(views.animationSettings().imageHeight, wholeAnimMovieHeight);
        QxAnimationPlayback& playback = *editor->playback();
        ASSERT_TRUE(playback.saveMovie);
        ASSERT_TRUE(playback.writeAvi);
        ASSERT_EQ(slider->maximum(), 20);

        // The pictures a recording must show: the last frame and the first,
        // each reached by dragging the slider to its end.
        wholeAnimDragSlider(*slider, slider->width());
        ASSERT_EQ(editor->model().currentFrame, 20);
        const std::vector<Qx3DPoint> turned = wholeAnimVertices(*cube);
        const QxImageBuffer lastPicture = wholeAnimFittedView(views, document);
        wholeAnimDragSlider(*slider, -slider->width());
        ASSERT_EQ(editor->model().currentFrame, 1);
        const QxImageBuffer firstPicture = wholeAnimFittedView(views, document);
        // The cube turned half a turn about the axis.
        EXPECT_LT(wholeAnimLargestMove(wholeAnimVertices(*cube), rest), 1e-6);
        EXPECT_GT(wholeAnimLargestMove(turned, rest), 1.0);

        // "実行" records from frame 1.
        const int historyBefore = document.undoHistory().count();
        const int historyPosition = document.undoHistory().position();
        const float positionBefore = document.getAnimationPosition();
        auto* runButton = dialogTest::child<QToolButton>(editor, "1418");
        QTest::mouseClick(runButton, Qt::LeftButton);
        ASSERT_TRUE(playback.playing);
        EXPECT_EQ(runButton->text(), QStringLiteral("中止"));
        ASSERT_TRUE(endToEnd::processEventsUntil([&] { return !playback.playing; }));
        EXPECT_EQ(runButton->text(), QStringLiteral("実行"));
        EXPECT_TRUE(frame.commandsEnabled);
        EXPECT_EQ(document.undoHistory().count(), historyBefore);
        EXPECT_EQ(document.undoHistory().position(), historyPosition);
        EXPECT_EQ(document.getAnimationPosition(), positionBefore);
        EXPECT_EQ(editor->model().currentFrame, 1);
        EXPECT_LT(wholeAnimLargestMove(wholeAnimVertices(*cube), rest), 1e-6);

        const auto stream = movieProbeStream(movie);
        EXPECT_EQ(stream.at("nb_read_frames"), "20");
        EXPECT_EQ(stream.at("width"), std::to_string(wholeAnimMovieWidth));
        EXPECT_EQ(stream.at("height"), std::to_string(wholeAnimMovieHeight));
        const std::vector<std::string> frames =
            movieProbeDecode(movie, wholeAnimMovieWidth, wholeAnimMovieHeight);
        ASSERT_EQ(frames.size(), 20u);
        constexpr int tolerance = wholeAnimMovieWidth * wholeAnimMovieHeight / 100;
        // The scene is not the same upside down, so a flipped picture
        // cannot pass for an upright one.
        const std::string firstAsDecoded = wholeAnimAsDecoded(firstPicture);
        ASSERT_GT(wholeAnimDifferingPixels(firstAsDecoded, firstPicture, true), 10 * tolerance);
        EXPECT_LT(wholeAnimDifferingPixels(frames.front(), firstPicture), tolerance);
        EXPECT_GT(wholeAnimDifferingPixels(frames.front(), firstPicture, true), 10 * tolerance);
        EXPECT_LT(wholeAnimDifferingPixels(frames.back(), lastPicture), tolerance);
        // The first and the last picture differ where the cube turned: below
        // the turned cube, inside the cube at rest.
        EXPECT_GT(wholeAnimDifferingPixels(frames.back(), firstPicture), 10 * tolerance);
        double restLowest = 0.0;
        double turnedLowest = 0.0;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            double x = 0.0;
            double y = 0.0;
            view.camera().worldToScreen(rest[i], x, y);
            restLowest = std::max(restLowest, y);
            view.camera().worldToScreen(turned[i], x, y);
            turnedLowest = std::max(turnedLowest, y);
        }
        ASSERT_GT(restLowest - turnedLowest, 0.2 * h);
        const QPoint left = wholeAnimMoviePixel(centreX, (restLowest + turnedLowest) / 2, w, h);
        ASSERT_TRUE(QRect(0, 0, wholeAnimMovieWidth, wholeAnimMovieHeight).contains(left));
        EXPECT_GT(wholeAnimColourDistance(frames.front(), frames.back(), left), 60);

        // "ファイル" > "名前をつけて保存".
        QAction* saveAs = menuWalk::itemAlong(frame, {QStringLiteral("ファイル(&F)")},
                                              QxFileCommand::saveAs);
        ASSERT_NE(saveAs, nullptr);
        run.prompts.savePaths.push_back(saved);
        ASSERT_TRUE(menuWalk::choose(frame, *saveAs));
        QApplication::processEvents();
        ASSERT_TRUE(std::filesystem::exists(saved));
        EXPECT_FALSE(document.isModified());
        run.expectNothingShown();
    }

    // The program started again with the saved file.
    animStartup::ProgramRun run;
    ASSERT_TRUE(run.start({saved}));
    CMy3DViewApp& app = run.app;
    CMy3DViewDoc& document = *app.document;
    ASSERT_TRUE(endToEnd::processEventsUntil([&] { return !document.isGroupsChanged(); }));
    ASSERT_EQ(document.getGroupList().size(), 1u);
    const QxGroupNode& joint = *document.getGroupList()[0];
    EXPECT_EQ(joint.getKind(), 2);
    const std::vector<std::pair<double, double>> readPoints = animStartup::firstCurvePoints(joint);
    ASSERT_EQ(readPoints.size(), points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_NEAR(readPoints[k].first, points[k].first, 1e-6) << k;
        EXPECT_NEAR(readPoints[k].second, points[k].second, 1e-6) << k;
    }
    const std::vector<double> readKnots = animStartup::firstCurveKnots(joint);
    ASSERT_EQ(readKnots.size(), knots.size());
    for (std::size_t k = 0; k < knots.size(); ++k)
        EXPECT_NEAR(readKnots[k], knots[k], 1e-6) << k;
    EXPECT_EQ(app.viewManager->animationSettings().frameCount, 20);
    EXPECT_DOUBLE_EQ(app.viewManager->animationSettings().frameInterval, 0.25);
    auto* editor = dynamic_cast<QxFullAnimationDlg*>(app.viewManager->toolWindows().animation);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->model().frameCount(), 20);
    run.expectNothingShown();
}

} // namespace
