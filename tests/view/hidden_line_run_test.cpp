// The hidden-line run on a hand-made parallel view: world x is the view's x,
// world y its negated y, the viewer looks down −z from z = 100. Clipping,
// cuts between figures, crossings in the image, visibility and the two
// outputs (DXF runs, metafile face polylines), and the progress refreshes.

#include "commands/document/QxCommandDialogs.h"
#include "geometry/QxCamera.h"
#include "view/QxEmfWriter.h"
#include "view/QxHiddenLineImage.h"
#include "view/QxHiddenLineOutput.h"
#include "view/QxHiddenLineRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// View positions with x from 0 to 100 and y from 0 to 80 lie inside the volume. The clip points
// and DXF y values expected below are worked out from these bounds, so a change here moves them
// too.
constexpr int hlRunWidth = 100;
constexpr int hlRunHeight = 80;

// World point of view position (x, y) at depth z.
Qx3DPoint hlRunAt(double x, double y, double z = 0) {
    // View position (10, 40) becomes world (10, −40, z): view y grows downwards and world y grows
    // upwards. The −1 in the run's matrix turns it back.
    return {x, -y, z};
}

// Call this before adding lines: clipping needs the volume, and the stored projection needs the
// matrix.
void hlRunSetUpParallelView(QxHiddenLineRun& run) {
    const auto corner = [](double x, double y) {
        // Each corner line starts on the near plane at z = 100. Its other end at z = −100 gives
        // the viewing direction and the end of pick lines, but it does not limit clipping: a line
        // at z = −1e6 is still kept.
        return Qx3DSegment(hlRunAt(x, y, 100), hlRunAt(x, y, -100));
    };
    // The corners go row by row (top left, top right, bottom left, bottom right), not around the
    // outline.
    run.setUpHiddenLineViewVolume(hlRunWidth, hlRunHeight,
                                  {corner(0, 0), corner(hlRunWidth, 0), corner(0, hlRunHeight),
                                   corner(hlRunWidth, hlRunHeight)});
    // The matrix is diagonal, so it reads the same by rows or by columns. World (10, −40, 5) gives
    // x = 10, y = 40 and depth 5.
    const double matrix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    run.setWorldToScreen(matrix);
}

// Records every piece handed out.
struct HlRunPieceRecorder : QxHiddenLineRun::PieceSink {
    // Line boundaries are ignored, so the pieces of all lines land in one list in the order they
    // are handed out.
    void beginLine(int, double, double) override {}
    void piece(const QxHiddenLineRun::Piece& piece) override { pieces.push_back(piece); }
    void endLine(int) override {}
    std::vector<QxHiddenLineRun::Piece> pieces;
};

// All four phases with no progress window.
void hlRunPhases(QxHiddenLineRun& run, QxHiddenLineRun::PieceSink& sink) {
    QxHiddenLineProgress progress(nullptr);
    // The order matters. Cutting figures adds new lines to the run, which must exist before
    // crossings are looked for, and the splits found there decide the pieces whose visibility is
    // then resolved and passed to the sink.
    run.cutFiguresAgainstEachOther(progress);
    run.splitAtCrossings(progress);
    run.resolveVisibility(sink, progress);
}

// The DXF text split at CR LF (a bare LF fails the test).
std::vector<std::string> hlRunDxfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        EXPECT_NE(end, std::string::npos);
        // A line feed needs at least one character before it, or there would be no place for the
        // carriage return that is checked next.
        EXPECT_GT(end, at);
        EXPECT_EQ(text[end - 1], '\r');
        // Leaves out the carriage return as well: for "0\r\n" at position 0, end is 2 and the
        // length is 1, giving "0".
        lines.push_back(text.substr(at, end - 1 - at));
        at = end + 1;
    }
    return lines;
}

// The clipped ends are read when kept is true; rejected cases leave them default-constructed.
struct HlClipCase {
    const char* name;
    Qx3DPoint start;
    Qx3DPoint end;
    bool kept;
    Qx3DPoint clippedStart;
    Qx3DPoint clippedEnd;
};

TEST(HiddenLineRunTest, ClipsToTheViewVolume) {
    // The kept cases also fix the direction: the start stays the start. From z = 150 to 50 the
    // near plane cuts at 100; from x = −50 to 150 both ends move, to 0 and 100. The line past the
    // corner reaches x = 0 at y = −10, so its remainder from there to (50, −60) is above the view
    // and nothing is left.
    const HlClipCase cases[] = {
        {"inside", hlRunAt(10, 10), hlRunAt(20, 30), true, hlRunAt(10, 10), hlRunAt(20, 30)},
        {"beyond the left plane", hlRunAt(-10, 10), hlRunAt(-5, 70), false, {}, {}},
        {"beyond the bottom plane", hlRunAt(10, 90), hlRunAt(60, 95), false, {}, {}},
        {"across the near plane", hlRunAt(50, 40, 150), hlRunAt(50, 40, 50), true,
         hlRunAt(50, 40, 100), hlRunAt(50, 40, 50)},
        {"across the right plane", hlRunAt(50, 40), hlRunAt(150, 40), true, hlRunAt(50, 40),
         hlRunAt(100, 40)},
        {"across left and right", hlRunAt(-50, 40), hlRunAt(150, 40), true, hlRunAt(0, 40),
         hlRunAt(100, 40)},
        // Cut at the left plane first, what is left lies beyond the top one.
        {"past the top-left corner", hlRunAt(-50, 40), hlRunAt(50, -60), false, {}, {}},
        {"far behind (no far plane)", hlRunAt(10, 10, -1e6), hlRunAt(20, 20, -1e6), true,
         hlRunAt(10, 10, -1e6), hlRunAt(20, 20, -1e6)},
    };
    for (const HlClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        QxHiddenLineRun run;
        hlRunSetUpParallelView(run);
        // Clipping changes its argument in place, so it works on a copy and the case keeps its
        // unclipped ends.
        Qx3DSegment segment(c.start, c.end);
        ASSERT_EQ(run.clipToHiddenLineViewVolume(segment), c.kept);
        if (!c.kept) {
            // Adding clips by itself, so it gets the original ends here. It must agree with the
            // direct call, and a rejected line must leave no entry behind.
            EXPECT_FALSE(run.addHiddenLineSegment(Qx3DSegment(c.start, c.end)));
            EXPECT_EQ(run.lineCount(), 0u);
            continue;
        }
        EXPECT_NEAR((segment.getStart() - c.clippedStart).length(), 0, 1e-9);
        EXPECT_NEAR((segment.getEnd() - c.clippedEnd).length(), 0, 1e-9);
    }
}

TEST(HiddenLineRunTest, AddedLineKeepsItsProjection) {
    QxHiddenLineRun run;
    hlRunSetUpParallelView(run);
    // The line starts 20 units left of the view. The stored projection must be that of the clipped
    // line, from (0, 30) to (60, 30), not of the ends passed in.
    ASSERT_TRUE(run.addHiddenLineSegment(Qx3DSegment(hlRunAt(-20, 30, 5), hlRunAt(60, 30, 5))));
    const auto p = run.projected(0);
    EXPECT_NEAR(p[0], 0, 1e-9);
    EXPECT_NEAR(p[1], 30, 1e-9);
    EXPECT_NEAR(p[2], 60, 1e-9);
    EXPECT_NEAR(p[3], 30, 1e-9);
    // In a parallel view the pick line keeps the same x and y along its length and takes its
    // depths from the corner lines, from 100 to −100.
    const Qx3DSegment pick = run.getViewPickLine(25, 40);
    EXPECT_NEAR((pick.getStart() - hlRunAt(25, 40, 100)).length(), 0, 1e-9);
    EXPECT_NEAR((pick.getEnd() - hlRunAt(25, 40, -100)).length(), 0, 1e-9);
}

TEST(HiddenLineRunTest, CrossingsSplitOnlyInteriors) {
    // The counts are splits strictly inside each line; a crossing at a line's own end adds none to
    // that line.
    struct Case {
        const char* name;
        Qx3DSegment a;
        Qx3DSegment b;
        std::size_t splitsOfA;
        std::size_t splitsOfB;
    };
    // Where the lines meet, it is at view position (50, 40). In the T-junction this is the middle
    // of a but the start of b, so a alone is split. The last pair is 50 apart in depth and never
    // touches in space, yet both are split, because crossings are judged in the image.
    const Case cases[] = {
        {"crossing", {hlRunAt(10, 40), hlRunAt(90, 40)}, {hlRunAt(50, 10), hlRunAt(50, 70)}, 1, 1},
        {"T-junction", {hlRunAt(10, 40), hlRunAt(90, 40)}, {hlRunAt(50, 40), hlRunAt(50, 70)}, 1, 0},
        {"touching ends", {hlRunAt(10, 40), hlRunAt(50, 40)}, {hlRunAt(50, 40), hlRunAt(50, 70)},
         0, 0},
        {"apart", {hlRunAt(10, 40), hlRunAt(30, 40)}, {hlRunAt(50, 10), hlRunAt(50, 70)}, 0, 0},
        {"crossing in the image at different depths", {hlRunAt(10, 40, 20), hlRunAt(90, 40, 20)},
         {hlRunAt(50, 10, -30), hlRunAt(50, 70, -30)}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxHiddenLineRun run;
        hlRunSetUpParallelView(run);
        ASSERT_TRUE(run.addHiddenLineSegment(c.a));
        ASSERT_TRUE(run.addHiddenLineSegment(c.b));
        QxHiddenLineProgress progress(nullptr);
        // This phase runs alone: there are no occluders, so there would be nothing to cut, and the
        // splits can be read without resolving visibility.
        run.splitAtCrossings(progress);
        EXPECT_EQ(run.splits(0).size(), c.splitsOfA);
        EXPECT_EQ(run.splits(1).size(), c.splitsOfB);
        // A split is a fraction of the line's length. On a, x = 50 gives (50 − 10) / 80 = 0.5; on
        // b, y = 40 gives (40 − 10) / 60 = 0.5. A line with no splits passes this loop untested,
        // as its count was checked above.
        for (std::size_t k = 0; k < 2; ++k)
            for (double s : run.splits(k))
                EXPECT_NEAR(s, 0.5, 1e-9);
    }
}

TEST(HiddenLineRunTest, FiguresAreCutAgainstOtherFiguresOnly) {
    // A square in z = 0 made of two triangles, and a vertical triangle through it.
    const Qx3DTriangle floorA(hlRunAt(10, 10), hlRunAt(90, 10), hlRunAt(10, 70));
    const Qx3DTriangle floorB(hlRunAt(90, 10), hlRunAt(90, 70), hlRunAt(10, 70));
    // At z = 0 the wall is 20/50 of the way up to its tip, so it spans x = 32 to 68 there. The
    // diagonal shared by the floor halves passes x = 50 at y = 40, which gives the cuts 32 to 50
    // and 50 to 68.
    const Qx3DTriangle wall(hlRunAt(20, 40, -20), hlRunAt(80, 40, -20), hlRunAt(50, 40, 30));
    struct Case {
        const char* name;
        int floorFigureA;
        int floorFigureB;
        int wallFigure;
        std::size_t cuts;
    };
    // The triangles are added in the same order each time; the figure numbers are what change.
    // Which figure has the lower number must not matter, and triangles with the same number are
    // not cut against each other even where they pass through one another.
    const Case cases[] = {
        // The wall meets both halves of the floor: one cut line each.
        {"floor before the wall", 0, 0, 1, 2},
        {"wall before the floor", 1, 1, 0, 2},
        {"wall and floor are one figure", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxHiddenLineRun run;
        hlRunSetUpParallelView(run);
        run.addOccluder(floorA, c.floorFigureA);
        run.addOccluder(floorB, c.floorFigureB);
        run.addOccluder(wall, c.wallFigure);
        QxHiddenLineProgress progress(nullptr);
        run.cutFiguresAgainstEachOther(progress);
        EXPECT_EQ(run.lineCount(), c.cuts);
        // A cut lies in both planes at once: z = 0 from the floor and world y = −40 from the wall.
        for (std::size_t i = 0; i < run.lineCount(); ++i) {
            EXPECT_NEAR(run.line(i).getStart().z, 0, 1e-9);
            EXPECT_NEAR(run.line(i).getStart().y, -40, 1e-9);
        }
    }
}

TEST(HiddenLineRunTest, FacesHideOnlyWhatLiesBehindThem) {
    const Qx3DTriangle face(hlRunAt(10, 10), hlRunAt(90, 10), hlRunAt(10, 70));
    struct Case {
        const char* name;
        Qx3DSegment line;
        bool visible;
    };
    // A line at the same depth as a face counts as visible; otherwise a figure's edges would be
    // hidden by the faces they border. At y = 20 the face reaches to x of about 76.7, so it covers
    // 15 to 40. At y = 60 it ends at about 23.3, so the line from 60 to 90 passes beside it.
    const Case cases[] = {
        {"on the face", {hlRunAt(15, 20), hlRunAt(40, 20)}, true},
        {"along the face's edge", {hlRunAt(10, 10), hlRunAt(90, 10)}, true},
        {"behind the face", {hlRunAt(15, 20, -10), hlRunAt(40, 20, -10)}, false},
        {"in front of the face", {hlRunAt(15, 20, 10), hlRunAt(40, 20, 10)}, true},
        {"behind, beside the face", {hlRunAt(60, 60, -10), hlRunAt(90, 60, -10)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxHiddenLineRun run;
        hlRunSetUpParallelView(run);
        run.addOccluder(face, 0);
        ASSERT_TRUE(run.addHiddenLineSegment(c.line));
        HlRunPieceRecorder recorder;
        hlRunPhases(run, recorder);
        // No other line crosses this one, so it must come out whole, as a single piece with one
        // visibility. The assertion also guards the index below.
        ASSERT_EQ(recorder.pieces.size(), 1u);
        EXPECT_EQ(recorder.pieces[0].visible, c.visible);
        // The flag marks the piece that begins a line.
        EXPECT_TRUE(recorder.pieces[0].first);
    }
}

TEST(HiddenLineRunTest, DxfWritesRunsOfVisiblePieces) {
    // A wall figure in front of z = 0 hides x in [20, 40] and [60, 70] of a
    // line along y = 40; its edges and a line behind at x = 50 split it.
    const auto wall = [](QxHiddenLineRun& run, double x0, double x1) {
        // Two triangles make a rectangle over the full height of the view, at z = 10 in front of
        // the line at z = 0.
        run.addOccluder(Qx3DTriangle(hlRunAt(x0, 0, 10), hlRunAt(x1, 0, 10), hlRunAt(x0, 80, 10)),
                        1);
        run.addOccluder(Qx3DTriangle(hlRunAt(x1, 0, 10), hlRunAt(x1, 80, 10), hlRunAt(x0, 80, 10)),
                        1);
        // Occluders bring no lines of their own. The upright edges are added as lines so that
        // their crossings split the tested line exactly where it goes from visible to hidden.
        for (double x : {x0, x1})
            ASSERT_TRUE(run.addHiddenLineSegment({hlRunAt(x, 0, 10), hlRunAt(x, 80, 10)}));
    };
    // Each entity is start x, start y, end x, end y in view coordinates, before y is turned over
    // for the DXF.
    struct Case {
        const char* name;
        double lineStart;
        std::vector<std::array<double, 4>> entities;
    };
    // Starting at 5, the line is split at 20, 40, 50, 60 and 70. The pieces 20 to 40 and 60 to 70
    // are hidden, and the visible neighbours 40 to 50 and 50 to 60 join, which leaves three
    // entities. Starting at 25, the first piece runs to 40 and is hidden, so two remain.
    const Case cases[] = {
        // The pieces either side of x = 50 make one entity.
        {"starts visible", 5, {{5, 40, 20, 40}, {40, 40, 60, 40}, {70, 40, 90, 40}}},
        // The first piece is hidden: no zero-length entity for it.
        {"starts hidden", 25, {{40, 40, 60, 40}, {70, 40, 90, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxHiddenLineRun run;
        hlRunSetUpParallelView(run);
        // This line must be added first: the checks below expect its entities right after the
        // section header.
        ASSERT_TRUE(run.addHiddenLineSegment({hlRunAt(c.lineStart, 40), hlRunAt(90, 40)}));
        wall(run, 20, 40);
        wall(run, 60, 70);
        // Passes through the gap between the walls just behind the tested line, so it adds a split
        // at x = 50 without hiding anything.
        ASSERT_TRUE(run.addHiddenLineSegment({hlRunAt(50, 30, -1), hlRunAt(50, 50, -1)}));
        QxHiddenLineDxfWriter dxf(hlRunHeight);
        hlRunPhases(run, dxf);
        // The text is taken after all phases have run, since finish() supplies the closing ENDSEC
        // and EOF.
        const std::vector<std::string> lines = hlRunDxfLines(dxf.finish());
        ASSERT_GE(lines.size(), 8u);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
                  (std::vector<std::string>{"0", "SECTION", "2", "ENTITIES"}));
        EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
                  (std::vector<std::string>{"0", "ENDSEC", "0", "EOF"}));
        // The first line's entities come first; y is written as H − y.
        ASSERT_GE(lines.size(), 8 + 16 * c.entities.size());
        for (std::size_t e = 0; e < c.entities.size(); ++e) {
            // An entity takes 16 text lines, eight pairs of group code and value, after the 4
            // header lines. The second one therefore starts at line index 20.
            const auto at = lines.begin() + 4 + static_cast<std::ptrdiff_t>(16 * e);
            const std::vector<std::string> entity(at, at + 16);
            const auto& x = c.entities[e];
            // Codes 10, 20 and 30 hold the start and 11, 21 and 31 the end. Depth is written as 0,
            // since the drawing is the flat image.
            EXPECT_EQ(entity, (std::vector<std::string>{
                                  "0", "LINE", "8", "0", "10", formatDxfNumber(x[0]), "20",
                                  formatDxfNumber(hlRunHeight - x[1]), "30", "0", "11",
                                  formatDxfNumber(x[2]), "21", formatDxfNumber(hlRunHeight - x[3]),
                                  "31", "0"}));
        }
        // Four wall edges (each split once) and the line behind come after.
        EXPECT_EQ(dxf.entityCount(), static_cast<int>(c.entities.size()) + 5);
    }
}

TEST(HiddenLineRunTest, IsolatedSegmentIsTracedOutAndBack) {
    QxHiddenLineRun run;
    hlRunSetUpParallelView(run);
    ASSERT_TRUE(run.addHiddenLineSegment({hlRunAt(10, 20), hlRunAt(30, 50)}));
    QxHiddenLineSegmentCollector collector;
    hlRunPhases(run, collector);
    const auto polylines = hiddenLineFacePolylines(collector.segments);
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_EQ(polylines[0].size(), 3u);
    EXPECT_EQ(polylines[0].front(), polylines[0].back());
    // Metafile coordinates are 20 times the view's, and y is not turned over as in the DXF: (10,
    // 20) becomes (200, 400) and (30, 50) becomes (600, 1000).
    const std::array<std::int32_t, 2> a{200, 400};
    const std::array<std::int32_t, 2> b{600, 1000};
    // Either end may be the starting corner; just the closed out-and-back path is fixed.
    EXPECT_TRUE((polylines[0][0] == a && polylines[0][1] == b) ||
                (polylines[0][0] == b && polylines[0][1] == a));
}

TEST(HiddenLineRunTest, FacePolylinesDropPointsOnStraightRuns) {
    // A line split at a crossing gives two pieces in a row; the corner
    // between them lies on the straight run and is dropped, the crossing
    // line's end stays.
    const std::vector<std::array<double, 4>> segments{
        {0, 0, 100, 0}, {100, 0, 200, 0}, {100, 0, 100, 100}};
    const auto polylines = hiddenLineFacePolylines(segments);
    ASSERT_EQ(polylines.size(), 1u);
    // Six corners and the closing point around the T; of the three visits
    // of the middle, the one passing straight along the bar is dropped.
    EXPECT_EQ(polylines[0].front(), polylines[0].back());
    // One walk around the T is (0,0), (100,0), (200,0), (100,0), (100,100), (100,0), (0,0).
    // Dropping the straight pass from (0,0) to (200,0) leaves six points. The other two visits to
    // the middle turn a corner and must stay.
    EXPECT_EQ(polylines[0].size(), 6u);
}

TEST(HiddenLineRunTest, ProgressRefreshesOncePerSecond) {
    struct ScriptedProgress : QxCommandProgress {
        void setTaskText(const std::u16string& text) override { task = text; }
        void setCounterText(const std::u16string& text) override { counters.push_back(text); }
        void setProgress(double fraction) override { bars.push_back(fraction); }
        std::u16string task;
        std::vector<std::u16string> counters;
        std::vector<double> bars;
    } sink;
    std::int64_t now = 100;
    // The clock captures now by reference, so the test moves time by assigning to it and never
    // waits.
    QxHiddenLineProgress progress(&sink, [&now] { return now; });
    // Starting sets the bar to 0 and counts as the refresh for second 100, which is why the first
    // item stays silent.
    progress.start(u"陰線処理の計算中...");
    progress.item(0.1, 0, 4); // same second: nothing
    now = 101;
    progress.item(0.2, 1, 4);
    progress.item(0.3, 2, 4); // same second again
    now = 105;
    progress.item(0.4, 3, 4);
    // Setting the bar directly is not held back by the clock: 0.6 arrives in the same second as
    // 0.4. The counter shows the index passed in, so index 3 of 4 reads "3/4", and the jump from
    // 101 to 105 causes one refresh, not four.
    progress.setBar(0.6);
    EXPECT_EQ(sink.task, u"陰線処理の計算中...");
    EXPECT_EQ(sink.counters, (std::vector<std::u16string>{u"1/4", u"3/4"}));
    EXPECT_EQ(sink.bars, (std::vector<double>{0.0, 0.2, 0.4, 0.6}));
}

TEST(HiddenLineRunTest, OutputKindFollowsTheExtension) {
    struct Case {
        const char* path;
        QxHiddenLineOutput output;
    };
    // The extension is compared without regard to case and must match in full. It comes from the
    // last path component, so a folder named b.emf does not count, and a name that is nothing but
    // ".emf" has no extension. Everything else falls back to DXF.
    const Case cases[] = {
        {"/tmp/a.EmF", QxHiddenLineOutput::metafileFile},
        {"/tmp/a.emf", QxHiddenLineOutput::metafileFile},
        {"/tmp/a.dxf", QxHiddenLineOutput::dxfFile},
        {"/tmp/a", QxHiddenLineOutput::dxfFile},
        {"a", QxHiddenLineOutput::dxfFile},
        {".emf", QxHiddenLineOutput::dxfFile},
        {"/tmp/b.emf/a", QxHiddenLineOutput::dxfFile},
        {"/tmp/a.emfx", QxHiddenLineOutput::dxfFile},
        {"/tmp/a.txt", QxHiddenLineOutput::dxfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(hiddenLineOutputForPath(c.path), c.output);
    }
}

TEST(HiddenLineRunTest, DxfNumbersUseShortestTenDigitForm) {
    struct Case {
        double value;
        const char* text;
    };
    // Ten significant digits with trailing zeros removed: 123456.789012345 rounds to 123456.7890
    // and is written 123456.789. The eleven-digit value no longer fits and switches to an
    // exponent, which has at least two digits.
    const Case cases[] = {{0, "0"},          {40, "40"},         {-2.5, "-2.5"},
                          {1.0 / 3, "0.3333333333"}, {123456.789012345, "123456.789"},
                          {1e-7, "1e-07"},   {12345678901.0, "1.23456789e+10"}};
    for (const Case& c : cases)
        EXPECT_EQ(formatDxfNumber(c.value), c.text) << c.value;
}

TEST(HiddenLineRunTest, CameraFrameProjectsLikeTheCamera) {
    QxCamera camera;
    camera.setViewportSize(320, 200);
    QxHiddenLineRun run;
    // The viewport size given here must equal the camera's, or the two projections would differ in
    // scale.
    run.setUpFromCamera(camera, 320, 200);
    // The second point lies off the axes with x and y of opposite sign, so a flipped or swapped
    // axis shows up.
    const std::vector<Qx3DPoint> points{Qx3DPoint(0, 0, 0), Qx3DPoint(0.3, -0.2, 0.1)};
    for (const Qx3DPoint& p : points) {
        double x = 0;
        double y = 0;
        // The position is used unrounded; rounding to whole pixels would move the pick line off
        // the point.
        camera.worldToScreen(p, x, y);
        const Qx3DPoint image = run.projectToScreen(p);
        EXPECT_NEAR(image.x, x, 1e-6);
        EXPECT_NEAR(image.y, y, 1e-6);
        // The pick line through that pixel passes the point.
        const Qx3DSegment pick = run.getViewPickLine(x, y);
        // With a unit direction, the length of the cross product is the point's distance from the
        // line, so the tolerance is in world units.
        const Qx3DPoint d = (pick.getEnd() - pick.getStart()).normalized();
        const Qx3DPoint off = p - pick.getStart();
        EXPECT_NEAR(Qx3DPoint::cross(d, off).length(), 0, 1e-6);
    }
}

TEST(HiddenLineRunTest, MetafileHoldsTheHeaderMappingAndPolylines) {
    QxEmfReferenceDevice device{1000, 800, 250, 200}; // 4 pixels a millimetre
    const std::vector<std::vector<std::array<std::int32_t, 2>>> polylines{
        {{200, 400}, {600, 1000}, {200, 400}}};
    const std::vector<std::uint8_t> bytes = writeHiddenLineMetafile(64, 48, device, polylines);
    // Puts four bytes together with the lowest first, whatever the byte order of the machine
    // running the test.
    const auto u32 = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8) |
               (std::uint32_t(bytes[at + 2]) << 16) | (std::uint32_t(bytes[at + 3]) << 24);
    };
    const auto i32 = [&u32](std::size_t at) { return static_cast<std::int32_t>(u32(at)); };
    ASSERT_GE(bytes.size(), QxEmfWriter::headerSize);
    EXPECT_EQ(u32(0), 1u);
    EXPECT_EQ(u32(4), QxEmfWriter::headerSize);
    EXPECT_EQ(u32(40), 0x464D4520u);
    EXPECT_EQ(u32(48), bytes.size());
    // Frame 20·W × 20·H in 0.01 mm; the reference device.
    EXPECT_EQ(std::vector<std::int32_t>({i32(24), i32(28), i32(32), i32(36)}),
              std::vector<std::int32_t>({0, 0, 1280, 960}));
    EXPECT_EQ(std::vector<std::int32_t>({i32(72), i32(76), i32(80), i32(84)}),
              std::vector<std::int32_t>({1000, 800, 250, 200}));
    // Walk the records: map modes, extents, one polyline, the end.
    std::vector<std::uint32_t> types;
    std::size_t at = QxEmfWriter::headerSize;
    std::vector<std::int32_t> window;
    std::vector<std::int32_t> viewport;
    std::vector<std::int32_t> points;
    while (at < bytes.size()) {
        const std::uint32_t type = u32(at);
        const std::uint32_t size = u32(at + 4);
        // A record's size includes its own 8 bytes of type and size. A smaller value, zero above
        // all, could keep the walk from moving on, and the next check keeps the record inside the
        // buffer. Both must stop the test before the fields are read.
        ASSERT_GE(size, 8u);
        ASSERT_LE(at + size, bytes.size());
        types.push_back(type);
        if (type == QxEmfWriter::windowExtentRecord)
            window = {i32(at + 8), i32(at + 12)};
        if (type == QxEmfWriter::viewportExtentRecord)
            viewport = {i32(at + 8), i32(at + 12)};
        if (type == QxEmfWriter::polylineRecord) {
            // The point count follows 8 bytes of type and size and 16 bytes of bounds. The points
            // start at 28 with 8 bytes each, so three points make a record of 52 bytes.
            const std::uint32_t count = u32(at + 24);
            EXPECT_EQ(size, 28 + 8 * count);
            for (std::uint32_t k = 0; k < 2 * count; ++k)
                points.push_back(i32(at + 28 + 4 * k));
        }
        at += size;
    }
    EXPECT_EQ(types, (std::vector<std::uint32_t>{17, 17, 9, 11, 4, 14}));
    // The header counts itself as a record, but the walk started after it: six records found,
    // seven stated.
    EXPECT_EQ(u32(52), types.size() + 1);
    // (10000, 10000) in 0.01 mm is 100 mm, 400 device pixels: r = 25.
    EXPECT_EQ(window, (std::vector<std::int32_t>{25 * 64, 25 * 48}));
    EXPECT_EQ(viewport, (std::vector<std::int32_t>{64, 48}));
    // The points are written as given; the scaling to the page is left to the window and viewport
    // extents.
    EXPECT_EQ(points, (std::vector<std::int32_t>{200, 400, 600, 1000, 200, 400}));
}

} // namespace

TEST(HiddenLineRunTest, NonFiniteSegmentsAreDropped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bad value appears in x, y and depth, and at the start as well as the end. NaN needs its
    // own handling because every ordering comparison with it is false, so testing against the
    // planes alone may not reject it.
    const Qx3DSegment bad[] = {
        {hlRunAt(nan, 10), hlRunAt(20, 30)},
        {hlRunAt(10, 10), hlRunAt(20, nan)},
        {hlRunAt(10, 10, nan), hlRunAt(20, 30)},
        {hlRunAt(inf, 10), hlRunAt(20, 30)},
        {hlRunAt(10, 10), hlRunAt(20, 30, -inf)},
    };
    for (const Qx3DSegment& segment : bad) {
        QxHiddenLineRun run;
        hlRunSetUpParallelView(run);
        Qx3DSegment clipped = segment;
        EXPECT_FALSE(run.clipToHiddenLineViewVolume(clipped));
        EXPECT_FALSE(run.addHiddenLineSegment(segment));
        // A rejected segment must leave the run usable: the next good line is stored as the only
        // one.
        ASSERT_TRUE(run.addHiddenLineSegment({hlRunAt(10, 20), hlRunAt(30, 50)}));
        EXPECT_EQ(run.lineCount(), 1u);

        QxHiddenLineDxfWriter dxf(hlRunHeight);
        hlRunPhases(run, dxf);
        const std::string text = dxf.finish();
        EXPECT_EQ(dxf.entityCount(), 1);
        // The keywords in the DXF are upper case, so a match in lower case could come only from a
        // number.
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
    }
    // The metafile's pieces: nothing outside 32-bit coordinates.
    QxHiddenLineSegmentCollector collector;
    // The same piece is reused for the three calls, so each call sees the fields set so far.
    QxHiddenLineRun::Piece piece;
    piece.fromX = nan;
    collector.piece(piece);
    // A 32-bit coordinate ends near 2.1e9, so 1e12 cannot be stored and the piece has to be
    // dropped.
    piece.fromX = 1e12;
    collector.piece(piece);
    piece.fromX = 10;
    piece.toX = 20;
    collector.piece(piece);
    // Of the three pieces, the one from 10 to 20 remains.
    ASSERT_EQ(collector.segments.size(), 1u);
    // Converting NaN or too large a value to a 32-bit integer is undefined in C++ and often yields
    // the smallest integer, so that value would reveal a bad point that slipped through.
    for (const auto& polyline : hiddenLineFacePolylines(collector.segments))
        for (const auto& point : polyline)
            EXPECT_GT(point[0], std::numeric_limits<std::int32_t>::min());
}
