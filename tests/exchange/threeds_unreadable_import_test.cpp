// 3DS files the reader cannot use, imported through the Import command:
// garbage, empty files and files cut short say why, and none of them
// changes the document.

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
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", unreadableGarbage()},
        {"empty", ""},
        {"one byte", "M"},
        {"cut inside the faces", valid.substr(0, valid.size() - 5)},
        {"cut inside the points", valid.substr(0, valid.size() / 2)},
        {"only the main chunk's header", valid.substr(0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        importRefused("model.3ds", c.bytes);
    }
}
