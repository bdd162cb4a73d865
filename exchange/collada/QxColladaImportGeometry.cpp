// Collada geometry into triangle-mesh, subdivision-surface and line-segment
// figures.

#include "exchange/collada/QxColladaImportSteps.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxSDivConversion.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxLargeBlockCache.h"
#include "geometry/QxUninitialisedVector.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <tuple>

// Turns the geometries a node refers to into figures, one per triangle or polygon group and one
// per line segment. For each geometry convertColladaGeometry makes a converter that first places
// all positions with the given matrix and the axis change; each group then finds its material,
// checks its indices, builds a mesh and hands the figure to emit. The mode decides who owns a
// figure and how triangles are joined: welded by position in scene mode, by file index otherwise.
// Each result also carries vertex numbers, so that a caller can relate mesh vertices to the
// file's.
void colladaMapAxis(const QxColladaParseContext& context, double& /*x*/, double& y, double& z) {
    if (context.upAxis == 1) {
        // y is overwritten before z takes its old value. (1, 2, 3) becomes (1, -3, 2), a quarter
        // turn about x, so the handedness and the facing of triangles are kept.
        const double oldY = y;
        y = -z;
        z = oldY;
    }
}

// Follows symbol, material id, effect id and effect to an index into effectMaterials. A broken
// link anywhere gives 0, the first effect, so the result does not tell a miss from a real 0. With
// no effects at all 0 is out of range, which is why colladaGroupMaterial checks it again.
std::size_t findColladaMaterialIndex(const QxColladaNode& node, const std::u16string& symbol,
                                     const QxColladaParseContext& context) {
    const auto binding = node.materialBindings.find(symbol);
    const std::u16string materialId =
        binding == node.materialBindings.end() ? std::u16string() : binding->second;
    const std::int64_t material = colladaFindId(context.materialMap, materialId);
    if (material < 0 || static_cast<std::size_t>(material) >= context.materialEffectIds.size())
        return 0;
    const std::u16string& effectId = context.materialEffectIds[static_cast<std::size_t>(material)];
    if (effectId.empty())
        return 0;
    const std::int64_t effect = colladaFindId(context.effectMap, effectId);
    if (effect < 0 || static_cast<std::size_t>(effect) >= context.effectMaterials.size())
        return 0;
    return static_cast<std::size_t>(effect);
}

namespace {

// The effect channel of each texture kind (kind 5, clipping, has none).
constexpr int colladaKindChannels[kTextureKindCount] = {colladaDiffuse, colladaBump,
                                                        colladaTransparent, colladaSpecular,
                                                        colladaReflective, -1, colladaEmission};

// The material of a group and its effect index (or none).
struct QxColladaGroupMaterial {
    QxMaterial* material = nullptr;
    // At -1 the group gets no textures: colladaKindTexture returns null for it.
    std::int64_t effect = -1;
};

QxColladaGroupMaterial colladaGroupMaterial(const QxColladaNode& node, const std::u16string& symbol,
                                            const QxColladaParseContext& context) {
    // A group that names no material has the document's default one.
    if (symbol.empty())
        return {context.read->firstMaterial, -1};
    const std::size_t index = findColladaMaterialIndex(node, symbol, context);
    if (index < context.effectMaterials.size())
        return {context.effectMaterials[index], static_cast<std::int64_t>(index)};
    // A file without effects: the document's first material.
    return {context.read->firstMaterial, -1};
}

// The texture of a kind for the group's effect, or null.
QxTexture* colladaKindTexture(const QxColladaGroupMaterial& material, int kind,
                              const QxColladaParseContext& context) {
    // -1 marks a kind that effects have no channel for.
    const int channel = colladaKindChannels[kind];
    if (channel < 0 || material.effect < 0)
        return nullptr;
    // Goes from the effect's image id for this channel to the image's index and its texture; a
    // missing step means that the kind is untextured, not an error.
    const auto& ids = context.effectImageIds[channel];
    const auto effect = static_cast<std::size_t>(material.effect);
    if (effect >= ids.size() || ids[effect].empty())
        return nullptr;
    const std::int64_t image = colladaFindId(context.imageMap, ids[effect]);
    if (image < 0 || static_cast<std::size_t>(image) >= context.textures.size())
        return nullptr;
    return context.textures[static_cast<std::size_t>(image)];
}

// The texture's address serves as its identifier, so it is unique only while the texture lives.
// Starting from zero keeps the unused bytes defined where pointers are shorter than 64 bits.
std::uint64_t colladaTextureIdentifier(const QxTexture* texture) {
    std::uint64_t word = 0;
    static_assert(sizeof(texture) <= sizeof(word));
    std::memcpy(&word, &texture, sizeof(texture));
    return word;
}

// Accepts 0 to size - 1; with size 0 nothing passes. File indices go through here before they are
// used on an array.
bool colladaInside(std::int32_t index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) < size;
}

// The figure vertex of each mesh vertex after an indexed build: the file
// vertex at the same position (the build may have started over and
// renumbered).
std::vector<std::int32_t> colladaMeshVertexFiles(const QxTriangleMesh& mesh,
                                                 const std::vector<Qx3DPoint>& points,
                                                 const std::vector<std::int32_t>& used) {
    const int count = mesh.getVertexCount();
    // A mesh vertex whose position matches no file vertex keeps -1.
    std::vector<std::int32_t> out(static_cast<std::size_t>(std::max(count, 0)), -1);
    // When count and positions agree in order, mesh vertex h was made from used[h] and the list
    // can be returned as it is, without building the map.
    bool same = static_cast<std::size_t>(count) == used.size();
    for (int h = 0; same && h < count; ++h) {
        Qx3DPoint p;
        mesh.getVertex(p, h);
        same = p.x == points[static_cast<std::size_t>(h)].x &&
               p.y == points[static_cast<std::size_t>(h)].y &&
               p.z == points[static_cast<std::size_t>(h)].z;
    }
    if (same)
        return used;
    // Keys compare exactly, without a tolerance. emplace keeps the first entry and used is in
    // ascending order, so of several file vertices at one place the lowest number wins: if 5 and 9
    // coincide, the answer is 5.
    std::map<std::tuple<double, double, double>, std::int32_t> byPosition;
    for (std::size_t k = 0; k < points.size(); ++k)
        byPosition.emplace(std::make_tuple(points[k].x, points[k].y, points[k].z), used[k]);
    for (int h = 0; h < count; ++h) {
        Qx3DPoint p;
        mesh.getVertex(p, h);
        const auto it = byPosition.find(std::make_tuple(p.x, p.y, p.z));
        if (it != byPosition.end())
            out[static_cast<std::size_t>(h)] = it->second;
    }
    return out;
}

// Converts the groups of one geometry for one node. It keeps references to the node, the context
// and the geometry, so it must not outlive them; points_ has the geometry's own numbering, so file
// indices apply to it directly.
class QxColladaGeometryConverter {
public:
    QxColladaGeometryConverter(QxColladaNode& node, QxColladaParseContext& context,
                               QxColladaGeometryMode mode, const QxColladaGeometry& geometry,
                               const QxColladaMatrix4& matrix)
        : node_(node), context_(context), mode_(mode), geometry_(geometry) {
        // The length of positionX stands for all three arrays, so positionY and positionZ must be
        // at least as long.
        const std::size_t n = geometry.positionX.size();
        points_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            double x = geometry.positionX[i], y = geometry.positionY[i], z = geometry.positionZ[i];
            // The matrix is given in the file's axes, so it has to be applied before the axis
            // change; swapped, a move along the file's y would end up along the wrong document
            // axis.
            matrix.transformPoint(x, y, z);
            colladaMapAxis(context, x, y, z);
            points_[i] = Qx3DPoint(x, y, z);
        }
    }

    void convertTriangles(QxColladaTriangles& group, std::vector<QxColladaConvertedFigure>& out);
    void convertPolylist(const QxColladaPolylist& group, std::vector<QxColladaConvertedFigure>& out);
    void convertLines(const QxColladaLines& group, std::vector<QxColladaConvertedFigure>& out);

private:
    void emit(std::unique_ptr<QxModelFigure> figure, std::vector<std::int32_t> vertices,
              bool refreshMember, std::vector<QxColladaConvertedFigure>& out);
    // A corner that names a finite position: a triangle through any other
    // is left out.
    bool usable(std::int32_t index) const {
        // The range test must come first, since the index is used on points_ right after.
        if (!colladaInside(index, points_.size()))
            return false;
        const Qx3DPoint& p = points_[static_cast<std::size_t>(index)];
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    }
    // Names a group whose primitives named positions but built nothing:
    // positions that are not finite (after the node's transform), or no
    // primitive with area.
    void noteUnbuiltGroup(const char* kind) {
        // Looks at all positions of the geometry, not only those the group names, to choose
        // between the two reasons.
        const bool finite = std::all_of(points_.begin(), points_.end(), [](const Qx3DPoint& p) {
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        });
        context_.read->batch.skipped.add(kind, 1, finite ? "no primitive with area" : "position not finite");
    }

    QxColladaNode& node_;
    QxColladaParseContext& context_;
    QxColladaGeometryMode mode_;
    const QxColladaGeometry& geometry_;
    std::vector<Qx3DPoint> points_;
};

// Hands a finished figure to its owner and records it in out. In part mode the record owns it;
// otherwise the read batch does and the record only points to it. In scene mode it also joins the
// node's group, if there is one.
void QxColladaGeometryConverter::emit(std::unique_ptr<QxModelFigure> figure,
                                      std::vector<std::int32_t> vertices, bool refreshMember,
                                      std::vector<QxColladaConvertedFigure>& out) {
    QxColladaConvertedFigure converted;
    // Taken before the figure is moved on; the pointer stays valid because moving a unique_ptr
    // does not move the object.
    converted.figure = figure.get();
    converted.vertices = std::move(vertices);
    if (mode_ == QxColladaGeometryMode::part) {
        converted.owned = std::move(figure);
    } else {
        if (mode_ == QxColladaGeometryMode::scene && node_.groupNode != nullptr)
            node_.groupNode->addMember(figure.get(), refreshMember);
        context_.read->batch.figures.push_back(std::move(figure));
    }
    out.push_back(std::move(converted));
}

// Builds one mesh figure from a triangle group, or none if no face results. Triangles that cannot
// be used are switched off in triangleFlags, and faceOf keeps the way from a file triangle to its
// mesh face, which the texture coordinates need after some have dropped out.
void QxColladaGeometryConverter::convertTriangles(QxColladaTriangles& group,
                                                  std::vector<QxColladaConvertedFigure>& out) {
    context_.checkCancel();
    const QxColladaGroupMaterial material = colladaGroupMaterial(node_, group.material, context_);
    const std::size_t count = group.cornerVertex[0].size();
    // resize fills only the entries that are missing, so flags the group already carries stay as
    // they are.
    group.triangleFlags.resize(count, true);
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    // Mesh face of each file triangle (-1: left out).
    std::vector<int> faceOf(count, -1);
    std::vector<std::int32_t> fileVertices;
    if (mode_ == QxColladaGeometryMode::scene) {
        // The triangles are welded in one go, as adding them one by one would,
        // straight from the points by their numbers. The weld's lists end
        // here, before the topology and the normals take their memory.
        {
            std::vector<std::int32_t> corners;
            std::vector<std::size_t> fileTriangle;
            corners.reserve(3 * count);
            fileTriangle.reserve(count);
            for (std::size_t t = 0; t < count; ++t) {
                if (!group.triangleFlags[t])
                    continue;
                const std::int32_t a = group.cornerVertex[0][t], b = group.cornerVertex[1][t],
                                   c = group.cornerVertex[2][t];
                if (!usable(a) || !usable(b) || !usable(c)) {
                    group.triangleFlags[t] = false;
                    continue;
                }
                corners.insert(corners.end(), {a, b, c});
                // Remembers which file triangle each welded one came from. If triangle 1 of three
                // is left out, the list is 0, 2 and faces[1] belongs to file triangle 2.
                fileTriangle.push_back(t);
            }
            std::vector<std::int32_t> faces;
            // Corners closer than the tolerance can become one vertex, so from here on the mesh's
            // vertex numbers are no longer the file's.
            mesh->addTriangleSoup(points_, corners, 5e-05, &faces);
            for (std::size_t k = 0; k < fileTriangle.size(); ++k)
                faceOf[fileTriangle[k]] = faces[k];
        }
        // The weld's freed work arrays would wait for reuse until the read
        // ends (the loader gives them back then); the normals' arrays are
        // larger than any of them, so they only add to the read's peak.
        qx_large_blocks::releaseKept();
        mesh->buildTopology();
    } else {
        // Outside scene mode the mesh keeps to the file's indices: first the vertices in use are
        // gathered, then they are renumbered without gaps for the build.
        std::vector<std::int32_t> used;
        for (std::size_t t = 0; t < count; ++t) {
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && usable(group.cornerVertex[k][t]);
            if (!inside) {
                group.triangleFlags[t] = false;
                continue;
            }
            if (group.triangleFlags[t])
                for (int k = 0; k < 3; ++k)
                    used.push_back(group.cornerVertex[k][t]);
        }
        // Sorted and without repeats, the list is also the lookup table for the new numbers. With
        // used 2, 5, 9 the file's vertex 9 becomes 2, its place in the list, and vertices that no
        // kept triangle names do not reach the mesh.
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        std::vector<Qx3DPoint> vertices;
        vertices.reserve(used.size());
        for (const std::int32_t u : used)
            vertices.push_back(points_[static_cast<std::size_t>(u)]);
        std::vector<std::int32_t> corners[3];
        std::vector<std::size_t> fileTriangle;
        for (std::size_t t = 0; t < count; ++t) {
            if (!group.triangleFlags[t])
                continue;
            // The search always finds the corner, since the corners of every triangle still
            // flagged were put into used above.
            for (int k = 0; k < 3; ++k)
                corners[k].push_back(static_cast<std::int32_t>(
                    std::lower_bound(used.begin(), used.end(), group.cornerVertex[k][t]) -
                    used.begin()));
            fileTriangle.push_back(t);
        }
        std::vector<bool> accepted;
        if (!fileTriangle.empty() && mesh->build(accepted, vertices, corners[0], corners[1], corners[2])) {
            int faces = 0;
            // Faces are numbered in order over the accepted triangles only: accepted true, false,
            // true gives faces 0, -1, 1.
            for (std::size_t k = 0; k < accepted.size(); ++k)
                if (accepted[k])
                    faceOf[fileTriangle[k]] = faces++;
        }
        fileVertices = colladaMeshVertexFiles(*mesh, vertices, used);
    }
    if (mesh->getFaceCount() == 0) {
        // Nothing of the group could be built: named unless no triangle
        // named positions the mesh has (the reading named such a group).
        for (std::size_t t = 0; t < count; ++t)
            if (colladaInside(group.cornerVertex[0][t], points_.size()) &&
                colladaInside(group.cornerVertex[1][t], points_.size()) &&
                colladaInside(group.cornerVertex[2][t], points_.size())) {
                // The test asks only for indices in range, not for usable corners, so a group lost
                // to positions that are not finite is reported too. One note per group is enough,
                // hence the break.
                noteUnbuiltGroup("triangles");
                break;
            }
        return;
    }
    // After welding, a mesh vertex may stand for several file vertices, so the list simply names
    // the mesh's own vertices 0 to n - 1. In the other modes it holds file vertex numbers.
    if (mode_ == QxColladaGeometryMode::scene) {
        const int n = mesh->getVertexCount();
        for (int h = 0; h < n; ++h)
            fileVertices.push_back(h);
    }
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setMaterial(material.material);
    // mesh is null after the release, so whatever is read from it has to come before this line.
    figure->setShape(mesh.release());
    figure->smoothingAngle = 45.0f;
    // All three corner lists must cover every triangle, as they are indexed by t below; otherwise
    // the whole group stays without texture coordinates.
    const bool texcoordsForAll =
        count > 0 && group.cornerTexcoord[0].size() == count &&
        group.cornerTexcoord[1].size() == count && group.cornerTexcoord[2].size() == count;
    for (int kind = 0; kind < kTextureKindCount && texcoordsForAll; ++kind) {
        QxTexture* texture = colladaKindTexture(material, kind, context_);
        if (texture == nullptr)
            continue;
        for (std::size_t t = 0; t < count; ++t) {
            // Only triangles that became a face can take coordinates.
            if (!group.triangleFlags[t] || faceOf[t] < 0)
                continue;
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                inside = inside && colladaInside(group.cornerTexcoord[k][t], geometry_.texcoordU.size()) &&
                         colladaInside(group.cornerTexcoord[k][t], geometry_.texcoordV.size());
            // A bad texture index costs only this triangle its coordinates; its face stays.
            if (!inside)
                continue;
            auto entry = std::make_unique<QxTriangleTexCoords>();
            for (int k = 0; k < 3; ++k) {
                const auto at = static_cast<std::size_t>(group.cornerTexcoord[k][t]);
                entry->u[k] = static_cast<float>(geometry_.texcoordU[at]);
                entry->v[k] = static_cast<float>(geometry_.texcoordV[at]);
            }
            entry->texture = texture;
            // Addressed by mesh face, not by file triangle: the two differ as soon as one triangle
            // has been left out.
            figure->setTriangleTextureCoords(std::move(entry), faceOf[t], kind);
        }
    }
    figure->refreshNormals();
    emit(std::move(figure), std::move(fileVertices), true, out);
}

// Builds one figure from a polygon group: a subdivision surface, or a triangle mesh when the
// option asks for it. Both start from the same lists, in which the kept polygons and their
// vertices are renumbered without gaps.
void QxColladaGeometryConverter::convertPolylist(const QxColladaPolylist& group,
                                                 std::vector<QxColladaConvertedFigure>& out) {
    context_.checkCancel();
    const QxColladaGroupMaterial material = colladaGroupMaterial(node_, group.material, context_);
    const std::size_t count = group.polygonVertices.size();
    // Kept polygons: every index inside, at least three corners, none twice.
    std::vector<bool> kept(count, false);
    std::vector<std::int32_t> used;
    std::vector<std::int32_t> sorted;
    for (std::size_t i = 0; i < count; ++i) {
        const auto& polygon = group.polygonVertices[i];
        if (polygon.size() < 3)
            continue;
        bool inside = true;
        for (const std::int32_t v : polygon)
            inside = inside && colladaInside(v, points_.size());
        if (!inside)
            continue;
        // Sorted on a copy, because the corner order of the polygon itself must survive. Corners
        // 4, 7, 4, 9 sort to 4, 4, 7, 9, and the equal neighbours rule the polygon out.
        sorted = polygon;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            continue;
        kept[i] = true;
        used.insert(used.end(), polygon.begin(), polygon.end());
    }
    // As for triangles, the sorted list gives the new vertex numbers by position.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    if (used.empty())
        return;
    std::vector<Qx3DPoint> positions;
    positions.reserve(used.size());
    for (const std::int32_t u : used)
        positions.push_back(points_[static_cast<std::size_t>(u)]);

    QxTexture* textures[kTextureKindCount] = {};
    // The coordinate lists are matched to polygons by index, so a group with a different number of
    // them is built untextured.
    const bool texcoordsForAll = group.polygonTexcoords.size() == count;
    for (int kind = 0; kind < kTextureKindCount && texcoordsForAll; ++kind)
        textures[kind] = colladaKindTexture(material, kind, context_);

    // These three lists run in parallel, one entry per kept polygon; i counts file polygons and
    // must not be used on them.
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    for (std::size_t i = 0; i < count; ++i) {
        if (!kept[i])
            continue;
        const auto& polygon = group.polygonVertices[i];
        std::vector<std::int32_t> indices(polygon.size());
        for (std::size_t k = 0; k < polygon.size(); ++k)
            indices[k] = static_cast<std::int32_t>(
                std::lower_bound(used.begin(), used.end(), polygon[k]) - used.begin());
        indexLists.push_back(std::move(indices));
        cornerCounts.push_back(static_cast<std::int32_t>(polygon.size()));
        // Made for every kept polygon, textured or not, so that the list keeps step with the other
        // two. A slot left null means no coordinates for that kind.
        auto slots = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
            QxSDivSurfaceFigure::kTextureKindCount);
        if (texcoordsForAll) {
            const auto& coords = group.polygonTexcoords[i];
            // Needs exactly one coordinate per corner, each inside both arrays; otherwise this
            // polygon alone goes without.
            bool inside = coords.size() == polygon.size();
            for (const std::int32_t c : coords)
                inside = inside && colladaInside(c, geometry_.texcoordU.size()) &&
                         colladaInside(c, geometry_.texcoordV.size());
            for (int kind = 0; kind < kTextureKindCount && inside; ++kind) {
                if (textures[kind] == nullptr)
                    continue;
                auto slot = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(coords.size()));
                // The slot names its texture by identifier and not by pointer, unlike the entries
                // of convertTriangles.
                slot->identifier = colladaTextureIdentifier(textures[kind]);
                for (std::size_t k = 0; k < coords.size(); ++k) {
                    slot->getU()[k] = static_cast<float>(geometry_.texcoordU[static_cast<std::size_t>(coords[k])]);
                    slot->getV()[k] = static_cast<float>(geometry_.texcoordV[static_cast<std::size_t>(coords[k])]);
                }
                slots[static_cast<std::size_t>(kind)] = std::move(slot);
            }
        }
        texCoords.push_back(std::move(slots));
    }
    if (context_.read->options.dae.inputPolygonsByTMesh) {
        // The kept polygons pass every check of the control mesh's build, so
        // the surface's triangles are made straight from the lists.
        std::vector<QxSDivFaceMaterial> faceMaterials(cornerCounts.size());
        std::unique_ptr<QxTriangleMeshFigure> triangles = makeMeshFigureFromControlLists(
            positions, indexLists, cornerCounts, texCoords, faceMaterials,
            QxSDivSurfaceFigure::kTextureKindCount, material.material);
        if (triangles == nullptr) {
            noteUnbuiltGroup("polylist");
            return;
        }
        // Triangulating may add or reorder vertices, so the list is matched again by position;
        // vertices that are not among the file's get -1.
        std::vector<std::int32_t> vertices = used;
        if (QxTriangleMesh* built = triangles->getMesh())
            vertices = colladaMeshVertexFiles(*built, positions, used);
        emit(std::move(triangles), std::move(vertices), true, out);
        return;
    }
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    // texCoords is given away here, which is possible because the triangle branch above has
    // already returned.
    if (!mesh->build(positions, indexLists, cornerCounts, std::move(texCoords), {})) {
        noteUnbuiltGroup("polylist");
        return;
    }
    mesh->rebuildArrays();
    auto surface = std::make_unique<QxSDivSurfaceFigure>();
    surface->setMaterial(material.material);
    surface->faceSelection.clear();
    surface->setShape(mesh.release());
    // No matching is needed for the control mesh: its vertex k was made from file vertex used[k].
    emit(std::move(surface), std::move(used), true, out);
}

// Makes one figure per segment, so a group of many lines gives as many figures. A segment with an
// index out of range is left out and the others are still made.
void QxColladaGeometryConverter::convertLines(const QxColladaLines& group,
                                              std::vector<QxColladaConvertedFigure>& out) {
    context_.checkCancel();
    const QxColladaGroupMaterial material = colladaGroupMaterial(node_, group.material, context_);
    // A start without an end is dropped: 3 starts and 2 ends give 2 segments. The budget counts
    // segments by the same minimum, so the two must change together.
    const std::size_t count = std::min(group.lineStart.size(), group.lineEnd.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t a = group.lineStart[i], b = group.lineEnd[i];
        if (!colladaInside(a, points_.size()) || !colladaInside(b, points_.size()))
            continue;
        auto figure = std::make_unique<QxLineSegmentFigure>(
            Qx3DSegment(points_[static_cast<std::size_t>(a)], points_[static_cast<std::size_t>(b)]),
            material.material);
        // The vertices are the file numbers of both ends in every mode, scene included.
        emit(std::move(figure), {a, b}, false, out);
    }
}

} // namespace

// Converts every geometry the node names and returns the figures in the order of the urls, within
// each geometry triangles first, then polygons, then lines. An unknown url or a geometry without
// positions adds nothing.
std::vector<QxColladaConvertedFigure> convertColladaGeometry(QxColladaNode& node,
                                                             const QxColladaMatrix4& matrix,
                                                             QxColladaParseContext& context,
                                                             QxColladaGeometryMode mode) {
    std::vector<QxColladaConvertedFigure> out;
    for (const std::u16string& url : node.geometryUrls) {
        // In scene mode a geometry that some controller uses as its skin source is left out here.
        // The cost counter in the budget applies the same rule and counts such geometries once per
        // controller, so a change to one needs the other.
        if (mode == QxColladaGeometryMode::scene) {
            bool skinned = false;
            for (const auto& controller : context.controllers)
                skinned = skinned || controller->skinSource == url;
            if (skinned)
                continue;
        }
        const std::int64_t at = colladaFindId(context.geometryMap, url);
        if (at < 0)
            continue;
        // Not const, because convertTriangles writes the triangle flags back into the group.
        // Several nodes can refer to the same geometry and share those flags.
        QxColladaGeometry& geometry = *context.geometries[static_cast<std::size_t>(at)];
        if (geometry.positionX.empty())
            continue;
        // One converter serves all groups of the geometry, so its positions are transformed once
        // per placement and not once per group.
        QxColladaGeometryConverter converter(node, context, mode, geometry, matrix);
        for (QxColladaTriangles& group : geometry.triangles)
            converter.convertTriangles(group, out);
        for (const QxColladaPolylist& group : geometry.polylists)
            converter.convertPolylist(group, out);
        for (const QxColladaLines& group : geometry.lines)
            converter.convertLines(group, out);
    }
    return out;
}
