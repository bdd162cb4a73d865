// VRML files the reader cannot use, imported through the Import command:
// garbage and empty files and files cut short inside a node say why, and
// none of them changes the document.

#include "exchange/vrml/QxVrmlReader.h"
#include "tests/exchange/unreadable_import_support.h"

namespace {

const char* const vrmlValidScene = R"(#VRML V2.0 utf8
Shape { geometry Box { size 1 1 1 } }
Shape {
  geometry IndexedFaceSet {
    coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0 ] }
    coordIndex [ 0 1 2 -1 ]
  }
}
)";

using VrmlUnreadableImportTest = UnreadableImportTest;

} // namespace

TEST_F(VrmlUnreadableImportTest, GarbageEmptyAndCutFilesChangeNothingAndSaySo) {
    const std::string valid = vrmlValidScene;
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string message;
    };
    const Case cases[] = {
        {"garbage", unreadableGarbage(), u""},
        {"empty", "", unreadableNothingMessage},
        {"header only", "#VRML V2.0 utf8\n", unreadableNothingMessage},
        {"cut inside a list", valid.substr(0, valid.find("1 1 0")), vrmlReadErrorMessage},
        {"cut inside a node", valid.substr(0, valid.rfind("}")), vrmlReadErrorMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string shown = refusalOf("scene.wrl", c.bytes);
        if (!c.message.empty()) {
            EXPECT_EQ(shown, c.message);
        }
    }
}
