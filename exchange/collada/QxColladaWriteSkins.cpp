// The Collada writer's skins: triangle meshes and subdivision surfaces bound
// to bones, as controllers with their joints, bind poses and weights.

#include "document/CMy3DViewDoc.h"
#include "exchange/collada/QxColladaWriteContext.h"
#include "exchange/collada/QxColladaWriteSources.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

// Vertices of the written geometry of a skinnable figure (the lattice of a
// subdivision surface); -1 for other figures.
long colladaSkinVertexCount(QxModelFigure& figure) {
    // The type tag is tested before each static_cast, so a new skinnable kind needs its own branch
    // here. Falling through gives -1, which no record count can equal, and isSkinned then answers
    // false.
    if (figure.getType() == kFigureTriangleMesh) {
        const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure&>(figure).getMesh();
        return mesh != nullptr ? mesh->getVertexCount() : -1;
    }
    if (figure.getType() == kFigureSDivSurface) {
        const QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure&>(figure).controlMesh();
        if (mesh == nullptr)
            return -1;
        // The lattice's vertices are counted by fetching their positions; the list itself is
        // thrown away.
        std::vector<Qx3DPoint> positions;
        mesh->getVertexPositions(positions);
        return static_cast<long>(positions.size());
    }
    return -1;
}

// Finds the bone records through the figure's group: the group has to be a bone joint, and its
// member entry for this figure has to hold bone data. Any missing link gives null. The pointer is
// borrowed from that entry and must not be kept past it.
const QxBoneData* colladaSkinRecords(QxModelFigure& figure) {
    QxGroupNode* bone = figure.getGroup();
    if (bone == nullptr || !bone->isBoneJoint())
        return nullptr;
    QxMemberEntry* entry = nullptr;
    if (!bone->findMemberEntry(entry, &figure) || entry == nullptr || !entry->boneData)
        return nullptr;
    return entry->boneData.get();
}

} // namespace

// A figure counts as skinned only with exactly one record per vertex, because the controller later
// writes one vcount entry per record. With 8 vertices, 8 records pass and 7 do not.
bool ColladaWriteContext::isSkinned(QxModelFigure& figure) const {
    const QxBoneData* records = colladaSkinRecords(figure);
    return records != nullptr && static_cast<long>(records->size()) == colladaSkinVertexCount(figure);
}

// Writes one controller per skinned figure and notes it in context.controllers. The context's
// geometries, nodes and nodeList must be filled beforehand, since ids, joint positions and inverse
// poses are read from them.
void colladaWriteControllers(ColladaWriteContext& context) {
    TiXmlElement* library = nullptr;
    for (QxModelFigure* figure : context.document.getFigureList()) {
        if (figure == nullptr || !context.isSkinned(*figure))
            continue;
        std::size_t geometry = 0;
        for (std::size_t g = 0; g < context.geometries.size(); ++g)
            if (context.geometries[g].figure == figure) {
                geometry = g;
                break;
            }
        if (context.geometries.empty())
            continue;
        QxGroupNode* bone = figure->getGroup();
        std::vector<QxGroupNode*> below;
        bone->getDescendants(below);
        // The figure's own bone comes first, followed by the bone joints below it. This order is
        // the joint numbering of the whole skin: the id list, the bind poses and the indices in v
        // all count by it.
        std::vector<QxGroupNode*> joints{bone};
        for (QxGroupNode* node : below)
            if (node->isBoneJoint())
                joints.push_back(node);
        std::vector<std::size_t> jointIndices;
        for (QxGroupNode* node : joints) {
            // A position in nodeList is used below as an index into context.nodes, so the two
            // lists must stay parallel.
            const auto at = std::find(context.nodeList.begin(), context.nodeList.end(), node);
            jointIndices.push_back(at == context.nodeList.end() ? 0 : static_cast<std::size_t>(at - context.nodeList.begin()));
        }

        // The library is created at the first skinned figure, so a document without skins gets no
        // empty library_controllers element.
        if (library == nullptr)
            library = colladaLinkChild(*context.root, colladaNewElement("library_controllers"));
        const std::string& geometryId = context.geometries[geometry].id;
        const std::string id = geometryId + "-skin";
        // Entered before the name is built, so that the size already counts this controller and
        // the first is called skinCluster1. The front joint index belongs to the figure's own
        // bone.
        context.controllers.push_back({id, jointIndices.front(), geometry});
        TiXmlElement* controller = colladaLinkChild(
            *library, colladaNewElement("controller", {{"id", id}, {"name", "skinCluster" + std::to_string(context.controllers.size())}}));
        TiXmlElement* skin = colladaLinkChild(*controller, colladaNewElement("skin", {{"source", "#" + geometryId}}));
        // The identity: the geometry enters the skin as it was written, with no further transform.
        colladaAddTextElement(*skin, "bind_shape_matrix", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1");

        std::vector<std::string> jointIds;
        std::vector<double> bindPoses;
        // Ids and matrices are gathered in one pass to keep them in step. Three joints give 3 ids
        // and 48 numbers.
        for (const std::size_t n : jointIndices) {
            jointIds.push_back(context.nodes[n].id);
            const double* m = context.nodes[n].posedInverse.data();
            bindPoses.insert(bindPoses.end(), m, m + 16);
        }
        std::vector<double> weights;
        std::vector<std::uint32_t> counts, pairs;
        // Dereferenced without a test because isSkinned has already found the records for this
        // figure. A null record still adds a count of 0; leaving it out would shift the weights of
        // every later vertex.
        for (const auto& record : *colladaSkinRecords(*figure)) {
            const std::uint32_t n = record ? record->getCount() : 0;
            counts.push_back(n);
            for (std::uint32_t k = 0; k < n; ++k) {
                QxGroupNode* joint = nullptr;
                double weight = 0.0;
                record->getBone(k, joint, weight);
                const auto at = std::find(joints.begin(), joints.end(), joint);
                pairs.push_back(at == joints.end() ? 0u : static_cast<std::uint32_t>(at - joints.begin()));
                // The weight's index is taken before the weight is appended, so it names the entry
                // added next. A vertex with joints 0 and 2 followed by one with joint 0 gives the
                // counts "2 1" and the pairs "0 0 2 1 0 2".
                pairs.push_back(static_cast<std::uint32_t>(weights.size()));
                weights.push_back(weight);
            }
        }
        // The Collada schema fixes the order inside a skin: bind_shape_matrix, the sources,
        // joints, then vertex_weights.
        colladaAddIdrefSource(*skin, id + "-joints", "JOINT", jointIds);
        colladaAddMatrixSource(*skin, id + "-bind_poses", bindPoses);
        colladaAddFlatFloatSource(*skin, id + "-weights", {"WEIGHT"}, weights);
        TiXmlElement* jointsElement = colladaLinkChild(*skin, colladaNewElement("joints"));
        jointsElement->LinkEndChild(colladaNewElement("input", {{"semantic", "JOINT"}, {"source", "#" + id + "-joints"}}));
        jointsElement->LinkEndChild(
            colladaNewElement("input", {{"semantic", "INV_BIND_MATRIX"}, {"source", "#" + id + "-bind_poses"}}));
        // The count is the number of vertices, not of joint and weight pairs.
        TiXmlElement* vertexWeights = colladaLinkChild(
            *skin, colladaNewElement("vertex_weights", {{"count", std::to_string(counts.size())}}));
        // Offsets 0 and 1 mirror the order in which the loop above pushes the joint index and then
        // the weight index.
        vertexWeights->LinkEndChild(colladaNewElement(
            "input", {{"semantic", "JOINT"}, {"source", "#" + id + "-joints"}, {"offset", "0"}}));
        vertexWeights->LinkEndChild(colladaNewElement(
            "input", {{"semantic", "WEIGHT"}, {"source", "#" + id + "-weights"}, {"offset", "1"}}));
        colladaAddTextElement(*vertexWeights, "vcount", colladaIndicesToText(counts));
        colladaAddTextElement(*vertexWeights, "v", colladaIndicesToText(pairs));
    }
}
