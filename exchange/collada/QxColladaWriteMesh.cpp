/*
 * Turns points, normals, texture pairs and corner lists into the children of a COLLADA mesh
 * element. A builder adds the data sources first, then the vertices element that refers to the
 * positions, and finally the primitive with its index text. Faces of three and four corners share
 * one template, while lines have a shorter path without normals or texture. The two transforms are
 * separate from the builders, which write coordinates exactly as they receive them, so points and
 * normals must be moved into their frame beforehand.
 */
#include "exchange/collada/QxColladaWriteMesh.h"

#include "exchange/collada/QxColladaWriteSources.h"
#include "figures/groups/QxGroupNode.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

// Finds the matrix for the frame's node, or null when the points should stay as they are: no node
// or tables given, a bone joint, a node outside the list, or no matrix at its index.
const double* colladaFrameMatrix(const ColladaPointFrame& frame) {
    if (frame.node == nullptr || frame.nodes == nullptr || frame.matrices == nullptr)
        return nullptr;
    // Figures on bones are not hung into the bone's node by colladaWriteVisualScene, so their
    // points must not be made relative to it.
    if (frame.node->isBoneJoint())
        return nullptr;
    // Nodes and matrices are parallel lists; the position in one is the index into the other.
    const auto at = std::find(frame.nodes->begin(), frame.nodes->end(), frame.node);
    if (at == frame.nodes->end())
        return nullptr;
    const auto index = static_cast<std::size_t>(at - frame.nodes->begin());
    return index < frame.matrices->size() ? (*frame.matrices)[index] : nullptr;
}

// This is a quarter turn about X, not a mirror, so face winding is kept. The old top (0, 0, 1)
// becomes (0, 1, 0).
void colladaSwapToYUp(std::vector<Qx3DPoint>& points) {
    for (Qx3DPoint& p : points)
        p = Qx3DPoint(p.x, p.z, -p.y);
}

template <std::size_t N>
void colladaWriteFaces(const std::vector<Qx3DPoint>& positions, TiXmlElement& mesh, const ColladaMeshIds& ids,
                       const std::vector<Qx3DPoint>& normals,
                       const std::array<const ColladaCornerList*, N>& corners, const std::string& material,
                       const ColladaTexturePairs& texture) {
    const std::string& base = ids.geometryId;
    colladaAddPointSource(mesh, base + "-position", positions);
    colladaAddPointSource(mesh, base + "-normal", normals);
    const bool withTexture = !texture.empty();
    if (withTexture)
        colladaAddTexturePairSource(mesh, base + "-map1", texture);
    // COLLADA expects the sources before vertices and vertices before the primitives. The returned
    // id must be used below, as it may differ from the plain suffix form.
    const std::string verticesId = colladaAddVertices(mesh, ids);
    // The first corner list sets the face count; the others must be at least as long, since they
    // are read at the same indices.
    const std::size_t count = corners[0]->size();
    TiXmlElement* primitive = colladaNewElement(N == 3 ? "triangles" : "polylist",
                                                {{"material", material}, {"count", std::to_string(count)}});
    colladaAddPrimitiveInputs(*primitive, verticesId, base, withTexture);
    // A polylist needs the corner count of each face, here a 4 for every one.
    if (N == 4)
        colladaAddTextElement(*primitive, "vcount",
                              colladaIndicesToText(ColladaCornerList(count, 4u)));
    // Position, normal and texture pair share one index, so it is repeated once per input. A
    // textured triangle 0, 1, 2 becomes 0 0 0 1 1 1 2 2 2. The normals and pairs must therefore
    // run parallel to the positions.
    const std::size_t repeat = withTexture ? 3 : 2;
    ColladaCornerList p;
    p.reserve(count * N * repeat);
    for (std::size_t f = 0; f < count; ++f)
        for (std::size_t k = 0; k < N; ++k)
            for (std::size_t r = 0; r < repeat; ++r)
                p.push_back((*corners[k])[f]);
    colladaAddTextElement(*primitive, "p", colladaIndicesToText(p));
    mesh.LinkEndChild(primitive);
}

} // namespace

// The swap has to come first, because the node matrices are built from axes and origins that were
// swapped already.
void colladaTransformPoints(std::vector<Qx3DPoint>& points, const ColladaPointFrame& frame) {
    if (frame.topZtoY)
        colladaSwapToYUp(points);
    const double* m = colladaFrameMatrix(frame);
    if (m == nullptr)
        return;
    // The right side is computed in full from the old coordinates before p is replaced. The last
    // matrix row is not read, so the matrix is taken to be affine.
    for (Qx3DPoint& p : points)
        p = Qx3DPoint(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                      m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
}

void colladaTransformNormals(std::vector<Qx3DPoint>& normals, const ColladaPointFrame& frame) {
    if (frame.topZtoY)
        colladaSwapToYUp(normals);
    const double* m = colladaFrameMatrix(frame);
    if (m == nullptr)
        return;
    // The offsets m[3], m[7] and m[11] are left out because moving a figure does not change its
    // directions.
    for (Qx3DPoint& p : normals)
        p = Qx3DPoint(m[0] * p.x + m[1] * p.y + m[2] * p.z, m[4] * p.x + m[5] * p.y + m[6] * p.z,
                      m[8] * p.x + m[9] * p.y + m[10] * p.z);
}

void colladaAddPointSource(TiXmlElement& mesh, const std::string& id, const std::vector<Qx3DPoint>& points) {
    std::vector<double> values;
    values.reserve(points.size() * 3);
    for (const Qx3DPoint& p : points) {
        values.push_back(p.x);
        values.push_back(p.y);
        values.push_back(p.z);
    }
    colladaAddFlatFloatSource(mesh, id, {"X", "Y", "Z"}, values);
}

void colladaAddTexturePairSource(TiXmlElement& mesh, const std::string& id, const ColladaTexturePairs& pairs) {
    std::vector<double> values;
    values.reserve(pairs.size() * 2);
    for (const auto& [u, v] : pairs) {
        values.push_back(static_cast<double>(u));
        values.push_back(static_cast<double>(v));
    }
    colladaAddFlatFloatSource(mesh, id, {"S", "T"}, values);
}

// With a register the id may come back changed, so primitives must refer to the returned value.
// The position source is expected under the geometry id plus "-position".
std::string colladaAddVertices(TiXmlElement& mesh, const ColladaMeshIds& ids) {
    std::string verticesId = ids.geometryId + "-vertex";
    if (ids.issued != nullptr)
        colladaMakeUniqueId(*ids.issued, verticesId);
    TiXmlElement* vertices = colladaLinkChild(mesh, colladaNewElement("vertices", {{"id", verticesId}}));
    vertices->LinkEndChild(
        colladaNewElement("input", {{"semantic", "POSITION"}, {"source", "#" + ids.geometryId + "-position"}}));
    return verticesId;
}

// The offsets 0, 1 and 2 have to agree with how often the builder repeats each index: three times
// with a texture, otherwise twice.
void colladaAddPrimitiveInputs(TiXmlElement& primitive, const std::string& verticesId,
                               const std::string& geometryId, bool withTexture) {
    primitive.LinkEndChild(
        colladaNewElement("input", {{"semantic", "VERTEX"}, {"source", "#" + verticesId}, {"offset", "0"}}));
    primitive.LinkEndChild(colladaNewElement(
        "input", {{"semantic", "NORMAL"}, {"source", "#" + geometryId + "-normal"}, {"offset", "1"}}));
    if (withTexture)
        primitive.LinkEndChild(colladaNewElement(
            "input", {{"semantic", "TEXCOORD"}, {"source", "#" + geometryId + "-map1"}, {"offset", "2"}}));
}

void colladaWriteTriangles(const std::vector<Qx3DPoint>& positions, TiXmlElement& mesh,
                           const ColladaMeshIds& ids, const std::vector<Qx3DPoint>& normals,
                           const std::array<const ColladaCornerList*, 3>& corners,
                           const std::string& material, const ColladaTexturePairs& texture) {
    colladaWriteFaces<3>(positions, mesh, ids, normals, corners, material, texture);
}

void colladaWriteQuadPolylist(const std::vector<Qx3DPoint>& positions, TiXmlElement& mesh,
                              const ColladaMeshIds& ids, const std::vector<Qx3DPoint>& normals,
                              const std::array<const ColladaCornerList*, 4>& corners,
                              const std::string& material, const ColladaTexturePairs& texture) {
    colladaWriteFaces<4>(positions, mesh, ids, normals, corners, material, texture);
}

// Segment i runs from starts[i] to ends[i], so ends must be at least as long as starts. Starts 0,
// 1 and ends 1, 2 give the indices 0 1 1 2, one per point because VERTEX is the only input.
void colladaWriteLines(const std::vector<Qx3DPoint>& positions, TiXmlElement& mesh,
                       const ColladaMeshIds& ids, const ColladaCornerList& starts,
                       const ColladaCornerList& ends, const std::string& material) {
    colladaAddPointSource(mesh, ids.geometryId + "-position", positions);
    const std::string verticesId = colladaAddVertices(mesh, ids);
    TiXmlElement* lines =
        colladaNewElement("lines", {{"material", material}, {"count", std::to_string(starts.size())}});
    lines->LinkEndChild(
        colladaNewElement("input", {{"semantic", "VERTEX"}, {"source", "#" + verticesId}, {"offset", "0"}}));
    ColladaCornerList p;
    p.reserve(starts.size() * 2);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        p.push_back(starts[i]);
        p.push_back(ends[i]);
    }
    colladaAddTextElement(*lines, "p", colladaIndicesToText(p));
    mesh.LinkEndChild(lines);
}
