#pragma once
// Sine and cosine of every whole degree 0..359 in single precision, rounded to
// six significant digits, as the drawers take circle points from them.

#include <array>

const std::array<float, 360>& sinDegreeTable();
const std::array<float, 360>& cosDegreeTable();
