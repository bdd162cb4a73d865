/*
 * Works out which figures a view command hands to its mouse operation. Some functions filter the
 * indices that the selection step returned, others walk the whole figure list and read the
 * selection state themselves. Figures are named by their position in the document's figure list,
 * so a result is good only while that list keeps its order. Bone membership is read from the
 * figure's group node, and most rules leave bone figures out.
 */
#include "operations/QxOperationFigureRules.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "nurbs/QxNurbsCurve.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// Null covers both an index off the list and an empty slot in it, so callers need just one test.
QxModelFigure* rulesFigureAt(CMy3DViewDoc& document, int index) {
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return nullptr;
    return list[static_cast<std::size_t>(index)];
}

// A joint figure whose joint is a bone or hangs below one starts a skeleton.
bool startsBoneSkeleton(const QxModelFigure& figure) {
    if (figure.getType() != kFigureJoint)
        return false;
    const QxGroupNode* node = figure.getGroup();
    if (node == nullptr)
        return false;
    // Looks a single level up: a plain joint directly below a bone counts, one two levels below
    // through another plain joint does not.
    return node->isBoneJoint() || (node->getParent() != nullptr && node->getParent()->isBoneJoint());
}

// The type code decides the cast, so it has to be tested before the figure is treated as its
// class. Missing geometry counts as open, and so does a line segment, which ends in the default
// branch.
bool isClosedLine(const QxModelFigure& figure) {
    switch (figure.getType()) {
    case kFigurePolyline: {
        const QxPointList* list = static_cast<const QxPolylineFigure&>(figure).getPointList();
        return list != nullptr && list->isClosed();
    }
    case kFigureNurbsCurve: {
        const QxNurbsCurve* curve = static_cast<const QxNurbsCurveFigure&>(figure).getCurve();
        return curve != nullptr && curve->isClosed();
    }
    case kFigureArc: {
        const QxArc* arc = static_cast<const QxArcFigure&>(figure).getArc();
        return arc != nullptr && arc->isFullCircle();
    }
    default:
        return false;
    }
}

} // namespace

// A figure without a node belongs to no bone.
bool belongsToBone(const QxModelFigure& figure) {
    const QxGroupNode* node = figure.getGroup();
    return node != nullptr && node->isBoneJoint();
}

bool isControlPointPartKind(int type) {
    return type == kFigureTriangleMesh || type == kFigurePolyline || type == kFigureNurbsCurve ||
           type == kFigureNurbsSurface || type == kFigureSDivSurface;
}

// Indices off the list are dropped silently; an index given twice stays twice.
std::vector<int> withoutBoneFigures(CMy3DViewDoc& document, const std::vector<int>& indices) {
    std::vector<int> out;
    out.reserve(indices.size());
    for (const int index : indices) {
        const QxModelFigure* figure = rulesFigureAt(document, index);
        if (figure != nullptr && !belongsToBone(*figure))
            out.push_back(index);
    }
    return out;
}

// Works in two passes: ordinary figures are copied at once, skeleton joints are gathered and
// expanded afterwards. With a mesh at 4 and one skeleton's joint figures at 7, 8 and 9, the input
// {7, 4, 9} gives 4 first and then 7, 8 and 9 in the skeleton's order.
std::vector<int> withBoneSkeletons(CMy3DViewDoc& document, const std::vector<int>& indices) {
    std::vector<int> out;
    std::vector<const QxModelFigure*> skeletonStarts;
    for (const int index : indices) {
        const QxModelFigure* figure = rulesFigureAt(document, index);
        if (figure == nullptr)
            continue;
        // This test must come before belongsToBone: a bone's own joint figure passes both, and
        // would be dropped if the order were turned round.
        if (startsBoneSkeleton(*figure))
            skeletonStarts.push_back(figure);
        else if (!belongsToBone(*figure))
            out.push_back(index);
    }
    if (skeletonStarts.empty())
        return out;

    // Each skeleton once, whichever of its joints were selected.
    std::vector<QxGroupNode*> nodes;
    std::unordered_set<const QxGroupNode*> collected;
    std::vector<QxGroupNode*> skeleton;
    for (const QxModelFigure* start : skeletonStarts) {
        // Not null here, since startsBoneSkeleton accepts just figures that have a node.
        const QxGroupNode* node = start->getGroup();
        if (collected.count(node) != 0)
            continue;
        node->getSkeleton(skeleton);
        // The insert test lets a node in once, even when the lists of two starts overlap.
        for (QxGroupNode* member : skeleton)
            if (collected.insert(member).second)
                nodes.push_back(member);
    }

    // Built once so that each node's figure is found without another walk over the list. Node
    // figures that are missing or not in the list add nothing to the result.
    std::unordered_map<const QxModelFigure*, int> jointFigureIndex;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] != nullptr && list[i]->getType() == kFigureJoint)
            jointFigureIndex.emplace(list[i], static_cast<int>(i));
    for (const QxGroupNode* node : nodes) {
        if (node->jointFigure == nullptr)
            continue;
        const auto found = jointFigureIndex.find(node->jointFigure);
        if (found != jointFigureIndex.end())
            out.push_back(found->second);
    }
    return out;
}

// Does not ask whether parts are selected: it relies on the indices coming from the selection
// step. An unselected mesh passed in would stay in the list.
std::vector<int> controlPointFigures(CMy3DViewDoc& document, const std::vector<int>& indices) {
    std::vector<int> out;
    out.reserve(indices.size());
    for (const int index : indices) {
        const QxModelFigure* figure = rulesFigureAt(document, index);
        if (figure == nullptr || belongsToBone(*figure))
            continue;
        if (figure->isSelected() || isControlPointPartKind(figure->getType()))
            out.push_back(index);
    }
    return out;
}

// Can be shorter than the input, so positions in the two lists need not match. Bones are not
// filtered here; that has to happen beforehand.
std::vector<QxModelFigure*> figuresAt(CMy3DViewDoc& document, const std::vector<int>& indices) {
    std::vector<QxModelFigure*> out;
    out.reserve(indices.size());
    for (const int index : indices)
        if (QxModelFigure* figure = rulesFigureAt(document, index))
            out.push_back(figure);
    return out;
}

std::vector<QxTriangleMeshFigure*> triangleMeshesAt(CMy3DViewDoc& document,
                                                    const std::vector<int>& indices) {
    std::vector<QxTriangleMeshFigure*> out;
    for (const int index : indices) {
        QxModelFigure* figure = rulesFigureAt(document, index);
        if (figure != nullptr && figure->getType() == kFigureTriangleMesh)
            out.push_back(static_cast<QxTriangleMeshFigure*>(figure));
    }
    return out;
}

QxAnimatedControlPointTargets gatherAnimatedControlPointTargets(CMy3DViewDoc& document) {
    QxAnimatedControlPointTargets out;
    std::unordered_set<const QxGroupNode*> met;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QxModelFigure* figure = list[i];
        if (figure == nullptr || figure->getType() == kFigureJoint)
            continue;
        QxGroupNode* node = figure->getGroup();
        // Kind 0 is the plain group, which has no joint to animate.
        if (node == nullptr || node->getKind() == 0 || node->isBoneJoint())
            continue;
        // Recorded before the selection test, so nodes can be filled while figures is empty.
        if (met.insert(node).second)
            out.nodes.push_back(node);
        if (figure->isSelected() ||
            (isControlPointPartKind(figure->getType()) && figure->arePartsSelected()))
            out.figures.push_back(static_cast<int>(i));
    }
    return out;
}

// The flags are indexed by face number. With five faces of which 1 and 3 are selected, flags 1 and
// 3 are set and count is 2; for a wholly selected figure count is 5. Without a mesh both stay
// empty.
QxReductionTriangleSet reductionTriangleSet(const QxTriangleMeshFigure& figure) {
    QxReductionTriangleSet out;
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return out;
    const int count = mesh->getFaceCount();
    out.triangles.assign(static_cast<std::size_t>(count), false);
    const bool whole = figure.isSelected();
    for (int t = 0; t < count; ++t) {
        const bool set = whole || figure.isPartSelected(t);
        out.triangles[static_cast<std::size_t>(t)] = set;
        out.count += set ? 1 : 0;
    }
    return out;
}

QxLineExtensionLists splitLineExtensionTargets(CMy3DViewDoc& document) {
    QxLineExtensionLists out;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QxModelFigure* figure = list[i];
        if (figure == nullptr || !figure->isSelected() || belongsToBone(*figure))
            continue;
        const int type = figure->getType();
        // Other kinds must be stopped here, because isClosedLine answers false for them and a
        // selected mesh would land among the open lines.
        if (type != kFigureLineSegment && type != kFigurePolyline && type != kFigureNurbsCurve &&
            type != kFigureArc)
            continue;
        (isClosedLine(*figure) ? out.closed : out.open).push_back(static_cast<int>(i));
    }
    return out;
}
