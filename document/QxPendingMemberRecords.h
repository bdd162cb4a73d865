#pragma once
// Bone bindings and member curves as the groups chunk reads them. They name
// figures by their number in the file, so they are installed only after every
// figure has been read.
//
// Group numbers here are positions in the read batch's group list plus one:
// the groups reader checks the numbers of every joint a record names against
// the nodes its chunk held and rebases them, so the installer only has to
// check the figure numbers.

#include "nurbs/QxNurbsCurve.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One joint of a binding with its accumulated 3 x 4 matrix (row by row).
struct QxPendingJointMatrix {
    std::int32_t groupNumber = 0;
    std::array<float, 12> matrix{};
};

// The joints that move one element (control point) of the member figure. A
// single joint has weight 1 and no stored reference point.
struct QxPendingElementInfluence {
    std::array<float, 3> point{};
    std::vector<std::int32_t> joints;
    std::vector<float> weights;
};

struct QxPendingBoneBinding {
    // The node holding the binding and the member figure (both 1-based).
    std::int32_t groupNumber = 0;
    std::int32_t figureNumber = 0;
    std::vector<QxPendingJointMatrix> jointMatrices;
    std::vector<QxPendingElementInfluence> elements;
};

// The curve of one element (1-based element number).
struct QxPendingMemberCurve {
    std::int32_t elementNumber = 0;
    std::unique_ptr<QxNurbsCurve> curve;
};

struct QxPendingMemberCurves {
    std::int32_t groupNumber = 0;
    std::int32_t figureNumber = 0;
    std::vector<QxPendingMemberCurve> curves;
};
