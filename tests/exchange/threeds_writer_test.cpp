// The 3DS writer and command 33133: the chunks of mesh objects, materials,
// textured materials with their JPEG maps, lights and cameras as the file
// holds them (parsed back independently), the axis option that leaves the
// document alone, the 16-bit limits with their one warning, and the export
// command's paths (Cancel, success, a full disk for the file or a map).

#include "exchange/threeds/Qx3dsExportCommand.h"
#include "exchange/threeds/Qx3dsFileWriter.h"

#include "commands/document/QxCommandDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxViewpoint.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxImageBuffer.h"
#include "tests/document/document_test_support.h"
#include "tests/exchange/export_test_figures.h"
#include "tests/exchange/threeds_test_support.h"
#include "tests/support/file_size_cap.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <numbers>

namespace {

// "デフォルト" in code page 932.
const std::string kDefaultName932 = "\x83\x66\x83\x74\x83\x48\x83\x8B\x83\x67";

// Records the message-list dialog the command shows.
class ThreeDsMessageDialogs : public QxCommandDialogs {
public:
    // The object registers itself for as long as it lives and takes itself out in the destructor,
    // so the command never sees a pointer to a dead recorder. A second instance alive at the same
    // time would replace the first one.
    ThreeDsMessageDialogs() { installCommandDialogs(this); }
    ~ThreeDsMessageDialogs() override { installCommandDialogs(nullptr); }
    bool inputName(const std::u16string&, const std::u16string&, std::u16string&) override { return false; }
    // Keeps title and text as one pair per call, so a test can check both the wording and how
    // often the list was shown.
    void showMessageList(const std::u16string& title, const std::u16string& text) override {
        lists.emplace_back(title, text);
    }
    // The export runs without a progress display, so the code under test has to cope with a null
    // progress object.
    std::unique_ptr<QxCommandProgress> openProgress() override { return nullptr; }
    bool chooseColor(std::uint32_t&) override { return false; }
    std::vector<std::pair<std::u16string, std::u16string>> lists;
};

// Builds a small document, writes it with write3dsFile and looks at the parsed chunk tree. The add
// helpers hand new objects to the document's lists as raw pointers and return the same pointer, so
// a test can still change an object after it has been added.
class ThreeDsWriterTest : public DocumentFixture {
protected:
    // Relies on the fixture's document starting with at least one material. That material is also
    // the first entry in the files the tests write.
    QxMaterial* defaultMaterial() { return document->getMaterialList().front(); }

    QxMaterial* addMaterial(const std::u16string& name) {
        auto* m = new QxMaterial(name);
        document->getMaterialList().push_back(m);
        return m;
    }
    QxGroupNode* addGroup(const std::u16string& name) {
        auto* g = new QxGroupNode(name, 0);
        document->getGroupList().push_back(g);
        return g;
    }
    // The pixel bytes follow i * 7 cut to eight bits, so byte 36 is 252 and byte 37 wraps to 3.
    // The loop runs over stride() bytes per row, which covers row padding as well as pixels.
    QxTexture* addTexture(const std::u16string& name) {
        QxImageBuffer image(8, 8);
        for (int i = 0; i < 8 * image.stride(); ++i)
            image.pixels()[i] = static_cast<std::uint8_t>(i * 7);
        auto* t = new QxTexture(image, nullptr);
        t->name = name;
        document->getTextureList().push_back(t);
        return t;
    }
    // A null material means the document's default one. Topology is built once all triangles are
    // in, and the finished shape is then released to the figure. The figure joins the document's
    // list before it becomes a group member.
    QxTriangleMeshFigure* addMesh(const std::vector<Qx3DTriangle>& triangles, QxMaterial* material = nullptr,
                                  QxGroupNode* group = nullptr) {
        auto shape = std::make_unique<QxTriangleMeshShape>();
        for (const Qx3DTriangle& t : triangles)
            EXPECT_TRUE(shape->addTriangle(t, 5e-05));
        shape->buildTopology();
        auto* figure = new QxTriangleMeshFigure();
        figure->setMaterial(material != nullptr ? material : defaultMaterial());
        figure->setShape(shape.release());
        document->getFigureList().push_back(figure);
        if (group != nullptr)
            group->addMember(figure, true);
        return figure;
    }
    // Two triangles of a unit square at height z.
    QxTriangleMeshFigure* addSquare(double z = 0.0, QxMaterial* material = nullptr, QxGroupNode* group = nullptr) {
        // Both triangles use the diagonal from a to c and run counter-clockwise seen from above.
        // The square therefore has four distinct points and two faces, the counts the mesh tests
        // expect.
        const Qx3DPoint a(0, 0, z), b(1, 0, z), c(1, 1, z), d(0, 1, z);
        return addMesh({Qx3DTriangle(a, b, c), Qx3DTriangle(a, c, d)}, material, group);
    }
    // A grid mesh of 2 × columns × rows triangles, built indexed.
    QxTriangleMeshFigure* addGrid(int columns, int rows) {
        // Points are laid out row by row, (columns + 1) × (rows + 1) of them. A 256 × 128 grid has
        // 257 × 129 = 33153 points but 65536 triangles, so the triangle count crosses the 16-bit
        // limit while the point count stays well below it.
        std::vector<Qx3DPoint> points;
        for (int y = 0; y <= rows; ++y)
            for (int x = 0; x <= columns; ++x)
                points.emplace_back(x, y, 0);
        std::vector<std::int32_t> c0, c1, c2;
        // Each row holds one point more than there are columns. With two columns, at(1, 1) is 1 ×
        // 3 + 1 = 4.
        const auto at = [&](int x, int y) { return y * (columns + 1) + x; };
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                // Each cell is split along the diagonal from its lower left to its upper right
                // corner. With two columns the first cell gives the triangles 0, 1, 4 and 0, 4, 3,
                // both turning the same way.
                c0.push_back(at(x, y)), c1.push_back(at(x + 1, y)), c2.push_back(at(x + 1, y + 1));
                c0.push_back(at(x, y)), c1.push_back(at(x + 1, y + 1)), c2.push_back(at(x, y + 1));
            }
        auto shape = std::make_unique<QxTriangleMeshShape>();
        std::vector<bool> accepted;
        EXPECT_TRUE(shape->build(accepted, points, c0, c1, c2));
        auto* figure = new QxTriangleMeshFigure();
        figure->setMaterial(defaultMaterial());
        figure->setShape(shape.release());
        document->getFigureList().push_back(figure);
        return figure;
    }
    // The colour holds red in its lowest byte: 0x0000FF is written as 255, 0, 0.
    QxLightFigure* addLight(const Qx3DPoint& position, std::uint32_t colour, double power, int kind) {
        auto* light = new QxLightFigure(position, colour, power, kind);
        document->getFigureList().push_back(light);
        return light;
    }

    // Writes the document into `name` in the test's folder and parses it.
    TdsNode exportAndParse(const std::string& name = "scene.3ds") {
        // The path goes to the writer along with the open output because texture maps are written
        // as separate files in the same folder.
        const std::string path = root.file(name);
        {
            // The inner block closes the descriptor before the file is read back, and the flush
            // must come first so that nothing is still held in the output. O_TRUNC lets a test
            // export to the same name repeatedly without old bytes left at the end.
            QxUniqueFd fd(::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644));
            QxExportOutput out(fd.get());
            write3dsFile(*document, out, path);
            EXPECT_TRUE(out.flush());
        }
        return tdsParseFile(readWholeFile(path));
    }
    // The reference points into the tree passed in, so the caller has to keep that tree alive. The
    // tests do so by storing the parsed root in a local variable.
    static const TdsNode& editorOf(const TdsNode& root) {
        const TdsNode* editor = root.child(0x3D3D);
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    // An object's kind is the id of its first sub-chunk: 0x4100 for meshes, 0x4600 for lights,
    // 0x4700 for cameras. Objects without sub-chunks are skipped. The results keep the order of
    // the file and point into the given tree.
    static std::vector<const TdsNode*> objectsOf(const TdsNode& root, std::uint16_t kind) {
        std::vector<const TdsNode*> out;
        for (const TdsNode& c : editorOf(root).children)
            if (c.id == 0x4000 && !c.children.empty() && c.children[0].id == kind)
                out.push_back(&c);
        return out;
    }
    // Lists the names in file order. An entry has to contain its 0xA000 name chunk, because the
    // result of the lookup is used directly.
    static std::vector<std::string> materialNames(const TdsNode& root) {
        std::vector<std::string> out;
        for (const TdsNode& c : editorOf(root).children)
            if (c.id == 0xAFFF)
                out.push_back(c.child(0xA000)->nameAt());
        return out;
    }
};

TEST_F(ThreeDsWriterTest, AGroupedMeshIsAnObjectNamedAfterItsGroup) {
    addSquare(0.0, nullptr, addGroup(u"Box"));
    const TdsNode root = exportAndParse();
    EXPECT_EQ(root.id, 0x4D4D);
    ASSERT_NE(root.child(0x0002), nullptr);
    // The version is a 32-bit number stored low byte first, so 3 becomes 3, 0, 0, 0.
    EXPECT_EQ(root.child(0x0002)->data, (TdsBytes{3, 0, 0, 0}));
    EXPECT_EQ(materialNames(root), std::vector<std::string>{kDefaultName932});

    const auto objects = objectsOf(root, 0x4100);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]->nameAt(), "Box");
    const TdsNode& mesh = objects[0]->children[0];
    // The whole list is compared, so both the order of the sub-chunks and the absence of texture
    // coordinates (0x4140) are checked for an untextured mesh.
    EXPECT_EQ(mesh.childIds(), (std::vector<std::uint16_t>{0x4110, 0x4160, 0x4165, 0x4120}));
    // The two triangles share two corners, so the six triangle corners are written as four points.
    EXPECT_EQ(mesh.child(0x4110)->wordAt(0), 4);
    EXPECT_EQ(mesh.child(0x4165)->data, (TdsBytes{0x00, 0x20}));
    const TdsNode* matrix = mesh.child(0x4160);
    // Twelve floats of four bytes: three rows of an identity matrix, with ones at 0, 4 and 8,
    // followed by a zero origin.
    ASSERT_EQ(matrix->data.size(), 48u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(matrix->floatAt(4 * static_cast<std::size_t>(i)), (i == 0 || i == 4 || i == 8) ? 1.0f : 0.0f);
    const TdsNode* faces = mesh.child(0x4120);
    EXPECT_EQ(faces->wordAt(0), 2);
    // After the two-byte face count, each face has three index words and then its flags, so the
    // first face's flags start at byte 2 + 6 = 8.
    EXPECT_EQ(faces->wordAt(2 + 6), 7) << "the flags word";
    const TdsNode* group = faces->child(0x4130);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->nameAt(), kDefaultName932);
    // The name ends with a zero byte, and the group's face list follows it. The name is 10 bytes
    // long, so the face count is at byte 11 and the face indices 0 and 1 at bytes 13 and 15.
    const std::size_t count = kDefaultName932.size() + 1;
    EXPECT_EQ(group->wordAt(count), 2);
    EXPECT_EQ(group->wordAt(count + 2), 0);
    EXPECT_EQ(group->wordAt(count + 4), 1);
}

// The number in PMESH counts written meshes, named ones included. The grouped mesh uses up number
// 2, so the next ungrouped one is PMESH3, and the hidden mesh produces no object.
TEST_F(ThreeDsWriterTest, UngroupedMeshesAreNumberedByEveryMeshWritten) {
    addSquare(0.0);
    addSquare(1.0, nullptr, addGroup(u"G"));
    addSquare(2.0);
    addSquare(3.0)->setVisible(false);
    const TdsNode parsed = exportAndParse();
    const auto objects = objectsOf(parsed, 0x4100);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]->nameAt(), "PMESH1");
    EXPECT_EQ(objects[1]->nameAt(), "G");
    EXPECT_EQ(objects[2]->nameAt(), "PMESH3");
}

TEST_F(ThreeDsWriterTest, MaterialEntriesCarryTheirValues) {
    QxMaterial* m = addMaterial(u"Shiny");
    // Ambient gets a colour of its own here, so that the three colour chunks hold different bytes
    // and a mix-up between them would show.
    m->setSeparateAmbient(true);
    m->setAmbient(0x030201);
    m->setDiffuse(0x060504);
    m->setSpecular(0x090807);
    m->setShininess(64.0f);
    m->setOpacity(0.75f);
    m->setReflection(0.5);
    const TdsNode root = exportAndParse();
    ASSERT_EQ(materialNames(root), (std::vector<std::string>{kDefaultName932, "Shiny"}));
    // The index counts the editor chunk's children directly, so this also expects the material
    // entries to come first, with the default material at 0.
    const TdsNode& entry = editorOf(root).children.at(1);
    EXPECT_EQ(entry.childIds(), (std::vector<std::uint16_t>{0xA000, 0xA010, 0xA020, 0xA030, 0xA040, 0xA050, 0xA053}));
    // Colours are written red first, taken from the lowest byte: 0x030201 becomes 1, 2, 3.
    EXPECT_EQ(entry.child(0xA010)->child(0x0011)->data, (TdsBytes{1, 2, 3}));
    EXPECT_EQ(entry.child(0xA020)->child(0x0011)->data, (TdsBytes{4, 5, 6}));
    EXPECT_EQ(entry.child(0xA030)->child(0x0011)->data, (TdsBytes{7, 8, 9}));
    // The file holds fractions: shininess 64 is expected as 0.5, which is 64 / 128. The next chunk
    // holds transparency, so opacity 0.75 turns into 1 − 0.75 = 0.25, while reflection 0.5 is kept
    // as it is.
    EXPECT_FLOAT_EQ(entry.child(0xA040)->child(0x0031)->floatAt(0), 0.5f);
    EXPECT_FLOAT_EQ(entry.child(0xA050)->child(0x0031)->floatAt(0), 0.25f);
    EXPECT_FLOAT_EQ(entry.child(0xA053)->child(0x0031)->floatAt(0), 0.5f);
}

TEST_F(ThreeDsWriterTest, TexturedMaterialsAvoidTakenNamesAndTheirMapsKeepOldFiles) {
    // This plain material already uses the name the writer would give its first textured entry.
    // The entry becomes TEX2, yet the map is still TEX1.jpg, because material names and file names
    // are kept unique separately.
    addMaterial(u"TEX1");
    QxTexture* texture = addTexture(u"wood");
    mapTextureOnEveryTriangle(*addSquare(), texture);

    const TdsNode first = exportAndParse();
    EXPECT_EQ(materialNames(first), (std::vector<std::string>{kDefaultName932, "TEX1", "TEX2"}));
    const TdsNode& textured = editorOf(first).children.at(2);
    const TdsNode* map = textured.child(0xA200);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(textured.childIds().back(), 0xA200) << "the map comes last";
    // The strength of the map is a whole percentage in a word, unlike the float fractions used for
    // shininess and transparency.
    EXPECT_EQ(map->child(0x0030)->wordAt(0), 100);
    EXPECT_EQ(map->child(0xA300)->nameAt(), "TEX1.jpg");
    ASSERT_TRUE(std::filesystem::exists(root.file("TEX1.jpg")));
    const auto jpeg = readWholeFile(root.file("TEX1.jpg"));
    // A JPEG file starts with the bytes FF D8, so this shows that image data was really written
    // under that name.
    EXPECT_EQ(jpeg.at(0), 0xFF);
    EXPECT_EQ(jpeg.at(1), 0xD8);

    const auto objects = objectsOf(first, 0x4100);
    ASSERT_EQ(objects.size(), 1u);
    const TdsNode& mesh = objects[0]->children[0];
    // Texture coordinates come right after the points, and the next check asks for as many of them
    // as there are points, since the two lists are matched by index.
    EXPECT_EQ(mesh.childIds(), (std::vector<std::uint16_t>{0x4110, 0x4140, 0x4160, 0x4165, 0x4120}));
    EXPECT_EQ(mesh.child(0x4140)->wordAt(0), mesh.child(0x4110)->wordAt(0));
    EXPECT_EQ(mesh.child(0x4120)->child(0x4130)->nameAt(), "TEX2");

    // A second export beside the first keeps its map and writes TEX11.jpg.
    std::filesystem::resize_file(root.file("TEX1.jpg"), 10);
    // The new scene name keeps the first 3DS file, while the maps still land in the same folder
    // and meet the existing TEX1.jpg. That file was cut to 10 bytes, so its size would reveal any
    // overwriting.
    const TdsNode second = exportAndParse("again.3ds");
    EXPECT_EQ(editorOf(second).children.at(2).child(0xA200)->child(0xA300)->nameAt(), "TEX11.jpg");
    EXPECT_EQ(std::filesystem::file_size(root.file("TEX1.jpg")), 10u);
    EXPECT_TRUE(std::filesystem::exists(root.file("TEX11.jpg")));
}

TEST_F(ThreeDsWriterTest, APartWithItsOwnMaterialGetsItsOwnTexturedEntry) {
    QxMaterial* other = addMaterial(u"Other");
    QxTexture* texture = addTexture(u"t");
    QxTriangleMeshFigure* mesh = addSquare();
    mapTextureOnEveryTriangle(*mesh, texture);
    // One texture now appears together with two materials, the default one and Other. A 3DS
    // material holds colours and map together, so each pairing needs an entry of its own after the
    // two plain ones.
    mesh->setPartialMaterial(1, other);
    const TdsNode root = exportAndParse();
    const auto names = materialNames(root);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[2], "TEX1");
    EXPECT_EQ(names[3], "TEX2");
    // The second entry carries Other's values.
    EXPECT_EQ(editorOf(root).children.at(3).child(0xA020)->child(0x0011)->data,
              (TdsBytes{static_cast<std::uint8_t>(other->getDiffuse()),
                        static_cast<std::uint8_t>(other->getDiffuse() >> 8),
                        static_cast<std::uint8_t>(other->getDiffuse() >> 16)}));
    // Each object contributes one group name, so finding both names means the two parts were
    // written as separate mesh objects. A set is used because their order does not matter here.
    std::set<std::string> groups;
    for (const TdsNode* object : objectsOf(root, 0x4100))
        groups.insert(object->children[0].child(0x4120)->child(0x4130)->nameAt());
    EXPECT_EQ(groups, (std::set<std::string>{"TEX1", "TEX2"}));
}

TEST_F(ThreeDsWriterTest, LightsAreWrittenWithTheirColourTimesPower) {
    struct Case {
        double power;
        std::uint8_t channel;
    };
    // Each channel is 255 times the power, cut to a whole number and held within 0 to 255: 0.5
    // gives 127.5 and so 127, 2.0 gives 510 and so 255, and −1.0 ends at 0.
    for (const Case c : {Case{0.5, 127}, Case{2.0, 255}, Case{1.0, 255}, Case{-1.0, 0}}) {
        // The list holds raw pointers, so the figures are deleted before it is cleared. Every pass
        // then has a single light, which is why its name is LIGHT1 each time.
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        document->getFigureList().clear();
        addLight(Qx3DPoint(1, 2, 3), 0xFFFFFF, c.power, kLightPoint);
        const TdsNode parsed = exportAndParse();
        const auto lights = objectsOf(parsed, 0x4600);
        ASSERT_EQ(lights.size(), 1u) << c.power;
        EXPECT_EQ(lights[0]->nameAt(), "LIGHT1");
        const TdsNode& light = lights[0]->children[0];
        // The light's chunk begins with its position as three floats, so x is at byte 0 and z at
        // byte 8.
        EXPECT_EQ(light.floatAt(0), 1.0f);
        EXPECT_EQ(light.floatAt(8), 3.0f);
        EXPECT_EQ(light.child(0x0011)->data, (TdsBytes{c.channel, c.channel, c.channel})) << c.power;
        EXPECT_EQ(light.child(0x4610), nullptr);
    }
}

TEST_F(ThreeDsWriterTest, OnlySpotlightsGetTheirConeAndHiddenLightsAreLeftOut) {
    QxLightFigure* spot = addLight(Qx3DPoint(0, 0, 10), 0x0000FF, 1.0, kLightSpot);
    // The direction is deliberately not of unit length. It is added to the position unscaled, so
    // the target's z is 10 − 4 = 6; a normalised direction would give 9.
    spot->getLight().direction = Qx3DPoint(0, 0, -4);
    // The extent is set in radians while the file holds degrees. With 75 degrees and a ratio of
    // 0.4, the expected angles are 75 × 0.4 = 30 and 75 − 30 = 45; the tolerance allows for the
    // conversion and for float rounding.
    spot->getLight().setSpotExtent(75.0 * std::numbers::pi / 180.0);
    spot->getLight().spotAttenuationStartRatio = 0.4;
    addLight(Qx3DPoint(1, 1, 1), 0xFFFFFF, 1.0, kLightParallel);
    addLight(Qx3DPoint(2, 2, 2), 0xFFFFFF, 1.0, kLightPoint)->setVisible(false);
    const TdsNode parsed = exportAndParse();
    const auto lights = objectsOf(parsed, 0x4600);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[0]->nameAt(), "LIGHT1");
    EXPECT_EQ(lights[1]->nameAt(), "LIGHT2");
    const TdsNode* cone = lights[0]->children[0].child(0x4610);
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->floatAt(8), 6.0f) << "target = position + direction";
    EXPECT_NEAR(cone->floatAt(12), 30.0f, 1e-4);
    EXPECT_NEAR(cone->floatAt(16), 45.0f, 1e-4);
    EXPECT_EQ(lights[0]->children[0].child(0x0011)->data, (TdsBytes{255, 0, 0}));
    EXPECT_EQ(lights[1]->children[0].child(0x4610), nullptr) << "a parallel light is written as a point light";
}

TEST_F(ThreeDsWriterTest, TheAxisOptionTurnsWhatIsWrittenAndLeavesTheDocumentAlone) {
    document->exchangeOptions.threeDs.outputTopZtoY = true;
    // With the option on, (x, y, z) is written as (y, z, x), so the old z becomes the new y and
    // (1, 2, 3) becomes (2, 3, 1). The light sits at the same point as the first corner to show
    // that meshes and lights are turned alike.
    QxTriangleMeshFigure* mesh = addMesh({Qx3DTriangle(Qx3DPoint(1, 2, 3), Qx3DPoint(2, 2, 3), Qx3DPoint(1, 3, 3))});
    addLight(Qx3DPoint(1, 2, 3), 0xFFFFFF, 1.0, kLightPoint);
    std::vector<Qx3DPoint> before;
    mesh->getVertices(before);
    const TdsNode root = exportAndParse();
    const TdsNode* vertices = objectsOf(root, 0x4100).at(0)->children[0].child(0x4110);
    std::vector<Qx3DPoint> written;
    for (int i = 0; i < vertices->wordAt(0); ++i) {
        // Skips the two-byte point count, then takes twelve bytes per point: point 1 starts at
        // byte 14.
        const std::size_t at = 2 + 12 * static_cast<std::size_t>(i);
        written.emplace_back(vertices->floatAt(at), vertices->floatAt(at + 4), vertices->floatAt(at + 8));
    }
    // Searches the whole list, so the test does not depend on the order in which points are
    // written. Small whole numbers are exact as floats, so plain equality works.
    EXPECT_NE(std::find(written.begin(), written.end(), Qx3DPoint(2, 3, 1)), written.end());
    const TdsNode& light = objectsOf(root, 0x4600).at(0)->children[0];
    EXPECT_EQ(Qx3DPoint(light.floatAt(0), light.floatAt(4), light.floatAt(8)), Qx3DPoint(2, 3, 1));
    // The points are fetched again from the same figure, which would show a turn applied to the
    // document's own mesh and not taken back.
    std::vector<Qx3DPoint> after;
    mesh->getVertices(after);
    EXPECT_EQ(after, before);
}

TEST_F(ThreeDsWriterTest, EyePositionsAreCameras) {
    auto parallel = std::make_unique<QxViewpoint>(u"Flat");
    parallel->perspective = false;
    parallel->viewAngle1 = 12.5;
    auto perspective = std::make_unique<QxViewpoint>(u"Deep");
    perspective->perspective = true;
    perspective->perspectiveAngle = 25.0;
    document->getEyePositions().push_back(std::move(parallel));
    document->getEyePositions().push_back(std::move(perspective));
    const TdsNode parsed = exportAndParse();
    const auto cameras = objectsOf(parsed, 0x4700);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0]->nameAt(), "Flat");
    const TdsNode& flat = cameras[0]->children[0];
    // Eight floats: the eye at byte 0, the target at 12, the bank at 24 and the lens at 28.
    ASSERT_EQ(flat.data.size(), 32u);
    EXPECT_EQ(flat.floatAt(24), 12.5f) << "the bank is the eye position's first view angle";
    EXPECT_EQ(flat.floatAt(28), 1.0f) << "a parallel eye position writes lens 1";
    const TdsNode& deep = cameras[1]->children[0];
    EXPECT_EQ(deep.floatAt(28), 50.0f);
    // Eye and target one unit apart along the view.
    const Qx3DPoint eye(deep.floatAt(0), deep.floatAt(4), deep.floatAt(8));
    const Qx3DPoint target(deep.floatAt(12), deep.floatAt(16), deep.floatAt(20));
    // Only the distance is checked, with room for rounding, because both points were stored as
    // floats.
    EXPECT_NEAR((target - eye).length(), 1.0, 1e-5);
}

TEST_F(ThreeDsWriterTest, MeshesBeyondTheSixteenBitCountsAreLeftOut) {
    // 256 × 128 × 2 is 65536, one more than a 16-bit count can hold, while 255 × 128 × 2 is 65280
    // and fits. The two grids thus lie on either side of the limit.
    QxTriangleMeshFigure* large = addGrid(256, 128);
    ASSERT_EQ(large->getTriangleCount(), 65536);
    QxTriangleMeshFigure* limit = addGrid(255, 128);
    EXPECT_TRUE(exceeds3dsLimits(*large));
    EXPECT_FALSE(exceeds3dsLimits(*limit));
    const TdsNode parsed = exportAndParse();
    const auto objects = objectsOf(parsed, 0x4100);
    ASSERT_EQ(objects.size(), 1u);
    // The mesh that was left out takes no number, so the second figure of the document is the
    // first one named.
    EXPECT_EQ(objects[0]->nameAt(), "PMESH1");
    EXPECT_EQ(objects[0]->children[0].child(0x4120)->wordAt(0), 255 * 128 * 2);
}

TEST_F(ThreeDsWriterTest, WhatIsWrittenReadsBack) {
    QxTexture* texture = addTexture(u"t");
    mapTextureOnEveryTriangle(*addSquare(0.0, nullptr, addGroup(u"A")), texture);
    addSquare(5.0, addMaterial(u"Plain"));
    addLight(Qx3DPoint(0, 0, 9), 0x00FF00, 1.0, kLightPoint);
    // Only the file left in the test's folder matters here; the returned tree is not used.
    exportAndParse();

    TdsStandaloneRead reread;
    // The folder is passed with a trailing slash so that the reader can find the JPEG map beside
    // the scene.
    ASSERT_TRUE(reread.read(root.file("scene.3ds"), root.path() + "/"));
    // Two meshes and one light. The light is dropped by the cast below, which leaves two triangles
    // for each square.
    EXPECT_EQ(reread.batch.figures.size(), 3u);
    EXPECT_EQ(reread.batch.textures.size(), 1u);
    std::vector<int> triangles;
    for (const auto& f : reread.batch.figures)
        if (auto* mesh = dynamic_cast<QxTriangleMeshFigure*>(f.get()))
            triangles.push_back(mesh->getTriangleCount());
    EXPECT_EQ(triangles, (std::vector<int>{2, 2}));
    EXPECT_TRUE(reread.result.unreadableImages.empty());
}

class ThreeDsExportCommandTest : public ThreeDsWriterTest {
protected:
    // As a member of the derived fixture it is created after the base fixture and destroyed before
    // it, so the recorder is gone before the document is torn down.
    ThreeDsMessageDialogs dialogs;
};

TEST_F(ThreeDsExportCommandTest, WarnsOnceAndCancelKeepsTheOptions) {
    // Two meshes over the limit, yet a single message is expected: the warning is given per export
    // and not per mesh.
    addGrid(256, 128);
    addGrid(256, 128);
    // An empty path stands for Cancel in the save dialog. The options edited for this export stay
    // in the document even so, but no recent file is added.
    prompts.savePaths.push_back(std::nullopt);
    prompts.exportOptionsEdit = [](QxExchangeOptions& o) { o.threeDs.outputTopZtoY = true; };
    OnFileExport3ds(*document);
    ASSERT_EQ(dialogs.lists.size(), 1u);
    EXPECT_EQ(dialogs.lists[0].first, u"メッセージ");
    EXPECT_EQ(dialogs.lists[0].second,
              u"三角形数が65535を超える三角形メッシュがありました。これらの三角形メッシュは出力されません。");
    EXPECT_TRUE(document->exchangeOptions.threeDs.outputTopZtoY);
    EXPECT_EQ(prompts.exportOptionDialogs, std::vector<QxExportOptionDialog>{QxExportOptionDialog::threeDs});
    EXPECT_EQ(prompts.exportExtensions, std::vector<std::u16string>{u"3ds"});
    EXPECT_TRUE(prompts.recentFiles.empty());
}

TEST_F(ThreeDsExportCommandTest, WritesTheFileAndAddsItToTheRecentList) {
    addSquare();
    const std::string path = root.file("out.3ds");
    prompts.savePaths.push_back(path);
    OnFileExport3ds(*document);
    EXPECT_TRUE(dialogs.lists.empty());
    // The parsed tree is a temporary and the returned pointers refer into it. Taking only the size
    // within the same expression keeps that valid.
    EXPECT_EQ(objectsOf(tdsParseFile(readWholeFile(path)), 0x4100).size(), 1u);
    EXPECT_EQ(prompts.recentFiles, std::vector<std::string>{path});
    EXPECT_TRUE(prompts.errors.empty());
    EXPECT_EQ(views.updateDepth, 0);
}

TEST_F(ThreeDsExportCommandTest, AFailedWriteKeepsTheOldFileAndAddsNoRecentEntry) {
    const TdsBytes old = {'o', 'l', 'd'};
    struct Case {
        const char* what;
        bool textured;
        std::u16string message;
    };
    const std::vector<Case> cases = {
        {"the 3DS file", false, u"ファイルが書き込みモードで開けません。"},
        {"a map", true, u"ディスク容量が足りません。"},
    };
    for (const Case& c : cases) {
        // Removes the previous pass's figures, and the errors are cleared below, so that each case
        // is judged by its own messages.
        for (QxModelFigure* f : document->getFigureList())
            delete f;
        document->getFigureList().clear();
        prompts.errors.clear();
        // Enough triangles that the file passes the limit.
        QxTriangleMeshFigure* mesh = addGrid(40, 40);
        if (c.textured) {
            QxImageBuffer noisy(256, 256);
            // A fixed seed gives the same noise on each run, and noise compresses badly, which
            // keeps the JPEG above the size limit. The top byte of the state is used because the
            // low bits of such a generator repeat quickly.
            std::uint32_t state = 7;
            for (int i = 0; i < 256 * noisy.stride(); ++i) {
                state = state * 1664525u + 1013904223u;
                noisy.pixels()[i] = static_cast<std::uint8_t>(state >> 24);
            }
            auto* texture = new QxTexture(noisy, nullptr);
            document->getTextureList().push_back(texture);
            mapTextureOnEveryTriangle(*mesh, texture);
        }
        const std::string path = root.file(std::string("full-") + (c.textured ? "map" : "file") + ".3ds");
        // An older file already stands at the target path. Its three bytes must still be there
        // after the failed export, whether the scene or a map could not be written.
        writeWholeFile(path, old);
        prompts.savePaths.push_back(path);
        {
            // The cap applies only inside this block, so the checks that follow run without it.
            // The grid has 41 × 41 = 1681 points, whose 20172 bytes alone exceed the 8192 allowed.
            const FileSizeCap limit(8192);
            OnFileExport3ds(*document);
        }
        EXPECT_EQ(prompts.errors, std::vector<std::u16string>{c.message}) << c.what;
        EXPECT_EQ(readWholeFile(path), old) << c.what;
        EXPECT_TRUE(prompts.recentFiles.empty()) << c.what;
        // Must be back at 0 after a failure just as after a successful export.
        EXPECT_EQ(views.updateDepth, 0) << c.what;
    }
}

TEST_F(ThreeDsExportCommandTest, TheUpdateRuleAsksForSomethingToWrite) {
    // The rule is asked after the statistics have been refreshed, so this call is repeated
    // whenever figures were added. The eye position below counts without such a refresh.
    document->updateFigureStatistics();
    EXPECT_FALSE(canExport3ds(*document)) << "empty";
    addLight(Qx3DPoint(0, 0, 0), 0xFFFFFF, 1.0, kLightPoint);
    document->updateFigureStatistics();
    EXPECT_FALSE(canExport3ds(*document)) << "lights alone";
    addSquare()->setVisible(false);
    document->updateFigureStatistics();
    EXPECT_FALSE(canExport3ds(*document)) << "a hidden mesh";
    document->getEyePositions().push_back(std::make_unique<QxViewpoint>(u"E"));
    EXPECT_TRUE(canExport3ds(*document)) << "an eye position";
    // Takes the eye position away again, so that the last check can only succeed because of the
    // visible mesh.
    document->getEyePositions().clear();
    addSquare();
    document->updateFigureStatistics();
    EXPECT_TRUE(canExport3ds(*document)) << "a visible mesh";
}

} // namespace
