#pragma once
// What every metaball attribute form has, the ball's and the other kinds':
// colour and material, centre, weight, the softness and its bar, the warp
// and whether it is kept, with the varies flags computed over the selected
// figures, and the rules of the softness bar and of the colour and material
// choices. A value whose varies flag is set differs among the figures.

#include "metaball/QxMetaWarpEditor.h"

#include <cstdint>
#include <memory>

class QxMaterial;

// Scroll-bar actions of the softness bar.
enum class QxScrollAction { LineLeft, LineRight, PageLeft, PageRight, ThumbTrack, Other };

// The softness bar's position for a shown softness: softness x 100,
// truncated, within 0..100 (0 for NaN).
int softnessBarPosition(float softness);
// The position of the softness bar after a scroll action from `position`
// (trackPosition for ThumbTrack), clamped to 0..100.
int scrolledSoftnessPosition(int position, QxScrollAction action, int trackPosition);

class QxMetaCommonPropertyForm {
public:
    // Softness scroll bar, 0..100.
    int scrollPosition() const { return position_; }
    // Sets the shown softness; the bar goes to softness x 100, truncated.
    void setSoftness(float value);
    // Clears the softness varies flag, moves the position by the action
    // (trackPosition for ThumbTrack), clamps it to 0..100 and sets softness.
    void scroll(QxScrollAction action, int trackPosition = 0);

    // Whether "変形..." is enabled (one figure only).
    bool canEditWarp() const { return !keepWarp || figureCount <= 1; }
    // "変形...": runs the warp editor on the form's warp with warpSize; a
    // created, replaced or dropped warp clears the keep-warp flag.
    void editWarp(const QxMetaWarpDialogRun& run);
    // The extents the warp editor (and the OK-time resize) use, from the
    // form's current values.
    virtual void warpSize(float& x, float& y, float& z) const = 0;

    // A colour chosen with "変更...": the material becomes the one given for
    // it (the document's material of that colour).
    void setColourWithMaterial(std::uint32_t chosenColour, QxMaterial* chosenMaterial);
    // A material chosen with "材質...": the colour becomes its colour.
    void setMaterial(QxMaterial* chosenMaterial);

    // Dialog data.
    std::uint32_t colour = 0x00ffffff; // packed RGB, red in the low byte
    QxMaterial* material = nullptr;
    float centre[3] = {0.0f, 0.0f, 0.0f}; // user coordinates
    float softness = 1.0f;                // shown softness 0..1 (see setSoftness)
    float weight = 1.0f;
    std::unique_ptr<QxMetaWarp> warp;

    bool materialVaries = false;
    bool centreVaries[3] = {false, false, false};
    bool softnessVaries = false;
    bool weightVaries = false;
    // Set with several figures: their warps are left as they are.
    bool keepWarp = false;
    // Some figure belongs to a posed joint: its position may not be edited.
    bool centreLocked = false;
    int figureCount = 0;

protected:
    QxMetaCommonPropertyForm() = default;
    QxMetaCommonPropertyForm(QxMetaCommonPropertyForm&&) = default;
    QxMetaCommonPropertyForm& operator=(QxMetaCommonPropertyForm&&) = default;
    ~QxMetaCommonPropertyForm() = default;

private:
    int position_ = 100;
};
