// The measuring operations and the camera-path operation driven through a
// scripted view, the recording view manager and a real document.

#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "interaction/QxCameraPathStations.h"
#include "interaction/QxMakeCameraPathDialog.h"
#include "interaction/QxMakeCameraPathHandler.h"
#include "interaction/QxMeasureHandlers.h"
#include "interaction/QxPointMarkerDrawer.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <memory>
#include <string>

namespace {

// The camera-path dialog as a script: fields set by the test, calls recorded.
class ScriptedCameraPathDialog : public QxMakeCameraPathDialog {
public:
    // The reference is kept for the dialog's whole life, so the handler must outlive the dialog it
    // is given to.
    explicit ScriptedCameraPathDialog(QxMakeCameraPathHandler& h) : handler(h) {}
    std::u16string getName() const override { return name; }
    int getLookMode() const override { return lookMode; }
    Qx3DPoint getLookVector() const override { return look; }
    // Both setters write the same field, so look holds a direction or a point depending on which
    // the handler called last.
    void setLookVectorFromWorld(const Qx3DPoint& v) override { look = v; }
    void setLookPoint(const Qx3DPoint& p) override { look = p; }
    // The paths are made while the operation is still current. The reset comes last because it
    // ends the operation.
    void pressOk() override {
        handler.makeCameraPaths();
        handler.viewManager().resetToDefaultInteraction();
    }
    // What the dialog does when the user picks another look mode.
    void switchLookMode(int mode) {
        // The pending pick is dropped while getLookMode() still returns the old mode, so the
        // handler never sees a first point under a mode it was not clicked in.
        handler.cancelPendingPick();
        lookMode = mode;
    }

    QxMakeCameraPathHandler& handler;
    std::u16string name = u"P";
    // Tests that pick a direction or a point must call switchLookMode first, since this mode takes
    // neither.
    int lookMode = cameraLooksAlongPath;
    Qx3DPoint look;
};

class MeasureOperationsTest : public DocumentFixture {
protected:
    MeasureOperationsTest() {
        views.documentForViews = document.get();
        // Both forms remember choices beyond their own lifetime. Without the resets a mode chosen
        // in one test would be the starting mode of the next.
        QxMeasureLengthForm::resetRemembered();
        QxMeasureAngleForm::resetRemembered();
        installMakeCameraPathDialog([this](QxMakeCameraPathHandler& handler) {
            auto made = std::make_unique<ScriptedCameraPathDialog>(handler);
            // The caller owns the dialog. The fixture keeps a plain pointer to read the fields,
            // which is good only as long as the operation holds the dialog.
            dialog = made.get();
            return made;
        });
    }
    ~MeasureOperationsTest() override {
        // A running operation is ended here because the members, the scripted view among them, are
        // still alive in the destructor's body. The dialog maker goes afterwards, since its lambda
        // holds this fixture's address.
        views.installDefaultInteraction();
        installMakeCameraPathDialog(nullptr);
    }

    // Starts the operation through the view manager, as the program would, and gives back the
    // running handler. The handler's own arguments come first and the view manager last, which is
    // the order the constructors used here expect.
    template <class Handler, class... Args> Handler& start(int mode, Args&&... args) {
        views.startInteraction(mode, [&] {
            return std::make_unique<Handler>(std::forward<Args>(args)..., views);
        });
        auto* handler = dynamic_cast<Handler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        return *handler;
    }
    // A left click answered with the world point p.
    void click(QxInteractionHandler& handler, const Qx3DPoint& p) {
        // The answer is queued before the event because the handler asks the view for the point
        // while it handles the click. The pixel itself does not matter.
        view.pointAnswers.push_back({true, p, {0, 0, 1}});
        QxMousePoint pixel{100, 100};
        handler.onLButtonDown(pixel, view);
    }
    // Queues no answer: the right button steps back and needs no world point.
    void rightClick(QxInteractionHandler& handler) {
        QxMousePoint pixel{100, 100};
        handler.onRButtonDown(pixel, view);
    }
    void move(QxInteractionHandler& handler) {
        QxMousePoint pixel{300, 200};
        handler.onMouseMove(pixel, view);
    }
    // Returns the index of the new figure, taken as the last in the list: 0 when the document was
    // empty before.
    int addPolyline(const std::vector<Qx3DPoint>& points) {
        QxPointList list;
        list.setPoints(points);
        document->addFigure(new QxPolylineFigure(list, document->getMaterialList()[0]));
        return static_cast<int>(document->getFigureList().size()) - 1;
    }

    QxScriptedView view;
    // Not owned, and null until a camera-path operation has been started.
    ScriptedCameraPathDialog* dialog = nullptr;
};

TEST_F(MeasureOperationsTest, LengthMarksBothPointsAndTheBandFollowsTheMouse) {
    auto& handler = start<QxMeasureLengthHandler>(measureLengthMode);
    EXPECT_TRUE(views.undoAllowed);
    EXPECT_EQ(views.statusMessages.back(),
              u"左クリック：測定する長さを2点で指定します。右クリック：始点を解除します。");

    // The same point is clicked twice with a mouse move between. The move draws one band, and the
    // second click must remove it and give exactly zero for both distances.
    click(handler, {1, 1, 1});
    EXPECT_FALSE(handler.isAwaitingFirst());
    move(handler);
    EXPECT_EQ(view.bands.size(), 1u);
    click(handler, {1, 1, 1});
    EXPECT_TRUE(view.bands.empty());
    EXPECT_EQ(handler.form().length, 0.0);
    EXPECT_EQ(handler.form().planeDistance, 0.0);

    // No reset is needed after a finished measurement: the next click is a first point again.
    click(handler, {0, 0, 0});
    click(handler, {3, 4, 12});
    // The differences are 3, 4 and 12, so the length is the root of 9 + 16 + 144 = 169, which is
    // 13.
    EXPECT_EQ(handler.form().length, 13.0);
    ASSERT_EQ(views.temporaryFigures.size(), 3u); // first point, segment, second point
    EXPECT_EQ(views.temporaryFigures[1].points.size(), 2u);
    EXPECT_EQ(views.temporaryFigures[2].rgb, 0x0000FFu);

    // The right button drops a first point only.
    click(handler, {5, 5, 5});
    // The click before this one began a new measurement, so the right button returns to waiting
    // for the first point and leaves no marks on the view.
    rightClick(handler);
    EXPECT_TRUE(handler.isAwaitingFirst());
    EXPECT_TRUE(views.temporaryFigures.empty());

    // A click without a point changes nothing.
    view.pointAnswers.push_back({false});
    QxMousePoint pixel{1, 1};
    handler.onLButtonDown(pixel, view);
    EXPECT_TRUE(handler.isAwaitingFirst());
}

TEST_F(MeasureOperationsTest, AngleKeepsAFinishedSegmentAsTheFirstArmOfThreePoints) {
    auto& handler = start<QxMeasureAngleHandler>(measureAngleMode);
    QxMeasureAngleForm& form = handler.form();
    // Acts as the dialog does: the field gets the new mode first, then the form is told the
    // previous one, from which the points already given are carried over.
    const auto choose = [&](int mode) {
        const int previous = form.angleMode;
        form.angleMode = mode;
        form.angleModeChanged(previous);
    };
    choose(QxMeasureAngleForm::TwoSegments);
    click(handler, {0, 0, 0});
    move(handler);
    click(handler, {0, 0, 2});
    move(handler);
    EXPECT_TRUE(view.bands.empty()); // no band while the second segment waits
    choose(QxMeasureAngleForm::ThreePoints);
    // State 2 means both ends of the first arm are known, so a single further click completes the
    // angle.
    EXPECT_EQ(handler.steps().state, 2);
    EXPECT_EQ(views.statusMessages.back(),
              u"左クリック：測定する角度を3点で指定します。右クリック：前の点を解除します。");
    // The arms from the origin are (0, 0, 2) and (0, 3, 0). Their dot product is 0, hence 90
    // degrees, and they keep that angle in the YZ plane where both lie.
    click(handler, {0, 3, 0});
    EXPECT_EQ(form.degrees, u"90");
    EXPECT_EQ(form.radians, u"1.57079633");
    EXPECT_EQ(form.projected[2], u"90"); // in the YZ plane
    EXPECT_EQ(form.projected[0], u"0");  // the XY projection of (0, 0, 2) vanishes
}

TEST_F(MeasureOperationsTest, CameraPathDirectionComesFromTheLastTwoClicks) {
    // This polyline is the only figure in the document, which lets the end of the test tell
    // replacing from adding.
    const int index = addPolyline({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    auto& handler = start<QxMakeCameraPathHandler>(makeCameraPathMode, std::vector<int>{index});
    EXPECT_FALSE(views.undoAllowed);
    ASSERT_NE(dialog, nullptr);
    dialog->switchLookMode(cameraLooksInDirection);

    click(handler, {0, 0, 0});
    move(handler);
    EXPECT_EQ(view.bands.size(), 1u);
    // With one point given, the right button takes back that point together with its band, so the
    // two clicks that follow count as start and end.
    rightClick(handler);
    EXPECT_TRUE(handler.isAwaitingFirst());
    EXPECT_TRUE(view.bands.empty());
    click(handler, {1, 1, 1});
    click(handler, {1, 1, 4});
    // End minus start: (1, 1, 4) - (1, 1, 1) = (0, 0, 3). The dialog gets the difference, while
    // the arrow keeps the clicked places.
    EXPECT_TRUE(dialog->look == Qx3DPoint(0, 0, 3));
    EXPECT_TRUE(handler.arrow().getSegment().getEnd() == Qx3DPoint(1, 1, 4));
    ASSERT_EQ(views.temporaryDrawers.size(), 1u);

    // A pending first point and its band go when the look mode changes.
    click(handler, {2, 2, 2});
    move(handler);
    ASSERT_EQ(view.bands.size(), 1u);
    dialog->switchLookMode(cameraLooksAtPoint);
    EXPECT_TRUE(view.bands.empty());
    EXPECT_TRUE(handler.isAwaitingFirst());

    // In this mode one click is enough, and the point itself is handed over, not a difference. The
    // arrow's drawer gives way to a single figure marking the point.
    click(handler, {7, 8, 9});
    EXPECT_TRUE(dialog->look == Qx3DPoint(7, 8, 9));
    EXPECT_TRUE(views.temporaryDrawers.empty());
    ASSERT_EQ(views.temporaryFigures.size(), 1u);

    // The double click confirms the dialog: the path replaces the polyline
    // and the operation ends.
    QxMousePoint pixel{5, 5};
    // The call runs through pressOk, so the paths are made and the interaction reset before it
    // returns. Neither handler nor dialog is used after it.
    handler.onLButtonDblClk(pixel, view);
    EXPECT_EQ(views.interactionMode, 0);
    // Still one figure: the path took the polyline's place. The name comes from the dialog's name
    // field.
    ASSERT_EQ(document->getFigureList().size(), 1u);
    auto* path = dynamic_cast<QxCameraPathFigure*>(document->getFigureList()[0]);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getName(), u"P");
    EXPECT_TRUE(views.temporaryFigures.empty());
}

} // namespace
