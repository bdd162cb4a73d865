#pragma once
// The copies of the copy along a path: copy j of n sits at the fraction
// t = j / n of the path's length, turned from the path's starting direction
// onto its direction there (the frame turns only at vertices), twisted about
// the path by t × the rotation and scaled by 1 + t × (scale − 1); copies
// whose scale is below 5e-5 in magnitude are not made. With "中心を合わせる"
// the copies start at t = 0 and the figures' box centre is the origin that
// follows the path; otherwise they start at t = 1 / n from the path's start.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <vector>

class CMy3DViewDoc;

struct QxCopyAlongPathSettings {
    bool alignCentre = false;
    int copyCount = 1;
    double scale = 1.0;
    double rotationDegrees = 0.0;
};

inline constexpr const char16_t* copyAlongPathUndoName = u"経路に沿った複製";

// The placements along a line segment from a to b; `centre` is the figures'
// box centre.
std::vector<Qx3DTMatrix> segmentCopyPlacements(const Qx3DPoint& a, const Qx3DPoint& b,
                                               const QxCopyAlongPathSettings& settings,
                                               const Qx3DPoint& centre);
// The placements along a polyline piece given by its vertices in order; a
// closed piece repeats no vertex and starts at its vertex nearest to
// `centre`.
std::vector<Qx3DTMatrix> polylineCopyPlacements(const std::vector<Qx3DPoint>& vertices,
                                                bool closed,
                                                const QxCopyAlongPathSettings& settings,
                                                const Qx3DPoint& centre);

// The pieces of the selected line segments and polylines, in figure-list
// order, each a vertex list with its closed flag.
struct QxPathPiece {
    std::vector<Qx3DPoint> vertices;
    bool closed = false;
    bool isSegment = false;
};
std::vector<QxPathPiece> selectedPathPieces(CMy3DViewDoc& document);

// Copies the figures along every selected path as one history step
// "経路に沿った複製"; the copies are selected. False, changing nothing, when
// no line segment or polyline is selected. A result past the limits of one
// read (QxCopyOutput.h) or a heap that runs out also changes nothing; its
// message is shown and the result is true (the operation is over).
bool copyAlongPaths(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                    const QxCopyAlongPathSettings& settings);
