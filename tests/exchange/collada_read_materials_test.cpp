// Collada effects into materials: colours, shininess, opacity, the
// ambient-diffuse link, names and textures through samplers and surfaces.

#include "tests/exchange/collada_read_test_support.h"

#include "exchange/options/QxReadErrorImageNames.h"

namespace {

// One effect "e" with the given profile_COMMON content, used by material
// "mat", over a triangle bound to it.
std::string colladaMaterialsDocument(const std::string& profile, const std::string& images = "",
                                     const std::string& extraMaterials = "") {
    // The profile text goes in unchanged, so a caller can put <newparam> elements ahead of the
    // technique. The triangle's two inputs make each corner a pair, "0 0 1 1 2 2", so corner k
    // uses position k and texture coordinate k, the latter being (0, 0), (1, 0) and (0, 1). Extra
    // materials follow "mat", which therefore stays the first in the library.
    return colladaTestDocument(
        images +
        "<library_materials><material id=\"mat\" name=\"Paint\"><instance_effect url=\"#e\"/>"
        "</material>" + extraMaterials + "</library_materials>"
        "<library_effects><effect id=\"e\"><profile_COMMON>" + profile +
        "</profile_COMMON></effect></library_effects>"
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                            "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" "
                            "source=\"#g-v\" offset=\"0\"/><input semantic=\"TEXCOORD\" "
                            "source=\"#g-uv\" offset=\"1\"/><p>0 0 1 1 2 2</p></triangles>",
                            {0, 0, 1, 0, 0, 1}) +
        "</library_geometries>" + colladaTestScene("", "mat"));
}

// Takes any run of channel elements, even an empty one, which gives a valid technique with no
// values set.
std::string colladaPhong(const std::string& channels) {
    return "<technique sid=\"t\"><phong>" + channels + "</phong></technique>";
}

// The numbers are passed on as text, so a test can leave out the alpha or go beyond the range 0 to
// 1.
std::string colladaColour(const char* channel, const char* rgba) {
    return std::string("<") + channel + "><color>" + rgba + "</color></" + channel + ">";
}

} // namespace

TEST(ColladaReadMaterialsTest, ColoursAndShininessBecomeMaterialValues) {
    struct Case {
        const char* what;
        std::string technique;
        std::uint32_t diffuse;
        float shininess;
    };
    // Colours are packed with red in the lowest byte, so pure red is 0x0000ff. Channels are
    // clamped and then cut off rather than rounded: 0.5 × 255 = 127.5 becomes 0x7f, and "1.5 2 -1"
    // becomes full red, full green and no blue, 0x00ffff. A phong shininess of 20 is kept, while a
    // blinn value of 0.5 arrives as 64, which is 128 times as much. A shininess of -1 marks a case
    // that checks the colour instead.
    const Case cases[] = {
        {"red", colladaPhong(colladaColour("diffuse", "1 0 0 1")), 0x0000ffu, -1},
        {"grey", colladaPhong(colladaColour("diffuse", "0.5 0.5 0.5")), 0x7f7f7fu, -1},
        {"bright", colladaPhong(colladaColour("diffuse", "1.5 2 -1 1")), 0x00ffffu, -1},
        {"phong 20", colladaPhong("<shininess><float>20</float></shininess>"), 0, 20.0f},
        {"blinn 0.5", "<technique><blinn><shininess><float>0.5</float></shininess></blinn></technique>",
         0, 64.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColladaReadRun run;
        ASSERT_TRUE(run.read(colladaMaterialsDocument(c.technique)));
        ASSERT_EQ(run.batch.materials.size(), 1u);
        const QxMaterial& material = *run.batch.materials[0];
        // The name comes from the <material> element, not from the effect, although the values are
        // the effect's.
        EXPECT_EQ(material.name, u"Paint");
        if (c.shininess < 0)
            EXPECT_EQ(material.getDiffuse(), c.diffuse);
        else
            EXPECT_FLOAT_EQ(material.getShininess(), c.shininess);
        // Compares addresses: the figure has to point at the very material in the batch, not at an
        // equal one.
        EXPECT_EQ(run.batch.figures.at(0)->getMaterial(), run.batch.materials[0].get());
    }
}

TEST(ColladaReadMaterialsTest, TransparencyGivesOpacity) {
    struct Case {
        const char* what;
        std::string channels;
        float opacity;
    };
    // A null opaque leaves the attribute out, so the reader has to fall back on its own rule for
    // the colour given.
    const auto transparent = [](const char* opaque, const char* colour) {
        return std::string("<transparent") + (opaque ? std::string(" opaque=\"") + opaque + "\"" : "") +
               "><color>" + colour + "</color></transparent>";
    };
    const auto t = [](const char* value) {
        return std::string("<transparency><float>") + value + "</float></transparency>";
    };
    // With A_ONE the opacity is the colour's alpha times the transparency, so 1 × 0.3 gives 0.3,
    // and a missing colour counts as alpha 1. Without the attribute the colour decides: black with
    // 0.2 gives an opacity of 0.2, while white, or no colour at all, gives a fully opaque material
    // whatever the transparency says.
    const Case cases[] = {
        {"A_ONE white, t 1", transparent("A_ONE", "1 1 1 1") + t("1"), 1.0f},
        {"A_ONE white, t 0.3", transparent("A_ONE", "1 1 1 1") + t("0.3"), 0.3f},
        {"black, t 0.2", transparent(nullptr, "0 0 0 1") + t("0.2"), 0.2f},
        {"white without opaque", transparent(nullptr, "1 1 1") + t("0.4"), 1.0f},
        {"no colour, no opaque", t("0.4"), 1.0f},
        {"no colour, A_ONE", "<transparent opaque=\"A_ONE\"/>" + t("0.4"), 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColladaReadRun run;
        ASSERT_TRUE(run.read(colladaMaterialsDocument(colladaPhong(c.channels))));
        EXPECT_NEAR(run.batch.materials.at(0)->getOpacity(), c.opacity, 1e-6);
    }
}

TEST(ColladaReadMaterialsTest, EqualAmbientAndDiffuseAreLinked) {
    ColladaReadRun run;
    // Ambient and diffuse are equal here, so the material must treat ambient as following diffuse
    // rather than as a value of its own.
    ASSERT_TRUE(run.read(colladaMaterialsDocument(colladaPhong(
        colladaColour("ambient", "0.5 0.5 0.5 1") + colladaColour("diffuse", "0.5 0.5 0.5 1")))));
    EXPECT_FALSE(run.batch.materials.at(0)->isAmbientSeparate());

    ASSERT_TRUE(run.read(colladaMaterialsDocument(colladaPhong(
        colladaColour("ambient", "0.2 0.2 0.2 1") + colladaColour("diffuse", "0.8 0.8 0.8 1")))));
    // The reference is taken only after the second read, because that read replaces the batch's
    // materials. The values follow from 0.2 × 255 = 51 = 0x33 and 0.8 × 255 = 204 = 0xcc.
    const QxMaterial& apart = *run.batch.materials.at(0);
    EXPECT_TRUE(apart.isAmbientSeparate());
    EXPECT_EQ(apart.getAmbient(), 0x333333u);
    EXPECT_EQ(apart.getDiffuse(), 0xccccccu);
}

TEST(ColladaReadMaterialsTest, TexturesResolveThroughSamplerAndSurface) {
    // The chain runs backwards through the sids: the texture names the sampler "S", the sampler's
    // source is the surface "F", and the surface's init_from is the image "I", which holds the
    // file name.
    const std::string params =
        "<newparam sid=\"F\"><surface type=\"2D\"><init_from>I</init_from></surface></newparam>"
        "<newparam sid=\"S\"><sampler2D><source>F</source></sampler2D></newparam>";
    const std::string image = "<library_images><image id=\"I\" name=\"wood\"><init_from>"
                              "tex.png</init_from></image></library_images>";
    struct Case {
        const char* what;
        std::string diffuseTexture;
        bool textured;
    };
    // Naming the image directly skips that chain. The image is still loaded into the batch, but
    // the mesh gets no texture coordinates for it.
    const Case cases[] = {{"through the sampler", "S", true}, {"naming the image", "I", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColladaReadRun run;
        // The file has to exist before the read, since the image's relative path is looked up in
        // the run's folder.
        writeColladaTestPng(run.folder.file("tex.png"));
        const std::string technique = colladaPhong("<diffuse><texture texture=\"" +
                                                   c.diffuseTexture + "\" texcoord=\"uv\"/></diffuse>");
        ASSERT_TRUE(run.read(colladaMaterialsDocument(params + technique, image)));
        ASSERT_EQ(run.batch.textures.size(), 1u);
        EXPECT_EQ(run.batch.textures[0]->name, u"wood");
        auto* mesh = run.figure<QxTriangleMeshFigure>(0);
        ASSERT_NE(mesh, nullptr);
        const QxTriangleTexCoords* coords = mesh->getTriangleTextureCoords(0, 0);
        ASSERT_EQ(coords != nullptr, c.textured);
        if (coords != nullptr) {
            EXPECT_EQ(coords->texture, run.batch.textures[0].get());
            // Corner 1 has the coordinate (1, 0) and corner 2 has (0, 1), so these two checks
            // would notice swapped axes, a flipped v or a wrong offset.
            EXPECT_FLOAT_EQ(coords->u[1], 1.0f);
            EXPECT_FLOAT_EQ(coords->v[2], 1.0f);
            // The texture sits on the diffuse channel, found above as kind 0; the other kinds must
            // stay without coordinates.
            for (int kind = 1; kind < 7; ++kind)
                EXPECT_EQ(mesh->getTriangleTextureCoords(kind, 0), nullptr) << kind;
        }
    }
}

TEST(ColladaReadMaterialsTest, ImagePathsDecodeAndUnreadableOnesAreListed) {
    ColladaReadRun run;
    writeColladaTestPng(run.folder.file("a b.png"));
    writeColladaTestPng(run.folder.file("\xE3\x81\x82.png"));
    // Images "a" and "b" reach the two files written above, one by an absolute file URL with a
    // coded space and one by a relative name whose coded bytes are those of the file name. The
    // other three point at files that do not exist, and two of them share one name.
    const std::string images =
        "<library_images>"
        "<image id=\"a\"><init_from>file://" + run.folder.path() + "/a%20b.png</init_from></image>"
        "<image id=\"b\"><init_from>%E3%81%82.png</init_from></image>"
        "<image id=\"c\"><init_from>file:///C:/tex/missing.png</init_from></image>"
        "<image id=\"d\"><init_from>gone.png</init_from></image>"
        "<image id=\"e\"><init_from>gone.png</init_from></image>"
        "</library_images>";
    ASSERT_TRUE(run.read(colladaMaterialsDocument(colladaPhong(""), images)));
    ASSERT_EQ(run.batch.textures.size(), 2u);
    // An image without a name attribute takes its id as the texture name.
    EXPECT_EQ(run.batch.textures[0]->name, u"a");
    // The pointer form of any_cast gives null when the reader stored nothing or another type, so
    // the next line fails cleanly instead of throwing.
    const auto* errors = std::any_cast<QxReadImageErrors>(&run.readerData);
    ASSERT_NE(errors, nullptr);
    EXPECT_EQ(errors->names, (std::vector<std::u16string>{u"C:/tex/missing.png", u"gone.png"}));
}

TEST(ColladaReadMaterialsTest, AnEffectUsedByTwoMaterialsIsNamedAfterTheFirst) {
    ColladaReadRun run;
    ASSERT_TRUE(run.read(colladaMaterialsDocument(
        colladaPhong(""), "", "<material id=\"other\" name=\"Second\"><instance_effect url=\"#e\"/></material>")));
    // Materials are made per effect, so two <material> elements pointing at "#e" give one entry,
    // and the later name "Second" is not used.
    ASSERT_EQ(run.batch.materials.size(), 1u);
    EXPECT_EQ(run.batch.materials[0]->name, u"Paint");
}

TEST(ColladaReadMaterialsTest, AFileWithoutEffectsUsesTheFirstMaterial) {
    ColladaReadRun run;
    const std::string document = colladaTestDocument(
        "<library_geometries>" +
        colladaTestGeometry({0, 0, 0, 1, 0, 0, 0, 1, 0},
                            "<triangles material=\"m\" count=\"1\"><input semantic=\"VERTEX\" "
                            "source=\"#g-v\" offset=\"0\"/><p>0 1 2</p></triangles>") +
        "</library_geometries>" + colladaTestScene(""));
    ASSERT_TRUE(run.read(document));
    ASSERT_EQ(run.batch.figures.size(), 1u);
    // The group still names the symbol "m", but with no material library to resolve it the figure
    // falls back on the run's own first material, compared by address, instead of having none.
    EXPECT_EQ(run.batch.figures[0]->getMaterial(), &run.firstMaterial);
}
