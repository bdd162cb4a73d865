// The renderingManager family over a real render window core (no window on
// screen, the render procedure a stand-in): image size with its cap, pixels,
// the packed image, alpha and depth records, the settings' rules, the
// synchronous render, saving, and the capacity-checked twins.

#include "api/public/km_api.h"
#include "document/QxRenderSettings.h"
#include "geometry/QxImageBuffer.h"
#include "materials/textures/QxImageFile.h"
#include "render/window/QxRenderWnd.h"
#include "tests/api/api_manager_services_fake.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// The exports reach the render window through the manager services, which the constructor hands to
// the context. Image size and pixels go to the window's buffers, while switches, strengths and
// precisions go to the settings the window was built with, so tests can check both the getter and
// the stored field. Images come back packed in rows, with blue first for colour and one double per
// pixel for alpha and depth. A render runs the procedure the test installs, and the services
// record which calls were made around it. If the window or the context is missing, the exports
// fail.
class ApiRenderingManagerTest : public ::testing::Test {
protected:
    ApiRenderingManagerTest() {
        // The context is given the address of services, so a test can later set services.window to
        // null and the exports will see it.
        services.window = &window;
        api.context->managerServices = &services;
    }

    ApiTestDocument api;
    QxRenderSettings settings;
    // The window is built from settings, which therefore has to be declared before it, as members
    // are constructed in that order.
    QxRenderWnd window{settings, nullptr, nullptr};
    ApiRecordingManagerServices services;
};

TEST_F(ApiRenderingManagerTest, ImageSizeRefusesZeroAndSidesAboveTheCapKeepingTheOldSize) {
    EXPECT_FALSE(km_renderingManager_setImageSize(0, 600));
    ASSERT_TRUE(km_renderingManager_setImageSize(800, 600));
    uint32_t width = 0, height = 0;
    km_renderingManager_getImageSize(&width, &height);
    EXPECT_EQ(width, 800u);
    EXPECT_EQ(height, 600u);
    EXPECT_EQ(settings.imageWidth, 800) << "the settings follow the window";

    struct Row {
        uint32_t width, height;
    };
    // 8001 is one above the cap for either side. The large values would turn negative as signed
    // 32-bit numbers, and 0x80000000 times itself wraps to 0 in 32 bits, so each side has to be
    // checked and not just the product.
    for (const Row row : {Row{8001, 10}, Row{10, 8001}, Row{0xFFFFFFFFu, 10},
                          Row{0x80000000u, 0x80000000u}, Row{10, 0}}) {
        EXPECT_FALSE(km_renderingManager_setImageSize(row.width, row.height))
            << row.width << " x " << row.height;
        km_renderingManager_getImageSize(&width, &height);
        EXPECT_EQ(width, 800u);
        EXPECT_EQ(height, 600u);
    }
    // This leaves the image at 8000 by 1, the size the next refusal has to keep.
    EXPECT_TRUE(km_renderingManager_setImageSize(8000, 1)) << "the cap itself is allowed";

    // Buffers that cannot be had: refused, the old image kept.
    window.setBufferByteLimit(1000);
    // Colour alone would take 100 * 100 * 3 = 30000 bytes, far above the limit of 1000. The
    // present image is larger than the limit as well but was made before it was set.
    EXPECT_FALSE(km_renderingManager_setImageSize(100, 100));
    km_renderingManager_getImageSize(&width, &height);
    EXPECT_EQ(width, 8000u);
    EXPECT_EQ(height, 1u);
}

TEST_F(ApiRenderingManagerTest, PixelsReadBackAndThePackedImageHasBlueFirstWithoutRowPadding) {
    // Five pixels a row: the buffer pads its rows to 16 bytes, the export
    // packs them into 15.
    ASSERT_TRUE(km_renderingManager_setImageSize(5, 3));
    // The last pixel of the last row is used because the padding of the rows before it would shift
    // it the most.
    ASSERT_TRUE(km_renderingManager_setPixel(4, 2, 10, 20, 30));
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(km_renderingManager_getPixel(4, 2, &r, &g, &b));
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    // The first two pairs lie one step outside each side; the other two would be negative if taken
    // as signed numbers.
    for (const auto& [x, y] : std::vector<std::pair<uint32_t, uint32_t>>{
             {5, 0}, {0, 3}, {0xFFFFFFFFu, 0}, {0x80000000u, 1}}) {
        EXPECT_FALSE(km_renderingManager_getPixel(x, y, &r, &g, &b)) << x << ", " << y;
        EXPECT_FALSE(km_renderingManager_setPixel(x, y, 1, 2, 3)) << x << ", " << y;
    }
    // One null target makes the whole call fail, even though the pixel exists.
    EXPECT_FALSE(km_renderingManager_getPixel(0, 0, nullptr, &g, &b));

    // The filler 0xEE is not black, so the zero found below must have been written by the export.
    std::vector<uint8_t> image(5 * 3 * 3, 0xEE);
    km_renderingManager_getImage(image.data());
    // Row 2 starts at 2 * 15 = 30 and pixel 4 lies 12 bytes further, so the index is 42. With the
    // padding left in, it would be 2 * 16 + 12 = 44.
    const std::size_t at = (2 * 5 + 4) * 3;
    EXPECT_EQ(image[at], 30) << "blue first";
    EXPECT_EQ(image[at + 1], 20);
    EXPECT_EQ(image[at + 2], 10);
    EXPECT_EQ(image[at - 3], 0) << "the pixel before is black";
    // A null target is simply ignored.
    km_renderingManager_getImage(nullptr);
}

TEST_F(ApiRenderingManagerTest, CapacityTwinsWriteNothingWhenTheArrayIsShort) {
    ASSERT_TRUE(km_renderingManager_setImageSize(4, 2));
    // Without this setting the alpha twin in the loop below would fail whatever its capacity.
    km_renderingManager_setPreserveAlphaImage(1);
    // Four by two pixels of three bytes make 24, so 23 is short by a single byte.
    std::vector<uint8_t> bytes(24, 0xAB);
    EXPECT_FALSE(km_renderingManager_getImage_n(bytes.data(), 23));
    EXPECT_EQ(bytes, std::vector<uint8_t>(24, 0xAB));
    EXPECT_TRUE(km_renderingManager_getImage_n(bytes.data(), 24));
    EXPECT_EQ(bytes, std::vector<uint8_t>(24, 0));
    EXPECT_FALSE(km_renderingManager_getImage_n(nullptr, 24));

    using Twin = km_bool (*)(double*, uint64_t);
    // Both exports have the same signature and share the checks through a function pointer. Their
    // capacity counts doubles and not bytes: 4 * 2 = 8. A newly sized image holds 0 for alpha and
    // depth.
    for (const Twin twin : {Twin{&km_renderingManager_getAlphaImage_n},
                            Twin{&km_renderingManager_getDepthImage_n}}) {
        std::vector<double> values(8, -7.0);
        EXPECT_FALSE(twin(values.data(), 7));
        EXPECT_EQ(values, std::vector<double>(8, -7.0));
        EXPECT_TRUE(twin(values.data(), 8));
        EXPECT_EQ(values, std::vector<double>(8, 0.0));
        EXPECT_FALSE(twin(nullptr, 8));
    }
}

TEST_F(ApiRenderingManagerTest, AlphaImageNeedsKeepAlphaWhileItsPixelsAlwaysAnswer) {
    ASSERT_TRUE(km_renderingManager_setImageSize(3, 2));
    km_renderingManager_setPreserveAlphaImage(1);
    EXPECT_TRUE(km_renderingManager_isPreserveAlphaImage());
    // Only the byte 1 switches it on.
    km_renderingManager_setPreserveAlphaImage(2);
    // The value 2 switches off what 1 had switched on. The switches tested further down differ,
    // since they take 2 as on.
    EXPECT_FALSE(km_renderingManager_isPreserveAlphaImage());
    EXPECT_FALSE(settings.preserveAlphaImage);
    std::vector<double> alpha(6, -1.0);
    EXPECT_FALSE(km_renderingManager_getAlphaImage(alpha.data()));
    EXPECT_EQ(alpha, std::vector<double>(6, -1.0));

    // Stored in single precision; the pixel exports ignore the setting.
    ASSERT_TRUE(km_renderingManager_setAlphaPixel(2, 1, 0.1));
    double value = 0.0;
    ASSERT_TRUE(km_renderingManager_getAlphaPixel(2, 1, &value));
    // 0.1 has no exact binary form, so passing through a float changes it; comparing with plain
    // 0.1 would fail.
    EXPECT_EQ(value, static_cast<double>(0.1f));
    ASSERT_TRUE(km_renderingManager_setDepthPixel(0, 1, 12.3));
    ASSERT_TRUE(km_renderingManager_getDepthPixel(0, 1, &value));
    EXPECT_EQ(value, static_cast<double>(12.3f));
    // The image is 3 by 2, so x = 3 and y = 2 are the first values outside.
    for (const auto& [x, y] :
         std::vector<std::pair<uint32_t, uint32_t>>{{3, 0}, {0, 2}, {0xFFFFFFFFu, 0xFFFFFFFFu}}) {
        EXPECT_FALSE(km_renderingManager_getAlphaPixel(x, y, &value));
        EXPECT_FALSE(km_renderingManager_setAlphaPixel(x, y, 1.0));
        EXPECT_FALSE(km_renderingManager_getDepthPixel(x, y, &value));
        EXPECT_FALSE(km_renderingManager_setDepthPixel(x, y, 1.0));
    }
    EXPECT_FALSE(km_renderingManager_getAlphaPixel(0, 0, nullptr));

    // The alpha pixel was set while the setting was off. Switching it on makes the stored value
    // readable as an image, so the setting controls the export and not the storage.
    km_renderingManager_setPreserveAlphaImage(1);
    ASSERT_TRUE(km_renderingManager_getAlphaImage(alpha.data()));
    EXPECT_EQ(alpha[1 * 3 + 2], static_cast<double>(0.1f)) << "index y * width + x";
    std::vector<double> depth(6, -1.0);
    ASSERT_TRUE(km_renderingManager_getDepthImage(depth.data()));
    // Pixel (0, 1) lies at 1 * 3 + 0 = 3.
    EXPECT_EQ(depth[1 * 3 + 0], static_cast<double>(12.3f));

    // Depths are always kept.
    km_renderingManager_setPreserveDepthImage(0);
    EXPECT_TRUE(km_renderingManager_isPreserveDepthImage());
}

TEST_F(ApiRenderingManagerTest, RangedSettersAcceptTheirRangeAndStoreNothingOutsideIt) {
    struct Row {
        const char* name;
        // The table holds pointers to the exports, so one loop can test setters that share a
        // signature.
        km_bool (*set)(uint32_t);
        uint32_t (*get)(void);
        uint32_t value;
        bool accepted;
    };
    // The order of the rows matters, since they share one window. After 128 threads are accepted,
    // 0 and 129 must leave 128 in place, and then 1 is accepted. The division counts are tried
    // around their limits in the same way, with 0 and 11 refused.
    const Row rows[] = {
        {"threads 128", &km_renderingManager_setThreadCount, &km_renderingManager_getThreadCount,
         128, true},
        {"threads 0", &km_renderingManager_setThreadCount, &km_renderingManager_getThreadCount, 0,
         false},
        {"threads 129", &km_renderingManager_setThreadCount, &km_renderingManager_getThreadCount,
         129, false},
        {"threads 1", &km_renderingManager_setThreadCount, &km_renderingManager_getThreadCount, 1,
         true},
        {"subdivision 0", &km_renderingManager_setSDivSurfaceAutoDivisionCount,
         &km_renderingManager_getSDivSurfaceAutoDivisionCount, 0, false},
        {"subdivision 11", &km_renderingManager_setSDivSurfaceAutoDivisionCount,
         &km_renderingManager_getSDivSurfaceAutoDivisionCount, 11, false},
        {"subdivision 10", &km_renderingManager_setSDivSurfaceAutoDivisionCount,
         &km_renderingManager_getSDivSurfaceAutoDivisionCount, 10, true},
        {"mesh 0", &km_renderingManager_setTMeshAutoDivisionCount,
         &km_renderingManager_getTMeshAutoDivisionCount, 0, false},
        {"mesh 11", &km_renderingManager_setTMeshAutoDivisionCount,
         &km_renderingManager_getTMeshAutoDivisionCount, 11, false},
        {"mesh 1", &km_renderingManager_setTMeshAutoDivisionCount,
         &km_renderingManager_getTMeshAutoDivisionCount, 1, true},
    };
    for (const Row& row : rows) {
        // The value is read just before the setter runs, because a refused row is compared with
        // what the row before it left.
        const uint32_t before = row.get();
        EXPECT_EQ(row.set(row.value) != 0, row.accepted) << row.name;
        EXPECT_EQ(row.get(), row.accepted ? row.value : before) << row.name;
    }
}

TEST_F(ApiRenderingManagerTest, StrengthsRefuseNegativesThresholdsClampThemPrecisionsStoreAsGiven) {
    struct StrengthRow {
        const char* name;
        km_bool (*set)(double);
        double (*get)(void);
    };
    for (const StrengthRow& row :
         {StrengthRow{"edit light", &km_renderingManager_setEditLightStrength,
                      &km_renderingManager_getEditLightStrength},
          StrengthRow{"ambient", &km_renderingManager_setAmbientStrength,
                      &km_renderingManager_getAmbientStrength},
          StrengthRow{"quasi caustics", &km_renderingManager_setQuasiCausticsStrength,
                      &km_renderingManager_getQuasiCausticsStrength}}) {
        // 0.25 is exact in single precision, so it can be compared directly even where a strength
        // is stored as a float.
        ASSERT_TRUE(row.set(0.25)) << row.name;
        EXPECT_FALSE(row.set(-1.0)) << row.name;
        EXPECT_EQ(row.get(), 0.25) << row.name << ": kept";
        // Zero is accepted, so the refusal starts below it.
        EXPECT_TRUE(row.set(0.0)) << row.name;
    }
    // 0.1 is not exact in a float, which makes the single precision of this strength visible.
    km_renderingManager_setQuasiCausticsStrength(0.1);
    EXPECT_EQ(km_renderingManager_getQuasiCausticsStrength(), static_cast<double>(0.1f));

    // The threshold setters return nothing, so a negative value cannot be reported and becomes 0
    // instead.
    km_renderingManager_setAntialiasingThreshold(-1.0);
    EXPECT_EQ(km_renderingManager_getAntialiasingThreshold(), 0.0);
    km_renderingManager_setDepthOfFieldThreshold(-1.0);
    EXPECT_EQ(km_renderingManager_getDepthOfFieldThreshold(), 0.0);
    km_renderingManager_setDepthOfFieldThreshold(0.3);
    // 0.3 comes back unchanged, which shows that this threshold is held in double precision,
    // unlike the strength above.
    EXPECT_EQ(km_renderingManager_getDepthOfFieldThreshold(), 0.3);

    km_renderingManager_setDepthOfFieldPrecision(0);
    // Zero is raised to 1, the smallest precision seen here, while 5000 is stored as given.
    EXPECT_EQ(km_renderingManager_getDepthOfFieldPrecision(), 1u);
    km_renderingManager_setDepthOfFieldPrecision(5000);
    EXPECT_EQ(km_renderingManager_getDepthOfFieldPrecision(), 5000u);
    km_renderingManager_setDepthOfFieldPrecision(0xFFFFFFFFu);
    EXPECT_EQ(km_renderingManager_getDepthOfFieldPrecision(), static_cast<uint32_t>(INT_MAX))
        << "capped to what the setting holds, never negative";

    struct PrecisionRow {
        void (*set)(int32_t);
        int32_t (*get)(void);
    };
    // These five neither clamp nor refuse: even -3 comes back, so code reading these settings
    // cannot count on a positive number.
    for (const PrecisionRow& row :
         {PrecisionRow{&km_renderingManager_setAreaLightPrecision,
                       &km_renderingManager_getAreaLightPrecision},
          PrecisionRow{&km_renderingManager_setMaxRayLevel, &km_renderingManager_getMaxRayLevel},
          PrecisionRow{&km_renderingManager_setReflectionBlurPrecision,
                       &km_renderingManager_getReflectionBlurPrecision},
          PrecisionRow{&km_renderingManager_setTransparencyBlurPrecision,
                       &km_renderingManager_getTransparencyBlurPrecision},
          PrecisionRow{&km_renderingManager_setAntialiasingPrecision,
                       &km_renderingManager_getAntialiasingPrecision}}) {
        row.set(-3);
        EXPECT_EQ(row.get(), -3);
        row.set(40);
        EXPECT_EQ(row.get(), 40);
    }
}

TEST_F(ApiRenderingManagerTest, SwitchesTakeAnyNonZeroByteAndColoursPackRedLow) {
    struct SwitchRow {
        void (*set)(km_bool);
        km_bool (*get)(void);
        // The pointer to the field lets the loop look past the getter. A setter and getter that
        // agreed with each other but used the wrong setting would still be caught.
        bool QxRenderSettings::*field;
    };
    const SwitchRow rows[] = {
        {&km_renderingManager_enableEditLight, &km_renderingManager_isEditLightEnabled,
         &QxRenderSettings::editLight},
        {&km_renderingManager_setShadowing, &km_renderingManager_isShadowing,
         &QxRenderSettings::shadowing},
        {&km_renderingManager_setTransShadow, &km_renderingManager_isTransShadow,
         &QxRenderSettings::transShadow},
        {&km_renderingManager_setQuasiCaustics, &km_renderingManager_isQuasiCaustics,
         &QxRenderSettings::quasiCaustics},
        {&km_renderingManager_enableFaceDirOnRefraction,
         &km_renderingManager_isFaceDirEnabledOnRefraction, &QxRenderSettings::faceDirOnRefraction},
        {&km_renderingManager_setReflectionBlur, &km_renderingManager_isReflectionBlur,
         &QxRenderSettings::reflectionBlur},
        {&km_renderingManager_setTransparencyBlur, &km_renderingManager_isTransparencyBlur,
         &QxRenderSettings::transparencyBlur},
        {&km_renderingManager_enableAntialiasing, &km_renderingManager_isAntialiasingEnabled,
         &QxRenderSettings::antialiasing},
        {&km_renderingManager_enableDepthOfField, &km_renderingManager_isDepthOfFieldEnabled,
         &QxRenderSettings::depthOfField},
        {&km_renderingManager_setNurbsSurfaceDirectRendering,
         &km_renderingManager_isNurbsSurfaceDirectRendering,
         &QxRenderSettings::nurbsSurfaceDirectRendering},
        {&km_renderingManager_setSDivSurfaceAutoDivision,
         &km_renderingManager_isSDivSurfaceAutoDivision, &QxRenderSettings::sDivSurfaceAutoDivision},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Off is set first, so the later on is a real change whatever the default was.
        rows[i].set(0);
        EXPECT_FALSE(settings.*rows[i].field) << i;
        EXPECT_EQ(rows[i].get(), 0) << i;
        rows[i].set(2);
        EXPECT_TRUE(settings.*rows[i].field) << i;
        EXPECT_EQ(rows[i].get(), 1) << i << ": the stored byte";
    }

    km_renderingManager_setAmbientColor(1, 2, 3);
    // Red takes the lowest byte: 1 + 2 * 256 + 3 * 65536 = 0x030201.
    EXPECT_EQ(settings.ambientColor, 0x030201u);
    km_renderingManager_setBackgroundColor(250, 0, 7);
    // 250 is 0xFA in the low byte, 0 stays in the middle and 7 is on top.
    EXPECT_EQ(settings.backgroundColor, 0x0700FAu);
    uint8_t r = 0, g = 0, b = 0;
    km_renderingManager_getBackgroundColor(&r, &g, &b);
    EXPECT_EQ(r, 250);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 7);
    // The ambient red is 1, so r still being 250 from the background colour shows that one null
    // target stops the writes to the other two as well.
    km_renderingManager_getAmbientColor(&r, nullptr, &b);
    EXPECT_EQ(r, 250) << "a null target writes nothing";
}

TEST_F(ApiRenderingManagerTest, RenderDisablesTheMainFrameShowsTheWindowAndFillsImageAlphaDepth) {
    ASSERT_TRUE(km_renderingManager_setImageSize(64, 48));
    km_renderingManager_setPreserveAlphaImage(1);
    // It starts as true, so finding it false proves that the procedure ran while the frame was
    // disabled.
    bool frameEnabledDuringRender = true;
    window.setRenderProcedure([&](QxRenderWnd& w) {
        frameEnabledDuringRender = services.frameEnabled;
        for (int y = 0; y < w.imageHeight(); ++y)
            for (int x = 0; x < w.imageWidth(); ++x) {
                // Red carries x and green carries y, so a pixel read later tells which position it
                // came from.
                w.colorImage().setPixel(x, y, static_cast<std::uint8_t>(x),
                                        static_cast<std::uint8_t>(y), 200);
                // Records are laid out row by row, the same y * width + x that the packed alpha
                // and depth images use.
                QxPixelInfo& record =
                    w.pixelInfos()[static_cast<std::size_t>(y * w.imageWidth() + x)];
                // Division by 64 and adding 0.5 are exact in a float for these sizes, so the
                // results can be compared without a tolerance.
                record.alpha = static_cast<float>(x) / 64.0f;
                record.depth = static_cast<float>(y) + 0.5f;
            }
    });
    ASSERT_TRUE(km_renderingManager_render());
    EXPECT_FALSE(frameEnabledDuringRender);
    EXPECT_TRUE(services.frameEnabled) << "the old state back";
    // The frame is disabled before the window is shown and enabled again after the wait for the
    // end, so the main window takes no input while the render runs.
    EXPECT_EQ(services.calls, (std::vector<std::string>{"disableFrame", "showRenderWindow",
                                                         "waitForRenderEnd", "enableFrame"}));

    std::vector<uint8_t> image(64 * 48 * 3);
    ASSERT_TRUE(km_renderingManager_getImage_n(image.data(), image.size()));
    // This is the last pixel, (63, 47): (47 * 64 + 63) * 3 = 9213. Blue comes first with 200, then
    // green with y = 47 and red with x = 63.
    const std::size_t at = (static_cast<std::size_t>(47) * 64 + 63) * 3;
    EXPECT_EQ(image[at], 200);
    EXPECT_EQ(image[at + 1], 47);
    EXPECT_EQ(image[at + 2], 63);
    std::vector<double> alpha(64 * 48), depth(64 * 48);
    ASSERT_TRUE(km_renderingManager_getAlphaImage(alpha.data()));
    ASSERT_TRUE(km_renderingManager_getDepthImage(depth.data()));
    // At x = 32 and y = 10, alpha is 32 / 64 = 0.5 and depth is 10 + 0.5.
    EXPECT_EQ(alpha[10 * 64 + 32], 0.5);
    EXPECT_EQ(depth[10 * 64 + 32], 10.5);

    // A frame that was disabled before stays disabled; a stopped render is false.
    services.frameEnabled = false;
    window.setRenderProcedure([](QxRenderWnd& w) { w.requestStop(); });
    EXPECT_FALSE(km_renderingManager_render());
    // The render puts back the state it found and does not simply enable the frame, and it does so
    // even when it was stopped.
    EXPECT_FALSE(services.frameEnabled);

    km_renderingManager_redraw();
    EXPECT_EQ(services.count("redrawRenderWindow"), 1);
}

TEST_F(ApiRenderingManagerTest, SaveImageWritesTheColourImageAndRefusesFormatsWithoutAWriter) {
    ASSERT_TRUE(km_renderingManager_setImageSize(6, 4));
    // Three different channel values and a pixel in the corner of row 0 would show swapped
    // channels as well as a picture saved upside down or mirrored.
    ASSERT_TRUE(km_renderingManager_setPixel(5, 0, 255, 128, 1));
    const std::string png = api.folder.file("render.png");
    ASSERT_TRUE(km_renderingManager_saveImage(std::u16string(png.begin(), png.end()).c_str()));
    QxImageBuffer read;
    QxGrayImage alpha;
    // The file is read with the image reader directly, so the check does not depend on the exports
    // under test.
    readImageFile(png, read, alpha);
    ASSERT_EQ(read.width(), 6);
    ASSERT_EQ(read.height(), 4);
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(read.getPixel(5, 0, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(alpha.isEmpty()) << "no alpha channel";

    const std::string tga = api.folder.file("render.tga");
    EXPECT_FALSE(km_renderingManager_saveImage(std::u16string(tga.begin(), tga.end()).c_str()));
    // The refusal must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(tga));
    EXPECT_FALSE(km_renderingManager_saveImage(nullptr));
    EXPECT_FALSE(km_renderingManager_saveImage(u"/no/such/folder/render.png"));
    // 0xD800 opens a surrogate pair but is followed by a full stop, so the text is not valid
    // UTF-16. The ending is png, so the format is not the reason for the refusal.
    const char16_t lone[] = {u'a', 0xD800, u'.', u'p', u'n', u'g', 0};
    EXPECT_FALSE(km_renderingManager_saveImage(lone)) << "not convertible to a path";
}

TEST_F(ApiRenderingManagerTest, WithoutARenderWindowEveryExportFails) {
    services.window = nullptr;
    uint32_t width = 77, height = 77;
    // This export returns nothing, so its failure can be seen only by the 77 staying in place.
    km_renderingManager_getImageSize(&width, &height);
    EXPECT_EQ(width, 77u);
    EXPECT_FALSE(km_renderingManager_setImageSize(10, 10));
    EXPECT_FALSE(km_renderingManager_render());
    EXPECT_TRUE(services.calls.empty()) << "nothing disabled or shown";
    uint8_t r = 0, g = 0, b = 0;
    EXPECT_FALSE(km_renderingManager_getPixel(0, 0, &r, &g, &b));
    double value = 0.0;
    EXPECT_FALSE(km_renderingManager_getAlphaPixel(0, 0, &value));
    // One double is enough as the target here because the call fails before it writes any depth.
    EXPECT_FALSE(km_renderingManager_getDepthImage(&value));
    EXPECT_FALSE(km_renderingManager_saveImage(u"x.png"));
    EXPECT_FALSE(km_renderingManager_setThreadCount(4)) << "no settings either";

    // Without the context, nothing runs.
    services.window = &window;
    // The window was put back just before, so what fails from here on fails for lack of a context.
    api.context.reset();
    EXPECT_FALSE(km_renderingManager_setImageSize(10, 10));
    // The setter accepts no 0, so a thread count of 0 means that there was nothing to ask.
    EXPECT_EQ(km_renderingManager_getThreadCount(), 0u);
    // With a window and a context this answered true even after being switched off, so false here
    // marks the missing context.
    EXPECT_FALSE(km_renderingManager_isPreserveDepthImage());
}

} // namespace
