// The render settings and eye-position chunks of the native file.

#include "document/QxDocumentSettingsChunks.h"
#include "document/QxEyePositionsChunk.h"
#include "document/QxRenderSettingsChunk.h"
#include "document/QxWqzFileIO.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

namespace {

// Writes settings chunks to a file in a test folder and reads them back into separate objects,
// which shows what survives the trip and what the readers correct. The files come either from the
// program's own chunk writers or from chunks put together by hand, which can hold values out of
// range, unknown tags or too little data. Writing runs from beginWriting through the body to
// finishWriting, and each beginChunk needs its endChunk. Reading takes a chunk header first and
// hands it to the reader for that chunk. The target objects often start with other values, so that
// a reset by the reader can be seen.
template <typename Body>
std::string writeFile(const WqzTestFolder& folder, Body&& body) {
    // The file name is fixed, so a second call with the same folder writes to the same path. The
    // eye-position test therefore finishes reading one file before it writes the next.
    const std::string path = folder.file("settings.kme");
    QxWqzFileIO w(true);
    w.beginWriting();
    body(w);
    w.finishWriting(path);
    return path;
}

// Opens the file and hands its first top-level chunk to `read`.
template <typename Read>
void readFirstChunk(const std::string& path, Read&& read) {
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader header;
    // A failed ASSERT returns from this helper only: the read callback is not run, and the calling
    // test goes on to its own expectations.
    ASSERT_TRUE(r.readChunkHeader(header));
    read(r, header);
}

} // namespace

TEST(RenderSettingsChunk, EverySettingRoundTripsInTableOrder) {
    WqzTestFolder folder;
    QxRenderSettings written;
    written.editLight = false;
    // 0.6 has no exact float form, so it shows the narrowing to float, while values such as 12.5
    // come back unchanged.
    written.editLightStrength = 0.6;
    written.softShadowAngle = 12.5f;
    written.ambientColor = 0x123456;
    written.setImageSize(1024, 768, true);
    written.irradianceThreshold = 7;
    written.causticsPrecision = 4;
    written.toonRendering = true;
    written.normalLineColor = 0xabcdef;
    written.depthLineMaxThreshold = 33;
    written.cameraSource = 2;
    written.cameraEyePosition = u"正面";
    // Not the count a fresh setting takes (the machine's cores), whatever it is.
    const int freshThreads = QxRenderSettings{}.threadCount;
    // The written count differs from a fresh one, so a reader that did take it from the file would
    // fail the thread count check below.
    written.threadCount = freshThreads + 2;
    QxRenderChunkContext out;
    out.settings = &written;
    out.backgroundInterpolation = true;
    out.skySphereShown = true;
    out.backgroundPlugins = {{u"km.gradient", {1, 2, 3}}, {u"km.noise", {4}}};
    const std::string path =
        writeFile(folder, [&](QxWqzFileIO& w) { writeRenderSettingsChunk(w, out); });

    // The sub-chunks follow the file's fixed order.
    std::vector<std::uint16_t> tags;
    // Inside the entered chunk, readChunkHeader returns false once the sub-chunks are used up.
    // Each one is skipped whole, so just the order of the tags is collected.
    readFirstChunk(path, [&](QxWqzFileIO& r, const QxChunkHeader& h) {
        r.enterChunk(h);
        QxChunkHeader sub;
        while (r.readChunkHeader(sub)) {
            tags.push_back(sub.tag);
            r.skipChunk(sub);
        }
    });
    // This has to be an ASSERT, because the lines below index the vector and call back() on it.
    ASSERT_GE(tags.size(), 4u);
    EXPECT_EQ(tags[0], 0x1210);
    EXPECT_EQ(tags[1], 0x1211);
    EXPECT_EQ(tags.back(), 0x12F0);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 0x12D5), 0) << "the cache size is never written";

    QxRenderSettings read;
    QxRenderChunkContext in;
    in.settings = &read;
    // The reader fills the settings object through the context's pointer, so the checks look at
    // both the object and the context.
    readFirstChunk(path, [&](QxWqzFileIO& r, const QxChunkHeader& h) { readRenderSettingsChunk(r, h, in); });
    EXPECT_FALSE(read.editLight);
    EXPECT_EQ(read.editLightStrength, static_cast<double>(0.6f)) << "doubles travel as floats";
    EXPECT_EQ(read.softShadowAngle, 12.5f);
    EXPECT_EQ(read.ambientColor, 0x123456u);
    EXPECT_EQ(read.imageWidth, 1024);
    EXPECT_EQ(read.imageHeight, 768);
    EXPECT_FALSE(read.keepViewAspect);
    EXPECT_EQ(read.irradianceThreshold, 7);
    EXPECT_EQ(read.causticsPrecision, 4);
    EXPECT_TRUE(read.toonRendering);
    EXPECT_EQ(read.normalLineColor, 0xabcdefu);
    EXPECT_EQ(read.depthLineMaxThreshold, 33.0f);
    EXPECT_EQ(read.cameraSource, 2);
    EXPECT_EQ(read.cameraEyePosition, u"正面");
    EXPECT_EQ(read.threadCount, freshThreads) << "the thread count is not a document setting";
    EXPECT_TRUE(in.backgroundInterpolation);
    EXPECT_TRUE(in.skySphereShown);
    ASSERT_EQ(in.backgroundPlugins.size(), 2u);
    EXPECT_EQ(in.backgroundPlugins[0].identifier, u"km.gradient");
    EXPECT_EQ(in.backgroundPlugins[0].parameters, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(in.backgroundPlugins[1].identifier, u"km.noise");
}

TEST(RenderSettingsChunk, ReaderClampsAndDefaultsTheCamera) {
    WqzTestFolder folder;
    const std::string path = writeFile(folder, [](QxWqzFileIO& w) {
        w.beginChunk(wqzChunkRenderSettings);
        // Each helper call writes one complete sub-chunk inside the open render settings chunk,
        // with its values one after the other and no count.
        auto floats = [&](std::uint16_t tag, std::initializer_list<float> values) {
            w.beginChunk(tag);
            for (float v : values)
                w.writeFloat(v);
            w.endChunk();
        };
        auto integer = [&](std::uint16_t tag, std::int32_t v) {
            w.beginChunk(tag);
            w.writeInt32(v);
            w.endChunk();
        };
        floats(0x1211, {120});
        integer(0x1212, 0);
        integer(0x12DA, 25);
        floats(0x12E6, {0.5f});
        // The start angle 200 is cut to 180, yet the maximum of 10 must rise to at least 200. The
        // maximum is thus measured against the start as stored and not as clamped.
        floats(0x12ED, {200, 10});
        // The same order shows here: the maximum -9 is raised to the stored start -5, while the
        // start itself becomes 0.
        floats(0x12E8, {-5, -9});
        // A float read into an integer setting loses its fraction, so 7.9 gives 7.
        floats(0x12D4, {7.9f});
        // The writer leaves this tag out, but the reader still accepts it from a file.
        integer(0x12D5, 1234);
        integer(0x7777, 1); // unknown: skipped
        w.endChunk();
    });
    QxRenderSettings settings;
    // The camera starts with values that are not the defaults, so the checks prove that the reader
    // resets it when the file has no camera chunk.
    settings.cameraSource = 2;
    settings.cameraEyePosition = u"old";
    QxRenderChunkContext context;
    context.settings = &settings;
    readFirstChunk(path, [&](QxWqzFileIO& r, const QxChunkHeader& h) {
        readRenderSettingsChunk(r, h, context);
    });
    EXPECT_EQ(settings.softShadowAngle, 89.0f);
    EXPECT_EQ(settings.softShadowPrecision, 1);
    EXPECT_EQ(settings.causticsPrecision, 10);
    EXPECT_EQ(settings.outlineWidth, 1.0f);
    EXPECT_EQ(settings.normalLineStartAngle, 180.0f);
    EXPECT_GE(settings.normalLineMaxAngle, 200.0f);
    EXPECT_EQ(settings.depthLineStartThreshold, 0.0f);
    EXPECT_EQ(settings.depthLineMaxThreshold, -5.0f);
    EXPECT_EQ(settings.irradianceThreshold, 7);
    EXPECT_EQ(settings.irradianceCacheSize, 1234);
    EXPECT_EQ(settings.cameraSource, 0) << "no camera chunk: the main view";
    EXPECT_TRUE(settings.cameraEyePosition.empty());
}

TEST(EyePositionsChunk, EyePositionsRoundTripAndUnknownFieldsAreSkipped) {
    WqzTestFolder folder;
    std::vector<std::unique_ptr<QxViewpoint>> eyes;
    eyes.push_back(std::make_unique<QxViewpoint>(u"正面"));
    eyes.back()->perspective = true;
    eyes.back()->perspectiveAngle = 35;
    eyes.back()->viewAngle2 = -45;
    eyes.back()->box[0] = 0.1;
    eyes.back()->openWithDocument = true;
    eyes.back()->coordinateSystem = 2;
    eyes.back()->extraData = std::make_unique<QxExtraDataStore>();
    eyes.back()->extraData->set(u"x", "1", 1);
    // The second viewpoint sets nothing but its name, which shows that no value of the first one
    // carries over to it.
    eyes.push_back(std::make_unique<QxViewpoint>(u"上"));
    const std::string path = writeFile(folder, [&](QxWqzFileIO& w) { writeEyePositionsChunk(w, eyes); });

    std::vector<std::unique_ptr<QxViewpoint>> read;
    readFirstChunk(path, [&](QxWqzFileIO& r, const QxChunkHeader& h) { readEyePositionsChunk(r, h, read); });
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->name, u"正面");
    EXPECT_TRUE(read[0]->perspective);
    EXPECT_EQ(read[0]->perspectiveAngle, 35.0);
    EXPECT_EQ(read[0]->viewAngle2, -45.0);
    EXPECT_EQ(read[0]->box[0], static_cast<double>(0.1f));
    EXPECT_TRUE(read[0]->openWithDocument);
    EXPECT_EQ(read[0]->coordinateSystem, 2);
    ASSERT_TRUE(read[0]->extraData);
    EXPECT_EQ(read[1]->name, u"上");
    EXPECT_FALSE(read[1]->openWithDocument);
    EXPECT_EQ(read[1]->coordinateSystem, 0);

    const std::string odd = writeFile(folder, [](QxWqzFileIO& w) {
        w.beginChunk(wqzChunkEyePositions);
        w.beginChunk(0xA100);
        // The unknown sub-chunk stands before a known one, so the reader must pass over its full
        // content to find the ratio 2.5 that follows.
        w.beginChunk(0xA1FF);
        w.writeInt32(5);
        w.endChunk();
        w.beginChunk(0xA130);
        w.writeFloat(2.5f);
        w.endChunk();
        w.endChunk();
        w.endChunk();
    });
    // The vector still holds the viewpoints of the previous file; clearing it makes the size check
    // below count this file's alone.
    read.clear();
    readFirstChunk(odd, [&](QxWqzFileIO& r, const QxChunkHeader& h) { readEyePositionsChunk(r, h, read); });
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->expandRatio, 2.5);
    EXPECT_TRUE(read[0]->name.empty());

    const std::string shortValue = writeFile(folder, [](QxWqzFileIO& w) {
        w.beginChunk(wqzChunkEyePositions);
        w.beginChunk(0xA100);
        // A known field that holds less than its values is an error, unlike an unknown field,
        // which is skipped.
        w.beginChunk(0xA150);
        w.writeFloat(1); // six floats expected
        w.endChunk();
        w.endChunk();
        w.endChunk();
    });
    read.clear();
    readFirstChunk(shortValue, [&](QxWqzFileIO& r, const QxChunkHeader& h) {
        EXPECT_THROW(readEyePositionsChunk(r, h, read), QxException<int>);
    });
}

TEST(DocumentSettingsChunks, SettingsAndAnimationRoundTripWithTheReadersRules) {
    WqzTestFolder folder;
    QxRenderSettings render;
    render.fogStrength = 0.25;
    QxDocumentSettingsState out;
    out.editLightAngle1 = 30;
    out.editLightAngle2 = -60;
    out.headlight = true;
    out.voxelSize = 0.5f;
    out.backgroundStretch = true;
    out.modelExtraData = std::make_unique<QxExtraDataStore>();
    out.modelExtraData->set(u"model", "m", 1);
    out.render.settings = &render;
    QxAnimationSettings animation;
    animation.frameCount = 48;
    animation.frameInterval = 0.04;
    animation.viewpointMode = 1;
    animation.imageWidth = 320;
    animation.imageHeight = 240;
    QxAnimationSettingsState animationOut{0.5f, &animation, 7};
    // The two chunks are written one after the other at the top level. The reader below has to
    // take them in this order from one open file, reading a new header before each.
    const std::string path = writeFile(folder, [&](QxWqzFileIO& w) {
        writeDocumentSettingsChunk(w, out);
        writeAnimationSettingsChunk(w, animationOut);
    });

    QxRenderSettings readRender;
    // These values differ from what the file holds. The angle must go back to 0, toon rendering to
    // off and the plug-in list to empty, so reading replaces the old state and does not merge with
    // it.
    readRender.softShadowAngle = 30;
    readRender.toonRendering = true;
    QxDocumentSettingsState in;
    in.render.settings = &readRender;
    in.render.backgroundPlugins = {{u"stale", {}}};
    QxAnimationSettings readAnimation;
    QxAnimationSettingsState animationIn{0.0f, &readAnimation, -1};
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader header;
    ASSERT_TRUE(r.readChunkHeader(header));
    readDocumentSettingsChunk(r, header, in);
    ASSERT_TRUE(r.readChunkHeader(header));
    readAnimationSettingsChunk(r, header, animationIn);

    EXPECT_EQ(in.editLightAngle1, 30.0f);
    EXPECT_EQ(in.editLightAngle2, -60.0f);
    EXPECT_TRUE(in.headlight);
    EXPECT_TRUE(in.voxelSizePresent);
    EXPECT_EQ(in.voxelSize, 0.5f);
    EXPECT_TRUE(in.backgroundStretch);
    ASSERT_TRUE(in.modelExtraData);
    EXPECT_EQ(readRender.fogStrength, 0.25);
    EXPECT_EQ(readRender.softShadowAngle, 0.0f) << "the file had the default 0";
    EXPECT_FALSE(readRender.toonRendering);
    EXPECT_TRUE(in.render.backgroundPlugins.empty()) << "reading drops the old plug-ins";
    EXPECT_EQ(animationIn.animationPosition, 0.5f);
    EXPECT_EQ(readAnimation.frameCount, 48);
    // The interval travels as a float, so the expected value is 0.04 narrowed to float and widened
    // again; comparing with the double 0.04 would fail.
    EXPECT_EQ(readAnimation.frameInterval, static_cast<double>(0.04f));
    EXPECT_EQ(readAnimation.viewpointMode, 1);
    EXPECT_EQ(readAnimation.imageWidth, 320);
    EXPECT_EQ(animationIn.cameraPathPosition, 7);
}

TEST(DocumentSettingsChunks, AnimationReaderRaisesTooSmallValues) {
    WqzTestFolder folder;
    const std::string path = writeFile(folder, [](QxWqzFileIO& w) {
        // The animation chunk comes first here, so the reads below run in the opposite order to
        // the test above.
        w.beginChunk(wqzChunkAnimationSettings);
        w.beginChunk(0x1510);
        w.writeInt32(1);
        w.endChunk();
        w.beginChunk(0x1520);
        w.writeFloat(0);
        w.endChunk();
        w.beginChunk(0x1540);
        w.writeInt32(0);
        w.writeInt32(0);
        w.endChunk();
        w.endChunk();
        w.beginChunk(wqzChunkSettings);
        w.beginChunk(0x1110);
        w.writeFloat(0);
        w.endChunk();
        w.endChunk();
    });
    QxAnimationSettings animation;
    QxAnimationSettingsState state{0.0f, &animation, -1};
    QxRenderSettings render;
    QxDocumentSettingsState settings;
    settings.render.settings = &render;
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader header;
    ASSERT_TRUE(r.readChunkHeader(header));
    readAnimationSettingsChunk(r, header, state);
    ASSERT_TRUE(r.readChunkHeader(header));
    readDocumentSettingsChunk(r, header, settings);
    // Each stored value is below its floor: one frame becomes 2, an interval of 0 becomes 0.001, a
    // 0 by 0 image becomes 1 by 1, and a voxel size of 0 becomes 0.00001.
    EXPECT_EQ(animation.frameCount, 2);
    EXPECT_EQ(animation.frameInterval, static_cast<double>(0.001f));
    EXPECT_EQ(animation.imageWidth, 1);
    EXPECT_EQ(animation.imageHeight, 1);
    EXPECT_EQ(settings.voxelSize, 0.00001f);
}
