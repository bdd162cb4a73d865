#pragma once
// The state of one Collada export, shared by the parts of the document
// writer: the id register, the material entries, the geometry list, the
// node table and the element tree being built.

#include "exchange/collada/QxColladaWriteDocument.h"
#include "exchange/collada/QxColladaWriteMaterials.h"
#include "exchange/collada/QxColladaWriteMesh.h"
#include "exchange/collada/QxColladaWriteText.h"
#include "geometry/Qx3DTMatrix.h"

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxGroupNode;
class QxLight;
class QxModelFigure;
class QxSDivSurfaceFigure;
class QxMaterial;
class QxTexture;
class TiXmlElement;

// One group node of the document's list, at the same position.
struct ColladaNodeEntry {
    QxGroupNode* node = nullptr;
    std::string id;
    TiXmlElement* element = nullptr; // owned by the table until linked into the scene
    Qx3DTMatrix restWorld;
    Qx3DTMatrix local;
    Qx3DTMatrix posed;
    Qx3DTMatrix posedInverse; // the bind matrix
};

struct ColladaGeometryEntry {
    std::string id;
    QxModelFigure* figure = nullptr; // the document's figure, also for a written copy
    std::vector<std::string> symbols;
};

struct ColladaControllerEntry {
    std::string id;
    std::size_t rootNode = 0;
    std::size_t geometry = 0;
};

struct ColladaWriteContext {
    ColladaWriteContext(CMy3DViewDoc& doc, const QxColladaWriteOptions& writeOptions)
        : document(doc), options(writeOptions) {}
    ColladaWriteContext(const ColladaWriteContext&) = delete;
    ColladaWriteContext& operator=(const ColladaWriteContext&) = delete;
    // Deletes the node elements that never reached the tree.
    ~ColladaWriteContext();

    CMy3DViewDoc& document;
    QxColladaWriteOptions options;
    std::string folder; // the target's folder, ending in "/" (or empty)
    TiXmlElement* root = nullptr;
    ColladaIdSet issued;
    ColladaNodeNameSet nodeNames;
    std::vector<std::string> cameraIds;
    std::vector<std::string> lightIds;
    std::vector<const QxLight*> lights;
    std::vector<std::string> imageIds;
    ColladaMaterialRegistry materials;
    std::vector<ColladaGeometryEntry> geometries;
    std::string metaGeometryId;
    std::vector<ColladaNodeEntry> nodes;
    std::vector<QxGroupNode*> nodeList;
    std::vector<const double*> nodeMatrices; // posed inverses, one per node
    std::vector<ColladaControllerEntry> controllers;
    std::string visualSceneId;

    // The frame of a figure's geometry (Y-up swap, its group's matrix).
    ColladaPointFrame frameOf(const QxGroupNode* group) const {
        return {group, &nodeList, &nodeMatrices, options.topZtoY};
    }
    Qx3DPoint toFile(const Qx3DPoint& p) const {
        return options.topZtoY ? Qx3DPoint(p.x, p.z, -p.y) : p;
    }
    // The material entry id of a pair.
    const std::string& materialSymbol(const QxMaterial* material, const QxTexture* texture) const;
    // Whether the figure is written as a skin (a triangle mesh or subdivision
    // surface in a bone that keeps one weight record per vertex for it).
    bool isSkinned(QxModelFigure& figure) const;
};

// The parts of the document writer, in the order the file holds them.
void colladaWriteCamerasAndLights(ColladaWriteContext& context);
void colladaWriteImagesMaterialsEffects(ColladaWriteContext& context);
// Fills the node table; joints are at rest only inside the call.
void colladaPrepareNodeTable(ColladaWriteContext& context);
void colladaWriteGeometries(ColladaWriteContext& context);
// The document's polygonized metaball field as the geometry "meta_shape".
void colladaWriteMetaShape(ColladaWriteContext& context, TiXmlElement* library);
// A subdivision surface's control mesh (of `written`, the figure or its
// refined copy) with per-vertex normals and one polylist per material group,
// in the frame of `owner`'s group.
void colladaWriteSubdivisionMesh(const QxSDivSurfaceFigure& written, QxModelFigure& owner,
                                 ColladaWriteContext& context, TiXmlElement* mesh, const std::string& base,
                                 std::vector<std::string>& symbols);
void colladaWriteControllers(ColladaWriteContext& context);
void colladaWriteVisualScene(ColladaWriteContext& context);
void colladaWriteAnimations(ColladaWriteContext& context);
// The frame matrix of a node from its origin, x axis and z axis (Y-up
// swapped with the option), and its inverse.
void colladaNodeFrameMatrix(const QxGroupNode& node, bool topZtoY, Qx3DTMatrix& frame, Qx3DTMatrix& inverse);
// Rz(az)·Ry(ay)·Rx(ax) angles of a frame; 0 for each when the axes are
// parallel or too short.
void colladaFrameAngles(const Qx3DPoint& xAxis, const Qx3DPoint& zAxis, double& ax, double& ay, double& az);
