#pragma once
// The colours a drawer shades a figure with: its material's, or for a figure
// without one a light grey with a dark grey ambient.

#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"

// The default colours but for the grey diffuse and ambient.
inline QxMaterialColors greyFallbackColors() {
    QxMaterialColors grey;
    grey.setDiffuse(0xCCCCCC);
    grey.setAmbient(0x333333);
    return grey;
}

inline const QxMaterialColors& fallbackMaterialColors() {
    static const QxMaterialColors colours = greyFallbackColors();
    return colours;
}

inline const QxMaterialColors& drawnMaterialOf(const QxModelFigure& figure) {
    const QxMaterial* m = figure.getMaterial();
    return m != nullptr ? *m : fallbackMaterialColors();
}
