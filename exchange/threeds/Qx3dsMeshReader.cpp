// The 3DS reader's mesh objects: vertices, faces, face material groups and
// texture coordinates into one triangle-mesh figure per material group.

#include "exchange/threeds/Qx3dsReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

namespace {

// The texture kind each map slot fills: colour 0, specular 2, opacity 3,
// reflection 4, bump 1.
inline constexpr int k3dsSlotKinds[k3dsMapSlotCount] = {kTextureStandard, kTextureTransparency,
                                                        kTextureGloss, kTextureReflectance,
                                                        kTextureBump};

// What a mesh object holds.
struct Qx3dsMeshData {
    std::vector<Qx3DPoint> vertices;
    // Parallel lists: face f has the corners a[f], b[f] and c[f], each an index into vertices.
    std::vector<std::int32_t> a, b, c;
    struct Group {
        std::u16string material;
        // Indexes into the face lists, as the file gives them; they may lie beyond the last face,
        // so they are checked when used.
        std::vector<std::uint16_t> faces;
    };
    std::vector<Group> groups;
    // One pair per vertex, not per face corner. The file gives them a count of their own, so there
    // may be fewer than vertices.
    std::vector<float> u, v;

    // The three corner lists are resized together, so the size of one stands for all.
    std::size_t faceCount() const { return a.size(); }
    // An upper bound is enough because the indexes come from unsigned 16-bit words and cannot be
    // negative. With 8 vertices, 0 to 7 pass. The face number itself must be below faceCount().
    bool usable(std::size_t f) const {
        const auto n = static_cast<std::int32_t>(vertices.size());
        return a[f] < n && b[f] < n && c[f] < n;
    }
};

// The corner lists of the chosen faces.
struct Qx3dsCorners {
    // Position t in the three lists is the t-th chosen face, which is also how the accepted flags
    // and full texture lists are numbered.
    std::vector<std::int32_t> c0, c1, c2;
    void add(const Qx3dsMeshData& mesh, std::size_t f) {
        c0.push_back(mesh.a[f]);
        c1.push_back(mesh.b[f]);
        c2.push_back(mesh.c[f]);
    }
};

// Builds the mesh from the vertices and the corners; when the indexed build
// refuses any triangle it starts over with the triangles one by one (within
// 1e-05). `accepted` has one flag per corner triple.
void buildMesh3ds(QxTriangleMesh& mesh, std::vector<bool>& accepted,
                  const std::vector<Qx3DPoint>& vertices, const Qx3dsCorners& corners) {
    // A failed build may leave the flags in any state, so they are all set to false, which leads
    // into the one-by-one path below.
    if (!mesh.build(accepted, vertices, corners.c0, corners.c1, corners.c2))
        accepted.assign(corners.c0.size(), false);
    if (std::find(accepted.begin(), accepted.end(), false) == accepted.end())
        return;
    // Drops what the indexed build left behind; otherwise the triangles it did take would be there
    // twice.
    mesh.clear();
    for (std::size_t t = 0; t < corners.c0.size(); ++t) {
        // The corners are used without a check, so the lists may hold usable faces only.
        const Qx3DTriangle triangle(vertices[static_cast<std::size_t>(corners.c0[t])],
                                    vertices[static_cast<std::size_t>(corners.c1[t])],
                                    vertices[static_cast<std::size_t>(corners.c2[t])]);
        accepted[t] = mesh.addTriangle(triangle, 1e-05);
    }
    // Triangles added singly are connected here, once, after the last of them.
    mesh.buildTopology();
}

std::unique_ptr<QxTriangleMeshFigure> makeMeshFigure3ds(std::unique_ptr<QxTriangleMesh> mesh,
                                                        QxMaterial* material) {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->smoothShading = true;
    figure->smoothingAngle = 90.0f;
    figure->setMaterial(material);
    // release() gives up the pointer held here, so the figure has to take over the mesh.
    figure->setShape(mesh.release());
    // Comes last, when the mesh and the smoothing settings it belongs to are in place.
    figure->refreshNormals();
    return figure;
}

} // namespace

// Reads the whole object into data before building anything, because texture coordinates may
// follow the faces. Each material group then becomes a figure of its own, using the materials and
// textureMaps_ that read3dsMaterial filled.
void Qx3dsReader::read3dsTriangleMesh(const Qx3dsChunkSpan& chunk) {
    Qx3dsMeshData data;
    Qx3dsChunkSpan sub;
    while (input_.nextSubChunk(chunk, sub)) {
        if (sub.id == Qx3dsChunk::vertices) {
            input_.requireBytes(sub, 2);
            const std::uint16_t count = input_.readWord();
            // Each point takes three floats, so 100 vertices need 1200 bytes. The check comes
            // before memory is reserved, so a false count is refused early.
            input_.requireBytes(sub, std::uint64_t{count} * 12);
            data.vertices.clear();
            data.vertices.reserve(count);
            for (std::uint16_t i = 0; i < count; ++i) {
                const float x = input_.readFloat();
                const float y = input_.readFloat();
                const float z = input_.readFloat();
                data.vertices.emplace_back(x, y, z);
            }
        } else if (sub.id == Qx3dsChunk::faces) {
            input_.requireBytes(sub, 2);
            const std::uint16_t count = input_.readWord();
            // A face takes four words, 8 bytes: three corners and the edge flags.
            input_.requireBytes(sub, std::uint64_t{count} * 8);
            data.a.resize(count);
            data.b.resize(count);
            data.c.resize(count);
            for (std::uint16_t i = 0; i < count; ++i) {
                data.a[i] = input_.readWord();
                data.b[i] = input_.readWord();
                data.c[i] = input_.readWord();
                // Read and dropped, to bring the position to the next face and, after the last
                // one, to the material groups.
                input_.readWord(); // the edge flags
            }
            // A second face chunk replaces the first, and groups of the old faces must not be
            // applied to the new ones.
            data.groups.clear();
            Qx3dsChunkSpan group;
            // The groups are sub-chunks that follow the face array inside the same chunk, so this
            // loop starts where the face loop stopped.
            while (input_.nextSubChunk(sub, group)) {
                if (group.id == Qx3dsChunk::faceMaterial) {
                    Qx3dsMeshData::Group g;
                    g.material = input_.readString(group);
                    input_.requireBytes(group, 2);
                    const std::uint16_t faces = input_.readWord();
                    input_.requireBytes(group, std::uint64_t{faces} * 2);
                    g.faces.resize(faces);
                    for (std::uint16_t i = 0; i < faces; ++i)
                        g.faces[i] = input_.readWord();
                    data.groups.push_back(std::move(g));
                }
                input_.seek(group.end);
            }
        } else if (sub.id == Qx3dsChunk::textureVertices) {
            input_.requireBytes(sub, 2);
            const std::uint16_t count = input_.readWord();
            input_.requireBytes(sub, std::uint64_t{count} * 8);
            data.u.resize(count);
            data.v.resize(count);
            for (std::uint16_t i = 0; i < count; ++i) {
                data.u[i] = input_.readFloat();
                data.v[i] = input_.readFloat();
            }
        }
        input_.seek(sub.end);
    }
    // Comes before the returns below, so the caller finds the input at the end of the object even
    // when no figure is made.
    input_.seek(chunk.end);

    if (data.faceCount() == 0)
        return;
    // Faces that index a vertex the object does not have are named.
    std::size_t unusable = 0;
    // Runs before the test for missing vertices, so an object with faces but no vertices has all
    // its faces counted.
    for (std::size_t f = 0; f < data.faceCount(); ++f)
        unusable += data.usable(f) ? 0 : 1;
    context_.batch.skipped.add("faces without vertices", unusable);
    if (data.vertices.empty())
        return;
    const auto addFigure = [&](std::unique_ptr<QxTriangleMeshFigure> figure) {
        // The group gets the plain pointer while the figure is still held here; after the move
        // into the batch, which owns it, the local pointer is null.
        if (currentGroup_ != nullptr)
            currentGroup_->addMember(figure.get(), true);
        context_.batch.figures.push_back(std::move(figure));
    };

    // Without material groups: one figure of every usable face with the first
    // material; texture coordinates are not used.
    if (data.groups.empty()) {
        Qx3dsCorners corners;
        for (std::size_t f = 0; f < data.faceCount(); ++f)
            if (data.usable(f))
                corners.add(data, f);
        if (corners.c0.empty())
            return;
        reserve3dsFigure(corners.c0.size());
        auto mesh = std::make_unique<QxTriangleMeshShape>();
        std::vector<bool> accepted;
        // Here a refused build or an empty mesh ends the object without a figure. The flags are
        // needed for the call but not used, as there are no coordinates to match with them.
        if (!mesh->build(accepted, data.vertices, corners.c0, corners.c1, corners.c2) ||
            mesh->getFaceCount() == 0)
            return;
        addFigure(makeMeshFigure3ds(std::move(mesh), context_.firstMaterial));
        return;
    }

    for (const Qx3dsMeshData::Group& group : data.groups) {
        // Faces of a group whose material is unknown are left out. A face listed in two groups
        // goes into both figures.
        QxMaterial* material = context_.batch.findMaterialByName(group.material);
        if (material == nullptr)
            continue;
        // No entry means that the material has no texture maps; the coordinates are then not
        // collected.
        const auto maps = textureMaps_.find(group.material);
        const TextureSlots* slots = maps == textureMaps_.end() ? nullptr : &maps->second;
        std::array<QxTriangleTexCoordsList, k3dsMapSlotCount> lists;

        // A group without faces stands for every face of the object. A face
        // index beyond the faces is skipped.
        Qx3dsCorners corners;
        // With 12 faces, an empty group runs k from 0 to 11 and uses it as the face number;
        // otherwise k walks the group's own list.
        const std::size_t count = group.faces.empty() ? data.faceCount() : group.faces.size();
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t f = group.faces.empty() ? k : group.faces[k];
            if (f >= data.faceCount() || !data.usable(f))
                continue;
            corners.add(data, f);
            if (slots == nullptr)
                continue;
            const std::size_t corner[3] = {static_cast<std::size_t>(data.a[f]),
                                           static_cast<std::size_t>(data.b[f]),
                                           static_cast<std::size_t>(data.c[f])};
            const std::size_t uvCount = std::min(data.u.size(), data.v.size());
            // The face stays in the mesh without coordinates. That leaves the slot lists shorter
            // than the corner lists, and the size test further down then drops them for the whole
            // group.
            if (corner[0] >= uvCount || corner[1] >= uvCount || corner[2] >= uvCount)
                continue;
            // Each used slot gets its own copy of the same coordinates, differing just in the
            // texture.
            for (int slot = 0; slot < k3dsMapSlotCount; ++slot) {
                QxTexture* texture = (*slots)[static_cast<std::size_t>(slot)];
                if (texture == nullptr)
                    continue;
                auto coords = std::make_unique<QxTriangleTexCoords>();
                for (int i = 0; i < 3; ++i) {
                    coords->u[i] = data.u[corner[i]];
                    coords->v[i] = data.v[corner[i]];
                }
                coords->texture = texture;
                lists[static_cast<std::size_t>(slot)].push_back(std::move(coords));
            }
        }
        if (corners.c0.empty())
            continue;

        // Reserved before the mesh is built, by the number of chosen faces, of which the build may
        // still refuse some.
        reserve3dsFigure(corners.c0.size());
        auto mesh = std::make_unique<QxTriangleMeshShape>();
        std::vector<bool> accepted;
        buildMesh3ds(*mesh, accepted, data.vertices, corners);
        // Taken now because the mesh pointer is moved into the figure below and is null
        // afterwards.
        const int triangles = mesh->getFaceCount();
        if (triangles == 0)
            continue;
        auto figure = makeMeshFigure3ds(std::move(mesh), material);
        // A slot's list is attached only when every usable face had its
        // coordinates and the kept ones match the triangles.
        for (int slot = 0; slot < k3dsMapSlotCount; ++slot) {
            QxTriangleTexCoordsList& list = lists[static_cast<std::size_t>(slot)];
            // With 10 faces and 9 sets of coordinates, it is no longer known which face lacks its
            // set, so none is used. Equal sizes also make accepted[t] belong to list[t].
            if (list.empty() || list.size() != corners.c0.size())
                continue;
            // Closes the gaps left by refused triangles: with flags true, false, true, entry 2
            // moves to place 1 and the list is cut to two.
            std::size_t out = 0;
            for (std::size_t t = 0; t < list.size(); ++t)
                if (accepted[t])
                    list[out++] = std::move(list[t]);
            list.resize(out);
            if (static_cast<int>(list.size()) == triangles)
                figure->setTextureCoordsOfKind(k3dsSlotKinds[slot],
                                               std::make_unique<QxTriangleTexCoordsList>(std::move(list)));
        }
        addFigure(std::move(figure));
    }
}
