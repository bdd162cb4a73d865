#pragma once
// The paint tool window's settings: those that last for the run of the
// program (each 3D painting starts from what the previous one left) and the
// two that restart at 0 every time (blend and the radius mode).

enum QxPaintTool : int {
    kPaintPen = 0,
    kPaintSpray = 1,
    kPaintColourPick = 2,
    kPaintTextureMove = 3,
};

struct QxPaintToolSettings {
    int size = 10;
    float moveRadius = 10.0f;
    int tool = kPaintPen;
    bool showTextureList = false;
    bool showFrame = false;
    bool showPalette = true;
    bool expanded = false;
    // Not remembered.
    bool blend = false;
    bool rangeMode = false;

    // The settings a new paint session starts from (blend and range mode off).
    static QxPaintToolSettings startOfSession();
    // Keeps them for the next session; a negative radius is kept as 0.
    static void remember(const QxPaintToolSettings& settings);
    // Back to the first-start values (tests).
    static void forgetRemembered();

    // A size typed or spun below 1 becomes 1.
    void setSize(int value) { size = value < 1 ? 1 : value; }
    // The spin control moved by delta (a spin up lowers the size by delta).
    void spinSize(int delta) { setSize(size - delta); }
};
