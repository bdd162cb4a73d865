#pragma once
// The start-up check that the machine can draw: a probe context with the
// views' surface format on an offscreen surface.

#include <string>

struct QxOpenGLProbeFindings {
    bool contextCreated = false;  // a context was made current
    bool compatibilityProfile = false; // not a core-only context
    int majorVersion = 0;
    int minorVersion = 0;
    int colourBits = 0; // red + green + blue of the reported format
};

// Probes the real OpenGL of this display (needs a QGuiApplication).
QxOpenGLProbeFindings probeOpenGL();
// A compatibility (or no-profile) context of version 1.1 or later with at
// least 16 colour bits.
bool isOpenGLSuitable(const QxOpenGLProbeFindings& findings);
// The refusal shown when the probe fails.
inline constexpr const char16_t* openGLRefusalMessage =
    u"本ソフトウェアは、OpenGL 1.1以上の互換プロファイルが使え、65536色以上発色する環境でお使いいただけます。";
