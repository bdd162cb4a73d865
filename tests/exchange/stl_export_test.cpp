// The STL export: record counts and the header, both writers' numbers, the
// turn to Y-up without moving the document, the enable rule, the options
// kept after Cancel, failed writes that keep the old file, and files that
// the reader takes back.

#include "exchange/common/QxExportFrame.h"
#include "exchange/stl/QxStlExportCommand.h"
#include "exchange/stl/QxStlReader.h"
#include "exchange/stl/QxStlWriter.h"
#include "figures/basic/QxPointFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/support/file_size_cap.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/stl_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class StlExportTest : public DocumentFixture {
protected:
    // front() needs at least one material, so a fresh document must already have one. The pointer
    // is borrowed from the document.
    StlExportTest() { material = document->getMaterialList().front(); }

    QxTriangleFigure* addTriangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
        auto* f = new QxTriangleFigure(Qx3DTriangle(a, b, c), material);
        // The figure goes into the document's list; the returned pointer is for looking at it or
        // changing it later.
        document->getFigureList().push_back(f);
        return f;
    }
    QxTriangleMeshFigure* addMesh(const std::vector<StlCorners>& faces) {
        return addStlMesh(*document, material, faces);
    }
    // Runs the command answering the save dialog with `name` in the folder.
    std::string exportAs(const std::string& name, bool binary = true, bool turn = false) {
        const std::string path = root.file(name);
        prompts.savePaths.push_back(path);
        // The function stays in prompts after this method has returned, so it captures its values
        // by copy; references to the parameters would dangle. It and the path must be set before
        // the command runs.
        prompts.exportOptionsEdit = [binary, turn](QxExchangeOptions& options) {
            options.stl.outputBinary = binary;
            options.stl.outputTopZtoY = turn;
        };
        OnFileExportStl(*document);
        return path;
    }

    static float floatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
        const std::uint32_t bits = getLe32(bytes.data() + offset);
        float f;
        // The bits are copied into a float because reading them through a cast pointer would break
        // the aliasing rules.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A binary STL has an 80-byte header and a 4-byte count, then records of 50 bytes: 12 floats,
    // normal first and then three corners, and a 2-byte attribute. Record 1 thus starts at 134 and
    // its first corner at 146.
    static std::vector<float> recordFloats(const std::vector<std::uint8_t>& bytes, int record) {
        std::vector<float> out;
        for (int i = 0; i < 12; ++i)
            out.push_back(floatAt(bytes, 84 + 50 * static_cast<std::size_t>(record) + 4 * static_cast<std::size_t>(i)));
        return out;
    }

    QxMaterial* material = nullptr;
};

const std::vector<StlCorners> kStlTwoFaces = {
    {Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)},
    {Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0)},
};

TEST_F(StlExportTest, BinaryFileHoldsTheSurfaceFacetsOnly) {
    addMesh(kStlTwoFaces);
    // A point has no surface, so it must add nothing to the count or the length.
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(5, 5, 5), material));
    const std::string path = exportAs("two.stl");
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    // 84 + 2 * 50 = 184. The first record's attribute lies behind its 48 bytes of floats, at 84 +
    // 48 = 132 and 133.
    ASSERT_EQ(bytes.size(), 184u);
    EXPECT_EQ(getLe32(bytes.data() + 80), 2u);
    // The seven characters of the name are filled up with 73 blanks, not with NULs.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 80), "two.stl" + std::string(73, ' '));
    // A mesh facet's attribute is 0.
    EXPECT_EQ(bytes[132], 0);
    EXPECT_EQ(bytes[133], 0);
    EXPECT_EQ(prompts.exportOptionDialogs, (std::vector<QxExportOptionDialog>{QxExportOptionDialog::stl}));
    EXPECT_EQ(prompts.exportExtensions, (std::vector<std::u16string>{u"stl"}));
    EXPECT_EQ(prompts.saveFilters, (std::vector<std::u16string>{u"STLファイル (*.stl)|*.stl||"}));
    EXPECT_EQ(prompts.recentFiles, (std::vector<std::string>{path}));
    // Back at 0, so each start of the wait cursor was matched by an end.
    EXPECT_EQ(prompts.waitCursorDepth, 0);
    EXPECT_TRUE(prompts.errors.empty());
}

TEST_F(StlExportTest, HeaderTakesTheLowBytesOfTheNameInUtf16) {
    // 三 U+4E09, 角 U+89D2, 形 U+5F62.
    const std::string header = makeStlHeader("三角形.stl");
    ASSERT_EQ(header.size(), 80u);
    // One byte per UTF-16 unit: 0x4E09 gives 09, 0x89D2 gives D2 and 0x5F62 gives 62, so the name
    // takes 7 bytes instead of its 13 in UTF-8.
    EXPECT_EQ(header.substr(0, 7), std::string("\x09\xd2\x62.stl", 7));
    EXPECT_EQ(header.substr(7), std::string(73, ' '));
    // Cut after 80 characters; a name beyond the basic plane counts two units.
    EXPECT_EQ(makeStlHeader(std::string(100, 'a')), std::string(80, 'a'));
    // This character is the pair D83D DE00 in UTF-16, whose low bytes are 3D and 00. The length 3
    // is given because the expected text holds a NUL.
    EXPECT_EQ(makeStlHeader("\xF0\x9F\x98\x80").substr(0, 3), std::string("\x3d\x00 ", 3));
}

TEST_F(StlExportTest, TriangleTurnedToYUpLeavesTheDocumentAlone) {
    QxTriangleFigure* triangle = addTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    for (const bool turn : {false, true}) {
        // Both rounds write the same name, so the second export also replaces the file of the
        // first.
        const std::vector<std::uint8_t> bytes = readWholeFile(exportAs("turn.stl", true, turn));
        ASSERT_EQ(bytes.size(), 134u);
        // The turn takes (x, y, z) to (y, z, x): corner (1, 0, 0) becomes (0, 0, 1), (0, 1, 0)
        // becomes (1, 0, 0) and the normal (0, 0, 1) becomes (0, 1, 0). It is a rotation, so the
        // facet keeps its turning sense.
        const std::vector<float> expected =
            turn ? std::vector<float>{0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0}
                 : std::vector<float>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
        EXPECT_EQ(recordFloats(bytes, 0), expected) << turn;
        // The facet of a triangle figure carries 0x20 0x20.
        EXPECT_EQ(bytes[132], 0x20);
        EXPECT_EQ(bytes[133], 0x20);
    }
    // Looked at after the turned export: the turn may reach only the written numbers, not the
    // figure.
    const Qx3DTriangle& t = triangle->getTriangle();
    document_test::expectPoint(t.getVertex1(), 1, 0, 0, 0);
    document_test::expectPoint(t.getVertex2(), 0, 1, 0, 0);
    // The chosen option, unlike the coordinates, does stay in the document.
    EXPECT_TRUE(document->exchangeOptions.stl.outputTopZtoY);
}

TEST_F(StlExportTest, AsciiLinesNumbersAndDegenerateNormal) {
    // One third shows the ten digits written, 0.3333333333, and 0.1 that no zeros are added behind
    // a short number.
    addTriangle({0, 0, 0}, {1.0 / 3.0, 0, 0}, {0, 0.1, 0});
    // The three points lie on one line, so the edges (1, 1, 1) and (2, 2, 2) have a zero cross
    // product. It has no direction to scale to length 1, and the facet is still written, with the
    // normal 0 0 0.
    addTriangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
    const std::vector<std::uint8_t> bytes = readWholeFile(exportAs("text.stl", false));
    const std::string text(bytes.begin(), bytes.end());
    // The whole text is compared, which also fixes the CR LF ends, the lack of indentation and the
    // bare last line.
    const std::string expected =
        "solid KalvenModeller_solid\r\n"
        "facet normal 0 0 1\r\nouter loop\r\n"
        "vertex 0 0 0\r\nvertex 0.3333333333 0 0\r\nvertex 0 0.1 0\r\n"
        "endloop\r\nendfacet\r\n"
        "facet normal 0 0 0\r\nouter loop\r\n"
        "vertex 0 0 0\r\nvertex 1 1 1\r\nvertex 2 2 2\r\n"
        "endloop\r\nendfacet\r\n"
        "endsolid\r\n";
    EXPECT_EQ(text, expected);
}

TEST_F(StlExportTest, NothingVisibleShowsTheMessageWithoutDialog) {
    QxTriangleMeshFigure* mesh = addMesh(kStlTwoFaces);
    mesh->setVisible(false);
    OnFileExportStl(*document);
    EXPECT_EQ(prompts.messages, (std::vector<std::u16string>{
                                    u"三角形メッシュがありません。三角形メッシュを作成してから実行してください。"}));
    // An empty list shows that the save dialog was never opened; the check for something to export
    // comes before it.
    EXPECT_TRUE(prompts.saveFilters.empty());
    EXPECT_EQ(prompts.waitCursorDepth, 0);
}

TEST_F(StlExportTest, EnabledByVisibleSurfacesOrMetaballs) {
    QxTriangleMeshFigure* mesh = addMesh(kStlTwoFaces);
    document->getFigureList().push_back(new QxPointFigure(Qx3DPoint(5, 5, 5), material));
    document->updateFigureStatistics();
    EXPECT_TRUE(OnUpdateFileExportStl(*document));
    mesh->setVisible(false);
    document->updateFigureStatistics();
    // The point is still visible, so a visible figure alone does not enable the command.
    EXPECT_FALSE(OnUpdateFileExportStl(*document));
}

TEST_F(StlExportTest, CancelKeepsTheOptionsChosen) {
    addMesh(kStlTwoFaces);
    // The option must start as true, or the change to false below would prove nothing.
    ASSERT_TRUE(document->exchangeOptions.stl.outputBinary);
    prompts.exportOptionsEdit = [](QxExchangeOptions& options) { options.stl.outputBinary = false; };
    // No path is the user's Cancel. The options were edited in the same dialog before it, and they
    // are kept although nothing is written.
    prompts.savePaths.push_back(std::nullopt);
    OnFileExportStl(*document);
    EXPECT_FALSE(document->exchangeOptions.stl.outputBinary);
    EXPECT_TRUE(prompts.recentFiles.empty());
    // The update of the views is opened and closed once even when the export is given up.
    EXPECT_EQ(views.count("beginUpdate"), 1);
    EXPECT_EQ(views.count("endUpdate"), 1);
}

TEST_F(StlExportTest, FailedWriteKeepsTheOldFileAndAddsNoRecentEntry) {
    // The mesh must be too large for the cap: 4096 bytes hold the 84 at the start and only 80
    // whole records.
    addMesh(stlStrip(2000));
    const std::string path = root.file("kept.stl");
    writeStlText(path, "old contents");
    {
        // A full disk.
        FileSizeCap cap(4096);
        exportAs("kept.stl");
    }
    EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{u"ファイルが書き込みモードで開けません。"}));
    EXPECT_TRUE(prompts.recentFiles.empty());
    const std::vector<std::uint8_t> kept = readWholeFile(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");
    // The half-written output must be removed too, which leaves the old file as the folder's
    // single entry.
    EXPECT_EQ(root.entries(), (std::vector<std::string>{"kept.stl"})) << "no temporary file left";
}

TEST_F(StlExportTest, ReadOnlyFileIsKept) {
    addMesh(kStlTwoFaces);
    const std::string path = root.file("readonly.stl");
    writeStlText(path, "old contents");
    // Only the file loses its write permission. The folder still allows a rename over it, so the
    // command has to heed the file's own mode to keep it.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    exportAs("readonly.stl");
    EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{u"ファイルが書き込みモードで開けません。"}));
    EXPECT_TRUE(prompts.recentFiles.empty());
    const std::vector<std::uint8_t> kept = readWholeFile(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");
}

TEST_F(StlExportTest, FileThatCannotBeCreatedShowsTheMessage) {
    addMesh(kStlTwoFaces);
    // The folder does not exist, and the export must report that rather than create it.
    exportAs("missing-folder/out.stl");
    EXPECT_EQ(prompts.errors, (std::vector<std::u16string>{u"ファイルが書き込みモードで開けません。"}));
    EXPECT_TRUE(prompts.recentFiles.empty());
    // Compared with each other rather than with a number: what matters is that a failed export
    // leaves no update open.
    EXPECT_EQ(views.count("beginUpdate"), views.count("endUpdate"));
}

TEST_F(StlExportTest, BothFormatsReadBackAsTheSameFacets) {
    const std::vector<StlCorners> faces = {
        {Qx3DPoint(0.125, -2.5, 3), Qx3DPoint(1.75, 0, 0.5), Qx3DPoint(0, 1, 0)},
        {Qx3DPoint(1.75, 0, 0.5), Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0)},
    };
    addMesh(faces);
    for (const bool binary : {true, false}) {
        // The same document is exported under two names, and each file goes straight to the
        // program's own reader.
        StlReadRun run(exportAs(binary ? "back.stl" : "back-text.stl", binary));
        ASSERT_TRUE(readStlFile(run.context)) << binary;
        ASSERT_NE(run.figure(), nullptr);
        EXPECT_TRUE(sameStlCorners(stlMeshTriangles(*run.figure()->getMesh()), faces, 1e-6)) << binary;
    }
}

} // namespace
