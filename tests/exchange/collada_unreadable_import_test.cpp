// Collada files whose geometry the reader rejects, imported through the
// Import command: each leaves only the empty group of its node, is refused
// with the nothing-read message naming the rejected primitive group and its
// cause, and changes neither the document nor its undo history.

#include "tests/exchange/collada_read_test_support.h"
#include "tests/exchange/unreadable_import_support.h"

namespace {

// A position source written by hand: its array's values and count, and the
// accessor's count and stride.
std::string colladaPositionSource(const std::string& values, int arrayCount,
                                  const std::string& count, const std::string& stride) {
    return "<source id=\"g-p\"><float_array id=\"g-pa\" count=\"" + std::to_string(arrayCount) +
           "\">" + values +
           "</float_array><technique_common><accessor source=\"#g-pa\" count=\"" + count +
           "\" stride=\"" + stride +
           "\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
           "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>";
}

// One node placing geometry "g": the source, and one triangle of `p`; the
// node's transform elements before the placement.
std::string colladaOneTriangle(const std::string& source, const std::string& p,
                               const std::string& transform = "") {
    const std::string mesh =
        source +
        "<vertices id=\"g-v\"><input semantic=\"POSITION\" source=\"#g-p\"/></vertices>"
        "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" source=\"#g-v\" "
        "offset=\"0\"/><p>" + p + "</p></triangles>";
    return colladaTestDocument("<library_geometries><geometry id=\"g\"><mesh>" + mesh +
                               "</mesh></geometry></library_geometries>" + colladaTestScene(transform));
}

using ColladaUnreadableImportTest = UnreadableImportTest;

} // namespace

TEST_F(ColladaUnreadableImportTest, RejectedGeometryIsNamedAndTheEmptyNodeGroupIsNoResult) {
    const std::string square = "0 0 0 1 0 0 1 1 0 0 1 0";
    const std::string fits = colladaPositionSource(square, 12, "4", "3");
    struct Case {
        const char* name;
        std::string bytes;
        const char* cause;
    };
    const Case cases[] = {
        {"accessor count past its array", colladaOneTriangle(colladaPositionSource(square, 12, "5", "3"), "0 1 2"),
         "accessor does not fit its array"},
        {"accessor stride 0", colladaOneTriangle(colladaPositionSource(square, 12, "4", "0"), "0 1 2"),
         "accessor does not fit its array"},
        {"accessor with a huge stride",
         colladaOneTriangle(colladaPositionSource(square, 12, "4", "4000000000000"), "0 1 2"),
         "accessor does not fit its array"},
        {"an index of 2^31 - 1", colladaOneTriangle(fits, "0 1 2147483647"), "index outside its source"},
        {"an index of -5", colladaOneTriangle(fits, "-5 1 2"), "index outside its source"},
        // Numbers that are no finite value read as 0: the corners fall together.
        {"NaN and infinite positions",
         colladaOneTriangle(colladaPositionSource("nan nan nan 1e999 0 0 0 -inf 0 0 1 0", 12, "4", "3"), "0 1 2"),
         "no primitive with area"},
        {"positions made infinite by the node's scale",
         colladaOneTriangle(colladaPositionSource("0 0 0 1e300 0 0 0 1e300 0 0 1 0", 12, "4", "3"), "0 1 2",
                            "<scale>1e300 1e300 1e300</scale>"),
         "position not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string expected = std::u16string(unreadableNothingMessage) +
                                        u"\n読み込めなかった要素: triangles × 1 (" +
                                        toWideText(c.cause) + u")";
        EXPECT_EQ(refusalOf("scene.dae", c.bytes), expected);
    }
}
