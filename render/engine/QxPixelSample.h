#pragma once
// One image sample as the pixel workers make it: its colour (1.0 = full
// intensity, unclamped) and its pixel record. The byte rule turns a channel
// into an image byte; the tally collects, per material, how much of a pixel
// the covered samples give it and turns that into the pixel's record.

#include "render/engine/QxPixelInfo.h"

#include <cstdint>
#include <vector>

class QxMaterial;
class QxPointerSet;

// A sample or record counts as covered when its alpha exceeds this.
inline constexpr double coveredAlpha = 5e-5;

struct QxPixelSample {
    double color[3] = {0.0, 0.0, 0.0};
    QxPixelInfo info{};
};

// Channel x 256, capped at 255, truncated; below 0 and NaN give 0.
std::uint8_t pixelColorByte(double channel);

// A miss's record: alpha 0, depth and second depth -1, no material, zero normal.
QxPixelInfo missPixelInfo();

// Per material, in first-insertion order: summed weight, smallest depth and
// summed weighted normal. Null is a material of its own (background).
class QxMaterialTally {
public:
    struct Entry {
        const QxMaterial* material = nullptr;
        float weight = 0.0f;
        float depth = 0.0f;
        float normal[3] = {0.0f, 0.0f, 0.0f};
    };

    void clear() { entries.clear(); }
    // Adds a covered sample's record with weight w.
    void add(const QxPixelInfo& record, float w);
    const std::vector<Entry>& getEntries() const { return entries; }

    // Writes material, coverage, depth and normal of the dominant entry (the
    // largest weight, the first on ties, when above 0) into record; without
    // one, no material, coverage 0, depth -1 and a zero normal. With a toon
    // set, every other entry found in it lowers the depth to its own.
    void writeDominant(QxPixelInfo& record, const QxPointerSet* toonMaterials) const;

private:
    std::vector<Entry> entries;
};

// The record of a pixel from its four corner records (upper left, upper
// right, lower left, lower right): alpha the mean alpha, second depth the
// mean depth of the covered corners (-1 if none), the rest from the
// dominant material at 0.25 x coverage per covered corner.
QxPixelInfo makeCornerPixelInfo(const QxPixelInfo* const corners[4], QxMaterialTally& tally);
