#pragma once
// The calls of a binding's entry points outside the per-sample records:
// setup dialogs, render start and end, animation values. A plug-in that
// hands a block back must have taken it from kfm_getBuffer; the binding then
// owns it. A block the plug-in gives back with a negative size, or a null
// block with a positive size, leaves the binding without a block (the
// returned pointer is released).

#include "figures/materials/QxFunctionalBackground.h"
#include "figures/materials/QxFunctionalMaterial.h"

// The plug-in's settings dialog for effect `index`, placed beside the screen
// rectangle (x, y, width, height). True when the user accepted; false
// without a setup entry.
bool callSetup(QxFunctionalMaterial& binding, int index, int x, int y, int width, int height);
bool callSetup(QxFunctionalBackground& binding, int index, int x, int y, int width, int height);

// kfm_init / kfm_cleanUp (kfb_ for backgrounds) with the binding's block;
// nothing without the entry.
void callInit(const QxFunctionalMaterial& binding);
void callCleanUp(const QxFunctionalMaterial& binding);
void callInit(const QxFunctionalBackground& binding);
void callCleanUp(const QxFunctionalBackground& binding);

// One animation parameter's current value(s) from the block; false without
// the entry or for an index the plug-in refuses.
bool callGetAnimationParameterValues(const QxFunctionalMaterial& binding, double values[3],
                                     int parameter);
// Writes one animation parameter into the block (the plug-in may replace
// it); false without the entry or for an index the plug-in refuses.
bool callSetAnimationParameterValues(QxFunctionalMaterial& binding, const double values[3],
                                     int parameter);
