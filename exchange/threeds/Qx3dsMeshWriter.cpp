// The 3DS writer's mesh objects: a whole mesh, or one object per material
// and texture part.

#include "exchange/threeds/Qx3dsFileWriter.h"
#include "exchange/threeds/Qx3dsWriter.h"

#include "exchange/threeds/Qx3dsChunkIds.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxMeshExportGroups.h"

#include <array>
#include <numeric>

namespace {

// Writes a triangle-mesh figure as one or more named 3DS mesh objects. plan3dsMeshParts decides on
// the split: an untextured mesh without materials per triangle stays whole, others are divided by
// buildExportGroups. write3dsTriangleMesh turns each part into chunks, and exceeds3dsLimits uses
// the same plan to tell beforehand whether something would not fit. Material names come from
// texturedMaterialName, so the material step must have run. The limit is the largest 16-bit value,
// since counts and indexes are written as words.
inline constexpr std::size_t k3dsCountLimit = 65535;

// One mesh object to write: source vertices (with u and v when textured),
// corner lists in part vertex numbers, material and standard texture.
struct Qx3dsMeshPart {
    // Maps part numbers to mesh vertices: with 4, 9, 2 here, corner number 1 means mesh vertex 9.
    std::vector<int> vertices;
    // Parallel to vertices, and left empty for a part without texture.
    std::vector<float> u, v;
    // corners[k][f] is corner k of face f, counted in part numbers.
    std::array<std::vector<int>, 3> corners;
    const QxMaterial* material = nullptr;
    const QxTexture* texture = nullptr;
};

bool hasStandardTexture3ds(const QxTriangleMeshFigure& figure) {
    const QxTriangleTexCoordsList* list = figure.getTextureCoordsOfKind(kTextureStandard);
    if (list == nullptr)
        return false;
    // One textured triangle is enough to have the mesh split.
    for (const auto& entry : *list)
        if (entry != nullptr && entry->texture != nullptr)
            return true;
    return false;
}

// The figure's mesh objects: the whole mesh when it has neither per-triangle
// materials nor standard texture coordinates, else its parts. Nothing for a
// mesh without triangles or with more than 65535.
std::vector<Qx3dsMeshPart> plan3dsMeshParts(const QxTriangleMeshFigure& figure) {
    std::vector<Qx3dsMeshPart> parts;
    const QxTriangleMesh* mesh = figure.getMesh();
    // The test for less than one comes first, so the cast to an unsigned type never sees a
    // negative count.
    if (mesh == nullptr || mesh->getFaceCount() < 1 ||
        static_cast<std::size_t>(mesh->getFaceCount()) > k3dsCountLimit)
        return parts;
    if (figure.getPartialMaterials() == nullptr && !hasStandardTexture3ds(figure)) {
        Qx3dsMeshPart& whole = parts.emplace_back();
        whole.vertices.resize(static_cast<std::size_t>(mesh->getVertexCount()));
        // Numbers 0, 1, 2 and so on make part numbers equal to mesh numbers, so the mesh's corner
        // lists can be taken over unchanged.
        std::iota(whole.vertices.begin(), whole.vertices.end(), 0);
        std::vector<std::int32_t> c0, c1, c2;
        mesh->getFaceCorners(c0, c1, c2);
        whole.corners[0].assign(c0.begin(), c0.end());
        whole.corners[1].assign(c1.begin(), c1.end());
        whole.corners[2].assign(c2.begin(), c2.end());
        whole.material = figure.getMaterial();
        return parts;
    }
    std::vector<std::vector<int>> vertexLists;
    std::vector<std::vector<float>> uLists, vLists;
    std::array<std::vector<std::vector<int>>, 3> cornerLists;
    std::vector<std::vector<int>> triangleLists;
    const QxTriangleTexCoordsList* coords = figure.getTextureCoordsOfKind(kTextureStandard);
    // Fills lists with one entry per group, so the same g is used in all of them; the corner lists
    // are indexed by corner first and group second.
    buildExportGroups(*mesh, vertexLists, uLists, vLists, cornerLists, triangleLists, coords,
                      figure.getPartialMaterials());
    for (std::size_t g = 0; g < vertexLists.size(); ++g) {
        if (triangleLists[g].empty())
            continue;
        Qx3dsMeshPart& part = parts.emplace_back();
        // The first triangle speaks for the group, which relies on the triangles of a group
        // sharing one material and one texture.
        const int first = triangleLists[g].front();
        const QxMaterial* own = figure.getTrianglePartialMaterial(first);
        part.material = own != nullptr ? own : figure.getMaterial();
        if (const QxTriangleTexCoords* c = figure.getTriangleTextureCoords(kTextureStandard, first))
            part.texture = c->texture;
        part.vertices = std::move(vertexLists[g]);
        if (part.texture != nullptr) {
            part.u = std::move(uLists[g]);
            part.v = std::move(vLists[g]);
        }
        for (int k = 0; k < 3; ++k)
            part.corners[static_cast<std::size_t>(k)] = std::move(cornerLists[static_cast<std::size_t>(k)][g]);
    }
    return parts;
}

} // namespace

bool exceeds3dsLimits(const QxTriangleMeshFigure& figure) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return false;
    // Has to be tested apart from the parts: for a mesh of 70000 triangles the plan is empty, and
    // the loop below would find nothing too large.
    if (static_cast<std::size_t>(mesh->getFaceCount()) > k3dsCountLimit)
        return true;
    // The limit holds for each part, not for the mesh: 80000 vertices split evenly into two parts
    // fit. The comparison must stay the same as in write3dsTriangleMesh, which leaves out larger
    // parts.
    for (const Qx3dsMeshPart& part : plan3dsMeshParts(figure))
        if (part.vertices.size() > k3dsCountLimit)
            return true;
    return false;
}

void Qx3dsWriter::write3dsTriangleMesh(const QxTriangleMeshFigure& figure,
                                       const QxGroupNode* group) {
    // The figure must have a mesh, as the pointer is used without a test.
    const QxTriangleMesh& mesh = *figure.getMesh();
    for (const Qx3dsMeshPart& part : plan3dsMeshParts(figure)) {
        if (part.vertices.size() > k3dsCountLimit)
            continue;
        // Every mesh object counts, also one that takes its group's name.
        ++objectCounter_;
        const std::size_t object = out_.begin3dsChunk(Qx3dsChunk::namedObject);
        out_.write3dsString(group != nullptr ? group->name : numbered3dsName(u"PMESH", objectCounter_));
        const std::size_t meshChunk = out_.begin3dsChunk(Qx3dsChunk::triangleMesh);

        // The cast loses nothing, because larger parts were passed over above.
        const auto vertexCount = static_cast<std::uint16_t>(part.vertices.size());
        const std::size_t vertices = out_.begin3dsChunk(Qx3dsChunk::vertices);
        out_.write3dsWord(vertexCount);
        // Written in part order, so that the position in the file is the number the corner lists
        // use.
        for (const int source : part.vertices) {
            Qx3DPoint p;
            mesh.getVertex(p, source);
            write3dsPoint(p);
        }
        out_.end3dsChunk(vertices);

        if (part.texture != nullptr) {
            const std::size_t mapping = out_.begin3dsChunk(Qx3dsChunk::textureVertices);
            out_.write3dsWord(vertexCount);
            for (std::size_t i = 0; i < part.vertices.size(); ++i) {
                // The chunk has announced as many pairs as there are vertices, so missing
                // coordinates are filled with zeros to keep that count true.
                out_.write3dsFloat(i < part.u.size() ? part.u[i] : 0.0f);
                out_.write3dsFloat(i < part.v.size() ? part.v[i] : 0.0f);
            }
            out_.end3dsChunk(mapping);
        }

        // The three axes of an identity matrix, followed by a zero origin.
        const std::size_t axes = out_.begin3dsChunk(Qx3dsChunk::meshMatrix);
        for (const float value : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f})
            out_.write3dsFloat(value);
        out_.end3dsChunk(axes);
        out_.write3dsWordChunk(Qx3dsChunk::meshColour, 0x2000);

        // Fits a word as well, since the plan holds no mesh with more than 65535 triangles in all.
        const std::size_t faceCount = part.corners[0].size();
        const std::size_t faces = out_.begin3dsChunk(Qx3dsChunk::faces);
        out_.write3dsWord(static_cast<std::uint16_t>(faceCount));
        for (std::size_t f = 0; f < faceCount; ++f) {
            for (int k = 0; k < 3; ++k)
                out_.write3dsWord(static_cast<std::uint16_t>(part.corners[static_cast<std::size_t>(k)][f]));
            // The fourth word of a face, which the reader takes as edge flags; without it the
            // faces after this one would be read out of step.
            out_.write3dsWord(7);
        }
        // Opened while the face chunk is still open, because the reader looks for material groups
        // inside it.
        const std::size_t group3ds = out_.begin3dsChunk(Qx3dsChunk::faceMaterial);
        std::u16string materialName;
        // The name must be the one under which the material step stored this pair. Without such an
        // entry the part falls back to its plain material, and without a material the name stays
        // empty.
        if (part.texture != nullptr)
            materialName = texturedMaterialName(part.material, part.texture);
        if (materialName.empty() && part.material != nullptr)
            materialName = part.material->name;
        out_.write3dsString(materialName);
        out_.write3dsWord(static_cast<std::uint16_t>(faceCount));
        // A part has a single material, so its faces are all listed, from 0 to faceCount - 1.
        for (std::size_t f = 0; f < faceCount; ++f)
            out_.write3dsWord(static_cast<std::uint16_t>(f));
        out_.end3dsChunk(group3ds);
        out_.end3dsChunk(faces);

        out_.end3dsChunk(meshChunk);
        out_.end3dsChunk(object);
    }
}
