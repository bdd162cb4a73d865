// Collada files that used to lose geometry without a word or be refused
// without a cause: faces with a repeated corner, primitive groups the reader
// does not take, files without <asset>, and the cause named in the message.

#include "tests/exchange/collada_read_test_support.h"

#include "figures/sdiv/QxSDivSurfaceMesh.h"

namespace {

// Gives small generated documents to the reader and checks what is kept, what is left out and
// counted in the batch's skipped list, and what is refused with a message. The documents are built
// from the inside out: input elements go into primitive groups, groups into a geometry, and the
// geometry into a document with a scene. Tests with polylists run once with inputPolygonsByTMesh
// off and once with it on, since the same face then ends in a surface's control mesh or as
// triangles. A new ColladaReadRun for each read keeps counts and messages from mixing.
std::string colladaFaultInput(const char* semantic, const char* source, const char* offset) {
    return std::string("<input semantic=\"") + semantic + "\" source=\"" + source + "\" offset=\"" +
           offset + "\"/>";
}

// Six positions: a unit quad and two more along x.
const std::vector<double> colladaFaultPositions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0, 2, 1, 0};

std::string colladaFaultDocument(const std::string& groups) {
    return colladaTestDocument("<library_geometries>" + colladaTestGeometry(colladaFaultPositions, groups) +
                               "</library_geometries>" + colladaTestScene(""));
}

} // namespace

TEST(ColladaReadFaultsTest, RepeatedCornersCollapseAndOnlyDegenerateFacesAreDropped) {
    struct Case {
        const char* what;
        const char* vcount;
        const char* p;
        // Faces left in the surface's control mesh, the intact first quad included.
        int faces;
        // The same faces cut into triangles: a quad gives two and a face reduced to three corners
        // gives one, so 2 + 1 = 3 when nothing is dropped.
        int triangles;
        std::uint64_t dropped;
    };
    // The first face is a sound quad in each case, so a figure exists even when the second face is
    // dropped. In the second face 1 4 5 5, 1 4 5 1 and 1 4 4 4 5 all reduce to 1 4 5. The repeat
    // at the end counts because the last corner is next to the first. 1 4 4 1 leaves two corners
    // and 4 4 4 4 one, too few for a face.
    const Case cases[] = {
        {"a quad with its last corner twice", "4 4", "0 1 2 3 1 4 5 5", 2, 3, 0},
        {"the last corner again as the first", "4 4", "0 1 2 3 1 4 5 1", 2, 3, 0},
        {"a corner three times in a row", "4 5", "0 1 2 3 1 4 4 4 5", 2, 3, 0},
        {"two distinct corners only", "4 4", "0 1 2 3 1 4 4 1", 1, 2, 1},
        {"one corner four times", "4 4", "0 1 2 3 4 4 4 4", 1, 2, 1},
    };
    for (const Case& c : cases) {
        for (const bool byTriangles : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byTriangles ? ", as triangles" : ", as a surface"));
            ColladaReadRun run;
            run.options.dae.inputPolygonsByTMesh = byTriangles;
            const std::string group = std::string("<polylist material=\"m\" count=\"2\">") +
                                      colladaFaultInput("VERTEX", "#g-v", "0") + "<vcount>" + c.vcount +
                                      "</vcount><p>" + c.p + "</p></polylist>";
            ASSERT_TRUE(run.read(colladaFaultDocument(group)));
            // The count must be the same in both modes, so dropping a face may not depend on the
            // kind of figure built.
            EXPECT_EQ(run.batch.skipped.count("polylist face"), c.dropped);
            if (byTriangles) {
                const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
                ASSERT_EQ(meshes.size(), 1u);
                EXPECT_EQ(meshes[0]->getTriangleCount(), c.triangles);
            } else {
                const auto surfaces = run.figuresOf<QxSDivSurfaceFigure>();
                ASSERT_EQ(surfaces.size(), 1u);
                EXPECT_EQ(surfaces[0]->controlMesh()->faceCount, c.faces);
            }
        }
    }
}

// A polylist face that names two vertices twice as the bridge to an inner
// loop (a keyhole) becomes the triangles of the region between the loops;
// one that bounds no area is dropped and counted.
TEST(ColladaReadFaultsTest, BridgedPolylistFacesBecomeTrianglesOfTheirRegion) {
    // 0-3: a 4 x 4 square; 4-7: a 2 x 2 square inside it; 8-9 on the line of 0 and 1.
    const std::vector<double> positions = {0, 0, 0, 4, 0, 0, 4, 4, 0, 0, 4, 0, 1, 1, 0,
                                           3, 1, 0, 3, 3, 0, 1, 3, 0, 5, 0, 0, 6, 0, 0};
    struct Case {
        const char* what;
        const char* vcount;
        const char* p;
        int triangles; // of the second face
        std::uint64_t dropped;
    };
    // A loop of n corners is cut into n - 2 triangles, and corners named twice count twice: both
    // keyholes have 10 corners and give 8. Their inner square runs against the outer one, which
    // makes it a hole. In the last case vertex 8 appears twice but not side by side, so removing
    // neighbouring repeats does not shorten the face. It is dropped because all its corners have y
    // = 0 and enclose no area.
    const Case cases[] = {
        {"a square hole bridged from a corner", "3 10", "0 1 2 0 1 2 3 0 4 7 6 5 4", 8, 0},
        {"the bridge from the middle of a side", "3 10", "0 1 2 0 1 5 4 7 6 5 1 2 3", 8, 0},
        {"all corners on one line", "3 5", "0 1 2 0 8 1 9 8", 0, 1},
    };
    for (const Case& c : cases) {
        for (const bool byTriangles : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byTriangles ? ", as triangles" : ", as a surface"));
            ColladaReadRun run;
            run.options.dae.inputPolygonsByTMesh = byTriangles;
            const std::string group = std::string("<polylist material=\"m\" count=\"2\">") +
                                      colladaFaultInput("VERTEX", "#g-v", "0") + "<vcount>" + c.vcount +
                                      "</vcount><p>" + c.p + "</p></polylist>";
            ASSERT_TRUE(run.read(colladaTestDocument("<library_geometries>" +
                                                     colladaTestGeometry(positions, group) +
                                                     "</library_geometries>" + colladaTestScene(""))));
            EXPECT_EQ(run.batch.skipped.count("polylist face"), c.dropped);
            if (byTriangles) {
                const auto meshes = run.figuresOf<QxTriangleMeshFigure>();
                ASSERT_EQ(meshes.size(), 1u);
                // The 1 is the plain triangle 0 1 2 in front, which also ensures there is a figure
                // when the second face is dropped.
                EXPECT_EQ(meshes[0]->getTriangleCount(), 1 + c.triangles);
            } else {
                const auto surfaces = run.figuresOf<QxSDivSurfaceFigure>();
                ASSERT_EQ(surfaces.size(), 1u);
                // A bridged face enters the control mesh as triangles too, not as one ten-cornered
                // face, so the count is 1 + 8 = 9 in both modes.
                EXPECT_EQ(surfaces[0]->controlMesh()->faceCount, 1 + c.triangles);
            }
        }
    }
}

TEST(ColladaReadFaultsTest, PrimitiveGroupsNotReadAreCounted) {
    const std::string v0 = colladaFaultInput("VERTEX", "#g-v", "0");
    // One group of each kind, with two <polygons>, so a count of 2 shows that skipped groups add
    // up under their element name. Every index is within the six positions, which leaves the kind
    // of group as the only reason to skip one.
    const std::string groups =
        "<triangles material=\"m\" count=\"1\">" + v0 + "<p>0 1 2</p></triangles>"
        "<lines material=\"m\" count=\"1\">" + v0 + "<p>0 1</p></lines>"
        "<polygons material=\"m\" count=\"1\">" + v0 + "<p>0 1 2 3</p></polygons>"
        "<polygons material=\"m\" count=\"1\">" + v0 + "<p>1 4 5 2</p></polygons>"
        "<tristrips material=\"m\" count=\"1\">" + v0 + "<p>0 1 3 2</p></tristrips>"
        "<trifans material=\"m\" count=\"1\">" + v0 + "<p>0 1 2 3</p></trifans>"
        "<linestrips material=\"m\" count=\"1\">" + v0 + "<p>0 1 2</p></linestrips>";
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaFaultDocument(groups)));
    EXPECT_EQ(run.batch.skipped.count("polygons"), 2u);
    EXPECT_EQ(run.batch.skipped.count("tristrips"), 1u);
    EXPECT_EQ(run.batch.skipped.count("trifans"), 1u);
    EXPECT_EQ(run.batch.skipped.count("linestrips"), 1u);
    // Groups the reader takes are not named.
    EXPECT_EQ(run.batch.skipped.count("triangles"), 0u);
    EXPECT_EQ(run.batch.skipped.count("lines"), 0u);
    // Only the <triangles> group makes a triangle mesh; the strips and fans that were counted as
    // skipped must not leave one behind.
    EXPECT_EQ(run.figuresOf<QxTriangleMeshFigure>().size(), 1u);
}

TEST(ColladaReadFaultsTest, PrimitiveGroupsWithoutAMaterialTakeTheDefaultOne) {
    const std::string v0 = colladaFaultInput("VERTEX", "#g-v", "0");
    // Neither group has a material attribute. The polylist is there so that both ways of building
    // a figure are covered.
    const std::string groups = "<triangles count=\"1\">" + v0 + "<p>0 1 2</p></triangles>"
                               "<polylist count=\"1\">" + v0 + "<vcount>4</vcount><p>1 4 5 2</p></polylist>";
    for (const bool byTriangles : {false, true}) {
        SCOPED_TRACE(byTriangles ? "as triangles" : "as surfaces");
        ColladaReadRun run;
        run.options.dae.inputPolygonsByTMesh = byTriangles;
        ASSERT_TRUE(run.read(colladaFaultDocument(groups)));
        EXPECT_TRUE(run.messages.empty());
        // One figure per group in both modes: the two groups are not merged, even when both become
        // triangle meshes.
        ASSERT_EQ(run.batch.figures.size(), 2u);
        // Compares addresses: both figures must point at the run's own firstMaterial object, and
        // not at a new material that looks the same.
        for (const auto& figure : run.batch.figures)
            EXPECT_EQ(figure->getMaterial(), &run.firstMaterial);
        EXPECT_TRUE(run.batch.skipped.empty());
    }
}

TEST(ColladaReadFaultsTest, TextThatIsNoUtf8XmlIsRefusedWithItsCause) {
    const std::string valid = colladaFaultDocument(
        "<triangles material=\"m\" count=\"1\">" + colladaFaultInput("VERTEX", "#g-v", "0") +
        "<p>0 1 2</p></triangles>");
    // Widens each byte to two, with a zero before it or after it. That is right only while the
    // document is pure ASCII; a character of several UTF-8 bytes would turn into several wrong
    // ones.
    const auto utf16 = [&](bool bigEndian, bool mark) {
        std::string out = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : valid) {
            // The zero is appended as a single char. Appended as a string literal it would end at
            // once and add nothing.
            out += bigEndian ? '\0' : c;
            out += bigEndian ? c : '\0';
        }
        return out;
    };
    // The cause says that the text is written in UTF-16 and that only UTF-8 XML can be read. The
    // other one says that the text is not XML.
    const std::u16string wide = u"UTF-16 で書かれています。UTF-8 の XML だけが読み込めます";
    const std::u16string notXml = u"XML ではありません";
    struct Case {
        const char* what;
        std::string bytes;
        std::u16string cause;
    };
    // Without a mark, the zero byte beside each character is all that tells UTF-16 apart, and the
    // cause must still be the encoding. In the last case a UTF-8 mark does not make plain words
    // count as XML.
    const Case cases[] = {
        {"UTF-16 LE with its mark", utf16(false, true), wide},
        {"UTF-16 BE with its mark", utf16(true, true), wide},
        {"UTF-16 LE without a mark", utf16(false, false), wide},
        {"UTF-16 BE without a mark", utf16(true, false), wide},
        {"plain text", "just some words\nand more words\n", notXml},
        {"plain text after a UTF-8 mark", "\xEF\xBB\xBF  words", notXml},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColladaReadRun run;
        EXPECT_FALSE(run.read(c.bytes));
        // Exactly one message is expected, so a refusal may not also report a second, more general
        // error. It is compared whole, with the cause set into the reader's usual error text.
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_EQ(run.messages[0].text, colladaReadErrorText(c.cause));
    }
    // The same text in UTF-8, with or without its mark, reads.
    ColladaReadRun plain;
    EXPECT_TRUE(plain.read(valid));
    ColladaReadRun marked;
    EXPECT_TRUE(marked.read("\xEF\xBB\xBF" + valid));
}
