// Command 33215, the simple VRML mesh output: only visible triangle meshes,
// its own layout (ShapeHints, "%f" numbers, the last entry without a comma),
// one group per material and texture part with textures numbered from 1 in
// order of first use, and its failure paths (the old file kept, no recent
// entry).

#include "exchange/vrml/QxSimpleVrmlOutput.h"

#include "document/CMy3DViewDoc.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/exchange/export_test_figures.h"

#include <filesystem>

namespace {

class SimpleVrmlOutputTest : public DocumentFixture {
protected:
    QxTriangleMeshFigure* addSquare(double z = 0.0) { return addUnitSquare(*document, z); }
    // The pixels are not set, since the tests look at image names and counts, not at the picture.
    // The returned pointer is the one in the document's list, so several meshes can be mapped onto
    // the same texture.
    QxTexture* addTexture() {
        QxImageBuffer image(4, 4);
        auto* t = new QxTexture(image, nullptr);
        document->getTextureList().push_back(t);
        return t;
    }
    // Queues the path as the save dialog's answer before the command runs, then returns the
    // written file split into lines. Images land beside it in the root folder, named after it.
    std::vector<std::string> run(const std::string& name = "mesh.wrl") {
        const std::string path = root.file(name);
        prompts.savePaths.push_back(path);
        OnVrmlOutput(*document);
        return crlfLines(readExchangeFile(path));
    }
    static std::size_t count(const std::vector<std::string>& lines, const std::string& line) {
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }
};

TEST_F(SimpleVrmlOutputTest, OnlyHiddenMeshesGiveTheHeaderAlone) {
    addSquare()->setVisible(false);
    // The file is still written when every mesh is hidden; it then holds no group at all.
    EXPECT_EQ(run(), std::vector<std::string>{"#VRML V1.0 ascii"});
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_TRUE(prompts.recentFiles.empty()) << "this output enters no recent file";
    // One entry, and that one none: the save dialog was opened once, without an options part.
    EXPECT_EQ(prompts.exportOptionDialogs, std::vector<QxExportOptionDialog>{QxExportOptionDialog::none});
}

TEST_F(SimpleVrmlOutputTest, AnUntexturedMeshIsOneGroupInItsOwnLayout) {
    addSquare(2.0);
    const std::vector<std::string> lines = run();
    EXPECT_EQ(count(lines, "creaseAngle 1.029744"), 1u);
    EXPECT_EQ(count(lines, "Separator"), 1u);
    EXPECT_EQ(count(lines, " transparency 0.000000"), 1u);
    const auto points = std::find(lines.begin(), lines.end(), "point");
    ASSERT_NE(points, lines.end());
    // The lines are counted from "point": the line after it is skipped, the four corners of the
    // square are at +2 to +5. Only the last of them, at +5, ends without a comma.
    EXPECT_EQ(*(points + 2), "0.000000 0.000000 2.000000,");
    EXPECT_EQ(*(points + 5), "0.000000 1.000000 2.000000");
    const auto faces = std::find(lines.begin(), lines.end(), "coordIndex");
    ASSERT_NE(faces, lines.end());
    // The square's corners 0, 1, 2, 3 are split along the diagonal 0-2, and -1 closes each face.
    // The second triangle is the last entry, so its -1 has no comma.
    EXPECT_EQ(*(faces + 2), "0, 1, 2, -1,");
    EXPECT_EQ(*(faces + 3), "0, 2, 3, -1");
}

TEST_F(SimpleVrmlOutputTest, TwoMeshesOnOneTextureShareOneImageNumberedFromOne) {
    QxTexture* texture = addTexture();
    mapTextureOnEveryTriangle(*addSquare(), texture);
    mapTextureOnEveryTriangle(*addSquare(1.0), texture);
    const std::vector<std::string> lines = run();
    // Each mesh keeps its own group and names the image there, so the name appears twice while
    // only one image is written.
    EXPECT_EQ(count(lines, " filename \"mesh_1.png\""), 2u);
    EXPECT_TRUE(std::filesystem::exists(root.file("mesh_1.png")));
    EXPECT_FALSE(std::filesystem::exists(root.file("mesh_2.png")));
    EXPECT_EQ(count(lines, "TextureCoordinate2"), 2u);
}

TEST_F(SimpleVrmlOutputTest, FailuresKeepTheOldFileAndAddNoRecentEntry) {
    struct Case {
        const char* what;
        bool textured;
        bool readOnlyFolder;
    };
    // The first case lets the image fail and the second the VRML file itself; both must end the
    // same way for the user's old file.
    for (const Case& c : {Case{"an image", true, false}, Case{"the file", false, true}}) {
        // The list holds plain pointers, so the figures are deleted before clear() drops them.
        // Left in place, the textured mesh of the first case would be exported again in the second
        // and bring its image along.
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        document->getFigureList().clear();
        // Emptied so that the count of one message below belongs to this case alone.
        prompts.errors.clear();
        const std::string folder = root.file(std::string("case-") + (c.textured ? "image" : "file"));
        std::filesystem::create_directory(folder);
        const std::string path = folder + "/old.wrl";
        writeExchangeFile(root, std::string("case-") + (c.textured ? "image" : "file") + "/old.wrl", "old");
        QxTriangleMeshFigure* mesh = addSquare();
        if (c.textured) {
            mapTextureOnEveryTriangle(*mesh, addTexture());
            // A folder occupies the name the first image would get, old.wrl giving old_1.png, so
            // the image cannot be written there.
            std::filesystem::create_directory(folder + "/old_1.png");
        }
        // The write permission is taken from old.wrl itself; the folder around it stays writable.
        // Owner read is left so that the contents can be compared afterwards.
        if (c.readOnlyFolder)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        prompts.savePaths.push_back(path);
        OnVrmlOutput(*document);
        ASSERT_EQ(prompts.errors.size(), 1u) << c.what;
        // The wording is checked only for the file that cannot be opened; for the image just the
        // number of messages counts.
        if (!c.textured) {
            EXPECT_EQ(prompts.errors[0], u"ファイルを開くことができませんでした。");
        }
        EXPECT_EQ(readExchangeFile(path), "old") << c.what;
        EXPECT_TRUE(prompts.recentFiles.empty()) << c.what;
    }
}

TEST_F(SimpleVrmlOutputTest, TheRuleAsksForAVisibleMesh) {
    // The statistics are recounted after each change of the figures and before the rule is asked.
    document->updateFigureStatistics();
    EXPECT_FALSE(OnUpdateVrmlOutput(*document));
    QxTriangleMeshFigure* mesh = addSquare();
    mesh->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(OnUpdateVrmlOutput(*document));
    mesh->setVisible(true);
    document->updateFigureStatistics();
    EXPECT_TRUE(OnUpdateVrmlOutput(*document));
}

} // namespace
