// Lists of several megabytes are lifted, counted and read in blocks on many
// threads: every piece must land in its place whatever the blocks' borders
// cut, and a body that is not plain text must stay in the XML even when the
// offending character lies far into it.

#include "exchange/collada/QxColladaBulkText.h"
#include "exchange/collada/QxColladaParseContext.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

// About 5 MB of pieces "k.5" (index lists: "k") between runs of one to
// four spaces, with a piece of 300,000 leading zeros in the middle that
// crosses block borders and reads 42.
struct ColladaLongListText {
    std::string text;
    std::vector<double> values;
    std::vector<std::int32_t> indices;
};

ColladaLongListText colladaLongListText(bool fractions) {
    ColladaLongListText out;
    out.text = "   ";
    for (int k = 0; k < 600000; ++k) {
        if (k == 300000) {
            out.text += std::string(300000, '0') + "42";
            out.values.push_back(42.0);
            out.indices.push_back(42);
        } else {
            out.text += std::to_string(k) + (fractions ? ".5" : "");
            out.values.push_back(k + (fractions ? 0.5 : 0.0));
            out.indices.push_back(k);
        }
        out.text.append(static_cast<std::size_t>(1 + k % 4), ' ');
    }
    return out;
}

TEST(ColladaLongLists, EveryPieceLandsInItsPlace) {
    const ColladaLongListText floats = colladaLongListText(true);
    std::vector<double> values;
    parseColladaFloatList(floats.text.c_str(), values);
    EXPECT_EQ(values, floats.values);

    const ColladaLongListText integers = colladaLongListText(false);
    std::vector<std::int32_t> indices;
    parseColladaIndexList(integers.text.c_str(), indices);
    EXPECT_EQ(indices, integers.indices);

    // A text without a space anywhere is one piece; one of spaces only none.
    parseColladaIndexList((std::string(5000000, '0') + "7").c_str(), indices);
    EXPECT_EQ(indices, std::vector<std::int32_t>{7});
    parseColladaIndexList(std::string(5000000, ' ').c_str(), indices);
    EXPECT_TRUE(indices.empty());
}

TEST(ColladaLongLists, SourcesCountTheirLongArrays) {
    const ColladaLongListText floats = colladaLongListText(true);
    for (const std::size_t declared : {floats.values.size(), floats.values.size() - 1}) {
        const std::string xml = "<source id=\"s\"><float_array id=\"a\" count=\"" + std::to_string(declared) +
                                "\">" + floats.text +
                                "</float_array><technique_common><accessor source=\"#a\" count=\"" +
                                std::to_string(declared) +
                                "\" stride=\"1\"><param name=\"X\" type=\"float\"/></accessor>"
                                "</technique_common></source>";
        const QxColladaBulkText bulk(xml);
        ASSERT_EQ(bulk.liftedCount(), 1u);
        TiXmlDocument document;
        document.Parse(bulk.parseText().c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(document.Error());
        const QxColladaBulkTextScope scope(bulk);
        QxColladaParseContext context(nullptr);
        std::u16string id;
        std::vector<std::u16string> params;
        QxColladaSourceLayout layout;
        if (declared == floats.values.size()) {
            ASSERT_TRUE(readColladaMeshSourceLayout(document.RootElement(), context, id, params, layout));
            EXPECT_EQ(layout.valueCount, floats.values.size());
            EXPECT_EQ(layout.tupleCount, floats.values.size());
        } else {
            EXPECT_ANY_THROW(readColladaMeshSourceLayout(document.RootElement(), context, id, params, layout));
        }
    }
}

TEST(ColladaLongLists, LongBodiesLiftOnlyWhenPlainToTheirEnd) {
    // Blanks of every kind become spaces across the whole body.
    std::string body;
    for (int k = 0; body.size() < 5000000; ++k)
        body += std::to_string(k) + "\t\n\r\v\f "[k % 6];
    std::string expected = body;
    for (char& c : expected)
        if (c != ' ' && (c < '0' || c > '9'))
            c = ' ';
    {
        const std::string xml = "<a><p>" + body + "</p></a>";
        const QxColladaBulkText bulk(xml);
        ASSERT_EQ(bulk.liftedCount(), 1u);
        TiXmlDocument document;
        document.Parse(bulk.parseText().c_str(), nullptr, TIXML_ENCODING_UTF8);
        ASSERT_FALSE(document.Error());
        EXPECT_EQ(bulk.bodyOf(document.RootElement()->FirstChild()), expected);
    }
    // An entity or a byte beyond ASCII near the end keeps the body in place.
    for (const std::string& late : {std::string("&amp;"), std::string("\xc3\xa9")}) {
        std::string spoiled = body;
        spoiled.insert(spoiled.size() - 10, late);
        const QxColladaBulkText bulk("<a><p>" + spoiled + "</p><v>1 2</v></a>");
        EXPECT_EQ(bulk.liftedCount(), 1u);
        EXPECT_NE(bulk.parseText().find("<p km-bulk-text=\"-\">"), std::string::npos);
        EXPECT_NE(bulk.parseText().find("<v km-bulk-text=\"0\">"), std::string::npos);
    }
}

} // namespace
