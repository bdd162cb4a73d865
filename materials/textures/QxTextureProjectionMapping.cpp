/*
 * Gathers the points of the mapping targets and writes texture coordinates or placements back into
 * their figures. One point visitor feeds both the projection box and the plane fit, so the two
 * agree on which parts are selected. Writing branches by figure type: triangles, meshes and
 * subdivision surfaces get coordinates computed per corner from projected points, whereas surfaces
 * and height maps only store offsets and counts. A shared context carries the frame, box, tiling
 * and texture to the per-corner writers. Each static cast relies on the figure's getType value
 * matching its class.
 */
#include "materials/textures/QxTextureProjectionMapping.h"

#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DTriangle.h"
#include "geometry/QxTransforms.h"
#include "mesh/QxTriangleFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

bool textureTargetPartSelected(const QxTextureMappingTarget& target, std::size_t part) {
    // A parts list shorter than the mesh is allowed: an index past its end reads as not selected.
    return target.whole || (part < target.parts.size() && target.parts[part]);
}

Qx3DPoint textureProjectDirection(const Qx3DTMatrix& m, const Qx3DPoint& d) {
    // The fourth component is 0 so that a translation in the matrix does not shift the direction.
    const double in[4] = {d.x, d.y, d.z, 0.0};
    double out[4];
    transformDirection(m, in, out);
    return {out[0], out[1], out[2]};
}

// World points of one target, through add (a callable taking a Qx3DPoint).
template <typename Add>
void forEachTextureTargetPoint(const QxTextureMappingTarget& target, bool withSurfaces, Add add) {
    QxModelFigure* figure = target.figure;
    switch (figure->getType()) {
    case kFigureTriangle: {
        std::vector<Qx3DPoint> corners;
        figure->getVertices(corners);
        for (const Qx3DPoint& p : corners)
            add(p);
        break;
    }
    case kFigureTriangleMesh: {
        const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure*>(figure)->getMesh();
        if (mesh == nullptr)
            break;
        if (target.whole) {
            // A whole mesh gives each vertex once, including a vertex that no face uses.
            for (int i = 0; i < mesh->getVertexCount(); ++i) {
                Qx3DPoint p;
                mesh->getVertex(p, i);
                add(p);
            }
            break;
        }
        Qx3DTriangle t;
        // A part selection goes by face, so a corner shared by two selected triangles is added
        // twice. That does not change a box, but the plane fit receives both copies.
        for (int i = 0; i < mesh->getFaceCount(); ++i) {
            if (!textureTargetPartSelected(target, static_cast<std::size_t>(i)))
                continue;
            mesh->getTriangle(i, t);
            add(t.getVertex0());
            add(t.getVertex1());
            add(t.getVertex2());
        }
        break;
    }
    case kFigureSDivSurface: {
        QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure*>(figure)->controlMesh();
        if (mesh == nullptr)
            break;
        if (target.whole) {
            std::vector<Qx3DPoint*> vertices;
            mesh->collectVertices(vertices);
            for (const Qx3DPoint* p : vertices)
                add(*p);
            break;
        }
        QxSDivFaceCorners face;
        for (std::size_t i = 0; i < mesh->faces.size(); ++i) {
            // A face whose corners cannot be fetched is passed over, so the stale content of face
            // is not read.
            if (!textureTargetPartSelected(target, i) ||
                !mesh->getFaceVertices(static_cast<std::int32_t>(i), face))
                continue;
            for (const Qx3DPoint* p : face.corners)
                add(*p);
        }
        break;
    }
    case kFigureNurbsSurface:
        // The box wants these points and the plane fit does not; the flag separates the two uses.
        if (withSurfaces) {
            std::vector<Qx3DPoint> points;
            figure->getVertices(points);
            for (const Qx3DPoint& p : points)
                add(p);
        }
        break;
    case kFigureHeightField:
        if (withSurfaces) {
            double hi[3];
            double lo[3];
            figure->getBoundingBox(hi[0], hi[1], hi[2], lo[0], lo[1], lo[2]);
            // Bits 0, 1 and 2 of c choose high or low for x, y and z, so c = 5 gives high x, low
            // y, high z. All eight corners are needed because the points are rotated later: for a
            // unit square turned 45 degrees, (0,0) and (1,1) both land on x' = 0, while the other
            // two corners span about -0.71 to 0.71.
            for (int c = 0; c < 8; ++c)
                add(Qx3DPoint((c & 1) ? hi[0] : lo[0], (c & 2) ? hi[1] : lo[1],
                              (c & 4) ? hi[2] : lo[2]));
        }
        break;
    default:
        break;
    }
}

// The per-vertex mapping of one element (a triangle or a control face).
void mapTextureElement(const QxTextureElement& element, int method, const Qx3DPoint& normal,
                       const QxTextureProjectionBox& box, const QxTextureTiling& tiling,
                       bool singleTriangle) {
    // Only the box method looks at the normal, and only the cylinder method at singleTriangle. An
    // unknown method leaves the coordinates as they were.
    switch (method) {
    case kTextureParallel:
        mapTextureParallel(element, box, tiling);
        break;
    case kTextureCylinder:
        mapTextureCylinder(element, box, tiling, singleTriangle);
        break;
    case kTextureSphere:
        mapTextureSphere(element, box, tiling);
        break;
    case kTextureBox:
        mapTextureBox(element, textureBoxSide(normal), box, tiling);
        break;
    default:
        break;
    }
}

void storeTextureInCoords(QxTexCoords& coords, QxTexture* texture) {
    // The identifier is the texture's address, copied bytewise. Starting from 0 keeps the
    // remaining bytes defined where a pointer is narrower than 64 bits.
    std::uint64_t identifier = 0;
    static_assert(sizeof(texture) <= sizeof(identifier));
    std::memcpy(&identifier, &texture, sizeof(texture));
    coords.identifier = identifier;
}

// Holds references to the arguments of writeTextureProjection, so it must not outlive that call.
// The texture is a plain pointer and is not owned.
struct TextureWriteContext {
    const QxTextureMappingValues& values;
    const Qx3DTMatrix& toProjection;
    const QxTextureProjectionBox& box;
    const Qx3DTMatrix& worldToUser;
    QxTexture* texture;
    QxTextureTiling tiling;
};

void writeTriangleFigureMapping(QxTriangleFigure& figure, const TextureWriteContext& c) {
    // Returning here, before a record is created, leaves the triangle's existing mapping untouched
    // for other kinds.
    if (c.values.kind != 0)
        return;
    std::vector<Qx3DPoint> world;
    figure.getVertices(world);
    // The three corners are indexed directly below, so any other count has to stop here.
    if (world.size() != 3)
        return;
    // An existing record is reused and its texture and coordinates are overwritten in place.
    if (figure.getStoredTextureMapping() == nullptr)
        figure.setTextureMapping(std::make_unique<QxTriangleTexCoords>());
    QxTriangleTexCoords& record = *figure.getStoredTextureMapping();
    record.texture = c.texture;
    const std::array<Qx3DPoint, 3> corners = {world[0].transformed(c.toProjection),
                                              world[1].transformed(c.toProjection),
                                              world[2].transformed(c.toProjection)};
    // This normal is expressed in user axes, unlike those of meshes and control faces, which go
    // through toProjection. The box side of a lone triangle therefore does not follow the
    // projection direction or its rotation.
    const Qx3DPoint normal = textureProjectDirection(
        c.worldToUser, Qx3DTriangle(world[0], world[1], world[2]).getNormal());
    mapTextureElement({corners, record.u, record.v, true}, c.values.method, normal, c.box, c.tiling,
                      true);
}

void writeMeshMapping(QxTriangleMeshFigure& figure, const QxTextureMappingTarget& target,
                      const TextureWriteContext& c) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return;
    const int count = mesh->getFaceCount();
    const int kind = c.values.kind;
    // The list is made on the first mapping of this kind, with one place per face.
    if (figure.getTextureCoordsOfKind(kind) == nullptr)
        figure.setTextureCoordsOfKind(
            kind, std::make_unique<QxTriangleTexCoordsList>(static_cast<std::size_t>(count)));
    QxTriangleTexCoordsList& list = *figure.getTextureCoordsOfKind(kind);
    // A list made when the mesh had fewer faces is extended, since it is indexed by face below. A
    // longer list is not cut.
    if (list.size() < static_cast<std::size_t>(count))
        list.resize(static_cast<std::size_t>(count));
    Qx3DTriangle t;
    for (int i = 0; i < count; ++i) {
        // Skipped faces keep their earlier entry, so several part selections can carry different
        // textures in one list.
        if (!textureTargetPartSelected(target, static_cast<std::size_t>(i)))
            continue;
        std::unique_ptr<QxTriangleTexCoords>& entry = list[static_cast<std::size_t>(i)];
        // Entries are created only for mapped faces; the others may stay null.
        if (!entry)
            entry = std::make_unique<QxTriangleTexCoords>();
        entry->texture = c.texture;
        mesh->getTriangle(i, t);
        const std::array<Qx3DPoint, 3> corners = {t.getVertex0().transformed(c.toProjection),
                                                  t.getVertex1().transformed(c.toProjection),
                                                  t.getVertex2().transformed(c.toProjection)};
        const Qx3DPoint normal = textureProjectDirection(c.toProjection, t.getNormal());
        mapTextureElement({corners, entry->u, entry->v, true}, c.values.method, normal, c.box,
                          c.tiling, false);
    }
    // Reported once, after all faces are written.
    figure.markChanged();
}

void writeSubdivisionMapping(QxSDivSurfaceFigure& figure, const QxTextureMappingTarget& target,
                             const TextureWriteContext& c) {
    QxSDivSurfaceMesh* mesh = figure.controlMesh();
    const int kind = c.values.kind;
    // The kind indexes the array of slots of each face, so it must be within range before the loop
    // starts.
    if (mesh == nullptr || kind < 0 || kind >= QxSDivSurfaceFigure::kTextureKindCount)
        return;
    std::vector<Qx3DPoint> corners;
    std::vector<Qx3DPoint> worldCorners;
    QxSDivFaceCorners face;
    for (std::size_t i = 0; i < mesh->faces.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (!textureTargetPartSelected(target, i) || !mesh->getFaceVertices(index, face))
            continue;
        // A face without texture sets first gets an array with one empty slot per kind. The face
        // is then fetched again, because the corner record still holds the null pointer read
        // before the array was installed.
        if (face.texCoords == nullptr) {
            QxSDivFaceTexCoords sets(
                new std::unique_ptr<QxTexCoords>[QxSDivSurfaceFigure::kTextureKindCount]);
            mesh->setFaceTexCoordSets(index, std::move(sets));
            mesh->getFaceVertices(index, face);
        }
        std::unique_ptr<QxTexCoords>& slot = face.texCoords[kind];
        const std::size_t n = face.corners.size();
        // The coordinates must match the corner count: if a slot holds 3 pairs and the face has 4
        // corners, a new object of length 4 replaces it. A matching object is reused.
        if (!slot || slot->getLength() != static_cast<int>(n))
            slot = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(n));
        storeTextureInCoords(*slot, c.texture);
        // The two buffers are shared by all faces and must be emptied for each, or the corners of
        // the previous face would be mapped again.
        worldCorners.clear();
        corners.clear();
        for (const Qx3DPoint* p : face.corners) {
            worldCorners.push_back(*p);
            corners.push_back(p->transformed(c.toProjection));
        }
        // The normal is taken from the world corners and then turned into projection axes, where
        // the box method chooses its side.
        const Qx3DPoint normal =
            textureProjectDirection(c.toProjection, textureFaceNormal(worldCorners));
        mapTextureElement({corners, {slot->getU(), n}, {slot->getV(), n}}, c.values.method, normal,
                          c.box, c.tiling, false);
    }
    // Called once after the loop, so that the subdivided surface is updated from the finished
    // control face coordinates.
    figure.updateSubdivision();
}

} // namespace

QxTextureProjectionBox
collectTextureProjectionBox(const std::vector<QxTextureMappingTarget>& targets,
                            const Qx3DTMatrix& toProjection) {
    QxTextureProjectionBox box;
    // Points are transformed before they are added, which gives a box aligned with the projection
    // axes. Without any points the box stays in its initial state.
    for (const QxTextureMappingTarget& target : targets)
        forEachTextureTargetPoint(
            target, true, [&](const Qx3DPoint& p) { box.add(p.transformed(toProjection)); });
    return box;
}

std::vector<Qx3DPoint> collectTextureFitPoints(const std::vector<QxTextureMappingTarget>& targets) {
    std::vector<Qx3DPoint> points;
    // Points stay in world coordinates. The result is empty when the targets are only surfaces and
    // height maps; computeAutomaticTextureFrame then falls back to its default axes.
    for (const QxTextureMappingTarget& target : targets)
        forEachTextureTargetPoint(target, false, [&](const Qx3DPoint& p) { points.push_back(p); });
    return points;
}

bool textureTargetsAreSurfacesOnly(const std::vector<QxTextureMappingTarget>& targets) {
    // An empty list also gives true, so callers that need a target must check for one themselves.
    for (const QxTextureMappingTarget& target : targets) {
        const int type = target.figure->getType();
        if (type != kFigureNurbsSurface && type != kFigureHeightField)
            return false;
    }
    return true;
}

void writeTextureProjection(const std::vector<QxTextureMappingTarget>& targets,
                            const QxTextureMappingValues& values, const Qx3DTMatrix& toProjection,
                            const QxTextureProjectionBox& box, const Qx3DTMatrix& worldToUser,
                            QxTexture* texture) {
    // The effective counts go only into the tiling of the per-corner formulas; surfaces and height
    // maps below receive the counts as entered.
    const TextureWriteContext context{values,
                                      toProjection,
                                      box,
                                      worldToUser,
                                      texture,
                                      {values.startU, values.startV,
                                       effectiveTextureCount(values.countU),
                                       effectiveTextureCount(values.countV)}};
    for (const QxTextureMappingTarget& target : targets) {
        QxModelFigure* figure = target.figure;
        switch (figure->getType()) {
        case kFigureTriangle:
            writeTriangleFigureMapping(*static_cast<QxTriangleFigure*>(figure), context);
            break;
        case kFigureTriangleMesh:
            writeMeshMapping(*static_cast<QxTriangleMeshFigure*>(figure), target, context);
            break;
        case kFigureSDivSurface:
            writeSubdivisionMapping(*static_cast<QxSDivSurfaceFigure*>(figure), target, context);
            break;
        // A surface takes its placement without regard to the box, the frame or the method, and
        // its values are narrowed to float.
        case kFigureNurbsSurface:
            static_cast<QxNurbsSurfaceFigure*>(figure)->setTextureBinding(
                values.kind, texture, static_cast<float>(values.startU),
                static_cast<float>(values.startV), static_cast<float>(values.countU),
                static_cast<float>(values.countV));
            break;
        case kFigureHeightField: {
            // A new record is built for each height map and its ownership passes to the figure, so
            // targets do not share one.
            auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
            mapping->uOffset = static_cast<float>(values.startU);
            mapping->vOffset = static_cast<float>(values.startV);
            mapping->uSize = static_cast<float>(values.countU);
            mapping->vSize = static_cast<float>(values.countV);
            mapping->texture = texture;
            static_cast<QxHeightFieldFigure*>(figure)->setMapping(values.kind, std::move(mapping));
            break;
        }
        default:
            break;
        }
    }
}
