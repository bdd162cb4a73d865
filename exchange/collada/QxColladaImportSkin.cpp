// Collada skins: bind-pose positions, the skinned figures and their bone
// weights on the joint groups.

#include "exchange/collada/QxColladaImportSteps.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"

#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxMemberEntry.h"

#include <set>

namespace {

// The visual-scene node a skin's joint name names: the node of that id, else
// the first node of that sid (as exporters that name joints by sid write).
QxColladaNode* colladaSceneNode(const std::u16string& id, QxColladaParseContext& context) {
    // An id match wins over a sid match: the sid map is consulted only when the id map gives a
    // negative index.
    const std::int64_t at = colladaFindId(context.sceneNodeMap, id);
    if (at >= 0)
        return context.sceneNodes[static_cast<std::size_t>(at)].get();
    // A joint list can hold an empty name, which readColladaSkin stores for an empty tuple; it
    // names no node.
    if (id.empty())
        return nullptr;
    // The sid map is filled on the first lookup that misses the ids and then reused, so
    // context.sceneNodes has to be complete before any joint name is looked up.
    if (context.sceneNodeSidMap.empty())
        for (std::size_t i = 0; i < context.sceneNodes.size(); ++i)
            if (!context.sceneNodes[i]->sid.empty())
                colladaRegisterId(context.sceneNodeSidMap, context.sceneNodes[i]->sid, i);
    const std::int64_t bySid = colladaFindId(context.sceneNodeSidMap, id);
    return bySid < 0 ? nullptr : context.sceneNodes[static_cast<std::size_t>(bySid)].get();
}

// Resolves influence k of vertex u, whose two stored numbers are indices into the controller's
// joint names and weights. With influenceJoints[5] = {2} and influenceWeights[5] = {7}, influence
// 0 of vertex 5 is joint 2 with weights[7]. The indices come unchecked from the file, so this is
// where they are tested; the caller answers only for u and k. The outputs mean something only when
// the result is true.
bool colladaInfluenceUsable(const QxColladaController& controller, std::size_t u, std::size_t k,
                            double& weight, std::size_t& joint) {
    const std::int32_t j = controller.influenceJoints[u][k];
    const std::int32_t w = controller.influenceWeights[u][k];
    if (j < 0 || static_cast<std::size_t>(j) >= controller.jointNames.size() || w < 0 ||
        static_cast<std::size_t>(w) >= controller.weights.size())
        return false;
    weight = controller.weights[static_cast<std::size_t>(w)];
    joint = static_cast<std::size_t>(j);
    // A zero weight moves nothing, so it is refused here and takes up no bone entry later.
    return weight != 0.0;
}

// The positions of the skinned geometry in the bind pose.
void applyColladaBindPose(const QxColladaController& controller, QxColladaGeometry& geometry,
                          QxColladaParseContext& context) {
    // The influence lists hold one entry per skinned vertex. When their number differs from the
    // positions, no vertex can be matched to its influences and the geometry stays as read.
    const std::size_t count = geometry.positionX.size();
    if (controller.influenceCounts.size() != count)
        return;
    for (std::size_t u = 0; u < count; ++u) {
        QxColladaMatrix4 sum;
        // A new matrix is the identity, so it has to be cleared before summing or its diagonal
        // ones would be added to the result.
        sum.m.fill(0.0);
        bool any = false;
        for (std::size_t k = 0; k < controller.influenceJoints[u].size(); ++k) {
            double w = 0.0;
            std::size_t j = 0;
            if (!colladaInfluenceUsable(controller, u, k, w, j))
                continue;
            const QxColladaNode* jointNode = colladaSceneNode(controller.jointNames[j], context);
            // A joint name without a scene node counts as having the identity as its world matrix.
            const QxColladaMatrix4 world = jointNode != nullptr ? jointNode->worldMatrix : QxColladaMatrix4();
            // Reading right to left, the inverse bind matrix takes a point into the joint's space
            // and the joint's world matrix takes it back out. The index j relies on
            // applyColladaSkins having checked that there is a matrix for each joint.
            const QxColladaMatrix4 product = world * controller.inverseBindMatrices[j];
            for (std::size_t e = 0; e < 16; ++e)
                sum.m[e] += w * product.m[e];
            any = true;
        }
        double x = geometry.positionX[u], y = geometry.positionY[u], z = geometry.positionZ[u];
        // The bind shape matrix acts first, and on each vertex, with or without usable influences.
        controller.bindShapeMatrix.transformPoint(x, y, z);
        // transformPoint does not divide, so the weight total is taken out here. With affine
        // matrices and weights 0.5 and 0.3, element (3, 3) is 0.8, and dividing by it gives the
        // same place as weights adding up to 1. A total of zero leaves the vertex where the bind
        // shape matrix put it.
        if (any && sum.at(3, 3) != 0.0) {
            sum.transformPoint(x, y, z);
            x /= sum.at(3, 3);
            y /= sum.at(3, 3);
            z /= sum.at(3, 3);
        }
        geometry.positionX[u] = x;
        geometry.positionY[u] = y;
        geometry.positionZ[u] = z;
    }
}

} // namespace

// Flags the scene nodes that the skins name as joints; a name that matches no node is passed over.
// It belongs before convertColladaNodeTree, as the header's step order has it.
void markColladaSkinJoints(QxColladaParseContext& context) {
    for (const auto& controller : context.controllers)
        for (const std::u16string& name : controller->jointNames)
            if (QxColladaNode* node = colladaSceneNode(name, context))
                node->isJoint = true;
}

void applyColladaSkins(QxColladaParseContext& context) {
    // The bones of all skins are flagged before any skin is converted, because the climb to the
    // target group below tests isBone on parents that may belong to another skin. The group nodes
    // must exist by now, so the node tree has to be converted first.
    for (const auto& controller : context.controllers)
        for (const std::u16string& name : controller->jointNames)
            if (QxColladaNode* node = colladaSceneNode(name, context))
                if (node->groupNode != nullptr) {
                    node->groupNode->isBone = true;
                    node->groupNode->updateJointFigure();
                }
    // A skin a node instances but that cannot be made (its geometry, joints
    // or bind matrices missing, its first joint no node of the scene) is
    // said after the read.
    std::set<std::u16string> instanced;
    for (const auto& node : context.sceneNodes)
        instanced.insert(node->controllerUrls.begin(), node->controllerUrls.end());
    for (const auto& owned : context.controllers) {
        context.checkCancel();
        QxColladaController& controller = *owned;
        const std::int64_t geometryAt = colladaFindId(context.geometryMap, controller.skinSource);
        QxColladaNode* first = controller.jointNames.empty()
                                   ? nullptr
                                   : colladaSceneNode(controller.jointNames[0], context);
        // The bind pose indexes the matrices by joint number, so 3 joints with 2 matrices are
        // refused while 3 with 4 pass. The first joint needs a group because the search for the
        // target group starts from it.
        if (geometryAt < 0 || first == nullptr || first->groupNode == nullptr ||
            controller.inverseBindMatrices.size() < controller.jointNames.size() ||
            controller.shortBindMatrix) {
            // A skin that no node instances is left out without a note.
            if (instanced.count(controller.id) != 0)
                context.read->batch.skipped.add("instance_controller");
            continue;
        }
        QxColladaGeometry& geometry = *context.geometries[static_cast<std::size_t>(geometryAt)];
        applyColladaBindPose(controller, geometry, context);

        // The conversion works on a node, so the first joint's node lends itself: its own urls and
        // bindings are swapped out into these locals while the skin's take their place.
        std::vector<std::u16string> urls{controller.skinSource};
        std::map<std::u16string, std::u16string> bindings = controller.materialBindings;
        std::swap(first->geometryUrls, urls);
        std::swap(first->materialBindings, bindings);
        std::vector<QxColladaConvertedFigure> figures;
        try {
            // The matrix is the identity because the joints' world matrices have already placed
            // the vertices.
            figures = convertColladaGeometry(*first, QxColladaMatrix4(), context,
                                             QxColladaGeometryMode::skin);
        } catch (...) {
            // The node gets its own lists back before the exception travels on; otherwise it would
            // keep the skin's geometry.
            std::swap(first->geometryUrls, urls);
            std::swap(first->materialBindings, bindings);
            throw;
        }
        std::swap(first->geometryUrls, urls);
        std::swap(first->materialBindings, bindings);

        // Indexed by joint number, like the joint names. A joint without a group stays null, and
        // its influences are dropped below.
        std::vector<QxGroupNode*> jointGroups(controller.jointNames.size(), nullptr);
        for (std::size_t j = 0; j < controller.jointNames.size(); ++j)
            if (QxColladaNode* node = colladaSceneNode(controller.jointNames[j], context))
                jointGroups[j] = node->groupNode;
        // The figures go to the topmost bone of the unbroken chain above the first joint. For
        // bones A, B, C nested in that order under a plain group, a skin starting at C attaches to
        // A.
        QxGroupNode* target = first->groupNode;
        while (target->isBone && target->getParent() != nullptr && target->getParent()->isBone)
            target = target->getParent();
        for (QxColladaConvertedFigure& converted : figures) {
            auto entry = std::make_unique<QxMemberEntry>();
            for (QxGroupNode* group : jointGroups)
                if (group != nullptr)
                    entry->jointMatrices[group] = identityJointMatrix;
            entry->boneData = std::make_unique<QxBoneData>();
            for (const std::int32_t fileVertex : converted.vertices) {
                // A record is added for each figure vertex, even when its file vertex is out of
                // range, so that records and figure vertices keep the same numbering. File
                // vertices {4, 7, 4} give three records, the first and last with equal content.
                auto bone = std::make_unique<QxControlPointBone>();
                if (fileVertex >= 0 && static_cast<std::size_t>(fileVertex) < geometry.positionX.size()) {
                    const auto u = static_cast<std::size_t>(fileVertex);
                    double x = geometry.positionX[u], y = geometry.positionY[u], z = geometry.positionZ[u];
                    // The geometry still holds file axes, so the rest position takes the same axis
                    // mapping as the converted figure.
                    colladaMapAxis(context, x, y, z);
                    bone->setRestPosition(Qx3DPoint(x, y, z));
                    // Without an influence list the vertex keeps its rest position and gets no
                    // bones.
                    if (u < controller.influenceJoints.size()) {
                        std::vector<std::pair<QxGroupNode*, double>> influences;
                        for (std::size_t k = 0; k < controller.influenceJoints[u].size(); ++k) {
                            double w = 0.0;
                            std::size_t j = 0;
                            if (colladaInfluenceUsable(controller, u, k, w, j) && jointGroups[j] != nullptr)
                                influences.emplace_back(jointGroups[j], w);
                        }
                        // The usable influences are gathered first because the size must be known
                        // before the slots are set: three influences, one of weight zero, give two
                        // slots. Weights are passed on as stored, not scaled to a total of 1.
                        bone->resize(static_cast<std::uint32_t>(influences.size()));
                        for (std::size_t k = 0; k < influences.size(); ++k)
                            bone->setBone(static_cast<std::uint32_t>(k), influences[k].first,
                                          influences[k].second);
                    }
                }
                entry->boneData->push_back(std::move(bone));
            }
            target->addMemberEntry(converted.figure, std::move(entry));
        }
    }
}
