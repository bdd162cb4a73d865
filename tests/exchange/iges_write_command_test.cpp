// The IGES export command: the save dialog's filter and option dialog, the
// options kept after Cancel, the enable rule, the recent entry, the clock
// the file declares, the turned figures restored and failed writes that
// keep the old file.

#include "exchange/iges/QxIgesExportCommand.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/support/file_size_cap.h"
#include "tests/exchange/iges_write_scene.h"
#include "tests/exchange/iges_write_test_support.h"

#include <gtest/gtest.h>

namespace {

class IgesWriteCommandTest : public IgesWriteFixture {
protected:
    // The fixed clock gives the Global section a known date, and the destructor clears it because
    // the setting outlives the test object.
    IgesWriteCommandTest() { setIgesExportClock([] { return igesWriteFixedTime(); }); }
    ~IgesWriteCommandTest() override { setIgesExportClock({}); }

    std::string exportThroughCommand(const std::string& name, int unit = 0, bool turn = false) {
        const std::string path = root.file(name);
        prompts.savePaths.push_back(path);
        // Stands in for the user's choices in the option dialog. The values are captured by copy
        // because prompts keeps the function after this call returns.
        prompts.exportOptionsEdit = [unit, turn](QxExchangeOptions& o) {
            o.iges.outputUnit = unit;
            o.iges.outputTopZtoY = turn;
        };
        OnFileExportIges(*document);
        return igesWriteReadText(path);
    }
};

TEST_F(IgesWriteCommandTest, ExportWritesTheFileAndAddsTheRecentEntry) {
    add(new QxPointFigure(Qx3DPoint(1, 2, 3)));
    const IgesWrittenFile file = igesWriteParse(exportThroughCommand("out.igs", 2));
    EXPECT_TRUE(file.everyLineEighty);
    ASSERT_EQ(file.global.size(), 24u);
    EXPECT_EQ(file.global[3], "out.igs");
    // Unit 2 is written as INCH, the fifteenth Global value; the eighteenth is the time from the
    // fixed clock.
    EXPECT_EQ(file.global[14], "INCH");
    EXPECT_EQ(file.global[17], "20261212.120000");
    EXPECT_EQ(file.types(), std::vector<int>{116});
    EXPECT_EQ(prompts.exportOptionDialogs, std::vector<QxExportOptionDialog>{QxExportOptionDialog::iges});
    EXPECT_EQ(prompts.exportExtensions, std::vector<std::u16string>{u"igs"});
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{root.file("out.igs")});
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(document->exchangeOptions.iges.outputUnit, 2);
    // Each started view update has to be ended, also when the export is cancelled or fails, as the
    // tests below check.
    EXPECT_EQ(views.count("beginUpdate"), views.count("endUpdate"));
    EXPECT_EQ(prompts.waitCursorDepth, 0);
}

TEST_F(IgesWriteCommandTest, CancelKeepsTheChosenUnit) {
    add(new QxPointFigure(Qx3DPoint(1, 2, 3)));
    prompts.exportOptionsEdit = [](QxExchangeOptions& o) {
        o.iges.outputUnit = 2;
        o.iges.outputSDivSurfaceByLattice = true;
    };
    // An empty path is the save dialog's Cancel. The options edited before it stay in the
    // document, yet no recent entry is added.
    prompts.savePaths.push_back(std::nullopt);
    OnFileExportIges(*document);
    EXPECT_EQ(document->exchangeOptions.iges.outputUnit, 2);
    EXPECT_TRUE(document->exchangeOptions.iges.outputSDivSurfaceByLattice);
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_EQ(views.count("beginUpdate"), views.count("endUpdate"));
}

TEST_F(IgesWriteCommandTest, EnabledWithAFigureOrAPart) {
    EXPECT_FALSE(OnUpdateFileExportIges(*document));
    document->getPartList().push_back(igesScenePart(u"P", {new QxPointFigure(Qx3DPoint())}));
    EXPECT_TRUE(OnUpdateFileExportIges(*document));
    // The part list holds plain pointers, so the part is deleted before the list is cleared.
    delete document->getPartList().front();
    document->getPartList().clear();
    EXPECT_FALSE(OnUpdateFileExportIges(*document));
    add(new QxPointFigure(Qx3DPoint()));
    EXPECT_TRUE(OnUpdateFileExportIges(*document));
}

TEST_F(IgesWriteCommandTest, FailedWriteKeepsTheOldFileAndTurnsFiguresBack) {
    // 400 triangles give 4400 entities and 8800 directory records, far beyond the 4096 bytes
    // allowed below, so the write cannot finish.
    add(igesSceneMesh(400));
    QxPointFigure* point = add(new QxPointFigure(Qx3DPoint(1, 2, 3)));
    const std::string path = root.file("kept.igs");
    writeWholeFile(path, {'o', 'l', 'd'});
    {
        // A full disk.
        FileSizeCap cap(4096);
        exportThroughCommand("kept.igs", 0, true);
    }
    EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{u"ファイルが書き込みモードで開けません。"}));
    EXPECT_TRUE(prompts.recentFiles.empty());
    EXPECT_EQ(readWholeFile(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // Turning was on, so a failed export must still turn the point back; tolerance 0 asks for the
    // very same coordinates.
    document_test::expectPoint(point->getPoint(), 1, 2, 3, 0);
    EXPECT_EQ(views.count("beginUpdate"), views.count("endUpdate"));

    prompts.errors.clear();
    // A missing folder must give the same message and the same restored figure as the full disk.
    exportThroughCommand("missing-folder/out.igs", 0, true);
    EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{u"ファイルが書き込みモードで開けません。"}));
    document_test::expectPoint(point->getPoint(), 1, 2, 3, 0);
}

TEST_F(IgesWriteCommandTest, FiguresPastTheLineLimitAreLeftOutAndNamed) {
    // Three meshes of which two fit the sections' lines: the file holds
    // those two whole, its Terminate line counts what it holds, and a notice
    // names the one left out.
    add(igesSceneMesh(40));
    add(igesSceneMesh(40));
    const IgesWrittenFile two = igesWriteParse(exportThroughCommand("two.igs"));
    ASSERT_FALSE(two.section[3].empty());
    add(igesSceneMesh(40));
    // Ten lines above the longer section of two meshes: a third needs 40 × 22 = 880 directory
    // records more and cannot fit.
    const int limit = static_cast<int>(std::max(two.section[2].size(), two.section[3].size())) + 10;
    setIgesExportLineLimit(limit);
    const IgesWrittenFile cut = igesWriteParse(exportThroughCommand("cut.igs"));
    // The limit lasts beyond one export; 0 puts the usual one back before the next.
    setIgesExportLineLimit(0);
    EXPECT_TRUE(cut.everyLineEighty);
    EXPECT_EQ(cut.section[2], two.section[2]);
    EXPECT_EQ(cut.section[3], two.section[3]);
    ASSERT_EQ(cut.section[4].size(), 1u);
    // The Terminate lines can be equal because both file names have seven characters and so fill
    // the same number of Global lines.
    EXPECT_EQ(cut.section[4][0], two.section[4][0]);
    EXPECT_TRUE(prompts.errors.empty());
    // The notice quotes the fixed 9999999 lines even under the lowered limit, and counts one
    // figure left out.
    EXPECT_EQ(prompts.messages, (std::vector<std::u16string>{
                                    u"IGESファイルの各セクションは9999999行までです。入りきらない図形1個は出力されませんでした。"}));
    EXPECT_EQ(prompts.recentFiles.back(), root.file("cut.igs"));

    // Part definitions that alone pass the limit: nothing is written, and
    // the error says why.
    prompts.messages.clear();
    // The same three meshes as one part exceed the limit at once. The export stops with an error,
    // leaves the old bytes and gives no notice of left-out figures.
    document->getPartList().push_back(igesScenePart(u"P", {igesSceneMesh(40), igesSceneMesh(40), igesSceneMesh(40)}));
    setIgesExportLineLimit(limit);
    writeWholeFile(root.file("parts.igs"), {'o', 'l', 'd'});
    exportThroughCommand("parts.igs");
    setIgesExportLineLimit(0);
    EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{igesPartsTooLargeMessage}));
    EXPECT_EQ(readWholeFile(root.file("parts.igs")), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_TRUE(prompts.messages.empty());
}

} // namespace
