// The MTL reader through OBJ files that name their libraries: colours and
// values, texture layers and their images, names with folders and blanks,
// and images that cannot be read.

#include "tests/exchange/obj_test_support.h"

#include "exchange/obj/QxMtlReader.h"
#include "exchange/options/QxReadErrorImageNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Vertices only, without texture coordinates or faces; each test adds the faces it needs.
const std::string kMtlTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// The image names the read handed on for the error list.
std::vector<std::u16string> mtlFailedNames(const ObjReadRun& run) {
    // The pointer form of any_cast gives null when the read handed on nothing or something of
    // another type, so the result is then an empty list and not an exception.
    if (const auto* errors = std::any_cast<QxReadImageErrors>(&run.readerData))
        return errors->names;
    return {};
}

// The texture of layer `kind` on the first face of figure `i` (null: none).
const QxTexture* mtlLayerTexture(const ObjReadRun& run, std::size_t i, int kind) {
    QxSDivFaceCorners corners;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(run.surface(i)->controlMesh()->getFaceVertices(0, corners));
    // A face without any texture array and a face whose array lacks this layer both count as
    // having no texture.
    if (corners.texCoords == nullptr || corners.texCoords[kind] == nullptr)
        return nullptr;
    const QxTexture* texture = nullptr;
    std::memcpy(&texture, &corners.texCoords[kind]->identifier, sizeof(texture));
    return texture;
}

// The value times 255 loses its fraction and keeps its low eight bits: 0.5 gives 127.5 and so 127;
// 1.2 gives 306, and 306 - 256 = 50; -0.004 gives -1 and so 255; -1 gives -255 and so 1.
TEST(MtlReader, ColourBytesAreTruncatedAndWrapped) {
    struct Case {
        float value;
        std::uint8_t byte;
    };
    const Case cases[] = {{1.0f, 255}, {0.5f, 127}, {0.0f, 0},    {1.2f, 50},
                          {0.8f, 204}, {-0.004f, 255}, {-1.0f, 1}, {1e30f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(mtlColorByte(c.value), c.byte) << c.value;
}

TEST(MtlReader, LinesSetTheCurrentMaterialsValues) {
    ObjReadRun run;
    // Covers incomplete and surplus values as well: "Kd 1 2" has too few numbers and leaves A's
    // colour alone, the fourth number of "Kd 1.2 0 0 9" is ignored, a bare "newmtl" starts a
    // material with an empty name, and a bare "Ns" changes nothing.
    run.write("m.mtl", "Kd 0 0 1\n"              // before any material: ignored
                       "newmtl A\nKd 1 0.5 0\nKs 0 0 1\nNs 12.5\nd 0.25\nKd 1 2\n"
                       "newmtl B\nKa 0.2 0.2 0.2\nKd 0.8 0.8 0.8\nTr 0.25\nKd 1.2 0 0 9\n"
                       "newmtl\nNs\nunknown 1 2 3\n");
    // No face names a material here, yet all three of the library must reach the batch.
    run.write("a.obj", "mtllib m.mtl\n" + kMtlTriangle + "f 1 2 3\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.materials.size(), 3u);
    const QxMaterial& a = *run.batch.materials[0];
    const QxMaterial& b = *run.batch.materials[1];
    const QxMaterial& unnamed = *run.batch.materials[2];
    EXPECT_EQ(a.name, u"A");
    EXPECT_EQ(a.getDiffuse(), 32767u);
    EXPECT_EQ(a.getAmbient(), 32767u); // linked on a new material
    // Blue is the high byte of the colour, so "0 0 1" gives 255 * 65536.
    EXPECT_EQ(a.getSpecular(), 0xFF0000u);
    EXPECT_EQ(a.getShininess(), 12.5f);
    EXPECT_EQ(a.getOpacity(), 0.25f);
    // "Ka" then "Kd": the later decides both; "Tr" is "d"; 1.2 gives 50.
    EXPECT_EQ(b.getDiffuse(), 50u);
    EXPECT_EQ(b.getAmbient(), 50u);
    EXPECT_EQ(b.getOpacity(), a.getOpacity());
    EXPECT_EQ(unnamed.name, u"");
    // Compared with a newly made material, so the test still holds if the defaults change.
    EXPECT_EQ(unnamed.getDiffuse(), QxMaterial().getDiffuse());
    EXPECT_EQ(unnamed.getShininess(), QxMaterial().getShininess());
}

TEST(MtlReader, LayersBeforeTheFirstMaterialGoToIt) {
    ObjReadRun run;
    writeObjTestPng(run.folder.file("bump.png"));
    writeObjTestPng(run.folder.file("base.png"));
    run.write("m.mtl", "map_Bump bump.png\nnewmtl A\nmap_Kd base.png\nmap_D base.png\nnewmtl B\n");
    // The bare "g" starts a second figure, so index 0 below is the face with A and index 1 the
    // face with B.
    run.write("a.obj", "mtllib m.mtl\n" + kMtlTriangle + "usemtl A\nf 1 2 3\ng\nusemtl B\nf 1 2 3\n");
    ASSERT_TRUE(run.read("a.obj"));
    // Two textures for three map lines: base.png serves two layers but is loaded once.
    ASSERT_EQ(run.batch.textures.size(), 2u);
    const QxTexture* bump = run.batch.textures[0].get();
    const QxTexture* base = run.batch.textures[1].get();
    EXPECT_EQ(bump->name, u"bump.png");
    // The checks fix the layer numbers: map_Kd is 0, map_Bump is 1 and map_D is 2.
    EXPECT_EQ(mtlLayerTexture(run, 0, 0), base);
    EXPECT_EQ(mtlLayerTexture(run, 0, 1), bump);
    EXPECT_EQ(mtlLayerTexture(run, 0, 2), base);
    // B has no layer: its faces get no texture slot.
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(mtlLayerTexture(run, 1, kind), nullptr) << kind;
}

// In one group, faces of a textured range get the corners' coordinates; faces
// of a plain range carry no texture array, and their part of the surface maps
// no kind, as the textured part maps its layer.
TEST(MtlReader, PlainRangeBesideATexturedOneMapsNothing) {
    ObjReadRun run;
    writeObjTestPng(run.folder.file("base.png"));
    run.write("m.mtl", "newmtl A\nmap_Kd base.png\nnewmtl B\n");
    // The second face names texture coordinates too, but its material B has no map, so they must
    // not reach the face.
    run.write("a.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                       "vt 0 0\nvt 1 0\nvt 0 1\nvt 0.5 0.25\n"
                       "usemtl A\nf 1/1 2/2 3/3\nusemtl B\nf 2/2 4/4 3/3\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.figures.size(), 1u);
    ASSERT_EQ(run.batch.textures.size(), 1u);
    const QxTexture* base = run.batch.textures[0].get();
    QxSDivSurfaceFigure* figure = run.surface(0);
    QxSDivFaceCorners corners;
    ASSERT_TRUE(figure->controlMesh()->getFaceVertices(0, corners));
    ASSERT_NE(corners.texCoords, nullptr);
    ASSERT_NE(corners.texCoords[0], nullptr);
    EXPECT_EQ(corners.texCoords[0]->getLength(), 3);
    // Corner 1 uses the second coordinate pair, "vt 1 0", so its U is 1.
    EXPECT_FLOAT_EQ(corners.texCoords[0]->getU()[1], 1.0f);
    for (int kind = 1; kind < 7; ++kind)
        EXPECT_EQ(corners.texCoords[kind], nullptr) << kind;
    ASSERT_TRUE(figure->controlMesh()->getFaceVertices(1, corners));
    EXPECT_EQ(corners.texCoords, nullptr);
    // The surface waits for its first frame; then level 0 gives each
    // triangle's three quads, two triangles each.
    EXPECT_EQ(figure->subdivisionCache, nullptr);
    EXPECT_EQ(figure->getSubdividedTriangleCount(), 0);
    // The triangles exist only after this update; before it the count is 0.
    ASSERT_TRUE(figure->updateSubdivision());
    ASSERT_EQ(figure->getSubdividedTriangleCount(), 12);
    // Two faces of three quads, each of two triangles, make 12. Triangles 0 to 5 come from the
    // textured face and 6 to 11 from the plain one, which must answer false and leave the texture
    // null.
    for (std::int64_t t = 0; t < 12; ++t) {
        QxTexture* texture = nullptr;
        double u[3], v[3];
        EXPECT_EQ(figure->getSubdividedTriangleTexCoords(t, 0, texture, u, v), t < 6) << t;
        EXPECT_EQ(texture, t < 6 ? base : nullptr) << t;
        for (int kind = 1; kind < 7; ++kind)
            EXPECT_FALSE(figure->getSubdividedTriangleTexCoords(t, kind, texture, u, v)) << t;
    }
}

TEST(MtlReader, OneImageReadOnceForEveryMaterialAndLibrary) {
    ObjReadRun run;
    writeObjTestPng(run.folder.file("wood.png"));
    // The image is shared within one library, by A and B, and across libraries, by C. B is used by
    // no face but still counts among the three materials.
    run.write("m.mtl", "newmtl A\nmap_Kd wood.png\nnewmtl B\nmap_Kd wood.png\n");
    run.write("n.mtl", "newmtl C\nmap_Kd wood.png\n");
    run.write("a.obj", "mtllib m.mtl\nmtllib n.mtl\n" + kMtlTriangle +
                           "usemtl A\nf 1 2 3\ng\nusemtl C\nf 1 2 3\n");
    ASSERT_TRUE(run.read("a.obj"));
    ASSERT_EQ(run.batch.textures.size(), 1u);
    EXPECT_EQ(mtlLayerTexture(run, 0, 0), run.batch.textures[0].get());
    EXPECT_EQ(mtlLayerTexture(run, 1, 0), run.batch.textures[0].get());
    EXPECT_EQ(run.batch.materials.size(), 3u);
}

TEST(MtlReader, ImageNamesAreFoundBesideTheLibrary) {
    struct Case {
        const char* name;
        std::string line;      // the map line's name part
        std::string file;      // the image on disk, below the library's folder
        std::u16string stored; // the texture's name
    };
    // The first name is found despite its leading slash, its backslash and its letter case; the
    // stored name drops the slash but keeps the case. Forward slashes are stored as backslashes,
    // and the two blanks of the third name become one.
    const Case cases[] = {
        {"folder and case", "/tex\\Wood.PNG", "tex/wood.png", u"tex\\Wood.PNG"},
        {"forward slashes", "tex/wood.png", "tex/wood.png", u"tex\\wood.png"},
        {"blanks joined", "my  wood.png", "my wood.png", u"my wood.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case has its own folder, so an image written for an earlier case
        // cannot be found by mistake.
        ObjReadRun run;
        std::filesystem::create_directories(run.folder.file("lib/tex"));
        writeObjTestPng(run.folder.file("lib/" + c.file));
        run.write("lib/m.mtl", "newmtl A\nmap_Kd " + c.line + "\n");
        // The library lies one folder below the OBJ file, so its images are found only if names
        // are resolved from the library's folder and not from the OBJ file's.
        run.write("a.obj", "mtllib lib\\m.mtl\n" + kMtlTriangle + "usemtl A\nf 1 2 3\n");
        ASSERT_TRUE(run.read("a.obj"));
        ASSERT_EQ(run.batch.textures.size(), 1u);
        EXPECT_EQ(run.batch.textures[0]->name, c.stored);
        EXPECT_EQ(mtlLayerTexture(run, 0, 0), run.batch.textures[0].get());
        EXPECT_TRUE(mtlFailedNames(run).empty());
    }
}

TEST(MtlReader, ImagesThatCannotBeReadAreListedOnce) {
    ObjReadRun run;
    run.write("bad.png", "not a picture");
    // Three ways to fail: a file that does not exist, one that holds no picture, and a name with
    // an unknown extension. Two materials name missing.png, but it may be listed only once.
    run.write("m.mtl", "newmtl A\nmap_Kd missing.png\nmap_Bump bad.png\nmap_D picture.xyz\n"
                       "newmtl B\nmap_Kd missing.png\n");
    run.write("a.obj", "mtllib m.mtl\n" + kMtlTriangle + "usemtl A\nf 1 2 3\n");
    ASSERT_TRUE(run.read("a.obj"));
    EXPECT_TRUE(run.batch.textures.empty());
    // The expected list is in alphabetical order, not in the order of the map lines, which name
    // missing.png first.
    EXPECT_EQ(mtlFailedNames(run),
              (std::vector<std::u16string>{u"bad.png", u"missing.png", u"picture.xyz"}));
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(mtlLayerTexture(run, 0, kind), nullptr) << kind;
    // A failed image does not fail the read or raise a message; its name is only handed on with
    // the reader's data.
    EXPECT_TRUE(run.messages.empty());
}

TEST(MtlReader, LibraryWithoutMaterialsStillLoadsItsImages) {
    ObjReadRun run;
    writeObjTestPng(run.folder.file("t.png"));
    run.write("m.mtl", "map_Kd t.png\nKd 1 0 0\n");
    // The second library does not exist; the read must go on without it and still deliver the
    // figure.
    run.write("a.obj", "mtllib m.mtl\nmtllib missing.mtl\n" + kMtlTriangle + "f 1 2 3\n");
    ASSERT_TRUE(run.read("a.obj"));
    // Without a "newmtl" line no material holds the map, but its image still has to arrive in the
    // batch.
    EXPECT_TRUE(run.batch.materials.empty());
    EXPECT_EQ(run.batch.textures.size(), 1u);
    ASSERT_EQ(run.batch.figures.size(), 1u);
}

} // namespace
