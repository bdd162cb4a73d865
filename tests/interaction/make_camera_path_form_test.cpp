// The camera-path operation's option form without a window: the proposed
// name, the remembered look mode and vector, OK's checks and a mode change
// during a direction pick.

#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "interaction/QxCameraPathStations.h"
#include "interaction/QxMakeCameraPathForm.h"
#include "interaction/QxMakeCameraPathHandler.h"
#include "tests/document/document_test_support.h"
#include "tests/interaction/scripted_view.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the camera-path operation and its option form together. The fixture installs a maker that
// builds the real form and keeps a pointer to it; startOnPolyline starts the operation through
// views and hands that form to the test, which sets fields and presses its buttons. Results are
// read from the document's figure list, the interaction mode and the status messages. The
// remembered values and the installed maker outlive a single test, so the fixture clears them when
// it is destroyed.
class MakeCameraPathFormTest : public DocumentFixture {
protected:
    MakeCameraPathFormTest() {
        views.documentForViews = document.get();
        QxMakeCameraPathForm::resetRemembered();
        // The program's maker, noting each form so the tests reach it.
        installMakeCameraPathDialog([this](QxMakeCameraPathHandler& operation) {
            auto made = makeCameraPathForm(operation);
            // The returned pointer carries the ownership and lastForm merely borrows, so it is
            // good only while the operation keeps the form. Tests therefore take a new reference
            // from startOnPolyline for each operation.
            lastForm = static_cast<QxMakeCameraPathForm*>(made.get());
            return made;
        });
    }
    ~MakeCameraPathFormTest() override {
        // Some tests end without OK or Cancel, so their operation is still running here and has to
        // be replaced before the fixture goes.
        views.installDefaultInteraction();
        // The maker captures this; left installed, it would let a later operation write lastForm
        // through a destroyed fixture.
        installMakeCameraPathDialog(nullptr);
        QxMakeCameraPathForm::resetRemembered();
    }

    // Starts the operation over a new polyline; the form it opened.
    QxMakeCameraPathForm& startOnPolyline() {
        QxPointList list;
        list.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        document->addFigure(new QxPolylineFigure(list, document->getMaterialList()[0]));
        // New figures go to the end of the list, so the last index is the new polyline even after
        // earlier rounds of a loop added figures of their own.
        const int index = static_cast<int>(document->getFigureList().size()) - 1;
        // The factory captures index by reference and views.handler is read right afterwards, so
        // both rely on the handler being made before startInteraction returns.
        views.startInteraction(makeCameraPathMode, [&] {
            return std::make_unique<QxMakeCameraPathHandler>(std::vector<int>{index}, views);
        });
        handler = dynamic_cast<QxMakeCameraPathHandler*>(views.handler);
        EXPECT_NE(handler, nullptr);
        return *lastForm;
    }
    int cameraPathCount() {
        int n = 0;
        for (QxModelFigure* f : document->getFigureList())
            n += f->getType() == kFigureCameraPath ? 1 : 0;
        return n;
    }
    bool running() const { return views.interactionMode == makeCameraPathMode; }

    QxScriptedView view;
    QxMakeCameraPathHandler* handler = nullptr;
    QxMakeCameraPathForm* lastForm = nullptr;
};

TEST_F(MakeCameraPathFormTest, ProposesTheNameAfterTheCameraPathsOfTheDocument) {
    document->addFigure(new QxCameraPathFigure());
    document->addFigure(new QxCameraPathFigure());
    QxMakeCameraPathForm& form = startOnPolyline();
    // Two camera paths give the number 3; the polyline just added is not counted.
    EXPECT_EQ(form.name, u"カメラ経路3");
    EXPECT_EQ(form.mode, cameraLooksAlongPath);
    EXPECT_TRUE(form.getLookVector() == Qx3DPoint(1, 0, 0));
}

TEST_F(MakeCameraPathFormTest, TheRememberedModeDecidesCaptionAndEnabledFields) {
    const struct {
        int mode;
        const char16_t* caption;
        bool enabled;
    } cases[] = {
        {cameraLooksAtPoint, u"見る点", true},
        {cameraLooksInDirection, u"見る方向", true},
        {cameraLooksAlongPath, u"見る方向", false},
    };
    for (const auto& c : cases) {
        QxMakeCameraPathForm& first = startOnPolyline();
        first.chooseMode(c.mode);
        // Length 2 passes the direction mode's check, so one vector serves all three modes. It
        // differs from the default (1, 0, 0), so in the first round it can reach the next form
        // only by being remembered.
        first.x = 0;
        first.y = 0;
        first.z = 2;
        ASSERT_TRUE(first.accept()) << c.mode;
        EXPECT_FALSE(running());

        QxMakeCameraPathForm& next = startOnPolyline();
        EXPECT_EQ(next.mode, c.mode);
        EXPECT_EQ(next.lookGroupCaption(), c.caption);
        EXPECT_EQ(next.lookFieldsEnabled(), c.enabled);
        EXPECT_TRUE(next.getLookVector() == Qx3DPoint(0, 0, 2));
        next.pressCancel();
    }
}

TEST_F(MakeCameraPathFormTest, OkRefusesAnEmptyNameAndAZeroDirectionOnly) {
    const std::u16string noDirection = u"方向は、長さが０より大きなベクトルで入力して下さい。";
    // The direction limit lies between 4e-05 (refused) and 6e-05 (accepted). A zero vector passes
    // in the other two modes, where it is not used as a direction. The empty name comes with a
    // valid vector, so the name alone can cause that refusal.
    const struct {
        int mode;
        const char16_t* name;
        Qx3DPoint vector;
        std::u16string message; // empty: accepted
    } cases[] = {
        {cameraLooksInDirection, u"P", {0, 0, 0}, noDirection},
        {cameraLooksInDirection, u"P", {0, 4e-05, 0}, noDirection},
        {cameraLooksInDirection, u"P", {0, 6e-05, 0}, u""},
        {cameraLooksAlongPath, u"P", {0, 0, 0}, u""},
        {cameraLooksAtPoint, u"P", {0, 0, 0}, u""},
        {cameraLooksAlongPath, u"", {1, 0, 0}, u"名前を入力して下さい。"},
    };
    for (const auto& c : cases) {
        QxMakeCameraPathForm& form = startOnPolyline();
        std::vector<std::u16string> shown;
        // The callback holds a reference to shown, which lives for one round, so the form must
        // have finished reporting by the end of it.
        form.showMessage = [&shown](const std::u16string& text) { shown.push_back(text); };
        form.chooseMode(c.mode);
        form.name = c.name;
        form.setLookPoint(c.vector);
        // Counted anew each round, because accepted rounds leave their camera paths in the
        // document.
        const int pathsBefore = cameraPathCount();
        form.pressOk();
        if (c.message.empty()) {
            EXPECT_FALSE(running()) << c.mode;
            EXPECT_EQ(cameraPathCount(), pathsBefore + 1) << c.mode;
            EXPECT_TRUE(shown.empty());
        } else {
            EXPECT_TRUE(running()) << c.mode;
            EXPECT_EQ(cameraPathCount(), pathsBefore);
            EXPECT_EQ(shown, std::vector<std::u16string>{c.message});
            // A refused OK keeps the operation open, so it is cancelled here before the next round
            // starts another.
            form.pressCancel();
        }
    }
}

TEST_F(MakeCameraPathFormTest, CancelMakesNothingAndKeepsTheRememberedValues) {
    QxMakeCameraPathForm& first = startOnPolyline();
    first.chooseMode(cameraLooksInDirection);
    first.setLookPoint({0, 3, 0});
    ASSERT_TRUE(first.accept());
    // Taken after the first OK, so the baseline already holds that form's camera path and any
    // increase would come from the cancelled one.
    const int paths = cameraPathCount();

    QxMakeCameraPathForm& second = startOnPolyline();
    second.chooseMode(cameraLooksAtPoint);
    second.setLookPoint({5, 5, 5});
    second.pressCancel();
    EXPECT_FALSE(running());
    EXPECT_EQ(cameraPathCount(), paths);

    QxMakeCameraPathForm& third = startOnPolyline();
    EXPECT_EQ(third.mode, cameraLooksInDirection);
    EXPECT_TRUE(third.getLookVector() == Qx3DPoint(0, 3, 0));
}

TEST_F(MakeCameraPathFormTest, AModeChangeDuringADirectionPickDropsItAndShowsTheHelpAgain) {
    QxMakeCameraPathForm& form = startOnPolyline();
    form.chooseMode(cameraLooksInDirection);
    EXPECT_EQ(views.statusMessages.back(),
              u"左クリック：カメラの向く方向を2点で指定します。右クリック：始点を解除します。");
    // Queued before the click that uses it. The click then sets the start point and the move shows
    // one band, which the two assertions confirm before the mode changes.
    view.pointAnswers.push_back({true, {1, 1, 1}, {0, 0, 1}});
    QxMousePoint pixel{100, 100};
    handler->onLButtonDown(pixel, view);
    QxMousePoint elsewhere{300, 200};
    handler->onMouseMove(elsewhere, view);
    ASSERT_FALSE(handler->isAwaitingFirst());
    ASSERT_EQ(view.bands.size(), 1u);

    // The change is made on the form but checked on the handler and the view, so it has to reach
    // the running operation.
    form.chooseMode(cameraLooksAtPoint);
    EXPECT_TRUE(handler->isAwaitingFirst());
    EXPECT_TRUE(view.bands.empty());
    EXPECT_EQ(views.statusMessages.back(), u"左クリック：カメラの見る位置を指定します。");
}

TEST_F(MakeCameraPathFormTest, APickedDirectionIsShownInTheCurrentSystem) {
    QxMakeCameraPathForm& form = startOnPolyline();
    form.chooseMode(cameraLooksInDirection);
    // The mode decides the conversion: a direction goes through worldToUcsVector, a point through
    // worldToUcs. A shifted origin moves a point but leaves a direction as it is, so the two must
    // not be swapped.
    form.setLookVectorFromWorld({0, 0, 2});
    EXPECT_TRUE(form.getLookVector() == document->worldToUcsVector({0, 0, 2}));
    form.chooseMode(cameraLooksAtPoint);
    form.setLookVectorFromWorld({1, 2, 3});
    EXPECT_TRUE(form.getLookVector() == document->worldToUcs({1, 2, 3}));
}

} // namespace
