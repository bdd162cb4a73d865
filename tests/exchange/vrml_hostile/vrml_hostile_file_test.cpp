// Damaged and hostile VRML files: a fixed-seed corpus of mutations of valid
// files (cuts inside words, strings and comments, flipped bytes, unbalanced
// braces and brackets), deep nesting, DEF/USE bombs, huge dimensions and
// indices and words of a million characters. The reader never crashes or
// hangs, never asks for more than the cap at once, and a failed read
// leaves only its message.

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxReadBudget.h"
#include "document/QxLargeStackThread.h"
#include "exchange/vrml/QxVrmlParseContext.h"
#include "exchange/vrml/QxVrmlReader.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "tests/document/wqz_test_support.h"
#include "tests/exchange/allocation_cap/hostile_allocation_cap.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

// Writes each hostile text to a file, reads it with the VRML reader and checks what must hold
// whatever the outcome. VrmlHostileRun does one such read per call and keeps the messages and the
// figure count for the tests to inspect. The three valid seed files are the raw material for the
// cut and mutation tests, while the other tests build their own texts. The last test runs the
// reader on threads with a reduced stack to find the deepest nesting it accepts.
const char* const vrmlHostileSeeds[] = {
    "#VRML V1.0 ascii\n"
    "Separator { Material { diffuseColor [ 1 0 0, 0 1 0 ] transparency 0.2 }\n"
    " Translation { translation 1 0 0 } Rotation { rotation 0 1 0 0.5 }\n"
    " Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 0 0 1 ] }\n"
    " MaterialBinding { value PER_FACE_INDEXED }\n"
    " IndexedFaceSet { coordIndex [ 0 1 2 3 -1, 0 1 4 -1 ] materialIndex [ 0 1 ] }\n"
    " IndexedLineSet { coordIndex [ 0 1 2 -1 3 4 -1 ] }\n"
    " DEF C Cube { width 3 } Cone { } Cylinder { parts SIDES } Sphere { radius 2 }\n"
    " AsciiText { string [ \"a\" \"b\" ] } # a comment\n"
    " PointSet { } USE C }\n",
    "#VRML V2.0 utf8\n"
    "Viewpoint { position 0 0 10 orientation 0 1 0 0.3 description \"v\" }\n"
    "DEF T Transform { translation 0 1 0 scale 2 1 1 scaleOrientation 0 0 1 0.7 children [\n"
    "  Shape { appearance Appearance { material Material { diffuseColor 0 0 1 }\n"
    "   texture ImageTexture { url \"none.png\" } textureTransform TextureTransform { scale 2 2 } }\n"
    "   geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0 1 0 0 1 1 0 0 1 0 ] }\n"
    "    coordIndex [ 0 1 2 3 -1 ] texCoord TextureCoordinate { point [ 0 0 1 0 1 1 0 1 ] }\n"
    "    texCoordIndex [ 0 1 2 3 -1 ] } }\n"
    "  Shape { geometry ElevationGrid { xDimension 2 zDimension 2 height [ 0 1 2 3 ] } }\n"
    "  Shape { geometry Extrusion { crossSection [ 0 0, 1 0, 1 1, 0 0 ] spine [ 0 0 0, 0 1 0 ] } }\n"
    "  PointLight { location 1 2 3 } SpotLight { cutOffAngle 0 } DirectionalLight { }\n"
    "  Switch { whichChoice 0 choice [ Shape { geometry Box { size 1 2 3 } } ] }\n"
    "] }\nUSE T\n",
    "#VRML V2.0 utf8\n"
    "Shape { appearance Appearance { texture ImageTexture { url \"none.png\" } }\n"
    " geometry DEF E Extrusion { crossSection [ 0 0, 2 0, 2 1, 1 1, 1 2, 0 2, 0 0 ]\n"
    "  spine [ 0 0 0, 0 1 0, 1 2 0, 1 2 1 ] scale [ 1 1, 2 0.5, 0 0 ]\n"
    "  orientation [ 0 0 1 0.3, 1 0 0 -2 ] beginCap TRUE endCap TRUE } }\n"
    "Transform { rotation 0 1 0 1 children [ Shape { geometry USE E }\n"
    " Shape { geometry Extrusion { crossSection [ 0 0, 1 1, 1 0, 0 1, 0 0 ]\n"
    "  spine [ 0 0 0, 1 0 0, 1 0 1, 0 0 0 ] } } ] }\n",
};

// One run serves many reads: the batch, the messages and the reader data are fresh for each call,
// while the folder, the first material, the options and the stop flag are shared by them all.
class VrmlHostileRun {
public:
    // The axis turn is on unless a test switches it off before its first read.
    VrmlHostileRun() { options.wrl.inputTopYtoZ = true; }

    // Reads the bytes; true when the read succeeded. Checks what every
    // read must hold.
    bool read(const std::string& bytes) {
        const std::string path = folder.file("hostile.wrl");
        {
            // The inner block closes the stream, so the whole text is on disk before the reader
            // opens the file. trunc drops what a longer earlier text left behind.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        QxNativeReadBatch batch;
        std::vector<QxLoaderMessage> messages;
        std::any readerData;
        QxFileReadContext context{batch,   path,  bytes.size(), folder.path() + "/",
                                  nullptr, &stop, true,         messages,
                                  &firstMaterial, options, readerData};
        // Reset directly before the read, so that the count covers the reader's requests and not
        // the large strings a test built beforehand.
        hostileAllocation::resetRecord();
        const bool ok = readVrmlFile(context);
        EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u);
        if (!ok) {
            // A refusal must explain itself exactly once. Messages of a successful read are not
            // checked here.
            EXPECT_EQ(messages.size(), 1u);
        }
        lastMessages = messages;
        // The batch is local to this call, so the count is taken now for tests that ask whether
        // anything was converted.
        lastFigureCount = batch.figures.size();
        return ok;
    }

    WqzTestFolder folder;
    QxMaterial firstMaterial{u"デフォルト"};
    QxExchangeOptions options;
    std::atomic<bool> stop{false};
    std::vector<QxLoaderMessage> lastMessages;
    std::size_t lastFigureCount = 0;
};

// The control for the two tests below: if a seed did not read as it stands, its cuts and mutations
// would mostly exercise one early error.
TEST(VrmlHostileFileTest, SeedsReadWhole) {
    VrmlHostileRun run;
    for (const char* seed : vrmlHostileSeeds)
        EXPECT_TRUE(run.read(seed));
}

TEST(VrmlHostileFileTest, CutsAtEveryByte) {
    VrmlHostileRun run;
    for (const char* seed : vrmlHostileSeeds) {
        const std::string text(seed);
        // Starts with the empty file and stops one byte short of the whole text, which the test
        // above reads. The result is ignored because some cuts, such as one before the final
        // newline, still leave a valid file; the checks inside read() are what counts.
        for (std::size_t cut = 0; cut < text.size(); ++cut)
            run.read(text.substr(0, cut));
    }
}

TEST(VrmlHostileFileTest, MutatedBytes) {
    VrmlHostileRun run;
    // The axis turn re-subdivides every surface; the seeds cover it.
    run.options.wrl.inputTopYtoZ = false;
    // The standard fixes the output of mt19937 for a given seed, so a failing round comes back on
    // the next run. Adding or reordering a random() call changes all the files after it.
    std::mt19937 random(20261216);
    // A char array without a terminator: sizeof is exactly the 12 entries, and the null byte is
    // one of them.
    const char replacements[] = {'{', '}', '[', ']', '"', '#', '-', '9', ' ', '\r', '\0', ','};
    for (const char* seed : vrmlHostileSeeds) {
        const std::string text(seed);
        for (int round = 0; round < 80; ++round) {
            // Each round starts from the untouched seed, so damage does not pile up and a file
            // carries one to four edits.
            std::string bytes = text;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits; ++e) {
                // Taken modulo the current length, which earlier edits may have changed. It needs
                // a text that is not empty, which the check at the end of the loop keeps true.
                const std::size_t at = random() % bytes.size();
                switch (random() % 3) {
                case 0:
                    bytes[at] = replacements[random() % sizeof(replacements)];
                    break;
                case 1:
                    // Removes one to eight bytes; near the end, erase stops at the last byte.
                    bytes.erase(at, 1 + random() % 8);
                    break;
                default:
                    bytes.insert(at, 1, replacements[random() % sizeof(replacements)]);
                    break;
                }
                if (bytes.empty())
                    bytes = "x";
            }
            run.read(bytes);
        }
    }
}

// DEF/USE chains that double what they use: the uses are counted against the
// read's budget before anything is converted, so the file is refused with
// the budget's message and no figure was ever built.
TEST(VrmlHostileFileTest, DoublingUsesAreRefusedByTheBudgetBeforeConverting) {
    // A small square face, so the cost of the file lies in how often it is used and not in the
    // shape.
    const std::string face = "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, "
                             "1 0 0, 1 1 0, 0 1 0 ] } coordIndex [ 0 1 2 3 -1 ] } }";
    struct Case {
        const char* name;
        std::string leaf;
        const char* group;
    };
    const Case cases[] = {
        {"VRML 2 groups of a face set", face, "Group { children ["},
        {"VRML 2 transforms of a box", "Shape { geometry Box { } }", "Transform { children ["},
        {"VRML 1 separators of a cube", "Cube { }", "Separator {"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A group that opens a children list ends in a bracket and has to close it before its
        // brace.
        const bool list = std::string(c.group).back() == '[';
        std::string bomb = "#VRML V2.0 utf8\nDEF L0 " + std::string(c.group) + c.leaf +
                           (list ? " ] }\n" : " }\n");
        // Each level uses the one below twice: L1 holds 2 leaves, L2 holds 4 and L30 holds 2^30,
        // about a billion, from a text of some thirty lines.
        for (int i = 1; i <= 30; ++i) {
            const std::string use = "USE L" + std::to_string(i - 1);
            bomb += "DEF L" + std::to_string(i) + " " + c.group + " " + use + " " + use +
                    (list ? " ] }\n" : " }\n");
        }
        VrmlHostileRun run;
        EXPECT_FALSE(run.read(bomb));
        // Asserted, because the next check indexes the first message.
        ASSERT_EQ(run.lastMessages.size(), 1u);
        // Only the start is compared, so the reader may add detail after the budget's own text.
        EXPECT_TRUE(run.lastMessages[0].text.starts_with(readBudgetMessage(QxReadBudget())));
        EXPECT_EQ(run.lastFigureCount, 0u) << "refused before converting";
    }
}

TEST(VrmlHostileFileTest, BuiltHostileFiles) {
    VrmlHostileRun run;
    // 100000 levels with no closing brace at all. The limit has to be noticed on the way down,
    // since the end of the text would give another error and unchecked recursion could exhaust the
    // stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "Separator {";
    EXPECT_FALSE(run.read(deep));
    // The refusal names the nesting limit, as the Collada reader's does.
    ASSERT_EQ(run.lastMessages.size(), 1u);
    EXPECT_EQ(run.lastMessages[0].text,
              std::u16string(vrmlReadErrorMessage) + u"(ノードの入れ子が深すぎます (1000 段まで))");

    // Brackets without a matching close, inside a node body this time, must end in a refusal as
    // well.
    std::string brackets = "Separator { ShapeHints ";
    brackets.append(200000, '[');
    EXPECT_FALSE(run.read(brackets));

    // The doubling chain again, 40 levels deep and without a header line: 2^40 cubes if it were
    // expanded.
    std::string bomb = "DEF L0 Separator { Cube { } }\n";
    for (int i = 1; i <= 40; ++i)
        bomb += "DEF L" + std::to_string(i) + " Separator { USE L" + std::to_string(i - 1) +
                " USE L" + std::to_string(i - 1) + " }\n";
    EXPECT_FALSE(run.read(bomb));

    // An unknown word of a million characters where a node may stand is passed over, and the file
    // still counts as read.
    std::string longWord = "Separator { ";
    longWord.append(1000000, 'w');
    longWord += " Cube { } }\n";
    EXPECT_TRUE(run.read(longWord));

    std::string longString = "WorldInfo { title \"";
    longString.append(1000000, 's');
    longString += "\" }\n";
    EXPECT_TRUE(run.read(longString));

    // The product of the dimensions is about 4.6e18, far beyond 32 bits, while only four heights
    // are given. The read succeeds, and read() checks that no array was asked for at that size.
    EXPECT_TRUE(run.read("#VRML V2.0 utf8\nShape { geometry ElevationGrid { xDimension 2147483647 "
                         "zDimension 2147483647 height [ 1 2 3 4 ] } }\n"));
    // Two negative dimensions whose product, 6, matches the number of heights, so a check of the
    // product alone would let them through.
    EXPECT_TRUE(run.read("#VRML V2.0 utf8\nShape { geometry ElevationGrid { xDimension -2 "
                         "zDimension -3 height [ 1 2 3 4 5 6 ] } }\n"));
    // Three points only: the indices mix valid corners with values far above the range and
    // negative ones other than the -1 separator. Bad indices must not fail the file.
    EXPECT_TRUE(run.read("Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0 ] }\n"
                         "IndexedFaceSet { coordIndex [ 0 1 2147483647 -1 -7 0 1 2 -1 ] "
                         "materialIndex [ 2147483647 -2147483648 ] }\n"
                         "IndexedLineSet { coordIndex [ 0 99999999 -1 ] } }\n"));
    // The first face has four good corners and one out of range; the second repeats a single point
    // and has no area.
    EXPECT_TRUE(run.read("Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 1 ] }\n"
                         "IndexedFaceSet { coordIndex [ 0 1 2 3 2147483647 -1 0 0 0 0 -1 ] } }\n"));
    // B uses itself while it is being defined, and the second A uses both B and its own name.
    // Following names without care would go round in circles; the file must read.
    EXPECT_TRUE(run.read("DEF A Separator { } DEF B Separator { USE A USE B } DEF A Separator "
                         "{ USE B USE A } USE A USE B\n"));
    // Extrusions: a sweep too large for its few numbers, collinear and
    // repeated points, a crossing cap, values that are not finite.
    std::string sweep = "#VRML V2.0 utf8\nShape { geometry Extrusion { crossSection [ ";
    // 2000 section points along 2000 spine points make a grid of 4000000, from only 10000 numbers
    // in the file. The remainders bend both lines so that neither is straight.
    for (int i = 0; i < 2000; ++i)
        sweep += std::to_string(i) + " " + std::to_string(i % 7) + ", ";
    sweep += "] spine [ ";
    for (int i = 0; i < 2000; ++i)
        sweep += "0 " + std::to_string(i) + " " + std::to_string(i % 3) + ", ";
    sweep += "] } }\n";
    EXPECT_FALSE(run.read(sweep));
    // Degenerate but accepted: each of these must read without failing the file. 1e38 still fits a
    // float, whose largest value is about 3.4e38, but its square does not, so infinities can also
    // arise during the sweep.
    const char* const extrusions[] = {
        "crossSection [ 0 0, 1 0, 2 0, 3 0, 4 0, 5 0, 0 0 ] spine [ 0 0 0, 0 0 0 ]",
        "crossSection [ 0 0, 0 0, 0 0, 0 0 ] spine [ 1 1 1, 1 1 1, 1 1 1 ]",
        "crossSection [ 0 0, 2 2, 2 0, 0 2, 1 3, 3 1, 0 0 ] spine [ 0 0 0, 0 1 0, 0 2 0 ]",
        "crossSection [ nan 0, 1 inf, 1e38 1e38, -1e38 0, 0 0 ] spine [ nan 0 0, 0 1e38 0 ] "
        "scale [ 1e38 1e38 ] orientation [ nan nan nan nan ]",
        "crossSection [ 0 0, 1 0, 1 1 ] spine [ 0 0 0 ] scale [ ] orientation [ ]",
        "crossSection [ 0 0 ] spine [ ]",
    };
    for (const char* fields : extrusions) {
        SCOPED_TRACE(fields);
        EXPECT_TRUE(run.read(std::string("#VRML V2.0 utf8\nShape { geometry Extrusion { ") +
                             fields + " } }\n"));
    }
    // 1e39 is too large for a float though not for a double, and the colour also holds a negative
    // value and one that is not a number.
    EXPECT_TRUE(run.read("Material { diffuseColor 1e39 -1e30 nan shininess 1e38 }\nCube { width 1e38 }\n"));
}

} // namespace

namespace vrml_loader_stack_test {

// The deepest file the reader accepts reads on a quarter of the loader
// thread's stack (the figure in document/QxLargeStackThread.h has room).
TEST(VrmlHostileFileTest, TheDeepestAcceptedFileReadsOnAQuarterOfTheLoadersStack) {
    // The braces balance, so the depth is the only thing in this text the reader can object to.
    const auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i)
            text += "Separator {";
        text += "Cube { }";
        for (int i = 0; i < levels; ++i)
            text += " }";
        return text;
    };
    int deepest = 0;
    // Tries five depths from one above the limit downwards and stops at the first that reads. With
    // a limit of 1000 these are 1001 to 997.
    for (int levels = vrmlMaxNesting + 1; levels > vrmlMaxNesting - 4 && deepest == 0; --levels) {
        bool read = false;
        // The run is built and used on the small stack. Overflowing it would bring down the whole
        // program instead of failing a check.
        QxLargeStackThread loader(QxLargeStackThread::loaderStackBytes / 4, [&] {
            VrmlHostileRun run;
            read = run.read(nested(levels));
        });
        // The thread writes to read through a reference, so it must have finished before the value
        // is looked at and before the variable goes out of scope.
        loader.join();
        if (read)
            deepest = levels;
    }
    // Needed as well as the upper bound: if none of the five depths read, deepest would still be 0
    // and the next check alone would pass.
    EXPECT_GE(deepest, vrmlMaxNesting - 1) << "the reader's limit itself reads";
    EXPECT_LE(deepest, vrmlMaxNesting);
}

} // namespace vrml_loader_stack_test
