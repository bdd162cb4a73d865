/*
 * Looks up file references, spelled as a case-insensitive system might write them, in a small
 * folder tree built anew for each test, and expects back the path with the spelling found on disk,
 * or an empty string when no regular file matches.
 */
#include "exchange/common/QxReferencedFile.h"

#include "tests/exchange/exchange_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class ReferencedFileTest : public ::testing::Test {
protected:
    ReferencedFileTest() {
        // Makes tex as well as tex/Sub, before any file is put into them.
        std::filesystem::create_directories(folder.file("tex/Sub"));
        writeExchangeFile(folder, "tex/wood.png", "png");
        writeExchangeFile(folder, "tex/Sub/Stone.JPG", "jpg");
        writeExchangeFile(folder, "model.mtl", "mtl");
        // A folder with an image's name: a lookup that only asked whether the path exists would
        // accept it.
        std::filesystem::create_directories(folder.file("dir.png"));
    }
    std::string base() const { return folder.path() + "/"; }

    WqzTestFolder folder;
};

TEST_F(ReferencedFileTest, FindsNamesWrittenOnACaseInsensitiveSystem) {
    const struct {
        const char* reference;
        const char* found; // relative to the folder; "" for none
    } cases[] = {
        {"model.mtl", "model.mtl"},
        {"tex/wood.png", "tex/wood.png"},
        {"/tex\\Wood.PNG", "tex/wood.png"},
        {"\\TEX\\WOOD.png", "tex/wood.png"},
        {"tex\\sub\\stone.jpg", "tex/Sub/Stone.JPG"},
        {"tex//wood.png", "tex/wood.png"},
        {"Model.MTL", "model.mtl"},
        {"tex/missing.png", ""},
        {"nothere/wood.png", ""},
        {"dir.png", ""}, // a folder is no file
        {"tex", ""},
        {"", ""},
        {"/", ""},
    };
    for (const auto& c : cases) {
        // The reference "\\TEX\\WOOD.png", for example, must give base() + "tex/wood.png", not the
        // capitals it was asked with.
        const std::string expected = *c.found ? base() + c.found : std::string();
        EXPECT_EQ(resolveReferencedFile(base(), c.reference), expected) << c.reference;
    }
}

TEST_F(ReferencedFileTest, FolderWithoutTrailingSeparatorOrEmpty) {
    // The folder comes without its last slash here, so the separator has to be added before the
    // name.
    EXPECT_EQ(resolveReferencedFile(folder.path(), "MODEL.mtl"), base() + "model.mtl");
    // An empty folder is the current one; nothing of the test's is there.
    EXPECT_EQ(resolveReferencedFile("", "km-no-such-file.mtl"), "");
}

} // namespace
