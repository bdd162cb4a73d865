// The program's own start-up registers the hidden-line image command, puts it
// in "編集(&E)" with its enable rule and installs its dialog (taken out again
// at exit). End to end: the program opens a triangle-mesh cube, a polyline
// passes behind it, and the command run from its menu item writes a DXF file
// whose polyline runs stop where the cube hides it.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxFormDialog.h"
#include "geometry/QxCamera.h"
#include "geometry/QxPointList.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"
#include "view/QxHiddenLineForm.h"
#include "view/QxHiddenLineImage.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int hlStartupCommand = 33134;

// Dialog 363 scripted: always a file.
struct HlStartupToFile : QxFormDialog<QxHiddenLineForm> {
    bool run(QxHiddenLineForm& form) override {
        form.destination = QxHiddenLineForm::file;
        return true;
    }
};

// The LINE entities of a DXF file as (x1, y1, x2, y2) in view pixels (y
// turned back down with the view's height).
std::vector<std::array<double, 4>> hlStartupEntities(const std::string& path, int height) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::vector<std::array<double, 4>> out;
    for (std::size_t i = 0; i + 15 < lines.size(); ++i) {
        if (lines[i] != "0" || lines[i + 1] != "LINE")
            continue;
        out.push_back({std::stod(lines[i + 5]), height - std::stod(lines[i + 7]),
                       std::stod(lines[i + 11]), height - std::stod(lines[i + 13])});
    }
    return out;
}

class ViewHiddenLineStartupTest : public ProgramStartupTest {
protected:
    bool enabledInMenu() {
        app.document->updateFigureStatistics();
        app.mainFrame->updateCommandStates();
        QAction* item = menuWalk::placedItem(*app.mainFrame, hlStartupCommand);
        return item != nullptr && item->isEnabled();
    }
};

TEST_F(ViewHiddenLineStartupTest, CommandIsInItsMenuWithItsRuleAndItsDialog) {
    EXPECT_EQ(installedFormDialog<QxHiddenLineForm>(), nullptr);
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    EXPECT_NE(installedFormDialog<QxHiddenLineForm>(), nullptr);
    EXPECT_TRUE(app.mainFrame->commands().contains(hlStartupCommand));
    const QxMenuPlacement* placement = findMenuPlacement(hlStartupCommand);
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->path, std::vector<std::u16string>{u"編集(&E)"});
    QAction* item = menuWalk::placedItem(*app.mainFrame, hlStartupCommand);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("陰線処理(&H)..."));

    EXPECT_FALSE(enabledInMenu()) << "empty document";
    QxPointListShape list;
    list.setPoints({Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)});
    auto* polyline = new QxPolylineFigure(list, nullptr);
    app.viewManager->lockDrawing();
    app.document->addFigure(polyline);
    app.viewManager->unlockDrawing();
    EXPECT_TRUE(enabledInMenu()) << "a visible polyline";
    app.viewManager->lockDrawing();
    polyline->setVisible(false);
    app.viewManager->unlockDrawing();
    EXPECT_FALSE(enabledInMenu()) << "a hidden polyline";

    app.ExitInstance();
    started = false;
    EXPECT_EQ(installedFormDialog<QxHiddenLineForm>(), nullptr);
}

TEST_F(ViewHiddenLineStartupTest, DxfLacksThePolylineBehindTheCube) {
    const std::string cubePath = folder.file("cube.kme");
    endToEnd::writeCubeDocument(cubePath, folder.file("writer-autosave"));
    ASSERT_TRUE(app.InitInstance({cubePath}));
    started = true;
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& manager = *app.viewManager;
    ASSERT_EQ(document.getFigureList().size(), 1u);
    QxModelFigure* cube = document.getFigureList().front();
    // The cube is fitted into the primary view before the test looks at it.
    endToEnd::captureView(*manager.views()[1], document);

    // A polyline 12 behind the cube's centre, across the view.
    Qx3DView& view = *manager.views()[1];
    const QxCamera& camera = view.camera();
    const int width = view.clientWidth();
    const int height = view.clientHeight();
    const Qx3DSegment centreRay = camera.getScreenLine(width / 2.0, height / 2.0);
    const Qx3DPoint depth = centreRay.getDirection().normalized();
    const Qx3DPoint across =
        (camera.getScreenLine(width / 2.0 + 10, height / 2.0).getStart() - centreRay.getStart())
            .normalized();
    const Qx3DPoint behind = depth * 12.0;
    // Long enough to stick out on both sides of the cube's image, short
    // enough to stay inside the view.
    const auto image = [&camera](const Qx3DPoint& p) {
        double x = 0, y = 0;
        camera.worldToScreen(p, x, y);
        return std::array<double, 2>{x, y};
    };
    const std::array<double, 2> centreImage = image(behind);
    const auto acrossImage = [&](const Qx3DPoint& p) {
        const std::array<double, 2> i = image(p);
        const std::array<double, 2> e = image(behind + across);
        const double dx = e[0] - centreImage[0], dy = e[1] - centreImage[1];
        return ((i[0] - centreImage[0]) * dx + (i[1] - centreImage[1]) * dy) / std::hypot(dx, dy);
    };
    double cubeReach = 0;
    for (int k = 0; k < 8; ++k)
        cubeReach = std::max(cubeReach, std::fabs(acrossImage(Qx3DPoint(
                                            k & 1 ? 5 : -5, k & 2 ? 5 : -5, k & 4 ? 5 : -5))));
    double half = 6;
    while (half < 200 && (std::fabs(acrossImage(behind + across * half)) < cubeReach + 10 ||
                          std::fabs(acrossImage(behind - across * half)) < cubeReach + 10))
        half += 0.5;
    const std::vector<Qx3DPoint> ends{behind + across * half, behind - across * half};
    for (const Qx3DPoint& end : ends) {
        const std::array<double, 2> i = image(end);
        ASSERT_GT(i[0], 2);
        ASSERT_LT(i[0], width - 2);
        ASSERT_GT(i[1], 2);
        ASSERT_LT(i[1], height - 2);
    }
    QxPointListShape list;
    list.setPoints({behind - across * half, behind, behind + across * half});
    manager.lockDrawing();
    document.addFigure(new QxPolylineFigure(list, nullptr));
    manager.unlockDrawing();

    HlStartupToFile toFile;
    installFormDialog<QxHiddenLineForm>(&toFile);
    FakeDocumentPrompts prompts;
    QxDocumentPrompts* programPrompts = document.prompts();
    document.setPrompts(&prompts);
    const std::string seen = folder.file("seen.dxf");
    const std::string hidden = folder.file("hidden.dxf");
    prompts.savePaths = {seen, hidden};
    QAction* item = menuWalk::placedItem(*app.mainFrame, hlStartupCommand);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(enabledInMenu());
    item->trigger();
    // The cube out of the picture (its flag, as the hide commands set it).
    manager.lockDrawing();
    cube->setVisible(false);
    manager.unlockDrawing();
    ASSERT_TRUE(enabledInMenu());
    item->trigger();
    document.setPrompts(programPrompts);
    installFormDialog<QxHiddenLineForm>(nullptr);
    EXPECT_TRUE(prompts.messages.empty());

    // The polyline's image and the image of its middle, behind the cube.
    double ax = 0, ay = 0, bx = 0, by = 0, mx = 0, my = 0;
    camera.worldToScreen(behind - across * half, ax, ay);
    camera.worldToScreen(behind + across * half, bx, by);
    camera.worldToScreen(behind, mx, my);
    const double length = std::hypot(bx - ax, by - ay);
    ASSERT_GT(length, 10);
    const auto alongPolyline = [&](double x, double y) {
        return std::fabs((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length < 0.5;
    };
    // Where along the polyline's image (0 at its start, 1 at its end).
    const auto at = [&](double x, double y) {
        return ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / (length * length);
    };
    const double middle = at(mx, my);
    const auto polylineRuns = [&](const std::vector<std::array<double, 4>>& entities) {
        std::vector<std::array<double, 2>> runs;
        for (const auto& e : entities)
            if (alongPolyline(e[0], e[1]) && alongPolyline(e[2], e[3]))
                runs.push_back({std::min(at(e[0], e[1]), at(e[2], e[3])),
                                std::max(at(e[0], e[1]), at(e[2], e[3]))});
        return runs;
    };

    // Seen with the cube: two runs, from the polyline's start and to its
    // end, neither reaching the middle; the cube's own edges besides.
    const auto seenEntities = hlStartupEntities(seen, height);
    const auto seenRuns = polylineRuns(seenEntities);
    ASSERT_EQ(seenRuns.size(), 2u);
    const auto& first = seenRuns[0][0] < seenRuns[1][0] ? seenRuns[0] : seenRuns[1];
    const auto& second = seenRuns[0][0] < seenRuns[1][0] ? seenRuns[1] : seenRuns[0];
    EXPECT_NEAR(first[0], 0.0, 1e-6);
    EXPECT_LT(first[1], middle - 0.1);
    EXPECT_GT(second[0], middle + 0.1);
    EXPECT_NEAR(second[1], 1.0, 1e-6);
    EXPECT_GE(seenEntities.size(), 2u + 4u) << "the cube's visible edges";

    // Without the cube: the whole polyline, nothing else.
    const auto hiddenEntities = hlStartupEntities(hidden, height);
    const auto hiddenRuns = polylineRuns(hiddenEntities);
    EXPECT_EQ(hiddenEntities.size(), hiddenRuns.size());
    ASSERT_EQ(hiddenRuns.size(), 2u) << "one run per polyline segment";
    for (const auto& run : hiddenRuns) {
        EXPECT_TRUE(std::fabs(run[0]) < 1e-6 || std::fabs(run[0] - middle) < 1e-6);
        EXPECT_TRUE(std::fabs(run[1] - 1) < 1e-6 || std::fabs(run[1] - middle) < 1e-6);
    }
}

} // namespace
