#pragma once
// What a group node keeps for one member figure: per-control-point bone data,
// the accumulated 3x4 matrix of every joint named there, and per-control-point
// animation paths.

#include "figures/core/QxControlPointBone.h"
#include "nurbs/QxNurbsCurve.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class QxGroupNode;
class QxModelFigure;

// Orders nodes by their creation serial, so that walks over node-keyed maps
// give the same order on every run.
struct QxNodeOrder {
    bool operator()(const QxGroupNode* a, const QxGroupNode* b) const;
};

// Three rows of four, row-major: rotation and scale, then translation.
using QxJointMatrix = std::array<double, 12>;
using QxBoneData = std::vector<std::unique_ptr<QxControlPointBone>>;
using QxJointMatrixMap = std::map<QxGroupNode*, QxJointMatrix, QxNodeOrder>;
using QxControlPointPaths = std::vector<std::unique_ptr<QxNurbsCurve>>;

inline constexpr QxJointMatrix identityJointMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

class QxMemberEntry {
public:
    QxMemberEntry() = default;
    QxMemberEntry(const QxMemberEntry& other) { assign(other); }
    QxMemberEntry& operator=(const QxMemberEntry& other) { return assign(other); }
    virtual ~QxMemberEntry() = default;

    // Replaces everything by deep copies; an entry without bone data copies no
    // joint matrices.
    QxMemberEntry& assign(const QxMemberEntry& other);
    // Drops the bone data and the joint matrices.
    void clearItems();
    // Drops the control-point paths.
    void deleteObjects();

    std::unique_ptr<QxBoneData> boneData;
    QxJointMatrixMap jointMatrices;
    std::unique_ptr<QxControlPointPaths> controlPointPaths;
};

// Orders member figures by a key that does not depend on their addresses.
struct QxFigureOrder {
    bool operator()(const QxModelFigure* a, const QxModelFigure* b) const;
};

// A group's member figures with their entries.
using QxMemberMap = std::map<QxModelFigure*, std::unique_ptr<QxMemberEntry>, QxFigureOrder>;
// One member taken out of its group with its entry, ready to be put back
// without asking for memory (a map node handle).
using QxHeldMember = QxMemberMap::node_type;
