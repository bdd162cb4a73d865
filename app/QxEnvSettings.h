#pragma once
// The values the environment settings sheet (command 33150) edits: filled
// from their owners, edited by the sheet, applied back on OK with the
// clamps of the command. The sheet itself comes later; the exchange is used
// and tested on its own.

#include <cstdint>

class CMy3DViewApp;
class CMy3DViewDoc;
class Qx3DViewManager;

struct QxEnvSettingsValues {
    // Colours of the views (packed RGB), from the main view's engine.
    std::uint32_t controlPointColor = 0;
    std::uint32_t selectedControlPointColor = 0;
    std::uint32_t renderingRectColor = 0;
    std::uint32_t selectionColor = 0;
    std::uint32_t partSelectionColor = 0;
    std::uint32_t figureFrameColor = 0;
    // Application.
    std::uint32_t axisColorX = 0, axisColorY = 0, axisColorZ = 0;
    float initialCursorCenter[3] = {0, 0, 0};
    float initialCursorSize[3] = {0, 0, 0};
    float drawingAreaMinimal[3] = {0, 0, 0};
    float drawingAreaMaximal[3] = {0, 0, 0};
    std::uint32_t jointColor = 0, controlPointAnimationColor = 0, drawingPlaneColor = 0;
    int maxCameraWindows = 0;
    int autoSaveEnabled = 0; // 0 or 1
    int autoSaveInterval = 0;
    int autoSaveFileNumber = 0;
    int pointRect = 0;
    int pointSize = 0;
    int arcDivAngle = 0;
    int controlPointSize = 0; // the main engine's point size, truncated
    int controlPointCube = 0, controlPointThisSide = 0, jointThisSide = 0, doubleBuffer = 0,
        drawFigureUpdateAfterMoving = 0, multiSample = 0;
    int limitUndoHistory = 0; // the document's unlimited flag, inverted
    int maxUndoRecords = 0;
    int eyeRotationMode = 0;
    int exchangeRightAndMiddleButton = 0, reverseWheelZoom = 0;
};

// Step 1: every value from its source.
QxEnvSettingsValues collectEnvSettings(CMy3DViewApp& app, CMy3DViewDoc& document,
                                       Qx3DViewManager& manager);
// Step 3 (OK): the values written back with their clamps and applied to the
// views, the auto-save timer and the status bar, then every view redrawn.
void applyEnvSettings(const QxEnvSettingsValues& values, CMy3DViewApp& app,
                      CMy3DViewDoc& document, Qx3DViewManager& manager);
