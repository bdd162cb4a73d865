// The pictures a read's materials name, through the read's texture cache:
// one file named through many spellings (folder steps, letter case, a link)
// decodes once in every reader that loads textures; its pixels count in the
// read's budget; and a stop request raised after the first picture ends
// the read before the next one is decoded.

#include "tests/exchange/threeds_test_support.h"

#include "exchange/collada/QxColladaImport.h"
#include "exchange/obj/QxObjReader.h"
#include "exchange/vrml/QxVrmlReader.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "tests/exchange/exchange_test_support.h"
#include "tests/materials/image_file_test_support.h"

#include <gtest/gtest.h>

#include <any>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The names the files below give one picture, a.png.
const std::vector<std::string> kPictureSpellings = {"a.png",        "./a.png", "././a.png",
                                                    "sub/../a.png", "A.PNG",   "link.png"};
// One picture is 6 * 4 = 24 pixels, the unit in which the budget test below counts.
constexpr int kPictureWidth = 6;
constexpr int kPictureHeight = 4;

// Sets up the files behind kPictureSpellings. The folder sub has to exist for "sub/../a.png" to
// resolve, and link.png points to a.png. No file is written as A.PNG, so on a file system that
// tells case apart the reader has to match it to a.png. The files b.png and c.png have the same
// content as a.png but are separate files, so they count as separate pictures.
void writeTexturePictures(const WqzTestFolder& folder) {
    QxImageBuffer image(kPictureWidth, kPictureHeight);
    image.fillRect(0, 0, 2, 1, 200, 100, 50);
    writeImageFile(folder.file("a.png"), image, QxGrayImage(), false);
    writeImageFile(folder.file("b.png"), image, QxGrayImage(), false);
    writeImageFile(folder.file("c.png"), image, QxGrayImage(), false);
    std::filesystem::create_directory(folder.file("sub"));
    std::filesystem::create_symlink(folder.file("a.png"), folder.file("link.png"));
}

// Decodes and textures are counted apart: the first says how often a picture was decoded, the
// second how many textures the batch ended up with.
struct TextureRead {
    bool result = false;
    std::uint64_t decodes = 0;
    std::size_t textures = 0;
    std::vector<QxLoaderMessage> messages;
};

// One read of `bytes` as `name`; `stopAfterFirst` raises the stop request once
// the first picture is decoded.
TextureRead readTextures(const WqzTestFolder& folder, const std::string& name, const std::string& bytes,
                         const QxFileReader& reader, bool stopAfterFirst = false,
                         std::uint64_t pixelLimit = maxReadTexturePixels) {
    const std::string path = writeExchangeFile(folder, name, bytes);
    QxMaterial material{u"first"};
    QxNativeReadBatch batch;
    batch.defaultMaterial = &material;
    // Set before the reader runs, as the limit is checked while the textures are being loaded.
    batch.budget.setTexturePixelLimit(pixelLimit);
    std::atomic<bool> stop{false};
    // The hook refers to the local stop flag, the same one the context passes to the reader, so it
    // is valid during this call alone. It runs on the reader's path after a decode, which makes
    // the moment of the stop repeatable without a second thread.
    if (stopAfterFirst)
        batch.textureCache.afterDecode = [&stop] { stop = true; };
    TextureRead run;
    std::any data;
    QxExchangeOptions options;
    QxFileReadContext context{batch, path, bytes.size(), folder.path() + "/", nullptr, &stop,
                              true,  run.messages, &material, options, data};
    run.result = reader(context);
    // The counts are copied out here because the batch, with its cache and textures, ends with
    // this function.
    run.decodes = batch.textureCache.decodes;
    run.textures = batch.textures.size();
    return run;
}

// Besides returning the OBJ text it writes pictures.mtl into the folder, so it has to be called
// before the read and with the same folder. The face uses m0 alone, yet the tests expect a texture
// for each distinct picture, so the other materials of the library count too.
std::string textureObj(const std::vector<std::string>& pictures, const WqzTestFolder& folder) {
    std::string library;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        library += "newmtl m" + std::to_string(i) + "\nKd 1 1 1\nmap_Kd " + pictures[i] + "\n";
    writeExchangeFile(folder, "pictures.mtl", library);
    return "mtllib pictures.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
           "usemtl m0\nf 1/1 2/2 3/3\n";
}

// One material per picture, placed ahead of the object. The object's faces name none of them; the
// pictures are reached through the materials themselves.
std::string texture3ds(const std::vector<std::string>& pictures) {
    std::vector<TdsChunk> chunks;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        chunks.push_back(tdsMaterial("m" + std::to_string(i), {tdsMap(0xA200, pictures[i])}));
    chunks.push_back(tdsObject("object", TdsChunk(0x4100, {tdsVertices(tdsSquarePoints()),
                                                           tdsFaces(tdsSquareFaces())})));
    const TdsBytes bytes = tdsFile(std::move(chunks)).bytes();
    return std::string(bytes.begin(), bytes.end());
}

// The document holds an image library and no geometry or scene, and the tests still expect it to
// read successfully with its pictures loaded.
std::string textureCollada(const std::vector<std::string>& pictures) {
    std::string images;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        images += "<image id=\"I" + std::to_string(i) + "\"><init_from>" + pictures[i] +
                  "</init_from></image>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">"
           "<library_images>" +
           images + "</library_images></COLLADA>\n";
}

// There is no material library here, so each picture gets a whole Shape with a textured triangle
// of its own.
std::string textureVrml(const std::vector<std::string>& pictures) {
    std::string text = "#VRML V2.0 utf8\n";
    for (const std::string& picture : pictures)
        text += "Shape { appearance Appearance { texture ImageTexture { url \"" + picture +
                "\" } } geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } "
                "coordIndex [0 1 2 -1] texCoord TextureCoordinate { point [0 0, 1 0, 0 1] } } }\n";
    return text;
}

// Decimal digits are ASCII, so widening each char gives the right UTF-16 text to compare with the
// reader's message.
std::u16string numberText(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The maker takes the folder as well because the OBJ one writes a second file there; the lambdas
// of the other formats ignore it.
struct TextureFormat {
    const char* what;
    const char* name;
    std::function<std::string(const std::vector<std::string>&, const WqzTestFolder&)> make;
    QxFileReader reader;
};

std::vector<TextureFormat> textureFormats() {
    return {
        {"OBJ", "pictures.obj", textureObj, readObjFile},
        {"3DS", "pictures.3ds", [](const auto& p, const auto&) { return texture3ds(p); }, read3dsFileRow},
        {"Collada", "pictures.dae", [](const auto& p, const auto&) { return textureCollada(p); },
         colladaImportScene},
        {"VRML", "pictures.wrl", [](const auto& p, const auto&) { return textureVrml(p); }, readVrmlFile},
    };
}

TEST(ReadTextureOnce, OnePictureNamedManyWaysDecodesOnce) {
    for (const TextureFormat& format : textureFormats()) {
        // A new folder for each format keeps files of the previous one, such as pictures.mtl, out
        // of the read.
        WqzTestFolder folder;
        writeTexturePictures(folder);
        const TextureRead run =
            readTextures(folder, format.name, format.make(kPictureSpellings, folder), format.reader);
        EXPECT_TRUE(run.result) << format.what;
        // Six names lead to one decode and one shared texture, not to a texture per material.
        EXPECT_EQ(run.decodes, 1u) << format.what;
        EXPECT_EQ(run.textures, 1u) << format.what;
    }
}

TEST(ReadTextureOnce, TexturePixelsPastTheBudgetAreRefused) {
    const std::vector<std::string> pictures = {"a.png", "b.png"};
    constexpr std::uint64_t pixels = kPictureWidth * kPictureHeight;
    for (const TextureFormat& format : textureFormats()) {
        WqzTestFolder folder;
        writeTexturePictures(folder);
        const std::string bytes = format.make(pictures, folder);
        // The limit is 2 * 24 - 1 = 47 pixels: a.png alone fits with 24, and b.png brings the sum
        // to 48, one too many.
        const TextureRead refused =
            readTextures(folder, format.name, bytes, format.reader, false, 2 * pixels - 1);
        EXPECT_FALSE(refused.result) << format.what;
        // An ASSERT, since messages[0] is read next; a failure ends the test for the remaining
        // formats too.
        ASSERT_EQ(refused.messages.size(), 1u) << format.what;
        // The refusal says what ran out and names the pictures.
        EXPECT_EQ(refused.messages[0].text,
                  u"テクスチャの画素が多すぎます。読み込めるテクスチャの画素は合計 " +
                      numberText(2 * pixels - 1) +
                      u" 個までです。テクスチャ:\na.png\nb.png")
            << format.what;
        EXPECT_TRUE(refused.messages[0].warning) << format.what;

        // The same bytes at a limit of exactly 48 pixels read whole, which shows that the limit
        // itself is still allowed.
        const TextureRead fits = readTextures(folder, format.name, bytes, format.reader, false, 2 * pixels);
        EXPECT_TRUE(fits.result) << format.what;
        EXPECT_EQ(fits.textures, 2u) << format.what;
    }
}

TEST(ReadTextureOnce, PicturesDeclaringTooManyPixelsAreRefusedBeforeAnyIsDecoded) {
    // Two small files whose headers declare 4000 x 4000 pixels each: each
    // fits the read's limit alone, both do not. The refusal comes from the
    // headers, before the first picture's pixels are made.
    const std::vector<std::string> pictures = {"a.png", "b.png"};
    constexpr std::uint64_t side = 4000;
    for (const TextureFormat& format : textureFormats()) {
        WqzTestFolder folder;
        writeTexturePictures(folder);
        // Only the declared size is changed, so the files stay small while the budget has to
        // reckon with 4000 * 4000 = 16,000,000 pixels for each.
        for (const std::string& name : pictures) {
            ImageBytes png = readImageBytes(folder.file(name));
            setPngDeclaredSize(png, side, side);
            writeImageBytes(folder.file(name), png);
        }
        const std::string bytes = format.make(pictures, folder);
        // The limit is 31,999,999 pixels: one picture fits, the two together need 32,000,000.
        const TextureRead refused =
            readTextures(folder, format.name, bytes, format.reader, false, 2 * side * side - 1);
        EXPECT_FALSE(refused.result) << format.what;
        // Zero decodes is the point of the test: a reader that added up pixels as it decoded would
        // have made the first picture before noticing the second.
        EXPECT_EQ(refused.decodes, 0u) << format.what;
        ASSERT_EQ(refused.messages.size(), 1u) << format.what;
        EXPECT_EQ(refused.messages[0].text,
                  u"テクスチャの画素が多すぎます。読み込めるテクスチャの画素は合計 " +
                      numberText(2 * side * side - 1) + u" 個までです。テクスチャ:\na.png\nb.png")
            << format.what;
    }
}

TEST(ReadTextureOnce, AStopRequestAfterTheFirstPictureEndsTheRead) {
    // Three pictures, so that two are still waiting when the stop is raised after a.png.
    const std::vector<std::string> pictures = {"a.png", "b.png", "c.png"};
    for (const TextureFormat& format : textureFormats()) {
        WqzTestFolder folder;
        writeTexturePictures(folder);
        const TextureRead run =
            readTextures(folder, format.name, format.make(pictures, folder), format.reader, true);
        // A stopped read reports failure, and the count of one shows that neither b.png nor c.png
        // was decoded after the request.
        EXPECT_FALSE(run.result) << format.what;
        EXPECT_EQ(run.decodes, 1u) << format.what;
    }
}

} // namespace
