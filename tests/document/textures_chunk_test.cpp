// The textures chunk of the native file: round trip of every field, the alpha
// plane's size rule, merging by name and damaged records.

#include "document/QxNativeFileContext.h"
#include "document/QxTexturesChunk.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs body between beginWriting and finishWriting, so body writes only its chunks and the file is
// complete once the path is returned. The file name is fixed: a second call with the same folder
// gives the same path, so a test has to read one file before it writes the next.
std::string texturesChunkWriteStream(const WqzTestFolder& folder,
                        const std::function<void(QxWqzFileIO&)>& body) {
    const std::string path = folder.file("textures.kme");
    QxWqzFileIO w(true);
    w.beginWriting();
    body(w);
    w.finishWriting(path);
    return path;
}

// Fills a batch the caller has set up, so merge options can be chosen beforehand. The function
// returns void because gtest's ASSERT macros need that; a failed ASSERT leaves only this helper,
// and the calling test goes on with the batch as it is.
void readTextures(const std::string& path, QxNativeReadBatch& batch) {
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader header;
    ASSERT_TRUE(r.readChunkHeader(header));
    ASSERT_EQ(header.tag, wqzChunkTextures);
    readTexturesChunk(r, header, batch);
}

// The damaged-file code, or -1 when the read succeeds.
int readFailureCode(const std::string& path) {
    // The batch is local and thrown away: callers learn only whether the read failed and with
    // which code. An exception of another type is not caught here and fails the test through
    // gtest.
    QxNativeReadBatch batch;
    try {
        readTextures(path, batch);
    } catch (const QxException<int>& e) {
        EXPECT_EQ(e.message(), wqzDamagedMessage);
        return e.code();
    }
    return -1;
}

// Each channel follows another rule, so swapped channels, rows or columns show up in a comparison.
// With size 5x3 and seed 9, pixel (4, 2) gets 4*40+9 = 169, 2*70+9 = 149 and 4*2+9 = 17. Another
// seed gives an image of the same size with other pixels.
QxImageBuffer patternImage(int width, int height, int seed) {
    QxImageBuffer image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<std::uint8_t>(x * 40 + seed),
                           static_cast<std::uint8_t>(y * 70 + seed),
                           static_cast<std::uint8_t>(x * y + seed));
    return image;
}

QxGrayImage patternGray(int width, int height) {
    QxGrayImage gray(width, height);
    // Rows are addressed through the stride, which may be larger than the width. Pixel (4, 2) gets
    // 4*31 + 2*17 = 158.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            gray.pixels()[y * gray.stride() + x] = static_cast<std::uint8_t>(x * 31 + y * 17);
    return gray;
}

// The sub-chunk tags of every texture record, in file order.
std::vector<std::vector<std::uint16_t>> texturesChunkRecordTags(const std::string& path) {
    std::vector<std::vector<std::uint16_t>> records;
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader top, record, sub;
    r.readChunkHeader(top);
    // After enterChunk, readChunkHeader walks the chunk's own children and returns false at its
    // end, which is what stops both loops.
    r.enterChunk(top);
    while (r.readChunkHeader(record)) {
        EXPECT_EQ(record.tag, wqzChunkTexture);
        r.enterChunk(record);
        records.emplace_back();
        while (r.readChunkHeader(sub)) {
            records.back().push_back(sub.tag);
            // The payload has to be passed over, or the next header would be read from the middle
            // of this sub-chunk.
            r.skipChunk(sub);
        }
        // Goes back to the list level, so that the outer loop finds the next record rather than
        // more sub-chunks.
        r.leaveChunk();
    }
    return records;
}

} // namespace

// Writes one texture with every optional part and one with none, checks the chunk order in the
// file, then reads both back. The list order gives the numbers: full is 0 and plain is 1.
TEST(TexturesChunk, EveryFieldRoundTripsAndOptionalChunksAreLeftOut) {
    WqzTestFolder folder;
    QxTexture full(patternImage(5, 3, 9), nullptr);
    const QxGrayImage alpha = patternGray(5, 3);
    // The gray overload sets the alpha plane; it is given the colour image's size, 5x3.
    ASSERT_TRUE(full.setImage(alpha));
    full.name = u"木目";
    full.interpolation = true;
    full.transparentColorOn = true;
    full.transparentColor[0] = 10;
    full.transparentColor[1] = 20;
    full.transparentColor[2] = 30;
    full.clipColorOn = true;
    full.clipColor[0] = 200;
    full.clipColor[1] = 100;
    full.clipColor[2] = 50;
    // 0.3 has no exact binary form, so its float and double values differ; the check after reading
    // depends on that.
    full.strength = 0.3;
    full.bumpDisplacement = true;
    const std::uint8_t extra[] = {1, 2, 3};
    full.setExtraData(u"ext", extra, 3);

    QxTexture plain(patternImage(1, 1, 3), nullptr);
    plain.name = u"plain";
    plain.interpolation = false;

    QxNativeWriteContext context;
    const std::string path = texturesChunkWriteStream(folder, [&](QxWqzFileIO& w) {
        writeTexturesChunk(w, {&full, &plain}, context);
    });

    const auto tags = texturesChunkRecordTags(path);
    ASSERT_EQ(tags.size(), 2u);
    // The order matters as well as the set: the alpha plane, 0x3125, has to follow the colour
    // image, 0x3120, because an alpha plane before any image is read as damage.
    EXPECT_EQ(tags[0], (std::vector<std::uint16_t>{0x3110, 0x3120, 0x3125, 0x3130, 0x3140, 0x3150,
                                                   0x3160, 0x3138, 0x0520}));
    EXPECT_EQ(tags[1], (std::vector<std::uint16_t>{0x3110, 0x3120, 0x3130, 0x3140, 0x3150, 0x3160}))
        << "no alpha plane, displacement or extra data chunk when there is none";

    QxNativeReadBatch batch;
    readTextures(path, batch);
    ASSERT_EQ(batch.textures.size(), 2u);
    ASSERT_EQ(batch.textureByNumber.size(), 2u);
    // The batch owns its textures through smart pointers, while textureByNumber holds plain
    // pointers to them, indexed by position in the file.
    EXPECT_EQ(batch.textureByNumber[0], batch.textures[0].get());
    EXPECT_EQ(batch.textureByNumber[1], batch.textures[1].get());

    const QxTexture& a = *batch.textures[0];
    EXPECT_EQ(a.name, u"木目");
    EXPECT_TRUE(samePixels(a.getImage(), full.getImage()));
    ASSERT_NE(a.getAlphaPlane(), nullptr);
    EXPECT_EQ(a.getAlphaPlane()->width(), 5);
    // Each plane is indexed with its own stride, since the two buffers need not pad their rows
    // alike.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(a.getAlphaPlane()->pixels()[y * a.getAlphaPlane()->stride() + x],
                      alpha.pixels()[y * alpha.stride() + x]);
    EXPECT_TRUE(a.interpolation);
    EXPECT_TRUE(a.transparentColorOn);
    EXPECT_EQ(a.transparentColor[2], 30);
    EXPECT_TRUE(a.clipColorOn);
    EXPECT_EQ(a.clipColor[0], 200);
    EXPECT_EQ(a.clipColor[1], 100);
    // The double nearest to 0.3f is about 0.30000001192, so a comparison with 0.3 itself would
    // fail.
    EXPECT_EQ(a.strength, static_cast<double>(0.3f)) << "the strength travels as a float";
    EXPECT_TRUE(a.bumpDisplacement);
    ASSERT_NE(a.getExtraData(), nullptr);
    EXPECT_EQ(a.getExtraDataSize(u"ext"), 3);

    const QxTexture& b = *batch.textures[1];
    EXPECT_EQ(b.name, u"plain");
    EXPECT_FALSE(b.interpolation) << "read textures start without interpolation";
    EXPECT_EQ(b.getAlphaPlane(), nullptr);
    EXPECT_FALSE(b.bumpDisplacement);
    EXPECT_FALSE(b.transparentColorOn);
    EXPECT_EQ(b.strength, 1.0);
    EXPECT_EQ(b.getExtraData(), nullptr);
}

// Puts two textures chunks in one file, the second without records, and reads both into the same
// batch.
TEST(TexturesChunk, EmptyImageAndEmptyListRoundTrip) {
    WqzTestFolder folder;
    QxTexture empty;
    empty.name = u"blank";
    QxNativeWriteContext context;
    const std::string path = texturesChunkWriteStream(folder, [&](QxWqzFileIO& w) {
        writeTexturesChunk(w, {&empty}, context);
        writeTexturesChunk(w, {}, context);
    });
    // The reader is opened here instead of through readTextures, which would stop after the first
    // chunk.
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxNativeReadBatch batch;
    QxChunkHeader header;
    ASSERT_TRUE(r.readChunkHeader(header));
    readTexturesChunk(r, header, batch);
    ASSERT_EQ(batch.textures.size(), 1u);
    EXPECT_EQ(batch.textures[0]->name, u"blank");
    EXPECT_TRUE(batch.textures[0]->getImage().isEmpty());
    // Succeeds only if the first readTexturesChunk left the reader exactly at the end of its
    // chunk.
    ASSERT_TRUE(r.readChunkHeader(header));
    readTexturesChunk(r, header, batch);
    EXPECT_EQ(batch.textures.size(), 1u) << "an empty chunk adds nothing";
}

// The file holds B before A, so the shared name sits at number 1. Merged, textures holds just B
// while textureByNumber still has two entries, so a number must not be used as an index into
// textures.
TEST(TexturesChunk, MergeByNameUsesTheDocumentsTexture) {
    WqzTestFolder folder;
    QxTexture fileA(patternImage(2, 2, 1), nullptr);
    fileA.name = u"A";
    QxTexture fileB(patternImage(2, 2, 2), nullptr);
    fileB.name = u"B";
    QxNativeWriteContext context;
    const std::string path = texturesChunkWriteStream(folder, [&](QxWqzFileIO& w) {
        writeTexturesChunk(w, {&fileB, &fileA}, context);
    });

    QxTexture documentA;
    documentA.name = u"A";
    for (const bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "merge" : "open");
        QxNativeReadBatch batch;
        batch.mergeTextures = merge;
        // The document's texture is offered in both passes, so the merge flag alone decides
        // whether it is used.
        batch.documentTextures = {{u"A", &documentA}};
        readTextures(path, batch);
        ASSERT_EQ(batch.textureByNumber.size(), 2u) << "every file texture keeps its number";
        EXPECT_EQ(batch.textureByNumber[0]->name, u"B");
        if (merge) {
            ASSERT_EQ(batch.textures.size(), 1u) << "no new texture for A";
            // The entry points at the document's own object, which the batch does not own;
            // documentA therefore has to outlive the batch.
            EXPECT_EQ(batch.textureByNumber[1], &documentA);
        } else {
            ASSERT_EQ(batch.textures.size(), 2u);
            EXPECT_EQ(batch.textureByNumber[1], batch.textures[1].get());
            EXPECT_TRUE(samePixels(batch.textures[1]->getImage(), fileA.getImage()));
        }
    }
}

// Builds records chunk by chunk, because sequences like these are needed in an order and with
// sizes chosen by hand.
TEST(TexturesChunk, AlphaPlaneOfAnotherSizeIsDroppedAndAlphaWithoutImageIsDamage) {
    WqzTestFolder folder;
    const QxImageBuffer small = patternImage(2, 2, 5);
    const QxImageBuffer large = patternImage(3, 3, 6);
    const QxGrayImage smallAlpha = patternGray(2, 2);
    auto imageChunk = [](QxWqzFileIO& w, const QxImageBuffer& image) {
        w.beginChunk(wqzChunkTextureImage);
        w.writeUInt32(static_cast<std::uint32_t>(image.width()));
        w.writeUInt32(static_cast<std::uint32_t>(image.height()));
        w.writeImagePixels(image);
        w.endChunk();
    };
    // Unlike imageChunk, this writes no width or height of its own; the plane is measured against
    // the colour image read before it.
    auto alphaChunk = [](QxWqzFileIO& w, const QxGrayImage& gray) {
        w.beginChunk(wqzChunkTextureAlpha);
        w.writeGrayImagePixels(gray);
        w.endChunk();
    };
    // Wraps the body in the list chunk and one record chunk. The two endChunk calls close them
    // from the inside out.
    auto record = [&](const std::function<void(QxWqzFileIO&)>& body) {
        return texturesChunkWriteStream(folder, [&](QxWqzFileIO& w) {
            w.beginChunk(wqzChunkTextures);
            w.beginChunk(wqzChunkTexture);
            body(w);
            w.endChunk();
            w.endChunk();
        });
    };

    // The plane matches the 0x3120 before it, but a later colour image has
    // another size: the texture opens without alpha plane.
    {
        // The 2x2 plane fits the first image and is accepted, then the 3x3 image replaces that
        // image. The mismatch drops the plane instead of failing the read.
        const std::string path = record([&](QxWqzFileIO& w) {
            imageChunk(w, small);
            alphaChunk(w, smallAlpha);
            imageChunk(w, large);
        });
        QxNativeReadBatch batch;
        readTextures(path, batch);
        ASSERT_EQ(batch.textures.size(), 1u);
        EXPECT_EQ(batch.textures[0]->getImage().width(), 3);
        EXPECT_EQ(batch.textures[0]->getAlphaPlane(), nullptr);
    }
    // An alpha plane before any colour image, and one whose pixels do not
    // fill the colour image's size, are damage.
    EXPECT_EQ(readFailureCode(record([&](QxWqzFileIO& w) { alphaChunk(w, smallAlpha); })), 1);
    // The plane brings 2*2 = 4 values where the 3x3 image calls for 9.
    EXPECT_EQ(readFailureCode(record([&](QxWqzFileIO& w) {
                  imageChunk(w, large);
                  alphaChunk(w, smallAlpha);
              })),
              1);
}

// Uses 2 as the flag byte, which a plain non-zero test would take for true.
TEST(TexturesChunk, FlagsAreSetOnlyByByteOne) {
    WqzTestFolder folder;
    const std::string path = texturesChunkWriteStream(folder, [&](QxWqzFileIO& w) {
        w.beginChunk(wqzChunkTextures);
        w.beginChunk(wqzChunkTexture);
        w.beginChunk(wqzChunkTextureInterpolation);
        const std::uint8_t two = 2;
        w.writeBytes(&two, 1);
        w.endChunk();
        w.beginChunk(0x31F0); // unknown: skipped
        w.writeUInt32(99);
        w.endChunk();
        // The colour is kept even though its flag reads as off: component 1 comes back as 2.
        // Reaching this chunk also shows that the unknown one before it was skipped whole.
        w.beginChunk(wqzChunkTextureTransparentColor);
        w.writeBytes(&two, 1);
        w.writeColor(1, 2, 3);
        w.endChunk();
        w.endChunk();
        w.endChunk();
    });
    QxNativeReadBatch batch;
    readTextures(path, batch);
    ASSERT_EQ(batch.textures.size(), 1u);
    EXPECT_FALSE(batch.textures[0]->interpolation);
    EXPECT_FALSE(batch.textures[0]->transparentColorOn);
    EXPECT_EQ(batch.textures[0]->transparentColor[1], 2);
}

// Each case puts one malformed sub-chunk into otherwise well-formed nesting, so the failure can
// come only from that sub-chunk.
TEST(TexturesChunk, DamagedRecordsFail) {
    WqzTestFolder folder;
    struct Case {
        const char* what;
        std::function<void(QxWqzFileIO&)> body;
    };
    const Case cases[] = {
        {"colour without its type code",
         [](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkTextureClipColor);
             w.writeBool(true);
             // This value stands where the colour's type code belongs; the flag before it and the
             // three colour bytes after it are present.
             w.writeInt16(0x0020);
             w.writeBytes("abc", 3);
             w.endChunk();
         }},
        {"image size beyond the chunk",
         [](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkTextureImage);
             // Width times height is just under 2^63, and three channels per pixel push the byte
             // count past 64 bits. A size check that let the product wrap could accept it.
             w.writeUInt32(0xFFFFFFFF);
             w.writeUInt32(0x7FFFFFFF);
             w.writeUInt32(10);
             w.endChunk();
         }},
        {"image with one size 0",
         [](QxWqzFileIO& w) {
             // A size of 0x4 has no pixels but differs from an empty image, which round-trips
             // without error; only one side being 0 is damage.
             w.beginChunk(wqzChunkTextureImage);
             w.writeUInt32(0);
             w.writeUInt32(4);
             w.writeUInt32(0);
             w.endChunk();
         }},
        {"strength cut short",
         [](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkTextureStrength);
             // Two bytes are written where the float strength takes four.
             w.writeInt16(1);
             w.endChunk();
         }},
        {"name of odd byte length",
         [](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkTextureName);
             w.writeInt16(wqzTypeText);
             // The length agrees with the three bytes that follow, so only its oddness is wrong:
             // names are made of two-byte characters.
             w.writeUInt32(3);
             w.writeBytes("abc", 3);
             w.endChunk();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = texturesChunkWriteStream(folder, [&](QxWqzFileIO& w) {
            w.beginChunk(wqzChunkTextures);
            w.beginChunk(wqzChunkTexture);
            c.body(w);
            w.endChunk();
            w.endChunk();
        });
        // The helper also checks the exception's message; -1 here would mean that the damaged
        // record was accepted.
        EXPECT_EQ(readFailureCode(path), 1);
    }
}
