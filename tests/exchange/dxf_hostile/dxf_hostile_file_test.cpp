// Damaged and hostile DXF files: a fixed-seed corpus of mutations of a valid
// drawing (cuts, huge and negative counts, numbers of 1e300, lines of 10^6
// bytes) and blocks that insert each other in long chains and cycles. The
// reader never crashes and never asks for more than the cap; the test's own
// time limit catches a hang.

#include "exchange/dxf/QxDxfFileReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxPolygonFilling.h"
#include "geometry/QxPointList.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/allocation_cap/hostile_allocation_cap.h"
#include "tests/exchange/dxf_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <random>

namespace {

// Every kind of entity the reader knows, in blocks and entities.
std::string dxfHostileSeed() {
    DxfText t;
    t.beginSection("TABLES").pair(0, "TABLE").pair(2, "LAYER");
    // The negative colour marks the layer as off, and flag 4 as locked.
    t.pair(0, "LAYER").pair(2, "A").pair(62, "-3").pair(70, "4").pair(0, "ENDTAB").endSection();
    t.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "B").point(10, 1, 1, 0);
    t.pair(0, "3DFACE").pair(8, "A").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 1, 1, 0);
    // B inserts C and C inserts B, so the unchanged seed already holds a cycle of blocks, and many
    // of its mutations keep it.
    t.pair(0, "INSERT").pair(2, "C").pair(0, "ENDBLK");
    t.pair(0, "BLOCK").pair(2, "C").pair(0, "INSERT").pair(2, "B").pair(0, "ENDBLK").endSection();
    t.beginSection("ENTITIES");
    t.pair(0, "POINT").point(10, 1, 2, 3);
    t.pair(0, "LINE").pair(62, "5").point(10, 0, 0, 0).point(11, 1, 1, 1);
    t.pair(0, "SOLID").point(10, 0, 0, 0).point(11, 1, 0, 0).point(12, 0, 1, 0).pair(39, 2.0)
        .point(210, 0, 0, -1);
    // A normal tilted this little (0.01, below the 1/64 where DXF changes its rule) still derives
    // the circle's x axis from world y, yet it is not the plain z direction.
    t.pair(0, "CIRCLE").pair(40, 2.0).point(210, 0.01, 0, 1);
    t.pair(0, "ARC").pair(40, 1.0).pair(50, 10.0).pair(51, 350.0);
    t.pair(0, "ELLIPSE").point(11, 2, 0, 0).pair(40, 0.5).pair(41, 0.0).pair(42, 6.0);
    // Repeated codes 10 start new vertices, and a bulge belongs to the side after its vertex: 1.0
    // makes the side from (0, 0) to (2, 0) a half circle, and -0.5 bends the next one the other
    // way.
    t.pair(0, "LWPOLYLINE").pair(70, "1").pair(10, 0.0).pair(20, 0.0).pair(42, 1.0).pair(10, 2.0)
        .pair(20, 0.0).pair(42, -0.5).pair(10, 2.0).pair(20, 2.0);
    // Flag 16 makes this a mesh of 2 by 2 vertices, which the loop gives as (0, 0), (1, 0), (0, 1)
    // and (1, 1).
    t.pair(0, "POLYLINE").pair(70, "16").pair(71, "2").pair(72, "2");
    for (int i = 0; i < 4; ++i)
        t.pair(0, "VERTEX").point(10, i % 2, i / 2, 0).pair(42, 0.3);
    t.pair(0, "SEQEND");
    t.pair(0, "POLYLINE").pair(75, "8").pair(71, "4").pair(72, "1");
    for (int i = 0; i < 4; ++i)
        t.pair(0, "VERTEX").point(10, i, 0, 0);
    t.pair(0, "SEQEND");
    // Code 66 announces attributes after the insert; they run up to a SEQEND of their own.
    t.pair(0, "INSERT").pair(2, "B").pair(66, "1").point(41, 2, 2, 2).pair(50, 45.0);
    t.pair(0, "ATTRIB").pair(2, "T").pair(1, "v").pair(0, "SEQEND");
    t.pair(0, "DIMENSION").pair(2, "C").pair(70, "33");
    // A cubic with 4 control points needs 4 + 3 + 1 = 8 knots, and each point comes with its
    // weight.
    t.pair(0, "SPLINE").pair(70, "8").pair(71, "3");
    for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
        t.pair(40, k);
    for (int i = 0; i < 4; ++i)
        t.pair(41, 1.0).point(10, i, i % 2, 0);
    // The other way to give a spline: fit points alone, without knots or control points.
    t.pair(0, "SPLINE").pair(70, "2").pair(71, "2");
    for (int i = 0; i < 4; ++i)
        t.point(11, i, i * i, 0);
    t.pair(0, "TEXT").pair(1, "a\\Pb%%d").point(10, 1, 2, 3).pair(40, 2.0).pair(50, 30.0)
        .pair(72, "4").point(210, 0, 0, -1);
    t.pair(0, "ATTDEF").pair(1, "v").pair(2, "T").pair(70, "1").pair(74, "3");
    t.pair(0, "MTEXT").pair(3, "x").pair(1, "y").pair(71, "5").point(11, 0, 1, 0).pair(50, 1.0);
    t.pair(0, "HATCH").pair(92, "1").pair(93, "2");
    // The half circle runs from (1, 0) over to (-1, 0), and the line after it leads back, so the
    // two close an outline.
    t.pair(72, "2").pair(10, 0.0).pair(20, 0.0).pair(40, 1.0).pair(50, 0.0).pair(51, 180.0)
        .pair(73, "1");
    t.pair(72, "1").pair(10, -1.0).pair(20, 0.0).pair(11, 1.0).pair(21, 0.0);
    t.pair(72, "4").pair(94, "2").pair(74, "0");
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0})
        t.pair(40, k);
    for (int i = 0; i < 3; ++i)
        t.pair(10, i).pair(20, -1.0 - i % 2).pair(42, 1.0);
    t.pair(75, "1");
    t.pair(0, "LEADER").point(10, 0, 0, 0).point(10, 1, 1, 0).point(10, 2, 1, 0);
    t.endSection().eof();
    return t.text();
}

// Everything one read needs, kept together. The context holds the addresses of the stop flag and
// the material, so a run has to stay where it was built for as long as its context is used.
struct DxfHostileRun {
    explicit DxfHostileRun(const std::string& path)
        : context{.batch = batch, .path = path, .byteSize = 1, .folder = "./", .progress = nullptr,
                  .stopRequested = &stop, .reportErrors = true, .messages = messages,
                  .firstMaterial = &material, .options = {}, .readerData = data} {}

    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    std::any data;
    std::atomic<bool> stop{false};
    QxMaterial material{u"first"};
    // Has to stay the last member: members are initialised in the order they are declared, and
    // this one is built from those above.
    QxFileReadContext context;
};

// Passes as long as the read comes back and stays below the cap. The reader's result is dropped on
// purpose, since a damaged file may be read in part or refused.
void readHostile(const WqzTestFolder& folder, const std::string& bytes, const std::string& what,
                 int arcType = 0) {
    // The same file is overwritten each time. The inner block closes the stream, so all bytes are
    // on disk before the reader opens it, and binary mode keeps carriage returns and zero bytes as
    // they are.
    const std::string path = folder.file("hostile.dxf");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Reset right before the read, so the requests counted below belong to this file and not to an
    // earlier one or to building the text.
    hostileAllocation::resetRecord();
    DxfHostileRun run(path);
    run.context.options.dxf.inputArcType = arcType;
    readDxfFile(run.context);
    EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u) << what;
}

// Splits at each line feed and drops it; text after the last line feed would be lost. dxfJoin puts
// the line feeds back.
std::vector<std::string> dxfLinesOfSeed(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::string dxfJoin(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines)
        out += l + "\n";
    return out;
}

} // namespace

TEST(DxfHostileFileTest, MutatedDrawingsNeitherCrashNorOverAllocate) {
    WqzTestFolder folder;
    const std::string seed = dxfHostileSeed();
    // The undamaged drawing goes first: a failure here is not due to a mutation.
    readHostile(folder, seed, "the seed");
    // mt19937 gives the same sequence for the same seed everywhere, so a failing round, named in
    // the message, can be repeated.
    std::mt19937 random(62);
    // Every cut of the first bytes and a sample of the rest.
    for (std::size_t cut = 0; cut < seed.size(); cut += 1 + cut / 8)
        readHostile(folder, seed.substr(0, cut), "cut at " + std::to_string(cut), cut % 2);

    const std::vector<std::string> lines = dxfLinesOfSeed(seed);
    // Values at the edges of number parsing: both ends of the 32-bit range and beyond it, one just
    // past 16 bits, huge doubles, not-a-number, infinity and an empty line. They replace codes as
    // well as values, as a line is picked without regard to which it is.
    const std::vector<std::string> values{"0", "-1", "2147483647", "65537", "-2147483648",
                                          "1e300", "-1e300", "nan", "inf", "", "9999999999999"};
    // Each round starts again from the intact lines, so damage does not add up from round to
    // round. At most four lines can go, so the list never runs empty and the remainders below have
    // a divisor.
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> mutated = lines;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < changes; ++k) {
            const std::size_t at = random() % mutated.size();
            switch (random() % 4) {
            case 0: mutated[at] = values[random() % values.size()]; break;
            // A DXF pair is two lines, a code and its value. Taking out or adding one line swaps
            // these roles for all that follows, up to the next such change.
            case 1: mutated.erase(mutated.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 2: mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), mutated[random() % mutated.size()]); break;
            default: std::swap(mutated[at], mutated[random() % mutated.size()]); break;
            }
        }
        readHostile(folder, dxfJoin(mutated), "round " + std::to_string(round), round % 2);
    }
}

TEST(DxfHostileFileTest, LongLinesAndHugeCountsStayWithinTheCap) {
    WqzTestFolder folder;
    const std::string longLine(1000000, '7');
    DxfText t;
    // The long line stands once as a value and once where a group code is due.
    t.beginSection("ENTITIES").pair(0, "POINT").pair(10, longLine).raw(longLine + "\n");
    // The mesh claims 2147483647 vertices each way but brings one. Memory reserved from these
    // counts, rather than from the vertices that arrive, would pass the cap.
    t.pair(0, "POLYLINE").pair(70, "16").pair(71, "2147483647").pair(72, "2147483647");
    t.pair(0, "VERTEX").pair(0, "SEQEND");
    // The curves span up to 2e300 in angle. A number of segments derived from the sweep has to be
    // bounded before it is used as a size.
    t.pair(0, "ELLIPSE").point(11, 1, 0, 0).pair(40, 1.0).pair(41, -1e300).pair(42, 1e300);
    t.pair(0, "ARC").pair(40, 1e300).pair(50, -1e300).pair(51, 1e300);
    t.pair(0, "LWPOLYLINE").pair(10, 0.0).pair(20, 0.0).pair(42, 1e300).pair(10, 1e300).pair(20, 0.0);
    t.endSection().eof();
    readHostile(folder, t.text(), "long lines and huge numbers", 0);
    readHostile(folder, t.text(), "long lines and huge numbers, arcs", 1);
    // Closed curves through many fit points, repeated ones among them.
    DxfText fits;
    fits.beginSection("ENTITIES");
    // The integer division makes the points differ from one to the next for 1, while 2 gives each
    // point twice in a row, a chord of length zero. Both lists pass through the same few places
    // again and again.
    for (const int repeat : {1, 2}) {
        fits.pair(0, "SPLINE").pair(70, "2");
        for (int i = 0; i < 20000; ++i)
            fits.point(11, (i / repeat) % 7, (i / repeat) % 3, 0);
    }
    fits.endSection().eof();
    readHostile(folder, fits.text(), "closed curves through 20000 fit points");
    // Each carriage return may end a line, which makes for a file of nothing but empty lines; the
    // next one is a file without any line end.
    readHostile(folder, std::string(3000000, '\r'), "three million line ends");
    readHostile(folder, std::string(2000000, '\0'), "zero bytes");
}

TEST(DxfHostileFileTest, LongChainsAndCyclesOfBlocksAreCut) {
    WqzTestFolder folder;
    // Chains inserting the next block, a cycle, and a chain of 10^5 blocks
    // each inserting the one defined before it (the innermost comes first).
    enum class Shape { forward, cycle, backward };
    for (const Shape shape : {Shape::forward, Shape::cycle, Shape::backward}) {
        DxfText t;
        t.beginSection("BLOCKS");
        // The backward chain can be much longer because each block it inserts has been defined
        // already when the insert is read.
        const int count = shape == Shape::backward ? 100000 : 3000;
        for (int i = 0; i < count; ++i) {
            t.pair(0, "BLOCK").pair(2, "K" + std::to_string(i)).pair(0, "POINT");
            // The last forward block inserts K3000 and the first backward block K-1, neither of
            // which exists, while the cycle leads from K2999 back to K0. A missing block must not
            // make the read fail.
            const int next = shape == Shape::cycle     ? (i + 1) % count
                             : shape == Shape::forward ? i + 1
                                                       : i - 1;
            t.pair(0, "INSERT").pair(2, "K" + std::to_string(next)).pair(0, "ENDBLK");
        }
        // The insert in the entities names the outermost block, K0 or K99999, so following it
        // would lead through the whole chain.
        const std::string top = "K" + std::to_string(shape == Shape::backward ? count - 1 : 0);
        t.endSection().beginSection("ENTITIES").pair(0, "INSERT").pair(2, top).endSection().eof();
        const std::string path = folder.file("chain.dxf");
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << t.text();
        }
        hostileAllocation::resetRecord();
        DxfHostileRun run(path);
        ASSERT_TRUE(readDxfFile(run.context));
        EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u);
        // Cutting drops inserts, not blocks: each block still arrives as a part.
        ASSERT_EQ(run.batch.parts.size(), static_cast<std::size_t>(count));
        // No block refers to itself through any chain, and no chain is deeper
        // than the reader keeps.
        std::size_t nestedInstances = 0;
        for (const auto& part : run.batch.parts)
            for (QxModelFigure* f : part->figures)
                nestedInstances += f->getType() == kFigurePart ? 1 : 0;
        // Left whole, a chain has count - 1 inserts of existing blocks and the cycle has count, so
        // a smaller number shows that some were cut.
        EXPECT_LT(nestedInstances, static_cast<std::size_t>(count - 1));
        EXPECT_EQ(run.batch.figures.size(), 1u);
    }
}

namespace {

// Writes the text and reads it with the stop flag as given; the read's result.
bool readDxfText(const WqzTestFolder& folder, const std::string& text, DxfHostileRun*& out,
                 std::unique_ptr<DxfHostileRun>& holder, bool stopped = false) {
    const std::string path = folder.file("crafted.dxf");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << text;
    }
    // The caller's holder owns the run, so the batch and the messages can be looked at after the
    // return; `out` is a plain pointer to the same run.
    holder = std::make_unique<DxfHostileRun>(path);
    out = holder.get();
    // Set before the read begins, so a stopped read finds the request already made at its first
    // check.
    holder->stop = stopped;
    hostileAllocation::resetRecord();
    const bool read = readDxfFile(holder->context);
    EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u);
    return read;
}

} // namespace

// Blocks that insert each other twice per level expand to 2^40 figures in a
// few kilobytes: the reader counts what every block expands to and refuses
// the file with the budget's message instead of measuring them.
TEST(DxfHostileFileTest, BlocksExpandingPastTheBudgetAreRefused) {
    WqzTestFolder folder;
    struct Case {
        const char* name;
        int levels;     // blocks L1 … Ln each insert the previous one twice
        int leafPoints; // points of L0
        int topInserts; // INSERTs of the last block in the entities
        bool refused;
        // Each top INSERT an array of columns x rows instances.
        int columns = 1;
        int rows = 1;
    };
    // The budget cases are derived from maxReadFigures so that they move with it: with blocks of
    // 1000 points, one insert more than the quotient exceeds it, and one less stays within. Ten
    // levels expand to 2^10 = 1024 points, forty to 2^40. The largest counts give 32767 · 32767 =
    // 1073676289 copies, which still fits 32 bits.
    const Case cases[] = {
        {"a binary tree of 40 levels", 40, 1, 1, true},
        {"many inserts of a block of 1000 points", 0, 1000,
         static_cast<int>(maxReadFigures / 1000) + 1, true},
        {"inserts within the budget", 0, 1000, static_cast<int>(maxReadFigures / 1000) - 1, false},
        {"a binary tree of 10 levels", 10, 1, 1, false},
        {"an arrayed insert past the budget", 0, 1, 1, true, 1000, 1000},
        {"an arrayed insert of the largest counts", 0, 1, 1, true, 32767, 32767},
        {"arrayed inserts within the budget", 0, 1, 2, false, 3, 4},
        // Each copy counts once: as many copies as the budget holds read.
        {"an arrayed insert filling the budget", 0, 1, 1, false, 500, static_cast<int>(maxReadFigures / 500)},
        {"an arrayed insert one copy past the budget", 0, 1, 1, true, 1, static_cast<int>(maxReadFigures) + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfText t;
        // L0 holds the points themselves and is defined first, so each later level inserts a block
        // that is already known.
        t.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "L0").point(10, 0, 0, 0);
        for (int i = 0; i < c.leafPoints; ++i)
            t.pair(0, "POINT").point(10, i, 0, 0);
        t.pair(0, "ENDBLK");
        for (int level = 1; level <= c.levels; ++level) {
            const std::string inner = "L" + std::to_string(level - 1);
            t.pair(0, "BLOCK").pair(2, "L" + std::to_string(level)).point(10, 0, 0, 0);
            t.pair(0, "INSERT").pair(2, inner).point(10, 0, 0, 0);
            t.pair(0, "INSERT").pair(2, inner).point(10, 1, 0, 0).pair(0, "ENDBLK");
        }
        t.endSection().beginSection("ENTITIES");
        // For a case without levels this inserts L0 directly. The rows and columns default to 1, a
        // single placement.
        for (int i = 0; i < c.topInserts; ++i)
            t.pair(0, "INSERT").pair(2, "L" + std::to_string(c.levels)).point(10, 0, i, 0)
                .pair(70, std::to_string(c.columns)).pair(71, std::to_string(c.rows))
                .pair(44, 2.0).pair(45, 3.0);
        t.endSection().eof();
        DxfHostileRun* run = nullptr;
        std::unique_ptr<DxfHostileRun> holder;
        const bool read = readDxfText(folder, t.text(), run, holder);
        EXPECT_EQ(read, !c.refused);
        // A refusal is told once, as a warning. Only the beginning of the text is compared, so
        // more may follow the budget's sentence.
        if (c.refused) {
            ASSERT_EQ(run->messages.size(), 1u);
            EXPECT_TRUE(run->messages[0].text.starts_with(readBudgetMessage(QxReadBudget())));
            EXPECT_TRUE(run->messages[0].warning);
        } else {
            EXPECT_TRUE(run->messages.empty());
            // The batch lists what is placed at the top, not what it expands to: the tree of 10
            // levels leaves 1 figure, and two inserts of 3 by 4 leave 2 · 3 · 4 = 24.
            EXPECT_EQ(run->batch.figures.size(),
                      static_cast<std::size_t>(c.topInserts) * c.columns * c.rows);
        }
    }
}

// An array inside a block counts its copies once, when the block is placed.
TEST(DxfHostileFileTest, AnArrayInABlockCountsEachCopyOnce) {
    WqzTestFolder folder;
    // Chosen so that 500 columns times these rows give the whole budget, which the exact
    // comparison further down relies on.
    const int rows = static_cast<int>(maxReadFigures / 500);
    // One placement just fits, and a second doubles the total. If the copies were counted in the
    // block's definition and again at its placement, the single one would be refused too.
    for (const int placements : {1, 2}) {
        SCOPED_TRACE(placements);
        DxfText t;
        t.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "L0").point(10, 0, 0, 0);
        t.pair(0, "POINT").point(10, 0, 0, 0).pair(0, "ENDBLK");
        t.pair(0, "BLOCK").pair(2, "L1").point(10, 0, 0, 0).pair(0, "INSERT").pair(2, "L0");
        t.pair(70, "500").pair(71, std::to_string(rows)).pair(44, 2.0).pair(45, 3.0).pair(0, "ENDBLK");
        t.endSection().beginSection("ENTITIES");
        for (int i = 0; i < placements; ++i)
            t.pair(0, "INSERT").pair(2, "L1").point(10, 0, i, 0);
        t.endSection().eof();
        DxfHostileRun* run = nullptr;
        std::unique_ptr<DxfHostileRun> holder;
        const bool read = readDxfText(folder, t.text(), run, holder);
        // One placement expands to as many figures as the budget holds.
        EXPECT_EQ(read, placements == 1);
        if (placements == 1) {
            EXPECT_TRUE(run->messages.empty());
            EXPECT_EQ(run->batch.budget.figures(), maxReadFigures);
        } else {
            // The refusal here must be the budget's sentence and nothing more.
            ASSERT_EQ(run->messages.size(), 1u);
            EXPECT_EQ(run->messages[0].text, readBudgetMessage(QxReadBudget()));
        }
    }
}

// A hatch of 10^5 boundary edges takes long to fill: a stop request already
// made ends the read before the fill builds anything, and a fill that is
// told to stop returns without triangles.
TEST(DxfHostileFileTest, AStopRequestEndsAHugeHatchAtOnce) {
    WqzTestFolder folder;
    DxfText t;
    t.beginSection("ENTITIES").pair(0, "HATCH").pair(92, "1").pair(93, "100000");
    // One large square with 24999 square holes in a grid: 10^5 edges.
    constexpr int holes = 24999;
    // The smallest grid side that has room: 159 · 159 = 25281 cells for 24999 holes, where 158
    // would give 24964. With the outer square the edges are (24999 + 1) · 4 = 100000, the count
    // announced above.
    constexpr int side = 159;
    // Writes the four sides as line edges, the index wrapping at 4 to close the square. Holes are
    // reversed to run against the outer outline.
    const auto addSquare = [&t](double x, double y, double size, bool clockwise) {
        std::vector<Qx3DPoint> c{{x, y, 0}, {x + size, y, 0}, {x + size, y + size, 0},
                                 {x, y + size, 0}};
        if (clockwise)
            std::reverse(c.begin(), c.end());
        for (std::size_t k = 0; k < 4; ++k)
            t.pair(72, "1").pair(10, c[k].x).pair(20, c[k].y).pair(11, c[(k + 1) % 4].x)
                .pair(21, c[(k + 1) % 4].y);
    };
    // Reaches from -1 to 478. The holes are 1 wide at a spacing of 3 and end at 475 at most, so
    // none touches another or the outline.
    addSquare(-1, -1, 3.0 * side + 2, false);
    for (int i = 0; i < holes; ++i)
        addSquare(3.0 * (i % side), 3.0 * (i / side), 1.0, true);
    t.pair(75, "1");
    t.endSection().eof();
    DxfHostileRun* run = nullptr;
    std::unique_ptr<DxfHostileRun> holder;
    // Taken after the drawing has been composed, so the time covers writing the file and reading
    // it.
    const auto start = std::chrono::steady_clock::now();
    // The last argument sets the stop flag, and a read that was stopped returns false with no
    // figures in its batch.
    EXPECT_FALSE(readDxfText(folder, t.text(), run, holder, true));
    EXPECT_TRUE(run->batch.figures.empty());
    // A generous bound: filling alone takes seconds, a crafted outline minutes.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));

    QxPointList square;
    const std::vector<Qx3DSegment> sides{{Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)},
                                         {Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0)},
                                         {Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0)},
                                         {Qx3DPoint(0, 1, 0), Qx3DPoint(0, 0, 0)}};
    square.addSegments(sides, {});
    std::vector<std::int32_t> c0, c1, c2;
    std::atomic<bool> stop{false};
    // The same square is filled first with the flag down. Its two triangles show that the outline
    // can be filled, so the empty result below is due to the flag alone.
    ASSERT_TRUE(fillPolygonsWithTriangles(square, c0, c1, c2, &stop));
    EXPECT_EQ(c0.size(), 2u);
    stop = true;
    // The lists still hold the first fill, which would otherwise be taken for output of the
    // stopped one.
    c0.clear();
    c1.clear();
    c2.clear();
    EXPECT_FALSE(fillPolygonsWithTriangles(square, c0, c1, c2, &stop));
    EXPECT_TRUE(c0.empty() && c1.empty() && c2.empty());

}
