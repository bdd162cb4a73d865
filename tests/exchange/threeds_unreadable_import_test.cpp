// 3DS files the reader cannot use, imported through the Import command:
// garbage, empty files, files cut short and objects that make only an empty
// group say why (naming what was passed over), and none of them changes the
// document.

#include "tests/exchange/threeds_test_support.h"
#include "tests/exchange/unreadable_import_support.h"

namespace {

using ThreedsUnreadableImportTest = UnreadableImportTest;

} // namespace

TEST_F(ThreedsUnreadableImportTest, GarbageEmptyAndCutFilesChangeNothingAndSaySo) {
    const TdsBytes bytes =
        tdsFile({tdsObject("Square", TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()),
                                                       tdsFaces(tdsSquareFaces())}))})
            .bytes();
    const std::string valid(bytes.begin(), bytes.end());
    // Objects that make only their empty group, or nothing at all.
    const auto file = [](TdsChunk object) {
        const TdsBytes b = tdsFile({std::move(object)}).bytes();
        return std::string(b.begin(), b.end());
    };
    TdsChunk damagedVertexId = tdsVertices(tdsSquarePoints());
    damagedVertexId.id = 0x4110 ^ 0x0008; // one bit changed
    const std::string damagedFirstSubChunk =
        file(tdsObject("Square", TdsChunk(0x4100, {damagedVertexId, tdsFaces(tdsSquareFaces())})));
    const std::string damagedObjectKind = file(tdsObject(
        "Square", TdsChunk(0x4101, {tdsVertices(tdsSquarePoints()), tdsFaces(tdsSquareFaces())})));
    const std::string facesPastTheVertices = file(tdsObject(
        "Square", TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()), tdsFaces({{4, 5, 6}, {0, 1, 9}})})));
    const std::u16string nothingThen =
        std::u16string(unreadableNothingMessage) + u"\n読み込めなかった要素: ";
    struct Case {
        const char* name;
        std::string bytes;
        // The message shown (empty: any text).
        std::u16string message;
    };
    const Case cases[] = {
        {"garbage", unreadableGarbage(), u""},
        {"empty", "", u""},
        {"one byte", "M", u""},
        {"cut inside the faces", valid.substr(0, valid.size() - 5), u""},
        {"cut inside the points", valid.substr(0, valid.size() / 2), u""},
        {"only the main chunk's header", valid.substr(0, 6), u""},
        {"the mesh's first sub-chunk id damaged", damagedFirstSubChunk,
         nothingThen + u"faces without vertices × 2"},
        {"the object's first sub-chunk id damaged", damagedObjectKind,
         nothingThen + u"chunk 0x4101 × 1"},
        {"every face indexes a vertex the object lacks", facesPastTheVertices,
         nothingThen + u"faces without vertices × 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string shown = refusalOf("model.3ds", c.bytes);
        if (!c.message.empty()) {
            EXPECT_EQ(shown, c.message);
        }
    }
}
