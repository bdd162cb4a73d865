/*
 * Checks how a display's OpenGL abilities are judged. Hand-made findings go through
 * isOpenGLSuitable row by row, and the findings that probeOpenGL gathers on the running display go
 * through the same function. A last test looks for the requirements in the refusal message.
 */
#include "app/QxOpenGLProbe.h"

#include <gtest/gtest.h>

namespace {

struct ProbeCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    QxOpenGLProbeFindings findings;
    bool suitable;
};

QxOpenGLProbeFindings findings(bool context, bool compatibility, int major, int minor,
                               int colourBits) {
    QxOpenGLProbeFindings f;
    f.contextCreated = context;
    f.compatibilityProfile = compatibility;
    f.majorVersion = major;
    f.minorVersion = minor;
    f.colourBits = colourBits;
    return f;
}

class OpenGLDecisionTest : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(OpenGLDecisionTest, RefusesWhatTheViewsCannotUse) {
    EXPECT_EQ(isOpenGLSuitable(GetParam().findings), GetParam().suitable);
}

// Each refused row spoils one finding and keeps the rest acceptable. The limits are met exactly by
// 1.1 with 16 bits. Version 2.0 has a minor number below 1 and must still pass, so the minor
// number counts only together with the major one.
INSTANTIATE_TEST_SUITE_P(
    Findings, OpenGLDecisionTest,
    ::testing::Values(ProbeCase{"NoContext", findings(false, true, 4, 5, 24), false},
                      ProbeCase{"CoreProfileOnly", findings(true, false, 4, 5, 24), false},
                      ProbeCase{"FifteenColourBits", findings(true, true, 4, 5, 15), false},
                      ProbeCase{"Version10", findings(true, true, 1, 0, 24), false},
                      ProbeCase{"Compatibility11With16Bits", findings(true, true, 1, 1, 16), true},
                      ProbeCase{"Compatibility45With24Bits", findings(true, true, 4, 5, 24), true},
                      ProbeCase{"Version20", findings(true, true, 2, 0, 24), true}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return info.param.name; });

TEST(OpenGLProbe, TheTestDisplayIsSuitable) {
    const QxOpenGLProbeFindings found = probeOpenGL();
    EXPECT_TRUE(found.contextCreated);
    EXPECT_TRUE(found.compatibilityProfile);
    EXPECT_GE(found.colourBits, 16);
    EXPECT_TRUE(isOpenGLSuitable(found));
}

TEST(OpenGLProbe, TheRefusalNamesOpenGLAndTheColours) {
    const std::u16string message = openGLRefusalMessage;
    EXPECT_NE(message.find(u"OpenGL 1.1以上の互換プロファイル"), std::u16string::npos);
    EXPECT_NE(message.find(u"65536色以上"), std::u16string::npos);
}

} // namespace
