// "属性(&O)...": the selection step, the type dialogs in their fixed order
// sharing one entry, the drawing lock around every kind's change, and the
// message lists of several camera paths, joints and lights.

#include "commands/document/QxAttributeCommand.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPointAttributes.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineAttributes.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "figures/groups/QxJointFigureDialogs.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshAttributes.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each kind's dialog notes its run (and the lock depth then) and answers
// from `accept`.
struct AttributeCmdLog {
    std::vector<std::string> runs;
    bool accept = true;
};

// Answers from the shared log, so a test steers the point, polyline and mesh dialogs with one flag
// and reads their runs as one sequence.
class AttributeCmdPointDialog : public QxPointAttributeDialog {
public:
    explicit AttributeCmdPointDialog(AttributeCmdLog& log) : log_(log) {}
    bool run(QxPointAttributeValues&) override {
        log_.runs.push_back("point");
        return log_.accept;
    }

private:
    AttributeCmdLog& log_;
};

class AttributeCmdPolylineDialog : public QxPolylineAttributeDialog {
public:
    explicit AttributeCmdPolylineDialog(AttributeCmdLog& log) : log_(log) {}
    bool run(QxPolylineAttributeValues&) override {
        log_.runs.push_back("polyline");
        return log_.accept;
    }

private:
    AttributeCmdLog& log_;
};

class AttributeCmdMeshDialog : public QxTriangleMeshAttributeDialog {
public:
    explicit AttributeCmdMeshDialog(AttributeCmdLog& log) : log_(log) {}
    bool run(QxTriangleMeshAttributeValues&) override {
        log_.runs.push_back("mesh");
        return log_.accept;
    }

private:
    AttributeCmdLog& log_;
};

// Accepts each time and samples the lock depth from the view manager, which shows whether the
// drawing was locked while the user would be typing.
class AttributeCmdCameraPathDialog : public QxCameraPathAttributeDialog {
public:
    explicit AttributeCmdCameraPathDialog(FakeViewManager& views) : views_(views) {}
    bool run(std::u16string& name, const std::u16string&) override {
        depthWhileOpen = views_.lockDepth;
        name = u"renamed";
        return true;
    }
    // Stays -1 until the dialog runs, so a check for 0 also fails when the dialog was never
    // opened.
    int depthWhileOpen = -1;

private:
    FakeViewManager& views_;
};

class AttributeCmdLightDialogs : public QxLightDialogs {
public:
    explicit AttributeCmdLightDialogs(FakeViewManager& views) : views_(views) {}
    bool runLightProperties(QxLightPropertyValues& values) override {
        depthWhileOpen = views_.lockDepth;
        values.power = 3.0f;
        return true;
    }
    void showMessageList(const std::u16string&, const std::u16string&) override {}
    int depthWhileOpen = -1;

private:
    FakeViewManager& views_;
};

namespace {

QxPolylineFigure* attributeCmdPolyline() {
    QxPointListShape list;
    list.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    return new QxPolylineFigure(list, nullptr);
}

QxTriangleMeshFigure* attributeCmdMesh() {
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    // One triangle: the three lists name its first, second and third corner, here points 0, 1 and
    // 2. The contents of `accepted` are not looked at.
    shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0}, {1}, {2});
    auto* figure = new QxTriangleMeshFigure();
    figure->setShape(shape);
    return figure;
}

// The second and third lists hold end points, not vectors: at the vertex (1, 0, 0) the end points
// (1, 1, 0) and (1, 0, 1) mean a direction along y and an upper vector along z.
QxCameraPathFigure* attributeCmdCameraPath() {
    return new QxCameraPathFigure(
        QxCameraPath({{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}, {{0, 0, 1}, {1, 0, 1}}));
}

} // namespace

class AttributeCommandFrameTest : public CommandFixture {
protected:
    // `log` is declared before the dialogs and so is built first; moving it below them would hand
    // them a reference to an object not yet constructed.
    AttributeCommandFrameTest() : point_(log), polyline_(log), mesh_(log) {
        setPointAttributeDialog(&point_);
        setPolylineAttributeDialog(&polyline_);
        setTriangleMeshAttributeDialog(&mesh_);
    }
    // The installed pointers lead to members of this fixture, so they are cleared before those
    // members go away; a later test would otherwise reach destroyed dialogs.
    ~AttributeCommandFrameTest() override {
        setPointAttributeDialog(nullptr);
        setPolylineAttributeDialog(nullptr);
        setTriangleMeshAttributeDialog(nullptr);
    }
    // Needs at least one material in the document. The figure is already selected when the
    // document receives it.
    void addSelected(QxModelFigure* figure) {
        figure->setMaterial(document->getMaterialList().front());
        figure->select(true);
        document->addFigure(figure);
    }
    int entries() const { return document->undoHistory().count(); }

    AttributeCmdLog log;

private:
    AttributeCmdPointDialog point_;
    AttributeCmdPolylineDialog polyline_;
    AttributeCmdMeshDialog mesh_;
};

// Each case adds its figures in the reverse of the expected dialog order (polyline before point,
// mesh before polyline), so a pass shows that the order comes from the command and not from the
// figure list. Two accepted dialogs still add one undo entry, and two cancelled ones add none.
TEST_F(AttributeCommandFrameTest, TypeDialogsComeInTheirOrderUnderOneEntry) {
    struct Case {
        const char* name;
        std::vector<std::string> order;
        bool accept;
        int newEntries;
    };
    const Case cases[] = {
        {"polyline and point", {"point", "polyline"}, true, 1},
        {"meshes and polylines", {"polyline", "mesh"}, true, 1},
        {"all cancelled", {"polyline", "mesh"}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one document; figures left from earlier cases are deselected so that
        // they don't open dialogs of their own.
        for (QxModelFigure* figure : document->getFigureList())
            figure->select(false);
        if (c.order.front() == "point") {
            addSelected(attributeCmdPolyline());
            addSelected(new QxPointFigure(Qx3DPoint{0, 0, 0}));
        } else {
            addSelected(attributeCmdMesh());
            addSelected(attributeCmdPolyline());
        }
        log.runs.clear();
        log.accept = c.accept;
        const int before = entries();
        onEditAttributes(*document);
        EXPECT_EQ(log.runs, c.order);
        // An assertion, because the name check below reads the last entry and would use index -1
        // on an empty history.
        ASSERT_EQ(entries(), before + c.newEntries);
        if (c.newEntries > 0) {
            std::u16string name;
            document->undoHistory().record(entries() - 1)->getName(name);
            EXPECT_EQ(name, u"図形の属性変更");
        }
    }
    EXPECT_EQ(views.lastSelectionCommand, 33164);
    EXPECT_TRUE(views.lastSelectionRequest.anyType);
    EXPECT_FALSE(views.lastSelectionRequest.parts);
    EXPECT_EQ(views.lockDepth, 0);
}

// Both points stay unselected, so even the point dialog, which would otherwise be due, must not
// run.
TEST_F(AttributeCommandFrameTest, NothingSelectedOpensNoDialog) {
    document->addFigure(new QxPointFigure(Qx3DPoint{0, 0, 0}));
    document->addFigure(new QxPointFigure(Qx3DPoint{1, 0, 0}));
    onEditAttributes(*document);
    EXPECT_TRUE(log.runs.empty());
}

// One camera path and one light, each with a dialog that accepts. The lock may be taken only after
// a dialog has closed, when the new name and power are written.
TEST_F(AttributeCommandFrameTest, LightsAndCameraPathsChangeUnderTheDrawingLockNotWhileTheDialogIsOpen) {
    AttributeCmdCameraPathDialog pathDialog(views);
    AttributeCmdLightDialogs lightDialogs(views);
    setCameraPathAttributeDialog(&pathDialog);
    setLightDialogs(&lightDialogs);
    QxCameraPathFigure* path = attributeCmdCameraPath();
    path->select(true);
    document->addFigure(path);
    auto* light = new QxLightFigure();
    light->select(true);
    document->addFigure(light);
    // Drops the calls made while the figures were added, so that the lockDrawing count below comes
    // from the command alone.
    views.clearCalls();

    onEditAttributes(*document);
    // The dialogs are locals, so they are uninstalled before the function can end.
    setCameraPathAttributeDialog(nullptr);
    setLightDialogs(nullptr);

    EXPECT_EQ(pathDialog.depthWhileOpen, 0);
    EXPECT_EQ(lightDialogs.depthWhileOpen, 0);
    EXPECT_EQ(path->getName(), u"renamed");
    EXPECT_FLOAT_EQ(static_cast<float>(light->getLight().power), 3.0f);
    EXPECT_GE(views.count("lockDrawing"), 2) << "one lock for each kind's change";
    EXPECT_EQ(views.lockDepth, 0);
}

// With two of a kind, a summary takes the place of the dialog that a single one opens. No joint
// figure is made: the joint handler is called directly, which is why its title comes first.
TEST_F(AttributeCommandFrameTest, SeveralCameraPathsJointsAndLightsShowTheirSummaryInTheMessageList) {
    installAttributeMessageLists();
    ASSERT_NE(getLightDialogs(), nullptr);
    QxLightPropertyValues values;
    EXPECT_FALSE(getLightDialogs()->runLightProperties(values)) << "no light dialog yet";
    // Paths are added before lights, yet the light summary is expected first, so the order of
    // adding does not decide.
    for (int k = 0; k < 2; ++k) {
        QxCameraPathFigure* path = attributeCmdCameraPath();
        path->select(true);
        document->addFigure(path);
        auto* light = new QxLightFigure();
        light->select(true);
        document->addFigure(light);
    }
    getJointMessageListHandler()(u"joint title", u"joint text");
    onEditAttributes(*document);
    removeAttributeMessageLists();
    EXPECT_EQ(getLightDialogs(), nullptr);

    std::vector<std::u16string> titles;
    for (const ScriptedCommandDialogs::MessageList& list : dialogs.messageLists)
        titles.push_back(list.title);
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"joint title", u"複数の光源", u"複数のカメラ経路"}));
}
