// DXF files the reader cannot use, imported through the Import command:
// garbage and empty files say there was nothing to read, a file cut short
// inside a section says it is damaged, and none of them changes the document.

#include "tests/exchange/dxf_text.h"
#include "tests/exchange/unreadable_import_support.h"

namespace {

// Two lines on a layer, complete with its sections and the end of the file.
std::string dxfValidDrawing() {
    DxfText t;
    t.beginSection("TABLES").pair(0, "TABLE").pair(2, "LAYER");
    t.pair(0, "LAYER").pair(2, "Walls").pair(62, "1").pair(0, "ENDTAB").endSection();
    t.beginSection("ENTITIES");
    t.pair(0, "LINE").pair(8, "Walls").point(10, 0, 0, 0).point(11, 1, 0, 0);
    t.pair(0, "LINE").pair(8, "Walls").point(10, 0, 1, 0).point(11, 1, 1, 0);
    t.endSection().eof();
    return t.text();
}

using DxfUnreadableImportTest = UnreadableImportTest;

} // namespace

TEST_F(DxfUnreadableImportTest, GarbageEmptyAndCutFilesChangeNothingAndSaySo) {
    const std::string valid = dxfValidDrawing();
    // Cut inside the second LINE: its first pairs and the whole first one
    // came, the rest of the drawing did not.
    const std::string cut = valid.substr(0, valid.rfind("LINE") + 20);
    DxfText headerOnly;
    headerOnly.beginSection("HEADER").pair(9, "$ACADVER").pair(1, "AC1015").endSection().eof();
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* message;
    };
    const Case cases[] = {
        {"garbage", unreadableGarbage(), unreadableNothingMessage},
        {"empty", "", unreadableNothingMessage},
        {"header only", headerOnly.text(), unreadableNothingMessage},
        {"cut inside an entity", cut, unreadableDamagedMessage},
        {"cut after an entity", valid.substr(0, valid.rfind("0\nENDSEC")),
         unreadableDamagedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf("drawing.dxf", c.bytes), c.message);
    }
}
