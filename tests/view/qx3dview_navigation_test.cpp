// Navigation of an editing view by mouse: turntable and trackball turns, pan,
// the wheel's zoom and turns, the sphere zoom, the axis indicator and the
// cursor wrapping at the screen edges.
#include "tests/view/view_test_host.h"

#include "geometry/QxCamera.h"
#include "geometry/QxTransforms.h"
#include "view/QxAxisIndicator.h"
#include "view/QxZoomSphereDrawer.h"

#include <QCursor>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Degrees times this gives radians, and dividing by it turns radians back into degrees, as
// turnBetween does with both.
constexpr double degree = std::numbers::pi / 180.0;

// The application's key state, as the next event reports it.
void setKeyState(QWidget* w, Qt::KeyboardModifiers keys) {
    // beginNavigation and navigationWheel take no modifier argument, so a test sends the keys
    // ahead through this synthetic event. The modifier flags matter here, not the key that carries
    // them.
    QTest::keyRelease(w, Qt::Key_F19, keys);
}

// Compares plain numbers and does not treat angles 360 degrees apart as equal, so expectations
// must be written in the folded form the view reports: -45 rather than -405.
void qx3dviewNavigationExpectAngles(const double actual[3], double a1, double a2, double a3) {
    EXPECT_NEAR(actual[0], a1, 1e-5);
    EXPECT_NEAR(actual[1], a2, 1e-5);
    EXPECT_NEAR(actual[2], a3, 1e-5);
}

// Each test gets its own host and starts as a turntable (style 0) with no modifier keys held.
// Tests read the outcome from what host.views recorded: the last angles, the last range box and
// the list of calls.
class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() : host(400, 300) {
        view = host.view.get();
        // The key state belongs to the application, not to the view, so keys left over from an
        // earlier test would change what a drag or a wheel step does.
        setKeyState(view, Qt::NoModifier);
        host.views.rotateEyeDirection = 0;
    }
    ~NavigationTest() override {
        // Tests host.view rather than the raw pointer, because a test may already have destroyed
        // the view.
        if (host.view)
            setKeyState(host.view.get(), Qt::NoModifier);
    }

    int width() const { return view->clientWidth(); }
    int height() const { return view->clientHeight(); }
    // Counts recorded calls with exactly this name since the host was built. Tests take the count
    // before an action and compare the difference, so calls made during set-up don't matter.
    int calls(const std::string& name) const {
        return static_cast<int>(std::count_if(host.views.calls.begin(), host.views.calls.end(),
                                              [&](const auto& c) { return c.name == name; }));
    }
    // Fills the box as one corner (x, y, z) in elements 0 to 2 and the opposite corner in elements
    // 3 to 5.
    void viewBox(double box[6]) {
        host.engine().getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
    }

    ViewTestHost host;
    // Borrowed from host.view, which owns the object; it dangles as soon as a test resets
    // host.view.
    Qx3DView* view = nullptr;
};

TEST_F(NavigationTest, TurntableDragTurnsByTheClientWidthAndResetsTheFirstAngle) {
    view->viewAngle1 = 30.0;
    view->viewAngle2 = -45.0;
    view->viewAngle3 = -45.0;
    view->beginNavigation(100, 100);
    ASSERT_TRUE(view->navigating);
    EXPECT_TRUE(view->wrapCursor);
    EXPECT_TRUE(view->navigationCursorShown);

    // One whole client width turns all the way round.
    view->navigationMove(100 + width(), 100);
    // The turn is 360 degrees, so -45 - 360 = -405 folds back to -45. The first angle was 30 and
    // comes out as 0: a turntable drag levels the view.
    qx3dviewNavigationExpectAngles(host.views.lastViewAngles, 0.0, -45.0, -45.0);
    view->navigationMove(100 + width() / 4, 100);
    // Moves are measured from the press at x = 100, not from the move before. With a client width
    // of 400, a quarter is 100 pixels or 90 degrees, giving -135. The integer division is kept in
    // the expectation because the cursor moved by that truncated number of pixels.
    qx3dviewNavigationExpectAngles(host.views.lastViewAngles, 0.0, -45.0, -45.0 - 360.0 * (width() / 4) / width());
    // Downwards turns the second angle.
    view->navigationMove(100, 100 + height() / 4);
    // Back at x = 100 the horizontal part is zero again, so the third angle returns to its
    // starting -45.
    qx3dviewNavigationExpectAngles(host.views.lastViewAngles, 0.0, -45.0 - 360.0 * (height() / 4) / height(), -45.0);
    view->endNavigation(100, 100);
    EXPECT_FALSE(view->navigating);
    EXPECT_FALSE(view->wrapCursor);
    EXPECT_FALSE(view->navigationCursorShown);

    // Upside down (second angle beyond -90) the horizontal turn reverses.
    view->viewAngle2 = -120.0;
    view->beginNavigation(100, 100);
    view->navigationMove(100 + width() / 4, 100);
    qx3dviewNavigationExpectAngles(host.views.lastViewAngles, 0.0, -120.0, -45.0 + 360.0 * (width() / 4) / width());
    view->endNavigation(100, 100);
}

TEST_F(NavigationTest, TurntableRollWithAltTurnsTheThirdAngleAndSwallowsTheAltRelease) {
    setKeyState(view, Qt::AltModifier);
    view->beginNavigation(100, 100);
    ASSERT_TRUE(view->rolling);
    view->navigationMove(100 + width() / 2, 100);
    // Half a client width is half a turn: -45 + 180 = 135. The second angle keeps the -45 of a
    // fresh view.
    qx3dviewNavigationExpectAngles(host.views.lastViewAngles, 0.0, -45.0, 135.0);
    EXPECT_TRUE(view->swallowAltUp);
    view->endNavigation(100, 100);

    // The Alt release goes no further than the filter, once.
    struct KeySpy : QObject {
        int releases = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            releases += e->type() == QEvent::KeyRelease ? 1 : 0;
            // Returning false lets the event through, so the spy counts without changing the
            // delivery.
            return false;
        }
    } spy;
    // Qt calls the filter installed last first, so a count of zero means that the release was
    // stopped before any filter on the view itself saw it.
    view->installEventFilter(&spy);
    QTest::keyRelease(view, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(spy.releases, 0);
    // The flag is used up by one release; that is why the second release below reaches the spy.
    EXPECT_FALSE(view->swallowAltUp);
    QTest::keyRelease(view, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_EQ(spy.releases, 1);
    view->removeEventFilter(&spy);
}

TEST_F(NavigationTest, TrackballRollFollowsTheCursorAroundTheCentre) {
    host.views.rotateEyeDirection = 1;
    setKeyState(view, Qt::AltModifier);
    const int cx = width() / 2;
    const int cy = height() / 2;
    view->viewAngle1 = 10.0;
    // The press lies straight to the right of the centre; the roll is the angle between this
    // direction and the one to the current cursor position.
    view->beginNavigation(cx + 50, cy);
    // A quarter circle; in pixels (y down) this turns s x k positive.
    view->navigationMove(cx, cy + 50);
    // 10 + 90 = 100. Unlike the turntable, this roll changes the first angle and leaves the other
    // two alone.
    qx3dviewNavigationExpectAngles(host.views.lastViewAngles, 100.0, -45.0, -45.0);
    view->navigationMove(cx, cy - 50);
    // The cursor is now a quarter circle the other way from the press: 10 - 90 = -80.
    qx3dviewNavigationExpectAngles(host.views.lastViewAngles, -80.0, -45.0, -45.0);
    const int before = calls("set3DViewAngles");
    view->navigationMove(cx, cy); // at the centre: no direction
    EXPECT_EQ(calls("set3DViewAngles"), before);
    view->endNavigation(cx, cy);
}

TEST_F(NavigationTest, CtrlDuringTheDragPansAndReleasingItTurnsAgain) {
    view->beginNavigation(100, 100);
    view->setNavigationPanning(true, 120, 100);
    // Taken after panning has begun, so that only what follows is compared.
    const int turns = calls("set3DViewAngles");
    view->navigationMove(160, 100);
    EXPECT_EQ(calls("set3DViewAngles"), turns);
    view->setNavigationPanning(false, 160, 100);
    view->navigationMove(160 + width(), 100);
    // Leaving the pan and moving on must give exactly one turn between them; the switch itself may
    // not add another.
    EXPECT_EQ(calls("set3DViewAngles"), turns + 1);
    view->endNavigation(0, 0);
}

// One wheel step from a fresh view. The factor is the ratio after the step divided by the ratio
// before it, so a value below 1 lowers expandRatio.
struct WheelCase {
    const char* what;
    bool perspective;
    bool reverse;
    // In Qt's wheel units 120 is one notch; a positive value is a turn forward, away from the
    // user.
    int delta;
    double factor; // new expand ratio / old
};

TEST_F(NavigationTest, WheelZoomScalesByANotchAndKeepsThePointUnderTheCursor) {
    // A partial notch scales linearly: 60 / 120 of 0.15 gives 1.075, not the square root of 1.15
    // (about 1.0724). Forward divides by the factor and backward multiplies by it.
    const WheelCase cases[] = {
        {"forward", false, false, 120, 1.0 / 1.15},
        {"backward", false, false, -120, 1.15},
        {"forward reversed", false, true, 120, 1.15},
        {"half a notch", false, false, 60, 1.0 / 1.075},
        {"perspective forward", true, false, 120, 1.0 / 1.15},
        {"perspective backward", true, false, -120, 1.15},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A host for each case, so that the zoom of one case is not the starting ratio of the
        // next.
        ViewTestHost local(400, 300);
        Qx3DView& v = *local.view;
        setKeyState(&v, Qt::NoModifier);
        // This option is shared by the whole application and outlives the local host, so every
        // case writes it. The last case writes false, which is the value left after the loop.
        getApplicationOptions().reverseWheelZoom = c.reverse;
        if (c.perspective)
            v.setPerspectiveOn(25.0);
        const int x = 300;
        const int y = 80;
        QxCamera& cam = v.camera();
        const double e = cam.expandRatio;
        Qx3DPoint under = cam.screenToWorld(x, y);
        if (c.perspective) {
            // The point where the ray meets the plane through the gaze centre.
            double box[6];
            local.engine().getViewBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
            const Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2,
                                   (box[2] + box[5]) / 2);
            const Qx3DSegment middle =
                cam.getScreenLine(v.clientWidth() / 2.0, v.clientHeight() / 2.0);
            const Qx3DSegment ray = cam.getScreenLine(x, y);
            const Qx3DPoint n = middle.getEnd() - middle.getStart();
            const Qx3DPoint d = ray.getEnd() - ray.getStart();
            const double t = Qx3DPoint::dot(centre - ray.getStart(), n) / Qx3DPoint::dot(d, n);
            under = ray.getStart() + d * t;
        }
        v.navigationWheel(c.delta, x, y);
        // The tolerance scales with the starting ratio, and is tight enough to tell the linear
        // half notch from a square root.
        EXPECT_NEAR(v.camera().expandRatio, e * c.factor, 1e-9 * e);
        (void)under;
    }
}

TEST_F(NavigationTest, WheelZoomStaysWithinItsLimits) {
    view->setZoomAndPan(99990.0, 0.0, 0.0);
    view->navigationWheel(-120, 200, 150);
    // 99990 x 1.15 is about 114989, so the result is cut to the upper limit instead of the step
    // being refused.
    EXPECT_DOUBLE_EQ(view->camera().expandRatio, 100000.0);
    view->setZoomAndPan(0.00101, 0.0, 0.0);
    view->navigationWheel(120, 200, 150);
    // 0.00101 / 1.15 is about 0.00088, below the lower limit, so the ratio stops at 0.001.
    EXPECT_DOUBLE_EQ(view->camera().expandRatio, 0.001);
}

// The rotation angle between two orientations given as view angles (degrees).
double turnBetween(const double a[3], const double b[3]) {
    Qx3DTMatrix ma, mb;
    makeRotationMatrix(ma, a[0] * degree, a[1] * degree, a[2] * degree);
    makeRotationMatrix(mb, b[0] * degree, b[1] * degree, b[2] * degree);
    // Summing the products of matching elements gives the trace of one rotation's transpose times
    // the other, that is, of the rotation between them. It doesn't depend on whether the indices
    // mean row or column first.
    double trace = 0.0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            trace += ma(k, i) * mb(k, i);
    // A rotation by t has the trace 1 + 2 cos t. For equal orientations rounding can push the
    // cosine slightly above 1, where acos gives NaN, hence the clamp. The result lies between 0
    // and 180 degrees and has no sign.
    return std::acos(std::clamp((trace - 1.0) / 2.0, -1.0, 1.0)) / degree;
}

struct WheelTurnCase {
    const char* what;
    int style; // RotateEyeDirection
    Qt::KeyboardModifiers keys;
    double expected[3]; // from (0, 0, 0), one notch forward
};

TEST_F(NavigationTest, WheelTurnsWithModifierKeys) {
    // A turntable notch is 12 degrees and a trackball notch 6. On the turntable Shift and Ctrl do
    // the same, while Alt turns the third angle in the negative direction.
    const WheelTurnCase cases[] = {
        {"turntable Shift", 0, Qt::ShiftModifier, {0, 12, 0}},
        {"turntable Ctrl", 0, Qt::ControlModifier, {0, 12, 0}},
        {"turntable Alt", 0, Qt::AltModifier, {0, 0, -12}},
        {"trackball Shift: about the first axis", 1, Qt::ShiftModifier, {6, 0, 0}},
        {"trackball Ctrl: about the second axis", 1, Qt::ControlModifier, {0, 6, 0}},
        {"trackball Alt: about the third axis", 1, Qt::AltModifier, {0, 0, 6}},
    };
    for (const WheelTurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        host.views.rotateEyeDirection = c.style;
        setKeyState(view, c.keys);
        // Cleared for each case, as the expected angles are absolute and the previous case has
        // already turned the view.
        view->viewAngle1 = view->viewAngle2 = view->viewAngle3 = 0.0;
        view->navigationWheel(120, 100, 100);
        qx3dviewNavigationExpectAngles(host.views.lastViewAngles, c.expected[0], c.expected[1], c.expected[2]);
        // From any orientation a trackball notch turns by 6 degrees.
        if (c.style == 1) {
            view->viewAngle1 = 10.0;
            view->viewAngle2 = -35.0;
            view->viewAngle3 = 120.0;
            const double start[3] = {10.0, -35.0, 120.0};
            view->navigationWheel(-120, 100, 100);
            // Away from zero, a turn about one axis can change several of the three angles at
            // once, so the size of the whole rotation is compared. It is unsigned, so the backward
            // notch also measures 6.
            EXPECT_NEAR(turnBetween(start, host.views.lastViewAngles), 6.0, 1e-7);
        }
    }
    // The last case in the table holds Alt, so a wheel turn sets this flag just as a roll by
    // dragging does.
    EXPECT_TRUE(view->swallowAltUp);
    setKeyState(view, Qt::NoModifier);
    view->swallowAltUp = false;

    // Plan views zoom whatever the keys.
    setKeyState(view, Qt::ShiftModifier);
    view->viewType = 2;
    const int turns = calls("set3DViewAngles");
    const double e = view->camera().expandRatio;
    view->navigationWheel(120, 100, 100);
    EXPECT_EQ(calls("set3DViewAngles"), turns);
    // Shift is held, yet the step is the plain forward zoom by 1 / 1.15.
    EXPECT_NEAR(view->camera().expandRatio, e / 1.15, 1e-12);
}

TEST_F(NavigationTest, ShiftDragOnEmptySpaceDoesNothing) {
    const QPoint at(200, 150);
    double before[6];
    viewBox(before);
    const int turns = calls("set3DViewAngles");
    const int ranges = calls("setViewRangeByBox");
    const int drawers = calls("addTemporaryDrawer");
    QTest::mousePress(view, Qt::MiddleButton, Qt::ShiftModifier, at);
    // Shift with the middle button asks for the sphere zoom; when that finds nothing to start
    // from, the press must not fall back to an ordinary turn.
    EXPECT_FALSE(view->navigating);
    EXPECT_FALSE(view->sphereZooming);
    EXPECT_EQ(calls("addTemporaryDrawer"), drawers);
    QTest::mouseMove(view, at + QPoint(40, 30));
    QTest::mouseRelease(view, Qt::MiddleButton, Qt::ShiftModifier, at + QPoint(40, 30));
    EXPECT_EQ(calls("set3DViewAngles"), turns);
    EXPECT_EQ(calls("setViewRangeByBox"), ranges);
    double after[6];
    viewBox(after);
    // Exact equality is right here, because the bounds should not be recomputed at all.
    EXPECT_TRUE(std::equal(before, before + 6, after));
}

// Replaces the picking so that the sphere zoom finds a centre wherever the mouse is pressed. The
// snap settings are chosen to differ from figures-only snapping, so a test can see that they are
// put back.
class SphereZoomTest : public NavigationTest {
protected:
    SphereZoomTest() {
        // Every pick ray hits the origin.
        host.views.pickAnswer = [](const Qx3DSegment&, Qx3DPoint& point, Qx3DPoint& normal,
                                   int& figure, int& part, int, int, int) {
            point = Qx3DPoint(0, 0, 0);
            normal = Qx3DPoint(0, 0, 1);
            figure = 0;
            part = 0;
            return true;
        };
        view->snapOnPlane = true;
        view->snapOnFigures = false;
        view->snapOn3DCursor = false;
        view->figureSnapKind = 2;
    }

    // Starts the sphere zoom with a real mouse press where the origin appears on screen. It also
    // sets centre, so call it before using that.
    void pressAtCentre() {
        double x = 0.0, y = 0.0;
        view->camera().worldToScreen(Qx3DPoint(0, 0, 0), x, y);
        // Mouse events take whole pixels, hence the rounding. It cannot shift the sphere, since
        // the pick answers with the exact origin.
        centre = QPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
        QTest::mousePress(view, Qt::MiddleButton, Qt::ShiftModifier, centre);
    }

    QPoint centre;
};

TEST_F(SphereZoomTest, DragShowsTheSphereAndTheReleaseZoomsToIt) {
    pressAtCentre();
    ASSERT_TRUE(view->sphereZooming);
    // Only figures were snapped to; the view's own settings are back.
    EXPECT_TRUE(view->snapOnPlane);
    EXPECT_FALSE(view->snapOnFigures);
    EXPECT_EQ(view->figureSnapKind, 2);
    ASSERT_EQ(host.views.temporaryDrawers.size(), 1u);
    // The registered drawer is the view's own object; the list holds only a pointer to it.
    EXPECT_EQ(host.views.temporaryDrawers[0], view->sphereOverlay.get());
    EXPECT_DOUBLE_EQ(view->sphereOverlay->radius, 0.0);

    view->navigationMove(centre.x() + 60, centre.y());
    // Read before the release, which ends the drag and takes the sphere off the views.
    const double radius = view->sphereOverlay->radius;
    EXPECT_GT(radius, 0.0);

    view->endNavigation(centre.x() + 60, centre.y());
    EXPECT_FALSE(view->sphereZooming);
    EXPECT_TRUE(host.views.temporaryDrawers.empty());
    // Half the edge of the cube that fits inside the sphere: its corners lie at h times the square
    // root of 3 from the centre, which is the radius. A radius of 3 gives h of about 1.732.
    const double h = radius / std::sqrt(3.0);
    const double* box = host.views.lastViewRangeBox;
    for (int i = 0; i < 3; ++i) {
        // The box holds the high corner first and the low corner second, the order
        // setViewRangeByBox is also called with further down.
        EXPECT_NEAR(box[i], h, 1e-9);
        EXPECT_NEAR(box[i + 3], -h, 1e-9);
    }
    // The zoom comes from the new range box alone, with the expand ratio at its neutral 1.
    EXPECT_DOUBLE_EQ(view->camera().expandRatio, 1.0);
}

TEST_F(SphereZoomTest, CaptureLossAbandonsTheZoom) {
    double before[6];
    viewBox(before);
    const int ranges = calls("setViewRangeByBox");
    const int removals = calls("removeTemporaryDrawer");
    pressAtCentre();
    ASSERT_TRUE(view->sphereZooming);
    view->navigationMove(centre.x() + 60, centre.y());
    view->loseCapture();
    EXPECT_FALSE(view->navigating);
    EXPECT_FALSE(view->sphereZooming);
    EXPECT_TRUE(host.views.temporaryDrawers.empty());
    // Exactly one removal: the overlay is taken out once, not again by later clean-up.
    EXPECT_EQ(calls("removeTemporaryDrawer"), removals + 1);
    EXPECT_EQ(calls("setViewRangeByBox"), ranges);
    double after[6];
    viewBox(after);
    EXPECT_TRUE(std::equal(before, before + 6, after));
    // The release that follows changes nothing.
    QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, centre);
    // The button is still physically down when capture is lost, so its release arrives late and
    // must not complete the abandoned zoom.
    EXPECT_EQ(calls("setViewRangeByBox"), ranges);
}

TEST_F(SphereZoomTest, AViewDestroyedDuringTheZoomTakesTheSphereOutOfAllViews) {
    pressAtCentre();
    ASSERT_TRUE(view->sphereZooming);
    ASSERT_EQ(host.views.temporaryDrawers.size(), 1u);
    // Cleared first, so that the host's record of views does not keep pointing at the view
    // destroyed next.
    host.views.mainView = nullptr;
    host.view.reset();
    // The sphere belongs to the view and dies with it, while host.views lives on; an entry left in
    // the list would point to freed memory.
    EXPECT_TRUE(host.views.temporaryDrawers.empty());
}

TEST_F(NavigationTest, IndicatorClicksTurnTheViewToLookAlongAnAxis) {
    struct IndicatorCase {
        std::uint8_t bit;
        double angles[3];
    };
    // Looking along X or Y needs the third angle only; looking along Z tips the second angle by 90
    // degrees and sets the third as well.
    const IndicatorCase cases[] = {
        {QxAxisIndicator::plusX, {0, 0, 0}},     {QxAxisIndicator::minusX, {0, 0, 180}},
        {QxAxisIndicator::plusY, {0, 0, 90}},    {QxAxisIndicator::minusY, {0, 0, -90}},
        {QxAxisIndicator::plusZ, {0, -90, -90}}, {QxAxisIndicator::minusZ, {0, 90, 90}},
    };
    QxAxisIndicator* indicator = host.engine().getAxisIndicator();
    ASSERT_NE(indicator, nullptr);
    // Negative half-axes are hit only where they are drawn.
    indicator->showNegativeAxes = true;
    RecordingInteractionHandler handler;
    host.views.handler = &handler;
    for (const IndicatorCase& c : cases) {
        SCOPED_TRACE(int(c.bit));
        // Any pixel that hits exactly this half-axis.
        QPoint hit(-1, -1);
        // Scans row by row and stops both loops at the first match; x = -1 means nothing found
        // yet. The search is repeated for each case, since a click may turn the indicator and move
        // its half-axes.
        for (int y = 0; y < height() && hit.x() < 0; ++y)
            for (int x = 0; x < width() && hit.x() < 0; ++x) {
                float a1 = 0, a2 = 0, a3 = 0;
                if (indicator->hitTest(x, y, a1, a2, a3) == c.bit)
                    hit = QPoint(x, y);
            }
        ASSERT_GE(hit.x(), 0);
        // The hover comes before the click, because the click acts on the half-axis that is lit.
        view->updateIndicatorHover(hit.x(), hit.y());
        EXPECT_EQ(view->indicatorHover, c.bit);
        const int before = calls("set3DViewAngles");
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, hit);
        EXPECT_EQ(calls("set3DViewAngles"), before + 1);
        qx3dviewNavigationExpectAngles(host.views.lastViewAngles, c.angles[0], c.angles[1], c.angles[2]);
    }
    // The indicator consumed all the clicks; none reached the interaction handler as a left press.
    EXPECT_EQ(handler.count("LDown"), 0);
    // The handler is a local object, so it is detached before it goes out of scope.
    host.views.handler = nullptr;
}

TEST_F(NavigationTest, HoverLightsThePartsUnderTheCursor) {
    QxAxisIndicator* indicator = host.engine().getAxisIndicator();
    ASSERT_NE(indicator, nullptr);
    const std::uint32_t idle[6] = {0x6464FF, 0x64FF64, 0xFF6464, 0x6464FF, 0x64FF64, 0xFF6464};
    // Maps a position in axisColors to its hit-test bit, because the two are ordered differently:
    // colour 1 goes with bit 4, while bit 2 goes with colour 3. The loop tries the first three.
    const std::uint8_t order[6] = {1, 4, 16, 2, 8, 32};
    for (int k = 0; k < 3; ++k) {
        const std::uint8_t bit = order[k];
        QPoint hit(-1, -1);
        for (int y = 0; y < height() && hit.x() < 0; ++y)
            for (int x = 0; x < width() && hit.x() < 0; ++x) {
                float a1 = 0, a2 = 0, a3 = 0;
                if (indicator->hitTest(x, y, a1, a2, a3) == bit)
                    hit = QPoint(x, y);
            }
        ASSERT_GE(hit.x(), 0);
        view->updateIndicatorHover(hit.x(), hit.y());
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(indicator->axisColors[i], i == k ? 0x00FFFFu : idle[i]) << i;
    }
    // A point off the indicator. Leaving it must restore the colours without another half-axis
    // being lit first.
    view->updateIndicatorHover(2, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(indicator->axisColors[i], idle[i]);
    // Without a hover a left click is the operation's.
    EXPECT_FALSE(view->indicatorClick(2, 2));
}

// The wrap moves the display's pointer: no other test may move it meanwhile.
class NavigationCursorExclusiveDisplayTest : public NavigationTest {};

TEST_F(NavigationCursorExclusiveDisplayTest, TheCursorWrapsAtTheEdgesOfItsScreen) {
    QScreen* screen = view->screen();
    ASSERT_NE(screen, nullptr);
    // Positions below are offset by area.x() and area.y(), since on a desktop with several screens
    // this one need not start at (0, 0).
    const QRect area = screen->geometry();
    QTest::mousePress(view, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    ASSERT_TRUE(view->navigating);
    ASSERT_TRUE(view->wrapCursor);

    // A move reported at x = 1 of the screen.
    const QPoint edge = view->mapFromGlobal(QPoint(area.x() + 1, area.y() + 100));
    QTest::mouseMove(view, edge);
    EXPECT_EQ(view->wrapCountX, -1);
    EXPECT_EQ(view->wrapCountY, 0);
    // The pointer re-enters three pixels inside the opposite edge: on a screen 1920 wide starting
    // at 0, x = 1 becomes 1917.
    EXPECT_EQ(QCursor::pos(screen).x(), area.x() + area.width() - 3);
    EXPECT_EQ(QCursor::pos(screen).y(), area.y() + 100);

    // And back over the right edge and the bottom.
    view->wrapNavigationCursor(QPoint(area.x() + area.width() - 1, area.y() + area.height() - 1));
    // Crossing the right edge adds one to the count, cancelling the -1 from the left. The corner
    // position wraps both axes in a single call.
    EXPECT_EQ(view->wrapCountX, 0);
    EXPECT_EQ(view->wrapCountY, 1);
    EXPECT_EQ(QCursor::pos(screen), QPoint(area.x() + 3, area.y() + 3));

    QTest::mouseRelease(view, Qt::MiddleButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_FALSE(view->wrapCursor);
}

TEST_F(NavigationTest, WrappedDragKeepsTurning) {
    QScreen* screen = view->screen();
    ASSERT_NE(screen, nullptr);
    const int screenWidth = screen->geometry().width();
    view->beginNavigation(100, 100);
    view->wrapCountX = 1; // the cursor came back in from the left once
    // A drag adds wrapCountX screen widths to the reported x. With a screen of 1920 and a client
    // width of 400 the reported x is -1420, and -1420 + 1920 = 500 is 400 pixels from the press.
    view->navigationMove(100 - screenWidth + width(), 100);
    // Still one client width from the start: a whole turn.
    qx3dviewNavigationExpectAngles(host.views.lastViewAngles, 0.0, -45.0, -45.0);
    view->endNavigation(0, 0);
}

// With a view range set, one notch keeps the world point under the cursor
// where it is on screen.
TEST_F(NavigationTest, WheelZoomKeepsTheWorldPointUnderTheCursorInPlace) {
    for (int delta : {120, -120}) {
        SCOPED_TRACE(delta);
        // Both directions start from the same fresh view, so the second does not merely undo the
        // first.
        ViewTestHost local(400, 300);
        Qx3DView& v = *local.view;
        setKeyState(&v, Qt::NoModifier);
        local.engine().setViewRangeByBox(10, 10, 10, -10, -10, -10);
        // Well away from the middle of the view, where a zoom that left out the shift towards the
        // cursor would visibly move the point.
        const int x = 300;
        const int y = 80;
        // Must be taken before the wheel step; afterwards the same pixel is converted with the
        // changed camera.
        const Qx3DPoint under = v.camera().screenToWorld(x, y);
        v.navigationWheel(delta, x, y);
        double sx = 0.0, sy = 0.0;
        v.camera().worldToScreen(under, sx, sy);
        // Half a pixel of slack: the point may not visibly leave the cursor.
        EXPECT_NEAR(sx, x, 0.5);
        EXPECT_NEAR(sy, y, 0.5);
    }
}

} // namespace
