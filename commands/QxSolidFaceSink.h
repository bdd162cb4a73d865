#pragma once
// Collects a generator's faces for the output chosen in the add dialog: faces
// of three or four corners for a subdivision surface, or triangles for a
// triangle mesh. A generator offers both and the sink keeps the one it needs.

#include "commands/QxAddFigureRoads.h"

#include <vector>

class QxSolidFaceSink {
public:
    explicit QxSolidFaceSink(QxAddOutputType type) : type_(type) {}

    bool wantsSubdivision() const { return type_ == QxAddOutputType::subdivisionSurface; }

    // A face of the subdivision surface.
    void face(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c)
    {
        if (wantsSubdivision())
            faces.addFace({a, b, c});
    }
    void face(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c, const Qx3DPoint& d)
    {
        if (wantsSubdivision())
            faces.addFace({a, b, c, d});
    }
    // A triangle of the triangle mesh.
    void triangle(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c)
    {
        if (!wantsSubdivision())
            triangles.insert(triangles.end(), {a, b, c});
    }

    QxPlacedFaces faces;
    std::vector<Qx3DPoint> triangles;  // three corners per triangle

private:
    QxAddOutputType type_;
};
