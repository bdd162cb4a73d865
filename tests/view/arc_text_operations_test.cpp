// The arc and text operations in a shown view manager: started through the
// start call, fed by clicks in the main view, committed into the document.

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxArc.h"
#include "interaction/QxAddArcHandler.h"
#include "interaction/QxAddTextHandler.h"
#include "tests/view/view_manager_test_host.h"
#include "view/Qx3DView.h"

#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Runs the arc and text operations as a user would, with mouse clicks sent to the main view, and
// then looks at the document's figures and undo history. Each test starts an operation with a
// factory for its handler, casts the running handler to its own type to reach the form, and
// clicks. The arc waits in the form until the operation ends, while the text enters the document
// on the click itself. Remembered form values outlive a handler, so both tests reset them before
// and after.
class ArcTextOperations : public ViewManagerFixture {
protected:
    void clickMainView(QPoint at) {
        Qx3DView* view = manager->getMainView();
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        settle();
    }
};

TEST_F(ArcTextOperations, ThreeClicksInTheMainViewAddAnArcWhenTheOperationEnds) {
    QxAddArcForm::resetRemembered();
    createManager();
    ASSERT_TRUE(manager->startInteraction(QxAddArcHandler::mode, [this] {
        return std::make_unique<QxAddArcHandler>(*manager);
    }));
    EXPECT_EQ(manager->currentInteractionMode(), QxAddArcHandler::mode);
    auto* handler = dynamic_cast<QxAddArcHandler*>(manager->currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    const QPoint centre = manager->getMainView()->rect().center();
    // In pixels the three clicks lie on one circle of radius 120 about the point 40 below the
    // view's centre, so they are distinct and not in line.
    clickMainView(centre + QPoint(-120, 40));
    clickMainView(centre + QPoint(0, -80));
    clickMainView(centre + QPoint(120, 40));
    const QxAddArcForm& form = handler->form();
    ASSERT_TRUE(form.commitPending);
    // Copied by value, because the form belongs to the handler whose operation the reset below
    // ends.
    const Qx3DPoint first = form.points[0];
    const Qx3DPoint last = form.points[2];
    EXPECT_TRUE(document->getFigureList().empty());

    manager->resetToDefaultInteraction();
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    ASSERT_EQ(document->getFigureList().size(), 1u);
    auto* figure = document->getFigureList().front();
    ASSERT_EQ(figure->getType(), kFigureArc);
    // The cast is unchecked and relies on the type assertion just above.
    const QxArc& arc = *static_cast<QxArcFigure*>(figure)->getArc();
    // The arc starts at the first click and ends at the third.
    const Qx3DPoint start = arc.getCentre() + arc.getStartVector();
    EXPECT_LT((start - first).length(), 1e-3 * arc.getRadius());
    EXPECT_NEAR((last - arc.getCentre()).length(), arc.getRadius(), 1e-3 * arc.getRadius());
    std::u16string name;
    document->undoHistory().record(document->undoHistory().position())->getName(name);
    EXPECT_EQ(name, u"円/円弧の追加");
    QxAddArcForm::resetRemembered();
}

TEST_F(ArcTextOperations, AClickPlacesTheTextAndTheFloorHoldsWhileTheOperationRuns) {
    QxAddTextForm::resetRemembered();
    createManager();
    ASSERT_TRUE(manager->startInteraction(QxAddTextHandler::mode, [this] {
        return std::make_unique<QxAddTextHandler>(*manager);
    }));
    auto* handler = dynamic_cast<QxAddTextHandler*>(manager->currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(document->undoHistory().isUndoFloorActive());
    // The text must be set before the click, which places the figure at once.
    handler->form().text = u"KM";
    clickMainView(manager->getMainView()->rect().center());
    ASSERT_EQ(document->getFigureList().size(), 1u);
    EXPECT_EQ(document->getFigureList().front()->getType(), kFigureText);
    EXPECT_TRUE(document->undoHistory().isEnabled());
    // The start call of the running mode ends it.
    EXPECT_FALSE(manager->startInteraction(QxAddTextHandler::mode, [this] {
        return std::make_unique<QxAddTextHandler>(*manager);
    }));
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    EXPECT_FALSE(document->undoHistory().isUndoFloorActive());
    // Ending the operation adds no second figure, as the click had already committed the text.
    EXPECT_EQ(document->getFigureList().size(), 1u);
    QxAddTextForm::resetRemembered();
}

} // namespace
