// The render procedure on a small document: golden pictures of 64 x 48 for
// the main render modes, equal pictures from one and several threads, a
// stop during the first pass, toon renders without global illumination and
// depth of field, lights that are not visible, image effects, the limits the
// render takes for itself and the part footprints of nested parts.

#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "render/engine/QxRenderSceneContext.h"
#include "interfaces/QxPluginRecords.h"
#include "tests/document/document_test_support.h"
#include "tests/render/golden_ppm.h"
#include "tests/render/render_run_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

// The pictures lie in a data directory beside this source file, found through __FILE__, so the
// directory follows the source path given to the compiler. The name "plain" becomes
// data/render_run_plain.ppm.
std::filesystem::path runGoldenPath(const std::string& name) {
    return std::filesystem::path(__FILE__).parent_path() / "data" / ("render_run_" + name + ".ppm");
}

// The name serves twice, as the part of the golden file name that changes and as the label in
// failure messages. apply edits a fresh copy of the runTestSettings values, so no mode inherits
// the changes of the one before.
struct RunMode {
    const char* name;
    std::function<void(QxRenderSettings&)> apply;
};

// Both the golden test and the thread comparison walk this table, so a new entry needs a golden
// picture under its name and must also give the same bytes on four threads.
const RunMode runModes[] = {
    {"plain", [](QxRenderSettings&) {}},
    {"antialiased", [](QxRenderSettings& s) { s.antialiasing = true; }},
    {"toon",
     [](QxRenderSettings& s) {
         s.antialiasing = true;
         s.toonRendering = true;
     }},
    {"depth_of_field",
     [](QxRenderSettings& s) {
         s.depthOfField = true;
         s.depthOfFieldStrength = 1.0;
     }},
    {"edit_light", [](QxRenderSettings& s) { s.editLight = true; }},
};

// Tests that start from the small document share this fixture. The order of filling matters to
// them: material 0 is the grey one and material 1 the red one, and tests below reach them by these
// indexes.
class RenderRunTest : public DocumentFixture {
protected:
    void SetUp() override { runTestFillDocument(*document); }
};

// All modes render the same document one after another, so this also relies on a render leaving
// the document fit for the next. A failed ASSERT ends the whole test, and the modes after it are
// then not rendered.
TEST_F(RenderRunTest, EveryModeRendersItsGoldenPicture) {
    for (const RunMode& mode : runModes) {
        QxRenderSettings settings = runTestSettings();
        mode.apply(settings);
        RunTestState state;
        const RunTestResult result = runTestRender(*document, settings, state);
        ASSERT_FALSE(result.stopped) << mode.name;
        std::vector<std::uint8_t> expected;
        ASSERT_TRUE(loadGoldenPpm(runGoldenPath(mode.name), runTestWidth, runTestHeight, result.rgb,
                                  expected));
        int worst = 0;
        // The largest difference of a single colour byte decides, not an average, so one wrong
        // pixel is enough to fail. Against an expected 160 a rendered 162 passes and 163 does not.
        for (std::size_t i = 0; i < expected.size(); ++i)
            worst = std::max(worst, std::abs(int(expected[i]) - int(result.rgb[i])));
        EXPECT_LE(worst, 2) << mode.name;
    }
}

// Global illumination stands apart from runModes, so it is compared with its picture on the single
// thread that runTestSettings asks for and takes no part in the thread comparison. The fixed seed
// in runTestRender keeps the random input the same from run to run.
TEST_F(RenderRunTest, GlobalIlluminationOnOneThreadRendersItsGoldenPicture) {
    QxRenderSettings settings = runTestSettings();
    settings.globalIllumination = true;
    settings.photonNumber = 2000;
    settings.photonBundleNumber = 20;
    settings.irradianceThreshold = 0;
    RunTestState state;
    const RunTestResult result = runTestRender(*document, settings, state);
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(loadGoldenPpm(runGoldenPath("global_illumination"), runTestWidth, runTestHeight,
                              result.rgb, expected));
    int worst = 0;
    for (std::size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(int(expected[i]) - int(result.rgb[i])));
    EXPECT_LE(worst, 2);
}

// The comparison is exact, without the tolerance of the golden test. Both renders get the same
// seed, so a pixel whose value depended on which thread drew it, or on the order in which threads
// finished, would show up here.
TEST_F(RenderRunTest, OneAndSeveralThreadsGiveTheSameBytes) {
    for (const RunMode& mode : runModes) {
        QxRenderSettings settings = runTestSettings();
        mode.apply(settings);
        RunTestState single;
        const RunTestResult one = runTestRender(*document, settings, single);
        settings.threadCount = 4;
        RunTestState several;
        const RunTestResult four = runTestRender(*document, settings, several);
        EXPECT_EQ(one.rgb, four.rgb) << mode.name;
    }
}

// The same scene is rendered over two different fills, 7 and 99. A pixel that the render never
// wrote would keep its fill and make the two pictures differ. The row counter gives 48 without
// anti-aliasing and 96 with it. Precision 0 brings it back to 48 although the antialiasing flag is
// still set.
TEST_F(RenderRunTest, TheFirstPassPaintsEveryPixelAndTheRowCountFollowsTheSecondPass) {
    QxRenderSettings settings = runTestSettings();
    RunTestState state;
    const RunTestResult plain = runTestRender(*document, settings, state, 7);
    EXPECT_EQ(plain.rowCount, runTestHeight);
    RunTestState other;
    const RunTestResult otherFill = runTestRender(*document, settings, other, 99);
    EXPECT_EQ(plain.rgb, otherFill.rgb);
    settings.antialiasing = true;
    RunTestState aa;
    EXPECT_EQ(runTestRender(*document, settings, aa).rowCount, 2 * runTestHeight);
    settings.antialiasingPrecision = 0;
    RunTestState aa0;
    EXPECT_EQ(runTestRender(*document, settings, aa0).rowCount, runTestHeight);
}

// Counts kfm_init and kfm_cleanUp of a test binding.
int runInitCalls = 0;
// The callbacks are plain functions with no state of their own, so the counts live at namespace
// scope and carry over between tests. A test must set both to zero before the render it measures.
int runCleanUpCalls = 0;
void runCountInit(void*, std::int32_t) { ++runInitCalls; }
void runCountCleanUp(void*, std::int32_t) { ++runCleanUpCalls; }
// Works in place on the red plane, one float a pixel, with 1.0 as full intensity: 0.25 becomes
// 0.75. The other planes stay as they are, which lets the test tell the effect from a general
// change of the image.
void runInvertRed(QxImageEffectRecord* record) {
    for (int i = 0; i < record->width * record->height; ++i)
        record->red[i] = 1.0f - record->red[i];
}

// The entry points are stored under one common function pointer type. The language allows such a
// cast only if the pointer is cast back to its real signature before the call, so the signatures
// above must match what the render calls. Ownership of the binding passes to the caller, who hands
// it to a material.
std::unique_ptr<QxFunctionalMaterial> runTestBinding(bool imageEffect) {
    auto binding = std::make_unique<QxFunctionalMaterial>();
    binding->init = reinterpret_cast<QxPluginEntryPoint>(&runCountInit);
    binding->cleanUp = reinterpret_cast<QxPluginEntryPoint>(&runCountCleanUp);
    if (imageEffect)
        binding->getImageEffect = reinterpret_cast<QxPluginEntryPoint>(&runInvertRed);
    return binding;
}

TEST_F(RenderRunTest, AStopInTheFirstPassKeepsThePartialImageAndFreesEverything) {
    document->getMaterialList()[0]->addEffect(runTestBinding(true));
    // Cleared after the effect is attached and just before the render, so that the counts below
    // cover the render alone.
    runInitCalls = runCleanUpCalls = 0;
    QxRenderSettings settings = runTestSettings();
    settings.antialiasing = true;
    settings.toonRendering = true;
    RunTestState state;
    // RunTestState sets its stop flag at exactly the 300th pass of the pause gate. The number has
    // to fall inside the first pass: late enough that some pixels are painted, early enough that
    // others still hold the fill. A change in how often the render passes the gate may call for
    // another number.
    state.stopAfterGates = 300;
    const RunTestResult stopped = runTestRender(*document, settings, state, 7);
    EXPECT_TRUE(stopped.stopped);
    // One init and one cleanUp: a stopped render must still pair the two calls. The null render
    // samples checked next show that no material keeps a pointer to data of the ended render.
    EXPECT_EQ(runInitCalls, 1);
    EXPECT_EQ(runCleanUpCalls, 1);
    for (QxMaterial* material : document->getMaterialList())
        EXPECT_EQ(material->getRenderSample(), nullptr);
    EXPECT_EQ(document->getMaterialList()[0]->renderIndex, -1) << "no image effect after a stop";
    int painted = 0, untouched = 0;
    for (std::size_t i = 0; i < stopped.rgb.size(); i += 3) {
        // A pixel counts as untouched only if all three bytes still have the fill value 7. The
        // background is 32, 48, 64 in red, green and blue, so painted background is not mistaken
        // for fill.
        if (stopped.rgb[i] == 7 && stopped.rgb[i + 1] == 7 && stopped.rgb[i + 2] == 7)
            ++untouched;
        else
            ++painted;
    }
    EXPECT_GT(painted, 0);
    EXPECT_GT(untouched, 0);
}

TEST_F(RenderRunTest, AnImageEffectInvertingRedRunsOnTheFinishedImage) {
    QxRenderSettings settings = runTestSettings();
    RunTestState plainState;
    const RunTestResult plain = runTestRender(*document, settings, plainState);
    document->getMaterialList()[1]->addEffect(runTestBinding(true));
    runInitCalls = runCleanUpCalls = 0;
    RunTestState state;
    const RunTestResult inverted = runTestRender(*document, settings, state);
    EXPECT_EQ(runInitCalls, 1);
    EXPECT_EQ(runCleanUpCalls, 1);
    // After a complete render with an image effect the material holds its own position in the
    // material list, here 1. In the stopped render above the index stays at -1.
    EXPECT_EQ(document->getMaterialList()[1]->renderIndex, 1);
    for (std::size_t i = 0; i < plain.rgb.size(); i += 3) {
        // The expected byte goes through the same mix of float and double and the same truncation
        // as the image conversion, because a product just below a whole number loses one when cut
        // to int. Byte 0 gives 255, and byte 255 gives 0.
        const float red = static_cast<float>(plain.rgb[i] / 255.0);
        const int expected = static_cast<int>(static_cast<double>(1.0f - red) * 255.0);
        EXPECT_EQ(inverted.rgb[i], expected) << i;
        EXPECT_EQ(inverted.rgb[i + 1], plain.rgb[i + 1]);
    }
}

// Toon rendering takes precedence: with global illumination and depth of field switched on as
// well, the bytes must equal those of the toon render without them.
TEST_F(RenderRunTest, ToonRendersWithoutGlobalIlluminationAndDepthOfField) {
    QxRenderSettings toon = runTestSettings();
    toon.toonRendering = true;
    RunTestState plainState;
    const RunTestResult without = runTestRender(*document, toon, plainState);
    toon.globalIllumination = true;
    toon.depthOfField = true;
    toon.depthOfFieldStrength = 1.0;
    RunTestState state;
    const RunTestResult with = runTestRender(*document, toon, state);
    EXPECT_EQ(with.rgb, without.rgb);
}

// Has no SetUp of its own, so the document does not get the figures of runTestFillDocument.
class RenderRunLightsOnlyTest : public DocumentFixture {};

TEST_F(RenderRunLightsOnlyTest, OnlyInvisibleLightsRenderTheBackground) {
    auto* light = new QxLightFigure({2.0, -3.0, 3.0}, 0xffffffu, 1.0, kLightPoint);
    light->setVisible(false);
    document->addFigure(light);
    RunTestState state;
    const RunTestResult result = runTestRender(*document, runTestSettings(), state);
    EXPECT_FALSE(result.stopped);
    // The background setting 0x00403020 keeps red in its lowest byte, so the bytes read back in
    // the order red, green, blue are 0x20, 0x30, 0x40.
    for (std::size_t i = 0; i < result.rgb.size(); i += 3) {
        ASSERT_EQ(result.rgb[i], 0x20) << i;
        ASSERT_EQ(result.rgb[i + 1], 0x30);
        ASSERT_EQ(result.rgb[i + 2], 0x40);
    }
    for (const QxPixelInfo& record : result.records)
        ASSERT_EQ(record.alpha, 0.0f);
}

// A setting outside its range is moved to the nearer end and not refused: 1000 threads become 128
// and 0 becomes 1, while values inside, such as 7 threads, pass unchanged.
TEST(RenderRunLimits, TheRenderTakesThreadsAndPrecisionsWithinItsRanges) {
    const struct {
        int (*limit)(int);
        int setting, used;
    } cases[] = {{renderThreadCount, 0, 1},           {renderThreadCount, 1000, 128},
                 {renderThreadCount, 7, 7},           {renderAntialiasingPrecision, 31, 3},
                 {renderAntialiasingPrecision, -1, 0}, {renderAntialiasingPrecision, 2, 2},
                 {renderDepthOfFieldPrecision, 0, 1}, {renderDepthOfFieldPrecision, 99, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(c.limit(c.setting), c.used) << c.setting;
}

// The four sizes fit the smallest power of two that is not below a fiftieth of the smaller side:
// 480 / 50 is 9.6 and gives 16, 100 / 50 gives 2, and anything under one pixel gives 1.
TEST(RenderRunLimits, TheFirstBlockIsAboutAFiftiethOfTheSmallerSide) {
    EXPECT_EQ(firstRenderBlockSize(640, 480), 16);
    EXPECT_EQ(firstRenderBlockSize(100, 100), 2);
    EXPECT_EQ(firstRenderBlockSize(1, 1), 1);
    EXPECT_EQ(firstRenderBlockSize(64, 48), 1);
}

class RenderRunPartsTest : public DocumentFixture {
protected:
    // A part whose figures refer to `inner` parts.
    QxPart* addPart(const std::vector<QxPart*>& inner) {
        auto* part = new QxPart();
        for (QxPart* p : inner)
            part->figures.push_back(new QxPartFigure(new QxPartReference(p)));
        document->getPartList().push_back(part);
        return part;
    }
    void referToFromTheDocument(QxPart* part) {
        document->addFigure(new QxPartFigure(new QxPartReference(part)));
    }
};

// Each part refers to both parts of the level below, so the number of paths doubles with every
// level. Following each path from the top would make 1 + 2 + 4 + ... + 512 = 1023 visits, whereas
// the limit here is 40 for the 20 definitions. Levels are built from the bottom up because addPart
// needs the inner parts to exist.
TEST_F(RenderRunPartsTest, ADiamondTenLevelsDeepVisitsEachDefinitionAFewTimes) {
    std::vector<QxPart*> level;
    std::vector<QxPart*> below;
    std::vector<QxPart*> all;
    for (int depth = 0; depth < 10; ++depth) {
        level = {addPart(below), addPart(below)};
        all.insert(all.end(), level.begin(), level.end());
        below = level;
    }
    referToFromTheDocument(level[0]);
    QxRenderSceneContext context;
    context.setSpotSizeReference({0, -10, 0}, false, 0.01, {0, 0, 0});
    const int visits = computePartFootprints(*document, context);
    EXPECT_LE(visits, 2 * static_cast<int>(all.size()));
    const double top = context.getPartFootprint(level[0]);
    EXPECT_LT(top, noPixelFootprint);
    for (QxPart* part : all) {
        if (part != level[1]) {
            EXPECT_EQ(context.getPartFootprint(part), top);
        }
    }
    // Nothing refers to the second part of the top level, so it keeps the value that stands for no
    // footprint, while the 19 parts reached from the document share one footprint.
    EXPECT_EQ(context.getPartFootprint(level[1]), noPixelFootprint);
}

TEST_F(RenderRunPartsTest, ACycleOfPartsEnds) {
    // Every reference is made while the part it refers to is still open, so
    // no box is measured round the cycle.
    QxPart* x = addPart({});
    QxPart* y = addPart({});
    referToFromTheDocument(x);
    y->figures.push_back(new QxPartFigure(new QxPartReference(x)));
    x->figures.push_back(new QxPartFigure(new QxPartReference(y)));
    QxRenderSceneContext context;
    context.setSpotSizeReference({0, -10, 0}, false, 0.01, {0, 0, 0});
    // Returning at all is the first thing tested, since a plain recursion would go round x and y
    // for ever. The limit of 4 allows two visits for each of the two parts.
    EXPECT_LE(computePartFootprints(*document, context), 4);
    EXPECT_EQ(context.getPartFootprint(x), context.getPartFootprint(y));
}

} // namespace
