// The view manager's four layouts, the bars between the views, the red frame
// around the active view and the dragging of the bars.

#include "tests/view/view_manager_test_host.h"

#include "view/QxCommandRegistry.h"

#include <QImage>

#include <set>
#include <vector>

namespace {

// Fixture for the layout tests. Its helpers dereference the manager, so each test calls
// createManager() first. The expected pixel numbers in the tests come from the 800 × 600 size
// passed there and from split ratios of 0.5, unless a test sets others.
class ViewManagerLayoutTest : public ViewManagerFixture {
protected:
    // The pointer stays owned by the manager. The index is not range-checked, so i must be 0 to 3.
    Qx3DView* view(int i) const { return manager->views()[static_cast<std::size_t>(i)].get(); }

    // isVisible() is true only if the parents are shown as well, so an empty set can also mean
    // that the manager itself is not on screen.
    std::set<int> visibleViews() const {
        std::set<int> shown;
        for (int i = 0; i < 4; ++i) {
            if (view(i)->isVisible()) {
                shown.insert(i);
            }
        }
        return shown;
    }

    // The view manager's own painting (no child views), on white.
    QImage paintedManager() const {
        QImage image(manager->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        // Naming DrawWindowBackground alone leaves out DrawChildren, which is among the default
        // flags. Pixels inside a pane therefore show what the manager paints there, not the view's
        // picture.
        manager->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        return image;
    }

    // The match is exact, because qRgb() gives an opaque colour and a blended or slightly
    // different red fails. The point must lie inside the image.
    static bool isRed(const QImage& image, int x, int y) {
        return image.pixel(x, y) == qRgb(255, 0, 0);
    }

    // A press, a move and a release of the left button.
    void drag(QPoint from, QPoint to) const {
        // The move and the release go to the same point, so a drag sent through here cannot show
        // which of the two decides the result. The crossing test sends its events one by one for
        // that reason.
        sendMouse(QEvent::MouseButtonPress, from);
        sendMouse(QEvent::MouseMove, to);
        sendMouse(QEvent::MouseButtonRelease, to);
    }
};

// One layout with the panes expected from it. The ratios go into splitRatios by index: 0 is the x
// split of layout 3, 1 and 2 are the x and y splits of layout 4, and 3 is the y split of layout 2.
struct LayoutCase {
    int code;
    float ratios[4];
    // View index -> expected geometry (x, y, width, height).
    std::vector<std::pair<int, QRect>> views;
};

// A bar's centre lies at size × ratio and the gap takes two pixels on either side of it. With 800
// × 0.5 = 400 the left pane ends at 398 and the right one starts at 402, which leaves 398 pixels
// for each.
TEST_F(ViewManagerLayoutTest, PaneRectanglesFollowTheRatiosWithFourPixelGaps) {
    createManager(800, 600);
    const std::vector<LayoutCase> cases = {
        {1, {0.5f, 0.5f, 0.5f, 0.5f}, {{1, QRect(0, 0, 800, 600)}}},
        {2,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {{0, QRect(0, 0, 800, 298)}, {2, QRect(0, 302, 800, 298)}}},
        {3,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {{0, QRect(0, 0, 398, 600)}, {1, QRect(402, 0, 398, 600)}}},
        {4,
         {0.5f, 0.5f, 0.5f, 0.5f},
         {{0, QRect(0, 0, 398, 298)},
          {1, QRect(402, 0, 398, 298)},
          {2, QRect(0, 302, 398, 298)},
          {3, QRect(402, 302, 398, 298)}}},
        // Each layout reads only its own ratios: x = 800 × 0.3, y = 600 × 0.7.
        {4,
         {0.9f, 0.3f, 0.7f, 0.1f},
         {{0, QRect(0, 0, 238, 418)},
          {1, QRect(242, 0, 558, 418)},
          {2, QRect(0, 422, 238, 178)},
          {3, QRect(242, 422, 558, 178)}}},
        {3,
         {0.25f, 0.9f, 0.9f, 0.9f},
         {{0, QRect(0, 0, 198, 600)}, {1, QRect(202, 0, 598, 600)}}},
        {2,
         {0.9f, 0.9f, 0.9f, 0.25f},
         {{0, QRect(0, 0, 800, 148)}, {2, QRect(0, 152, 800, 448)}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.code << " ratios " << c.ratios[0] << " "
                                        << c.ratios[1] << " " << c.ratios[2] << " "
                                        << c.ratios[3]);
        // The ratios are written straight into the array, which moves nothing by itself, so they
        // must be in place before setViewLayout() lays the views out. Two neighbouring cases share
        // code 4, so this also needs a repeated code to lay out again.
        std::copy(std::begin(c.ratios), std::end(c.ratios), manager->splitRatios);
        manager->setViewLayout(c.code);
        settle();
        EXPECT_EQ(manager->getViewLayout(), c.code);
        std::set<int> expectedShown;
        for (const auto& [index, rect] : c.views) {
            expectedShown.insert(index);
            EXPECT_EQ(view(index)->geometry(), rect) << "view " << index;
            // Pane numbers equal view indexes except in layout 1, where the single pane is number
            // 0 although view 1 fills it.
            EXPECT_EQ(manager->getPaneRect(c.code == 1 ? 0 : index), rect) << "pane " << index;
        }
        EXPECT_EQ(visibleViews(), expectedShown);
        EXPECT_EQ(manager->getActiveView(), view(1));
    }
}

TEST_F(ViewManagerLayoutTest, LayoutCodesNameTheMainViewAndOtherCodesShowNothing) {
    createManager(800, 600);
    // Pairs of layout code and main view. Layout 2 does not show view 1 and names view 0 instead.
    // Codes 5 and 0 lie outside 1 to 4 and also name view 0.
    const std::vector<std::pair<int, int>> mainViews = {{1, 1}, {2, 0}, {3, 1}, {4, 1}, {5, 0},
                                                        {0, 0}};
    for (const auto& [code, mainView] : mainViews) {
        SCOPED_TRACE(code);
        // Another view is made active before each code is set. Without this, view 1 would still be
        // active from the previous round and the check below would prove nothing.
        manager->setActiveView(view(3));
        manager->setViewLayout(code);
        EXPECT_EQ(manager->getMainView(), view(mainView));
        // View 1 becomes active in every layout, even where it is not shown.
        EXPECT_EQ(manager->getActiveView(), view(1));
        if (code < 1 || code > 4) {
            EXPECT_TRUE(visibleViews().empty());
            EXPECT_TRUE(manager->getPaneRect(0).isNull());
        }
    }
    // Setting the current code again lays the views out afresh.
    manager->setViewLayout(4);
    // Hiding a view and moving the active one disturbs the state on purpose. If setViewLayout()
    // returned early for an unchanged code, both checks below would fail.
    view(0)->hide();
    manager->setActiveView(view(2));
    manager->setViewLayout(4);
    EXPECT_EQ(visibleViews(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(manager->getActiveView(), view(1));
}

TEST_F(ViewManagerLayoutTest, ActiveViewHasARedDoubleFrameInTheGaps) {
    createManager(800, 600);
    manager->setViewLayout(4);
    settle();
    // View 1 at (402, 0)-(800, 298): outlines at x 401 and 400, y 298 and 299.
    QImage image = paintedManager();
    // The gap covers x 398 to 401. The frame takes the two columns next to view 1 and leaves the
    // other two alone. The three rows are the top, the middle and the last row of the
    // 298-pixel-high view.
    for (int y : {0, 150, 297}) {
        EXPECT_TRUE(isRed(image, 401, y)) << y;
        EXPECT_TRUE(isRed(image, 400, y)) << y;
        EXPECT_FALSE(isRed(image, 399, y)) << y;
    }
    for (int x : {401, 600, 799}) {
        EXPECT_TRUE(isRed(image, x, 298)) << x;
        EXPECT_TRUE(isRed(image, x, 299)) << x;
        EXPECT_FALSE(isRed(image, x, 300)) << x;
    }
    // The other gap pieces are the button face, and nothing red lies in them.
    const QRgb face = manager->palette().color(QPalette::Button).rgb();
    // These points lie in the gap below view 0 and in the gap beside view 2, neither of which
    // borders view 1. The point (398, 299) is inside the crossing but left of the frame's corner
    // at x 400.
    EXPECT_EQ(image.pixel(100, 300), face);
    EXPECT_EQ(image.pixel(399, 500), face);
    EXPECT_FALSE(isRed(image, 398, 299));

    // A press in another view moves the frame.
    manager->setActiveView(view(2));
    settle();
    image = paintedManager();
    EXPECT_FALSE(isRed(image, 401, 150));
    // View 2 starts at (0, 302) and is 398 wide, so its frame lies on the right in columns 398 and
    // 399 and on top in rows 300 and 301. The old frame's pixel at (401, 150) must have been
    // painted over.
    for (int y : {302, 450, 599}) {
        EXPECT_TRUE(isRed(image, 398, y)) << y;
        EXPECT_TRUE(isRed(image, 399, y)) << y;
    }
    EXPECT_TRUE(isRed(image, 0, 301));
    EXPECT_TRUE(isRed(image, 398, 300));

    // Setting the layout makes view 1 active again, so the frame is expected at its left edge
    // although view 2 was active just before.
    manager->setViewLayout(3);
    settle();
    image = paintedManager();
    EXPECT_TRUE(isRed(image, 401, 300));
    EXPECT_TRUE(isRed(image, 400, 300));
    EXPECT_EQ(image.pixel(399, 300), face);

    manager->setViewLayout(2);
    // This has to follow setViewLayout(), which activates view 1. Layout 2 does not show that
    // view, so the frame is checked on view 0, below its last row 297.
    manager->setActiveView(view(0));
    settle();
    image = paintedManager();
    EXPECT_TRUE(isRed(image, 400, 298));
    EXPECT_TRUE(isRed(image, 400, 299));
    EXPECT_EQ(image.pixel(400, 300), face);

    // One view: the frame falls outside the client area.
    manager->setViewLayout(1);
    settle();
    image = paintedManager();
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7) {
            ASSERT_FALSE(isRed(image, x, y)) << x << ", " << y;
        }
    }
    // The grid above steps by 7 and ends at row 595, so the bottom row 599 needs its own samples.
    for (int x = 0; x < 800; x += 50) {
        EXPECT_FALSE(isRed(image, x, 0));
        EXPECT_FALSE(isRed(image, x, 599));
    }
}

TEST_F(ViewManagerLayoutTest, PressWithinOnePixelOfABarStartsADrag) {
    createManager(800, 600);
    struct PressCase {
        int code;
        QPoint point;
        // The value expected from hitTestSplitter() and then in splitterDrag: 0 for no bar, 1 for
        // the bar that moves sideways, 2 for the one that moves up and down, 3 for both at the
        // crossing.
        int kind;
    };
    // With centres at 400 and 300 a bar is hit from one pixel before to one pixel after, which is
    // narrower than the four-pixel gap: x 398 lies in the gap but misses. At (402, 300) x is two
    // off and y is exact, so the answer is 2, not 3.
    const std::vector<PressCase> cases = {
        {3, {399, 100}, 1}, {3, {401, 100}, 1}, {3, {398, 100}, 0}, {3, {402, 100}, 0},
        {2, {100, 299}, 2}, {2, {100, 301}, 2}, {2, {100, 298}, 0}, {2, {100, 302}, 0},
        {4, {399, 100}, 1}, {4, {100, 301}, 2}, {4, {401, 299}, 3}, {4, {402, 300}, 2},
        {1, {400, 300}, 0}, {5, {400, 300}, 0},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.code << " at " << c.point.x() << ", "
                                        << c.point.y());
        manager->setViewLayout(c.code);
        EXPECT_EQ(manager->hitTestSplitter(c.point), c.kind);
        sendMouse(QEvent::MouseButtonPress, c.point);
        EXPECT_EQ(manager->splitterDrag, c.kind);
        EXPECT_EQ(manager->splitterTrackers[0]->isVisible(), c.kind == 1 || c.kind == 3);
        EXPECT_EQ(manager->splitterTrackers[1]->isVisible(), c.kind == 2 || c.kind == 3);
        // Released where pressed: the bar stays within a pixel of where it was.
        sendMouse(QEvent::MouseButtonRelease, c.point);
        EXPECT_EQ(manager->splitterDrag, 0);
        EXPECT_FALSE(manager->splitterTrackers[0]->isVisible());
        EXPECT_FALSE(manager->splitterTrackers[1]->isVisible());
        // A release stores the released position, so a press at 399 leaves 399 / 800 = 0.49875
        // behind. Going back to 0.5 puts the bars at 400 and 300 again when the next case sets its
        // layout.
        std::fill(std::begin(manager->splitRatios), std::end(manager->splitRatios), 0.5f);
    }
}

TEST_F(ViewManagerLayoutTest, DragAtTheCrossingSetsBothFourViewRatios) {
    createManager(800, 600);
    manager->setViewLayout(4);
    sendMouse(QEvent::MouseButtonPress, QPoint(400, 300));
    ASSERT_EQ(manager->splitterDrag, 3);
    sendMouse(QEvent::MouseMove, QPoint(250, 450));
    // The tracker follows the mouse; nothing moves before the release.
    EXPECT_EQ(manager->splitterTrackers[0]->geometry(), QRect(248, 0, 4, 600));
    // Each tracker is four pixels thick, centred on the mouse and as long as the client area: 250
    // − 2 = 248 and 450 − 2 = 448.
    EXPECT_EQ(manager->splitterTrackers[1]->geometry(), QRect(0, 448, 800, 4));
    EXPECT_EQ(view(0)->geometry(), QRect(0, 0, 398, 298));
    // The release point differs from the last move, so the ratios below show that the release
    // decides and not the last tracker position.
    sendMouse(QEvent::MouseButtonRelease, QPoint(301, 451));
    EXPECT_FLOAT_EQ(manager->splitRatios[1], 301.0f / 800.0f);
    EXPECT_FLOAT_EQ(manager->splitRatios[2], 451.0f / 600.0f);
    // The side-by-side and stacked ratios are not touched.
    EXPECT_FLOAT_EQ(manager->splitRatios[0], 0.5f);
    EXPECT_FLOAT_EQ(manager->splitRatios[3], 0.5f);
    // A bar released at x comes back at exactly x.
    EXPECT_EQ(view(0)->geometry(), QRect(0, 0, 299, 449));
    // The far pane starts two pixels after the bar: 301 + 2 = 303 leaves 800 − 303 = 497, and 451
    // + 2 = 453 leaves 147. If the float product were cut down to 300, every edge would be off by
    // one.
    EXPECT_EQ(view(3)->geometry(), QRect(303, 453, 497, 147));
    EXPECT_EQ(manager->hitTestSplitter(QPoint(301, 451)), 3);
    EXPECT_EQ(manager->splitterDrag, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(ViewManagerLayoutTest, DraggedBarsStopFourPixelsFromLeftTopAndThreeFromRightBottom) {
    createManager(800, 600);
    struct DragCase {
        int code;
        QPoint from;
        QPoint to;
        int ratio;
        float expected;
    };
    // The bar is held between 4 and size − 3, so x stays in 4 to 797 and y in 4 to 597. The last
    // two cases go just one pixel past a limit: 3 becomes 4 and 598 becomes 597.
    const std::vector<DragCase> cases = {
        {3, {400, 10}, {-50, 10}, 0, 4.0f / 800.0f},
        {3, {400, 10}, {2000, 10}, 0, 797.0f / 800.0f},
        {2, {10, 300}, {10, -9}, 3, 4.0f / 600.0f},
        {2, {10, 300}, {10, 900}, 3, 597.0f / 600.0f},
        {4, {400, 10}, {3, 10}, 1, 4.0f / 800.0f},
        {4, {10, 300}, {10, 598}, 2, 597.0f / 600.0f},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.code << " to " << c.to.x() << ", "
                                        << c.to.y());
        // The ratios go back to 0.5 before the layout is set, so that the bar is where the case
        // presses. Otherwise the press would miss the bar that the previous case moved.
        std::fill(std::begin(manager->splitRatios), std::end(manager->splitRatios), 0.5f);
        manager->setViewLayout(c.code);
        drag(c.from, c.to);
        EXPECT_FLOAT_EQ(manager->splitRatios[c.ratio], c.expected);
    }
    // The bar at 797 leaves pane 1 one pixel wide; at 4 pane 0 is two wide.
    std::fill(std::begin(manager->splitRatios), std::end(manager->splitRatios), 0.5f);
    manager->setViewLayout(3);
    drag(QPoint(400, 10), QPoint(900, 10));
    EXPECT_EQ(view(1)->geometry(), QRect(799, 0, 1, 600));
    // The press is at 797 because the first drag left the bar there.
    drag(QPoint(797, 10), QPoint(-1, 10));
    EXPECT_EQ(view(0)->geometry(), QRect(0, 0, 2, 600));
    EXPECT_EQ(view(1)->geometry(), QRect(6, 0, 794, 600));
}

TEST_F(ViewManagerLayoutTest, DoubleClickResetsOnlyTheRatioOfTheBarUnderIt) {
    createManager(800, 600);
    const float start[4] = {0.3f, 0.6f, 0.7f, 0.2f};
    struct ClickCase {
        int code;
        QPoint point;
        float expected[4];
    };
    // The start ratios put the bars at x 240 in layout 3, y 120 in layout 2, and x 480 and y 420
    // in layout 4. The last point hits no bar, so its ratios stay as they were.
    const std::vector<ClickCase> cases = {
        {3, {240, 50}, {0.5f, 0.6f, 0.7f, 0.2f}},
        {2, {50, 120}, {0.3f, 0.6f, 0.7f, 0.5f}},
        {4, {480, 50}, {0.3f, 0.5f, 0.7f, 0.2f}},
        {4, {50, 420}, {0.3f, 0.6f, 0.5f, 0.2f}},
        {4, {480, 420}, {0.3f, 0.5f, 0.5f, 0.2f}},
        {4, {100, 100}, {0.3f, 0.6f, 0.7f, 0.2f}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.code << " at " << c.point.x() << ", "
                                        << c.point.y());
        std::copy(std::begin(start), std::end(start), manager->splitRatios);
        manager->setViewLayout(c.code);
        sendMouse(QEvent::MouseButtonDblClick, c.point);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(manager->splitRatios[i], c.expected[i]) << "ratio " << i;
        }
        // The double click neither starts a drag nor leaves one running.
        EXPECT_EQ(manager->splitterDrag, 0);
        // A drag left running would end here and store the released position. In layout 3 that
        // would turn ratio 0 from 0.5 back into 240 / 800 = 0.3.
        sendMouse(QEvent::MouseButtonRelease, c.point);
        EXPECT_FLOAT_EQ(manager->splitRatios[0], c.expected[0]);
    }
    // The views follow the reset at once.
    EXPECT_EQ(view(0)->geometry(), QRect(0, 0, 478, 418));
    std::copy(std::begin(start), std::end(start), manager->splitRatios);
    manager->setViewLayout(3);
    // The press is one pixel beside the bar at 240. No setViewLayout() follows, so the double
    // click itself must move the view to the new centre at 400.
    sendMouse(QEvent::MouseButtonDblClick, QPoint(241, 50));
    EXPECT_EQ(view(0)->geometry(), QRect(0, 0, 398, 600));
}

TEST_F(ViewManagerLayoutTest, LostGrabEndsTheDragWithoutChange) {
    createManager(800, 600);
    manager->setViewLayout(4);
    sendMouse(QEvent::MouseButtonPress, QPoint(400, 300));
    sendMouse(QEvent::MouseMove, QPoint(100, 100));
    ASSERT_EQ(manager->splitterDrag, 3);
    // The window is deactivated mid-drag.
    QEvent deactivate(QEvent::ActivationChange);
    // sendEvent() delivers the event before it returns, so the state can be checked at once.
    QApplication::sendEvent(manager.get(), &deactivate);
    EXPECT_EQ(manager->splitterDrag, 0);
    EXPECT_FALSE(manager->splitterTrackers[0]->isVisible());
    EXPECT_FALSE(manager->splitterTrackers[1]->isVisible());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Later mouse events must not pick up the ended drag. If they did, the release would store 120
    // / 800 and 120 / 600 as the ratios.
    sendMouse(QEvent::MouseMove, QPoint(120, 120));
    sendMouse(QEvent::MouseButtonRelease, QPoint(120, 120));
    for (float ratio : manager->splitRatios) {
        EXPECT_FLOAT_EQ(ratio, 0.5f);
    }
    EXPECT_EQ(view(0)->geometry(), QRect(0, 0, 398, 298));
}

TEST_F(ViewManagerLayoutTest, CursorShowsTheBarUnderTheMouseAndNeverChangesInOneView) {
    createManager(800, 600);
    const std::vector<QPoint> points = {{400, 300}, {399, 10}, {10, 299}, {401, 301},
                                        {0, 0},     {799, 599}, {200, 450}};
    // One view: no bar anywhere.
    for (const QPoint& p : points) {
        // No button is held, so these are plain hover moves and cannot belong to a drag.
        sendMouse(QEvent::MouseMove, p, Qt::NoButton);
        // An unset attribute shows that the manager has no cursor of its own. The shape alone
        // could not tell this from an arrow that was set explicitly.
        EXPECT_FALSE(manager->testAttribute(Qt::WA_SetCursor)) << p.x() << ", " << p.y();
        EXPECT_EQ(manager->cursor().shape(), Qt::ArrowCursor);
    }
    struct CursorCase {
        int code;
        QPoint point;
        Qt::CursorShape shape;
    };
    // Adding 5 to both coordinates takes each point clear of the bars: x 399 becomes 404, and y
    // 299 becomes 304, past the last hit position 301.
    const std::vector<CursorCase> cases = {
        {3, {399, 10}, Qt::SizeHorCursor},  {2, {10, 301}, Qt::SizeVerCursor},
        {4, {400, 300}, Qt::SizeAllCursor}, {4, {401, 10}, Qt::SizeHorCursor},
        {4, {10, 299}, Qt::SizeVerCursor},
    };
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.code);
        manager->setViewLayout(c.code);
        sendMouse(QEvent::MouseMove, c.point, Qt::NoButton);
        EXPECT_EQ(manager->cursor().shape(), c.shape);
        // Away from the bar the window's own cursor comes back.
        sendMouse(QEvent::MouseMove, c.point + QPoint(5, 5), Qt::NoButton);
        EXPECT_EQ(manager->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(ViewManagerLayoutTest, CodesSetFromOutsideShowTheirTwoViewsAndToggleGoesToOneView) {
    createManager(800, 600);
    const std::vector<std::pair<int, std::set<int>>> cases = {{2, {0, 2}}, {3, {0, 1}}};
    for (const auto& [code, shown] : cases) {
        SCOPED_TRACE(code);
        manager->setViewLayout(code);
        settle();
        EXPECT_EQ(visibleViews(), shown);
        // From either two-view layout the switch goes to one view, not on to four.
        manager->onToggleFourViews();
        settle();
        EXPECT_EQ(manager->getViewLayout(), 1);
        EXPECT_EQ(visibleViews(), std::set<int>{1});
        EXPECT_EQ(view(1)->geometry(), QRect(0, 0, 800, 600));
    }
    // One view and four views alternate; the command runs the same switch.
    const QxCommand* toggle = manager->commands().find(33240);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->menuText, u"ー面図/四面図の切り替え");
    // The loop ended in layout 1, so the first run gives layout 4 and the second returns to layout
    // 1.
    EXPECT_TRUE(manager->commands().execute(33240));
    EXPECT_EQ(manager->getViewLayout(), 4);
    EXPECT_EQ(visibleViews(), (std::set<int>{0, 1, 2, 3}));
    EXPECT_TRUE(manager->commands().execute(33240));
    EXPECT_EQ(manager->getViewLayout(), 1);
    EXPECT_EQ(visibleViews(), std::set<int>{1});
}

TEST_F(ViewManagerLayoutTest, ResizingMovesTheShownViewsToTheirPanes) {
    createManager(800, 600);
    manager->setViewLayout(4);
    // The layout is not set again after the resize, so the resize itself must move the views. The
    // centres become 300 and 200, which gives panes of 298 × 198.
    manager->resize(600, 400);
    settle();
    EXPECT_EQ(view(0)->geometry(), QRect(0, 0, 298, 198));
    EXPECT_EQ(view(3)->geometry(), QRect(302, 202, 298, 198));
    EXPECT_EQ(visibleViews(), (std::set<int>{0, 1, 2, 3}));
    manager->setViewLayout(1);
    manager->resize(640, 480);
    settle();
    EXPECT_EQ(view(1)->geometry(), QRect(0, 0, 640, 480));
    // Disabling and enabling again keeps the sizes and lays the views out.
    view(1)->setGeometry(5, 5, 10, 10);
    // The view was just put in a wrong place, so the full rectangle below can come only from a new
    // layout.
    manager->setEnabled(false);
    manager->setEnabled(true);
    EXPECT_EQ(manager->size(), QSize(640, 480));
    EXPECT_EQ(view(1)->geometry(), QRect(0, 0, 640, 480));
}

TEST_F(ViewManagerLayoutTest, FindViewAtAnswersTheShownViewEdgesIncluded) {
    createManager(800, 600);
    manager->setViewLayout(4);
    // View 0 is 398 × 298, so its last pixel is (397, 297), yet (398, 298) still counts as inside.
    // The same holds for (800, 600), one past the client area, while 801 misses. An index of −1
    // stands for no view.
    const std::vector<std::pair<QPoint, int>> cases = {
        {{0, 0}, 0},     {{398, 298}, 0}, {{399, 299}, -1}, {{400, 300}, -1},
        {{402, 0}, 1},   {{800, 298}, 1}, {{0, 600}, 2},    {{402, 302}, 3},
        {{800, 600}, 3}, {{801, 600}, -1}, {{-1, 0}, -1},
    };
    for (const auto& [point, expected] : cases) {
        EXPECT_EQ(manager->findViewAt(point.x(), point.y()), expected < 0 ? nullptr : view(expected))
            << point.x() << ", " << point.y();
    }
    // Hidden views are not found: one view covers the whole client area.
    manager->setViewLayout(1);
    // In the four-view layout this point belonged to view 0, which is now hidden and must not be
    // returned.
    EXPECT_EQ(manager->findViewAt(10, 10), view(1));
    EXPECT_EQ(manager->findViewAt(700, 500), view(1));
    manager->setViewLayout(7);
    EXPECT_EQ(manager->findViewAt(10, 10), nullptr);
}

} // namespace
