// A view's options: the three placement references and their rules, the
// grid, and the drawing plane's display in every view.
#include "tests/view/view_manager_test_host.h"

#include "figures/basic/QxDrawingPlaneGridDrawer.h"
#include "view/QxGLViewEngine.h"

#include <algorithm>
#include <ostream>

namespace {

// Tests drive the option setters on views made by createManager() and read the outcome back from
// the views' own fields, the grid getters and the engine's auxiliary drawers. The placement rules
// run as a table against one main view, so each row writes its own starting state first. The
// display tests go through the manager's view list and rebuild the draw lists before they look at
// an engine, because a switch on the view and a drawer in the list are checked separately.
class ViewOptions : public ViewManagerFixture {};

// Switches of the three references: figure, drawing plane, 3D cursor.
struct Switches {
    bool figure;
    bool plane;
    bool cursor;
    // EXPECT_EQ needs this comparison; being defaulted, it covers all three switches, so a row
    // fails if any one of them differs.
    bool operator==(const Switches&) const = default;
};

enum class Reference { figure, plane, cursor };

// The mode is passed along with the switch. Rows use values other than -1, which the test writes
// beforehand, so a setter that failed to store its mode would be noticed.
struct PlacementCase {
    const char* name;
    Switches before;
    Reference reference;
    bool on;
    int mode;
    Switches after;
};

Switches switchesOf(const Qx3DView& view) {
    return {view.snapOnFigures, view.snapOnPlane, view.snapOn3DCursor};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Switches. Without it a failed row would print raw bytes.
void PrintTo(const Switches& s, std::ostream* out) {
    *out << "(figure " << s.figure << ", plane " << s.plane << ", cursor " << s.cursor << ")";
}

// clang-format off
const PlacementCase placementCases[] = {
    {"cursor on turns the other two off", {true, true, false}, Reference::cursor, true, 2,
     {false, false, true}},
    {"figure off with the others off turns the plane on", {true, false, false},
     Reference::figure, false, 3, {false, true, false}},
    {"figure off with the plane on keeps the plane", {true, true, false}, Reference::figure,
     false, 1, {false, true, false}},
    {"cursor off with the others off turns the figure on", {false, false, true},
     Reference::cursor, false, 1, {true, false, false}},
    {"figure on turns the cursor off", {false, false, true}, Reference::figure, true, 4,
     {true, false, false}},
    {"plane on turns the cursor off", {false, false, true}, Reference::plane, true, 5,
     {false, true, false}},
    {"plane off with the others off turns the figure on", {false, true, false},
     Reference::plane, false, 6, {true, false, false}},
    {"plane off while the cursor is on changes nothing else", {false, false, true},
     Reference::plane, false, 7, {false, false, true}},
};
// clang-format on

TEST_F(ViewOptions, PlacementReferencesKeepOneOnAndTheCursorAlone) {
    createManager();
    Qx3DView& view = *manager->getMainView();
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(c.name);
        // The fields are written directly because the setters apply the rules under test and could
        // alter the starting state. It also keeps a row from inheriting the result of the row
        // before.
        view.snapOnFigures = c.before.figure;
        view.snapOnPlane = c.before.plane;
        view.snapOn3DCursor = c.before.cursor;
        view.figureSnapKind = view.gridSnap = view.cursorSnapMode = -1;
        // The mode must be stored even when the reference is switched off: the second row turns
        // the figure off with mode 3 and still expects figureSnapKind to be 3.
        switch (c.reference) {
        case Reference::figure:
            view.setPositionByFigure(c.on, c.mode);
            EXPECT_EQ(view.figureSnapKind, c.mode);
            break;
        case Reference::plane:
            view.setPositionByDrawingPlane(c.on, c.mode);
            EXPECT_EQ(view.gridSnap, c.mode);
            break;
        case Reference::cursor:
            view.setPositionByCursor(c.on, c.mode);
            EXPECT_EQ(view.cursorSnapMode, c.mode);
            break;
        }
        EXPECT_EQ(switchesOf(view), c.after);
    }
}

TEST_F(ViewOptions, GridSpacingAndLineCountReachTheGridDrawer) {
    createManager();
    // Index 2 is read unchecked, so createManager() must give at least three views without a
    // layout being set.
    Qx3DView& view = *manager->views()[2];
    view.setGrid(2.5, 40);
    EXPECT_DOUBLE_EQ(view.getGridSpacing(), 2.5);
    EXPECT_EQ(view.getGridLineCount(), 40);
    // A negative spacing is ignored; the count is still taken.
    view.setGrid(-1.0, 12);
    EXPECT_DOUBLE_EQ(view.getGridSpacing(), 2.5);
    EXPECT_EQ(view.getGridLineCount(), 12);
}

TEST_F(ViewOptions, DrawingPlaneDrawingReachesEveryViewAndTheDrawLists) {
    createManager();
    manager->setViewLayout(4);
    // Compares pointers: a view counts as having its grid when its own gridDrawer is in its own
    // engine's list, so another view's drawer would not do.
    const auto hasGrid = [](const Qx3DView& view) {
        const auto& aids = view.engine->getAuxiliaryDrawers();
        return std::find(aids.begin(), aids.end(), view.gridDrawer.get()) != aids.end();
    };
    manager->rebuildDrawLists();
    for (const auto& view : manager->views()) {
        EXPECT_TRUE(view->isDrawingPlaneShown());
        EXPECT_TRUE(hasGrid(*view));
    }
    EXPECT_TRUE(manager->isDrawingPlaneDrawing());

    manager->setDrawingPlaneDrawing(false);
    // Must be read before the rebuild below, since a rebuild leaves the flag cleared.
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_FALSE(manager->isDrawingPlaneDrawing());
    manager->rebuildDrawLists();
    for (const auto& view : manager->views()) {
        EXPECT_FALSE(view->isDrawingPlaneShown());
        EXPECT_FALSE(hasGrid(*view));
    }

    // Only one view shown again; the call still marks the scene changed when
    // nothing changes.
    manager->views()[3]->setDrawingPlaneShown(true);
    manager->setDrawingPlaneDrawing(true);
    manager->rebuildDrawLists();
    EXPECT_FALSE(document->isSceneChanged());
    // All views are already shown and the flag was just seen clear, so this call alone accounts
    // for the flag being set again.
    manager->setDrawingPlaneDrawing(true);
    EXPECT_TRUE(document->isSceneChanged());
    for (const auto& view : manager->views())
        EXPECT_TRUE(view->isDrawingPlaneShown());
}

TEST_F(ViewOptions, MainViewDecidesTheDrawingPlaneQuery) {
    createManager();
    // The main view is asked for again after each layout change, so the test does not assume that
    // both layouts have the same one.
    for (int layout : {1, 2}) {
        manager->setViewLayout(layout);
        Qx3DView* main = manager->getMainView();
        for (const auto& view : manager->views())
            view->setDrawingPlaneShown(view.get() != main);
        // The other views are shown and the main one is hidden, so an answer of "some view shows
        // it" would be true here.
        EXPECT_FALSE(manager->isDrawingPlaneDrawing()) << "layout " << layout;
        main->setDrawingPlaneShown(true);
        EXPECT_TRUE(manager->isDrawingPlaneDrawing()) << "layout " << layout;
    }
}

} // namespace
