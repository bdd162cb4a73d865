// The 3DS reader over files built chunk by chunk: meshes, material groups,
// materials and maps, lights, cameras, the axis option, and damaged files
// that must fail with the damaged-file message and leave the batch empty.

#include "exchange/threeds/Qx3dsFileReader.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "materials/textures/QxImageFile.h"
#include "tests/exchange/threeds_test_support.h"

#include <filesystem>
#include <numbers>

namespace {

// Nests the groups inside the face chunk and appends the extra chunks after the faces. Vertices
// are therefore child 0, faces child 1 and the first extra child 2, positions the damage tests
// index directly, so a new chunk must not go in front of them.
TdsChunk squareMesh(std::vector<TdsChunk> groups = {}, std::vector<TdsChunk> more = {}) {
    TdsChunk mesh(0x4100, {tdsVertices(tdsSquarePoints()), tdsFaces(tdsSquareFaces(), std::move(groups))});
    for (TdsChunk& c : more)
        mesh.add(std::move(c));
    return mesh;
}

// An index beyond the batch throws from at(), and a figure that is not a triangle mesh gives null.
// The batch keeps ownership of the figure.
QxTriangleMeshFigure* meshAt(QxNativeReadBatch& batch, std::size_t i) {
    return dynamic_cast<QxTriangleMeshFigure*>(batch.figures.at(i).get());
}

// Fills both rows over their whole stride, padding included. The cast keeps the low byte, so the
// ramp wraps: byte 8 is 240, byte 9 is 270 and is stored as 14.
void writeTestPng3ds(const std::string& path) {
    QxImageBuffer image(4, 2);
    for (int i = 0; i < 2 * image.stride(); ++i)
        image.pixels()[i] = static_cast<std::uint8_t>(30 * i);
    writeImageFile(path, image, QxGrayImage(), false);
}

using ThreeDsReaderTest = ThreeDsReadFixture;

TEST_F(ThreeDsReaderTest, MeshWithoutGroupsIsOneFigureOfTheFirstMaterialInTheObjectsGroup) {
    ASSERT_TRUE(read(tdsFile({tdsObject("Box", squareMesh())})));
    ASSERT_EQ(batch.figures.size(), 1u);
    ASSERT_EQ(batch.groups.size(), 1u);
    EXPECT_EQ(batch.groups[0]->name, u"Box");
    QxTriangleMeshFigure* mesh = meshAt(batch, 0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getTriangleCount(), 2);
    EXPECT_EQ(mesh->getMesh()->getVertexCount(), 4);
    // Compares addresses: the mesh must use the fixture's own material object, not a copy with the
    // same name.
    EXPECT_EQ(mesh->getMaterial(), &firstMaterial);
    EXPECT_TRUE(mesh->smoothShading);
    EXPECT_EQ(mesh->smoothingAngle, 90.0f);
    EXPECT_EQ(mesh->getGroup(), batch.groups[0].get());
    EXPECT_TRUE(batch.groups[0]->isMember(mesh));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ThreeDsReaderTest, EachMaterialGroupMakesItsOwnFigure) {
    const TdsChunk file = tdsFile({
        tdsMaterial("Red", {TdsChunk(0xA020, {tdsColourBytes(255, 0, 0)})}),
        tdsMaterial("Blue", {TdsChunk(0xA020, {tdsColourBytes(0, 0, 255)})}),
        tdsObject("Two", squareMesh({tdsFaceGroup("Red", {0}), tdsFaceGroup("Blue", {1})})),
    });
    ASSERT_TRUE(read(file));
    ASSERT_EQ(batch.materials.size(), 2u);
    ASSERT_EQ(batch.figures.size(), 2u);
    // Figures come in the order of the material groups in the face chunk, so figure 0 belongs to
    // "Red" and figure 1 to "Blue".
    EXPECT_EQ(meshAt(batch, 0)->getMaterial()->name, u"Red");
    EXPECT_EQ(meshAt(batch, 1)->getMaterial()->name, u"Blue");
    // Packed colours hold red in the lowest byte: bytes 255, 0, 0 read back as 0x0000FF, and 0, 0,
    // 255 as 0xFF0000.
    EXPECT_EQ(meshAt(batch, 0)->getMaterial()->getDiffuse(), 0x0000FFu);
    EXPECT_EQ(meshAt(batch, 1)->getMaterial()->getDiffuse(), 0xFF0000u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(meshAt(batch, static_cast<std::size_t>(i))->getTriangleCount(), 1);
        EXPECT_EQ(meshAt(batch, static_cast<std::size_t>(i))->getGroup(), batch.groups[0].get());
    }
}

// Faces that cannot be used are left out without a message.
TEST_F(ThreeDsReaderTest, UnusableFacesAndGroupsAreLeftOut) {
    struct Case {
        const char* what;
        TdsChunk mesh;
        int figures;
        int triangles; // of the first figure
    };
    // The square has faces 0 and 1 and vertices 0 to 3. In the group {9, 1}, index 9 is dropped
    // and face 1 stays, giving one triangle. In the corner case, face {0, 2, 40} goes because 40
    // is past vertex 3, and {0, 1, 2} stays.
    const std::vector<Case> cases = {
        {"group face index 9 of 2", squareMesh({tdsFaceGroup("A", {9, 1})}), 1, 1},
        {"group of an unknown material", squareMesh({tdsFaceGroup("Nowhere", {0, 1})}), 0, 0},
        {"empty group stands for every face", squareMesh({tdsFaceGroup("A", {})}), 1, 2},
        {"corner index beyond the vertices",
         TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()), tdsFaces({{0, 1, 2}, {0, 2, 40}})}), 1, 1},
        {"no faces", TdsChunk(0x4100, {tdsVertices(tdsSquarePoints())}), 0, 0},
        {"no vertices", TdsChunk(0x4100, {tdsFaces(tdsSquareFaces())}), 0, 0},
    };
    for (const Case& c : cases) {
        // A read adds to the batch, and read() clears just the messages, so figures of the
        // previous case would be counted again without this reset. The new batch has also lost
        // what the fixture's constructor registered, hence the two lines that follow.
        batch = QxNativeReadBatch{};
        batch.defaultMaterial = &firstMaterial;
        batch.documentMaterials.emplace_back(firstMaterial.name, &firstMaterial);
        // Material "A" is in the file for every case, so the group that fails to find its material
        // is the one naming "Nowhere".
        ASSERT_TRUE(read(tdsFile({tdsMaterial("A"), tdsObject("M", c.mesh)}))) << c.what;
        EXPECT_EQ(static_cast<int>(batch.figures.size()), c.figures) << c.what;
        // The group is made from the object itself, so it is expected even where the mesh yields
        // no figure.
        EXPECT_EQ(batch.groups.size(), 1u) << c.what << ": the group stays";
        if (c.figures > 0) {
            EXPECT_EQ(meshAt(batch, 0)->getTriangleCount(), c.triangles) << c.what;
        }
        EXPECT_TRUE(messages.empty()) << c.what;
    }
}

TEST_F(ThreeDsReaderTest, OnlyTheFirstSubChunkOfAnObjectCounts) {
    // The empty 0x4010 chunk stands first and takes the one place that is read. The mesh behind it
    // is passed over, and the object leaves no group either, unlike an object whose mesh has no
    // usable faces.
    TdsChunk object(0x4000, {TdsChunk(0x4010), squareMesh()});
    object.name("Hidden");
    ASSERT_TRUE(read(tdsFile({object})));
    EXPECT_TRUE(batchEmpty());
}

TEST_F(ThreeDsReaderTest, MaterialValuesColoursAndPercentages) {
    // Material A mixes the float and byte colour chunks with the word and float percentage chunks.
    // 0xA053 occurs in both materials because its two percentage forms are treated differently
    // above 100 percent.
    const TdsChunk file = tdsFile({
        tdsMaterial("A", {TdsChunk(0xA010, {TdsChunk(0x0010).floats({1.0f, 0.5f, -0.25f})}),
                          TdsChunk(0xA020, {TdsChunk(0x0013).floats({2.0f, 0.0f, 0.25f})}),
                          TdsChunk(0xA030, {TdsChunk(0x0012).byte(1).byte(2).byte(3)}),
                          TdsChunk(0xA040, {TdsChunk(0x0030).word(50)}),
                          TdsChunk(0xA050, {TdsChunk(0x0031).floats({0.25f})}),
                          TdsChunk(0xA053, {TdsChunk(0x0030).word(150)})}),
        tdsMaterial("B", {TdsChunk(0xA053, {TdsChunk(0x0031).floats({1.5f})}),
                          TdsChunk(0xA084, {TdsChunk(0x0030).word(40)}),
                          TdsChunk(0xA020, {tdsColourBytes(10, 20, 30)})}),
    });
    ASSERT_TRUE(read(file));
    ASSERT_EQ(batch.materials.size(), 2u);
    const QxMaterial& a = *batch.materials[0];
    EXPECT_EQ(a.getAmbient(), 255u | 128u << 8 | 0u << 16) << "1.0 is 255, 0.5 is 128, below 0 is 0";
    // 2.0 is held at 255, and 0.25 gives 63.75, which rounds to 64.
    EXPECT_EQ(a.getDiffuse(), 255u | 0u << 8 | 64u << 16);
    EXPECT_EQ(a.getSpecular(), 1u | 2u << 8 | 3u << 16);
    // The word 50 is read as 0.50 and scaled by 128, giving 64.
    EXPECT_FLOAT_EQ(a.getShininess(), 64.0f);
    // The file stores the opposite of opacity: 0.25 in 0xA050 becomes 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(a.getOpacity(), 0.75f);
    EXPECT_DOUBLE_EQ(a.getReflection(), 1.0) << "an integer percentage of 150 gives 1.0";
    const QxMaterial& b = *batch.materials[1];
    EXPECT_NEAR(b.getReflection(), 1.5, 1e-7) << "a float percentage stays as stored";
    // With 0xA084 in the material, the colour from 0xA020 is expected as the emission. Here 0xA020
    // comes after 0xA084, so this order of the two must work. The word 40 gives the power 0.4.
    EXPECT_EQ(b.getEmission(), 10u | 20u << 8 | 30u << 16);
    EXPECT_NEAR(b.getEmissionPower(), 0.4, 1e-7);
}

TEST_F(ThreeDsReaderTest, TheFirstMaterialOfANameWinsTheDocumentsToo) {
    // Stands for a material the document already has. It is registered by name before the read, so
    // the file's own "Red" must not be added and the face group must resolve to this object.
    QxMaterial red(u"Red");
    batch.documentMaterials.emplace_back(red.name, &red);
    const TdsChunk file = tdsFile({
        tdsMaterial("Red"),
        tdsMaterial("Green", {TdsChunk(0xA020, {tdsColourBytes(0, 255, 0)})}),
        tdsMaterial("Green", {TdsChunk(0xA020, {tdsColourBytes(9, 9, 9)})}),
        tdsObject("M", squareMesh({tdsFaceGroup("Red", {0}), tdsFaceGroup("Green", {1})})),
    });
    ASSERT_TRUE(read(file));
    ASSERT_EQ(batch.materials.size(), 1u);
    // The first "Green" is kept: the second one would give 0x090909.
    EXPECT_EQ(batch.materials[0]->getDiffuse(), 0x00FF00u);
    ASSERT_EQ(batch.figures.size(), 2u);
    // Address comparisons tell the document's material from a new one that merely has the same
    // name.
    EXPECT_EQ(meshAt(batch, 0)->getMaterial(), &red);
    EXPECT_EQ(meshAt(batch, 1)->getMaterial(), batch.materials[0].get());
}

TEST_F(ThreeDsReaderTest, MapsAreFoundWithoutCaseAndGiveTextureCoordinates) {
    // The picture must lie below the folder the scene file is written to, because map names are
    // looked up from there.
    std::filesystem::create_directory(folder.file("tex"));
    writeTestPng3ds(folder.file("tex/wood.png"));
    // The first name differs from the file on disk in case and starts with a backslash, and the
    // second is spelled as on disk. Both must lead to tex/wood.png, with the backslashes taken as
    // folder separators and the leading one not as a root.
    const TdsChunk file = tdsFile({
        tdsMaterial("Wood", {tdsMap(0xA200, "\\TEX\\Wood.PNG"), tdsMap(0xA230, "tex\\wood.png")}),
        tdsObject("M", squareMesh({tdsFaceGroup("Wood", {0, 1})},
                                  {tdsMapping({{0, 0}, {1, 0}, {1, 1}, {0, 1}})})),
    });
    ASSERT_TRUE(read(file));
    EXPECT_TRUE(result.unreadableImages.empty());
    // Both maps name one file: it is decoded once, its texture named by the
    // first spelling.
    ASSERT_EQ(batch.textures.size(), 1u);
    EXPECT_EQ(batch.textures[0]->name, u"\\TEX\\Wood.PNG");
    EXPECT_EQ(batch.textures[0]->getImage().width(), 4);
    ASSERT_EQ(batch.figures.size(), 1u);
    QxTriangleMeshFigure* mesh = meshAt(batch, 0);
    // Asks for triangle 1, whose corners 0, 2 and 3 have different texture pairs, so a mix-up of
    // corners or of faces would show.
    const QxTriangleTexCoords* c = mesh->getTriangleTextureCoords(kTextureStandard, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->texture, batch.textures[0].get());
    // Face 1 is 0 2 3: u of its corners 0 1 0, v 0 1 1 (the build may start
    // the triangle at another corner, so compare as sets of pairs).
    std::multiset<std::pair<float, float>> uv;
    for (int k = 0; k < 3; ++k)
        uv.insert({c->u[k], c->v[k]});
    EXPECT_EQ(uv, (std::multiset<std::pair<float, float>>{{0, 0}, {1, 1}, {0, 1}}));
    ASSERT_NE(mesh->getTriangleTextureCoords(kTextureBump, 0), nullptr) << "the bump map is kind 1";
    EXPECT_EQ(mesh->getTriangleTextureCoords(kTextureBump, 0)->texture, batch.textures[0].get());
}

TEST_F(ThreeDsReaderTest, AnUnreadableMapIsListedOnceAndTheMaterialsStay) {
    // Two materials name the same missing picture, and the result must hold its name once. The
    // group of "A" lists no faces, which makes it cover both triangles.
    const TdsChunk file = tdsFile({
        tdsMaterial("A", {tdsMap(0xA200, "missing.jpg")}),
        tdsMaterial("B", {tdsMap(0xA200, "missing.jpg")}),
        tdsObject("M", squareMesh({tdsFaceGroup("A", {})}, {tdsMapping({{0, 0}, {1, 0}, {1, 1}, {0, 1}})})),
    });
    ASSERT_TRUE(read(file));
    EXPECT_EQ(result.unreadableImages, std::set<std::u16string>{u"missing.jpg"});
    EXPECT_EQ(batch.materials.size(), 2u);
    EXPECT_TRUE(batch.textures.empty());
    ASSERT_EQ(batch.figures.size(), 1u);
    // The file does have a mapping chunk with four pairs, but without a loaded texture the mesh
    // gets no texture coordinates.
    EXPECT_FALSE(meshAt(batch, 0)->hasTextureCoords());
}

TEST_F(ThreeDsReaderTest, LightsJoinTheBatchInTheirGroup) {
    // The 0x4610 floats are a target point (1, 2, 13) followed by the angles 30 and 45. The
    // position is added below, yet it is written before the sub-chunks, since a chunk's own data
    // always comes first.
    TdsChunk spot(0x4600, {TdsChunk(0x0010).floats({1.0f, 0.5f, 0.0f}),
                           TdsChunk(0x4610).floats({1, 2, 13, 30, 45})});
    spot.floats({1, 2, 3});
    // Without a 0x4610 sub-chunk the light must come out as a point light, with the direction (0,
    // 0, -1) and no spot attenuation.
    TdsChunk point(0x4600);
    point.floats({4, 5, 6});
    ASSERT_TRUE(read(tdsFile({tdsObject("Spot", spot), tdsObject("Lamp", point)})));
    ASSERT_EQ(batch.figures.size(), 2u);
    ASSERT_EQ(batch.groups.size(), 2u);
    auto* s = dynamic_cast<QxLightFigure*>(batch.figures[0].get());
    auto* p = dynamic_cast<QxLightFigure*>(batch.figures[1].get());
    // Either cast gives null if the figure is no light, so the test stops here before using the
    // pointers.
    ASSERT_TRUE(s && p);
    EXPECT_EQ(s->getGroup(), batch.groups[0].get());
    EXPECT_EQ(p->getGroup(), batch.groups[1].get());
    const QxLight& sl = s->getLight();
    EXPECT_EQ(sl.kind, kLightSpot);
    EXPECT_EQ(sl.colour, 255u | 128u << 8);
    EXPECT_DOUBLE_EQ(sl.power, 1.0);
    // The extent is the sum of the two angles, 30 + 45 = 75 degrees in radians, and the start
    // ratio is the first angle's share of it, 30 / 75 = 0.4.
    EXPECT_NEAR(sl.spotExtent, 75.0 * std::numbers::pi / 180.0, 1e-12);
    EXPECT_NEAR(sl.spotAttenuationStartRatio, 0.4, 1e-12);
    EXPECT_TRUE(sl.attenuationEnabled);
    EXPECT_TRUE(sl.spotAttenuationEnabled);
    // The direction runs from position to target and is not normalised: 13 - 3 = 10.
    EXPECT_NEAR(sl.direction.z, 10.0, 1e-6);
    const QxLight& pl = p->getLight();
    EXPECT_EQ(pl.kind, kLightPoint);
    EXPECT_EQ(pl.colour, 0xFFFFFFu) << "a light without a colour chunk is white";
    EXPECT_EQ(pl.direction, Qx3DPoint(0, 0, -1));
    EXPECT_FALSE(pl.spotAttenuationEnabled);
}

TEST_F(ThreeDsReaderTest, CamerasAreHandedBackAsStored) {
    TdsChunk camera(0x4700);
    // Eight floats in file order: position, target, roll and lens. Cameras go to the read result
    // instead of the batch, so the batch stays empty.
    camera.floats({1, 2, 3, 4, 6, 8, 15, 200});
    ASSERT_TRUE(read(tdsFile({tdsObject("Cam", camera)})));
    EXPECT_TRUE(batchEmpty()) << "a camera makes no group and no figure";
    ASSERT_EQ(result.cameras.size(), 1u);
    EXPECT_EQ(result.cameras[0].name, u"Cam");
    EXPECT_EQ(result.cameras[0].position, Qx3DPoint(1, 2, 3));
    EXPECT_EQ(result.cameras[0].target, Qx3DPoint(4, 6, 8));
    EXPECT_EQ(result.cameras[0].roll, 15.0f);
    EXPECT_EQ(result.cameras[0].lens, 200.0f);
}

TEST_F(ThreeDsReaderTest, TheAxisOptionTurnsFiguresLightsAndCameras) {
    // The option moves the axes in a cycle, (x, y, z) to (z, x, y), so (1, 2, 3) becomes (3, 1, 2)
    // and the camera target (4, 5, 6) becomes (6, 4, 5).
    options.threeDs.inputTopYtoZ = true;
    TdsChunk light(0x4600);
    light.floats({1, 2, 3});
    TdsChunk camera(0x4700);
    camera.floats({1, 2, 3, 4, 5, 6, 0, 40});
    // The first vertex alone turns into (3, 1, 2). The others become (3, 2, 2) and (3, 1, 4), and
    // no unturned vertex equals the point searched for.
    TdsChunk mesh(0x4100, {tdsVertices({Qx3DPoint(1, 2, 3), Qx3DPoint(2, 2, 3), Qx3DPoint(1, 4, 3)}),
                           tdsFaces({{0, 1, 2}})});
    ASSERT_TRUE(read(tdsFile({tdsObject("M", mesh), tdsObject("L", light), tdsObject("C", camera)})));
    ASSERT_EQ(batch.figures.size(), 2u);
    std::vector<Qx3DPoint> vertices;
    meshAt(batch, 0)->getVertices(vertices);
    EXPECT_NE(std::find(vertices.begin(), vertices.end(), Qx3DPoint(3, 1, 2)), vertices.end());
    EXPECT_EQ(dynamic_cast<QxLightFigure&>(*batch.figures[1]).getLight().position, Qx3DPoint(3, 1, 2));
    EXPECT_EQ(result.cameras.at(0).position, Qx3DPoint(3, 1, 2));
    EXPECT_EQ(result.cameras.at(0).target, Qx3DPoint(6, 4, 5));
}

TEST_F(ThreeDsReaderTest, AFileNotBeginningWithTheMainChunkIsRefused) {
    TdsBytes bytes = tdsFile({tdsObject("Box", squareMesh())}).bytes();
    // Ids are stored low byte first, so this turns the main id 0x4D4D into 0x4D4C while the rest
    // of the file stays intact.
    bytes[0] = 0x4C;
    EXPECT_FALSE(read(bytes));
    EXPECT_EQ(messageTexts(), std::vector<std::u16string>{u"正しい3dsファイルではありません。"});
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.front().warning);
    EXPECT_TRUE(batchEmpty());
    // A single byte cannot hold the two-byte id, so it is refused with the same text. read()
    // clears the messages first, which is why one text is expected again.
    EXPECT_FALSE(read(TdsBytes{0x4D}));
    EXPECT_EQ(messageTexts(), std::vector<std::u16string>{u"正しい3dsファイルではありません。"});
}

// Every damage ends the read with the damaged-file message and takes back
// what was read before it (here a material, a group and a figure).
TEST_F(ThreeDsReaderTest, DamagedFilesFailAndAddNothing) {
    // The damaged chunk goes last in the editor chunk, so that the material and the box have been
    // read by the time the damage is met and there is something to take back.
    const auto withDamage = [](TdsChunk damaged) {
        return tdsFile({tdsMaterial("A"), tdsObject("Box", squareMesh()), std::move(damaged)});
    };
    TdsChunk zeroLength(0x4000, {});
    zeroLength.name("Z");
    // Zero is written as given, since just a negative length asks for the true one. It is less
    // than the six bytes of the header itself.
    zeroLength.length = 0;
    TdsChunk pastParent = tdsObject("P", squareMesh());
    // 4000 is more than the whole file holds, so the chunk claims to run beyond the editor chunk
    // around it.
    pastParent.length = 4000;
    TdsChunk tooManyVertices(0x4100, {tdsVertices(tdsSquarePoints())});
    // Replaces the low byte of the vertex count: 4 becomes 255, with data for four.
    tooManyVertices.children[0].data[0] = 0xFF;
    TdsChunk tooManyFaces(0x4100, {tdsVertices(tdsSquarePoints()), tdsFaces(tdsSquareFaces())});
    // Replaces the high byte of the face count: 2 becomes 0x4002, which is 16386.
    tooManyFaces.children[1].data[1] = 0x40;
    TdsChunk tooManyGroupFaces = squareMesh({tdsFaceGroup("A", {0, 1})});
    // The group's data starts with "A" and its NUL, so byte 2 is the low byte of the face count: 2
    // becomes 48.
    tooManyGroupFaces.children[1].children[0].data[2] = 0x30;
    TdsChunk tooManyPairs = squareMesh({}, {tdsMapping({{0, 0}})});
    // Child 2 is the mapping chunk, behind vertices and faces. Its count says nine pairs where one
    // is stored.
    tooManyPairs.children[2].data[0] = 9;
    TdsChunk unendedName(0xAFFF, {TdsChunk(0xA000).byte('a').byte('b')});
    TdsChunk shortLight(0x4600);
    // Two of the three position floats, 8 bytes where 12 are needed.
    shortLight.floats({1, 2});

    struct Case {
        const char* what;
        TdsBytes bytes;
    };
    std::vector<Case> cases = {
        {"sub-chunk of length 0", withDamage(zeroLength).bytes()},
        {"sub-chunk past its parent", withDamage(pastParent).bytes()},
        {"vertex count beyond the chunk", withDamage(tdsObject("V", tooManyVertices)).bytes()},
        {"face count beyond the chunk", withDamage(tdsObject("F", tooManyFaces)).bytes()},
        {"group face count beyond the chunk", withDamage(tdsObject("G", tooManyGroupFaces)).bytes()},
        {"texture pair count beyond the chunk", withDamage(tdsObject("T", tooManyPairs)).bytes()},
        {"name without its NUL", withDamage(unendedName).bytes()},
        {"light position cut short", withDamage(tdsObject("L", shortLight)).bytes()},
    };
    TdsChunk longMain = tdsFile({tdsMaterial("A"), tdsObject("Box", squareMesh())});
    // Setting the length changes the header field but not the number of bytes written, so the main
    // chunk claims exactly one byte more than the file has.
    longMain.length = static_cast<std::int64_t>(longMain.bytes().size()) + 1;
    cases.push_back({"main chunk longer than the file", longMain.bytes()});
    TdsBytes cut = tdsFile({tdsMaterial("A"), tdsObject("Box", squareMesh())}).bytes();
    // The lengths in the headers still describe the uncut file.
    cut.resize(cut.size() - 5);
    cases.push_back({"file cut short", cut});
    // The id is right but the six-byte header is incomplete, so this counts as damage and not as a
    // file of another kind.
    cases.push_back({"file of four bytes", TdsBytes{0x4D, 0x4D, 6, 0}});

    // The batch is not reset between the cases, so anything a failed read left behind would also
    // fail the cases after it.
    for (const Case& c : cases) {
        EXPECT_FALSE(read(c.bytes)) << c.what;
        EXPECT_EQ(messageTexts(), std::vector<std::u16string>{tdsDamaged}) << c.what;
        ASSERT_FALSE(messages.empty()) << c.what;
        EXPECT_TRUE(messages.front().warning) << "shown with the warning icon: " << c.what;
        EXPECT_TRUE(batchEmpty()) << c.what;
    }
}

TEST_F(ThreeDsReaderTest, AnEmptyChunkHasNoSubChunksAndTrailingBytesAreIgnored) {
    TdsChunk editor(0x3D3D);
    // The material is a child of the main chunk and not of the editor chunk, so it is skipped
    // without an error.
    TdsChunk main(0x4D4D, {editor, tdsMaterial("A")});
    main.data = {};
    TdsBytes bytes = main.bytes();
    ASSERT_TRUE(read(bytes)) << "an empty editor chunk, then a material outside it";
    EXPECT_TRUE(batchEmpty());
    // Three bytes after the editor's last sub-chunk, inside the editor and
    // the main chunk (lengths at offsets 2 and 18).
    TdsBytes withTail = tdsFile({tdsMaterial("A")}).bytes();
    withTail.insert(withTail.end(), {1, 2, 3});
    // Both length fields must grow with the data, or the tail would lie outside the chunks. The
    // main length goes from 36 to 39 and the editor's from 20 to 23, so changing the low byte is
    // enough.
    withTail[2] += 3;
    withTail[18] += 3;
    EXPECT_TRUE(read(withTail)) << "fewer than six bytes after the last sub-chunk";
    EXPECT_EQ(batch.materials.size(), 1u);
}

TEST_F(ThreeDsReaderTest, AStopRequestEndsTheReadSilently) {
    // Set before the read starts. The read must return false as a damaged file does, but without a
    // message.
    stop = true;
    EXPECT_FALSE(read(tdsFile({tdsMaterial("A"), tdsObject("Box", squareMesh())})));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(batchEmpty());
}

TEST_F(ThreeDsReaderTest, NamesAreCodePage932AndLongNamesKeepTheirStart) {
    // "箱" in code page 932 is 0x94 0xA0.
    std::string longName(2000, 'n');
    // The object follows the overlong name, so finding it shows that the reader moves on by the
    // chunk's length and not by the characters it kept.
    ASSERT_TRUE(read(tdsFile({tdsMaterial(longName), tdsObject("\x94\xA0", squareMesh())})));
    EXPECT_EQ(batch.groups.at(0)->name, u"箱");
    // 1029 of the 2000 characters are kept, and the rest is dropped without failing the read.
    EXPECT_EQ(batch.materials.at(0)->name, std::u16string(1029, u'n'));
}

} // namespace
