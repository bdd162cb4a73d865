// The program's own start-up installs the windows document commands share
// and registers the commands whose update rule the document supplies; in the
// started program a segment, a triangle, a triangle mesh and an arc cut by
// lines of the main view are each replaced by their pieces in one step that
// undo takes back exactly.

#include "app/CMainFrame.h"
#include "app/RegisterDocumentFrameCommands.h"
#include "app/CMy3DViewApp.h"
#include "app/QxCommandDialogsQt.h"
#include "commands/document/QxCommandDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxActiveViewCamera.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxArc.h"
#include "geometry/QxCamera.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class DocumentFrameStartupTest : public ::testing::Test {
protected:
    DocumentFrameStartupTest()
        : settingsFolders_(folder_), savedOptions_(getApplicationOptions()) {}
    ~DocumentFrameStartupTest() override {
        app.ExitInstance();
        getApplicationOptions() = savedOptions_;
    }

    void start() {
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.document, nullptr);
        ASSERT_NE(app.viewManager, nullptr);
        ASSERT_NE(app.mainFrame, nullptr);
    }

    WqzTestFolder folder_;
    endToEnd::SettingsFolders settingsFolders_;
    QxApplicationOptions savedOptions_;

protected:
    CMy3DViewApp app;
};

TEST_F(DocumentFrameStartupTest, StartUpInstallsTheCommandWindowsAndExitRemovesThem) {
    EXPECT_EQ(commandDialogs(), nullptr);
    start();
    EXPECT_NE(dynamic_cast<QxCommandDialogsQt*>(commandDialogs()), nullptr);
    app.ExitInstance();
    EXPECT_EQ(commandDialogs(), nullptr);
}

TEST_F(DocumentFrameStartupTest, CommandsOfOtherClassesAreKnownWithTheDocumentsRule) {
    start();
    QxCommandRegistry& registry = app.mainFrame->commands();
    struct Expected {
        int id;
        const char16_t* menuText;
    };
    const Expected expected[] = {
        {32863, u"選択された図形の頂点の書き出し(&E)..."},
        {33132, u"選択された図形の書き出し(&O)..."},
        {57634, u"図形をクリップボードにコピー(&C)"},
        {33215, u"VRML(v1.0)出力..."},
        {32816, u"点の書き出し(&P)..."},
        {32817, u"線の書き出し(L)..."},
        {32818, u"面の書き出し(&F)..."},
    };
    ASSERT_EQ(documentFrameCommandIds().size(), std::size(expected));
    for (const Expected& e : expected) {
        const QxCommand* command = registry.find(e.id);
        ASSERT_NE(command, nullptr) << e.id;
        EXPECT_EQ(command->menuText, e.menuText) << e.id;
        EXPECT_TRUE(command->update) << e.id;
        // The copy, the selection export, the simple VRML output and the CSV
        // exports have their handlers.
        EXPECT_TRUE(command->handler) << e.id;
    }
}

// The main view's camera, the plane through the origin facing it, and the
// view lines (near and far point of the pick ray) through world points.
class MainViewCutGeometry {
public:
    explicit MainViewCutGeometry(const QxCamera& camera) : camera_(camera) {
        double x = 0.0;
        double y = 0.0;
        camera_.worldToScreen(Qx3DPoint(0, 0, 0), x, y);
        const Qx3DSegment ray = camera_.getScreenLine(x, y);
        direction = (ray.getEnd() - ray.getStart()).normalized();
        const Qx3DPoint other = std::fabs(direction.x) < 0.9 ? Qx3DPoint(1, 0, 0)
                                                             : Qx3DPoint(0, 1, 0);
        u = Qx3DPoint::cross(direction, other).normalized();
        v = Qx3DPoint::cross(direction, u).normalized();
    }

    Qx3DPoint at(double a, double b) const { return u * a + v * b; }

    // One view line through each point, in order.
    std::vector<Qx3DPoint> viewLines(const std::vector<Qx3DPoint>& points) const {
        std::vector<Qx3DPoint> lines;
        for (const Qx3DPoint& p : points) {
            double x = 0.0;
            double y = 0.0;
            camera_.worldToScreen(p, x, y);
            // The pick ray from the screen, lengthened beyond the point so
            // that it passes the figures whatever depth range the view
            // holds; it starts in front of the point (the arc's cut
            // projects the starts).
            const Qx3DSegment ray = camera_.getScreenLine(x, y);
            const Qx3DPoint along = (ray.getEnd() - ray.getStart()).normalized();
            const bool startsInFront = Qx3DPoint::dot(along, p - ray.getStart()) > 0.0;
            lines.push_back(startsInFront ? ray.getStart() : p - along * 1000.0);
            lines.push_back(p + along * 1000.0);
        }
        return lines;
    }

    Qx3DPoint direction;
    Qx3DPoint u;
    Qx3DPoint v;

private:
    const QxCamera& camera_;
};

TEST_F(DocumentFrameStartupTest, FiguresCutByTheMainViewsLinesAreReplacedByTheirPieces) {
    start();
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& views = *app.viewManager;
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    // The cut tool's camera: the main view's.
    setActiveViewCameraSource([main]() -> const QxCamera* { return &main->camera(); });
    // The view has its size and camera once it painted.
    endToEnd::captureView(*main, document);
    double cx = 0.0;
    double cy = 0.0;
    main->camera().worldToScreen(Qx3DPoint(0, 0, 0), cx, cy);
    double ux = 0.0;
    double uy = 0.0;
    main->camera().worldToScreen(Qx3DPoint(1, 1, 1), ux, uy);
    ASSERT_GT(std::fabs(ux - cx) + std::fabs(uy - cy), 1.0) << "the main view projects";
    const MainViewCutGeometry g(main->camera());
    QxMaterial* material = document.getMaterialList().front();

    struct Case {
        const char* name;
        std::function<QxModelFigure*()> make;
        std::vector<Qx3DPoint> through; // the points the view lines pass
        int type;
    };
    const std::vector<Case> cases = {
        {"segment",
         [&] { return new QxLineSegmentFigure(Qx3DSegment(g.at(-2, 0), g.at(2, 0)), material); },
         {g.at(0.3, -3), g.at(0.3, 3)},
         kFigureLineSegment},
        {"triangle",
         [&] {
             return new QxTriangleFigure(Qx3DTriangle(g.at(-2, -2), g.at(2, -2), g.at(0, 2)),
                                         material);
         },
         {g.at(0.2, -3), g.at(0.2, 3)},
         kFigureTriangle},
        {"triangle mesh",
         [&] {
             auto* shape = new QxTriangleMeshShape();
             std::vector<bool> accepted;
             shape->build(accepted, {g.at(-2, -2), g.at(2, -2), g.at(2, 2), g.at(-2, 2)}, {0, 0},
                          {1, 2}, {2, 3});
             auto* mesh = new QxTriangleMeshFigure();
             mesh->setShape(shape);
             mesh->setMaterial(material);
             return mesh;
         },
         {g.at(0.5, -3), g.at(0.5, 3)},
         kFigureTriangleMesh},
        {"arc",
         [&] {
             // Half a circle of radius 2 from 2u over 2v or −2v: the line
             // along v through 0.5u crosses it once.
             return new QxArcFigure(QxArc(Qx3DPoint(0, 0, 0), g.direction, g.u * 2.0,
                                          3.14159265358979),
                                    material);
         },
         {g.at(0.5, 3.0), g.at(0.5, -3.0)},
         kFigureArc},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        document.addFigure(new QxPointFigure(g.at(5, 5), material));
        QxModelFigure* figure = c.make();
        document.addFigure(figure);
        document.addFigure(new QxPointFigure(g.at(-5, 5), material));
        const std::vector<QxModelFigure*> before = document.getFigureList();
        const int position = static_cast<int>(before.size()) - 2;

        std::vector<int> added;
        QxCompoundUndoRecord* record = figure->cutByLine(added, position, g.viewLines(c.through),
                                                         false, &views, &document);
        ASSERT_NE(record, nullptr);
        document.addUndoRecord(record);

        const std::vector<QxModelFigure*>& after = document.getFigureList();
        EXPECT_EQ(std::count(after.begin(), after.end(), figure), 0) << "the figure left";
        int pieces = 0;
        for (const QxModelFigure* f : after)
            if (std::find(before.begin(), before.end(), f) == before.end()) {
                EXPECT_EQ(f->getType(), c.type);
                ++pieces;
            }
        EXPECT_GE(pieces, 2);
        EXPECT_EQ(after.size(), before.size() - 1 + static_cast<std::size_t>(pieces));
        if (c.type == kFigureArc) {
            double sweep = 0.0;
            for (const QxModelFigure* f : after)
                if (f->getType() == kFigureArc)
                    sweep += static_cast<const QxArcFigure*>(f)->getArc()->getAngle();
            EXPECT_NEAR(sweep, 3.14159265358979, 1e-9) << "only the pieces are left";
        }

        ASSERT_TRUE(document.undoLastEdit());
        EXPECT_EQ(document.getFigureList(), before);
        ASSERT_TRUE(document.redoNextEdit());
        EXPECT_EQ(std::count(document.getFigureList().begin(), document.getFigureList().end(),
                             figure),
                  0);
        ASSERT_TRUE(document.undoLastEdit());
        EXPECT_EQ(document.getFigureList(), before);
    }
}

} // namespace
