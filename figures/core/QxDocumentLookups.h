#pragma once
// Look-ups of the document that property dialogs need. The scene document
// implements them; until it is handed over, the defaults below stand in.

#include "geometry/Qx3DPoint.h"

#include <cstdint>

class QxMaterial;

// The document's current user coordinate system; dialogs show positions and
// rotation angles (radians, x y z) in it. The base is the identity (the world
// system is current).
class QxUserCoordinates {
public:
    virtual ~QxUserCoordinates() = default;
    virtual Qx3DPoint worldToUcs(const Qx3DPoint& p) const { return p; }
    virtual Qx3DPoint ucsToWorld(const Qx3DPoint& p) const { return p; }
    virtual Qx3DPoint worldToUcsAngles(const Qx3DPoint& angles) const { return angles; }
    virtual Qx3DPoint ucsToWorldAngles(const Qx3DPoint& angles) const { return angles; }
};

// The document's material of a colour (made when the document has none).
class QxMaterialByColor {
public:
    virtual ~QxMaterialByColor() = default;
    virtual QxMaterial* getMaterialByColor(std::uint32_t colour) = 0;
};
