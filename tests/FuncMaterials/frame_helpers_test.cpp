// The plug-ins' single-precision shading helpers.

#include "FuncMaterials/frame/QxShadingHelpers.h"

#include "tests/FuncMaterials/plugin_test_services.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Checks the shading helpers on values that can be worked out by hand. The noise helpers call the
// host through the global service table, so those tests install recording services, which supply a
// known noise and count the calls. The last test empties that table to see what the wrappers
// return without a host.
TEST(FrameShadingHelpersTest, SmoothStepAndClampAndLerp) {
    EXPECT_EQ(smoothStep(0.2f, 0.6f, 0.1f), 0.0f);
    // Halfway between the edges t is 0.5, and t² x (3 - 2t) is 0.5 again.
    EXPECT_FLOAT_EQ(smoothStep(0.2f, 0.6f, 0.4f), 0.5f);
    EXPECT_EQ(smoothStep(0.2f, 0.6f, 0.6f), 1.0f);
    EXPECT_EQ(smoothStep(0.7f, 0.7f, 0.7f), 1.0f); // equal edges at x
    EXPECT_EQ(clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(clamp(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(clamp(2.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(lerp(2.0f, 4.0f, 0.25f), 2.5f);
}

// With edge 1 and period 2 the pulse is 0 in the first half of a period and 1 in the second.
// Negative x must follow the same pattern: -0.5 has phase 1.5 and gives 1, which truncating
// towards zero would get wrong.
TEST(FrameShadingHelpersTest, PulseTrainIsFilteredPeriodicStep) {
    struct Case {
        float x;
        float expected;
    };
    for (const Case& c : {Case{0.5f, 0.0f}, Case{1.5f, 1.0f}, Case{2.5f, 0.0f}, Case{3.5f, 1.0f},
                          Case{-0.5f, 1.0f}, Case{-1.5f, 0.0f}}) {
        EXPECT_NEAR(filteredPulseTrain(1.0f, 2.0f, c.x, 1e-4f), c.expected, 5e-3f)
            << c.x; // single precision
    }
    // A window much wider than the period averages the pulse.
    EXPECT_NEAR(filteredPulseTrain(1.0f, 2.0f, 0.3f, 100.0f), 0.5f, 0.01f);
    // Across an edge the window's share is linear: half of it at the edge.
    EXPECT_NEAR(filteredPulseTrain(1.0f, 2.0f, 1.0f, 0.2f), 0.5f, 1e-4f);
    // Width 0: the unfiltered pulse, no division by zero.
    EXPECT_EQ(filteredPulseTrain(1.0f, 2.0f, 0.5f, 0.0f), 0.0f);
    EXPECT_EQ(filteredPulseTrain(1.0f, 2.0f, 1.0f, 0.0f), 1.0f);
    EXPECT_EQ(filteredPulseTrain(1.0f, 2.0f, 1.5f, 0.0f), 1.0f);
}

TEST(FrameShadingHelpersTest, FilteredNoiseFadesWithWidth) {
    QxRecordingServices services;
    const float n = recordingSmoothNoise(0.3f, 0.7f, 1.9f);
    // From width 0.6 on the noise is replaced by its mean of 0.5. Up to 0.2 it passes in full,
    // moved from the range -1 to 1 into 0 to 1.
    EXPECT_EQ(filteredNoise(0.3f, 0.7f, 1.9f, 0.6f), 0.5f);
    EXPECT_EQ(filteredNoise(0.3f, 0.7f, 1.9f, 5.0f), 0.5f);
    EXPECT_FLOAT_EQ(filteredNoise(0.3f, 0.7f, 1.9f, 0.2f), (n + 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(filteredNoise(0.3f, 0.7f, 1.9f, 0.0f), (n + 1.0f) * 0.5f);
    // Width 0.4 is midway between those limits, so the two values are mixed equally.
    EXPECT_FLOAT_EQ(widthFade(1.0f, 0.0f, 0.4f), 0.5f);
}

TEST(FrameShadingHelpersTest, FractalNoiseSumsOctaves) {
    QxRecordingServices services;
    // Zero octaves must return before the host is called at all.
    EXPECT_EQ(fractalNoiseSum(0.1f, 0.2f, 0.3f, 0, 2.0f, 0.5f), 0.0f);
    EXPECT_EQ(services.log().noiseCalls, 0);
    float expected = 0.0f;
    float amplitude = 1.0f;
    float x = 0.1f, y = 0.2f, z = 0.3f;
    for (int i = 0; i < 3; ++i) {
        // Repeats the sum in the same order of float operations, since the comparison below is
        // exact. The amplitudes are 1, 0.5 and 0.25 while the position doubles.
        expected = expected + amplitude * recordingSmoothNoise(x, y, z);
        amplitude = amplitude * 0.5f;
        x = x * 2.0f;
        y = y * 2.0f;
        z = z * 2.0f;
    }
    EXPECT_EQ(fractalNoiseSum(0.1f, 0.2f, 0.3f, 3, 2.0f, 0.5f), expected);
    EXPECT_EQ(services.log().noiseCalls, 3);
}

TEST(FrameShadingHelpersTest, UnlinkedServicesAnswerNothing) {
    // The table is shared by the whole program, so it is put back at the end. The checks are
    // EXPECT, which lets a failing one still reach that line.
    const QxPluginServiceTable saved = pluginServices();
    pluginServices() = QxPluginServiceTable{};
    EXPECT_EQ(hostSignedNoise(1.0f, 2.0f, 3.0f), 0.0f);
    EXPECT_EQ(hostSpotSize(1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(hostGetBuffer(8), nullptr);
    // Address 1 is a marker that is not read. It shows that the outputs are cleared even when no
    // light service exists.
    float* colours = reinterpret_cast<float*>(1);
    float* vectors = colours;
    float* directions = colours;
    char* parallel = reinterpret_cast<char*>(1);
    std::int32_t count = 7;
    EXPECT_EQ(hostGetLight(0, 0, 0, &colours, &vectors, &directions, &parallel, &count), 0);
    EXPECT_EQ(colours, nullptr);
    EXPECT_EQ(parallel, nullptr);
    EXPECT_EQ(count, 0);
    // These two return nothing, so the test is that they come back without calling through a null
    // pointer.
    hostReleaseBuffer(nullptr);
    hostUpdatePreview(nullptr, 0, 0);
    pluginServices() = saved;
}
