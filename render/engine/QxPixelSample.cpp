/*
 * Converts colours to bytes and condenses several samples into one pixel record. Samples are added
 * to a tally keyed by material pointer, and writeDominant then picks the heaviest entry for the
 * record. makeCornerPixelInfo runs that whole sequence for four corners, clearing the tally first
 * so that a caller can reuse it from pixel to pixel.
 */
#include "render/engine/QxPixelSample.h"

#include "geometry/QxPointerSet.h"

#include <cmath>

std::uint8_t pixelColorByte(double channel) {
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0.
    if (!(channel > 0.0))
        return 0;
    const double scaled = channel * 256.0;
    // The cap is tested before the cast, because converting an out-of-range double to a byte is
    // undefined. 0.5 gives 128.
    return scaled >= 255.0 ? std::uint8_t{255} : static_cast<std::uint8_t>(scaled);
}

QxPixelInfo missPixelInfo() {
    QxPixelInfo info{};
    info.depth = -1.0f;
    info.secondDepth = -1.0f;
    return info;
}

void QxMaterialTally::add(const QxPixelInfo& record, float w) {
    for (Entry& entry : entries) {
        if (entry.material == record.material) {
            entry.weight += w;
            // The smallest depth wins, so a miss's -1 would too; callers therefore add covered
            // samples only.
            if (record.depth < entry.depth)
                entry.depth = record.depth;
            for (int k = 0; k < 3; ++k)
                entry.normal[k] += w * record.normal[k];
            return;
        }
    }
    Entry entry;
    entry.material = record.material;
    entry.weight = w;
    entry.depth = record.depth;
    for (int k = 0; k < 3; ++k)
        entry.normal[k] = w * record.normal[k];
    entries.push_back(entry);
}

void QxMaterialTally::writeDominant(QxPixelInfo& record, const QxPointerSet* toonMaterials) const {
    const Entry* best = nullptr;
    for (const Entry& entry : entries) {
        if (entry.weight > 0.0f && (best == nullptr || entry.weight > best->weight))
            best = &entry;
    }
    if (best == nullptr) {
        record.material = nullptr;
        record.coverage = 0.0f;
        record.depth = -1.0f;
        for (float& n : record.normal)
            n = 0.0f;
        return;
    }
    record.material = const_cast<QxMaterial*>(best->material);
    record.coverage = best->weight;
    record.depth = best->depth;
    const double length = std::sqrt(static_cast<double>(best->normal[0]) * best->normal[0] +
                                    static_cast<double>(best->normal[1]) * best->normal[1] +
                                    static_cast<double>(best->normal[2]) * best->normal[2]);
    for (int k = 0; k < 3; ++k) {
        // Opposing normals can cancel out, in which case the tiny sum is stored undivided.
        record.normal[k] = length > 1e-12 ? static_cast<float>(best->normal[k] / length)
                                          : best->normal[k];
    }
    if (toonMaterials == nullptr)
        return;
    for (const Entry& entry : entries) {
        // Only the depth is taken over; material, coverage and normal stay with the dominant
        // entry. A dominant depth of 12 and a toon entry at 9 give 9.
        if (&entry != best && entry.material != nullptr &&
            toonMaterials->contains(entry.material) && entry.depth <= record.depth) {
            record.depth = entry.depth;
        }
    }
}

QxPixelInfo makeCornerPixelInfo(const QxPixelInfo* const corners[4], QxMaterialTally& tally) {
    tally.clear();
    QxPixelInfo record{};
    double alpha = 0.0;
    double depthSum = 0.0;
    int covered = 0;
    for (int k = 0; k < 4; ++k) {
        const QxPixelInfo& corner = *corners[k];
        alpha += corner.alpha;
        if (corner.alpha > coveredAlpha) {
            depthSum += corner.depth;
            ++covered;
            // Corners A, A, B and a miss, each hit with coverage 1, give A 0.5 and B 0.25, so the
            // record gets A with coverage 0.5.
            tally.add(corner, 0.25f * corner.coverage);
        }
    }
    record.alpha = static_cast<float>(alpha * 0.25);
    record.secondDepth = covered > 0 ? static_cast<float>(depthSum / covered) : -1.0f;
    tally.writeDominant(record, nullptr);
    return record;
}
