#pragma once
// The values and rules of the texture settings window "テクスチャの設定": the
// mapping settings, the carried kinds, which controls are enabled and the
// direction, method and mouse mode remembered after OK for the run.

#include <array>

// The window's values, as the placement reads them.
struct QxTextureMappingSettings {
    int kind = 0;
    int method = 0;
    int direction = 4; // "Ｚ軸正から"
    int mode = 0;      // 0 start and count, 1 rotation, 2 base point
    float startU = 0.0f;
    float startV = 0.0f;
    float countU = 1.0f;
    float countV = 1.0f;
    float rotation = 0.0f; // degrees
    float baseX = 0.0f;    // base point in the current user system
    float baseY = 0.0f;
    float baseZ = 0.0f;
};

class QxTextureMappingForm {
public:
    static constexpr int kindCount = 7;

    // Starts with the defaults, the direction, method and mode of the last OK
    // of this run, and the kind the views display.
    explicit QxTextureMappingForm(int displayedKind);

    QxTextureMappingSettings values;

    // What the placement tells the window.
    void setLimitedToSurfaces(bool on) { limited = on; }
    void setAllTriangles(bool on);
    void setCarriedKinds(const std::array<bool, kindCount>& kinds) { carried = kinds; }
    void setTextureChosen(bool on) { textureChosen = on; }

    // Enabling. OK, apply and the expand button wait for a texture; Delete
    // follows the carried kinds; the projection controls are off for surfaces
    // and height maps only; the kind is fixed for triangles only.
    bool isOkEnabled() const { return textureChosen; }
    bool isExpandEnabled() const { return textureChosen; }
    bool isDeleteEnabled() const;
    bool isKindEnabled() const { return !allTriangles; }
    bool areProjectionControlsEnabled() const { return !limited; }

    // The "0" button: starts 0, counts 1, rotation 0 (the base point is the
    // caller's).
    void resetTiling();
    // ">>": compact and expanded.
    bool isExpanded() const { return expanded; }
    void toggleExpanded() { expanded = !expanded; }

    // OK keeps the direction, method and mode for the next window of this run.
    void rememberForNextTime() const;
    // Back to the program-start choices (for tests starting a fresh run).
    static void forgetRemembered();

private:
    bool limited = false;
    bool allTriangles = false;
    bool textureChosen = false;
    bool expanded = false;
    std::array<bool, kindCount> carried{};
};
