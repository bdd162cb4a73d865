/*
 * Pins the memory layout of the records shared with plugins, so that a field moved, resized or
 * inserted by mistake fails a test. PLUGIN_RECORD_FIELD pairs the offset the compiler gives a
 * field with a number written by hand, and expectRecordLayout walks such a list and then compares
 * the record's size. Lists must follow the order of the fields in memory, because the walk carries
 * the end of one field to the next. Records with a head start their own fields at 240, the size
 * the first test fixes for QxShadingRecord.
 */
#include "interfaces/QxPluginRecords.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

// A field's frozen offset and width in the 64-bit layout.
struct PluginRecordField {
    const char* name;
    std::size_t offset;
    std::size_t expected;
    // The whole size of the member, arrays included, so offset + width is the first byte after it.
    std::size_t width;
};

// A macro because offsetof and the printed name need the field itself, which a function cannot be
// given.
#define PLUGIN_RECORD_FIELD(record, field, expected) \
    PluginRecordField { #field, offsetof(record, field), expected, sizeof(record::field) }

// Every field sits at its offset, fields follow one another in order without
// overlap, and the record ends after the last one.
void expectRecordLayout(const std::vector<PluginRecordField>& fields, std::size_t size,
                        std::size_t recordSize) {
    std::size_t end = 0;
    for (const PluginRecordField& f : fields) {
        // All fields are checked by the same two lines, so a failure would not tell which one
        // moved without its name in the trace.
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.offset, f.expected);
        // Padding between fields passes this check; a field listed twice or out of order does not.
        // A field that merely moved is caught by the exact comparison above.
        EXPECT_GE(f.offset, end);
        end = f.offset + f.width;
    }
    EXPECT_LE(end, recordSize);
    EXPECT_EQ(recordSize, size);
    // In an array of records, each element's doubles stay aligned only if the size is a multiple
    // of their alignment, as 456 = 57 * 8 is.
    EXPECT_EQ(recordSize % alignof(double), 0u);
}

TEST(QxPluginRecords, ShadingRecordHead) {
    // The gaps give the room each field has: 24 bytes for each box corner, 96 for the pattern
    // matrix (72 to 168) and 72 for the normal matrix, which ends at 240.
    expectRecordLayout({PLUGIN_RECORD_FIELD(QxShadingRecord, block, 0),
                        PLUGIN_RECORD_FIELD(QxShadingRecord, size, 8),
                        PLUGIN_RECORD_FIELD(QxShadingRecord, boxMin, 16),
                        PLUGIN_RECORD_FIELD(QxShadingRecord, boxMax, 40),
                        PLUGIN_RECORD_FIELD(QxShadingRecord, hasTransform, 64),
                        PLUGIN_RECORD_FIELD(QxShadingRecord, reserved0, 65),
                        PLUGIN_RECORD_FIELD(QxShadingRecord, patternMatrix, 72),
                        PLUGIN_RECORD_FIELD(QxShadingRecord, normalMatrix, 168)},
                       240, sizeof(QxShadingRecord));
    // The walk would accept a narrower block padded up to offset 8, so its width is checked by
    // itself.
    EXPECT_EQ(sizeof(QxShadingRecord::block), 8u);
}

TEST(QxPluginRecords, CrossMaterialRecord) {
    using R = QxCrossMaterialRecord;
    // The five colours from 312 on take 12 bytes each and end at 372. The reserved field there
    // brings shininess to 376, a multiple of 8.
    expectRecordLayout(
        {PLUGIN_RECORD_FIELD(R, head, 0), PLUGIN_RECORD_FIELD(R, hitPoint, 240),
         PLUGIN_RECORD_FIELD(R, rayOrigin, 264), PLUGIN_RECORD_FIELD(R, rayDirection, 288),
         PLUGIN_RECORD_FIELD(R, ambient, 312), PLUGIN_RECORD_FIELD(R, diffuse, 324),
         PLUGIN_RECORD_FIELD(R, specular, 336), PLUGIN_RECORD_FIELD(R, emission, 348),
         PLUGIN_RECORD_FIELD(R, reflectionColor, 360), PLUGIN_RECORD_FIELD(R, reserved1, 372),
         PLUGIN_RECORD_FIELD(R, shininess, 376), PLUGIN_RECORD_FIELD(R, opacity, 384),
         PLUGIN_RECORD_FIELD(R, reflectance, 392), PLUGIN_RECORD_FIELD(R, refractiveIndex, 400),
         PLUGIN_RECORD_FIELD(R, emissionPower, 408), PLUGIN_RECORD_FIELD(R, roughness, 416),
         PLUGIN_RECORD_FIELD(R, shadingNormal, 424), PLUGIN_RECORD_FIELD(R, hole, 448)},
        456, sizeof(R));
}

TEST(QxPluginRecords, LightCrossRecord) {
    using R = QxLightCrossRecord;
    // Reserved fields spell out the padding: the light colour ends at 276 and the next point
    // starts at 280, and the flag at 328 is followed by filler up to 332.
    expectRecordLayout(
        {PLUGIN_RECORD_FIELD(R, head, 0), PLUGIN_RECORD_FIELD(R, hitPoint, 240),
         PLUGIN_RECORD_FIELD(R, lightColor, 264), PLUGIN_RECORD_FIELD(R, reserved1, 276),
         PLUGIN_RECORD_FIELD(R, rayOrigin, 280), PLUGIN_RECORD_FIELD(R, rayDirection, 304),
         PLUGIN_RECORD_FIELD(R, atInfinity, 328), PLUGIN_RECORD_FIELD(R, reserved2, 329),
         PLUGIN_RECORD_FIELD(R, ambient, 332), PLUGIN_RECORD_FIELD(R, specular, 344),
         PLUGIN_RECORD_FIELD(R, emission, 356), PLUGIN_RECORD_FIELD(R, reserved3, 368),
         PLUGIN_RECORD_FIELD(R, shininess, 384), PLUGIN_RECORD_FIELD(R, reflectance, 392),
         PLUGIN_RECORD_FIELD(R, emissionPower, 400), PLUGIN_RECORD_FIELD(R, roughness, 408),
         PLUGIN_RECORD_FIELD(R, shadingNormal, 416), PLUGIN_RECORD_FIELD(R, filterColor, 440),
         PLUGIN_RECORD_FIELD(R, reserved4, 452), PLUGIN_RECORD_FIELD(R, opacity, 456),
         PLUGIN_RECORD_FIELD(R, refractiveIndex, 464), PLUGIN_RECORD_FIELD(R, transmission, 472)},
        496, sizeof(R));
}

TEST(QxPluginRecords, BrdfRecord) {
    using R = QxBrdfRecord;
    // The same names sit elsewhere than in the records above: shadingNormal is at 264 here but at
    // 424 and 416 there. Beyond the head, one record cannot be read as another.
    expectRecordLayout(
        {PLUGIN_RECORD_FIELD(R, head, 0), PLUGIN_RECORD_FIELD(R, hitPoint, 240),
         PLUGIN_RECORD_FIELD(R, shadingNormal, 264), PLUGIN_RECORD_FIELD(R, ambient, 288),
         PLUGIN_RECORD_FIELD(R, diffuse, 300), PLUGIN_RECORD_FIELD(R, specular, 312),
         PLUGIN_RECORD_FIELD(R, emission, 324), PLUGIN_RECORD_FIELD(R, reserved1, 336),
         PLUGIN_RECORD_FIELD(R, shininess, 352), PLUGIN_RECORD_FIELD(R, opacity, 360),
         PLUGIN_RECORD_FIELD(R, reflectance, 368), PLUGIN_RECORD_FIELD(R, refractiveIndex, 376),
         PLUGIN_RECORD_FIELD(R, emissionPower, 384), PLUGIN_RECORD_FIELD(R, roughness, 392),
         PLUGIN_RECORD_FIELD(R, rayOrigin, 400), PLUGIN_RECORD_FIELD(R, rayDirection, 424),
         PLUGIN_RECORD_FIELD(R, lightCount, 448), PLUGIN_RECORD_FIELD(R, lightColors, 456),
         PLUGIN_RECORD_FIELD(R, lightVectors, 464), PLUGIN_RECORD_FIELD(R, lightAtInfinity, 472),
         PLUGIN_RECORD_FIELD(R, ambientLight, 480), PLUGIN_RECORD_FIELD(R, result, 492)},
        504, sizeof(R));
}

TEST(QxPluginRecords, VolumeRecords) {
    using E = QxVolumeEffectRecord;
    expectRecordLayout(
        {PLUGIN_RECORD_FIELD(E, head, 0), PLUGIN_RECORD_FIELD(E, endPoint, 240),
         PLUGIN_RECORD_FIELD(E, shadingNormal, 264), PLUGIN_RECORD_FIELD(E, geometricNormal, 288),
         PLUGIN_RECORD_FIELD(E, startPoint, 312), PLUGIN_RECORD_FIELD(E, rayDirection, 336),
         PLUGIN_RECORD_FIELD(E, sameObject, 360), PLUGIN_RECORD_FIELD(E, inside, 361),
         PLUGIN_RECORD_FIELD(E, reserved1, 362), PLUGIN_RECORD_FIELD(E, color, 364),
         PLUGIN_RECORD_FIELD(E, transparency, 376)},
        392, sizeof(E));
    using S = QxVolumeShadowRecord;
    // This record has the same 392 bytes as the effect record but another order: the start point
    // is at 328 instead of 312, and an extra flag at 376 comes before sameObject. Equal size does
    // not make the two interchangeable.
    expectRecordLayout(
        {PLUGIN_RECORD_FIELD(S, head, 0), PLUGIN_RECORD_FIELD(S, endPoint, 240),
         PLUGIN_RECORD_FIELD(S, shadingNormal, 264), PLUGIN_RECORD_FIELD(S, geometricNormal, 288),
         PLUGIN_RECORD_FIELD(S, lightColor, 312), PLUGIN_RECORD_FIELD(S, reserved1, 324),
         PLUGIN_RECORD_FIELD(S, startPoint, 328), PLUGIN_RECORD_FIELD(S, rayDirection, 352),
         PLUGIN_RECORD_FIELD(S, flag, 376), PLUGIN_RECORD_FIELD(S, sameObject, 377),
         PLUGIN_RECORD_FIELD(S, inside, 378), PLUGIN_RECORD_FIELD(S, reserved2, 379),
         PLUGIN_RECORD_FIELD(S, transmission, 380)},
        392, sizeof(S));
}

TEST(QxPluginRecords, BackgroundRecord) {
    using R = QxBackgroundRecord;
    // There is no head here. The first four fields match those of QxShadingRecord, but from 64 on
    // the layouts part. The corners take 96 bytes, 144 to 240, or 24 for each of four points.
    expectRecordLayout(
        {PLUGIN_RECORD_FIELD(R, block, 0), PLUGIN_RECORD_FIELD(R, size, 8), PLUGIN_RECORD_FIELD(R, boxMin, 16),
         PLUGIN_RECORD_FIELD(R, boxMax, 40), PLUGIN_RECORD_FIELD(R, rayOrigin, 64),
         PLUGIN_RECORD_FIELD(R, rayDirection, 88), PLUGIN_RECORD_FIELD(R, rayLevel, 112),
         PLUGIN_RECORD_FIELD(R, reserved0, 116), PLUGIN_RECORD_FIELD(R, eye, 120),
         PLUGIN_RECORD_FIELD(R, corners, 144), PLUGIN_RECORD_FIELD(R, parallel, 240),
         PLUGIN_RECORD_FIELD(R, reserved1, 241), PLUGIN_RECORD_FIELD(R, imageWidth, 244),
         PLUGIN_RECORD_FIELD(R, imageHeight, 248), PLUGIN_RECORD_FIELD(R, color, 252)},
        264, sizeof(R));
}

TEST(QxPluginRecords, ImageEffectRecordAndAnimationTable) {
    using I = QxImageEffectRecord;
    // Here width follows size after only 4 bytes, whereas the shading record leaves 8 before its
    // next field. The fields from red at 24 to coverage at 88 are spaced 8 bytes apart.
    expectRecordLayout(
        {PLUGIN_RECORD_FIELD(I, block, 0), PLUGIN_RECORD_FIELD(I, size, 8),
         PLUGIN_RECORD_FIELD(I, width, 12), PLUGIN_RECORD_FIELD(I, height, 16),
         PLUGIN_RECORD_FIELD(I, materialIndex, 20), PLUGIN_RECORD_FIELD(I, red, 24),
         PLUGIN_RECORD_FIELD(I, green, 32), PLUGIN_RECORD_FIELD(I, blue, 40),
         PLUGIN_RECORD_FIELD(I, opacity, 48), PLUGIN_RECORD_FIELD(I, distance, 56),
         PLUGIN_RECORD_FIELD(I, secondDistance, 64), PLUGIN_RECORD_FIELD(I, normalPlanes, 72),
         PLUGIN_RECORD_FIELD(I, materialPlane, 80), PLUGIN_RECORD_FIELD(I, coverage, 88)},
        96, sizeof(I));
    using A = AnimParam;
    expectRecordLayout({PLUGIN_RECORD_FIELD(A, name, 0), PLUGIN_RECORD_FIELD(A, type, 8),
                        PLUGIN_RECORD_FIELD(A, minimum, 12), PLUGIN_RECORD_FIELD(A, maximum, 16)},
                       24, sizeof(A));
    // The versions the host loads.
    EXPECT_EQ(kfmVersionMajor * 10 + kfmVersionMinor, 11);
    // Major and minor are folded into one number, so 10 stands for 1.0 and the 11 above for 1.1.
    // This reads clearly only while the minor number stays below 10.
    EXPECT_EQ(kfbVersionMajor * 10 + kfbVersionMinor, 10);
}

#undef PLUGIN_RECORD_FIELD

} // namespace
