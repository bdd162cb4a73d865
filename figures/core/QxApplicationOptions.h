#pragma once
// The application options that core code reads, without Qt. The application
// object owns the one instance and fills it from the settings file; colours
// are packed RGB (red in the low byte).

#include <cstdint>

constexpr std::uint32_t packRgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r & 0xff) | (static_cast<std::uint32_t>(g & 0xff) << 8) |
           (static_cast<std::uint32_t>(b & 0xff) << 16);
}

struct QxApplicationOptions {
    std::uint32_t axisColorX = packRgb(200, 0, 0);   // CoordinateSystem/X
    std::uint32_t axisColorY = packRgb(0, 100, 0);   // CoordinateSystem/Y
    std::uint32_t axisColorZ = packRgb(0, 0, 180);   // CoordinateSystem/Z
    std::uint32_t jointColor = packRgb(200, 200, 0); // "Joint"
    std::uint32_t controlPointAnimationColor = packRgb(255, 0, 255);
    std::uint32_t drawingPlaneColor = packRgb(30, 30, 30); // "DrawingPlane"
    bool pointRect = false;                                // Point/"Rect"
    int pointSize = 5;                                     // Point/"Size", pixels
    bool controlPointCube = false;                         // ControlPoint/"Cube"
    bool controlPointThisSide = false;                     // ControlPoint/"ThisSide"
    bool jointThisSide = true;                             // "JointThisSide"
    int arcDivAngle = 10;                                  // Arc/"DivAngle", kept within 1..180
    // Set by the extension interface while a command extension runs: figures
    // then defer their rebuilds to endChange.
    bool batchMode = false;

    // The document's undo history: CommandHistory/"infinite" and "MaxNumber"
    // (at least 1).
    bool commandHistoryInfinite = true;
    int commandHistoryMaxNumber = 20;
    // Automatic save: AutoSave/"valid", "TimeInterval" (minutes) and
    // "FileNumber" (generations kept).
    bool autoSaveEnabled = true;
    int autoSaveInterval = 15;
    int autoSaveFileNumber = 5;
    // The 3D cursor after a coordinate system is selected: centre (in the
    // system) and size.
    double initialCursorCenter[3] = {0.0, 0.0, 0.0};
    double initialCursorSize[3] = {20.0, 20.0, 20.0};
    // Set while the document evaluates an animation position.
    bool evaluatingAnimation = false;
    // While the start-up command line is processed an open through the
    // shell is only noted: the application loads its files itself.
    bool processingCommandLine = false;
    bool openRequestedDuringCommandLine = false;

    // Editing views: "MultiSample" with the flag set once the multisample
    // format was probed, "DoubleBuffer" (inverted and kept when an engine
    // cannot start with it), and Mouse/"ExchangeRtoMButton" (the right button
    // navigates, the middle one acts for the operations) and
    // Mouse/"ReverseWheelZoom".
    bool multiSample = false;
    bool multiSampleProbed = false;
    bool doubleBuffer = true;
    bool exchangeRightAndMiddleButton = false;
    bool reverseWheelZoom = false;

    // View manager (draw lists, axes): Initial3DData/DrawingArea "Minimal"
    // and "Maximal", the initial drawing area in user-coordinate units; the
    // light axis colours of metaball elements, also the coordinate axes.
    float drawingAreaMinimal[3] = {-20.0f, -20.0f, -20.0f};
    float drawingAreaMaximal[3] = {20.0f, 20.0f, 20.0f};
    std::uint32_t metaballAxisColorX = packRgb(255, 150, 150);
    std::uint32_t metaballAxisColorY = packRgb(150, 255, 150);
    std::uint32_t metaballAxisColorZ = packRgb(150, 150, 255);

    // Program-wide switches the reset leaves alone: floating tool windows drawn
    // semi-transparent ("TransparentWindow") and the move operation's right
    // drag rotating the figures ("RotateFiguresByRightDragWhileMoving").
    bool transparentWindow = false;
    bool rotateFiguresByRightDragWhileMoving = false;

    // Settings files may hold anything: 0 becomes 1, 180 or more (or negative) 180.
    static int clampDivAngle(int degrees) {
        if (degrees < 0 || degrees >= 180)
            return 180;
        return degrees == 0 ? 1 : degrees;
    }
};

// The process-wide options record.
QxApplicationOptions& getApplicationOptions();
