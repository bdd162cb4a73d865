/*
 * Turns a subdivision surface into a triangle mesh figure, either from its control faces or from
 * the triangles of its subdivided shape, and makes ungrouped copies with the subdivision steps
 * carried out. The control route splits each face into triangles of corner numbers and builds the
 * mesh from them in one go. The subdivided route adds triangles one by one and works out texture
 * coordinates from each cell's parameter range. In both, texture entries and materials run
 * parallel to the mesh's triangles, so whatever drops a triangle must drop its entries too. Both
 * end in the same function, which hands the mesh and its lists to a new figure.
 */
#include "document/QxSDivConversion.h"

#include "document/QxIndexedMeshBuild.h"
#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/trimesh/QxPolygonFilling.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointList.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <unordered_map>

namespace {

using TextureLists = std::array<std::unique_ptr<QxTriangleTexCoordsList>, kTextureKindCount>;

double triangleArea(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    const double cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    return 0.5 * std::sqrt(cx * cx + cy * cy + cz * cz);
}

// A point's coordinates, compared exactly (0 and -0 alike).
using PointKey = std::array<double, 3>;

PointKey pointKey(const Qx3DPoint& p) {
    // Adding 0.0 turns -0 into +0 and leaves other numbers alone.
    return {p.x + 0.0, p.y + 0.0, p.z + 0.0};
}

struct PointKeyHash {
    std::size_t operator()(const PointKey& key) const noexcept {
        // The running value is multiplied before each coordinate is mixed in, so that their order
        // counts and (1, 2, 0) hashes differently from (2, 1, 0) as a rule.
        std::size_t h = 0;
        for (const double d : key)
            h = h * 1000003u ^ std::hash<double>{}(d);
        return h;
    }
};

// The face's triangles as corner numbers within the face.
void splitFace(const std::vector<Qx3DPoint>& positions, std::span<const std::int32_t> face,
               std::vector<std::array<int, 3>>& out) {
    // The caller reuses one list for all faces. It stays empty for fewer than three corners or a
    // failed fill, and the face then adds no triangles. Every corner must be a valid index into
    // positions.
    out.clear();
    const std::size_t n = face.size();
    const auto at = [&](std::size_t k) -> const Qx3DPoint& {
        return positions[static_cast<std::size_t>(face[k])];
    };
    if (n == 3) {
        out.push_back({0, 1, 2});
    } else if (n == 4) {
        // The diagonal with the smaller total area; a planar quadrilateral
        // (equal areas) is cut along 1-3.
        const double along13 =
            triangleArea(at(0), at(1), at(3)) + triangleArea(at(1), at(2), at(3));
        const double along02 =
            triangleArea(at(0), at(1), at(2)) + triangleArea(at(0), at(2), at(3));
        // For corners (0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 0) the totals are about 1.366 along
        // 1-3 and 1.414 along 0-2, so the cut runs along 1-3. In a concave planar face the
        // diagonal outside the face has the larger total and loses.
        if (along13 > along02) {
            out.push_back({0, 1, 2});
            out.push_back({0, 2, 3});
        } else {
            out.push_back({0, 1, 3});
            out.push_back({1, 2, 3});
        }
    } else if (n > 4) {
        QxPointList outline;
        // The modulo joins the last corner to the first and closes the outline.
        for (std::size_t k = 0; k < n; ++k)
            outline.addSegment(Qx3DSegment(at(k), at((k + 1) % n)), nullptr);
        std::vector<std::int32_t> c0, c1, c2;
        if (!fillPolygonsWithTriangles(outline, c0, c1, c2))
            return;
        // The list merges equal points: name each of its vertices by the
        // nearest corner of the face (the first corner at its very place,
        // found through a table, else by a search of all corners).
        std::unordered_map<PointKey, int, PointKeyHash> cornerAt;
        cornerAt.reserve(n);
        // Runs backwards so that the lowest corner number is stored last and wins: with corners 1
        // and 4 at one place, 4 goes in first and 1 replaces it.
        for (std::size_t k = n; k-- > 0;)
            cornerAt.insert_or_assign(pointKey(at(k)), static_cast<int>(k));
        std::vector<int> cornerOfVertex(static_cast<std::size_t>(outline.getVertexCount()), 0);
        for (int v = 0; v < outline.getVertexCount(); ++v) {
            Qx3DPoint p;
            outline.getVertex(p, v);
            if (const auto found = cornerAt.find(pointKey(p)); found != cornerAt.end()) {
                cornerOfVertex[static_cast<std::size_t>(v)] = found->second;
                continue;
            }
            // Squared distances are enough to rank the corners, and the strict comparison keeps
            // the lower number on a tie.
            double best = INFINITY;
            for (std::size_t k = 0; k < n; ++k) {
                const double dx = p.x - at(k).x, dy = p.y - at(k).y, dz = p.z - at(k).z;
                const double d = dx * dx + dy * dy + dz * dz;
                if (d < best) {
                    best = d;
                    cornerOfVertex[static_cast<std::size_t>(v)] = static_cast<int>(k);
                }
            }
        }
        // c0, c1 and c2 number the outline's vertices, while the caller needs corners of the face.
        for (std::size_t t = 0; t < c0.size(); ++t)
            out.push_back({cornerOfVertex[static_cast<std::size_t>(c0[t])],
                           cornerOfVertex[static_cast<std::size_t>(c1[t])],
                           cornerOfVertex[static_cast<std::size_t>(c2[t])]});
    }
}

// The lists must already match the mesh's triangles, as nothing is padded or cut here. Texture
// lists are moved out of `textures`; an absent list leaves its kind unset, and null `materials`
// means no materials per triangle.
std::unique_ptr<QxTriangleMeshFigure> newMeshFigure(QxMaterial* material,
                                                    std::unique_ptr<QxTriangleMesh> mesh,
                                                    TextureLists& textures,
                                                    const std::vector<QxMaterial*>* materials) {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh.release());
    figure->setMaterial(material);
    figure->smoothShading = true;
    figure->refreshNormals();
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        if (textures[kind])
            figure->setTextureCoordsOfKind(kind, std::move(textures[kind]));
    if (materials)
        figure->setPartialMaterials(*materials);
    return figure;
}

// The control faces split into triangles; `kinds`: the texture kinds the
// face arrays hold.
// `cornersOf(f)`: face f's corner indices, as many as its count.
template <typename CornersOf>
std::unique_ptr<QxTriangleMeshFigure> fromControlLists(
    const std::vector<Qx3DPoint>& positions, CornersOf cornersOf,
    const std::vector<std::int32_t>& cornerCounts, const std::vector<QxSDivFaceTexCoords>& faceTexCoords,
    const std::vector<QxSDivFaceMaterial>& faceMaterials, int kinds, QxMaterial* material) {
    // faceTexCoords and faceMaterials are indexed by face and need at least as many entries as
    // cornerCounts.
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    TextureLists textures;
    std::array<bool, kTextureKindCount> kindUsed{};
    bool anyMaterial = false;
    // A first pass finds the texture kinds in use, so that a kind no face has gets no list.
    for (std::size_t f = 0; f < cornerCounts.size(); ++f) {
        anyMaterial = anyMaterial || faceMaterials[f].material != nullptr;
        if (faceTexCoords[f])
            for (int kind = 0; kind < kTextureKindCount && kind < kinds; ++kind)
                kindUsed[kind] = kindUsed[kind] || faceTexCoords[f][kind] != nullptr;
    }
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        if (kindUsed[kind])
            textures[kind] = std::make_unique<QxTriangleTexCoordsList>();

    // Most faces are triangles or quadrilaterals: the lists are sized once.
    std::vector<std::int32_t> c0, c1, c2;
    std::vector<QxMaterial*> materials;
    // A polygon of n corners gives n - 2 triangles: faces of 3, 4 and 5 corners make 1 + 2 + 3 =
    // 6. The sum only reserves room, so a face that splits into fewer does not matter.
    std::size_t expected = 0;
    for (const std::int32_t count : cornerCounts)
        expected += static_cast<std::size_t>(std::max(count - 2, 0));
    c0.reserve(expected);
    c1.reserve(expected);
    c2.reserve(expected);
    materials.reserve(expected);
    for (auto& list : textures)
        if (list)
            list->reserve(expected);
    std::vector<std::array<int, 3>> triangles;
    for (std::size_t f = 0; f < cornerCounts.size(); ++f) {
        const std::span<const std::int32_t> face = cornersOf(f);
        splitFace(positions, face, triangles);
        for (const std::array<int, 3>& t : triangles) {
            c0.push_back(face[static_cast<std::size_t>(t[0])]);
            c1.push_back(face[static_cast<std::size_t>(t[1])]);
            c2.push_back(face[static_cast<std::size_t>(t[2])]);
            materials.push_back(faceMaterials[f].material);
            // Every list in use gets an entry for every triangle, an empty one where the face
            // lacks that kind; otherwise later entries would slip onto the wrong triangles.
            for (int kind = 0; kind < kTextureKindCount; ++kind) {
                if (!textures[kind])
                    continue;
                const QxTexCoords* coords =
                    faceTexCoords[f] && kind < kinds ? faceTexCoords[f][kind].get() : nullptr;
                std::unique_ptr<QxTriangleTexCoords> entry;
                if (coords) {
                    entry = std::make_unique<QxTriangleTexCoords>();
                    for (int c = 0; c < 3; ++c) {
                        // Texture coordinates belong to the corners of a face, not to shared
                        // vertices, which is why splitFace gives corner numbers.
                        const int corner = t[static_cast<std::size_t>(c)];
                        if (corner < coords->getLength()) {
                            entry->u[c] = coords->getU()[corner];
                            entry->v[c] = coords->getV()[corner];
                        }
                    }
                    entry->texture = shape_records::textureFromIdentifier(coords->identifier);
                }
                textures[kind]->push_back(std::move(entry));
            }
        }
    }
    // Entries follow the triangles the mesh kept.
    const std::vector<bool> kept = buildIndexedTriangleMesh(*mesh, positions, c0, c1, c2);
    // The same flags filter the texture lists and the materials, which keeps them aligned with
    // each other and with the mesh.
    for (auto& list : textures)
        if (list)
            keepFlagged(*list, kept);
    keepFlagged(materials, kept);
    return newMeshFigure(material, std::move(mesh), textures, anyMaterial ? &materials : nullptr);
}

// Face access over lists of corner lists, each cut to its count.
auto listedCorners(std::vector<std::vector<std::int32_t>>& indexLists,
                   const std::vector<std::int32_t>& cornerCounts) {
    // Holds references, so both lists must outlive the returned function. It changes the index
    // lists it is given: with a count of 4, six indices are cut to 4 and a shorter list is filled
    // up with index 0; a negative count empties the list.
    return [&indexLists, &cornerCounts](std::size_t f) {
        std::vector<std::int32_t>& face = indexLists[f];
        face.resize(static_cast<std::size_t>(std::max(cornerCounts[f], 0)));
        return std::span<const std::int32_t>(face);
    };
}

std::unique_ptr<QxTriangleMeshFigure> fromControlMesh(const QxSDivSurfaceFigure& figure) {
    const QxSDivSurfaceMesh* control = figure.controlMesh();
    // Without a control mesh the result is a figure with an empty mesh, not null.
    if (!control) {
        TextureLists textures;
        return newMeshFigure(figure.getMaterial(), std::make_unique<QxTriangleMeshShape>(), textures,
                             nullptr);
    }
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> faceTexCoords;
    std::vector<QxSDivFaceMaterial> faceMaterials;
    control->getVertexPositions(positions);
    control->copyTopologyAndData(indexLists, cornerCounts, faceTexCoords, faceMaterials);
    return fromControlLists(positions, listedCorners(indexLists, cornerCounts), cornerCounts,
                            faceTexCoords, faceMaterials, control->textureKindCount,
                            figure.getMaterial());
}

// Bilinear interpolation over the face's corners (0, 0), (1, 0), (1, 1), (0, 1).
float bilinear(const float* values, int length, double s, double t) {
    // With fewer than four values the first one holds for the whole face, or 0 if there is none.
    if (length < 4)
        return length > 0 ? values[0] : 0.0f;
    // Values 0, 1, 1, 0 at s = 0.25 and t = 0.5 give 0.125 + 0.125 = 0.25.
    return static_cast<float>((1 - s) * (1 - t) * values[0] + s * (1 - t) * values[1] +
                              s * t * values[2] + (1 - s) * t * values[3]);
}

std::unique_ptr<QxTriangleMeshFigure> fromSubdividedShape(QxSDivSurfaceFigure& figure) {
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    TextureLists textures;
    // Must come before the triangle count and the cache are read.
    figure.updateSubdivision();
    const std::int64_t count = figure.getSubdividedTriangleCount();
    const int kinds = figure.subdivisionCache ? figure.subdivisionCache->textureKindCount() : 0;
    std::vector<QxMaterial*> materials;
    bool anyMaterial = false;
    // Counts the triangles the mesh accepted, which is also the length of `materials` at the top
    // of the loop.
    std::size_t added = 0;
    for (std::int64_t k = 0; k < count; ++k) {
        QxSDivSubdividedTriangle cell;
        if (!figure.getSubdividedTriangle(k, cell))
            continue;
        // Comes before the lists are touched, so a refused triangle leaves no entry behind.
        if (!mesh->addTriangle(
                Qx3DTriangle(cell.positions[0], cell.positions[1], cell.positions[2]),
                geometricTolerance))
            continue; // its entries go with it
        const double s0 = cell.parameters[0], s1 = cell.parameters[1];
        const double t0 = cell.parameters[2], t1 = cell.parameters[3];
        // Two consecutive triangles cover one cell. For s and t both from 0 to 0.5, the even one
        // has corners (0, 0), (0.5, 0), (0, 0.5) and the odd one (0.5, 0.5), (0, 0.5), (0.5, 0).
        // The parity is that of k, not of `added`, so skipped triangles do not upset it.
        const bool even = k % 2 == 0;
        const double s[3] = {even ? s0 : s1, even ? s1 : s0, even ? s0 : s1};
        const double t[3] = {even ? t0 : t1, even ? t0 : t1, even ? t1 : t0};
        for (int kind = 0; kind < kTextureKindCount && kind < kinds; ++kind) {
            const QxTexCoords* coords = cell.texCoords ? cell.texCoords[kind].get() : nullptr;
            if (!coords)
                continue;
            // A kind first met here starts with an empty entry for each triangle already added.
            if (!textures[kind])
                textures[kind] = std::make_unique<QxTriangleTexCoordsList>(added);
            auto entry = std::make_unique<QxTriangleTexCoords>();
            for (int c = 0; c < 3; ++c) {
                entry->u[c] = bilinear(coords->getU(), coords->getLength(), s[c], t[c]);
                entry->v[c] = bilinear(coords->getV(), coords->getLength(), s[c], t[c]);
            }
            entry->texture = shape_records::textureFromIdentifier(coords->identifier);
            // Fills the gap left by triangles without this kind: with an entry for triangle 0 and
            // the next for triangle 3, the list grows from 1 to 3 before the new one is appended.
            textures[kind]->resize(added);
            textures[kind]->push_back(std::move(entry));
        }
        materials.push_back(cell.material);
        anyMaterial = anyMaterial || cell.material != nullptr;
        ++added;
    }
    // Kinds that a later face brought in, and faces without a kind, leave
    // empty entries up to the triangle count.
    for (auto& list : textures)
        if (list)
            list->resize(added);
    // Runs once, after the last addTriangle() and before the figure takes the mesh.
    mesh->buildTopology();
    return newMeshFigure(figure.getMaterial(), std::move(mesh), textures,
                         anyMaterial ? &materials : nullptr);
}

} // namespace

// Either way the result is not null. The subdivided route updates the figure's subdivision first;
// the control route only reads the figure.
std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromFigure(QxSDivSurfaceFigure& figure,
                                                               bool fromControlMeshFlag) {
    return fromControlMeshFlag ? fromControlMesh(figure) : fromSubdividedShape(figure);
}

// Adjusts `indexLists` in place to the counts, so the caller's lists may differ afterwards.
std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromControlLists(
    const std::vector<Qx3DPoint>& positions, std::vector<std::vector<std::int32_t>>& indexLists,
    const std::vector<std::int32_t>& cornerCounts, const std::vector<QxSDivFaceTexCoords>& faceTexCoords,
    const std::vector<QxSDivFaceMaterial>& faceMaterials, int textureKindCount, QxMaterial* material) {
    return fromControlLists(positions, listedCorners(indexLists, cornerCounts), cornerCounts,
                            faceTexCoords, faceMaterials, textureKindCount, material);
}

std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromControlLists(
    const std::vector<Qx3DPoint>& positions, const std::vector<std::int32_t>& corners,
    const std::vector<std::int32_t>& cornerCounts, const std::vector<QxSDivFaceTexCoords>& faceTexCoords,
    const std::vector<QxSDivFaceMaterial>& faceMaterials, int textureKindCount, QxMaterial* material) {
    // Where each face's corners start in the flat list.
    std::vector<std::size_t> first(cornerCounts.size() + 1, 0);
    // Counts 4, 3 and 3 give starts 0, 4 and 7 and a final total of 10; a negative count takes no
    // corners.
    for (std::size_t f = 0; f < cornerCounts.size(); ++f)
        first[f + 1] = first[f] + static_cast<std::size_t>(std::max(cornerCounts[f], 0));
    // Counts that ask for more corners than the list has give no figure; surplus corners at the
    // end are ignored.
    if (first.back() > corners.size())
        return nullptr;
    const auto cornersOf = [&](std::size_t f) {
        return std::span<const std::int32_t>(corners.data() + first[f], first[f + 1] - first[f]);
    };
    return fromControlLists(positions, cornersOf, cornerCounts, faceTexCoords, faceMaterials,
                            textureKindCount, material);
}

// The caller owns the copy, and the source is only read. The source's level decides how often the
// copy's control mesh is subdivided: twice for level 2, not at all for 0.
std::unique_ptr<QxSDivSurfaceFigure> cloneDetached(const QxSDivSurfaceFigure& figure) {
    std::unique_ptr<QxSDivSurfaceFigure> copy(static_cast<QxSDivSurfaceFigure*>(figure.clone()));
    // select() leaves an invisible figure alone: deselect it while visible.
    const bool visible = copy->isVisible();
    copy->setVisible(true);
    copy->select(false);
    copy->setVisible(visible);
    copy->faceSelection.clear();
    copy->setGroup(nullptr);
    copy->subdivisionCache.reset(); // made of the mesh before the steps
    if (QxSDivSurfaceMesh* mesh = copy->controlMesh()) {
        for (int step = 0; step < figure.level; ++step)
            mesh->subdivide();
        // Runs once after the last step, and also when there were no steps.
        mesh->rebuildArrays();
    }
    return copy;
}
