// The crease and cusp tools' logic, driven headless with scripted pick results:
// edge listing, pick rectangles, selection changes, buttons, the undo steps
// and what the tools leave behind.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/QxTransforms.h"
#include "subdivision/QxSDivCreaseTool.h"
#include "subdivision/QxSDivCreaseUndoRecord.h"
#include "subdivision/QxSDivCuspTool.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/sdiv_test_meshes.h"
#include "tests/subdivision/sdiv_tool_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using sdivtest::creaseOf;
using sdivtest::IndexLists;
using sdivtest::makeSurface;
using sdivtest::markerOfEdge;
using sdivtest::stripFaces;
using sdivtest::stripPositions;

// Records what the tools ask of the views, the history and the dialog.
class ScriptedHost : public QxSDivToolHost {
public:
    void setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) override {
        // The whole list is replaced here, while handle drawers are appended one by one. The
        // crease tool's markers arrive through this call, the cusp tool's through addHandleDrawer.
        temporary = drawers;
    }
    void clearTemporaryDrawers() override { temporary.clear(); }
    void addHandleDrawer(QxDrawer* drawer) override { handles.push_back(drawer); }
    void clearHandleDrawers() override { handles.clear(); }
    void redraw() override { ++redraws; }
    void redrawDrawers(const std::vector<QxDrawer*>& drawers) override { redrawn = drawers; }
    void activateUndoFloor() override { floorActive = true; }
    void deactivateUndoFloor() override { floorActive = false; }
    void enableUndoHistory(bool enable) override { historyEnabled = enable; }
    // The host takes ownership of the record, so the tests can undo and redo it after the press
    // has returned.
    void addUndoRecord(QxUndoRecord* record) override { history.emplace_back(record); }
    void enableButtons(bool setButton, bool clearButton) override {
        setOn = setButton;
        clearOn = clearButton;
    }

    // These three lists borrow the drawers; the tool owns its markers. A pointer left here after
    // teardown would dangle, which is why the teardown tests expect empty lists.
    std::vector<QxDrawer*> temporary;
    std::vector<QxDrawer*> handles;
    std::vector<QxDrawer*> redrawn;
    std::vector<std::unique_ptr<QxUndoRecord>> history;
    int redraws = 0;
    bool floorActive = false;
    // This flag and the two button flags start on, so that a tool which switches them off in its
    // constructor leaves a visible trace. The tests check for that before any figure is added.
    bool historyEnabled = true;
    bool setOn = true;
    bool clearOn = true;
};

// A counting lock that fails on any flag change of the watched figures made
// while it is not held: the flags at each outermost lock must equal those at
// the last outermost unlock (or at arming).
class GuardedViewManager : public CoreTestViewManager {
public:
    void lockDrawing() override {
        // The comparison runs before the base class raises the depth, so a depth of 0 means that
        // this is the outermost lock. Nested locks are skipped, because changes are allowed while
        // the lock is held.
        if (lockDepth == 0 && snapshot) {
            EXPECT_EQ(snapshot(), lastSeen) << "a figure changed outside the drawing lock";
        }
        CoreTestViewManager::lockDrawing();
        ++locks;
    }
    void unlockDrawing() override {
        // The base class lowers the depth first, so 0 here means that the outermost lock was just
        // released. The state taken then is what the next outermost lock must find.
        CoreTestViewManager::unlockDrawing();
        if (lockDepth == 0 && snapshot)
            lastSeen = snapshot();
    }
    // Until this is called the snapshot function is empty and both hooks skip their checks, so
    // figures can be set up freely. unchangedSinceUnlock needs it to have been called, since
    // calling an empty std::function throws. That method catches a change made after the last
    // unlock, which no later lock would notice.
    void arm(std::function<std::string()> take) {
        snapshot = std::move(take);
        lastSeen = snapshot();
    }
    // Whether nothing changed since the lock was last released.
    bool unchangedSinceUnlock() const { return snapshot() == lastSeen; }

    std::function<std::string()> snapshot;
    std::string lastSeen;
    // Nested locks are counted too, and counting starts with the fixture, not with arming.
    int locks = 0;
};

class GuardedDocument : public CoreTestDocument {
public:
    // A tool that locks drawing through its document reaches the guarded manager this way.
    QxFigureViewServices* getViewManager() override { return &guarded; }
    GuardedViewManager guarded;
};

// Every half-edge's crease and every vertex's cusp of the document's figures.
std::string flagsOf(CoreTestDocument& doc) {
    // One character per half-edge, a bar, one per vertex, then a slash. The strip alone gives 8 +
    // 1 + 6 + 1 = 16 characters. The cast is unchecked, so the document must hold subdivision
    // surfaces and nothing else.
    std::string s;
    for (QxModelFigure* f : doc.figures) {
        QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure*>(f)->controlMesh();
        for (QxMeshEdge* e = mesh->firstEdge; e != nullptr; e = e->listNext)
            s += QxSDivMesh::sdivEdge(e)->crease ? 'c' : '-';
        s += '|';
        for (QxSDivVertex* v : mesh->vertices)
            s += v->cusp ? 'p' : '.';
        s += '/';
    }
    return s;
}

std::vector<int> selectedMarkers(const QxSDivCreaseTool& tool) {
    // Marker modes equal list positions, so the result comes out ascending whatever the order of
    // the hits. Expected lists must be written sorted.
    std::vector<int> out;
    for (const auto& m : tool.getMarkers())
        if (m->selected)
            out.push_back(m->getMode());
    return out;
}

// A click at (x, y) with the scripted hits.
void click(QxSDivCreaseTool& tool, int x, int y, bool add, const std::vector<std::int32_t>& hits) {
    // ASSERT_TRUE in a helper returns from the helper alone, and the calling test goes on. The
    // hits are expected nearest first, as the tool keeps the first one for a click.
    ASSERT_TRUE(tool.beginDrag(x, y));
    EXPECT_TRUE(tool.selectEdges(x, y, add, hits));
}

class SDivCreaseToolTest : public ::testing::Test {
protected:
    // Figures are numbered in the order they are added: after addStrip and addCube the strip is 0
    // and the cube is 1.
    void addStrip() { doc.figures.push_back(makeSurface(stripPositions(), stripFaces())); }
    void addCube() {
        doc.figures.push_back(makeSurface(sdivtest::cubePositions(), sdivtest::cubeFaces()));
    }
    QxSDivSurfaceFigure& figure(std::size_t i) {
        // The cast is unchecked and holds for figures added by addStrip or addCube.
        return *static_cast<QxSDivSurfaceFigure*>(doc.figures[i]);
    }

    // The tools hold references to both, so the tests create them as locals, which are destroyed
    // before these members.
    GuardedDocument doc;
    ScriptedHost host;
};

TEST_F(SDivCreaseToolTest, EveryEdgeIsListedOnceAndHandedToTheViews) {
    addStrip();
    addCube();
    QxSDivCreaseTool tool(doc, host);
    // A bad index, a repeat and a non-surface index are skipped.
    doc.figures.push_back(new CoreTestFigure(corePoints(2)));
    // Of the six entries two survive: the repeated 0, the plain figure at 2 and the indices 7 and
    // -1 drop out, and the order of first mention is kept.
    tool.addFigures({0, 1, 0, 2, 7, -1});
    ASSERT_EQ(tool.getFigures().size(), 2u);

    // Strip: 6 boundary edges and one shared; cube: 12 shared edges.
    const auto& markers = tool.getMarkers();
    ASSERT_EQ(markers.size(), 7u + 12u);
    ASSERT_EQ(host.temporary.size(), markers.size());
    for (std::size_t fi = 0; fi < 2; ++fi) {
        QxSDivSurfaceFigure* f = tool.getFigures()[fi];
        // Pairs are stored with the smaller vertex first, so an edge listed from both of its
        // halves would fail to insert the second time.
        std::set<std::pair<int, int>> seen;
        for (std::size_t i = 0; i < markers.size(); ++i) {
            const QxSDivEdgeMarker& m = *markers[i];
            // The mode doubles as the pick name, so it must equal the position in the common list,
            // even where the second figure's markers begin.
            EXPECT_EQ(m.getMode(), static_cast<int>(i));
            EXPECT_EQ(host.temporary[i], &m);
            EXPECT_FALSE(m.selected);
            if (m.figure != f)
                continue;
            // The marker names its half-edge by list position and by its ends.
            QxMeshEdge* e = f->controlMesh()->firstEdge;
            // The index counts along the mesh's linked list of half-edges, so the same position
            // must be reached by walking from firstEdge.
            for (int k = 0; k < m.halfEdgeIndex; ++k)
                e = e->listNext;
            EXPECT_EQ(e, m.halfEdge);
            EXPECT_EQ(e,
                      sdivtest::findEdge(*f->controlMesh(), m.startVertexIndex, m.endVertexIndex));
            // A shared edge has two halves, and the one running from the lower to the higher
            // vertex is listed. A boundary edge has no twin, so it must be listed whichever way it
            // runs.
            if (e->twin != nullptr) {
                EXPECT_LT(m.startVertexIndex, m.endVertexIndex);
            }
            EXPECT_TRUE(seen.insert(std::minmax(m.startVertexIndex, m.endVertexIndex)).second);
        }
        EXPECT_EQ(seen.size(), fi == 0 ? 7u : 12u);
    }
    // A boundary edge running from the higher to the lower number is listed.
    EXPECT_GE(markerOfEdge(tool, &figure(0), 4, 3), 0);
    EXPECT_GE(markerOfEdge(tool, &figure(0), 1, 4), 0);
}

TEST_F(SDivCreaseToolTest, PickRegionIsCentredWithTheToolsMinimum) {
    struct Case {
        int x0, y0, x, y, minimum;
        QxSDivPickRegion expected;
    };
    // The centre is the integer midpoint and each side is the distance moved, raised to the
    // minimum. From (10, 10) to (17, 11) the centre is 27 / 2 = 13 and 21 / 2 = 10; the width
    // stays 7 while the height of 1 becomes 6.
    const Case cases[] = {
        {10, 10, 12, 13, 6, {11, 11, 6, 6}},   // a click
        {10, 10, 40, 30, 6, {25, 20, 30, 20}}, // a drag
        {40, 30, 10, 10, 6, {25, 20, 30, 20}}, // the other way round
        {10, 10, 17, 11, 6, {13, 10, 7, 6}},   // one side past the click size
        {10, 10, 12, 11, 4, {11, 10, 4, 4}},   // right button
        {10, 10, 15, 14, 10, {12, 12, 10, 10}} // cusp tool
    };
    addStrip();
    QxSDivCreaseTool tool(doc, host);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0 << " -> " << c.x << "," << c.y);
        // getPickRegion leaves the drag running, so the previous case's drag is ended first. On
        // the first pass there is none, and the call does no harm.
        tool.cancelDrag();
        ASSERT_TRUE(tool.beginDrag(c.x0, c.y0));
        const QxSDivPickRegion r = tool.getPickRegion(c.x, c.y, c.minimum);
        EXPECT_EQ(r.centreX, c.expected.centreX);
        EXPECT_EQ(r.centreY, c.expected.centreY);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

TEST_F(SDivCreaseToolTest, ClickKeepsTheNearestHitAndADragEveryHit) {
    addStrip();
    QxSDivCreaseTool tool(doc, host);
    tool.addFigures({0});
    // A click (moved at most 6 pixels) on overlapping edges: nearest only.
    click(tool, 100, 100, false, {3, 5, 1});
    EXPECT_EQ(selectedMarkers(tool), std::vector<int>{3});
    EXPECT_FALSE(tool.isDragging());

    // A drag wider than a click selects everything drawn in it.
    ASSERT_TRUE(tool.beginDrag(100, 100));
    // Moving from 100 to 107 is 7 pixels, one past the click limit. A single axis over the limit
    // is enough, since y moved by just 2.
    EXPECT_TRUE(tool.selectEdges(107, 102, false, {5, 1, 6}));
    EXPECT_EQ(selectedMarkers(tool), (std::vector<int>{1, 5, 6}));
    // A release moves the stored start to the release point.
    EXPECT_EQ(tool.getDragStartX(), 107);

    // Without a running drag a release changes nothing.
    EXPECT_FALSE(tool.selectEdges(1, 1, false, {0}));
    EXPECT_EQ(selectedMarkers(tool), (std::vector<int>{1, 5, 6}));
}

TEST_F(SDivCreaseToolTest, ShiftOrCtrlAddsAndAMissKeepsTheSelection) {
    addStrip();
    QxSDivCreaseTool tool(doc, host);
    tool.addFigures({0});
    click(tool, 50, 50, false, {2});
    click(tool, 50, 50, true, {4});
    EXPECT_EQ(selectedMarkers(tool), (std::vector<int>{2, 4}));
    // Without the add flag a hit replaces the whole selection, so both 2 and 4 go.
    click(tool, 50, 50, false, {0});
    EXPECT_EQ(selectedMarkers(tool), std::vector<int>{0});

    // Empty space, with or without Shift: kept; the drag has ended.
    for (const bool add : {false, true}) {
        // The helper expects true even for an empty hit list: the return value tells that a drag
        // was finished, not that the selection changed.
        click(tool, 10, 10, add, {});
        EXPECT_EQ(selectedMarkers(tool), std::vector<int>{0});
        EXPECT_FALSE(tool.isDragging());
    }
    // Names outside the marker list are ignored.
    click(tool, 10, 10, true, {99});
    EXPECT_EQ(selectedMarkers(tool), std::vector<int>{0});
}

TEST_F(SDivCreaseToolTest, RightDragDeselectsOnlyItsHits) {
    addStrip();
    QxSDivCreaseTool tool(doc, host);
    tool.addFigures({0});
    ASSERT_TRUE(tool.beginDrag(0, 0));
    ASSERT_TRUE(tool.selectEdges(80, 80, false, {1, 2, 3, 5}));
    // A small right drag keeps every hit (no single-hit reduction).
    ASSERT_TRUE(tool.beginDrag(40, 40));
    // The pointer moved one pixel, which for a left release would count as a click and reduce the
    // hits to one. Here both 2 and 5 are dropped, and 6, which was not selected, is passed over.
    EXPECT_TRUE(tool.deselectEdges(41, 41, {2, 5, 6}));
    EXPECT_EQ(selectedMarkers(tool), (std::vector<int>{1, 3}));
    // Edges 1 and 3 remain and neither is creased, so there is something to set and nothing to
    // clear.
    EXPECT_TRUE(host.setOn);
    EXPECT_FALSE(host.clearOn);
}

TEST_F(SDivCreaseToolTest, CreasingOneHalfOfASharedEdgeCreasesItsTwin) {
    addStrip();
    QxSDivSurfaceFigure& f = figure(0);
    QxSDivCreaseTool tool(doc, host);
    tool.addFigures({0});
    // The edge from 1 to 4 is the one the two strip faces share, so it is the only one here with a
    // twin.
    const int shared = markerOfEdge(tool, &f, 1, 4);
    ASSERT_GE(shared, 0);
    click(tool, 5, 5, false, {shared});
    ASSERT_TRUE(tool.applyCrease(true));
    EXPECT_TRUE(creaseOf(f, 1, 4));
    EXPECT_TRUE(creaseOf(f, 4, 1));
    // Reading either half gives the same flag.
    const QxSDivEdgeMarker& m = *tool.getMarkers()[static_cast<std::size_t>(shared)];
    EXPECT_TRUE(m.halfEdge->crease);
    // The flag is stored on each half separately, so writing just the marker's half would leave
    // the two disagreeing.
    EXPECT_TRUE(QxSDivMesh::sdivEdge(m.halfEdge->twin)->crease);
    // Nothing else is creased.
    int creased = 0;
    for (QxMeshEdge* e = f.controlMesh()->firstEdge; e != nullptr; e = e->listNext)
        creased += QxSDivMesh::sdivEdge(e)->crease ? 1 : 0;
    // One shared edge counts twice, once for each half.
    EXPECT_EQ(creased, 2);
}

TEST_F(SDivCreaseToolTest, ButtonsFollowTheSelectedEdgesCreases) {
    addStrip();
    QxSDivSurfaceFigure& f = figure(0);
    QxSDivCreaseTool tool(doc, host);
    // The host's flags started on, so these checks show that the constructor itself switched both
    // buttons off.
    EXPECT_FALSE(host.setOn);
    EXPECT_FALSE(host.clearOn);
    tool.addFigures({0});
    const int shared = markerOfEdge(tool, &f, 1, 4);
    const int other = markerOfEdge(tool, &f, 0, 1);

    click(tool, 5, 5, false, {shared});
    EXPECT_TRUE(host.setOn);
    EXPECT_FALSE(host.clearOn);
    ASSERT_TRUE(tool.applyCrease(true));
    EXPECT_FALSE(host.setOn); // after setting: set off, clear on
    EXPECT_TRUE(host.clearOn);
    // applyCrease switches the buttons directly. Working them out again from the crease flags has
    // to give the same answer.
    tool.updateButtons();
    EXPECT_FALSE(tool.isSetEnabled());
    EXPECT_TRUE(tool.isClearEnabled());

    // One creased and one plain edge: both buttons.
    click(tool, 5, 5, true, {other});
    EXPECT_TRUE(host.setOn);
    EXPECT_TRUE(host.clearOn);
    ASSERT_TRUE(tool.applyCrease(false));
    EXPECT_TRUE(host.setOn); // after clearing: the reverse
    EXPECT_FALSE(host.clearOn);
    EXPECT_FALSE(creaseOf(f, 1, 4));

    // Nothing selected: both off, and a press does nothing.
    ASSERT_TRUE(tool.beginDrag(0, 0));
    ASSERT_TRUE(tool.deselectEdges(0, 0, {shared, other}));
    EXPECT_FALSE(host.setOn);
    EXPECT_FALSE(host.clearOn);
    // The count is taken after the two earlier presses, so the check below shows that a refused
    // press adds no step.
    const std::size_t steps = host.history.size();
    EXPECT_FALSE(tool.applyCrease(true));
    EXPECT_EQ(host.history.size(), steps);
}

TEST_F(SDivCreaseToolTest, OnePressOnTwoFiguresIsOneUndoStep) {
    addStrip();
    addCube();
    QxSDivCreaseTool tool(doc, host);
    tool.addFigures({0, 1});
    // Opening the tool raises the undo floor and holds the history back. The first edit enables
    // the history again and ends the pending state.
    EXPECT_TRUE(host.floorActive);
    EXPECT_FALSE(host.historyEnabled);
    EXPECT_TRUE(tool.isFirstEditPending());

    const std::string before = flagsOf(doc);
    ASSERT_TRUE(tool.beginDrag(0, 0));
    // Marker numbers run over both figures, so one hit list can address the strip and the cube
    // together.
    ASSERT_TRUE(tool.selectEdges(90, 90, false,
                                 {markerOfEdge(tool, &figure(0), 1, 4),
                                  markerOfEdge(tool, &figure(0), 0, 1),
                                  markerOfEdge(tool, &figure(1), 6, 7)}));
    // The watch starts just before the press, so each flag change it makes must fall between a
    // lock and its unlock.
    doc.guarded.arm([this] { return flagsOf(doc); });
    ASSERT_TRUE(tool.applyCrease(true));
    EXPECT_TRUE(doc.guarded.unchangedSinceUnlock());
    EXPECT_EQ(doc.guarded.lockDepth, 0);
    EXPECT_GT(doc.guarded.locks, 0);
    EXPECT_TRUE(host.historyEnabled);
    EXPECT_FALSE(tool.isFirstEditPending());
    const std::string after = flagsOf(doc);
    EXPECT_NE(after, before);
    // The selection named the edge as 6 to 7. Reading it from 7 to 6 checks the twin in the second
    // figure as well.
    EXPECT_TRUE(creaseOf(figure(1), 7, 6));

    ASSERT_EQ(host.history.size(), 1u);
    // The press adds a single compound to the history, with one child per changed figure, in
    // figure order. One undo therefore reverts both figures.
    auto* compound = dynamic_cast<QxCompoundUndoRecord*>(host.history[0].get());
    ASSERT_NE(compound, nullptr);
    std::u16string name;
    compound->getName(name);
    EXPECT_EQ(name, u"細分割曲面の折り目設定");
    ASSERT_EQ(compound->getRecordCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* child = dynamic_cast<QxSDivCreaseUndoRecord*>(compound->getRecord(i));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getFigure(), &figure(i));
    }

    ASSERT_TRUE(compound->undo());
    EXPECT_EQ(flagsOf(doc), before);
    ASSERT_TRUE(compound->redo());
    EXPECT_EQ(flagsOf(doc), after);

    // Clearing names its own step.
    ASSERT_TRUE(tool.applyCrease(false));
    ASSERT_EQ(host.history.size(), 2u);
    host.history[1]->getName(name);
    EXPECT_EQ(name, u"細分割曲面の折り目解除");
    EXPECT_EQ(flagsOf(doc), before);
}

TEST_F(SDivCreaseToolTest, TeardownLeavesNoMarkerInTheViewsAndLiftsTheFloor) {
    addStrip();
    {
        QxSDivCreaseTool tool(doc, host);
        tool.addFigures({0});
        EXPECT_FALSE(host.temporary.empty());
        // The views borrow the markers, so the temporary list must be emptied as the markers are
        // destroyed.
        tool.teardown();
        EXPECT_TRUE(host.temporary.empty());
        EXPECT_TRUE(tool.getMarkers().empty());
        EXPECT_FALSE(host.floorActive);
        EXPECT_TRUE(host.historyEnabled);
        // The flag is raised by hand after the teardown. If the destructor ran the teardown steps
        // again it would lower it, and the check after the block would fail.
        host.floorActive = true; // a second teardown (the destructor's) does nothing
    }
    EXPECT_TRUE(host.floorActive);
}

TEST_F(SDivCreaseToolTest, MarkersWithoutABoxLeaveTheCallersBoxAlone) {
    addStrip();
    QxSDivSurfaceFigure& f = figure(0);
    // This marker has no half-edge, so it has no box to report.
    QxSDivEdgeMarker edge(0, &f, nullptr, 0, 0, 1);
    QxSDivVertexMarker gone(0, &f, 6, true); // the strip has vertices 0 .. 5
    // Vertex 5 lies at (2, 1, 0). The box of a single point has equal minimum and maximum corners,
    // so both ends show these values.
    QxSDivVertexMarker live(1, &f, 5, true);
    // A translation by zero keeps the coordinates, so the transformed box must match the plain
    // one.
    const Qx3DTMatrix m = translationMatrix({0, 0, 0});
    struct Case {
        const QxDrawer* drawer;
        bool filled;
    };
    for (const Case& c : {Case{&edge, false}, Case{&gone, false}, Case{&live, true}}) {
        // The value 7 occurs in none of the expected coordinates, so a 7 left behind proves that
        // the argument was not written.
        double b[6] = {7, 7, 7, 7, 7, 7};
        c.drawer->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        EXPECT_EQ(b[0] == 2 && b[1] == 1 && b[5] == 0, c.filled);
        EXPECT_EQ(b[0] == 7, !c.filled);
        double t[6] = {7, 7, 7, 7, 7, 7};
        c.drawer->getTransformedBoundingBox(t[0], t[1], t[2], t[3], t[4], t[5], m);
        EXPECT_EQ(t[3] == 2 && t[4] == 1, c.filled);
        EXPECT_EQ(t[3] == 7, !c.filled);
    }
    Qx3DPoint p(9, 9, 9);
    // For a vertex index past the end the caller's point comes back as it was, compared with no
    // tolerance.
    EXPECT_TRUE(gone.getPosition(p).equals({9, 9, 9}, 0.0));
    EXPECT_FALSE(gone.isCusp());
}

TEST(SDivToolTextTest, HelpTextsAndRecordNamesAreTheTools) {
    // The crease text has one blank before the right-button sentence, the
    // cusp text none.
    EXPECT_NE(QxSDivCreaseTool::helpText.find(u"されません。 右クリック"), std::u16string::npos);
    EXPECT_NE(QxSDivCuspTool::helpText.find(u"されません。右クリック"), std::u16string::npos);
    EXPECT_EQ(QxSDivCreaseTool::helpText,
              u"左クリック、ドラッグ：辺を選択します。＋Shift：以前の選択が解除されません。 "
              u"右クリック、ドラッグ：辺の選択を解除します。");
    EXPECT_EQ(QxSDivCuspTool::helpText,
              u"左クリック、ドラッグ：制御点を選択します。＋Shift：前の選択が解除されません。"
              u"右クリック、ドラッグ：選択を解除します。");
    // The compound records report these same names after makeCusps and releaseCusps.
    EXPECT_EQ(QxSDivCuspTool::setRecordName, u"尖らせる");
    EXPECT_EQ(QxSDivCuspTool::clearRecordName, u"尖点解除");
}

// ---- cusp tool ----

class SDivCuspToolTest : public SDivCreaseToolTest {
protected:
    std::vector<bool> cuspsOf(std::size_t i) {
        // The flags come back in vertex order, so position i in the result is vertex i of that
        // figure.
        std::vector<bool> flags;
        figure(i).controlMesh()->collectCuspFlags(flags);
        return flags;
    }
    void drag(QxSDivCuspTool& tool, bool right, bool add, const std::vector<std::int32_t>& hits) {
        // The release lies 30 pixels away on both axes, far from a click. The button is fixed at
        // the press, and finishDrag serves both buttons, whereas the crease tool has a method for
        // each.
        ASSERT_TRUE(tool.beginDrag(10, 10, right));
        EXPECT_TRUE(tool.finishDrag(40, 40, add, hits));
    }
};

TEST_F(SDivCuspToolTest, OneHandlePerVertexNumberedOverAllFigures) {
    addStrip();
    addCube();
    QxSDivCuspTool tool(doc, host);
    // Markers follow the requested order, not the document's: numbers 0 to 7 are the cube's
    // vertices and 8 to 13 the strip's. Vertex numbers start again at 0 for each figure, so marker
    // 8 is vertex 0 of the strip.
    tool.addFigures({1, 0});
    const auto& markers = tool.getMarkers();
    ASSERT_EQ(markers.size(), 8u + 6u);
    ASSERT_EQ(host.handles.size(), markers.size());
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const QxSDivVertexMarker& m = *markers[i];
        EXPECT_EQ(m.getMode(), static_cast<int>(i));
        EXPECT_EQ(host.handles[i], &m);
        EXPECT_EQ(m.getFigure(), i < 8 ? &figure(1) : &figure(0));
        EXPECT_EQ(m.getVertexIndex(), static_cast<int>(i < 8 ? i : i - 8));
        EXPECT_TRUE(m.showCusp);
        EXPECT_FALSE(m.isSelected());
        Qx3DPoint p;
        m.getPosition(p);
        // The position must be the control point itself, hence no tolerance.
        EXPECT_TRUE(
            p.equals(*m.getFigure()->controlMesh()->getVertexPosition(m.getVertexIndex()), 0.0));
    }
}

TEST_F(SDivCuspToolTest, DragsReplaceAddAndRemoveInAscendingOrder) {
    addCube();
    QxSDivCuspTool tool(doc, host);
    tool.addFigures({0});
    drag(tool, false, false, {5, 2});
    EXPECT_EQ(tool.getSelection(), (std::vector<std::int32_t>{2, 5}));
    EXPECT_TRUE(tool.getMarkers()[2]->isSelected());
    // Vertex 5 is already selected and must not appear twice: {2, 5} with {7, 5, 1} gives {1, 2,
    // 5, 7}.
    drag(tool, false, true, {7, 5, 1});
    EXPECT_EQ(tool.getSelection(), (std::vector<std::int32_t>{1, 2, 5, 7}));
    drag(tool, false, false, {3});
    EXPECT_EQ(tool.getSelection(), std::vector<std::int32_t>{3});
    EXPECT_FALSE(tool.getMarkers()[2]->isSelected());
    // The markers that lost or got the selection are redrawn.
    std::set<QxDrawer*> redrawn(host.redrawn.begin(), host.redrawn.end());
    // The replacement dropped 1, 2, 5 and 7 and took up 3. Leaving out a dropped one would keep it
    // drawn as selected.
    for (int k : {1, 2, 3, 5, 7})
        EXPECT_EQ(redrawn.count(tool.getMarkers()[static_cast<std::size_t>(k)].get()), 1u) << k;

    // A miss changes nothing.
    drag(tool, false, false, {});
    EXPECT_EQ(tool.getSelection(), std::vector<std::int32_t>{3});
    // A right drag unmarks only its hits.
    drag(tool, false, true, {4, 6});
    drag(tool, true, false, {6, 0});
    EXPECT_EQ(tool.getSelection(), (std::vector<std::int32_t>{3, 4}));
    EXPECT_FALSE(tool.getMarkers()[6]->isSelected());
    // No button down: nothing; a cancel ends the drag.
    EXPECT_FALSE(tool.finishDrag(0, 0, false, {0}));
    ASSERT_TRUE(tool.beginDrag(0, 0, false));
    // A second button pressed during a drag is refused, so the running drag keeps its own button.
    EXPECT_FALSE(tool.beginDrag(0, 0, true));
    tool.cancelDrag();
    EXPECT_FALSE(tool.isButtonDown());
    EXPECT_FALSE(tool.isLeftDrag());
    EXPECT_EQ(tool.getSelection(), (std::vector<std::int32_t>{3, 4}));
}

TEST_F(SDivCuspToolTest, OnePressOnTwoFiguresIsOneUndoStepWithButtonsSwapped) {
    addStrip();
    addCube();
    QxSDivCuspTool tool(doc, host);
    tool.addFigures({0, 1});
    // The strip takes markers 0 to 5, so the cube starts at 6: the hits 6 + 0 and 6 + 7 are its
    // vertices 0 and 7.
    drag(tool, false, false, {1, 4, 6 + 0, 6 + 7});
    EXPECT_TRUE(host.setOn);
    EXPECT_FALSE(host.clearOn);

    const std::string before = flagsOf(doc);
    doc.guarded.arm([this] { return flagsOf(doc); });
    ASSERT_TRUE(tool.makeCusps());
    EXPECT_TRUE(doc.guarded.unchangedSinceUnlock());
    EXPECT_EQ(doc.guarded.lockDepth, 0);
    // Every selected vertex is now a cusp, so there is nothing left to set.
    EXPECT_FALSE(host.setOn);
    EXPECT_TRUE(host.clearOn);
    EXPECT_EQ(cuspsOf(0), (std::vector<bool>{false, true, false, false, true, false}));
    const std::vector<bool> cube = cuspsOf(1);
    EXPECT_TRUE(cube[0] && cube[7]);
    EXPECT_EQ(std::count(cube.begin(), cube.end(), true), 2);
    const std::string after = flagsOf(doc);

    ASSERT_EQ(host.history.size(), 1u);
    auto* compound = dynamic_cast<QxCompoundUndoRecord*>(host.history[0].get());
    ASSERT_NE(compound, nullptr);
    std::u16string name;
    compound->getName(name);
    EXPECT_EQ(name, u"尖らせる");
    ASSERT_EQ(compound->getRecordCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        auto* child = dynamic_cast<QxSDivCreaseUndoRecord*>(compound->getRecord(i));
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(child->getFigure(), &figure(i));
        // Records store the vertex numbers of their own figure, not marker numbers: markers 6 and
        // 13 become 0 and 7 in the cube's child.
        EXPECT_EQ(child->vertexIndices,
                  i == 0 ? (std::vector<std::int32_t>{1, 4}) : (std::vector<std::int32_t>{0, 7}));
    }
    ASSERT_TRUE(compound->undo());
    EXPECT_EQ(flagsOf(doc), before);
    ASSERT_TRUE(compound->redo());
    EXPECT_EQ(flagsOf(doc), after);

    // Undo and redo left the cusps set and the selection in place, so releasing reaches the same
    // four vertices and gives back the first state.
    ASSERT_TRUE(tool.releaseCusps());
    EXPECT_TRUE(host.setOn);
    EXPECT_FALSE(host.clearOn);
    host.history[1]->getName(name);
    EXPECT_EQ(name, u"尖点解除");
    EXPECT_EQ(flagsOf(doc), before);

    // With nothing selected the buttons do nothing.
    drag(tool, true, false, {1, 4, 6, 13});
    EXPECT_FALSE(host.setOn);
    EXPECT_FALSE(host.clearOn);
    EXPECT_FALSE(tool.makeCusps());
    EXPECT_EQ(host.history.size(), 2u);
}

TEST_F(SDivCuspToolTest, TeardownClearsTheHandlesUnderTheLock) {
    addCube();
    QxSDivCuspTool tool(doc, host);
    EXPECT_TRUE(host.floorActive);
    EXPECT_FALSE(host.historyEnabled);
    tool.addFigures({0});
    // Adding figures may already have locked drawing, so the count is taken here and the teardown
    // is measured alone.
    const int locks = doc.guarded.locks;
    tool.teardown();
    EXPECT_TRUE(host.handles.empty());
    EXPECT_TRUE(tool.getMarkers().empty());
    EXPECT_FALSE(host.floorActive);
    EXPECT_TRUE(host.historyEnabled);
    // Exactly one lock is expected, and the depth of 0 shows that it was released again.
    EXPECT_EQ(doc.guarded.locks, locks + 1);
    EXPECT_EQ(doc.guarded.lockDepth, 0);
}

} // namespace
