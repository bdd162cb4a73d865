#pragma once
// The mesh builders of the Collada writer: triangles, quadrilaterals as a
// `polylist` and line segments, each with its sources and `vertices`, and the
// two transforms that move a figure's points and directions into the frame
// the file places them in.

#include "exchange/collada/QxColladaWriteText.h"
#include "geometry/Qx3DPoint.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class QxGroupNode;
class TiXmlElement;

using ColladaTexturePairs = std::vector<std::pair<float, float>>;
using ColladaCornerList = std::vector<std::uint32_t>;

// The frame the geometry of a figure is written in: the Y-up swap, then the
// matrix of the figure's group node (16 doubles, row-major; null: none).
struct ColladaPointFrame {
    const QxGroupNode* node = nullptr;
    const std::vector<QxGroupNode*>* nodes = nullptr;
    const std::vector<const double*>* matrices = nullptr;
    bool topZtoY = false;
};

// (x, y, z) → (x, z, −y) with the swap on; then M·p for a node that is in the
// list with a matrix and is no bone.
void colladaTransformPoints(std::vector<Qx3DPoint>& points, const ColladaPointFrame& frame);
// The same with the upper-left 3 × 3 part only, not renormalised.
void colladaTransformNormals(std::vector<Qx3DPoint>& normals, const ColladaPointFrame& frame);

// Issues ids of the form geometry id + suffix through the register when
// `issued` is given (the vertices id), else takes them as they are.
struct ColladaMeshIds {
    std::string geometryId;
    ColladaIdSet* issued = nullptr;
};

void colladaWriteTriangles(const std::vector<Qx3DPoint>& positions, TiXmlElement& mesh,
                           const ColladaMeshIds& ids, const std::vector<Qx3DPoint>& normals,
                           const std::array<const ColladaCornerList*, 3>& corners,
                           const std::string& material, const ColladaTexturePairs& texture);
void colladaWriteQuadPolylist(const std::vector<Qx3DPoint>& positions, TiXmlElement& mesh,
                              const ColladaMeshIds& ids, const std::vector<Qx3DPoint>& normals,
                              const std::array<const ColladaCornerList*, 4>& corners,
                              const std::string& material, const ColladaTexturePairs& texture);
void colladaWriteLines(const std::vector<Qx3DPoint>& positions, TiXmlElement& mesh,
                       const ColladaMeshIds& ids, const ColladaCornerList& starts,
                       const ColladaCornerList& ends, const std::string& material);

// Shared pieces for the builders with several primitive elements.
void colladaAddPointSource(TiXmlElement& mesh, const std::string& id, const std::vector<Qx3DPoint>& points);
void colladaAddTexturePairSource(TiXmlElement& mesh, const std::string& id, const ColladaTexturePairs& pairs);
// `vertices` with its POSITION input; returns the vertices id used.
std::string colladaAddVertices(TiXmlElement& mesh, const ColladaMeshIds& ids);
// The VERTEX, NORMAL and (with a map) TEXCOORD inputs of a primitive.
void colladaAddPrimitiveInputs(TiXmlElement& primitive, const std::string& verticesId,
                               const std::string& geometryId, bool withTexture);
