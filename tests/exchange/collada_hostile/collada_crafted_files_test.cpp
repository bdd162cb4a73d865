// Crafted Collada files, each small, each once a crash, a hang or a flood:
// a declaration inside element content whose quoted value hides end tags
// from the nesting scan, a long chain of library nodes read as parts, and
// instancing that multiplies a triangle or a geometry past the read's
// budget. Every read ends promptly with its result or its message.

#include "tests/exchange/allocation_cap/hostile_allocation_cap.h"
#include "tests/exchange/collada_read_test_support.h"

#include "document/QxXmlParseScan.h"
#include "figures/groups/QxPartFigure.h"
#include "geometry/QxMemoryBudget.h"

#include <tinyxml.h>

#include <thread>

namespace {

// The deepest nesting of elements with content in a parsed node (the
// scan counts elements opened with a start tag; the cases below close every
// element without content in its start tag).
std::size_t craftedParsedDepth(const TiXmlNode* node) {
    std::size_t deepest = 0;
    for (const TiXmlNode* c = node->FirstChild(); c != nullptr; c = c->NextSibling())
        if (c->Type() == TiXmlNode::TINYXML_ELEMENT && c->FirstChild() != nullptr)
            deepest = std::max(deepest, 1 + craftedParsedDepth(c));
    return deepest;
}

std::string craftedTriangleGeometry() {
    return "<library_geometries>" +
           colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                               "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" "
                               "source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>") +
           "</library_geometries>";
}

// Library nodes N0 (the triangle) … N`levels`, each placing the one before
// twice; a scene node places the last.
std::string craftedBinaryTree(int levels) {
    std::string library = "<library_nodes><node id=\"N0\"><instance_geometry url=\"#g\"/></node>";
    for (int i = 1; i <= levels; ++i)
        library += "<node id=\"N" + std::to_string(i) + "\"><instance_node url=\"#N" + std::to_string(i - 1) +
                   "\"/><instance_node url=\"#N" + std::to_string(i - 1) + "\"/></node>";
    library += "</library_nodes>";
    return colladaTestDocument(craftedTriangleGeometry() + library +
                               "<library_visual_scenes><visual_scene id=\"s\"><node id=\"top\"><instance_node "
                               "url=\"#N" + std::to_string(levels) + "\"/></node></visual_scene>"
                               "</library_visual_scenes>");
}

// Library nodes C0 … C`count - 1`, each placing the next; the last holds the
// triangle.
std::string craftedChain(int count) {
    std::string library = "<library_nodes>";
    for (int i = 0; i + 1 < count; ++i)
        library += "<node id=\"C" + std::to_string(i) + "\"><instance_node url=\"#C" + std::to_string(i + 1) +
                   "\"/></node>";
    library += "<node id=\"C" + std::to_string(count - 1) + "\"><instance_geometry url=\"#g\"/></node>";
    library += "</library_nodes>";
    return colladaTestDocument(craftedTriangleGeometry() + library +
                               "<library_visual_scenes><visual_scene id=\"s\"><node id=\"top\"><instance_node "
                               "url=\"#C0\"/></node></visual_scene></library_visual_scenes>");
}

} // namespace

// The scan's depth is the depth TinyXML's parse reaches, construct by
// construct (where TinyXML parses the text at all).
TEST(ColladaCraftedNestingTest, TheScanNestsAsTinyXmlParses) {
    const std::string cases[] = {
        "<a><b><c/></b></a>",
        "<a><!-- <b><c> --><![CDATA[<d><e>]]><x y=\"<z>\"/></a>",
        "<?xml version=\"1.0\"?><!DOCTYPE a><a>t</a>",
        "<a><?xml version=\"</a>\"?><b>t</b></a>",
        "<a><?XML Version='</a>' encoding=\"</a>\"?><b><c/></b></a>",
        "<a><?xml foo=\"x>y\"?><b/></a>",
        "<a><?pi </a> ?><b/></a>",
        "<a><!unknown </a> ><b/></a>",
        "<a>\xE3<b/><c>t</c></a>",
        "<a>&#x<b>x1;</a>",
        "<a>&#x</a>x1;<b>t</b></a></a>",
        "<a>&#</a>#12;<b><c/></b></a></a>",
        "<a>&amp;<b>t</b>&lt;</a>",
        "<a x=\"&#x\"</a>x1;\"><b/></a>",
        "<a><\xEF\xBB\xBF" "b>t</b></a>",
        "<a><b>t</b ></a >",
        "<a><_b><c.d-e:f>t</c.d-e:f></_b></a>",
        "<a>\x7F<b/></a>",
    };
    for (const std::string& text : cases) {
        TiXmlDocument document;
        document.SetTabSize(0);
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(document.Error()) << text;
        EXPECT_EQ(scanXmlElementDepth(text, 1000), craftedParsedDepth(&document)) << text;
        EXPECT_FALSE(scanXmlForParser(text, 1000).overrun) << text;
    }
}

TEST(ColladaCraftedNestingTest, AValueCutInsideAMultiByteCharacterIsFound) {
    // A multi-byte lead among the last bytes of an unfinished value would
    // take TinyXML past the end of the text.
    EXPECT_TRUE(scanXmlForParser("<a x=\"\xF0", 1000).overrun);
    EXPECT_TRUE(scanXmlForParser("<a>\xE3<", 1000).overrun);
    EXPECT_FALSE(scanXmlForParser("<a>\xE3<b", 1000).overrun);
}

// End tags hidden in the quoted value of a declaration: the old scan saw
// depth 1,900 where TinyXML nests 180,000 levels, and the loader thread
// overflowed its stack.
TEST(ColladaCraftedNestingTest, EndTagsHiddenInADeclarationAreNotCounted) {
    std::string text = colladaTestDocument("");
    text.resize(text.size() - std::string("\n</COLLADA>\n").size());
    for (int round = 0; round < 100; ++round) {
        for (int i = 0; i < 1800; ++i)
            text += "<a>";
        text += "<?xml version=\"";
        for (int i = 0; i < 1800; ++i)
            text += "</a>";
        text += "\"?>";
    }
    for (int i = 0; i < 180000; ++i)
        text += "</a>";
    text += "</COLLADA>";
    ASSERT_GT(text.size(), 1900000u);
    bool read = true;
    bool failedWithMessage = false;
    // On a thread of the default stack size.
    std::thread loader([&] {
        ColladaReadRun run;
        read = run.read(text);
        failedWithMessage = run.failedWithMessage() && run.batch.groups.empty();
    });
    loader.join();
    EXPECT_FALSE(read);
    EXPECT_TRUE(failedWithMessage);
}

// A chain of 3,000 library nodes read as parts: the cycle rule walked every
// reference for every reference (a minute and more); parts nest at most 64
// levels, and the reference cut for that is said after the read.
TEST(ColladaCraftedPartsTest, AChainOfLibraryNodesReadsAsPartsOfBoundedNesting) {
    struct Case {
        int nodes;
        std::size_t parts;
    };
    for (const Case c : {Case{3000, 65}, Case{100, 65}, Case{60, 60}}) {
        SCOPED_TRACE(c.nodes);
        hostileAllocation::resetRecord();
        ColladaReadRun run;
        run.options.dae.inputMakeBlock = true;
        ASSERT_TRUE(run.read(craftedChain(c.nodes)));
        EXPECT_EQ(run.batch.parts.size(), c.parts);
        // A reference is cut wherever 64 levels stand below it.
        EXPECT_EQ(run.batch.skipped.count("instance_node"), static_cast<std::uint64_t>((c.nodes - 1) / 65));
        EXPECT_EQ(hostileAllocation::oversizedRequests(), 0u);
    }
}

// An expansion within the program's limits but past the memory the machine
// has left is refused before building, naming the memory asked for and the
// memory available; with the memory it reads whole.
TEST(ColladaCraftedBudgetTest, ExpansionsPastTheAvailableMemoryAreRefusedBeforeBuilding) {
    for (const auto& [availableTriangles, reads] : {std::pair{100, false}, std::pair{100'000, true}}) {
        SCOPED_TRACE(availableTriangles);
        const QxMemoryBudget::ScopedAvailable memory(std::uint64_t(availableTriangles) * readBytesPerTriangle);
        ColladaReadRun run;
        EXPECT_EQ(run.read(craftedBinaryTree(9)), reads);
        if (reads) {
            EXPECT_EQ(run.figuresOf<QxTriangleMeshFigure>().size(), std::size_t{1} << 9);
            continue;
        }
        EXPECT_TRUE(run.refusedByBudget());
        EXPECT_TRUE(run.batch.figures.empty());
        ASSERT_EQ(run.messages.size(), 1u);
        EXPECT_NE(run.messages[0].text.find(u"メモリが不足しています。必要なメモリは 1 MB、使えるメモリは 1 MB です。"),
                  std::u16string::npos);
    }
}

// Instancing multiplies: refused by the read's budget before anything is
// built, with the budget's message.
TEST(ColladaCraftedBudgetTest, ExpansionsPastTheBudgetAreRefusedBeforeBuilding) {
    // A binary tree of 18 levels over one triangle (a file of 2 KB):
    // 262,144 figures, gigabytes if built.
    {
        ColladaReadRun run;
        EXPECT_FALSE(run.read(craftedBinaryTree(18)));
        EXPECT_TRUE(run.refusedByBudget());
        EXPECT_TRUE(run.batch.figures.empty());
        EXPECT_TRUE(run.batch.groups.empty());
    }
    // 12 levels (4,096 figures) against a budget of 1,000 figures; 9 levels
    // fit it and read whole.
    for (const auto& [levels, reads] : {std::pair{12, false}, std::pair{9, true}}) {
        SCOPED_TRACE(levels);
        ColladaReadRun run;
        run.batch.budget = QxReadBudget(maxReadTriangles, 1000);
        ColladaReadRun* const r = &run;
        r->write("tree.dae", craftedBinaryTree(levels));
        QxFileReadContext context{run.batch, run.folder.file("tree.dae"), 0, run.folder.path() + "/",
                                  run.progress, &run.stop, true, run.messages, &run.firstMaterial,
                                  run.options, run.readerData};
        EXPECT_EQ(colladaImportScene(context), reads);
        if (reads) {
            EXPECT_EQ(run.figuresOf<QxTriangleMeshFigure>().size(), std::size_t{1} << levels);
        } else {
            EXPECT_TRUE(run.refusedByBudget());
            EXPECT_TRUE(run.batch.figures.empty());
        }
    }
    // One geometry of 2,000 triangles instanced 30,000 times: 6 × 10^7
    // triangles.
    {
        std::vector<double> positions;
        std::string p;
        for (int t = 0; t < 2000; ++t) {
            for (const double corner : {0.0, 1.0, 2.0})
                for (const double axis : {double(t), corner, corner * corner})
                    positions.push_back(axis);
            p += std::to_string(3 * t) + " " + std::to_string(3 * t + 1) + " " + std::to_string(3 * t + 2) + " ";
        }
        std::string node = "<node id=\"many\">";
        for (int i = 0; i < 30000; ++i)
            node += "<instance_geometry url=\"#g\"/>";
        node += "</node>";
        const std::string text = colladaTestDocument(
            "<library_geometries>" +
            colladaTestGeometry(positions, "<triangles material=\"m\" count=\"2000\"><input "
                                           "semantic=\"VERTEX\" source=\"#g-v\" offset=\"0\"/><p>" + p +
                                           "</p></triangles>") +
            "</library_geometries><library_visual_scenes><visual_scene id=\"s\">" + node +
            "</visual_scene></library_visual_scenes>");
        ColladaReadRun run;
        EXPECT_FALSE(run.read(text));
        EXPECT_TRUE(run.refusedByBudget());
        EXPECT_TRUE(run.batch.figures.empty());
    }
}
