#pragma once
// The information text of the triangle-mesh attribute dialog: counts, area,
// volume and centre of gravity of the meshes, and the names of the textures
// their triangles use.

#include "geometry/Qx3DPoint.h"

#include <array>
#include <string>
#include <vector>

class QxTriangleMeshFigure;

// What the text reports, summed over the figures in order.
struct QxTriangleMeshMeasures {
    long long vertexCount = 0;
    long long triangleCount = 0;
    // Every triangle once, front side only.
    double area = 0.0;
    // False when any mesh has a border edge; volume and centre are then unset.
    bool closed = true;
    double volume = 0.0;
    // One closed mesh: its centre of gravity. Several: the mean of their
    // centres weighted by the magnitudes of their volumes.
    Qx3DPoint centre;
    // Per texture kind, the distinct names sorted by UTF-16 code units.
    std::array<std::vector<std::u16string>, 7> textureNames;
};

QxTriangleMeshMeasures measureTriangleMeshes(const std::vector<QxTriangleMeshFigure*>& figures);

// The text, lines ended by CR LF, numbers with up to nine significant digits
// written independently of the process locale. Figures without a shape count
// as empty meshes.
std::u16string makeTriangleMeshInformation(const std::vector<QxTriangleMeshFigure*>& figures);
