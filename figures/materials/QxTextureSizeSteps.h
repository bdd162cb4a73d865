#pragma once
// The size fields of the new-texture dialog: spins double or halve a side,
// and every side stays within 1 ... 4096 pixels.

constexpr int minimumTextureSide = 1;
constexpr int maximumTextureSide = 4096;

// A typed side clamped to 1 ... 4096.
int clampTextureSide(int value);
// One spin step: up doubles (a result above 4094 becomes 4096), down halves
// (rounded down, at least 1).
int stepTextureSide(int value, bool up);
