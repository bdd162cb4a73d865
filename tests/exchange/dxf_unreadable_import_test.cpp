// DXF files the reader cannot use, imported through the Import command:
// garbage and empty files, and files whose layers hold nothing, say there was
// nothing to read (naming a section passed over), a file cut short inside a
// section says it is damaged, and none of them changes the document.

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
    // The layer table alone: its layer's group would hold nothing.
    const std::string layersOnly = valid.substr(0, valid.find("0\nSECTION\n2\nENTITIES")) + "0\nEOF\n";
    // One changed letter in the keyword that opens ENTITIES: the section is
    // passed over, and named.
    std::string damagedKeyword = valid;
    damagedKeyword.replace(damagedKeyword.find("SECTION\n2\nENTITIES"), 7, "SECTIOM");
    // A section of a kind no drawing has, holding entities.
    std::string unknownSection = valid;
    unknownSection.replace(unknownSection.find("2\nENTITIES"), 10, "2\nENTITIEZ");
    const std::u16string nothingThen = std::u16string(unreadableNothingMessage) + u"\n" +
                                       u"読み込めなかった要素: ";
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string message;
    };
    const Case cases[] = {
        {"garbage", unreadableGarbage(), unreadableNothingMessage},
        {"empty", "", unreadableNothingMessage},
        {"header only", headerOnly.text(), unreadableNothingMessage},
        {"cut inside an entity", cut, unreadableDamagedMessage},
        {"cut after an entity", valid.substr(0, valid.rfind("0\nENDSEC")),
         unreadableDamagedMessage},
        {"a layer table and no entities", layersOnly, unreadableNothingMessage},
        {"the SECTION keyword of ENTITIES damaged", damagedKeyword,
         nothingThen + u"SECTIOM ENTITIES × 1"},
        {"entities in a section of an unknown kind", unknownSection,
         nothingThen + u"SECTION ENTITIEZ × 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf("drawing.dxf", c.bytes), c.message);
    }
}
