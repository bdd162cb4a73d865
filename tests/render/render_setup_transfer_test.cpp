// The render setup sheet's copy of the settings into its pages and back on
// OK: the conversions, the clamps, the eye-position and camera-frame
// choices, the background effects, the materials' outline flags, and the
// exclusions between toon rendering, global illumination and depth of field.

#include "document/CMy3DViewDoc.h"
#include "document/QxRenderSettings.h"
#include "document/QxViewpoint.h"
#include "figures/materials/QxMaterial.h"
#include "render/window/QxRenderSetupTransfer.h"
#include "tests/document/document_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test fills settings, loads them into page values, edits those if needed and stores them
// again. The document comes from the base fixture and supplies the eye positions and materials
// that the pages list.
class RenderSetupTransferTest : public DocumentFixture {
protected:
    // Every call starts from new page values, so a second load within a test shows nothing left
    // over from the first. The colour passed here is the one expected back as the environment
    // page's editViewColour.
    QxRenderSetupValues load(int cameraFrames = 0) {
        QxRenderSetupValues values;
        loadRenderSetup(settings, document.get(), cameraFrames, 0x123456u, values);
        return values;
    }
    // Positions are appended, so the order of the calls decides the index that the eye-position
    // page shows.
    void addEyePosition(const char16_t* name) {
        document->getEyePositions().push_back(std::make_unique<QxViewpoint>(name));
    }

    QxRenderSettings settings;
};

// Several page values use another scale than the setting: a soft shadow angle of 9 shows as
// softness 2, a stored blur of 0.1 as 0.2, and a stored depth-of-field precision of 3 as 2.
// Booleans become 0 or 1. The clamp table below checks the opposite direction, and the two must
// stay inverse to each other.
TEST_F(RenderSetupTransferTest, PagesShowTheConvertedValues) {
    settings.softShadowAngle = 9.0f;
    settings.softShadowPrecision = 4;
    settings.depthOfFieldPrecision = 3;
    settings.lightShadowBlur = 0.1f;
    settings.editLight = false;
    settings.backgroundColor = 0x00ff00u;
    const QxRenderSetupValues values = load();
    EXPECT_FLOAT_EQ(values.light.softness, 2.0f);
    EXPECT_FLOAT_EQ(values.light.initialPrecision, 4.0f);
    EXPECT_EQ(values.other.dofPrecision, 2);
    EXPECT_FLOAT_EQ(values.toon.blur, 0.2f);
    EXPECT_EQ(values.light.editLightOn, 0);
    EXPECT_EQ(values.environment.backgroundColour, 0x00ff00u);
    EXPECT_EQ(values.environment.editViewColour, 0x123456u);
}

// One OK per row: the page value typed, the stored setting expected.
struct SetupClampCase {
    const char* what;
    // Edits the loaded page values in place, before they are stored.
    std::function<void(QxRenderSetupValues&)> type;
    // Checks the stored copy, not the fixture's own settings.
    std::function<void(const QxRenderSettings&)> expect;
};

// Rows change only the fields they are about; the others keep what load gave them. The blur rows
// show halving followed by a limit of 0.5: 0.04 becomes 0.02, 1.0 becomes 0.5, and 3 would become
// 1.5 and is cut to 0.5. Thread counts have a lower limit of 1, but 300 is stored as typed.
TEST_F(RenderSetupTransferTest, OkAppliesEveryClamp) {
    const SetupClampCase cases[] = {
        {"AA threshold above 1", [](QxRenderSetupValues& v) { v.other.aaThreshold = 1.7f; },
         [](const QxRenderSettings& s) { EXPECT_DOUBLE_EQ(s.antialiasingThreshold, 1.0); }},
        {"AA threshold below 0", [](QxRenderSetupValues& v) { v.other.aaThreshold = -0.2f; },
         [](const QxRenderSettings& s) { EXPECT_DOUBLE_EQ(s.antialiasingThreshold, 0.0); }},
        {"threads 0", [](QxRenderSetupValues& v) { v.other.threads = 0; },
         [](const QxRenderSettings& s) { EXPECT_EQ(s.threadCount, 1); }},
        {"threads as typed", [](QxRenderSetupValues& v) { v.other.threads = 300; },
         [](const QxRenderSettings& s) { EXPECT_EQ(s.threadCount, 300); }},
        {"photon counts",
         [](QxRenderSetupValues& v) {
             // Each count lies below its own minimum and is raised to it: 50 to 100, 5 to 10 and
             // 10 to 1000.
             v.globalIllumination.photonTotal = 50;
             v.globalIllumination.photonBundle = 5;
             v.globalIllumination.cacheSize = 10;
         },
         [](const QxRenderSettings& s) {
             EXPECT_EQ(s.photonNumber, 100);
             EXPECT_EQ(s.photonBundleNumber, 10);
             EXPECT_EQ(s.irradianceCacheSize, 1000);
         }},
        {"depth start above max",
         [](QxRenderSetupValues& v) {
             // When start exceeds max, start is lowered to max; max is not raised. So 30 and 20
             // give 20 and 20.
             v.toon.depthStart = 30.0f;
             v.toon.depthMax = 20.0f;
         },
         [](const QxRenderSettings& s) {
             EXPECT_FLOAT_EQ(s.depthLineStartThreshold, 20.0f);
             EXPECT_FLOAT_EQ(s.depthLineMaxThreshold, 20.0f);
         }},
        {"depth below 0",
         [](QxRenderSetupValues& v) {
             // Both thresholds have a floor of 0. Here start is also below max, so the expected
             // zeros come from the floor alone.
             v.toon.depthStart = -3.0f;
             v.toon.depthMax = -1.0f;
         },
         [](const QxRenderSettings& s) {
             EXPECT_FLOAT_EQ(s.depthLineStartThreshold, 0.0f);
             EXPECT_FLOAT_EQ(s.depthLineMaxThreshold, 0.0f);
         }},
        {"normal angles below 1",
         [](QxRenderSetupValues& v) {
             // Angles have a floor of 1, unlike the depth thresholds. Start also exceeds max here,
             // yet both end at 1, so the floor must hold after start has been matched to max.
             v.toon.normalStart = 0.5f;
             v.toon.normalMax = 0.2f;
         },
         [](const QxRenderSettings& s) {
             EXPECT_FLOAT_EQ(s.normalLineStartAngle, 1.0f);
             EXPECT_FLOAT_EQ(s.normalLineMaxAngle, 1.0f);
         }},
        {"blur 1.0", [](QxRenderSetupValues& v) { v.toon.blur = 1.0f; },
         [](const QxRenderSettings& s) { EXPECT_FLOAT_EQ(s.lightShadowBlur, 0.5f); }},
        {"blur 0.04", [](QxRenderSetupValues& v) { v.toon.blur = 0.04f; },
         [](const QxRenderSettings& s) { EXPECT_FLOAT_EQ(s.lightShadowBlur, 0.02f); }},
        {"blur 3", [](QxRenderSetupValues& v) { v.toon.blur = 3.0f; },
         [](const QxRenderSettings& s) { EXPECT_FLOAT_EQ(s.lightShadowBlur, 0.5f); }},
        {"line widths below 1",
         [](QxRenderSetupValues& v) {
             // Each of the three widths has its own floor of 1, and a width of 0 is raised too
             // instead of switching the line off.
             v.toon.outlineWidth = 0.2f;
             v.toon.depthWidth = 0.0f;
             v.toon.normalWidth = 0.5f;
         },
         [](const QxRenderSettings& s) {
             EXPECT_FLOAT_EQ(s.outlineWidth, 1.0f);
             EXPECT_FLOAT_EQ(s.depthLineWidth, 1.0f);
             EXPECT_FLOAT_EQ(s.normalLineWidth, 1.0f);
         }},
        {"soft shadow and precisions",
         [](QxRenderSetupValues& v) {
             // Softness 2 goes back to an angle of 9, that is 4.5 degrees of angle per unit. The
             // initial precision is cut and not rounded, so 3.9 gives 3, and the depth-of-field
             // precision gains the 1 that loading took off.
             v.light.softness = 2.0f;
             v.light.initialPrecision = 3.9f;
             v.other.dofPrecision = 4;
         },
         [](const QxRenderSettings& s) {
             EXPECT_FLOAT_EQ(s.softShadowAngle, 9.0f);
             EXPECT_EQ(s.softShadowPrecision, 3);
             EXPECT_EQ(s.depthOfFieldPrecision, 5);
         }},
        {"booleans only from 1",
         [](QxRenderSetupValues& v) {
             // Only the value 1 counts as on; a box state of 2 is stored as false, so a plain
             // nonzero test would not do.
             v.shadow.shadowOn = 2;
             v.other.hiddenFlag = 1;
         },
         [](const QxRenderSettings& s) {
             EXPECT_FALSE(s.shadowing);
             EXPECT_TRUE(s.hiddenRenderFlag);
         }},
    };
    for (const SetupClampCase& c : cases) {
        // Names the failing row, since the checks sit in lambdas shared by one loop.
        SCOPED_TRACE(c.what);
        // Page values and the stored copy are made anew for each row, so a clamp in one row cannot
        // influence the next.
        QxRenderSetupValues values = load();
        c.type(values);
        QxRenderSettings stored = settings;
        storeRenderSetup(values, stored, document.get());
        c.expect(stored);
    }
}

// The target starts with default settings, so the changed values can reach it only through the
// pages. The photon and thread defaults must also pass the clamps unaltered, otherwise pressing OK
// without an edit would change them.
TEST_F(RenderSetupTransferTest, UnchangedPagesGiveTheSettingsBack) {
    settings.globalIllumination = true;
    settings.ambientColor = 0x445566u;
    settings.maxRayLevel = 7;
    settings.fogStrength = 0.25;
    QxRenderSettings stored;
    storeRenderSetup(load(), stored, document.get());
    EXPECT_TRUE(stored.globalIllumination);
    EXPECT_EQ(stored.ambientColor, 0x445566u);
    EXPECT_EQ(stored.maxRayLevel, 7);
    EXPECT_DOUBLE_EQ(stored.fogStrength, 0.25);
    EXPECT_EQ(stored.photonNumber, settings.photonNumber);
    EXPECT_EQ(stored.threadCount, settings.threadCount);
}

// The stored index counts from 0 while the page lists numbers from 1, so index 1 of two frames is
// the entry "2". Index 4 has no entry and becomes −1 instead of being clamped to the last frame.
TEST_F(RenderSetupTransferTest, CameraFrameBeyondTheFramesShowsNoSelection) {
    settings.cameraSource = 1;
    settings.cameraViewIndex = 4;
    QxRenderSetupValues values = load(2);
    EXPECT_EQ(values.eyePosition.cameraFrameIndex, -1);
    EXPECT_EQ(values.eyePosition.cameraFrameNumbers, (std::vector<std::u16string>{u"1", u"2"}));
    settings.cameraViewIndex = 1;
    values = load(2);
    EXPECT_EQ(values.eyePosition.cameraFrameIndex, 1);
    EXPECT_EQ(values.eyePosition.mode, 1);
}

TEST_F(RenderSetupTransferTest, EyePositionByNameAndAGoneNameStoresEmpty) {
    addEyePosition(u"front");
    addEyePosition(u"top");
    settings.cameraSource = 2;
    settings.cameraEyePosition = u"top";
    QxRenderSetupValues values = load();
    EXPECT_EQ(values.eyePosition.eyePositionIndex, 1);
    EXPECT_EQ(values.eyePosition.eyePositionNames,
              (std::vector<std::u16string>{u"front", u"top"}));

    // A name that is not found gives an index equal to the number of names, here 2, one past the
    // last entry. Anything that uses the index must allow for that; chosenEyePositionName answers
    // with an empty string.
    settings.cameraEyePosition = u"gone";
    values = load();
    EXPECT_EQ(values.eyePosition.eyePositionIndex, 2);
    EXPECT_EQ(values.eyePosition.chosenEyePositionName(), u"");
    QxRenderSettings stored = settings;
    storeRenderSetup(values, stored, document.get());
    // Storing replaces the lost name by an empty one but leaves the source at 2, so the choice of
    // an eye position survives without a name.
    EXPECT_EQ(stored.cameraEyePosition, u"");
    EXPECT_EQ(stored.cameraSource, 2);
}

TEST_F(RenderSetupTransferTest, NoOutlineFlagsGoToTheirMaterials) {
    auto* second = new QxMaterial(u"second");
    auto* third = new QxMaterial(u"third");
    document->getMaterialList().push_back(second);
    document->getMaterialList().push_back(third);
    // The document may already hold materials, so the new ones are found from the end: second is
    // at count − 2 and third at count − 1.
    const std::size_t count = document->getMaterialList().size();
    QxRenderSetupValues values = load();
    ASSERT_EQ(values.toon.materialNames.size(), count);
    EXPECT_EQ(values.toon.materialNames[count - 2], u"second");
    // The flags run parallel to the document's material list, and the index is their only link.
    // Reordering or removing materials between load and store would send a flag to another
    // material.
    values.toon.noOutlineFlags[count - 2] = true;
    storeRenderSetup(values, settings, document.get());
    // All materials are checked, so a flag that slipped to a neighbour or was set on every
    // material would show up.
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(document->getMaterialList()[i]->noOutline, i == count - 2) << i;
}

TEST_F(RenderSetupTransferTest, BackgroundEffectsAreCopiesUntilOk) {
    QxFunctionalBackground effect;
    effect.identifier = u"test.effect";
    const std::uint8_t block[3] = {1, 2, 3};
    // The effect needs a parameter block for the comparison further down: with no data on either
    // side, both pointers would be null and therefore equal.
    effect.setParameterBlock(block, 3);
    settings.backgroundPlugins.push_back(effect);
    QxRenderSetupValues values = load();
    ASSERT_EQ(values.environment.effects.size(), 1u);
    // The page holds its own block and not a shared one, so edits to it cannot reach the settings
    // before OK.
    EXPECT_NE(values.environment.effects[0].data.get(), settings.backgroundPlugins[0].data.get());
    // Removing every effect and cancelling leaves the list alone.
    EXPECT_TRUE(values.environment.removeEffect(0));
    // The list is empty by now, and removing from a position that does not exist reports false.
    EXPECT_FALSE(values.environment.removeEffect(0));
    EXPECT_EQ(settings.backgroundPlugins.size(), 1u);
    // OK replaces the list.
    storeRenderSetup(values, settings, document.get());
    // The page's list replaces the stored one outright, so an empty page list clears the settings
    // instead of leaving the old effects.
    EXPECT_TRUE(settings.backgroundPlugins.empty());
}

// The handlers act on the box state already set, so each step writes the box first and then calls
// its click. Switching toon on clears both rivals, and switching either rival on clears toon. Each
// handler must also refresh the enabling of the pages it changed, or a cleared box would leave its
// controls usable.
TEST(RenderSetupExclusions, ToonAgainstGlobalIlluminationAndDepthOfField) {
    QxRenderSetupValues values;
    values.globalIllumination.giOn = 1;
    values.other.dofOn = 1;
    values.toon.toonOn = 1;
    values.onToonClicked();
    EXPECT_EQ(values.globalIllumination.giOn, 0);
    EXPECT_EQ(values.other.dofOn, 0);
    EXPECT_FALSE(values.globalIllumination.giDependentsEnabled);
    EXPECT_FALSE(values.other.dofControlsEnabled);
    EXPECT_TRUE(values.toon.toonControlsEnabled);

    values.other.dofOn = 1;
    values.onDepthOfFieldClicked();
    EXPECT_EQ(values.toon.toonOn, 0);
    EXPECT_FALSE(values.toon.toonControlsEnabled);
    EXPECT_TRUE(values.other.dofControlsEnabled);

    // Toon is switched on again because the depth-of-field click cleared it; the global
    // illumination click then has something to turn off.
    values.toon.toonOn = 1;
    values.onToonClicked();
    values.globalIllumination.giOn = 1;
    values.onGlobalIlluminationClicked();
    EXPECT_EQ(values.toon.toonOn, 0);
    EXPECT_FALSE(values.toon.toonControlsEnabled);
    EXPECT_TRUE(values.globalIllumination.giDependentsEnabled);
}

TEST(RenderSetupRememberedPage, SurvivesBetweenSheets) {
    // The remembered page outlives a single sheet and so also this test; the old value is put back
    // at the end to keep other tests from seeing page 3. EXPECT_EQ does not stop the test on
    // failure, so the restoring call still runs.
    const int saved = rememberedRenderSetupPage();
    rememberRenderSetupPage(3);
    EXPECT_EQ(rememberedRenderSetupPage(), 3);
    rememberRenderSetupPage(saved);
}

} // namespace
