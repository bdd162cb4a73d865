#pragma once
// What a view engine's frame shows besides its drawers: display flags,
// colours, light, clip plane, render frame, background and sky. A plain value:
// the engine keeps the user-interface thread's copy and hands the drawing
// thread one snapshot per frame.

#include <cstdint>

struct QxViewDisplaySettings {
    float clearColour[3] = {0.0f, 0.0f, 0.0f};
    bool backgroundImageShown = false;
    bool backgroundStretch = true;
    bool skySphereShown = false;
    float skyOffset = 0.0f;
    float skyScale = 1.0f;
    bool headlight = true;
    double lightDirection[3] = {0.0, 1.0, 1.0};
    bool singlePass = false;
    bool showSelection = true;
    bool opacityEnabled = false;
    int drawingNumberAtOnce = 700;
    bool clipPlaneEnabled = false;
    double clipPlane[4] = {0.0, 0.0, 1.0, 0.0};
    bool renderFrameShown = false;
    int renderFrameMargins[4] = {0, 0, 0, 0};
    std::uint32_t renderFrameColour = 0xFFFFFF;
    std::uint32_t displayColours[3] = {0xFF0000, 0x0000FF, 0x969696};
    std::uint32_t controlPointColour = 0x0000FF;
    std::uint32_t selectedControlPointColour = 0x00FFFF;
    float controlPointSize = 5.0f;
    bool partDisplay = false;
    std::uint32_t partSelectionColour = 0x0000FF;
    bool drawFigureDirection = false;
    bool faceWireFrame = false;
};
