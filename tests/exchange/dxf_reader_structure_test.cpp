// The DXF reader's file structure: lines and their ends, sections and
// keywords, the LAYER table, blocks and their nesting, the axis option, and
// imports that fail or are cancelled leaving the document as it was.

#include "exchange/dxf/QxDxfFileReader.h"
#include "exchange/dxf/QxDxfLineSource.h"

#include "document/QxNativeFileContext.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/exchange/dxf_test_support.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>

namespace {

// Reads the file to its end and pairs each line's text with the bytes it took, its line end
// included. An empty line still takes 1 or 2 bytes, so the 0 that stops the loop means nothing is
// left, not that a line was blank.
std::vector<std::pair<std::string, std::size_t>> dxfLinesOf(const std::string& path) {
    QxDxfLineSource source;
    EXPECT_TRUE(source.open(path));
    std::vector<std::pair<std::string, std::size_t>> lines;
    std::string line;
    while (std::size_t bytes = source.readTextLine(line))
        lines.emplace_back(line, bytes);
    return lines;
}

// Gives a bare POINT entity with no section around it, so the callers choose where it stands: in
// ENTITIES, in a block or nowhere. An empty layer name leaves the code 8 pair out altogether
// instead of writing an empty one.
DxfText dxfPointAt(double x, double y, double z, const std::string& layer = "") {
    DxfText t;
    t.pair(0, "POINT");
    if (!layer.empty())
        t.pair(8, layer);
    return t.point(10, x, y, z);
}

} // namespace

TEST(DxfLineSourceTest, LinesEndAtCrLfOrCrLfAndLongLinesAreSplit) {
    WqzTestFolder folder;
    struct Case {
        std::string bytes;
        std::vector<std::pair<std::string, std::size_t>> lines;
    };
    // In each case the byte counts add up to the file's size. "\r\r\n\n" is three empty lines: a
    // lone CR (1), a CR LF taken as one end (2) and a lone LF (1). A NUL cuts the text but not the
    // count, so "ab" took 6 bytes. 5000 letters split into 4095 and 905, and the LF is counted
    // with the second piece, giving 906.
    const std::vector<Case> cases = {
        {"a\nb\r\nc\rd", {{"a", 2}, {"b", 3}, {"c", 2}, {"d", 1}}},
        {"x\r", {{"x", 2}}},
        {"\r\r\n\n", {{"", 1}, {"", 2}, {"", 1}}},
        {std::string("ab\0cd\n", 6), {{"ab", 6}}},
        {std::string(5000, 'q') + "\n", {{std::string(4095, 'q'), 4095}, {std::string(905, 'q'), 906}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dxfLinesOf(writeExchangeFile(folder, "lines.dxf", c.bytes)), c.lines)
            << c.bytes.substr(0, 20);
}

// A DXF pair is two lines, a code and its value, so a reader that has looked one pair too far must
// be able to return both. The three lines take 3, 7 and 5 bytes.
TEST(DxfLineSourceTest, TwoLinesCanBeHandedBackAndTheCounterFollows) {
    WqzTestFolder folder;
    QxDxfLineSource source;
    ASSERT_TRUE(source.open(writeExchangeFile(folder, "back.dxf", "0\r\nATTRIB\nrest\n")));
    std::string line;
    source.readTextLine(line);
    source.readTextLine(line);
    EXPECT_EQ(source.byteCount(), 10u);
    // Each call takes back one line and its bytes: the counter goes from 10 to 3 to 0. The reads
    // that follow must give the same texts and the same counts as the first time, CR LF included.
    source.pushBack();
    source.pushBack();
    EXPECT_EQ(source.byteCount(), 0u);
    EXPECT_EQ(source.readTextLine(line), 3u);
    EXPECT_EQ(line, "0");
    EXPECT_EQ(source.readTextLine(line), 7u);
    EXPECT_EQ(line, "ATTRIB");
    EXPECT_EQ(source.readTextLine(line), 5u);
    EXPECT_EQ(line, "rest");
    // Lines read a second time are not counted twice: 3 + 7 + 5 is the file's size.
    EXPECT_EQ(source.byteCount(), 15u);
    EXPECT_EQ(source.readTextLine(line), 0u);
}

using DxfStructureTest = DxfImportTest;

// Files without sections are read to their end and give nothing: the import
// says so and adds nothing.
TEST_F(DxfStructureTest, FilesWithoutSectionsAddNothingAndSaySo) {
    // The length is given because the text ends in a NUL, which the constructor from a plain C
    // string would drop: 18 letters and spaces, CR, LF and two control bytes make 22.
    const std::string binaryHead("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // The last text is a well-formed POINT, so it is the missing section, not a malformed entity,
    // that keeps it out. The empty string is a file of no bytes.
    for (const std::string& text : {std::string("just some text\nwith lines\n"), binaryHead,
                                    std::string(), dxfPointAt(1, 2, 3).text()}) {
        // The document and the prompts live through the whole loop, so without this the second
        // round would find two messages.
        prompts.errors.clear();
        EXPECT_FALSE(import(text));
        EXPECT_TRUE(document->getFigureList().empty());
        EXPECT_TRUE(document->getGroupList().empty());
        EXPECT_EQ(prompts.errors,
                  std::vector<std::u16string>{u"このファイルには読み込める図形がありませんでした。"});
    }
}

TEST_F(DxfStructureTest, CodesAreIntegersButKeywordsAreWholeLines) {
    DxfText spaced;
    // The codes are padded as many exporters write them, while the values stand at the start of
    // their lines. "  0" and "  2" must still read as 0 and 2.
    spaced.raw("  0\nSECTION\n  2\nENTITIES\n").raw(dxfPointAt(1, 0, 0).text()).endSection();
    ASSERT_TRUE(import(spaced.text()));
    EXPECT_EQ(figuresOf<QxPointFigure>().size(), 1u);

    // Without a section the file gives nothing: the import fails saying so.
    DxfText trailing;
    // Here the blank follows the keyword, not the code. Values are compared whole, so the section
    // never opens and the point inside it is not read.
    trailing.raw("0\nSECTION \n2\nENTITIES\n").raw(dxfPointAt(1, 0, 0).text()).endSection();
    EXPECT_FALSE(import(trailing.text()));
    // The one point is left from the first import, which shows that the failed one neither added a
    // figure nor removed one.
    EXPECT_EQ(figuresOf<QxPointFigure>().size(), 1u) << "\"SECTION \" is no keyword";

    DxfText lower;
    lower.beginSection("entities").raw(dxfPointAt(1, 0, 0).text()).endSection();
    EXPECT_FALSE(import(lower.text()));
    EXPECT_EQ(figuresOf<QxPointFigure>().size(), 1u) << "ENTITIES is exact";
}

TEST_F(DxfStructureTest, LoneCarriageReturnsReadLikeCrLf) {
    for (const std::string eol : {"\r", "\r\n", "\n"}) {
        DxfText t(eol);
        t.beginSection("ENTITIES").pair(0, "POINT").point(10, 4, 5, 6).endSection().eof();
        // The three rounds import into one document, so the count is taken anew each time and the
        // new point is looked for at the end of the list.
        const std::size_t before = document->getFigureList().size();
        ASSERT_TRUE(import(t.text()));
        ASSERT_EQ(document->getFigureList().size(), before + 1);
        EXPECT_EQ(static_cast<QxPointFigure*>(document->getFigureList().back())->getPoint(),
                  Qx3DPoint(4, 5, 6));
    }
}

namespace {

// A TABLES section with a line-type table (whose code-2 pairs are skipped)
// and a LAYER table.
std::string dxfLayerTables(const std::vector<std::tuple<std::string, int, int>>& layers) {
    DxfText t;
    // The line type is named LAYER on purpose: a reader that took any code 2 value for a table
    // name would start reading layers here.
    t.beginSection("TABLES").pair(0, "TABLE").pair(2, "LTYPE").pair(0, "LTYPE").pair(2, "LAYER");
    // Code 70 says 3 whatever the number of layers passed in. Callers that pass a single layer
    // still expect it to be read, so the table must be read up to its ENDTAB and not by this
    // count.
    t.pair(0, "ENDTAB").pair(0, "TABLE").pair(2, "LAYER").pair(70, "3");
    for (const auto& [name, colour, flags] : layers)
        t.pair(0, "LAYER").pair(2, name).pair(70, std::to_string(flags)).pair(62, std::to_string(colour));
    // A table after the LAYER table shows that ENDTAB ends the reading of layers: NOT_A_LAYER must
    // not turn into a group.
    t.pair(0, "ENDTAB").pair(0, "TABLE").pair(2, "STYLE").pair(0, "STYLE").pair(2, "NOT_A_LAYER");
    t.pair(0, "ENDTAB").endSection();
    return t.text();
}

} // namespace

TEST_F(DxfStructureTest, LayersBecomeGroupsHiddenOrLockedAsTheTableSays) {
    DxfText body;
    body.raw(dxfPointAt(0, 0, 0, "Off").text())
        .raw(dxfPointAt(1, 0, 0, "Locked").text())
        .raw(dxfPointAt(2, 0, 0, "0").text())
        .raw(dxfPointAt(3, 0, 0, "Fresh").text());
    // A negative colour number hides the layer, so -5 is colour 5 switched off, and the 4 in the
    // flags locks it. "Fresh" is missing from the table and is met first on its entity.
    ASSERT_TRUE(import(dxfLayerTables({{"Off", -5, 0}, {"Locked", 1, 4}, {"0", 3, 0}}) +
                       dxfEntities(body)));
    QxGroupNode* off = groupNamed(u"Off");
    QxGroupNode* locked = groupNamed(u"Locked");
    ASSERT_NE(off, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(groupNamed(u"0"), nullptr) << "the table's layer 0 makes a group no figure joins: dropped";
    EXPECT_NE(groupNamed(u"Fresh"), nullptr) << "an unknown layer makes its group";
    EXPECT_EQ(groupNamed(u"NOT_A_LAYER"), nullptr);
    EXPECT_EQ(groupNamed(u"LAYER"), nullptr);
    // Hidden and locked are separate: the switched-off layer is not locked, and the locked one
    // below stays visible.
    EXPECT_FALSE(off->selectionLocked);
    EXPECT_TRUE(locked->selectionLocked);

    // The figures stand in the order of the file, so the indices follow the four points of the
    // body: Off, Locked, 0, Fresh.
    const auto points = figuresOf<QxPointFigure>();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0]->getGroup(), off);
    // Being off is checked on the figure, while the lock is checked on the group.
    EXPECT_FALSE(points[0]->isVisible());
    EXPECT_EQ(points[1]->getGroup(), locked);
    EXPECT_TRUE(points[1]->isVisible());
    // The point has no code 62 of its own, so it takes colour 1 from the table. The material's
    // name spells out the red, green and blue values, here 255, 0, 0.
    EXPECT_EQ(points[1]->getMaterial()->name, u"赤255緑0青0") << "the layer's colour";
    EXPECT_EQ(points[2]->getGroup(), nullptr) << "layer 0 joins no group";
    EXPECT_EQ(points[3]->getGroup(), groupNamed(u"Fresh"));
}

TEST_F(DxfStructureTest, ALayerNamedLikeAGroupFeedsItAndUndoLeavesItAsBefore) {
    // The group and its point are put in directly, not by an import, so they are no part of the
    // edit that is undone below.
    auto* existing = new QxGroupNode(u"L1", 0);
    document->getGroupList().push_back(existing);
    auto* old = new QxPointFigure(Qx3DPoint(9, 9, 9));
    document->getFigureList().push_back(old);
    existing->addMember(old, false);

    DxfText blocks;
    blocks.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "B").point(10, 0, 0, 0);
    blocks.raw(dxfPointAt(1, 1, 1, "L1").text()).pair(0, "ENDBLK").endSection();
    DxfText body;
    body.raw(dxfPointAt(1, 0, 0, "L1").text());
    // The table asks for L1 to be locked (flags 4), which would show on the existing group if the
    // reader applied it. L1 is used both in a block and in ENTITIES, two ways by which a second
    // group could arise.
    ASSERT_TRUE(import(dxfLayerTables({{"L1", 2, 4}}) + blocks.text() + dxfEntities(body)));
    EXPECT_EQ(groupsNamed(u"L1"), 1) << "no second group";
    EXPECT_FALSE(existing->selectionLocked) << "the table changes nothing of a known layer";
    EXPECT_EQ(existing->getMemberCount(), 3) << "the old point, the new one, the block's one";
    QxModelFigure* added = document->getFigureList().back();
    EXPECT_TRUE(existing->isMember(added));
    EXPECT_EQ(added->getGroup(), existing);
    ASSERT_EQ(document->getPartList().size(), 1u);
    EXPECT_TRUE(existing->isMember(document->getPartList()[0]->figures.at(0)));

    // The group outlives the undo, so its member list has to be put right: the new point and the
    // block's point leave it, and the old point stays.
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_EQ(existing->getMemberCount(), 1);
    EXPECT_TRUE(existing->isMember(old));
    EXPECT_EQ(document->getFigureList().size(), 1u);
    EXPECT_TRUE(document->getPartList().empty());

    // Redo must join the figures to the group again, not just put them back into the document: 1 +
    // 2 members.
    ASSERT_TRUE(document->redoNextEdit());
    EXPECT_EQ(existing->getMemberCount(), 3);
    EXPECT_TRUE(existing->isMember(document->getFigureList().back()));
}

TEST_F(DxfStructureTest, BlocksBecomePartsAtTheirBasePoint) {
    DxfText blocks;
    blocks.beginSection("BLOCKS");
    // The block's base point and its POINT are both at (10, 0, 0). Figures are stored relative to
    // the base, so the part holds its point at 10 - 10 = 0.
    blocks.pair(0, "BLOCK").pair(2, "Base").point(10, 10, 0, 0).raw(dxfPointAt(10, 0, 0).text()).pair(0, "ENDBLK");
    blocks.pair(0, "BLOCK").pair(2, "*Model_Space").raw(dxfPointAt(1, 0, 0, "Inside").text()).pair(0, "ENDBLK");
    // The lower-case spelling checks that the layout blocks are recognised whatever their case.
    // Neither of the two may become a part, so one part is left of three blocks.
    blocks.pair(0, "BLOCK").pair(2, "*paper_space").raw(dxfPointAt(2, 0, 0).text()).pair(0, "ENDBLK");
    blocks.endSection();
    DxfText body;
    body.pair(0, "INSERT").pair(2, "Base").point(10, 5, 0, 0);
    body.pair(0, "INSERT").pair(2, "Undefined");
    ASSERT_TRUE(import(blocks.text() + dxfEntities(body)));
    ASSERT_EQ(document->getPartList().size(), 1u);
    QxPart* part = document->getPartList()[0];
    EXPECT_EQ(part->name, u"Base");
    ASSERT_EQ(part->figures.size(), 1u);
    EXPECT_EQ(static_cast<QxPointFigure*>(part->figures[0])->getPoint(), Qx3DPoint(0, 0, 0));
    const auto parts = figuresOf<QxPartFigure>();
    ASSERT_EQ(parts.size(), 1u) << "an undefined block in ENTITIES makes nothing";
    EXPECT_EQ(parts[0]->getReference()->getPart(), part);
    // The base point is already taken off the part's figures, so the instance keeps the insertion
    // point (5, 0, 0) as written. Taking it off here as well would give (-5, 0, 0).
    EXPECT_EQ(parts[0]->getReference()->getOrigin(), Qx3DPoint(5, 0, 0));
    EXPECT_EQ(groupNamed(u"Inside"), nullptr)
        << "the model space's figures are gone, and their layer's group, left empty, with them";
}

TEST_F(DxfStructureTest, ArrayedInsertsGiveColumnsTimesRowsInstancesAlongTheTurnedAxes) {
    DxfText blocks;
    blocks.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "Post").raw(dxfPointAt(0, 0, 0).text());
    blocks.pair(0, "ENDBLK");
    // A block placing Post in a 2 x 1 array, itself placed in a 1 x 2 array.
    blocks.pair(0, "BLOCK").pair(2, "Pair").pair(0, "INSERT").pair(2, "Post").pair(70, "2").pair(44, 1.0);
    blocks.pair(0, "ENDBLK").endSection();
    DxfText body;
    // 3 columns 2 apart, 4 rows 5 apart, the whole turned by 90 degrees.
    body.pair(0, "INSERT").pair(2, "Post").point(10, 10, 0, 0).pair(50, 90.0);
    body.pair(70, "3").pair(71, "4").pair(44, 2.0).pair(45, 5.0);
    // Counts below 1 give one instance.
    body.pair(0, "INSERT").pair(2, "Post").point(10, 0, 50, 0).pair(70, "0").pair(71, "-3");
    body.pair(0, "INSERT").pair(2, "Pair").point(10, 0, 100, 0).pair(71, "2").pair(45, 7.0);
    ASSERT_TRUE(import(blocks.text() + dxfEntities(body)));
    const auto parts = figuresOf<QxPartFigure>();
    // 3 x 4 instances of the first insert, one for the counts 0 and -3, and two for the array of
    // Pair. The insert inside Pair adds nothing here, since its instances belong to the part.
    ASSERT_EQ(parts.size(), 12u + 1u + 2u);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(std::to_string(row) + ", " + std::to_string(column));
            // Instances are made row by row with the columns running fastest. Row 3, column 2 is
            // index 11 and lies at x = 10 - 15 = -5, y = 4.
            const Qx3DPoint at = parts[static_cast<std::size_t>(3 * row + column)]->getReference()->getOrigin();
            // Columns along the turned x axis (+y), rows along the turned y axis (-x).
            EXPECT_NEAR(at.x, 10 - 5.0 * row, 1e-9);
            EXPECT_NEAR(at.y, 2.0 * column, 1e-9);
            EXPECT_NEAR(at.z, 0.0, 1e-9);
        }
    EXPECT_EQ(parts[12]->getReference()->getOrigin(), Qx3DPoint(0, 50, 0));
    EXPECT_EQ(parts[13]->getReference()->getOrigin(), Qx3DPoint(0, 100, 0));
    EXPECT_EQ(parts[14]->getReference()->getOrigin(), Qx3DPoint(0, 107, 0));
    // Both instances inside the block were resolved to the part they name.
    QxPart* pair = parts[13]->getReference()->getPart();
    ASSERT_NE(pair, nullptr);
    // The array inside the block is spread out in the part itself: two instances of Post, at 0 and
    // at 1 along x.
    ASSERT_EQ(pair->figures.size(), 2u);
    for (QxModelFigure* inner : pair->figures) {
        ASSERT_EQ(inner->getType(), kFigurePart);
        // The instances share one part. Post is not copied for the nested inserts.
        EXPECT_EQ(static_cast<QxPartFigure*>(inner)->getReference()->getPart(),
                  parts[0]->getReference()->getPart());
    }
    EXPECT_EQ(static_cast<QxPartFigure*>(pair->figures[1])->getReference()->getOrigin(), Qx3DPoint(1, 0, 0));
}

TEST_F(DxfStructureTest, ArraysOfNoCountOrNoSpacingGiveOneInstanceAndAreNamed) {
    DxfText blocks;
    blocks.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "Post").raw(dxfPointAt(0, 0, 0).text());
    blocks.pair(0, "ENDBLK").endSection();
    DxfText body;
    // Both counts are negative, and their product would be a million, so each count has to be
    // checked by itself before they are multiplied.
    body.pair(0, "INSERT").pair(2, "Post").point(10, 0, 0, 0).pair(70, "-1000").pair(71, "-1000");
    body.pair(0, "INSERT").pair(2, "Post").point(10, 0, 10, 0).pair(70, "0").pair(71, "0");
    // 100 columns a spacing apart that is no number: one instance, not 100
    // at one place; the rows, 3 apart, stay.
    body.pair(0, "INSERT").pair(2, "Post").point(10, 0, 20, 0).pair(70, "100").pair(44, "nan").pair(71, "2");
    body.pair(45, 3.0);
    ASSERT_TRUE(import(blocks.text() + dxfEntities(body)));
    const auto parts = figuresOf<QxPartFigure>();
    // One instance each from the first two inserts, and 1 column x 2 rows from the third. A bad
    // column spacing drops the columns alone, so the rows still lie at y = 20 and y = 23.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[2]->getReference()->getOrigin(), Qx3DPoint(0, 20, 0));
    EXPECT_EQ(parts[3]->getReference()->getOrigin(), Qx3DPoint(-0.0, 23, 0));
    // The counts are of inserts, not of bad values: each of the first two has two counts below 1
    // and is named once. The import still succeeds, and the message tells what was cut down.
    EXPECT_EQ(prompts.errors, std::vector<std::u16string>{u"読み込めなかった要素: INSERT array × 2 (count below 1), "
                                                          u"INSERT array × 1 (spacing not finite)"});
}

TEST_F(DxfStructureTest, NestedReferencesAreResolvedAndCyclesCut) {
    DxfText blocks;
    blocks.beginSection("BLOCKS");
    // A inserts B (defined later) and itself; B inserts A; C inserts an
    // undefined block.
    blocks.pair(0, "BLOCK").pair(2, "A").raw(dxfPointAt(0, 0, 0).text());
    // When this insert is read, B does not exist yet, so names can be matched to parts only once
    // the blocks have been read.
    blocks.pair(0, "INSERT").pair(2, "B").pair(0, "INSERT").pair(2, "A").pair(0, "ENDBLK");
    blocks.pair(0, "BLOCK").pair(2, "B").raw(dxfPointAt(1, 0, 0).text());
    blocks.pair(0, "INSERT").pair(2, "A").pair(0, "ENDBLK");
    blocks.pair(0, "BLOCK").pair(2, "C").pair(0, "INSERT").pair(2, "Nowhere").pair(0, "ENDBLK");
    blocks.endSection();
    ASSERT_TRUE(import(blocks.text() + dxfEntities(DxfText())));
    const auto& parts = document->getPartList();
    ASSERT_EQ(parts.size(), 3u);
    // The point comes first and the instance of B second. A's insert of itself is the shortest
    // cycle and is dropped.
    ASSERT_EQ(parts[0]->figures.size(), 2u) << "A keeps its point and the first edge to B";
    auto* toB = dynamic_cast<QxPartFigure*>(parts[0]->figures[1]);
    ASSERT_NE(toB, nullptr);
    EXPECT_EQ(toB->getReference()->getPart(), parts[1]);
    EXPECT_EQ(parts[1]->figures.size(), 1u) << "B's instance of A would close the cycle";
    // An insert of an unknown block vanishes from its part, but C itself stays as an empty part.
    EXPECT_TRUE(parts[2]->figures.empty());
}

TEST_F(DxfStructureTest, ACycleLosesTheReferenceThatClosesItOnTheWalkFromTheFirstBlock) {
    // P inserts R, Q inserts P, R inserts Q: walking from P through R and Q,
    // Q's instance of P closes the cycle.
    DxfText blocks;
    blocks.beginSection("BLOCKS");
    for (const auto& [name, inserted] : std::vector<std::pair<std::string, std::string>>{
             {"P", "R"}, {"Q", "P"}, {"R", "Q"}}) {
        // The parts keep the order of definition P, Q, R, while the walk goes P, R, Q. Adding the
        // references in file order would instead find the cycle at R's insert of Q, so the
        // expected sizes 2, 1, 2 tell the two methods apart.
        blocks.pair(0, "BLOCK").pair(2, name).raw(dxfPointAt(0, 0, 0).text());
        blocks.pair(0, "INSERT").pair(2, inserted).pair(0, "ENDBLK");
    }
    blocks.endSection();
    ASSERT_TRUE(import(blocks.text() + dxfEntities(DxfText())));
    const auto& parts = document->getPartList();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0]->figures.size(), 2u);
    EXPECT_EQ(parts[1]->figures.size(), 1u) << "Q's instance of P is cut";
    EXPECT_EQ(parts[2]->figures.size(), 2u);
}

// A file cut short inside its blocks is damaged: none of its blocks is kept.
TEST_F(DxfStructureTest, AFileEndingInsideBlocksIsDamagedAndAddsNothing) {
    DxfText blocks;
    // Block A is complete and closed by its ENDBLK, yet it must not be kept either. Its insert of
    // an undefined block is still pending when the file ends.
    blocks.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "A").raw(dxfPointAt(0, 0, 0).text());
    blocks.pair(0, "INSERT").pair(2, "Later").pair(0, "ENDBLK");
    // Neither ENDBLK nor ENDSEC follows: the file stops right after this point.
    blocks.pair(0, "BLOCK").pair(2, "Cut").raw(dxfPointAt(0, 0, 0).text());
    EXPECT_FALSE(import(blocks.text()));
    EXPECT_TRUE(document->getPartList().empty());
    // Damage is told through the prompts' messages, whereas a file with nothing to read is
    // reported through their errors.
    EXPECT_EQ(prompts.messages,
              std::vector<std::u16string>{u"ファイルが壊れているか、正しいフォーマットではありません。"});
}

TEST_F(DxfStructureTest, TopYToZTurnsOnlyTheNewFigures) {
    auto* old = new QxPointFigure(Qx3DPoint(1, 2, 3));
    document->getFigureList().push_back(old);
    document->exchangeOptions.dxf.inputTopYtoZ = true;
    ASSERT_TRUE(import(dxfEntities(dxfPointAt(1, 2, 3))));
    EXPECT_EQ(old->getPoint(), Qx3DPoint(1, 2, 3));
    // The axes move round by one place: the file's y becomes z, its z becomes x and its x becomes
    // y, so (1, 2, 3) turns into (3, 1, 2).
    EXPECT_EQ(static_cast<QxPointFigure*>(document->getFigureList().back())->getPoint(),
              Qx3DPoint(3, 1, 2));
}

TEST_F(DxfStructureTest, ACancelledReadLeavesTheDocumentAsItWas) {
    const std::string path = writeExchangeFile(
        root, "cancel.dxf", dxfLayerTables({{"New", 3, 0}}) + dxfEntities(dxfPointAt(1, 1, 1, "New")));
    // The reader is called directly instead of through the fixture's import, so that the stop flag
    // can be up before reading starts. What it reads goes to this local batch.
    QxNativeReadBatch batch;
    std::vector<QxLoaderMessage> messages;
    std::any data;
    std::atomic<bool> stop{true};
    QxMaterial first(u"first");
    QxFileReadContext context{.batch = batch, .path = path, .byteSize = 1, .folder = "./",
                              .progress = nullptr, .stopRequested = &stop, .reportErrors = true,
                              .messages = messages, .firstMaterial = &first, .options = {},
                              .readerData = data};
    EXPECT_FALSE(readDxfFile(context));
    context.path = root.file("missing.dxf");
    // The context holds a pointer to the flag, so lowering it here is enough. The second failure
    // then comes from the path, which names a file that was not written, and not from the cancel.
    stop = false;
    EXPECT_FALSE(readDxfFile(context));
}

TEST_F(DxfStructureTest, UndoTakesTheNewLayerGroupsAndMaterialsToo) {
    ASSERT_TRUE(import(dxfLayerTables({{"New", 3, 0}}) + dxfEntities(dxfPointAt(1, 1, 1, "New"))));
    // Counted after the import, so it includes the material made for the layer's colour 3. The
    // undo has to bring the number below this.
    const std::size_t materials = document->getMaterialList().size();
    EXPECT_EQ(groupsNamed(u"New"), 1);
    ASSERT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->getGroupList().empty());
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_LT(document->getMaterialList().size(), materials);
}

TEST_F(DxfStructureTest, InsertsArePlacedTurnedAndScaledAndCarryTheirAttributes) {
    DxfText blocks;
    blocks.beginSection("BLOCKS").pair(0, "BLOCK").pair(2, "*D1").raw(dxfPointAt(1, 0, 0).text());
    blocks.pair(0, "ENDBLK").endSection();
    DxfText body;
    // The block has a name with a star, like the layout blocks, but it must become a part. The
    // extrusion points down, which mirrors the x axis.
    body.pair(0, "INSERT").pair(2, "*D1").point(10, 5, 0, 0).point(210, 0, 0, -1);
    body.pair(0, "INSERT").pair(2, "*D1").point(41, 2, 2, 2).pair(50, 90.0).pair(66, "1");
    body.pair(0, "ATTRIB").pair(2, "TAG").pair(1, "value");
    // An attribute without a tag has no key to be stored under. It is skipped, and the reading
    // goes on to SEQEND.
    body.pair(0, "ATTRIB").pair(2, "").pair(1, "skipped");
    body.pair(0, "SEQEND");
    // The two dimensions name the same block and differ only in code 70. One of them makes an
    // instance: the four parts are three inserts and one dimension.
    body.pair(0, "DIMENSION").pair(2, "*D1").pair(70, "33");
    body.pair(0, "DIMENSION").pair(2, "*D1").pair(70, "1");
    // Code 66 promises attributes, but a POINT follows. The reader must look at the next pair to
    // find out and then hand it back, or the point would be lost.
    body.pair(0, "INSERT").pair(2, "*D1").pair(66, "1");
    body.pair(0, "POINT");
    ASSERT_TRUE(import(blocks.text() + dxfEntities(body)));
    const auto parts = figuresOf<QxPartFigure>();
    ASSERT_EQ(parts.size(), 4u);
    QxPartReference* mirrored = parts[0]->getReference();
    // Converting the origin with the mirrored axes would give (-5, 0, 0). The extrusion turns the
    // instance but does not move it.
    EXPECT_EQ(mirrored->getOrigin(), Qx3DPoint(5, 0, 0)) << "the origin is not converted";
    Qx3DPoint xAxis(1, 0, 0);
    xAxis.transform(mirrored->getPlacementMatrix());
    EXPECT_NEAR(xAxis.x, 5 - 1, 1e-9) << "x axis along -x";

    QxPartReference* turned = parts[1]->getReference();
    EXPECT_EQ(turned->getExpansion(), Qx3DPoint(2, 2, 2));
    EXPECT_NEAR(turned->getAngles().z, 1.5707963267948966, 1e-9);
    EXPECT_NEAR(turned->getAngles().x, 0.0, 1e-9);
    EXPECT_NEAR(turned->getAngles().y, 0.0, 1e-9);
    const int size = parts[1]->getExtraDataSize(u"TAG");
    // The size is in bytes: five UTF-16 units of two bytes each, with no terminator. The buffer
    // below therefore holds 5 characters while the call is given 10.
    ASSERT_EQ(size, 10);
    std::u16string value(5, u'\0');
    int needed = 0;
    parts[1]->readExtraData(u"TAG", value.data(), size, needed);
    EXPECT_EQ(value, u"value");
    EXPECT_LE(parts[1]->getExtraDataSize(u""), 0) << "an empty tag is skipped";

    QxPartReference* dimension = parts[2]->getReference();
    EXPECT_EQ(dimension->getOrigin(), Qx3DPoint(0, 0, 0));
    EXPECT_EQ(dimension->getExpansion(), Qx3DPoint(1, 1, 1));
    // The point inside the block belongs to the part and is not counted here.
    EXPECT_EQ(figuresOf<QxPointFigure>().size(), 1u)
        << "an entity after attributes that never came is read as usual";
}
