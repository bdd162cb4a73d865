#pragma once
// The render setup sheet's values: every page's form, filled from the render
// settings before the sheet opens and written back after OK with the
// conversions and clamps of each setting; the exclusions between toon
// rendering, global illumination and depth of field; the page the next sheet
// opens on.

#include "render/window/QxRenderSetupForms.h"

#include <cstdint>

class CMy3DViewDoc;
class QxRenderSettings;

struct QxRenderSetupValues {
    QxRenderSetupEyePositionForm eyePosition;
    QxRenderSetupLightForm light;
    QxRenderSetupEnvironmentForm environment;
    QxRenderSetupShadowForm shadow;
    QxRenderSetupReflectionForm reflection;
    QxRenderSetupGIllumForm globalIllumination;
    QxRenderSetupToonForm toon;
    QxRenderSetupOtherForm other;

    // "グローバルイルミネーションを計算" read: toon rendering goes off when it
    // is on.
    void onGlobalIlluminationClicked();
    // "被写界深度を計算" read: the depth-of-field controls follow, toon
    // rendering goes off when it is on.
    void onDepthOfFieldClicked();
    // "トゥーンレンダリングを計算" read: its controls follow; when on, global
    // illumination and depth of field go off (their pages' enabling follows).
    void onToonClicked();
};

// Copies the settings into the pages. cameraFrameCount is the view manager's
// number of camera frames; editViewColour the main editing view's background
// (packed, red low). document may be null (no eye positions, no materials).
void loadRenderSetup(const QxRenderSettings& settings, const CMy3DViewDoc* document,
                     int cameraFrameCount, std::uint32_t editViewColour,
                     QxRenderSetupValues& values);

// Writes the pages back (OK): the clamps, the background effects replaced by
// copies of the page's list, the materials' noOutline flags.
void storeRenderSetup(const QxRenderSetupValues& values, QxRenderSettings& settings,
                      CMy3DViewDoc* document);

// The page the next sheet opens on (0 at start; the process remembers it).
int rememberedRenderSetupPage();
void rememberRenderSetupPage(int index);
