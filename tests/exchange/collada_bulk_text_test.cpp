// Lifting list bodies out of a Collada text before the XML parse: which tags
// are lifted, and that every element reads the same pieces as from
// TinyXML's own condensed text.

#include "exchange/collada/QxColladaBulkText.h"
#include "exchange/collada/QxColladaParseContext.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// The pieces of every element's text in document order, one line each.
std::string colladaBulkPiecesOf(const TiXmlNode* node) {
    std::string out;
    // An explicit stack takes the place of recursion; node must not be null.
    std::vector<const TiXmlNode*> pending{node};
    std::vector<std::string_view> pieces;
    while (!pending.empty()) {
        const TiXmlNode* n = pending.back();
        pending.pop_back();
        if (n->Type() == TiXmlNode::TINYXML_ELEMENT) {
            splitAtBlanksUtf8(colladaElementTextUtf8(n), pieces);
            // The brackets keep the piece boundaries visible: <p>0 1</p> gives "p [0] [1]", while
            // an empty element gives its name alone.
            out += n->Value();
            for (const std::string_view piece : pieces)
                out.append(" [").append(piece).append("]");
            out += '\n';
        }
        std::vector<const TiXmlNode*> children;
        for (const TiXmlNode* c = n->FirstChild(); c != nullptr; c = c->NextSibling())
            children.push_back(c);
        // Pushed in reverse, so the first child is popped first and the output follows document
        // order.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return out;
}

TEST(ColladaBulkTextTest, LiftsPlainListBodiesOnly) {
    // A lifted body leaves its number, counted from 0, in km-bulk-text. A list element whose body
    // stays, or that has none, is marked "-": the body holds an entity, a child or a non-ASCII
    // byte, or its end tag is wrong or cut off. Tags with other names, such as pp and q, and
    // anything inside comments, CDATA or attribute values stay as they are. In the case built with
    // length 17, a NUL follows the first end tag and the parse text stops there.
    const struct {
        std::string xml;
        std::string parseText;
        std::size_t lifted;
    } cases[] = {
        {"<float_array count=\"3\">1\n2\t3</float_array>",
         "<float_array km-bulk-text=\"0\" count=\"3\"></float_array>", 1},
        {"<a><p>0 1</p ><v>2</v></a>", "<a><p km-bulk-text=\"0\"></p ><v km-bulk-text=\"1\"></v></a>", 2},
        {"<p/><vcount />", "<p km-bulk-text=\"-\"/><vcount km-bulk-text=\"-\" />", 0},
        {"<p>1 &amp; 2</p>", "<p km-bulk-text=\"-\">1 &amp; 2</p>", 0},
        {"<p>1 <x/></p>", "<p km-bulk-text=\"-\">1 <x/></p>", 0},
        {"<p>\xc3\xa9</p>", "<p km-bulk-text=\"-\">\xc3\xa9</p>", 0},
        {"<p>1</q>", "<p km-bulk-text=\"-\">1</q>", 0},
        {"<!-- <p>1</p> --><pp>1</pp><q a=\"<p>\">2</q>", "<!-- <p>1</p> --><pp>1</pp><q a=\"<p>\">2</q>", 0},
        {"<?xml version=\"1.0\"?><![CDATA[<p>]]><p>3</p>", "<?xml version=\"1.0\"?><![CDATA[<p>]]><p km-bulk-text=\"0\"></p>", 1},
        {std::string("<p>1</p>\0<p>2</p>", 17), "<p km-bulk-text=\"0\"></p>", 1},
        {"<p>1</p", "<p km-bulk-text=\"-\">1</p", 0},
    };
    for (const auto& c : cases) {
        const QxColladaBulkText bulk(c.xml);
        EXPECT_EQ(bulk.parseText(), c.parseText) << c.xml;
        EXPECT_EQ(bulk.liftedCount(), c.lifted) << c.xml;
    }
}

TEST(ColladaBulkTextTest, ElementsReadTheSamePiecesAsFromTinyXml) {
    // These mix bodies that can be lifted with ones that must stay for TinyXML, such as those with
    // an entity, CDATA or a comment, so both ways of reading an element are compared.
    const std::string bodies[] = {
        "1 2 3", "  1\n\t2  3 \r\n", "", "   ", "1&#32;2", "a<![CDATA[b c]]>", "\xc3\xa9 1",
        "\x01 2", "1 <!-- c --> 2", "-1.5e3\v+2\f.5", "J0 J1  J2",
    };
    const std::string names[] = {"float_array", "Name_array", "p", "vcount", "v", "translate"};
    std::string xml = "<COLLADA>";
    for (const std::string& name : names)
        for (const std::string& body : bodies)
            xml += "<" + name + " count=\"1\">" + body + "</" + name + ">";
    xml += "</COLLADA>";

    TiXmlDocument plain;
    plain.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(plain.Error());
    // Taken before the scope below exists, so these pieces come from TinyXML's own text.
    const std::string expected = colladaBulkPiecesOf(plain.RootElement());

    const QxColladaBulkText bulk(xml);
    // Of the 66 elements more than 30 must be lifted; otherwise the comparison could pass with
    // hardly any body taken out.
    EXPECT_GT(bulk.liftedCount(), 30u);
    TiXmlDocument lifted;
    lifted.Parse(bulk.parseText().c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(lifted.Error());
    // Element text is looked up through km-bulk-text only while a scope is alive, so it has to
    // stand before the lifted tree is read.
    const QxColladaBulkTextScope scope(bulk);
    EXPECT_EQ(colladaBulkPiecesOf(lifted.RootElement()), expected);
}

// The whole tree as TinyXML prints it, text nodes and comments included.
std::string colladaBulkPrintedTree(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

TEST(ColladaBulkTextTest, BlankRunsBetweenTagsLeaveTheTreeAsTinyXmlReadsIt) {
    // Besides blank runs between tags, this holds look-alikes: a ">" followed by blanks inside a
    // comment, CDATA, an attribute value and plain text. Dropping blanks there could change the
    // tree.
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<COLLADA>\n  <asset>\r\n\t<up_axis> Z_UP </up_axis>\n  </asset>\n"
        "  <!--  a  >  <b  -->  \n  <node id=\"a > b\">  text  <x/>  more  </node>\n"
        "  <q>  <![CDATA[  c >  <d  ]]>  </q>\n  <r>x >  <y/>\v</r><s>   </s>\f<t/>\n"
        "  <float_array count=\"2\">\n 1 2 \n</float_array>  \n</COLLADA>\n  ";
    TiXmlDocument plain;
    plain.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(plain.Error());

    // The first ">" with a newline after it must be the one closing the root's end tag, 9
    // characters past that tag's start.
    const QxColladaBulkText bulk(xml);
    // Only the blanks after the last tag stay (no tag follows them).
    EXPECT_EQ(bulk.parseText().find(">\n"), bulk.parseText().rfind("</COLLADA>") + 9) << bulk.parseText();
    // Comment and CDATA contents keep their blanks, even where ">  <" looks like a gap between two
    // tags.
    EXPECT_NE(bulk.parseText().find("<!--  a  >  <b  -->"), std::string::npos);
    EXPECT_NE(bulk.parseText().find("<![CDATA[  c >  <d  ]]>"), std::string::npos);
    TiXmlDocument lifted;
    lifted.Parse(bulk.parseText().c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(lifted.Error());
    // The lifted body's element differs by its attribute only.
    std::string expected = colladaBulkPrintedTree(plain);
    // TinyXML condenses the body "\n 1 2 \n" to "1 2", so that is how the plain tree prints it.
    const std::string plainArray = "<float_array count=\"2\">1 2</float_array>";
    const std::size_t at = expected.find(plainArray);
    ASSERT_NE(at, std::string::npos) << expected;
    // Without its body the element has no children, so it prints as a self-closing tag.
    expected.replace(at, plainArray.size(), "<float_array km-bulk-text=\"0\" count=\"2\" />");
    EXPECT_EQ(colladaBulkPrintedTree(lifted), expected);
}

TEST(ColladaBulkTextTest, AFileCannotPointAnElementAtABody) {
    // The lifting adds its own km-bulk-text to each p, whether the body is lifted or not. A tag
    // that already has one then carries the attribute twice, which TinyXML refuses as an error.
    for (const std::string xml : {"<a><p km-bulk-text=\"0\">1</p><p>2</p></a>",
                                  "<a><p km-bulk-text=\"0\"><x/></p><p>2</p></a>"}) {
        const QxColladaBulkText bulk(xml);
        TiXmlDocument document;
        document.Parse(bulk.parseText().c_str(), nullptr, TIXML_ENCODING_UTF8);
        EXPECT_TRUE(document.Error()) << xml;
    }
    // Outside a scope the attribute means nothing.
    TiXmlDocument document;
    document.Parse("<p km-bulk-text=\"0\">7</p>", nullptr, TIXML_ENCODING_UTF8);
    EXPECT_STREQ(colladaElementTextUtf8(document.RootElement()), "7");
}

} // namespace
