#pragma once
// The glare's animatable parameters: "タイプ", "色", "半径", "強さ".

#include "FuncMaterials/glare/core/QxGlareParameters.h"
#include "render/primitives/QxPluginRecords.h"

inline constexpr int glareAnimationParameterCount = 4;

// The static table of the four entries.
const AnimParam* glareAnimationTable();

// Writes parameter `index`'s value(s) of `parameters` (three for the colour);
// false for an index outside the table.
bool getGlareAnimationValue(const QxGlareParameters& parameters, int index, double* values);

// Replaces the field of parameter `index` from `values`, after limiting the
// stored strength to −1 … 1; false (nothing changed) outside the table.
bool setGlareAnimationValue(QxGlareParameters& parameters, int index, const double* values);
