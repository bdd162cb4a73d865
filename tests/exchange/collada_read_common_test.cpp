// The Collada reader's shared readers: number sources, the unhandled-element
// log, "%" escapes, the 4 × 4 matrix and the nesting bound.

#include "tests/exchange/collada_read_test_support.h"

#include "exchange/collada/QxColladaMatrix4.h"
#include "exchange/collada/QxColladaParsers.h"

#include <tinyxml.h>

#include <cmath>
#include <stdexcept>

namespace {

// Parses `xml` and hands its root element to `body`.
template <class Body>
void withColladaCommonElement(const std::string& xml, Body body) {
    // The document lives only as long as this call, so `body` must not keep the element or
    // anything below it. ASSERT_FALSE returns from this helper alone: after a parse error `body`
    // is not run, and the calling test goes on, already marked as failed.
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(document.Error()) << xml;
    body(document.RootElement());
}

// The array count is text so that a test can pass a negative or mismatched one. The default
// accessor, 2 tuples with a stride of 3, fits six numbers.
std::string colladaCommonSource(const std::string& count, const std::string& numbers,
                                const std::string& params, int accessorCount = 2, int stride = 3) {
    return "<source id=\"s\"><float_array count=\"" + count + "\">" + numbers +
           "</float_array><technique_common><accessor count=\"" + std::to_string(accessorCount) +
           "\" stride=\"" + std::to_string(stride) + "\">" + params +
           "</accessor></technique_common></source>";
}

} // namespace

TEST(ColladaReadCommonTest, MeshSourcesGiveTuplesOfTheNamedParameters) {
    struct Case {
        const char* what;
        std::string xml;
        bool usable;
        std::vector<std::vector<double>> tuples;
    };
    const std::string xyz = "<param name=\"X\"/><param name=\"Y\"/><param name=\"Z\"/>";
    // Two named parameters give tuples of two values, counted from the start of each stride: 0 1 2
    // 3 4 5 becomes {0, 1} and {3, 4}.
    const std::string xz = "<param name=\"X\"/><param type=\"float\"/><param name=\"Z\"/>";
    // The last three cases return false without throwing. An accessor of 2 tuples by 3 needs six
    // values and finds three; in the stride case 3 tuples by 2 do fit the six values, so only the
    // stride being smaller than the three parameters makes it unusable.
    const Case cases[] = {
        {"three named params", colladaCommonSource("6", "0 1 2 3 4 5", xyz), true, {{0, 1, 2}, {3, 4, 5}}},
        {"middle param unnamed", colladaCommonSource("6", "0 1 2 3 4 5", xz), true, {{0, 1}, {3, 4}}},
        {"count 0", colladaCommonSource("0", "", xyz), false, {}},
        {"too few values for the accessor", colladaCommonSource("3", "0 1 2", xyz), false, {}},
        {"stride below the params", colladaCommonSource("6", "0 1 2 3 4 5", xyz, 3, 2), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QxColladaParseContext context;
        withColladaCommonElement(c.xml, [&](const TiXmlElement* source) {
            std::u16string id;
            std::vector<std::u16string> params;
            std::vector<std::vector<double>> tuples;
            EXPECT_EQ(parseColladaMeshSource(source, context, id, params, tuples), c.usable);
            // The id is filled in for unusable sources too, while their tuples stay empty.
            EXPECT_EQ(id, u"s");
            EXPECT_EQ(tuples, c.tuples);
        });
    }
}

TEST(ColladaReadCommonTest, MalformedNumberArraysThrow) {
    const std::string xyz = "<param name=\"X\"/><param name=\"Y\"/><param name=\"Z\"/>";
    // These inputs throw, unlike the unusable ones above: five numbers under a count of 6, a
    // negative count, an array with no count at all, and an accessor count of 0. An array count of
    // 0 is different and only makes the source unusable.
    for (const std::string& xml :
         {colladaCommonSource("6", "0 1 2 3 4", xyz), colladaCommonSource("-6", "0 1 2 3 4 5", xyz),
          std::string("<source><float_array>1 2 3</float_array></source>"),
          colladaCommonSource("6", "0 1 2 3 4 5", xyz, 0)}) {
        SCOPED_TRACE(xml);
        QxColladaParseContext context;
        withColladaCommonElement(xml, [&](const TiXmlElement* source) {
            std::u16string id;
            std::vector<std::u16string> params;
            std::vector<std::vector<double>> tuples;
            EXPECT_THROW(parseColladaMeshSource(source, context, id, params, tuples),
                         std::runtime_error);
        });
    }
}

TEST(ColladaReadCommonTest, ATextSourceOfOneMatrixParameterTakesTheStride) {
    // The numbers 0 to 31 fill two matrices of 16, so the last entry of the second is 16 + 15 =
    // 31. The single parameter has no name, and the tuple length comes from the stride.
    std::string values;
    for (int i = 0; i < 32; ++i)
        values += std::to_string(i) + " ";
    const std::string xml = "<source id=\"m\"><float_array count=\"32\">" + values +
                            "</float_array><technique_common><accessor count=\"2\" stride=\"16\">"
                            "<param type=\"float4x4\"/></accessor></technique_common></source>";
    QxColladaParseContext context;
    withColladaCommonElement(xml, [&](const TiXmlElement* source) {
        std::u16string id;
        std::vector<std::u16string> params;
        std::vector<std::vector<std::u16string>> tuples;
        ASSERT_TRUE(parseColladaTextSource(source, context, id, params, tuples));
        // Checked with ASSERT because the lines below index into the tuples.
        ASSERT_EQ(tuples.size(), 2u);
        EXPECT_EQ(tuples[0].size(), 16u);
        EXPECT_EQ(tuples[1][15], u"31");
    });
}

TEST(ColladaReadCommonTest, UnhandledElementsAreLoggedOnceByPath) {
    const std::string xml = "<COLLADA><library_geometries><geometry><mesh><E/><E/><!-- note -->"
                            "<extra/></mesh></geometry></library_geometries><E/></COLLADA>";
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    QxColladaParseContext context;
    // Steps from COLLADA through library_geometries and geometry to mesh. FirstChild returns nodes
    // of any kind, so a comment placed first at one of these levels in the text would break the
    // walk.
    const TiXmlNode* mesh = document.RootElement()->FirstChild()->FirstChild()->FirstChild();
    // Offers both E elements, the comment and <extra>. The repeated E is kept once because the
    // paths form a set, and neither the comment nor <extra> is recorded.
    for (const TiXmlNode* c = mesh->FirstChild(); c != nullptr; c = c->NextSibling())
        context.recordUnhandledElement(c);
    // This E has the same name but sits directly under the root, so it makes an entry of its own:
    // the whole path is the key.
    context.recordUnhandledElement(document.RootElement()->LastChild());
    EXPECT_EQ(context.unhandledElements,
              (std::set<std::u16string>{u"COLLADA -> E",
                                        u"COLLADA -> library_geometries -> geometry -> mesh -> E"}));
}

TEST(ColladaReadCommonTest, PercentEscapesDecodeToUtf8Bytes) {
    // An escape cut short by the end of the text, or with no hex digit after the sign, stays as
    // written. "%4z!" becomes the byte 4 and "!", so the z is used up with the escape. The last
    // case shows three escapes joining into one UTF-8 character.
    const std::pair<std::string, std::string> cases[] = {
        {"a%20b", "a b"},      {"%41", "A"},          {"x%2", "x%2"},
        {"%zz", "%zz"},        {"%4z!", std::string("\x04!")},
        {"%E3%81%82.png", "\xE3\x81\x82.png"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(decodePercentEscapes(text), expected) << text;
}

TEST(ColladaReadCommonTest, MatrixRotationTranslationAndProduct) {
    QxColladaMatrix4 r;
    r.setAxisRotation(0, 0, 1, 90);
    double x = 1, y = 0, z = 0;
    r.transformPoint(x, y, z);
    // The cosine of 90 degrees in radians is not exactly 0 in floating point, hence the tolerance.
    // A positive angle about z takes x to y.
    EXPECT_NEAR(x, 0.0, 1e-9);
    EXPECT_NEAR(y, 1.0, 1e-9);
    EXPECT_NEAR(z, 0.0, 1e-9);

    QxColladaMatrix4 t;
    t.setTranslation(1, 2, 3);
    QxColladaMatrix4 s;
    s.setScale(2, 2, 2);
    // The right-hand factor acts first: (1, 1, 1) scales to (2, 2, 2) and moves to (3, 4, 5). The
    // other order would give (4, 6, 8).
    const QxColladaMatrix4 ts = t * s; // scale first, then move
    x = 1, y = 1, z = 1;
    ts.transformPoint(x, y, z);
    EXPECT_DOUBLE_EQ(x, 3.0);
    EXPECT_DOUBLE_EQ(y, 4.0);
    EXPECT_DOUBLE_EQ(z, 5.0);

    // An axis of length zero has no direction to turn about. The matrix must equal a default one
    // exactly, so no NaN from dividing by the length may get in.
    QxColladaMatrix4 none;
    none.setAxisRotation(0, 0, 0, 90);
    EXPECT_EQ(none.m, QxColladaMatrix4().m);
}

TEST(ColladaReadCommonTest, ElementDepthScanSkipsCommentsDataAndQuotedValues) {
    // Self-closing elements add no level: in the first text <c/> sits inside two open elements and
    // the depth stays 2. The "<" and ">" in comments, CDATA, quoted values, the declaration and
    // the DOCTYPE do not count either.
    const std::pair<std::string, std::size_t> cases[] = {
        {"<a><b><c/></b></a>", 2},
        {"<a><!-- <b><c> --><![CDATA[<d><e>]]><x y=\"<z>\"/></a>", 1},
        {"<?xml version=\"1.0\"?><!DOCTYPE a><a></a>", 1},
    };
    for (const auto& [text, depth] : cases)
        EXPECT_EQ(scanXmlElementDepth(text, 1000), depth) << text;
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<n>";
    // With 5000 open elements and a bound of 1000 the result is 1001, not 5000. One more than the
    // bound is how a caller sees that the text is too deep.
    EXPECT_EQ(scanXmlElementDepth(deep, 1000), 1001u);
}

TEST(ColladaReadCommonTest, ColourBytesAreClamped) {
    // 0.5 * 255 = 127.5 is cut to 127, not rounded to 128. Values outside 0 to 1 are clamped, so
    // they cannot spill into a neighbouring byte of a packed colour.
    const std::pair<double, std::uint32_t> material[] = {{1.0, 255}, {0.5, 127}, {1.5, 255},
                                                         {-0.1, 0},  {0.0, 0}};
    for (const auto& [c, byte] : material)
        EXPECT_EQ(colladaMaterialByte(c), byte) << c;
    const std::pair<double, std::uint32_t> light[] = {{1.0, 255}, {0.5, 127}, {1.5, 255}, {-2.0, 0}};
    for (const auto& [c, byte] : light)
        EXPECT_EQ(colladaLightByte(c), byte) << c;
}
