#include "FuncMaterials/wood/core/QxWoodShading.h"

#include "FuncMaterials/frame/QxParameterBlock.h"
#include "FuncMaterials/frame/QxPluginServices.h"
#include "FuncMaterials/wood/core/QxWoodBlock.h"
#include "FuncMaterials/wood/core/QxWoodPattern.h"

#include <cmath>

namespace wood {

namespace {

struct QxWoodPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Element (row, column) of the head's matrices, both read row by row: the
// pattern matrix (3 x 4, world to pattern space) and the normal matrix N. The
// host stores the group-to-world rotation column after column, so N read row
// by row is its transpose: world to pattern space, like the pattern matrix's
// rotation.
double woodPatternElement(const QxShadingRecord& head, int row, int column) {
    return head.patternMatrix[4 * row + column];
}
double woodNormalElement(const QxShadingRecord& head, int row, int column) {
    return head.normalMatrix[3 * row + column];
}

float woodSpotAt(const double point[3]) {
    return hostSpotSize(static_cast<float>(point[0]), static_cast<float>(point[1]),
                        static_cast<float>(point[2]), 0.0f, 0.0f, 0.0f);
}

// The point in pattern space relative to the box centre, in floats.
QxWoodPoint woodPatternPoint(const QxShadingRecord& head, const double point[3]) {
    double p[3] = {point[0], point[1], point[2]};
    if (head.hasTransform != 0) {
        for (int i = 0; i < 3; ++i) {
            p[i] = woodPatternElement(head, i, 0) * point[0] +
                   woodPatternElement(head, i, 1) * point[1] +
                   woodPatternElement(head, i, 2) * point[2] + woodPatternElement(head, i, 3);
        }
    }
    float q[3];
    for (int i = 0; i < 3; ++i) {
        const float centre = static_cast<float>((head.boxMin[i] + head.boxMax[i]) * 0.5);
        q[i] = static_cast<float>(p[i]) - centre;
    }
    return {q[0], q[1], q[2]};
}

// Tilts `normal` by the value's gradient (relief by normal change).
void woodTiltNormal(const QxWoodParams& params, const QxShadingRecord& head, const QxWoodPoint& q,
                    float spot, float value, double normal[3]) {
    constexpr float step = 0.00001f;
    const float vx = woodValue(params, q.x + step, q.y, q.z, spot);
    const float vy = woodValue(params, q.x, q.y + step, q.z, spot);
    const float vz = woodValue(params, q.x, q.y, q.z + step, spot);
    const float k = params.depth * 15000.0f;
    const double g[3] = {static_cast<double>((vx - value) * k),
                         static_cast<double>((vy - value) * k),
                         static_cast<double>((vz - value) * k)};
    double tilted[3];
    if (head.hasTransform != 0) {
        double inGroup[3];
        for (int r = 0; r < 3; ++r) {
            inGroup[r] = woodNormalElement(head, r, 0) * normal[0] +
                         woodNormalElement(head, r, 1) * normal[1] +
                         woodNormalElement(head, r, 2) * normal[2] - g[r];
        }
        for (int c = 0; c < 3; ++c) {
            tilted[c] = woodNormalElement(head, 0, c) * inGroup[0] +
                        woodNormalElement(head, 1, c) * inGroup[1] +
                        woodNormalElement(head, 2, c) * inGroup[2];
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            tilted[i] = normal[i] - g[i];
        }
    }
    const double length =
        std::sqrt(tilted[0] * tilted[0] + tilted[1] * tilted[1] + tilted[2] * tilted[2]);
    for (int i = 0; i < 3; ++i) {
        normal[i] = length > 0.000001 ? tilted[i] / length : tilted[i];
    }
}

// The grain value at the hit, with the normal tilted when the relief asks.
float woodShadeHit(const QxWoodParams& params, const QxShadingRecord& head,
                   const double hitPoint[3], double normal[3]) {
    const float spot = woodSpotAt(hitPoint);
    const QxWoodPoint q = woodPatternPoint(head, hitPoint);
    const float value = woodValue(params, q.x, q.y, q.z, spot);
    if (params.reliefOn != 0 && params.reliefKind == 0) {
        woodTiltNormal(params, head, q, spot, value, normal);
    }
    return value;
}

// The grain colour at the record's hit, and its weight against the colour
// there (the shading normal may tilt on the way).
template <class Record> float woodGrainAt(Record& record, float grain[3]) {
    const QxWoodParams params = readWoodBlock(record.head.block, record.head.size);
    const float value = woodShadeHit(params, record.head, record.hitPoint, record.shadingNormal);
    colorToShadingFloats(params.color, grain);
    return value * params.mix;
}

} // namespace

void shadeWoodCrossMaterial(QxCrossMaterialRecord& record) {
    float grain[3];
    const float w = woodGrainAt(record, grain);
    for (int c = 0; c < 3; ++c) {
        record.diffuse[c] = w * grain[c] + (1.0f - w) * record.diffuse[c];
        record.ambient[c] = w * grain[c] + (1.0f - w) * record.ambient[c];
    }
}

void shadeWoodLightCross(QxLightCrossRecord& record) {
    float grain[3];
    const float w = woodGrainAt(record, grain);
    for (int c = 0; c < 3; ++c) {
        record.filterColor[c] = w * grain[c] + (1.0f - w) * record.filterColor[c];
    }
}

void displaceWoodPoint(QxDisplacementRecord& record) {
    if (record.head.size < woodFirstGroupEnd) {
        return;
    }
    const QxWoodParams params = readWoodBlock(record.head.block, record.head.size);
    if (params.reliefOn == 0 || params.reliefKind == 0) {
        return;
    }
    const QxShadingRecord& head = record.head;
    const float spot = woodSpotAt(record.patternPoint);
    const QxWoodPoint q = woodPatternPoint(head, record.patternPoint);
    // In double: a huge size times a huge depth stays finite.
    const double d = static_cast<double>(std::max(params.size, 0.001f)) * params.depth *
                     woodValue(params, q.x, q.y, q.z, spot) * 0.1;
    if (head.hasTransform == 0) {
        for (int i = 0; i < 3; ++i) {
            record.position[i] += d * record.normal[i];
        }
        return;
    }
    double moved[3];
    for (int r = 0; r < 3; ++r) {
        moved[r] = woodPatternElement(head, r, 0) * record.position[0] +
                   woodPatternElement(head, r, 1) * record.position[1] +
                   woodPatternElement(head, r, 2) * record.position[2] +
                   d * (woodNormalElement(head, r, 0) * record.normal[0] +
                        woodNormalElement(head, r, 1) * record.normal[1] +
                        woodNormalElement(head, r, 2) * record.normal[2]);
    }
    for (int c = 0; c < 3; ++c) {
        record.position[c] = woodPatternElement(head, 0, c) * moved[0] +
                             woodPatternElement(head, 1, c) * moved[1] +
                             woodPatternElement(head, 2, c) * moved[2];
    }
}

bool isWoodDisplacement(const void* block, std::int32_t size) {
    return block != nullptr && size >= woodBlockSize &&
           static_cast<const std::uint8_t*>(block)[38] == 1;
}

} // namespace wood
