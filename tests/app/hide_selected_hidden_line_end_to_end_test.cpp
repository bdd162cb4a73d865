// End to end through the program's own start-up: a document holds a
// triangle-mesh cube and a polyline passing behind it, nothing selected.
// "選択した図形を隠す" from the View menu waits for a selection beside
// dialog 653; a click on the cube in the primary view and OK hide it in one
// "図形の表示/非表示" entry. The hidden-line image to a DXF file then holds
// the whole polyline; after Undo from the Edit menu a second DXF file lacks
// exactly the polyline's runs behind the cube and holds the cube's visible
// edges. The click grabs the pointer and focuses the view, so the suite owns
// its display.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxFigureVisibilityUndoRecord.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "geometry/QxPointList.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int hideHlHideSelectedCommand = 32848;
constexpr int hideHlHiddenLineCommand = 33134;
constexpr int hideHlUndoCommand = QxFrameCommand::undo;
// Half the cube's edge (the cube of endToEnd::writeCubeDocument).
constexpr double hideHlHalf = 5.0;
// How far DXF coordinates may stray from the camera's own image of a point.
constexpr double hideHlPixelTolerance = 1e-3;

using HideHlImagePoint = std::array<double, 2>;
// A LINE entity: x1, y1, x2, y2 in view pixels (y downwards).
using HideHlEntity = std::array<double, 4>;
// A stretch of a line's image, as parameters from 0 (its start) to 1.
using HideHlRun = std::array<double, 2>;

// Brings the menu's enabled states up to date and chooses the item, as a
// click on it would (a disabled item does nothing).
void hideHlChoose(CMy3DViewApp& app, QAction& item) {
    app.document->updateFigureStatistics();
    app.mainFrame->updateCommandStates();
    ASSERT_TRUE(item.isEnabled()) << item.text().toStdString();
    item.trigger();
}

// The LINE entities of a DXF file, y turned back down with the view height.
std::vector<HideHlEntity> hideHlDxfLines(const std::string& path, int height) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::vector<HideHlEntity> out;
    for (std::size_t i = 0; i + 15 < lines.size(); ++i) {
        if (lines[i] != "0" || lines[i + 1] != "LINE")
            continue;
        out.push_back({std::stod(lines[i + 5]), height - std::stod(lines[i + 7]),
                       std::stod(lines[i + 11]), height - std::stod(lines[i + 13])});
    }
    return out;
}

HideHlImagePoint hideHlImage(const QxCamera& camera, const Qx3DPoint& p) {
    HideHlImagePoint image{0, 0};
    camera.worldToScreen(p, image[0], image[1]);
    return image;
}

// Corner k of the cube: x, y, z from bits 0, 1, 2 (set: +half).
Qx3DPoint hideHlCorner(int k) {
    return {k & 1 ? hideHlHalf : -hideHlHalf, k & 2 ? hideHlHalf : -hideHlHalf,
            k & 4 ? hideHlHalf : -hideHlHalf};
}

// The outward normal of face (axis, side); times the half edge, its centre.
Qx3DPoint hideHlFaceNormal(int axis, int side) {
    Qx3DPoint n(0, 0, 0);
    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = side != 0 ? 1.0 : -1.0;
    return n;
}

// How the view's ray through the face centre meets the face: negative for
// a face turned to the eye.
double hideHlFaceFacing(const QxCamera& camera, int axis, int side) {
    const Qx3DPoint n = hideHlFaceNormal(axis, side);
    const HideHlImagePoint c = hideHlImage(camera, n * hideHlHalf);
    return Qx3DPoint::dot(n, camera.getScreenLine(c[0], c[1]).getDirection().normalized());
}

// The convex hull of points, counter-clockwise in image coordinates.
std::vector<HideHlImagePoint> hideHlHull(std::vector<HideHlImagePoint> points) {
    std::sort(points.begin(), points.end());
    const auto turn = [](const HideHlImagePoint& o, const HideHlImagePoint& a,
                         const HideHlImagePoint& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<HideHlImagePoint> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    for (std::size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0)
            --k;
        hull[k++] = points[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// The parameters along a -> b inside a convex polygon given counter-
// clockwise; empty when the segment misses it.
std::vector<double> hideHlClipToHull(const HideHlImagePoint& a, const HideHlImagePoint& b,
                                     const std::vector<HideHlImagePoint>& hull) {
    double low = 0;
    double high = 1;
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const HideHlImagePoint& p = hull[i];
        const HideHlImagePoint& q = hull[(i + 1) % hull.size()];
        // Inside: left of p -> q, i.e. cross(q - p, x - p) >= 0.
        const auto side = [&](const HideHlImagePoint& x) {
            return (q[0] - p[0]) * (x[1] - p[1]) - (q[1] - p[1]) * (x[0] - p[0]);
        };
        const double sa = side(a);
        const double sb = side(b);
        if (sa < 0 && sb < 0)
            return {};
        if (sa < 0)
            low = std::max(low, sa / (sa - sb));
        else if (sb < 0)
            high = std::min(high, sa / (sa - sb));
    }
    if (low >= high)
        return {};
    return {low, high};
}

// Where the segment x lies along the line a -> b (parameters of its ends),
// when both its ends lie on that line and within it.
bool hideHlRunAlong(const HideHlEntity& x, const HideHlImagePoint& a, const HideHlImagePoint& b,
                    HideHlRun& run) {
    const double dx = b[0] - a[0];
    const double dy = b[1] - a[1];
    const double length = std::hypot(dx, dy);
    const auto offLine = [&](double px, double py) {
        return std::fabs(dx * (py - a[1]) - dy * (px - a[0])) / length;
    };
    const auto along = [&](double px, double py) {
        return ((px - a[0]) * dx + (py - a[1]) * dy) / (length * length);
    };
    if (offLine(x[0], x[1]) > hideHlPixelTolerance || offLine(x[2], x[3]) > hideHlPixelTolerance)
        return false;
    const double s = along(x[0], x[1]);
    const double e = along(x[2], x[3]);
    const double slack = hideHlPixelTolerance / length;
    if (std::min(s, e) < -slack || std::max(s, e) > 1 + slack)
        return false;
    run = {std::min(s, e), std::max(s, e)};
    return true;
}

// Runs joined where they touch, in order.
std::vector<HideHlRun> hideHlMerge(std::vector<HideHlRun> runs, double slack) {
    std::sort(runs.begin(), runs.end());
    std::vector<HideHlRun> merged;
    for (const HideHlRun& run : runs) {
        if (!merged.empty() && run[0] <= merged.back()[1] + slack)
            merged.back()[1] = std::max(merged.back()[1], run[1]);
        else
            merged.push_back(run);
    }
    return merged;
}

// The test's view of the scene in the primary view's picture.
struct HideHlPicture {
    HideHlImagePoint polylineStart{};
    HideHlImagePoint polylineEnd{};
    // The polyline's parameters where its image enters and leaves the
    // cube's image.
    double enter = 0;
    double leave = 0;
    // The cube's edges (corner pairs) on a face turned to the eye.
    std::vector<std::pair<int, int>> visibleEdges;
    // A pixel inside the cube's image, away from the polyline's image.
    HideHlImagePoint click{};
};

HideHlPicture hideHlLookAt(const QxCamera& camera, const Qx3DPoint& start, const Qx3DPoint& end) {
    HideHlPicture picture;
    picture.polylineStart = hideHlImage(camera, start);
    picture.polylineEnd = hideHlImage(camera, end);
    std::vector<HideHlImagePoint> corners;
    for (int k = 0; k < 8; ++k)
        corners.push_back(hideHlImage(camera, hideHlCorner(k)));
    const std::vector<double> inside =
        hideHlClipToHull(picture.polylineStart, picture.polylineEnd, hideHlHull(corners));
    EXPECT_EQ(inside.size(), 2u) << "the polyline passes behind the cube";
    if (inside.size() == 2) {
        picture.enter = inside[0];
        picture.leave = inside[1];
    }

    bool front[3][2] = {};
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            const double facing = hideHlFaceFacing(camera, axis, side);
            EXPECT_GT(std::fabs(facing), 0.05) << "no face seen edge-on";
            front[axis][side] = facing < 0;
        }
    for (int i = 0; i < 8; ++i)
        for (int bit = 0; bit < 3; ++bit) {
            const int j = i | (1 << bit);
            if (j == i)
                continue;
            bool seen = false;
            for (int axis = 0; axis < 3; ++axis)
                if (axis != bit && front[axis][(i >> axis) & 1])
                    seen = true;
            if (seen)
                picture.visibleEdges.emplace_back(i, j);
        }

    // Of points spread over the faces turned to the eye, the one whose
    // image lies farthest from the polyline's image line.
    const double dx = picture.polylineEnd[0] - picture.polylineStart[0];
    const double dy = picture.polylineEnd[1] - picture.polylineStart[1];
    double farthest = -1;
    for (int axis = 0; axis < 3; ++axis)
        for (int side = 0; side < 2; ++side) {
            if (!front[axis][side])
                continue;
            const Qx3DPoint centre = hideHlFaceNormal(axis, side) * hideHlHalf;
            const Qx3DPoint u = hideHlFaceNormal((axis + 1) % 3, 1) * (0.7 * hideHlHalf);
            const Qx3DPoint v = hideHlFaceNormal((axis + 2) % 3, 1) * (0.7 * hideHlHalf);
            for (int su = -1; su <= 1; ++su)
                for (int sv = -1; sv <= 1; ++sv) {
                    const HideHlImagePoint c =
                        hideHlImage(camera, centre + u * double(su) + v * double(sv));
                    const double away = std::fabs(dx * (c[1] - picture.polylineStart[1]) -
                                                  dy * (c[0] - picture.polylineStart[0])) /
                                        std::hypot(dx, dy);
                    if (away > farthest) {
                        farthest = away;
                        picture.click = c;
                    }
                }
        }
    EXPECT_GT(farthest, 8.0) << "the click stays clear of the polyline";
    return picture;
}

// A left click of the primary view at an image pixel, as synthetic events.
void hideHlClick(Qx3DView& view, const HideHlImagePoint& pixel) {
    const double ratio = view.devicePixelRatioF();
    const QPointF local(pixel[0] / ratio, pixel[1] / ratio);
    const QPointF global = view.mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

// The visible top-level dialog named by its id.
QDialog* hideHlVisibleDialog(const char* id) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            if (dialog->objectName() == QLatin1String(id) && dialog->isVisible())
                return dialog;
    return nullptr;
}

// A look-out for a window a command opens: `acted` once it has run.
struct HideHlWatch {
    QPointer<QTimer> timer;
    std::shared_ptr<bool> acted = std::make_shared<bool>(false);
};

// Runs `act` once `ready` holds, looking from the event loop (also from
// the loops of modal windows and of the selection wait) every 10 ms; gives
// up after a generous while and runs `giveUp`, so that nothing waits forever.
HideHlWatch hideHlOnceReady(std::function<bool()> ready, std::function<void()> act,
                            std::function<void()> giveUp) {
    HideHlWatch watch;
    auto* timer = new QTimer(qApp);
    watch.timer = timer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    std::shared_ptr<bool> acted = watch.acted;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        const bool isReady = ready();
        if (!isReady && waited->elapsed() < 30000)
            return;
        timer->stop();
        timer->deleteLater();
        *acted = isReady;
        if (isReady)
            act();
        else
            giveUp();
    });
    timer->start(10);
    return watch;
}

// A watch that did not act while the command ran is a failure; it must not
// outlive the command either.
void hideHlExpectActed(const HideHlWatch& watch) {
    EXPECT_TRUE(*watch.acted) << "the expected window did not show";
    delete watch.timer.data();
}

// Answers the modal dialog 363 with "ファイルに保存" and OK from inside its
// own loop; anything else modal is closed so the command cannot hang.
HideHlWatch hideHlAnswerHiddenLineDialog(bool& answered) {
    const auto modal = [] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); };
    return hideHlOnceReady([modal] { return modal() != nullptr; },
                           [modal, &answered] {
                               QDialog* dialog = modal();
                               auto* toFile =
                                   dialog->findChild<QRadioButton*>(QStringLiteral("1593"));
                               auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
                               if (dialog->objectName() != QLatin1String("363") ||
                                   toFile == nullptr || ok == nullptr) {
                                   dialog->reject();
                                   return;
                               }
                               toFile->click();
                               ok->click();
                               answered = true;
                           },
                           [] {});
}

// A program started in the test, ended again however the test leaves.
struct HideHlProgram {
    CMy3DViewApp app;
    bool started = false;
    bool start(const std::string& path) { return started = app.InitInstance({path}); }
    ~HideHlProgram() {
        if (started)
            app.ExitInstance();
    }
};

// The document's first figure of a type.
QxModelFigure* hideHlFigureOfType(CMy3DViewDoc& document, int type) {
    for (QxModelFigure* figure : document.getFigureList())
        if (figure->getType() == type)
            return figure;
    return nullptr;
}

class HideSelectedHiddenLineEndToEndExclusiveDisplayTest : public ::testing::Test {
protected:
    HideSelectedHiddenLineEndToEndExclusiveDisplayTest()
        : settingsFolders(folder), savedOptions(getApplicationOptions()) {}
    ~HideSelectedHiddenLineEndToEndExclusiveDisplayTest() override {
        getApplicationOptions() = savedOptions;
    }

    // Writes the document: the cube, and a polyline 12 behind the cube's
    // centre as the primary view looks, across the view and long enough to
    // stick out of the cube's image on both sides. The view's direction is
    // taken from a run of the program on the cube alone.
    void writeSceneDocument(const std::string& path) {
        const std::string cubePath = folder.file("cube.kme");
        endToEnd::writeCubeDocument(cubePath, folder.file("writer-autosave"), hideHlHalf);
        HideHlProgram program;
        ASSERT_TRUE(program.start(cubePath));
        CMy3DViewApp& app = program.app;
        Qx3DView& view = *app.viewManager->views()[1];
        endToEnd::captureView(view, *app.document);
        const QxCamera& camera = view.camera();
        const double w = view.clientWidth();
        const double h = view.clientHeight();
        const Qx3DSegment centreRay = camera.getScreenLine(w / 2, h / 2);
        const Qx3DPoint depth = centreRay.getDirection().normalized();
        const Qx3DPoint across =
            (camera.getScreenLine(w / 2 + 10, h / 2).getStart() - centreRay.getStart())
                .normalized();
        const Qx3DPoint behind = depth * 12.0;
        double reach = 0;
        for (int k = 0; k < 8; ++k)
            reach = std::max(reach, std::fabs(Qx3DPoint::dot(hideHlCorner(k), across)));
        const double half = reach * 2.5;
        QxPointListShape list;
        list.setPoints({behind - across * half, behind, behind + across * half});
        app.viewManager->lockDrawing();
        app.document->addFigure(
            new QxPolylineFigure(list, app.document->getMaterialList().front()));
        app.viewManager->unlockDrawing();
        app.document->writeWholeDocument(path);
    }

    WqzTestFolder folder;
    endToEnd::SettingsFolders settingsFolders;
    QxApplicationOptions savedOptions;
};

TEST_F(HideSelectedHiddenLineEndToEndExclusiveDisplayTest,
       HiddenCubeLeavesThePolylineWholeAndUndoBringsBackItsEdges) {
    const std::string scenePath = folder.file("scene.kme");
    ASSERT_NO_FATAL_FAILURE(writeSceneDocument(scenePath));

    // Outlives the program, which holds it while the DXF files are written.
    FakeDocumentPrompts prompts;
    HideHlProgram program;
    ASSERT_TRUE(program.start(scenePath));
    CMy3DViewApp& app = program.app;
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& manager = *app.viewManager;
    CMainFrame& frame = *app.mainFrame;
    ASSERT_EQ(document.getFigureList().size(), 2u);
    QxModelFigure* cube = hideHlFigureOfType(document, kFigureTriangleMesh);
    auto* polyline = dynamic_cast<QxPolylineFigure*>(hideHlFigureOfType(document, kFigurePolyline));
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(polyline, nullptr);
    for (QxModelFigure* figure : document.getFigureList()) {
        EXPECT_TRUE(figure->isVisible());
        EXPECT_FALSE(figure->isSelected());
    }
    ASSERT_NE(polyline->getPointList(), nullptr);
    ASSERT_EQ(polyline->getPointList()->getVertexCount(), 3);
    Qx3DPoint polylineStart;
    Qx3DPoint polylineEnd;
    ASSERT_TRUE(polyline->getPointList()->getVertex(polylineStart, 0));
    ASSERT_TRUE(polyline->getPointList()->getVertex(polylineEnd, 2));

    // The primary view, fitted to the document at start-up and drawn.
    Qx3DView& view = *manager.views()[1];
    endToEnd::captureView(view, document);
    const int height = view.clientHeight();
    const QxCamera camera = view.camera();
    const HideHlPicture picture = hideHlLookAt(camera, polylineStart, polylineEnd);
    ASSERT_FALSE(HasFailure());
    for (const HideHlImagePoint& end : {picture.polylineStart, picture.polylineEnd}) {
        ASSERT_GT(end[0], 2);
        ASSERT_LT(end[0], view.clientWidth() - 2);
        ASSERT_GT(end[1], 2);
        ASSERT_LT(end[1], height - 2);
    }
    ASSERT_GT(picture.enter, 0.05);
    ASSERT_LT(picture.leave, 0.95);

    // "選択した図形を隠す" waits on the selection beside dialog 653, whose
    // caption names the command; a click on the cube and OK answer it.
    QAction* hide =
        menuWalk::itemWithIdBelow(frame.menuBar()->actions(), hideHlHideSelectedCommand);
    ASSERT_NE(hide, nullptr);
    EXPECT_EQ(menuWalk::titlesTo(frame, hideHlHideSelectedCommand).value(0),
              QStringLiteral("表示(&V)"));
    EXPECT_EQ(hide->text(), QStringLiteral("選択した図形を隠す(&H)"));
    const int recordsBefore = document.undoHistory().count();
    QString caption;
    bool okAtFirst = true;
    bool okAfterClick = false;
    bool cubeSelectedInWait = false;
    bool polylineSelectedInWait = true;
    const auto endWait = [&manager] {
        if (manager.waitingForSelection)
            manager.OnSelectionWaitEnded(2);
    };
    HideHlWatch watch = hideHlOnceReady(
        [] { return hideHlVisibleDialog("653") != nullptr; },
        [&] {
            QDialog* dialog = hideHlVisibleDialog("653");
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
            if (ok != nullptr) {
                caption = dialog->windowTitle();
                okAtFirst = ok->isEnabled();
                hideHlClick(view, picture.click);
                okAfterClick = endToEnd::processEventsUntil([ok] { return ok->isEnabled(); }, 5000);
                cubeSelectedInWait = cube->isSelected();
                polylineSelectedInWait = polyline->isSelected();
                ok->click();
            }
            // Whatever went wrong, the wait ends.
            endWait();
        },
        endWait);
    hideHlChoose(app, *hide);
    hideHlExpectActed(watch);
    EXPECT_EQ(caption, QStringLiteral("選択した図形を隠す"));
    EXPECT_FALSE(okAtFirst) << "nothing selected yet";
    EXPECT_TRUE(okAfterClick);
    EXPECT_TRUE(cubeSelectedInWait);
    EXPECT_FALSE(polylineSelectedInWait);
    EXPECT_FALSE(manager.waitingForSelection);
    EXPECT_FALSE(cube->isVisible());
    EXPECT_TRUE(polyline->isVisible());

    // The selection's own entries come first; the hiding is one entry, the last.
    QxUndoHistory& history = document.undoHistory();
    ASSERT_GT(history.count(), recordsBefore);
    int visibilityEntries = 0;
    for (int i = recordsBefore; i < history.count(); ++i)
        if (dynamic_cast<QxFigureVisibilityUndoRecord*>(history.record(i)) != nullptr)
            ++visibilityEntries;
    EXPECT_EQ(visibilityEntries, 1);
    std::u16string lastName;
    history.record(history.count() - 1)->getName(lastName);
    EXPECT_EQ(lastName, u"図形の表示/非表示");
    EXPECT_EQ(history.position(), history.count() - 1);

    QAction* hiddenLine =
        menuWalk::itemWithIdBelow(frame.menuBar()->actions(), hideHlHiddenLineCommand);
    // "元に戻す(&U)" as the Edit menu and Ctrl+Z run it.
    QAction* undo = frame.action(hideHlUndoCommand);
    ASSERT_NE(hiddenLine, nullptr);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(hiddenLine->text(), QStringLiteral("陰線処理(&H)..."));
    QxDocumentPrompts* programPrompts = document.prompts();
    document.setPrompts(&prompts);
    const std::string withoutCube = folder.file("without-cube.dxf");
    const std::string withCube = folder.file("with-cube.dxf");
    prompts.savePaths = {withoutCube, withCube};

    // The runs use the view's camera as it is then: the same as above.
    const auto cameraKept = [&] {
        const HideHlImagePoint a = hideHlImage(view.camera(), polylineStart);
        const HideHlImagePoint b = hideHlImage(view.camera(), polylineEnd);
        return std::fabs(a[0] - picture.polylineStart[0]) < 1e-9 &&
               std::fabs(a[1] - picture.polylineStart[1]) < 1e-9 &&
               std::fabs(b[0] - picture.polylineEnd[0]) < 1e-9 &&
               std::fabs(b[1] - picture.polylineEnd[1]) < 1e-9 && view.clientHeight() == height;
    };

    // The cube hidden: the whole polyline and nothing else.
    ASSERT_TRUE(cameraKept());
    bool answered = false;
    watch = hideHlAnswerHiddenLineDialog(answered);
    hideHlChoose(app, *hiddenLine);
    hideHlExpectActed(watch);
    EXPECT_TRUE(answered);

    // Undo shows the cube again.
    ASSERT_NO_FATAL_FAILURE(hideHlChoose(app, *undo));
    EXPECT_TRUE(cube->isVisible());
    EXPECT_EQ(history.position(), history.count() - 2);

    ASSERT_TRUE(cameraKept());
    answered = false;
    watch = hideHlAnswerHiddenLineDialog(answered);
    hideHlChoose(app, *hiddenLine);
    hideHlExpectActed(watch);
    EXPECT_TRUE(answered);
    document.setPrompts(programPrompts);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_TRUE(prompts.savePaths.empty());

    const double polylineLength = std::hypot(picture.polylineEnd[0] - picture.polylineStart[0],
                                             picture.polylineEnd[1] - picture.polylineStart[1]);
    const double slack = hideHlPixelTolerance / polylineLength;
    const auto polylineRuns = [&](const std::vector<HideHlEntity>& entities,
                                  std::vector<HideHlEntity>& others) {
        std::vector<HideHlRun> runs;
        for (const HideHlEntity& e : entities) {
            HideHlRun run{};
            if (hideHlRunAlong(e, picture.polylineStart, picture.polylineEnd, run))
                runs.push_back(run);
            else
                others.push_back(e);
        }
        return hideHlMerge(runs, slack);
    };

    std::vector<HideHlEntity> strays;
    const std::vector<HideHlRun> whole = polylineRuns(hideHlDxfLines(withoutCube, height), strays);
    EXPECT_TRUE(strays.empty()) << strays.size() << " lines besides the polyline";
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_NEAR(whole[0][0], 0.0, slack);
    EXPECT_NEAR(whole[0][1], 1.0, slack);

    // The cube shown: the polyline lacks exactly the stretch inside the
    // cube's image; everything else lies on the cube's visible edges and
    // covers each of them.
    std::vector<HideHlEntity> cubeLines;
    const std::vector<HideHlRun> seen = polylineRuns(hideHlDxfLines(withCube, height), cubeLines);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0][0], 0.0, slack);
    EXPECT_NEAR(seen[0][1], picture.enter, slack);
    EXPECT_NEAR(seen[1][0], picture.leave, slack);
    EXPECT_NEAR(seen[1][1], 1.0, slack);

    std::vector<std::vector<HideHlRun>> edgeRuns(picture.visibleEdges.size());
    for (const HideHlEntity& line : cubeLines) {
        bool onEdge = false;
        for (std::size_t k = 0; k < picture.visibleEdges.size() && !onEdge; ++k) {
            const auto& [i, j] = picture.visibleEdges[k];
            HideHlRun run{};
            if (hideHlRunAlong(line, hideHlImage(camera, hideHlCorner(i)),
                               hideHlImage(camera, hideHlCorner(j)), run)) {
                edgeRuns[k].push_back(run);
                onEdge = true;
            }
        }
        EXPECT_TRUE(onEdge) << "a line off the cube's visible edges: " << line[0] << "," << line[1]
                            << " - " << line[2] << "," << line[3];
    }
    for (std::size_t k = 0; k < picture.visibleEdges.size(); ++k) {
        const auto& [i, j] = picture.visibleEdges[k];
        const HideHlImagePoint a = hideHlImage(camera, hideHlCorner(i));
        const HideHlImagePoint b = hideHlImage(camera, hideHlCorner(j));
        const double edgeSlack = hideHlPixelTolerance / std::hypot(b[0] - a[0], b[1] - a[1]);
        const std::vector<HideHlRun> covered = hideHlMerge(edgeRuns[k], edgeSlack);
        ASSERT_EQ(covered.size(), 1u) << "edge " << i << "-" << j;
        EXPECT_NEAR(covered[0][0], 0.0, edgeSlack) << "edge " << i << "-" << j;
        EXPECT_NEAR(covered[0][1], 1.0, edgeSlack) << "edge " << i << "-" << j;
    }
}

} // namespace
